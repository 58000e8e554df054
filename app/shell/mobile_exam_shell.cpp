/*
 * Wraps the given shell widget in a margin-free column and runs the window set-up callback once on
 * construction, then again whenever its top-level window is resized or changes screen. It follows
 * reparenting by moving its event filter to whatever window() now returns.
 */
#include "app/shell/mobile_exam_shell.h"

#include <QEvent>
#include <QVBoxLayout>

namespace orvanta {

MobileExamShell::MobileExamShell(QWidget* shell, std::function<void()> configureWindowMode,
                                 QWidget* parent)
    : QWidget(parent), configureWindowMode_(std::move(configureWindowMode)) {
    setObjectName(QStringLiteral("mobileExamShell"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(shell);
    // With no parent yet, window() is this widget itself, so it filters its own events until a
    // ParentChange moves the filter.
    watchWindow();
    if (configureWindowMode_) {
        configureWindowMode_();
    }
}

bool MobileExamShell::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange) {
        watchWindow();
    }
    return QWidget::event(event);
}

void MobileExamShell::watchWindow() {
    QWidget* top = window();
    // Already filtering this window; nothing to move.
    if (top == watchedWindow_) {
        return;
    }
    if (watchedWindow_ != nullptr) {
        watchedWindow_->removeEventFilter(this);
    }
    watchedWindow_ = top;
    watchedWindow_->installEventFilter(this);
}

bool MobileExamShell::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watchedWindow_) {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::ScreenChangeInternal: // also a new pixel ratio
            if (configureWindowMode_) {
                configureWindowMode_();
            }
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace orvanta
