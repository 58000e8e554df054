/*
 * Carries out window requests on whatever native top-level window the callback returns at each
 * call. Full screen saves the windowed style and placement, strips the frame and covers the
 * monitor; leaving it puts both back. With no callback or no window, nothing changes.
 */
#include "plugins/window_manager/win32_window_manager.h"

namespace orvanta {

Win32WindowManager::Win32WindowManager(std::function<HWND()> topLevelWindow)
    : topLevelWindow_(std::move(topLevelWindow)) {}

void Win32WindowManager::setFullScreen(bool fullScreen) {
    HWND window = topLevelWindow_ ? topLevelWindow_() : nullptr;
    // A repeated request returns here, so the saved windowed style and placement are never
    // overwritten by the full-screen ones.
    if (window == nullptr || fullScreen == fullScreen_) {
        return;
    }
    if (fullScreen) {
        windowedStyle_ = GetWindowLongPtrW(window, GWL_STYLE);
        // GetWindowPlacement needs the length set first.
        windowedPlacement_.length = sizeof(windowedPlacement_);
        GetWindowPlacement(window, &windowedPlacement_);
        MONITORINFO monitor{};
        monitor.cbSize = sizeof(monitor);
        GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
        // No frame and the whole monitor, taskbar included.
        SetWindowLongPtrW(window, GWL_STYLE,
                          windowedStyle_ & ~static_cast<LONG_PTR>(WS_OVERLAPPEDWINDOW));
        const RECT& area = monitor.rcMonitor;
        // SWP_FRAMECHANGED makes Windows recompute the frame after the style change.
        SetWindowPos(window, HWND_TOP, area.left, area.top, area.right - area.left,
                     area.bottom - area.top, SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    } else {
        SetWindowLongPtrW(window, GWL_STYLE, windowedStyle_);
        // Restores the size, position and show state recorded on entry.
        SetWindowPlacement(window, &windowedPlacement_);
        SetWindowPos(window, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    }
    // Set only after the window changed.
    fullScreen_ = fullScreen;
}

void Win32WindowManager::show() {
    if (HWND window = topLevelWindow_ ? topLevelWindow_() : nullptr) {
        ShowWindow(window, SW_SHOW);
    }
}

void Win32WindowManager::focus() {
    if (HWND window = topLevelWindow_ ? topLevelWindow_() : nullptr) {
        SetForegroundWindow(window);
    }
}

void Win32WindowManager::close() {
    if (HWND window = topLevelWindow_ ? topLevelWindow_() : nullptr) {
        SendMessageW(window, WM_CLOSE, 0, 0);
    }
}

} // namespace orvanta
