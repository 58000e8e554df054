// Markdown banks come from anywhere: every question the reader hands back must
// be usable, its count must match the report, and every report line must point
// into the file.
#include "fuzz/bank_read_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orvanta::checkBankRead(data, size, "md");
    return 0;
}
