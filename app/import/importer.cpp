#include "app/import/importer.h"

#include "app/import/csv_question_parser.h"
#include "app/import/gift_reader.h"
#include "app/import/markdown_bank_reader.h"
#include "app/import/moodle_xml_reader.h"
#include "app/import/option_csv_reader.h"
#include "app/import/question_text_auto_formatter.h"
#include "app/import/txt_question_parser.h"
#include "app/model/exam_file.h"
#include "app/text/regex.h"
#include "app/text/text_util.h"

#include <type_traits>
#include <utility>

namespace orvanta {

ImportResult Importer::parse(std::string_view content, std::string_view extension) {
    if (extension == "json" || extension == "exam") {
        return parseExamDocument(content);
    }
    if (extension == "csv" || extension == "gift" || extension == "md" || extension == "xml") {
        return readQuestionBank(content, extension).questions;
    }
    // The formatter's patterns need valid UTF-8 as much as the parser's do.
    const std::string valid = text::decodeUtf8Lossy(content);
    const text::TrustedUtf8 trusted(valid);
    return parseTxt(QuestionTextAutoFormatter::convertText(valid));
}

std::vector<Question> Importer::parseTxt(std::string_view text) {
    return parseTxtQuestions(text);
}

std::vector<Question> Importer::parseCsv(std::string_view text) {
    return readQuestionBank(text, "csv").questions;
}

TextBankRead readQuestionBank(std::string_view content, std::string_view extension,
                              std::string_view folder) {
    std::string storage;
    if (extension == "csv" || extension == "gift" || extension == "md") {
        content = text::utf8View(content, storage);
    }
    if (extension == "csv") {
        if (isOptionCsvHeader(content)) {
            return readOptionCsv(content);
        }
        TextBankRead read;
        read.questions = parseCsvQuestions(content, &read.report);
        return read;
    }
    if (extension == "gift") {
        return readGift(content);
    }
    if (extension == "md") {
        return readMarkdownBank(content, folder);
    }
    if (extension == "xml") {
        return readMoodleXml(content);
    }
    return readTextBank(content);
}

std::string importExtension(std::string_view fileName) {
    const std::size_t dot = fileName.rfind('.');
    return text::toLowerAscii(dot == std::string_view::npos ? fileName : fileName.substr(dot + 1));
}

std::string_view importedText(std::string_view bytes, std::string& storage) {
    std::string_view decoded = text::utf8View(bytes, storage);
    // Editors on Windows like to start files with a byte-order mark; the JSON
    // reader would take it for a stray character.
    if (decoded.starts_with("\xEF\xBB\xBF")) {
        decoded.remove_prefix(3);
    }
    return decoded;
}

std::optional<Exam> mergeImport(Exam& exam, ImportResult&& result) {
    if (auto* imported = std::get_if<Exam>(&result)) {
        renumberQuestionsSequentially(imported->questions);
        return std::exchange(exam, std::move(*imported));
    }
    // The questions are linked in, not copied. The import lets go of them
    // before they are numbered, so that numbering changes them in place.
    // Callers that must not see half an append merge into a copy of the exam,
    // which costs nothing until it changes.
    {
        QuestionList added = std::get<QuestionList>(std::move(result));
        exam.questions.append(added);
    }
    renumberQuestionsSequentially(exam.questions);
    return std::nullopt;
}

} // namespace orvanta
