/*
 * Fades a picture of a window's old look away above that window. cover() removes any overlay the
 * window already has, creates a new child overlay, and starts an animation, owned by the overlay,
 * that drives opacity_ from 1 to 0 and deletes the overlay when it finishes. paintEvent draws the
 * picture at the current opacity, and the event filter installed on the window keeps the overlay
 * the same size as the window.
 */
#include "app/ui/theme_transition_overlay.h"

#include <QEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace orvanta {

ThemeTransitionOverlay* ThemeTransitionOverlay::cover(QWidget* window, const QPixmap& picture,
                                                      std::chrono::milliseconds duration) {
    // Only direct children are searched, which is where the constructor puts an overlay; deleting
    // an earlier overlay also ends its fade, since its animation is its child.
    for (auto* earlier :
         window->findChildren<ThemeTransitionOverlay*>(QString(), Qt::FindDirectChildrenOnly)) {
        delete earlier;
    }
    auto* overlay = new ThemeTransitionOverlay(window, picture);
    auto* fade = new QVariantAnimation(overlay);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    fade->setDuration(static_cast<int>(duration.count()));
    fade->setEasingCurve(QEasingCurve::InOutQuad);
    connect(fade, &QVariantAnimation::valueChanged, overlay, [overlay](const QVariant& value) {
        overlay->opacity_ = value.toDouble();
        overlay->update();
    });
    connect(fade, &QVariantAnimation::finished, overlay, &QObject::deleteLater);
    fade->start();
    return overlay;
}

ThemeTransitionOverlay::ThemeTransitionOverlay(QWidget* window, const QPixmap& picture)
    : QWidget(window), picture_(picture) {
    setObjectName(QStringLiteral("themeTransitionOverlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(window->rect());
    window->installEventFilter(this);
    show();
    raise();
}

void ThemeTransitionOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setOpacity(opacity_);
    painter.drawPixmap(0, 0, picture_);
}

bool ThemeTransitionOverlay::eventFilter(QObject* watched, QEvent* event) {
    // The picture stays pinned to the window's corner; a resize mid-fade only uncovers
    // the new look early at the edge.
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace orvanta
