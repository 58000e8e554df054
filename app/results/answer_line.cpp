/*
 * Turns one detail line, a JSON object, into an AnswerLine. readAnswerLine resets the caller's
 * line and tries LineScanner first, which walks the top-level object in place and copies only the
 * members it keeps. When the scanner meets any shape it does not handle, the line is parsed again
 * by readAnswerLineSlowly through the full JSON reader. Both paths pass labels through
 * normalisedLabel and end in finish, so a line gives the same AnswerLine whichever path reads it.
 */
#include "app/results/answer_line.h"

#include "app/text/json_reader.h"
#include "app/text/json_value.h"
#include "app/text/text_util.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace orvanta {

namespace {

// The six ASCII white-space characters trimmed from labels; the scanner's skipSpace between tokens
// takes only the four JSON ones.
bool isAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Sorts, then drops adjacent repeats: {"B", "A", "B"} becomes {"A", "B"}.
void sortUnique(std::vector<std::string>& labels) {
    std::sort(labels.begin(), labels.end());
    labels.erase(std::unique(labels.begin(), labels.end()), labels.end());
}

// Drops each label already seen earlier and keeps the rest in place, so {"B", "A", "B", "C"}
// becomes {"B", "A", "C"}; `i` advances only when nothing was erased, since an erase moves the
// next label into slot `i`.
void keepFirstOfEach(std::vector<std::string>& labels) {
    for (std::size_t i = 1; i < labels.size();) {
        if (std::find(labels.begin(), labels.begin() + static_cast<std::ptrdiff_t>(i), labels[i]) !=
            labels.begin() + static_cast<std::ptrdiff_t>(i)) {
            labels.erase(labels.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

// Labels that are empty once trimmed, such as "  ", are not stored.
void addLabel(std::vector<std::string>& into, std::string_view raw) {
    std::string label = normalisedLabel(raw);
    if (!label.empty()) {
        into.push_back(std::move(label));
    }
}

// Both readers end here, so they agree on order and duplicates.
void finish(AnswerLine& line) {
    // Selected and correct labels end sorted without repeats, so their order in the line is not
    // kept; choice labels keep their stored order and lose only repeats.
    sortUnique(line.selected);
    sortUnique(line.correctLabels);
    keepFirstOfEach(line.choiceLabels);
}

// Puts every field back to the default of a fresh AnswerLine, which the full reader starts from;
// the scanner writes only the keys a line has, so without this an absent key would keep the
// previous line's value. clear() keeps the lists' room.
void reset(AnswerLine& line) {
    line.number.reset();
    line.type.clear();
    line.correct = false;
    line.selected.clear();
    line.correctLabels.clear();
    line.choiceLabels.clear();
    line.question.clear();
}

// Reads the top level of a detail line without building a JSON value. Any shape
// it does not expect (a key given twice, a number as text, null, an escape in a
// text it keeps) makes it give up, and the line goes through the full reader instead. It does
// not check the bytes of the texts it skips.
class LineScanner {
public:
    // `withDetails` decides whether choices and question are copied or only passed over.
    LineScanner(std::string_view text, bool withDetails)
        : p_(text.data()), end_(text.data() + text.size()), withDetails_(withDetails) {}

    // `seen` holds one bit per known key, so a known key given twice fails the scan, while unknown
    // keys have bit zero and may repeat. Only white space may follow the object, so `{} x` is
    // rejected.
    bool scan(AnswerLine& line) {
        unsigned seen = 0;
        skipSpace();
        const bool read = object([&](std::string_view key) {
            const unsigned bit = keyBit(key);
            if ((seen & bit) != 0) {
                return false;
            }
            seen |= bit;
            return value(bit, line);
        });
        return read && atEnd();
    }

private:
    // One distinct bit per kept key so `seen` records them all in one word; kOther is zero and
    // marks nothing.
    enum : unsigned {
        kOther = 0,
        kNumber = 1,
        kType = 2,
        kStatus = 4,
        kSelected = 8,
        kCorrect = 16,
        kChoices = 32,
        kQuestion = 64,
    };

    static unsigned keyBit(std::string_view key) {
        if (key == "number") {
            return kNumber;
        }
        if (key == "type") {
            return kType;
        }
        if (key == "status") {
            return kStatus;
        }
        if (key == "selected") {
            return kSelected;
        }
        if (key == "correct") {
            return kCorrect;
        }
        if (key == "choices") {
            return kChoices;
        }
        if (key == "question") {
            return kQuestion;
        }
        return kOther;
    }

    // `text` is declared before the switch because a case label may not jump past its
    // initialisation. A status matches case-blind, so "Correct" sets correct and any other text
    // sets it false.
    bool value(unsigned bit, AnswerLine& line) {
        std::string text;
        switch (bit) {
        case kNumber:
            return integer(line.number);
        case kType:
            return string(line.type);
        case kStatus:
            if (!string(text)) {
                return false;
            }
            line.correct = text::toLowerAscii(text) == "correct";
            return true;
        case kSelected:
            return labels(line.selected);
        case kCorrect:
            return labels(line.correctLabels);
        case kChoices:
            return withDetails_ ? choices(line.choiceLabels) : skipValue();
        case kQuestion:
            return withDetails_ ? string(line.question) : skipValue();
        default:
            return skipValue();
        }
    }

    bool atEnd() {
        skipSpace();
        return p_ == end_;
    }
    void skipSpace() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r')) {
            ++p_;
        }
    }
    bool take(char c) {
        if (p_ != end_ && *p_ == c) {
            ++p_;
            return true;
        }
        return false;
    }

    // The position of the quote that closes the text opened just before `from`.
    const char* closingQuote(const char* from) const {
        // Finds each next quote with memchr and counts the backslashes straight before it,
        // stopping at `from` so the opening quote never counts: in `a\"b"` the first quote has one
        // backslash and is passed over, while `a\\"` closes at its quote, as two backslashes
        // escape each other.
        for (const char* at = from; at < end_;) {
            const auto* quote =
                static_cast<const char*>(std::memchr(at, '"', static_cast<std::size_t>(end_ - at)));
            if (quote == nullptr) {
                return nullptr;
            }
            std::size_t backslashes = 0;
            for (const char* b = quote; b > from && b[-1] == '\\'; --b) {
                ++backslashes;
            }
            if (backslashes % 2 == 0) {
                return quote;
            }
            at = quote + 1;
        }
        return nullptr;
    }

    // A text without escapes, as it stands in the line.
    bool rawString(std::string_view& out) {
        if (!take('"')) {
            return false;
        }
        const char* close = closingQuote(p_);
        if (close == nullptr) {
            return false;
        }
        out = std::string_view(p_, static_cast<std::size_t>(close - p_));
        p_ = close + 1;
        // `p_` has already moved past the text, but a text holding a backslash still fails, and
        // the caller then gives up the whole scan.
        return out.find('\\') == std::string_view::npos;
    }

    // A text without escapes; one with escapes is left to the full reader.
    bool string(std::string& out) {
        std::string_view raw;
        if (!rawString(raw)) {
            return false;
        }
        out.assign(raw);
        return true;
    }

    // Accepts an optional minus and a run of digits, such as -12 or 0; what follows is left to the
    // caller, so 12x fails at the next comma-or-brace test.
    bool integer(std::optional<std::int64_t>& out) {
        const char* start = p_;
        if (p_ != end_ && *p_ == '-') {
            ++p_;
        }
        const char* digits = p_;
        while (p_ != end_ && *p_ >= '0' && *p_ <= '9') {
            ++p_;
        }
        // A fraction, an exponent or a leading zero is left to the full reader.
        if (p_ == digits || (p_ != end_ && (*p_ == '.' || *p_ == 'e' || *p_ == 'E')) ||
            (*digits == '0' && p_ - digits > 1)) {
            // E.g. 007, 1.5 or 2e3 end the scan here, while 0 and -0 pass.
            return false;
        }
        // A run that parseWholeNumber gives no value for also hands the line to the full reader.
        out = text::parseWholeNumber(std::string_view(start, static_cast<std::size_t>(p_ - start)));
        return out.has_value();
    }

    // `{ "key": value, ... }`, each member read by `member(key)`.
    template <class Member> bool object(Member member) {
        if (!take('{')) {
            return false;
        }
        skipSpace();
        if (take('}')) {
            return true;
        }
        // Each member must be followed by a comma or the closing brace; in {"a":1,} the comma
        // leads to a key read at the brace, which fails.
        for (;;) {
            skipSpace();
            std::string_view key;
            if (!rawString(key)) {
                return false;
            }
            skipSpace();
            if (!take(':')) {
                return false;
            }
            skipSpace();
            if (!member(key)) {
                return false;
            }
            skipSpace();
            if (take(',')) {
                continue;
            }
            return take('}');
        }
    }

    // `[ element, ... ]`, each read by `element()`.
    template <class Element> bool array(Element element) {
        if (!take('[')) {
            return false;
        }
        skipSpace();
        if (take(']')) {
            return true;
        }
        for (;;) {
            skipSpace();
            if (!element()) {
                return false;
            }
            skipSpace();
            if (take(',')) {
                continue;
            }
            return take(']');
        }
    }

    // Each element must be a text without escapes; a null, a number or a nested value fails the
    // scan, whereas the full reader skips nulls.
    bool labels(std::vector<std::string>& into) {
        return array([&] {
            std::string label;
            if (!string(label)) {
                return false;
            }
            addLabel(into, label);
            return true;
        });
    }

    // Each choice must be an object whose "label" member alone is kept; a choice with two labels
    // fails the scan and one with none adds nothing.
    bool choices(std::vector<std::string>& into) {
        return array([&] {
            bool haveLabel = false;
            return object([&](std::string_view key) {
                if (key != "label") {
                    return skipValue();
                }
                std::string label;
                if (haveLabel || !string(label)) {
                    return false;
                }
                haveLabel = true;
                addLabel(into, label);
                return true;
            });
        });
    }

    // Passes over one value; only its brackets and texts are followed.
    bool skipValue() {
        if (p_ == end_) {
            return false;
        }
        if (*p_ == '"') {
            const char* close = closingQuote(p_ + 1);
            if (close == nullptr) {
                return false;
            }
            p_ = close + 1;
            return true;
        }
        if (*p_ == '{' || *p_ == '[') {
            // `depth` counts opening and closing brackets and the value ends when it falls back to
            // zero; texts inside are jumped with closingQuote so brackets in them do not count.
            int depth = 0;
            while (p_ != end_) {
                const char c = *p_;
                if (c == '"') {
                    const char* close = closingQuote(p_ + 1);
                    if (close == nullptr) {
                        return false;
                    }
                    p_ = close + 1;
                    continue;
                }
                ++p_;
                if (c == '{' || c == '[') {
                    ++depth;
                } else if (c == '}' || c == ']') {
                    if (--depth == 0) {
                        return true;
                    }
                }
            }
            return false;
        }
        // Anything else is one run of letters, digits, signs and dots, covering true, null or
        // -1.5e+3; an empty run fails.
        const char* start = p_;
        while (p_ != end_ && (std::isalnum(static_cast<unsigned char>(*p_)) != 0 || *p_ == '-' ||
                              *p_ == '+' || *p_ == '.')) {
            ++p_;
        }
        return p_ != start;
    }

    // Cursor into the line and its end; every read moves p_ forward only.
    const char* p_;
    const char* end_;
    bool withDetails_;
};

// A missing key or a non-array value leaves `into` as it is; null items are skipped and every
// other item is read as text through json::textOf before it is normalised.
void readLabels(const Json& entry, const char* key, std::vector<std::string>& into) {
    const Json* list = json::firstPresent(entry, {key});
    if (list == nullptr || !list->is_array()) {
        return;
    }
    for (const Json& item : *list) {
        if (!item.is_null()) {
            addLabel(into, json::textOf(&item));
        }
    }
}

} // namespace

// All-ASCII labels are trimmed and upper-cased here byte by byte, so " b " becomes "B"; a label
// with any byte of 0x80 or above goes through text::trimView and text::toUpper instead.
std::string normalisedLabel(std::string_view label) {
    const bool ascii = std::all_of(label.begin(), label.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii) {
        return text::toUpper(text::trimView(label));
    }
    while (!label.empty() && isAsciiSpace(label.front())) {
        label.remove_prefix(1);
    }
    while (!label.empty() && isAsciiSpace(label.back())) {
        label.remove_suffix(1);
    }
    std::string out(label);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

std::optional<AnswerLine> readAnswerLineSlowly(std::string_view line, bool withDetails) {
    Json entry;
    try {
        entry = parseJson(line);
    } catch (const JsonParseError&) {
        return std::nullopt;
    }
    if (!entry.is_object()) {
        return std::nullopt;
    }
    AnswerLine out;
    // number stays empty when the key is absent; otherwise it is read through its text, so a
    // number given as text is accepted too.
    if (json::firstPresent(entry, {"number"}) != nullptr) {
        out.number = text::parseWholeNumber(json::textOf(entry, {"number"}));
    }
    out.type = json::textOf(entry, {"type"});
    out.correct = text::toLowerAscii(json::textOf(entry, {"status"})) == "correct";
    readLabels(entry, "selected", out.selected);
    readLabels(entry, "correct", out.correctLabels);
    if (withDetails) {
        if (const Json* choices = json::firstPresent(entry, {"choices"});
            choices != nullptr && choices->is_array()) {
            for (const Json& choice : *choices) {
                // Only array members that are objects with a "label" key add a choice.
                const Json* label =
                    choice.is_object() ? json::firstPresent(choice, {"label"}) : nullptr;
                if (label != nullptr) {
                    addLabel(out.choiceLabels, json::textOf(label));
                }
            }
        }
        out.question = json::textOf(entry, {"question"});
    }
    finish(out);
    return out;
}

// Only a line the scanner rejects costs a full parse. On false `out` may still hold what the
// scanner read before it gave up.
bool readAnswerLine(std::string_view line, bool withDetails, AnswerLine& out) {
    reset(out);
    if (LineScanner(line, withDetails).scan(out)) {
        finish(out);
        return true;
    }
    auto slow = readAnswerLineSlowly(line, withDetails);
    if (!slow) {
        return false;
    }
    out = std::move(*slow);
    return true;
}

std::optional<AnswerLine> readAnswerLine(std::string_view line, bool withDetails) {
    AnswerLine out;
    if (!readAnswerLine(line, withDetails, out)) {
        return std::nullopt;
    }
    return out;
}

} // namespace orvanta
