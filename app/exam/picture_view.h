#pragma once

#include "app/ui/held_keys.h"
#include "app/ui/state_layer.h"

#include <QImage>
#include <QWidget>

#include <functional>

namespace orvanta {

// A decoded picture drawn scaled down to fit its box, centred, never enlarged,
// with optionally rounded corners. A click (press and release on it) runs onClicked;
// once it has a focus ring colour it is a stop of the Tab order too, and Space or
// Return on it run onClicked as well.
class PictureView final : public QWidget {
    Q_OBJECT

public:
    explicit PictureView(QWidget* parent = nullptr);

    void setPicture(const QImage& picture);
    const QImage& picture() const { return picture_; }
    void setCornerRadius(double radius);
    // Makes the picture reachable with Tab, showing the keyboard focus in `ring`.
    void setFocusRing(const QColor& ring);
    // The box a picture fills inside `bounds`: its aspect kept, never larger than it is.
    static QRectF fittedRect(QSizeF picture, const QRectF& bounds);
    // Where the picture is drawn now, in this widget's coordinates.
    QRectF pictureRect() const;

    std::function<void()> onClicked;
    // What Space and Return do; without it they run onClicked.
    std::function<void()> onKeyActivated;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QImage picture_;
    double radius_ = 0;
    bool pressed_ = false;
    QColor ring_;
    KeyboardFocus keyboardFocus_;
    HeldKeys heldKeys_;
};

} // namespace orvanta
