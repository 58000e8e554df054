#pragma once

#include "app/platform/window_manager.h"

#include <functional>
#include <windows.h>

namespace orvanta {

// The window manager on Windows: it acts on the program's native top-level
// window, which the application's view is embedded in, rather than on a Qt
// window. Every request is carried out before the call returns; without a
// window each request changes nothing.
class Win32WindowManager final : public WindowManager {
public:
    explicit Win32WindowManager(std::function<HWND()> topLevelWindow);

    void ensureInitialized() override {}
    // The host creates its window before the application starts.
    void waitUntilReadyToShow() override {}
    void setFullScreen(bool fullScreen) override;
    bool isFullScreen() const override { return fullScreen_; }
    void show() override;
    void focus() override;
    void close() override;

private:
    std::function<HWND()> topLevelWindow_;
    bool fullScreen_ = false;
    // What full screen replaced, put back when leaving it.
    LONG_PTR windowedStyle_ = 0;
    WINDOWPLACEMENT windowedPlacement_{};
};

} // namespace orvanta
