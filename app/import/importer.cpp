#include "app/import/importer.h"

#include "app/import/csv_question_parser.h"
#include "app/import/question_text_auto_formatter.h"
#include "app/import/txt_question_parser.h"
#include "app/model/exam_file.h"
#include "app/text/text_util.h"

namespace orvanta {

ImportResult Importer::parse(std::string_view content, std::string_view extension) {
    if (extension == "json" || extension == "exam") {
        return parseExamDocument(content);
    }
    if (extension == "csv") {
        return parseCsv(content);
    }
    // The formatter's patterns need valid UTF-8 as much as the parser's do.
    return parseTxt(QuestionTextAutoFormatter::convertText(text::decodeUtf8Lossy(content)));
}

std::vector<Question> Importer::parseTxt(std::string_view text) {
    return parseTxtQuestions(text);
}

std::vector<Question> Importer::parseCsv(std::string_view text) {
    return parseCsvQuestions(text);
}

} // namespace orvanta
