#pragma once

// What every bank reader promises, whatever its input: usable questions, a
// report that counts them, report lines inside the file, and the same
// questions as the import without a report.

#include "app/import/importer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

namespace orvanta {

inline void checkBankRead(const std::uint8_t* data, std::size_t size, std::string_view extension) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const TextBankRead read = readQuestionBank(input, extension);
    if (read.report.questionsRead != read.questions.size()) {
        std::abort();
    }
    for (const Question& q : read.questions) {
        if (q.validate()) {
            std::abort();
        }
    }
    const std::size_t lines =
        1 + static_cast<std::size_t>(std::count(input.begin(), input.end(), '\n')) +
        static_cast<std::size_t>(std::count(input.begin(), input.end(), '\r'));
    for (const SkippedBlock& block : read.report.skipped) {
        if (block.line == 0 || block.line > lines) {
            std::abort();
        }
    }
    const ImportResult plain = Importer::parse(input, extension);
    if (!(std::get<QuestionList>(plain) == QuestionList(read.questions))) {
        std::abort();
    }
}

} // namespace orvanta
