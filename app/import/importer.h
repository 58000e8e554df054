#pragma once

#include "app/model/exam.h"
#include "app/model/question.h"

#include <string_view>
#include <variant>
#include <vector>

namespace orvanta {

// What an imported file turns into: a whole exam (JSON documents) or questions
// to add to the current exam (CSV and text banks).
using ImportResult = std::variant<Exam, std::vector<Question>>;

class Importer {
public:
    // Chooses the reader by `extension`, compared exactly: "json" and "exam" read
    // an exam document, "csv" reads CSV rows, anything else is a text bank that
    // is first reshaped by the auto-formatter. Only the document route throws:
    // JsonParseError for text that is not JSON, FormatError for JSON that is no
    // exam (a top-level value other than an object included).
    static ImportResult parse(std::string_view content, std::string_view extension);

    // The two readers behind parse(); neither throws.
    static std::vector<Question> parseTxt(std::string_view text);
    static std::vector<Question> parseCsv(std::string_view text);
};

} // namespace orvanta
