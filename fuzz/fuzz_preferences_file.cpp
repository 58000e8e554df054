// Any bytes as the preferences file, read by JsonFilePreferencesStore::parseContent
// (what the store's constructor reads the file with). Checked: what is read is
// a JSON object, and the content a write makes of it is UTF-8 that reads back
// to the same values, in the same order, and writes the same again.

#include "app/platform/json_file_preferences_store.h"
#include "app/text/text_util.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace orvanta;

void require(bool holds) {
    if (!holds) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::optional<Json> values = JsonFilePreferencesStore::parseContent(bytes);
    if (!values) {
        return 0;
    }
    require(values->is_object());
    const std::string written = JsonFilePreferencesStore::content(*values);
    require(text::isValidUtf8(written));
    const std::optional<Json> again = JsonFilePreferencesStore::parseContent(written);
    require(again.has_value());
    require(*again == *values);
    require(JsonFilePreferencesStore::content(*again) == written);
    return 0;
}
