// The engine layer on Windows: the Qt engine, with the application's view
// embedded as a native child in the host's Win32 window, so that the
// application itself runs unchanged.
#include "host/win32/native_engine.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

namespace orvanta::win32 {

namespace {

// Qt needs its application object before the first widget. The host runs the
// thread's message loop itself; Qt's windows, timers and posted events all
// arrive as messages of this thread, so Qt works without its own exec().
// The object lives until the process ends, as the Qt host's does.
void ensureApplication() {
    if (QCoreApplication::instance() != nullptr) {
        return;
    }
    static int argc = 1;
    static char name[] = "orvanta";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvanta"));
    // The host window, not Qt, decides when the program ends.
    QApplication::setQuitOnLastWindowClosed(false);
}

class QtNativeViewController final : public NativeViewController {
public:
    QtNativeViewController(std::unique_ptr<QWindow> hostWindow,
                           std::unique_ptr<ViewController> controller)
        : hostWindow_(std::move(hostWindow)), controller_(std::move(controller)) {}

    Engine* engine() const override { return controller_->engine(); }
    HWND viewWindow() const override {
        QWidget* view = controller_->view();
        return view != nullptr ? reinterpret_cast<HWND>(view->winId()) : nullptr;
    }
    // Qt learns what it needs (DPI, settings, focus) through its own windows.
    std::optional<LRESULT> handleTopLevelWindowMessage(HWND, UINT, WPARAM, LPARAM) override {
        return std::nullopt;
    }

private:
    // Declared first so that it goes last: the view is a child of it.
    std::unique_ptr<QWindow> hostWindow_;
    std::unique_ptr<ViewController> controller_;
};

} // namespace

std::unique_ptr<NativeViewController>
createNativeViewController(const EngineProject& project, HWND hostWindow, int width, int height) {
    ensureApplication();
    // No Qt widget stands for the host window: the plug-ins act on the view,
    // and on Windows reach the native top-level window through it.
    std::unique_ptr<ViewController> controller =
        createViewController(project, nullptr, width, height);
    QWidget* view = controller->view();
    if (controller->engine() == nullptr || view == nullptr) {
        return std::make_unique<QtNativeViewController>(nullptr, std::move(controller));
    }
    // Qt's own embedding: a window wrapped from a foreign handle can parent
    // Qt's windows. The host then only sizes and focuses the view.
    std::unique_ptr<QWindow> host(QWindow::fromWinId(reinterpret_cast<WId>(hostWindow)));
    view->setWindowFlags(Qt::FramelessWindowHint);
    view->winId();
    view->windowHandle()->setParent(host.get());
    view->show();
    return std::make_unique<QtNativeViewController>(std::move(host), std::move(controller));
}

} // namespace orvanta::win32
