#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

namespace orvanta {

class PictureView;
class Theme;
class WrappingLabel;

// One choice of a question in the exam view: a round badge with the label, the
// text and, when the choice has one, its picture. A click on the card chooses
// it; a click on the picture opens the picture instead.
class ChoiceCard final : public QWidget {
    Q_OBJECT

public:
    ChoiceCard(const Theme& theme, const QString& label, const QString& text, bool hasPicture,
               QWidget* parent = nullptr);

    void setChosen(bool chosen);
    bool isChosen() const { return chosen_; }
    // The decoded picture; a null image leaves the picture out.
    void setPicture(const QImage& picture);
    PictureView* pictureView() const { return picture_; }

    std::function<void()> onChosen;
    std::function<void(const QImage&)> onOpenPicture;

    static constexpr int kPictureHeight = 110;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    const Theme& theme_;
    QString label_;
    WrappingLabel* text_;
    PictureView* picture_ = nullptr;
    bool chosen_ = false;
    bool pressed_ = false;
};

} // namespace orvanta
