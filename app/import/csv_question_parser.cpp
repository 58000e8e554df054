/*
 * Reads question rows from comma-separated text. The input is first decoded to valid UTF-8, blank
 * lines are dropped but keep their 1-based numbers, and the first remaining line names the
 * columns. Each later row is cut at every comma and looked up by column name. Its choices, labels
 * and tags cells are cut again by their own separators, and the row is kept only when
 * Question::validate finds nothing wrong.
 */
#include "app/import/csv_question_parser.h"

#include "app/text/regex.h"
#include "app/text/text_util.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>

namespace orvanta {

namespace {

// Cuts at every occurrence of any of `separators`, keeping empty pieces.
std::vector<std::string_view> splitAny(std::string_view s, std::string_view separators) {
    // n separators give n + 1 pieces, so "a||b" gives "a", "" and "b", and an empty input gives
    // one empty piece.
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t pos = s.find_first_of(separators); pos != std::string_view::npos;
         pos = s.find_first_of(separators, start)) {
        pieces.push_back(s.substr(start, pos - start));
        start = pos + 1;
    }
    pieces.push_back(s.substr(start));
    return pieces;
}

// std::from_chars takes no leading '+', so one is removed here, and a sign after it ("+-5") is
// refused. The whole text must be read and must fit in 64 bits: "12a" and an overflowing number
// both give nullopt.
std::optional<std::int64_t> parseInteger(std::string_view s) {
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        if (s.empty() || s.front() < '0' || s.front() > '9') {
            return std::nullopt;
        }
    }
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) {
        return std::nullopt;
    }
    return value;
}

// "a) Paris|b: Lyon" gives label "A" with text "Paris" and label "B" with text "Lyon". An item
// with no ")" or ":" becomes a label with empty text, upper-cased whole.
std::vector<Choice> readChoices(std::string_view cell) {
    std::vector<Choice> choices;
    for (std::string_view item : splitAny(cell, "|")) {
        if (text::trimView(item).empty()) {
            continue;
        }
        // Every ")" and ":" cuts, so a text holding either comes back with ":"
        // in their places; there is no escaping in this format.
        const std::vector<std::string_view> parts = splitAny(item, "):");
        std::string rest;
        for (std::size_t i = 1; i < parts.size(); ++i) {
            if (i > 1) {
                rest += ':';
            }
            rest += parts[i];
        }
        choices.push_back(
            Choice{text::toUpper(text::trimView(parts[0])), text::trim(rest), "", ""});
    }
    return choices;
}

// Any run of whitespace or "|" separates labels, so "a | b c" gives "A", "B", "C"; the empty piece
// from a leading separator is dropped.
std::vector<std::string> readLabels(std::string_view cell) {
    static const text::Regex separators(R"([\s|]+)");
    std::vector<std::string> labels;
    for (const std::string& piece : separators.split(cell)) {
        if (!piece.empty()) {
            labels.push_back(text::toUpper(piece));
        }
    }
    return labels;
}

// Blank pieces are dropped; the others are kept as written, surrounding spaces included.
std::vector<std::string> readTags(std::string_view cell) {
    std::vector<std::string> tags;
    for (std::string_view piece : splitAny(cell, "|")) {
        if (!text::trimView(piece).empty()) {
            tags.emplace_back(piece);
        }
    }
    return tags;
}

class Columns {
public:
    explicit Columns(std::string_view headerLine) {
        for (std::string_view name : splitAny(headerLine, ",")) {
            // Only ASCII letters can fold onto the ASCII column names.
            names_.push_back(text::toLowerAscii(text::trimView(name)));
        }
    }

    // A column absent from the header, or a row too short to reach it, reads as empty; with a
    // repeated header name the first one wins.
    std::string_view value(const std::vector<std::string_view>& cells,
                           std::string_view column) const {
        const auto it = std::find(names_.begin(), names_.end(), column);
        const auto index = static_cast<std::size_t>(it - names_.begin());
        if (it == names_.end() || index >= cells.size()) {
            return {};
        }
        return text::trimView(cells[index]);
    }

private:
    std::vector<std::string> names_;
};

// The type stays Single unless the qtype cell has text. A qnum that does not parse as an integer
// leaves qnum empty rather than skipping the row.
Question readRow(const Columns& columns, std::string_view line) {
    const std::vector<std::string_view> cells = splitAny(line, ",");
    const auto value = [&](std::string_view column) { return columns.value(cells, column); };

    const std::string_view qtype = value("qtype");
    Question q(QuestionType::Single, std::string(value("text")));
    if (!qtype.empty()) {
        q.setTypeText(std::string(qtype));
    }
    if (const std::string_view qnum = value("qnum"); !qnum.empty()) {
        q.qnum = parseInteger(qnum);
    }
    q.choices = readChoices(value("choices"));
    q.correct = readLabels(value("correct"));
    q.explanation = std::string(value("explanation"));
    q.tags = readTags(value("tags"));
    return q;
}

} // namespace

std::vector<Question> parseCsvQuestions(std::string_view input, ImportReport* report) {
    // The label pattern only sees valid UTF-8; stray bytes become U+FFFD.
    const std::string valid = text::decodeUtf8Lossy(input);

    // These views point into allLines, which must outlive them.
    std::vector<std::pair<std::string_view, std::size_t>> lines; // with their 1-based line
    const std::vector<std::string> allLines = text::splitLines(valid);
    for (std::size_t i = 0; i < allLines.size(); ++i) {
        if (!text::trimView(allLines[i]).empty()) {
            lines.emplace_back(allLines[i], i + 1);
        }
    }
    std::vector<Question> questions;
    if (lines.empty()) {
        return questions;
    }
    const Columns columns(lines.front().first);
    // One row fewer than the lines, for the header.
    questions.reserve(lines.size() - 1);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        Question q = readRow(columns, lines[i].first);
        // The reason is the first problem validate names. A row with no question text is named by
        // the start of its raw line instead.
        if (const std::optional<std::string> problem = q.validate()) {
            if (report != nullptr) {
                report->skipped.push_back(
                    SkippedBlock{lines[i].second,
                                 firstWordsOf(q.text.empty() ? lines[i].first : q.text),
                                 *problem,
                                 {}});
            }
        } else {
            questions.push_back(std::move(q));
        }
    }
    if (report != nullptr) {
        // Overwrites any earlier count with the number of rows kept here.
        report->questionsRead = questions.size();
    }
    return questions;
}

} // namespace orvanta
