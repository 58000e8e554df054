/*
 * Reads a CSV question bank whose header names a question column, one column per option and an
 * answer column, and turns each later record into a Question. delimiterOf picks the separator from
 * the first line, and CsvRecords then splits the text record by record, refilling one Fields
 * buffer each time. headerOf takes the first record and maps its cells to column roles through
 * columnsOf. readOptionCsv then hands each further record to readRow, which builds the choices,
 * resolves the answer through answerLabels and either reports the row as skipped or passes it to
 * keepQuestion; an unclosed quote stops the reading.
 */
#include "app/import/option_csv_reader.h"

#include "app/import/bank_reader_support.h"
#include "app/text/text_util.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace orvanta {

namespace {

// The fields of one record. The strings are kept from record to record, so
// that reading a row allocates only where a field is longer than before.
class Fields {
public:
    void clear() { count_ = 0; }
    // Reuses the next kept cell and clears it, so it holds nothing from an earlier record. The
    // vector grows only when every kept cell is already in use.
    std::string& add() {
        if (count_ == cells_.size()) {
            cells_.emplace_back();
        }
        std::string& cell = cells_[count_++];
        cell.clear();
        return cell;
    }
    std::size_t size() const { return count_; }
    const std::string& operator[](std::size_t i) const { return cells_[i]; }
    std::string& back() { return cells_[count_ - 1]; }
    const std::string& front() const { return cells_.front(); }
    const std::string& back() const { return cells_[count_ - 1]; }
    auto begin() const { return cells_.begin(); }
    // Stops at count_, so cells kept from a longer earlier record are not visited.
    auto end() const { return cells_.begin() + static_cast<std::ptrdiff_t>(count_); }

private:
    std::vector<std::string> cells_;
    std::size_t count_ = 0;
};

// Reads RFC 4180 records one at a time.
class CsvRecords {
public:
    enum class Result { Record, End, Unclosed };

    CsvRecords(std::string_view text, char delimiter) : text_(text), delimiter_(delimiter) {}

    // The next record's fields and its first line.
    Result next(Fields& fields, std::size_t& line) {
        fields.clear();
        if (pos_ >= text_.size()) {
            return Result::End;
        }
        line = line_;
        // A record always has at least one field, so an empty line yields one empty field.
        fields.add();
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == delimiter_) {
                fields.add();
                ++pos_;
            } else if (c == '\n' || c == '\r') {
                endLine();
                return Result::Record;
            } else if (c == '"' && text::trimView(fields.back()).empty()) {
                fields.back().clear();
                if (!quoted(fields.back())) {
                    return Result::Unclosed;
                }
            } else {
                // Copies the whole unquoted run up to the next delimiter or line break in one
                // append. Quotes are not in stops_, so a quote inside the run is copied with it.
                const std::size_t end = text_.find_first_of(stops_, pos_ + 1);
                const std::size_t stop = end == std::string_view::npos ? text_.size() : end;
                fields.back().append(text_.substr(pos_, stop - pos_));
                pos_ = stop;
            }
        }
        // Text that ends without a final line break still yields its last record; the next call
        // returns End.
        return Result::Record;
    }

private:
    void endLine() {
        // A "\r\n" pair, a lone "\r" and a lone "\n" each end one line.
        pos_ += text_.substr(pos_, 2) == "\r\n" ? 2 : 1;
        ++line_;
    }

    // A quoted field from its opening quote; "" is one quote. False when the
    // text ends inside it.
    bool quoted(std::string& field) {
        ++pos_;
        while (true) {
            const std::size_t quote = text_.find('"', pos_);
            if (quote == std::string_view::npos) {
                // When the field never closes, it keeps the rest of the text and the position
                // moves to the end.
                field.append(text_.substr(pos_));
                pos_ = text_.size();
                return false;
            }
            const std::string_view piece = text_.substr(pos_, quote - pos_);
            for (std::size_t i = 0; i < piece.size(); ++i) {
                // Line breaks inside quotes are counted so that later records report the right
                // line. A "\r" directly followed by "\n" is skipped so the pair counts once.
                if (piece[i] == '\n' || (piece[i] == '\r' && piece.substr(i, 2) != "\r\n")) {
                    ++line_;
                }
            }
            field.append(piece);
            pos_ = quote + 1;
            // A doubled quote stands for one literal quote, and the scan goes on inside the field.
            if (pos_ < text_.size() && text_[pos_] == '"') {
                field += '"';
                ++pos_;
                continue;
            }
            return true;
        }
    }

    std::string_view text_;
    char delimiter_;
    // Built from delimiter_, which works only because delimiter_ is declared, and so initialised,
    // before stops_.
    char stops_[4] = {delimiter_, '\n', '\r', '\0'};
    std::size_t pos_ = 0;
    std::size_t line_ = 1;
};

// The most frequent of ",", ";" and tab outside quotes on the first line;
// a comma when none is there.
char delimiterOf(std::string_view text) {
    // Quotes toggle the count off, so separators inside quoted cells are ignored and a line break
    // inside quotes does not end the first line. For example, 'a;b;c,d' gives 2 semicolons against
    // 1 comma, so ';'. A semicolon must outnumber commas strictly and at least tie tabs, and a tab
    // must outnumber commas strictly; with one comma and one semicolon the result is ','.
    std::size_t comma = 0;
    std::size_t semicolon = 0;
    std::size_t tab = 0;
    bool inQuotes = false;
    for (const char c : text) {
        if (c == '"') {
            inQuotes = !inQuotes;
        } else if (!inQuotes && (c == '\n' || c == '\r')) {
            break;
        } else if (!inQuotes) {
            comma += c == ',' ? 1 : 0;
            semicolon += c == ';' ? 1 : 0;
            tab += c == '\t' ? 1 : 0;
        }
    }
    if (semicolon > comma && semicolon >= tab) {
        return ';';
    }
    return tab > comma ? '\t' : ',';
}

// Lower-cases the name and drops spaces, underscores, hyphens, dots and tabs, so "Correct_Answer"
// becomes "correctanswer" and "Option A" becomes "optiona".
std::string normalName(std::string_view name) {
    std::string out;
    for (const char c : text::toLowerAscii(text::trimView(name))) {
        if (c != ' ' && c != '_' && c != '-' && c != '.' && c != '\t') {
            out += c;
        }
    }
    // A byte-order mark the decoding left in a header cell.
    if (out.starts_with("\xEF\xBB\xBF")) {
        out.erase(0, 3);
    }
    return out;
}

bool oneOf(std::string_view name, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The option index a column names: "a", "option b", "choice 3", or nothing.
std::optional<std::size_t> optionIndex(std::string_view name) {
    // The prefixes are tried in order, and the empty one comes last so that a bare letter matches.
    // For example, "optionb" gives 1, "choice3" gives 2 and "b" gives 1. Digits count only after a
    // non-empty prefix, with one or two digits from 1 to 26, so a bare "3" gives nothing.
    for (const std::string_view prefix : {"option", "choice", "opt", "answer", ""}) {
        if (!name.starts_with(prefix)) {
            continue;
        }
        const std::string_view rest = name.substr(prefix.size());
        if (rest.size() == 1 && rest[0] >= 'a' && rest[0] <= 'z') {
            return static_cast<std::size_t>(rest[0] - 'a');
        }
        if (!prefix.empty() && !rest.empty() && rest.size() <= 2 &&
            std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            const std::size_t n = std::stoul(std::string(rest));
            if (n >= 1 && n <= 26) {
                return n - 1;
            }
        }
    }
    return std::nullopt;
}

// Indexes of fields within a record. After columnsOf, `options` is sorted by option index.
struct Columns {
    std::optional<std::size_t> question;
    std::optional<std::size_t> answer;
    std::optional<std::size_t> explanation;
    std::optional<std::size_t> tags;
    std::vector<std::pair<std::size_t, std::size_t>> options; // option index, column
    bool ownLayout = false; // "choices" or "qtype": the program's own CSV

    bool usable() const { return !ownLayout && question && answer && options.size() >= 2; }
};

Columns columnsOf(const Fields& header) {
    Columns columns;
    std::optional<std::size_t> letterQ;
    for (std::size_t i = 0; i < header.size(); ++i) {
        const std::string name = normalName(header[i]);
        // The first column found for a role keeps it, and later columns with the same role are
        // ignored.
        const auto take = [i](std::optional<std::size_t>& column) {
            if (!column) {
                column = i;
            }
        };
        if (name == "choices" || name == "qtype") {
            columns.ownLayout = true;
        } else if (oneOf(name, {"question", "questiontext", "text", "stem", "prompt"})) {
            take(columns.question);
        } else if (oneOf(name, {"answer", "answers", "correct", "correctanswer", "correctanswers",
                                "correctoption", "correctoptions", "key", "answerkey"})) {
            take(columns.answer);
        } else if (oneOf(name, {"explanation", "feedback", "rationale", "generalfeedback"})) {
            take(columns.explanation);
        } else if (oneOf(name, {"tags", "tag", "category", "topic"})) {
            take(columns.tags);
        } else if (const std::optional<std::size_t> option = optionIndex(name)) {
            if (name == "q") {
                letterQ = i;
            }
            // Of two columns for the same option, such as "A" and "Option A", only the first is
            // kept.
            const bool seen = std::any_of(columns.options.begin(), columns.options.end(),
                                          [&](const auto& o) { return o.first == *option; });
            if (!seen) {
                columns.options.emplace_back(*option, i);
            }
        }
    }
    // "Q, A, B, C, D, Answer": the Q is the question, not a 17th option.
    if (!columns.question && letterQ) {
        columns.question = letterQ;
        std::erase_if(columns.options, [&](const auto& o) { return o.second == *letterQ; });
    }
    // Sorting by option index puts the choices in option order whatever the order of the columns.
    std::sort(columns.options.begin(), columns.options.end());
    return columns;
}

// A missing column or a record too short for it gives an empty view. Values are trimmed.
std::string_view cell(const Fields& fields, std::optional<std::size_t> column) {
    if (!column || *column >= fields.size()) {
        return {};
    }
    return text::trimView(fields[*column]);
}

bool hasChoice(const Question& q, std::string_view label) {
    return std::any_of(q.choices.begin(), q.choices.end(),
                       [label](const Choice& c) { return c.label == label; });
}

// "B", "A,C", "A C", "AC", "a; c", "A and C"; or the text of one option.
std::optional<std::vector<std::string>> answerLabels(const Question& q, std::string_view answer) {
    std::vector<std::string> labels;
    const auto add = [&labels](std::string label) {
        if (std::find(labels.begin(), labels.end(), label) == labels.end()) {
            labels.push_back(std::move(label));
        }
    };
    std::string token;
    bool ok = true;
    const auto flush = [&]() {
        // Once one token has failed, the remaining tokens are discarded.
        if (token.empty() || !ok) {
            token.clear();
            return;
        }
        std::string upper = text::toUpper(token);
        token.clear();
        while (!upper.empty() && (upper.back() == ')' || upper.back() == '.')) {
            upper.pop_back();
        }
        if (upper == "AND" || upper.empty()) {
            return;
        }
        if (hasChoice(q, upper)) {
            add(upper);
            return;
        }
        for (const char c : upper) {
            if (!hasChoice(q, std::string_view(&c, 1))) {
                ok = false;
                return;
            }
        }
        for (const char c : upper) {
            add(std::string(1, c));
        }
    };
    for (const char c : answer) {
        if (std::string_view(" \t\r\n,;|/&+").find(c) != std::string_view::npos) {
            flush();
        } else {
            token += c;
        }
    }
    flush();
    // An answer that gives no labels at all, such as "and", also falls through to the comparison
    // with the choice texts.
    if (ok && !labels.empty()) {
        return labels;
    }
    const std::string wanted = text::toLowerAscii(answer);
    for (const Choice& c : q.choices) {
        if (text::toLowerAscii(c.text) == wanted) {
            return std::vector<std::string>{c.label};
        }
    }
    return std::nullopt;
}

std::string labelsOf(const Question& q) {
    std::string out;
    for (const Choice& c : q.choices) {
        out += (out.empty() ? "" : ", ") + c.label;
    }
    return out;
}

// Splits on | ; and , and drops pieces that are empty after trimming, so "x| y,," gives x and y,
// and an empty cell gives no tags.
std::vector<std::string> tagsOf(std::string_view cell) {
    std::vector<std::string> tags;
    std::size_t start = 0;
    while (start <= cell.size()) {
        const std::size_t end = std::min(cell.find_first_of("|;,", start), cell.size());
        const std::string_view tag = text::trimView(cell.substr(start, end - start));
        if (!tag.empty()) {
            tags.emplace_back(tag);
        }
        start = end + 1;
    }
    return tags;
}

void readRow(const Columns& columns, const Fields& fields, std::size_t line, TextBankRead& read) {
    // A record whose every field is blank is dropped without a report.
    if (std::all_of(fields.begin(), fields.end(),
                    [](const std::string& f) { return text::trimView(f).empty(); })) {
        return;
    }
    Question q(QuestionType::Single, std::string(cell(fields, columns.question)));
    for (const auto& [option, column] : columns.options) {
        const std::string_view value = cell(fields, column);
        // Only non-empty option cells become choices, so a row may use fewer options than the
        // header names.
        if (!value.empty()) {
            q.choices.push_back(Choice{choiceLabelAt(option), std::string(value), "", {}});
        }
    }
    q.explanation = std::string(cell(fields, columns.explanation));
    q.tags = tagsOf(cell(fields, columns.tags));
    const std::string_view answer = cell(fields, columns.answer);
    // The answer is checked only when the question has both text and choices. A question with text
    // but no choices goes on to keepQuestion with no correct labels set here.
    if (!q.text.empty() && !q.choices.empty()) {
        if (answer.empty()) {
            reportSkipped(read.report, line, q.text, "no answer");
            return;
        }
        std::optional<std::vector<std::string>> labels = answerLabels(q, answer);
        if (!labels) {
            reportSkipped(read.report, line, q.text,
                          "the answer \"" + std::string(answer.substr(0, 20)) +
                              "\" names no option; the options are " + labelsOf(q));
            return;
        }
        q.correct = std::move(*labels);
        // More than one right label makes the question Multiple.
        q.qtype = q.correct.size() > 1 ? QuestionType::Multiple : QuestionType::Single;
    }
    if (q.text.empty()) {
        // With no question text, the first choice's text is shown so the row can be found.
        reportSkipped(read.report, line, q.choices.empty() ? "" : q.choices.front().text,
                      "no question text");
        return;
    }
    keepQuestion(read.questions, read.report, std::move(q), line);
}

std::optional<Columns> headerOf(CsvRecords& records) {
    Fields header;
    std::size_t line = 0;
    // This consumes the first record, which leaves `records` at the first data row. Empty text, or
    // a first record with an unclosed quote, gives nothing.
    if (records.next(header, line) != CsvRecords::Result::Record) {
        return std::nullopt;
    }
    Columns columns = columnsOf(header);
    return columns.usable() ? std::optional<Columns>(std::move(columns)) : std::nullopt;
}

} // namespace

bool isOptionCsvHeader(std::string_view text) {
    // Uses its own reader, so a later readOptionCsv reads the header again.
    CsvRecords records(text, delimiterOf(text));
    return headerOf(records).has_value();
}

TextBankRead readOptionCsv(std::string_view text) {
    TextBankRead read;
    CsvRecords records(text, delimiterOf(text));
    const std::optional<Columns> columns = headerOf(records);
    if (!columns) {
        // Shows the first line of the text, cut at its first line break.
        reportSkipped(read.report, 1, text.substr(0, text.find_first_of("\r\n")),
                      "no header with a question, options A, B, ... and an answer column");
        return read;
    }
    Fields fields;
    std::size_t line = 0;
    while (true) {
        const CsvRecords::Result result = records.next(fields, line);
        if (result == CsvRecords::Result::End) {
            break;
        }
        if (result == CsvRecords::Result::Unclosed) {
            // Shows the record's first field when it has several, otherwise the unclosed field
            // itself, cut at its first line break.
            const std::string_view field = fields.size() > 1 ? fields.front() : fields.back();
            reportSkipped(read.report, line, field.substr(0, field.find_first_of("\r\n")),
                          "a quoted field never closes; nothing from here on was read");
            break;
        }
        readRow(*columns, fields, line, read);
    }
    return read;
}

} // namespace orvanta
