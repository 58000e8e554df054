#pragma once

#include <windows.h>

namespace orvanta::win32 {

// Makes the title bar dark when the user chose dark mode for apps
// ("AppsUseLightTheme" is 0) and light otherwise. When the setting cannot be
// read the title bar keeps the system default.
void applyTitleBarTheme(HWND window);

// How the dark-mode attribute reaches the window; tests put a recorder here
// because the attribute cannot be read back everywhere.
using DarkModeSetter = void (*)(HWND window, bool dark);
// Returns the setter it replaces; nullptr restores the real one.
DarkModeSetter replaceDarkModeSetter(DarkModeSetter setter);

} // namespace orvanta::win32
