/*
 * Finds the data folder from environment variables, in this order: ORVANTA_DATA_DIR, then APPDATA
 * on Windows, or XDG_DATA_HOME and then HOME elsewhere, and finally the current working folder. An
 * empty variable counts as unset.
 */
#include "app/platform/data_locations.h"

#include <cstdlib>
#include <string>

namespace orvanta {

std::filesystem::path environmentPath(const char* name) {
#ifdef _WIN32
    std::wstring wideName;
    for (const char* c = name; *c != '\0'; ++c) {
        // Each byte is widened on its own, which maps an ASCII name such as "APPDATA" exactly.
        wideName.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*c)));
    }
    const wchar_t* value = _wgetenv(wideName.c_str());
    return value != nullptr && *value != L'\0' ? std::filesystem::path(value)
                                               : std::filesystem::path();
#else
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::filesystem::path(value)
                                              : std::filesystem::path();
#endif
}

std::filesystem::path dataDirectory() {
    if (auto dir = environmentPath("ORVANTA_DATA_DIR"); !dir.empty()) {
        return dir;
    }
#ifdef _WIN32
    if (auto appData = environmentPath("APPDATA"); !appData.empty()) {
        return appData / "Orvanta";
    }
#else
    if (auto xdg = environmentPath("XDG_DATA_HOME"); !xdg.empty()) {
        return xdg / "Orvanta";
    }
    if (auto home = environmentPath("HOME"); !home.empty()) {
        return home / ".local" / "share" / "Orvanta";
    }
#endif
    return std::filesystem::current_path() / "Orvanta";
}

} // namespace orvanta
