/*
 * Builds CSV text for result records. A small writer appends fields with commas and CRLF row ends
 * after a leading byte order mark. ResultsCsv puts a header row first, then either one row per
 * attempt or one row per parsed detail line. take() empties the buffer, so a caller can loop add,
 * take, write; attemptsCsv and detailsCsv do that for a whole vector at once.
 */
#include "app/results/results_csv.h"

#include "app/model/detail_entry.h"
#include "app/text/json_value.h"
#include "app/text/text_util.h"

#include <utility>

namespace orvanta {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kLineEnd = "\r\n";

class CsvWriter {
public:
    // The mark is the buffer's first content, so the first take() returns it ahead of the header.
    // Later takes never repeat it.
    CsvWriter() { out_ = kByteOrderMark; }

    CsvWriter& text(std::string_view field) {
        separate();
        out_ += csvTextField(field);
        return *this;
    }
    CsvWriter& number(std::int64_t value) {
        separate();
        out_ += std::to_string(value);
        return *this;
    }
    void endRow() {
        out_ += kLineEnd;
        rowStarted_ = false;
    }
    // Leaves the buffer empty, so each call returns only what was appended since the previous
    // call.
    std::string take() { return std::exchange(out_, std::string()); }

private:
    // Puts a comma before every field except the first of a row; endRow clears the flag again.
    void separate() {
        if (rowStarted_) {
            out_.push_back(',');
        }
        rowStarted_ = true;
    }

    std::string out_;
    bool rowStarted_ = false;
};

void header(CsvWriter& csv, std::initializer_list<std::string_view> names) {
    for (const std::string_view name : names) {
        csv.text(name);
    }
    csv.endRow();
}

void attemptColumns(CsvWriter& csv, const ResultRecord& r) {
    csv.text(r.username).text(r.candidate).text(r.examTitle).text(r.timestamp);
}

// Joins an array's items with ", ". A missing key, a value that is not an array, or an empty array
// all give an empty field.
std::string joinedLabels(const Json& entry, const char* key) {
    std::string out;
    const Json* list = json::firstPresent(entry, {key});
    if (list == nullptr || !list->is_array()) {
        return out;
    }
    for (const Json& item : *list) {
        if (!out.empty()) {
            out += ", ";
        }
        out += json::textOf(&item);
    }
    return out;
}

// Writes each key of the object, a separator, then the text of its value, joined with ", ". The
// order is the JSON library's iteration order over the object.
std::string joinedPairs(const Json& entry, const char* key) {
    std::string out;
    const Json* map = json::firstPresent(entry, {key});
    if (map == nullptr || !map->is_object()) {
        return out;
    }
    for (const auto& [source, target] : map->items()) {
        if (!out.empty()) {
            out += ", ";
        }
        out += source + " \xE2\x86\x92 " + json::textOf(&target);
    }
    return out;
}

} // namespace

// The guard apostrophe is added before the quoting test, so it ends up inside the quotes: -1,5
// becomes '-1,5 wrapped in quotes. Quoting happens only when a comma, quote, CR or LF appears, and
// each quote is doubled, so a"b becomes "a""b".
std::string csvTextField(std::string_view text) {
    std::string field;
    if (!text.empty() && (text.front() == '=' || text.front() == '+' || text.front() == '-' ||
                          text.front() == '@' || text.front() == '\t' || text.front() == '\r')) {
        field.push_back('\'');
    }
    field += text;
    if (field.find_first_of(",\"\r\n") == std::string::npos) {
        return field;
    }
    std::string quoted = "\"";
    for (const char c : field) {
        if (c == '"') {
            quoted.push_back('"');
        }
        quoted.push_back(c);
    }
    quoted.push_back('"');
    return quoted;
}

// Defines the header's opaque Writer as a CsvWriter, so the header needs no knowledge of the
// writer class.
struct ResultsCsv::Writer : CsvWriter {};

// The header row goes into the buffer now, behind the byte order mark, so take() returns both even
// before any add().
ResultsCsv::ResultsCsv(Rows rows) : rows_(rows), csv_(std::make_unique<Writer>()) {
    if (rows_ == Rows::Attempts) {
        header(*csv_, {"username", "candidate", "exam_title", "timestamp", "score", "total",
                       "percent", "passed"});
    } else {
        header(*csv_, {"username", "candidate", "exam_title", "timestamp", "question", "type",
                       "correct", "selected", "correct_answer"});
    }
}

ResultsCsv::~ResultsCsv() = default;

void ResultsCsv::add(const ResultRecord& r) {
    CsvWriter& csv = *csv_;
    if (rows_ == Rows::Attempts) {
        attemptColumns(csv, r);
        csv.number(r.score).number(r.total).number(r.percent).text(r.passed ? "yes" : "no");
        csv.endRow();
        return;
    }
    // position counts only lines that parsed as objects, so skipped lines do not shift the
    // numbering of the ones after them.
    std::int64_t position = 0;
    for (const DetailLine& line : readDetailLines(r.details)) {
        if (!line.object) {
            continue;
        }
        ++position;
        const Json& entry = *line.object;
        // Lines give their attempt position; the record maps it to the
        // exam's question number when it has the list.
        std::int64_t number = json::wholeNumberFrom(entry, {"number"}, position);
        // For example, number 3 with questionNumbers {7, 2, 9} becomes 9. A number below 1 or
        // beyond the list is written unchanged.
        if (number >= 1 && static_cast<std::uint64_t>(number) <= r.questionNumbers.size()) {
            number = r.questionNumbers[static_cast<std::size_t>(number - 1)];
        }
        const std::string type = json::textOf(entry, {"type"});
        // Status is compared case-insensitively, so Correct and CORRECT both give yes; any other
        // value gives no.
        const bool correct = text::toLowerAscii(json::textOf(entry, {"status"})) == "correct";
        // Drag-and-drop answers are objects mapping source to target, while other types are label
        // arrays, hence the two readers below.
        const bool dragDrop = type == "dragdrop";
        attemptColumns(csv, r);
        csv.number(number).text(type).text(correct ? "yes" : "no");
        csv.text(dragDrop ? joinedPairs(entry, "selectedMap") : joinedLabels(entry, "selected"));
        csv.text(dragDrop ? joinedPairs(entry, "correctMap") : joinedLabels(entry, "correct"));
        csv.endRow();
    }
}

std::string ResultsCsv::take() {
    return csv_->take();
}

namespace {

std::string csvOf(const std::vector<ResultRecord>& records, ResultsCsv::Rows rows) {
    ResultsCsv csv(rows);
    for (const ResultRecord& r : records) {
        csv.add(r);
    }
    return csv.take();
}

} // namespace

std::string attemptsCsv(const std::vector<ResultRecord>& records) {
    return csvOf(records, ResultsCsv::Rows::Attempts);
}

std::string detailsCsv(const std::vector<ResultRecord>& records) {
    return csvOf(records, ResultsCsv::Rows::Answers);
}

} // namespace orvanta
