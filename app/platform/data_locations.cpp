#include "app/platform/data_locations.h"

#include <cstdlib>

namespace orvanta {

namespace {

std::filesystem::path fromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::filesystem::path(value)
                                              : std::filesystem::path();
}

} // namespace

std::filesystem::path dataDirectory() {
    if (auto dir = fromEnvironment("ORVANTA_DATA_DIR"); !dir.empty()) {
        return dir;
    }
#ifdef _WIN32
    if (auto appData = fromEnvironment("APPDATA"); !appData.empty()) {
        return appData / "Orvanta";
    }
#else
    if (auto xdg = fromEnvironment("XDG_DATA_HOME"); !xdg.empty()) {
        return xdg / "Orvanta";
    }
    if (auto home = fromEnvironment("HOME"); !home.empty()) {
        return home / ".local" / "share" / "Orvanta";
    }
#endif
    return std::filesystem::current_path() / "Orvanta";
}

} // namespace orvanta
