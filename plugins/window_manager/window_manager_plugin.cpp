#include "plugins/window_manager/window_manager_plugin.h"

#include "app/platform/plugin_registrar.h"
#include "app/platform/window_manager.h"

#include <QPointer>
#include <QScreen>
#include <QWidget>

#if defined(_WIN32)
#include "plugins/native_window.h"
#include "plugins/window_manager/win32_window_manager.h"
#endif

namespace orvanta {
namespace {

#if !defined(_WIN32)

// Every request is carried out at once on the UI thread; a window that is
// already gone makes each request a no-op.
class QtWindowManager final : public WindowManager {
public:
    explicit QtWindowManager(QWidget* window) : window_(window) {}

    void ensureInitialized() override {}
    void waitUntilReadyToShow() override {
        if (window_) {
            window_->winId(); // makes sure the native window exists
        }
    }
    void setFullScreen(bool fullScreen) override {
        if (!window_) {
            return;
        }
        const Qt::WindowStates states = window_->windowState();
        if (fullScreen) {
            if (!states.testFlag(Qt::WindowFullScreen)) {
                normalGeometry_ = window_->geometry();
            }
            // Without a window manager (a bare X server) the state alone changes
            // nothing, so the window first takes the whole screen itself.
            if (window_->screen() != nullptr) {
                window_->setGeometry(window_->screen()->geometry());
            }
            window_->setWindowState(window_->windowState() | Qt::WindowFullScreen);
        } else {
            window_->setWindowState(states & ~Qt::WindowFullScreen);
            if (normalGeometry_.isValid()) {
                window_->setGeometry(normalGeometry_);
            }
        }
    }
    bool isFullScreen() const override { return window_ && window_->isFullScreen(); }
    void show() override {
        if (window_) {
            window_->show();
        }
    }
    void focus() override {
        if (window_) {
            window_->raise();
            window_->activateWindow();
        }
    }
    void close() override {
        if (window_) {
            window_->close();
        }
    }

private:
    QPointer<QWidget> window_;
    QRect normalGeometry_;
};

#endif

} // namespace
} // namespace orvanta

void orvantaRegisterWindowManagerPlugin(orvanta::PluginRegistrar* registrar) {
#if defined(_WIN32)
    // The view may be embedded in the host's native window: the requests go
    // to whatever top-level window holds it.
    registrar->publish<orvanta::WindowManager>(std::make_shared<orvanta::Win32WindowManager>(
        orvanta::topLevelWindowOf(registrar->hostWindow())));
#else
    registrar->publish<orvanta::WindowManager>(
        std::make_shared<orvanta::QtWindowManager>(registrar->hostWindow()));
#endif
}
