#pragma once

#include "app/model/exam.h"
#include "app/platform/file_picker.h"

#include <functional>
#include <optional>
#include <string>

namespace orvanta {

enum class ImportOutcome {
    Cancelled, // nothing picked; no notice
    Rejected,  // wrong file type or no content; a notice says which
    Failed,    // the file could not be read or parsed; a notice says why
    Imported,  // `exam` holds the result
};

// Lets the user pick a .txt or .exam file and merges it into `exam`: an exam
// document replaces it, a text bank's questions are appended; either way all
// questions are then numbered 1..n. Every outcome except a cancel is reported
// through `notify`. `exam` changes only when the outcome is Imported, and then
// in one step, so a failure leaves it exactly as it was. When `replaced` is
// given, it receives the exam an imported document replaced.
ImportOutcome importExamText(Exam& exam, FilePicker& picker,
                             const std::function<void(const std::string&)>& notify,
                             std::optional<Exam>* replaced = nullptr);

} // namespace orvanta
