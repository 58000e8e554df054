#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

namespace orvanta {

class Theme;

// One choice of a question in the exam view: a round badge with the label, the
// text (wrapped, breaking long words) and, when the choice has one, its picture
// below. A click on the card chooses it; a click on the picture opens the picture
// instead. The card paints all of it itself: a question may have 26 choices, and
// moving to it must stay quick.
class ChoiceCard final : public QWidget {
    Q_OBJECT

public:
    ChoiceCard(const Theme& theme, const QString& label, const QString& text,
               QWidget* parent = nullptr);

    void setChosen(bool chosen);
    bool isChosen() const { return chosen_; }
    // The decoded picture; a null image leaves the picture out.
    void setPicture(const QImage& picture);
    const QImage& picture() const { return picture_; }
    // Where the picture is drawn, in the card's coordinates; empty without one.
    QRectF pictureRect() const;
    // Where the text is laid out, in the card's coordinates.
    QRect textRect() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    std::function<void()> onChosen;
    std::function<void(const QImage&)> onOpenPicture;

    static constexpr int kPictureHeight = 110;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int textTop() const;
    int textHeight(int textWidth) const;

    const Theme& theme_;
    QString label_;
    QString text_;
    QFont textFont_;
    QImage picture_;
    bool chosen_ = false;
    bool pressed_ = false;
    mutable int cachedWidth_ = -1;
    mutable int cachedHeight_ = 0;
};

} // namespace orvanta
