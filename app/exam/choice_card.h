#pragma once

#include "app/ui/held_keys.h"
#include "app/ui/state_layer.h"

#include <QImage>
#include <QWidget>

#include <functional>

namespace orvanta {

class PictureView;
class Theme;

// One choice of a question in the exam view: a round badge with the label, the
// text (wrapped, breaking long words) and, when the choice has one, its picture
// below. A click on the card chooses it; a click on the picture opens the picture
// instead. The card is a stop of the Tab order, and Space or Return choose it; its
// picture is a stop of its own that opens with them. A chosen card shows a tick, not
// only its colour. The card paints its text itself: a question may have 26 choices,
// and moving to it must stay quick.
class ChoiceCard final : public QWidget {
    Q_OBJECT

public:
    ChoiceCard(const Theme& theme, const QString& label, const QString& text,
               QWidget* parent = nullptr);

    void setChosen(bool chosen);
    // Scales the text from its 16 pixels.
    void setTextScale(double scale);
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
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int textTop() const;
    int textHeight(int textWidth) const;
    int textWidthFor(int cardWidth) const;
    void placePicture();
    void describe();

    const Theme& theme_;
    QString label_;
    QString text_;
    QFont textFont_;
    QImage picture_;
    bool chosen_ = false;
    bool pressed_ = false;
    PictureView* pictureView_ = nullptr;
    KeyboardFocus keyboardFocus_;
    HeldKeys heldKeys_;
    mutable int cachedWidth_ = -1;
    mutable int cachedHeight_ = 0;
};

} // namespace orvanta
