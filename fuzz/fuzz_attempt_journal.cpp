// Any bytes handed to the attempt journal's reader: it never throws, and a
// journal it reads writes and reads back as the same journal.

#include "app/exam/attempt_journal.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const orvanta::JournalReading reading =
        orvanta::readAttemptJournal(std::string_view(reinterpret_cast<const char*>(data), size));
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
