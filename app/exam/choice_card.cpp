/*
 * Draws one answer choice as a self-painted card: a badge with the label, the wrapped text, a tick
 * on the right and an optional picture under the text, shown by a child PictureView. Layout is
 * computed from fixed constants. textRect and pictureRect derive from textTop and textWidthFor,
 * and heightForWidth adds the same pieces and caches the result for one width. Every change that
 * affects the height (text scale, picture, resize) clears the cache, updates the geometry and
 * moves the picture view. Mouse release and Space, Return or Enter call onChosen, while the
 * picture area calls onOpenPicture.
 */
#include "app/exam/choice_card.h"

#include "app/exam/picture_view.h"
#include "app/theme/app_theme.h"
#include "app/theme/color_scheme.h"
#include "app/ui/theme.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace orvanta {

namespace {

constexpr int kBadge = 34;
constexpr int kPadding = 14;
// The text starts 62 pixels from the left: padding, badge and a 14-pixel gap.
constexpr int kTextLeft = kPadding + kBadge + 14;
constexpr int kPictureGap = 8;
constexpr double kRadius = 14;
constexpr double kPictureRadius = 10;
// The tick at the right end that says "chosen" without colour.
constexpr int kMark = 24;
constexpr int kMarkGap = 12;
constexpr int kTextSize = 16;

// Lays the text out at `width` and gives its height; long words break anywhere.
qreal layOut(QTextLayout& layout, const QString& text, const QFont& font, int width) {
    QString shown = text;
    // QTextLayout does not break at a plain newline, so each one becomes a line separator.
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    layout.setText(shown);
    layout.setFont(font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Clamped to 1 so a card narrower than its fixed parts still gets a positive line width.
        line.setLineWidth(std::max(1, width));
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return height;
}

} // namespace

ChoiceCard::ChoiceCard(const Theme& theme, const QString& label, const QString& text,
                       QWidget* parent)
    : QWidget(parent), theme_(theme), label_(label), text_(text), textFont_(font()) {
    setObjectName(QStringLiteral("choiceCard"));
    setAccessibleName(label + QStringLiteral(". ") + text);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    // Reached by Tab, not taken by a click, like the kit's buttons.
    setFocusPolicy(Qt::TabFocus);
    textFont_.setPixelSize(kTextSize);
    describe();
    // Made now, hidden until a picture comes: the Tab order runs in the order widgets are
    // made, and the picture's stop belongs right after its card.
    pictureView_ = new PictureView(this);
    pictureView_->setObjectName(QStringLiteral("choicePicture"));
    pictureView_->setAccessibleName(QStringLiteral("Picture of choice ") + label_);
    pictureView_->setCornerRadius(kPictureRadius);
    pictureView_->setFocusRing(toQColor(theme_.scheme().secondary));
    pictureView_->setCursor(Qt::PointingHandCursor);
    pictureView_->setVisible(false);
    pictureView_->onClicked = [this] {
        if (onOpenPicture) {
            onOpenPicture(picture_);
        }
    };
    // A fixed height with height-for-width lets a layout give the card exactly the height its
    // wrapped text needs at the width it is given.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ChoiceCard::setChosen(bool chosen) {
    if (chosen_ != chosen) {
        chosen_ = chosen;
        describe();
        update();
    }
}

void ChoiceCard::describe() {
    setAccessibleDescription(chosen_ ? QStringLiteral("Chosen") : QStringLiteral("Not chosen"));
}

void ChoiceCard::setTextScale(double scale) {
    // The size is rounded and kept at 1 pixel at least, so a scale of 1.25 gives 20 pixels. An
    // unchanged size returns early and keeps the height cache.
    const int size = std::max(1, static_cast<int>(std::lround(kTextSize * scale)));
    if (size == textFont_.pixelSize()) {
        return;
    }
    textFont_.setPixelSize(size);
    // Clearing the cache makes the next heightForWidth lay the text out again.
    cachedWidth_ = -1;
    updateGeometry();
    placePicture();
    update();
}

void ChoiceCard::setPicture(const QImage& picture) {
    picture_ = picture;
    cachedWidth_ = -1;
    if (pictureView_ != nullptr) {
        pictureView_->setPicture(picture_);
        // A null image hides the view, so neither the picture nor its Tab stop shows.
        pictureView_->setVisible(!picture_.isNull());
    }
    updateGeometry();
    placePicture();
    update();
}

void ChoiceCard::placePicture() {
    if (pictureView_ != nullptr && !picture_.isNull()) {
        pictureView_->setGeometry(pictureRect().toAlignedRect());
    }
}

int ChoiceCard::textWidthFor(int cardWidth) const {
    // The left part, the right padding, the tick and its gap are taken off, so a 600-pixel card
    // leaves 488 pixels for text.
    return cardWidth - kTextLeft - kPadding - kMark - kMarkGap;
}

// A one-line text sits level with the badge; longer ones run on below it.
int ChoiceCard::textTop() const {
    // With a 20-pixel line, (34 - 20) / 2 = 7 puts the text top at 21. A line taller than the
    // badge gets no offset.
    return kPadding + std::max(0, (kBadge - QFontMetrics(textFont_).height()) / 2);
}

int ChoiceCard::textHeight(int textWidth) const {
    QTextLayout layout;
    return static_cast<int>(std::ceil(layOut(layout, text_, textFont_, textWidth)));
}

int ChoiceCard::heightForWidth(int width) const {
    // The result is cached for the last width asked. Every change that alters the height sets
    // cachedWidth_ to -1.
    if (width != cachedWidth_) {
        const int textWidth = textWidthFor(width);
        // The text is at least one line high, even when empty. For example, at width 600 with two
        // 20-pixel lines: 14 + 7 + 40 = 61, and the bottom padding makes 75. A picture adds 8 +
        // 110.
        int height = textTop() + std::max(textHeight(textWidth), QFontMetrics(textFont_).height());
        if (!picture_.isNull()) {
            height += kPictureGap + kPictureHeight;
        }
        // The card is never shorter than the badge with padding above and below, which is 62
        // pixels.
        cachedHeight_ = std::max(height + kPadding, kBadge + 2 * kPadding);
        cachedWidth_ = width;
    }
    return cachedHeight_;
}

QSize ChoiceCard::sizeHint() const {
    const int width = 600;
    return {width, heightForWidth(width)};
}

QSize ChoiceCard::minimumSizeHint() const {
    // Leaves room for the fixed parts and 40 pixels of text: 152 by 62.
    return {kTextLeft + kPadding + kMark + kMarkGap + 40, kBadge + 2 * kPadding};
}

QRect ChoiceCard::textRect() const {
    const int top = textTop();
    const int textWidth = textWidthFor(width());
    return {kTextLeft, top, textWidth, textHeight(textWidth)};
}

QRectF ChoiceCard::pictureRect() const {
    if (picture_.isNull()) {
        return {};
    }
    const QRect text = textRect();
    // QRect::bottom is one pixel above top plus height, hence the + 1.
    const QRectF box(kTextLeft, text.bottom() + 1 + kPictureGap, text.width(), kPictureHeight);
    const QRectF fitted = PictureView::fittedRect(picture_.size(), box);
    // The fitted picture is shifted sideways so its left edge meets the box's left edge, in line
    // with the text; its vertical place is kept.
    return fitted.translated(box.left() - fitted.left(), 0);
}

void ChoiceCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    cachedWidth_ = -1;
    placePicture();
}

void ChoiceCard::focusInEvent(QFocusEvent* event) {
    keyboardFocus_.focusIn(*event);
    QWidget::focusInEvent(event);
    update();
}

void ChoiceCard::focusOutEvent(QFocusEvent* event) {
    // Once focus leaves, a key's release may go to another widget, so the held keys are forgotten
    // here.
    heldKeys_.clear();
    QWidget::focusOutEvent(event);
    update();
}

void ChoiceCard::keyPressEvent(QKeyEvent* event) {
    const bool first = heldKeys_.firstPress(*event);
    const int key = event->key();
    // Only Space, Return or Enter, with no modifier but the keypad one, choose the card; every
    // other key goes on to QWidget.
    if ((key != Qt::Key_Space && key != Qt::Key_Return && key != Qt::Key_Enter) ||
        (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    // Every press of these keys is taken, but only a press that heldKeys_ reports as first calls
    // onChosen.
    if (first && onChosen) {
        onChosen();
    }
}

void ChoiceCard::keyReleaseEvent(QKeyEvent* event) {
    heldKeys_.release(*event);
    QWidget::keyReleaseEvent(event);
}

void ChoiceCard::paintEvent(QPaintEvent*) {
    const ColorScheme& s = theme_.scheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by one pixel so the 2-pixel outline, drawn centred on the edge, is not clipped.
    const QRectF card = QRectF(rect()).adjusted(1, 1, -1, -1);
    if (chosen_) {
        // A scheme always has a primary container; the primary colour stands in for one
        // that is left unset.
        painter.setBrush(toQColor(s.primaryContainer != 0 ? s.primaryContainer : s.primary));
        painter.setPen(QPen(toQColor(s.primary), 2));
    } else {
        const ExamPageColors colors = examPageColors(theme_.choice().value());
        painter.setBrush(toQColor(underMouse() ? colors.cardHoverFill : colors.cardFill));
        painter.setPen(colors.cardOutline != 0 ? QPen(toQColor(colors.cardOutline), 2)
                                               : QPen(Qt::NoPen));
    }
    painter.drawRoundedRect(card, kRadius, kRadius);

    const QRectF badge(kPadding, kPadding, kBadge, kBadge);
    painter.setPen(Qt::NoPen);
    painter.setBrush(toQColor(chosen_ ? s.primary : s.surfaceContainerHighest));
    painter.drawEllipse(badge);
    QFont badgeFont = font();
    badgeFont.setPixelSize(15);
    badgeFont.setBold(true);
    painter.setFont(badgeFont);
    painter.setPen(toQColor(chosen_ ? s.onPrimary : s.onSurface));
    // The label is elided to 30 pixels so it stays inside the badge.
    painter.drawText(badge, Qt::AlignCenter,
                     painter.fontMetrics().elidedText(label_, Qt::ElideRight, kBadge - 4));

    const QRect text = textRect();
    QTextLayout layout;
    layOut(layout, text_, textFont_, text.width());
    painter.setPen(toQColor(chosen_ ? s.onPrimaryContainer : s.onSurface));
    layout.draw(&painter, text.topLeft());

    // The tick: a filled circle with a white check when chosen, an empty ring otherwise.
    const QRectF mark(width() - kPadding - kMark, kPadding + (kBadge - kMark) / 2.0, kMark, kMark);
    if (chosen_) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(toQColor(s.primary));
        painter.drawEllipse(mark);
        QPen tick(toQColor(s.onPrimary), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(tick);
        painter.setBrush(Qt::NoBrush);
        const QPointF c = mark.center();
        const QPointF points[] = {c + QPointF(-5.5, 0.5), c + QPointF(-1.5, 4.5),
                                  c + QPointF(6, -4)};
        painter.drawPolyline(points, 3);
    } else {
        painter.setPen(QPen(toQColor(s.outline), 2));
        painter.setBrush(Qt::NoBrush);
        // The ring is inset by one pixel for the same reason as the card's outline.
        painter.drawEllipse(mark.adjusted(1, 1, -1, -1));
    }

    if (keyboardFocus_.isShownOn(*this)) {
        StateLayer::paintFocusRing(painter, StateShape{QRectF(rect()), kRadius}, s);
    }
}

void ChoiceCard::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
}

void ChoiceCard::mouseReleaseEvent(QMouseEvent* event) {
    // A click needs a left-button press on the card and a release inside it; dragging out before
    // releasing cancels it.
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    if (!click) {
        return;
    }
    // Where the release lands decides the action: the picture's area opens the picture, and
    // anywhere else chooses the card.
    if (pictureRect().contains(event->position())) {
        if (onOpenPicture) {
            onOpenPicture(picture_);
        }
    } else if (onChosen) {
        onChosen();
    }
}

} // namespace orvanta
