// Text banks come from anywhere: whatever the formatter and the parser make of
// them, every question handed back must be usable.
#include "app/import/importer.h"
#include "app/import/question_text_auto_formatter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string text = orvanta::QuestionTextAutoFormatter::convertText(input);
    for (const orvanta::Question& q : orvanta::Importer::parseTxt(text)) {
        if (q.validate()) {
            std::abort();
        }
    }
    return 0;
}
