// Every question the CSV reader hands back must be usable, whatever the rows hold.
#include "app/import/importer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    for (const orvanta::Question& q : orvanta::Importer::parseCsv(input)) {
        if (q.validate()) {
            std::abort();
        }
    }
    return 0;
}
