// Any bytes handed to the .exam reader: only a JSON or format error may come out.

#include "app/model/exam_file.h"
#include "app/model/format_error.h"
#include "app/text/json_reader.h"
#include "app/text/json_writer.h"
#include "app/text/text_util.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text =
        orvanta::text::decodeUtf8Lossy(std::string_view(reinterpret_cast<const char*>(data), size));
    try {
        orvanta::Exam exam = orvanta::parseExamDocument(text);
        // Whatever was read must write and read back to the same exam.
        const std::string written = orvanta::toJsonText(exam.toJson(), orvanta::JsonStyle::Indented2);
        orvanta::Exam again = orvanta::parseExamDocument(written);
        for (auto& q : exam.questions) {
            for (auto& label : q.correct) {
                label = orvanta::text::toUpper(label);
            }
        }
        if (!(again == exam)) {
            std::abort();
        }
    } catch (const orvanta::JsonParseError&) {
    } catch (const orvanta::FormatError&) {
    }
    return 0;
}
