#include "host/host_window.h"

#include "host/plugin_registration.h"

#include <QEvent>
#include <QVBoxLayout>

namespace orvanta {

HostWindow::HostWindow(EngineProject project) : project_(std::move(project)) {}

HostWindow::~HostWindow() {
    onDestroy();
}

bool HostWindow::create(const QString& title, const QPoint& origin, const QSize& size) {
    onDestroy();
    setWindowTitle(title);
    // Qt works in logical units and scales by the monitor's DPI itself.
    setGeometry(QRect(origin, size));
    return onCreate();
}

bool HostWindow::onCreate() {
    controller_ = createViewController(project_, this, width(), height());
    if (controller_->engine() == nullptr || controller_->view() == nullptr) {
        controller_.reset();
        return false;
    }
    Engine& engine = *controller_->engine();
    registerNativePlugins(engine);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(controller_->view());
    controller_->view()->setFocus();

    // Shown only once the application has something on screen; the redraw
    // makes sure a frame is pending even if one was finished already.
    engine.setNextFrameCallback([this] {
        show();
        emit firstFrameShown();
    });
    engine.forceRedraw();
    return true;
}

void HostWindow::onDestroy() {
    controller_.reset();
    delete layout();
}

bool HostWindow::event(QEvent* event) {
    if (event->type() == QEvent::ApplicationFontChange && controller_ && controller_->engine()) {
        controller_->engine()->reloadSystemFonts();
    }
    return QWidget::event(event);
}

} // namespace orvanta
