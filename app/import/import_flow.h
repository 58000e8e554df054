#pragma once

#include "app/import/import_report.h"
#include "app/import/importer.h"
#include "app/model/exam.h"
#include "app/platform/file_picker.h"

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace orvanta {

enum class ImportOutcome {
    Cancelled, // nothing picked; no notice
    Rejected,  // wrong file type or no content; a notice says which
    Failed,    // the file could not be read or parsed; a notice says why
    Imported,  // `exam` holds the result
};

// A picked file, read and parsed but not yet merged into the exam. Making one
// touches no shared state, so it may be made on any thread.
struct ParsedImport {
    ImportOutcome outcome = ImportOutcome::Failed;
    std::string notice;   // empty for Cancelled
    std::string fileName; // with its extension, without any folder
    std::optional<ImportResult> result;
    // For a text bank: what was read and what was skipped.
    std::optional<ImportReport> report;
};

// The extensions the import takes, as the file dialog lists them: text banks,
// exam documents, CSV, GIFT, Markdown and Moodle XML banks.
const std::vector<std::string>& importExtensions();

// The first step, on the UI thread: lets the user pick a file of one of those
// extensions.
// Gives the file, or the outcome when there is none to read (cancelled, or a
// picker that failed).
std::variant<PickedFile, ParsedImport> pickImportFile(FilePicker& picker);

// Reads and parses a picked file: checks its type, reads its bytes or stream,
// decodes them and runs the reader of its extension. Never throws.
ParsedImport readPickedFile(PickedFile file);

// The last step: merges a parsed import into `exam` in one step (a document
// replaces it, a text bank's questions are appended; then all questions are
// numbered 1..n) and reports the notice through `notify`, unless cancelled.
// `exam` changes only when the outcome is Imported. When `replaced` is given,
// it receives the exam an imported document replaced.
ImportOutcome mergeParsedImport(Exam& exam, ParsedImport&& parsed,
                                const std::function<void(const std::string&)>& notify,
                                std::optional<Exam>* replaced = nullptr);

// All three steps at once.
ImportOutcome importExamText(Exam& exam, FilePicker& picker,
                             const std::function<void(const std::string&)>& notify,
                             std::optional<Exam>* replaced = nullptr);

// Appends the questions the repair reader made of a report's skipped blocks
// and numbers all questions 1..n. Gives how many were added.
std::size_t appendRepairedQuestions(Exam& exam, const ImportReport& report);

} // namespace orvanta
