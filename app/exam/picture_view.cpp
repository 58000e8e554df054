/*
 * Paints one picture fitted inside the widget through fittedRect and treats it like a button. A
 * left press and release both on pictureRect run onClicked. Once setFocusRing has made the widget
 * a Tab stop, Space, Return or Enter without modifiers run onKeyActivated, or onClicked without
 * it, but only when heldKeys_.firstPress reports a first press.
 */
#include "app/exam/picture_view.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace orvanta {

PictureView::PictureView(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void PictureView::setPicture(const QImage& picture) {
    picture_ = picture;
    update();
}

void PictureView::setCornerRadius(double radius) {
    radius_ = radius;
    update();
}

void PictureView::setFocusRing(const QColor& ring) {
    ring_ = ring;
    setFocusPolicy(Qt::TabFocus);
}

// The scale is capped at 1, so small pictures keep their size. Example: an 800×400 picture in a
// 200×200 box scales by min(1, 0.25, 0.5) = 0.25 to 200×100, placed 50 px below the box top.
QRectF PictureView::fittedRect(QSizeF picture, const QRectF& bounds) {
    if (picture.isEmpty() || bounds.isEmpty()) {
        return {};
    }
    const double scale =
        std::min({1.0, bounds.width() / picture.width(), bounds.height() / picture.height()});
    const QSizeF size = picture * scale;
    return {bounds.center().x() - size.width() / 2, bounds.center().y() - size.height() / 2,
            size.width(), size.height()};
}

QRectF PictureView::pictureRect() const {
    return fittedRect(picture_.size(), QRectF(rect()));
}

void PictureView::paintEvent(QPaintEvent*) {
    if (picture_.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF target = pictureRect();
    if (radius_ > 0) {
        QPainterPath clip;
        clip.addRoundedRect(target, radius_, radius_);
        painter.setClipPath(clip);
    }
    painter.drawImage(target, picture_);
    if (keyboardFocus_.isShownOn(*this) && ring_.isValid()) {
        // Clipping is turned off so the rounded clip does not cut the ring. The 3 px ring is inset
        // 1.5 px to lie inside target, with a radius of at least 3.
        painter.setClipping(false);
        painter.setPen(QPen(ring_, 3));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(target.adjusted(1.5, 1.5, -1.5, -1.5), std::max(radius_, 3.0),
                                std::max(radius_, 3.0));
    }
}

void PictureView::focusInEvent(QFocusEvent* event) {
    keyboardFocus_.focusIn(*event);
    QWidget::focusInEvent(event);
    update();
}

void PictureView::focusOutEvent(QFocusEvent* event) {
    // Held keys are forgotten on losing focus, since their releases go to another widget.
    heldKeys_.clear();
    QWidget::focusOutEvent(event);
    update();
}

void PictureView::keyPressEvent(QKeyEvent* event) {
    const bool first = heldKeys_.firstPress(*event);
    const int key = event->key();
    const bool activates =
        (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (!activates || picture_.isNull()) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    // A repeat of an activating key is still accepted, so it does not reach the parent, but it
    // does nothing.
    if (!first) {
        return;
    }
    if (onKeyActivated) {
        onKeyActivated();
    } else if (onClicked) {
        onClicked();
    }
}

void PictureView::keyReleaseEvent(QKeyEvent* event) {
    heldKeys_.release(*event);
    QWidget::keyReleaseEvent(event);
}

void PictureView::mousePressEvent(QMouseEvent* event) {
    // A press in the empty margins beside the picture is left unaccepted and passes to the parent.
    pressed_ = event->button() == Qt::LeftButton && pictureRect().contains(event->position());
    event->setAccepted(pressed_);
}

void PictureView::mouseReleaseEvent(QMouseEvent* event) {
    // Both press and release have to be on the picture; releasing off it cancels the click.
    const bool click =
        pressed_ && event->button() == Qt::LeftButton && pictureRect().contains(event->position());
    pressed_ = false;
    if (click && onClicked) {
        onClicked();
    }
    event->setAccepted(click);
}

} // namespace orvanta
