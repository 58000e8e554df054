// The window manager on Windows, on a host-style top-level window: full
// screen and back, show, focus and close.
#include "host/win32/win32_window.h"
#include "plugins/window_manager/win32_window_manager.h"
#include "tests/host/win32/checks.h"
#include "tests/host/win32/window_geometry.h"

#include <string>

namespace orvanta {
namespace {

using checks::describe;
using checks::windowRect;

void fullScreen(const std::vector<std::string>&) {
    win32::Win32Window window;
    CHECK(window.create(L"orvanta", {10, 10}, {640, 480}));
    const HWND handle = window.handle();
    window.setQuitOnClose(true);
    Win32WindowManager manager([&] { return window.handle(); });

    manager.show();
    CHECK(IsWindowVisible(handle));
    const RECT windowed = windowRect(handle);

    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(handle, MONITOR_DEFAULTTONEAREST), &monitor);
    manager.setFullScreen(true);
    CHECK(manager.isFullScreen());
    CHECK_EQ(describe(windowRect(handle)), describe(monitor.rcMonitor));
    CHECK((GetWindowLongPtrW(handle, GWL_STYLE) & WS_CAPTION) == 0);
    // Asking twice changes nothing, and leaving restores the first frame.
    manager.setFullScreen(true);
    manager.setFullScreen(false);
    CHECK(!manager.isFullScreen());
    CHECK_EQ(describe(windowRect(handle)), describe(windowed));
    CHECK((GetWindowLongPtrW(handle, GWL_STYLE) & WS_CAPTION) == WS_CAPTION);

    manager.focus();
    CHECK(GetForegroundWindow() == handle);

    manager.close();
    CHECK(!IsWindow(handle));
    MSG message;
    CHECK(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));

    // Without a window every request is a no-op.
    Win32WindowManager windowless([] { return static_cast<HWND>(nullptr); });
    windowless.setFullScreen(true);
    CHECK(!windowless.isFullScreen());
    windowless.show();
    windowless.close();
}

} // namespace
} // namespace orvanta

int main(int argc, char** argv) {
    return orvanta::checks::runGroup(argc, argv, {{"full-screen", orvanta::fullScreen}});
}
