// Any text handed to the attempt journal's reader: it never throws, and a
// journal it reads writes and reads back as the same journal. The writer puts
// U+FFFD in place of malformed UTF-8, so the input is made valid UTF-8 first,
// as the other text readers' targets do.

#include "app/exam/attempt_journal.h"
#include "app/text/text_util.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text =
        orvanta::text::decodeUtf8Lossy(std::string_view(reinterpret_cast<const char*>(data), size));
    const orvanta::JournalReading reading = orvanta::readAttemptJournal(text);
    if (const auto* journal = std::get_if<orvanta::AttemptJournal>(&reading)) {
        const orvanta::JournalReading again =
            orvanta::readAttemptJournal(orvanta::attemptJournalText(*journal));
        const auto* reread = std::get_if<orvanta::AttemptJournal>(&again);
        if (reread == nullptr || !(*reread == *journal)) {
            std::abort();
        }
    }
    return 0;
}
