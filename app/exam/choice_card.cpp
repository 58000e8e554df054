#include "app/exam/choice_card.h"

#include "app/exam/picture_view.h"
#include "app/theme/color_scheme.h"
#include "app/ui/theme.h"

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
constexpr int kTextLeft = kPadding + kBadge + 14;
constexpr int kPictureGap = 8;
constexpr double kRadius = 14;
constexpr double kPictureRadius = 10;

// Lays the text out at `width` and gives its height; long words break anywhere.
qreal layOut(QTextLayout& layout, const QString& text, const QFont& font, int width) {
    QString shown = text;
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    layout.setText(shown);
    layout.setFont(font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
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
    textFont_.setPixelSize(16);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ChoiceCard::setChosen(bool chosen) {
    if (chosen_ != chosen) {
        chosen_ = chosen;
        update();
    }
}

void ChoiceCard::setPicture(const QImage& picture) {
    picture_ = picture;
    cachedWidth_ = -1;
    updateGeometry();
    update();
}

// A one-line text sits level with the badge; longer ones run on below it.
int ChoiceCard::textTop() const {
    return kPadding + std::max(0, (kBadge - QFontMetrics(textFont_).height()) / 2);
}

int ChoiceCard::textHeight(int textWidth) const {
    QTextLayout layout;
    return static_cast<int>(std::ceil(layOut(layout, text_, textFont_, textWidth)));
}

int ChoiceCard::heightForWidth(int width) const {
    if (width != cachedWidth_) {
        const int textWidth = width - kTextLeft - kPadding;
        int height = textTop() + std::max(textHeight(textWidth), QFontMetrics(textFont_).height());
        if (!picture_.isNull()) {
            height += kPictureGap + kPictureHeight;
        }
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
    return {kTextLeft + kPadding + 40, kBadge + 2 * kPadding};
}

QRect ChoiceCard::textRect() const {
    const int top = textTop();
    const int textWidth = width() - kTextLeft - kPadding;
    return {kTextLeft, top, textWidth, textHeight(textWidth)};
}

QRectF ChoiceCard::pictureRect() const {
    if (picture_.isNull()) {
        return {};
    }
    const QRect text = textRect();
    const QRectF box(kTextLeft, text.bottom() + 1 + kPictureGap, text.width(), kPictureHeight);
    const QRectF fitted = PictureView::fittedRect(picture_.size(), box);
    return fitted.translated(box.left() - fitted.left(), 0);
}

void ChoiceCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    cachedWidth_ = -1;
}

void ChoiceCard::paintEvent(QPaintEvent*) {
    const ColorScheme& s = theme_.scheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(1, 1, -1, -1);
    if (chosen_) {
        // A scheme always has a primary container; the primary colour stands in for one
        // that is left unset.
        painter.setBrush(toQColor(s.primaryContainer != 0 ? s.primaryContainer : s.primary));
        painter.setPen(QPen(toQColor(s.primary), 2));
    } else {
        painter.setBrush(underMouse() ? QColor(0xF2, 0xF4, 0xF7) : QColor(0xFB, 0xFB, 0xFC));
        painter.setPen(Qt::NoPen);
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
    painter.drawText(badge, Qt::AlignCenter,
                     painter.fontMetrics().elidedText(label_, Qt::ElideRight, kBadge - 4));

    const QRect text = textRect();
    QTextLayout layout;
    layOut(layout, text_, textFont_, text.width());
    painter.setPen(toQColor(chosen_ ? s.onPrimaryContainer : s.onSurface));
    layout.draw(&painter, text.topLeft());

    if (!picture_.isNull()) {
        const QRectF target = pictureRect();
        QPainterPath clip;
        clip.addRoundedRect(target, kPictureRadius, kPictureRadius);
        painter.setClipPath(clip);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, picture_);
    }
}

void ChoiceCard::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
}

void ChoiceCard::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    if (!click) {
        return;
    }
    if (pictureRect().contains(event->position())) {
        if (onOpenPicture) {
            onOpenPicture(picture_);
        }
    } else if (onChosen) {
        onChosen();
    }
}

} // namespace orvanta
