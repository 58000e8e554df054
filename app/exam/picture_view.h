#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

namespace orvanta {

// A decoded picture drawn scaled down to fit its box, centred, never enlarged,
// with optionally rounded corners. A click (press and release on it) runs onClicked.
class PictureView final : public QWidget {
    Q_OBJECT

public:
    explicit PictureView(QWidget* parent = nullptr);

    void setPicture(const QImage& picture);
    const QImage& picture() const { return picture_; }
    void setCornerRadius(double radius);
    // The box a picture fills inside `bounds`: its aspect kept, never larger than it is.
    static QRectF fittedRect(QSizeF picture, const QRectF& bounds);
    // Where the picture is drawn now, in this widget's coordinates.
    QRectF pictureRect() const;

    std::function<void()> onClicked;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage picture_;
    double radius_ = 0;
    bool pressed_ = false;
};

} // namespace orvanta
