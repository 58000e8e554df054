#include "app/exam/picture_view.h"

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
}

void PictureView::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton && pictureRect().contains(event->position());
    event->setAccepted(pressed_);
}

void PictureView::mouseReleaseEvent(QMouseEvent* event) {
    const bool click =
        pressed_ && event->button() == Qt::LeftButton && pictureRect().contains(event->position());
    pressed_ = false;
    if (click && onClicked) {
        onClicked();
    }
    event->setAccepted(click);
}

} // namespace orvanta
