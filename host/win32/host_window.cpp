#include "host/win32/host_window.h"

#include "host/plugin_registration.h"

namespace orvanta::win32 {

HostWindow::HostWindow(EngineProject project) : project_(std::move(project)) {}

HostWindow::~HostWindow() {
    // The engine's view goes while the window that holds it is still there.
    controller_.reset();
}

bool HostWindow::onCreate() {
    if (!Win32Window::onCreate()) {
        return false;
    }
    const RECT frame = clientArea();
    controller_ = createNativeViewController(project_, handle(), frame.right - frame.left,
                                             frame.bottom - frame.top);
    if (!controller_ || controller_->engine() == nullptr || controller_->viewWindow() == nullptr) {
        controller_.reset();
        return false;
    }
    Engine& engine = *controller_->engine();
    registerNativePlugins(engine);
    setChildContent(controller_->viewWindow());

    // Shown only once the application has something on screen; the redraw
    // makes sure a frame is pending even if one was finished already.
    engine.setNextFrameCallback([this] { ShowWindow(handle(), SW_SHOWNORMAL); });
    engine.forceRedraw();
    return true;
}

void HostWindow::onDestroy() {
    controller_.reset();
    Win32Window::onDestroy();
}

LRESULT HostWindow::messageHandler(HWND window, UINT message, WPARAM wparam,
                                   LPARAM lparam) noexcept {
    if (controller_) {
        if (const auto result =
                controller_->handleTopLevelWindowMessage(window, message, wparam, lparam)) {
            return *result;
        }
        if (message == WM_FONTCHANGE) {
            controller_->engine()->reloadSystemFonts();
        }
    }
    return Win32Window::messageHandler(window, message, wparam, lparam);
}

} // namespace orvanta::win32
