/*
 * Sets a window's dark title bar from the user's AppsUseLightTheme registry value.
 * applyTitleBarTheme reads the value and passes it to whichever setter currentSetter holds. That
 * setter is the DWM attribute call unless replaceDarkModeSetter swapped it.
 */
#include "host/win32/title_bar_theme.h"

#include <dwmapi.h>

namespace orvanta::win32 {

namespace {

// DWMWA_USE_IMMERSIVE_DARK_MODE; older SDK headers do not name it.
constexpr DWORD kImmersiveDarkModeAttribute = 20;
constexpr const wchar_t* kPersonalizeKey =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

void setDarkModeAttribute(HWND window, bool dark) {
    const BOOL value = dark ? TRUE : FALSE;
    DwmSetWindowAttribute(window, kImmersiveDarkModeAttribute, &value, sizeof(value));
}

DarkModeSetter currentSetter = &setDarkModeAttribute;

} // namespace

DarkModeSetter replaceDarkModeSetter(DarkModeSetter setter) {
    const DarkModeSetter previous = currentSetter;
    currentSetter = setter != nullptr ? setter : &setDarkModeAttribute;
    return previous;
}

void applyTitleBarTheme(HWND window) {
    DWORD lightTheme = 0;
    DWORD size = sizeof(lightTheme);
    if (RegGetValueW(HKEY_CURRENT_USER, kPersonalizeKey, L"AppsUseLightTheme", RRF_RT_REG_DWORD,
                     nullptr, &lightTheme, &size) != ERROR_SUCCESS) {
        return;
    }
    // A stored 0 means the user chose dark apps, so the setter gets dark = true; any other value
    // gives light.
    currentSetter(window, lightTheme == 0);
}

} // namespace orvanta::win32
