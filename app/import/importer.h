#pragma once

#include "app/import/text_bank_reader.h"
#include "app/model/exam.h"
#include "app/model/question.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace orvanta {

// What an imported file turns into: a whole exam (JSON documents) or questions
// to add to the current exam (CSV and text banks). The questions are made
// shareable where they are read, on the worker, so that merging them into the
// exam only links them in.
using ImportResult = std::variant<Exam, QuestionList>;

class Importer {
public:
    // Chooses the reader by `extension`, compared exactly: "json" and "exam" read
    // an exam document, "csv" reads CSV rows (by their header: one column per
    // option, or the program's own columns), "gift", "md" and "xml" (Moodle XML)
    // read those banks,
    // anything else is a text bank that is first reshaped by the auto-formatter. Only the document
    // route throws: JsonParseError for text that is not JSON, FormatError for JSON that is no exam
    // (a top-level value other than an object included).
    static ImportResult parse(std::string_view content, std::string_view extension);

    // The two readers behind parse(); neither throws.
    static std::vector<Question> parseTxt(std::string_view text);
    static std::vector<Question> parseCsv(std::string_view text);
};

// A question bank with its import report, read as Importer::parse reads it
// ("txt", "csv", "gift", "md", "xml" and every other extension but the exam
// documents). `folder` is the bank's own folder, for the pictures a Markdown
// bank names by relative paths.
TextBankRead readQuestionBank(std::string_view content, std::string_view extension,
                              std::string_view folder = {});

// The extension that chooses the reader: the part of a file name after its last
// ".", or the whole name when it has none, lower-cased.
std::string importExtension(std::string_view fileName);

// The text of an imported file's bytes: UTF-8 with every malformed sequence
// replaced by U+FFFD, without a leading byte-order mark. Valid input is not
// copied; otherwise the decoded text is kept in `storage`.
std::string_view importedText(std::string_view bytes, std::string& storage);

// Merges an import into `exam`: a document replaces it, questions are appended;
// then all questions are numbered 1..n. Gives back the exam a document
// replaced. A failed allocation can leave `exam` half-merged, so the exam
// document merges into a copy and swaps it in.
std::optional<Exam> mergeImport(Exam& exam, ImportResult&& result);

} // namespace orvanta
