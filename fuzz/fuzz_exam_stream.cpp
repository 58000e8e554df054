// Any bytes handed to both .exam readers: the one that walks the text and the
// one that parses it whole must give the same exam, or the same error.

#include "app/model/exam_file.h"
#include "app/model/format_error.h"
#include "app/text/json_reader.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

struct Outcome {
    std::optional<orvanta::Exam> exam;
    std::string error; // kind and message

    bool operator==(const Outcome&) const = default;
};

template <typename Read> Outcome outcomeOf(Read read, std::string_view text) {
    try {
        return {read(text), {}};
    } catch (const orvanta::JsonParseError& e) {
        return {std::nullopt, std::string("json: ") + e.what()};
    } catch (const orvanta::FormatError& e) {
        return {std::nullopt, std::string("format: ") + e.what()};
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!(outcomeOf(orvanta::readExamDocumentStreaming, text) ==
          outcomeOf(orvanta::readExamDocumentWithDom, text))) {
        std::abort();
    }
    return 0;
}
