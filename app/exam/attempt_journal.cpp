/*
 * Writes an exam attempt as a versioned JSON journal and reads it back. attemptJournalText
 * assembles the text by hand, key by key, with strings escaped through writeJsonString.
 * readAttemptJournal parses the text and sorts out unreadable text and newer formats by the
 * "format" number; readFields then fills an AttemptJournal. A missing, mistyped, out-of-range or
 * repeated entry rejects the whole journal. Positions and times are unsigned whole numbers. The
 * fingerprint reads back only as exactly 16 lowercase hex digits, and answers are [position,
 * value] pairs.
 */
#include "app/exam/attempt_journal.h"

#include "app/exam/exam_fingerprint.h"
#include "app/text/json_reader.h"
#include "app/text/json_writer.h"

#include <limits>
#include <optional>

namespace orvanta {

namespace {

using Nanoseconds = std::chrono::duration<std::int64_t, std::nano>;

void appendNumber(std::string& out, std::uint64_t n) {
    out += std::to_string(n);
}

// Every key after "format" starts with a comma and a newline, which is why the writer opens with
// "format" and needs no first-key case.
void appendKey(std::string& out, const char* key) {
    out += ",\n  \"";
    out += key;
    out += "\": ";
}

// A whole number from 0 to `most`, or nothing.
std::optional<std::uint64_t>
wholeNumber(const Json& value, std::uint64_t most = std::numeric_limits<std::int64_t>::max()) {
    if (!value.is_number_unsigned()) {
        return std::nullopt; // negative numbers and fractions are no places or times of ours
    }
    const auto n = value.get<std::uint64_t>();
    // The default bound is int64 max, so a start time or a limit fits the signed types readFields
    // casts it to.
    if (n > most) {
        return std::nullopt;
    }
    return n;
}

std::optional<std::size_t> position(const Json& value) {
    // Bounded by size_t max so that the cast to std::size_t never narrows.
    const auto n = wholeNumber(value, std::numeric_limits<std::size_t>::max());
    if (!n) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(*n);
}

std::optional<std::uint64_t> fingerprintFrom(const Json& value) {
    if (!value.is_string()) {
        return std::nullopt;
    }
    const std::string& text = value.get_ref<const std::string&>();
    // Sixteen digits of 4 bits each exactly fill 64 bits, so the shifts cannot overflow; uppercase
    // hex letters are rejected.
    if (text.size() != 16) {
        return std::nullopt;
    }
    std::uint64_t n = 0;
    for (const char c : text) {
        int digit = 0;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else {
            return std::nullopt;
        }
        // Example: "000000000000001f" gives 0x1F = 31.
        n = (n << 4) | static_cast<std::uint64_t>(digit);
    }
    return n;
}

// Null when the key is absent, so readFields can test all keys for presence in one pass.
const Json* member(const Json& object, const char* key) {
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

// The journal's fields; false at the first one that is missing or of the wrong kind.
bool readFields(const Json& json, AttemptJournal& out) {
    const Json* exam = member(json, "exam");
    const Json* user = member(json, "user");
    const Json* candidate = member(json, "candidate");
    const Json* started = member(json, "started_at_ns");
    const Json* limit = member(json, "time_limit_minutes");
    const Json* order = member(json, "order");
    const Json* current = member(json, "current");
    const Json* answers = member(json, "answers");
    const Json* drags = member(json, "drag_answers");
    const Json* flagged = member(json, "flagged");
    for (const Json* value :
         {exam, user, candidate, started, limit, order, current, answers, drags, flagged}) {
        if (value == nullptr) {
            return false;
        }
    }
    const auto fingerprint = fingerprintFrom(*exam);
    const auto startedAt = wholeNumber(*started);
    const auto limitMinutes = wholeNumber(*limit);
    const auto currentPosition = position(*current);
    // Every type is checked before `out` is written. A later failure can leave it partly filled,
    // but readAttemptJournal then discards it.
    if (!fingerprint || !user->is_string() || !candidate->is_string() || !startedAt ||
        !limitMinutes || !currentPosition || !order->is_array() || !answers->is_array() ||
        !drags->is_array() || !flagged->is_array()) {
        return false;
    }
    out.examFingerprint = *fingerprint;
    out.user = user->get<std::string>();
    AttemptState& state = out.attempt;
    state.candidate = candidate->get<std::string>();
    // started_at_ns counts nanoseconds since the clock's epoch; duration_cast truncates toward
    // zero when TimePoint's duration is coarser.
    state.startedAt = TimePoint(std::chrono::duration_cast<TimePoint::duration>(
        Nanoseconds(static_cast<std::int64_t>(*startedAt))));
    state.timeLimitMinutes = static_cast<std::int64_t>(*limitMinutes);
    state.current = *currentPosition;

    state.order.reserve(order->size());
    // Only the form of each order entry is checked; repeated indices are accepted.
    for (const Json& index : *order) {
        const auto n = position(index);
        if (!n) {
            return false;
        }
        state.order.push_back(*n);
    }
    for (const Json& place : *flagged) {
        const auto n = position(place);
        // insert reports false for a place already present, so a repeated flag rejects the
        // journal.
        if (!n || !state.flagged.insert(*n).second) {
            return false;
        }
    }
    // Each answer is [position, labels]; each drag answer [position, {source: target}].
    for (const Json& entry : *answers) {
        if (!entry.is_array() || entry.size() != 2 || !entry[1].is_array()) {
            return false;
        }
        const auto n = position(entry[0]);
        // A position answered twice rejects the journal rather than merging the two label sets.
        if (!n || state.answers.count(*n) != 0) {
            return false;
        }
        std::set<std::string>& labels = state.answers[*n];
        // Repeated labels within one answer collapse into the set without error.
        for (const Json& label : entry[1]) {
            if (!label.is_string()) {
                return false;
            }
            labels.insert(label.get<std::string>());
        }
    }
    for (const Json& entry : *drags) {
        if (!entry.is_array() || entry.size() != 2 || !entry[1].is_object()) {
            return false;
        }
        const auto n = position(entry[0]);
        if (!n || state.dragAnswers.count(*n) != 0) {
            return false;
        }
        LabelMap& mapping = state.dragAnswers[*n];
        for (const auto& [source, target] : entry[1].items()) {
            if (!target.is_string()) {
                return false;
            }
            mapping[source] = target.get<std::string>();
        }
    }
    return true;
}

} // namespace

std::string attemptJournalText(const AttemptJournal& journal) {
    const AttemptState& state = journal.attempt;
    std::string out = "{\n  \"format\": ";
    appendNumber(out, AttemptJournal::kFormatVersion);
    appendKey(out, "exam");
    writeJsonString(out, fingerprintText(journal.examFingerprint));
    appendKey(out, "user");
    writeJsonString(out, journal.user);
    appendKey(out, "candidate");
    writeJsonString(out, state.candidate);
    appendKey(out, "started_at_ns");
    const auto started =
        std::chrono::duration_cast<Nanoseconds>(state.startedAt.time_since_epoch()).count();
    // A time before 1970 never comes from the clock; it is written as the epoch.
    appendNumber(out, started > 0 ? static_cast<std::uint64_t>(started) : 0);
    appendKey(out, "time_limit_minutes");
    // A limit of zero or below is written as 0.
    appendNumber(
        out, state.timeLimitMinutes > 0 ? static_cast<std::uint64_t>(state.timeLimitMinutes) : 0);
    appendKey(out, "order");
    out += '[';
    for (std::size_t i = 0; i < state.order.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        appendNumber(out, state.order[i]);
    }
    out += ']';
    appendKey(out, "current");
    appendNumber(out, state.current);
    appendKey(out, "answers");
    out += '[';
    // `first` records whether the list got any entry: it picks the separator, and it decides
    // whether the closing bracket goes on its own line or the list is written as [].
    bool first = true;
    for (const auto& [place, labels] : state.answers) {
        out += first ? "\n    [" : ",\n    [";
        first = false;
        appendNumber(out, place);
        out += ", [";
        bool firstLabel = true;
        for (const std::string& label : labels) {
            if (!firstLabel) {
                out += ", ";
            }
            firstLabel = false;
            writeJsonString(out, label);
        }
        out += "]]";
    }
    out += first ? "]" : "\n  ]";
    appendKey(out, "drag_answers");
    out += '[';
    first = true;
    for (const auto& [place, mapping] : state.dragAnswers) {
        out += first ? "\n    [" : ",\n    [";
        first = false;
        appendNumber(out, place);
        out += ", {";
        bool firstPair = true;
        for (const auto& [source, target] : mapping) {
            if (!firstPair) {
                out += ", ";
            }
            firstPair = false;
            writeJsonString(out, source);
            out += ": ";
            writeJsonString(out, target);
        }
        out += "}]";
    }
    out += first ? "]" : "\n  ]";
    appendKey(out, "flagged");
    out += '[';
    first = true;
    // Flagged places are written comma-separated on one line, like order.
    for (const std::size_t place : state.flagged) {
        if (!first) {
            out += ',';
        }
        first = false;
        appendNumber(out, place);
    }
    out += "]\n}\n";
    return out;
}

JournalReading readAttemptJournal(std::string_view text) {
    Json json;
    try {
        json = parseJson(text);
    } catch (const JsonParseError&) {
        return UnreadableJournal{};
    }
    if (!json.is_object()) {
        return UnreadableJournal{};
    }
    const Json* format = member(json, "format");
    // The version must be a non-negative integer; a fraction or a negative number counts as
    // unreadable, not newer.
    if (format == nullptr || !format->is_number_unsigned()) {
        return UnreadableJournal{};
    }
    const auto version = format->get<std::uint64_t>();
    // A newer version is reported before any field is read, since the fields' shape may differ;
    // the number is capped at int64 max to fit NewerJournalFormat.
    if (version > static_cast<std::uint64_t>(AttemptJournal::kFormatVersion)) {
        return NewerJournalFormat{static_cast<std::int64_t>(
            std::min<std::uint64_t>(version, std::numeric_limits<std::int64_t>::max()))};
    }
    AttemptJournal journal;
    // Version 0 is rejected; every version from 1 up to kFormatVersion is read with the same field
    // rules.
    if (version < 1 || !readFields(json, journal)) {
        return UnreadableJournal{};
    }
    return journal;
}

} // namespace orvanta
