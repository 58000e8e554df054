// Text banks come from anywhere: whatever the formatter and the parser make of
// them, every question handed back must be usable; the route with its report
// reads the same questions, and every question its repair makes is usable too.
#include "app/import/importer.h"
#include "app/import/question_text_auto_formatter.h"
#include "app/import/text_bank_reader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string text = orvanta::QuestionTextAutoFormatter::convertText(input);
    for (const orvanta::Question& q : orvanta::Importer::parseTxt(text)) {
        if (q.validate()) {
            std::abort();
        }
    }
    const orvanta::TextBankRead read = orvanta::readTextBank(input);
    const auto written = orvanta::Importer::parse(input, "txt");
    if (!(std::get<orvanta::QuestionList>(written) == orvanta::QuestionList(read.questions)) ||
        read.report.questionsRead != read.questions.size()) {
        std::abort();
    }
    for (const orvanta::Question& q : read.report.repairedQuestions()) {
        if (q.validate()) {
            std::abort();
        }
    }
    return 0;
}
