#include "app/exam/choice_card.h"

#include "app/exam/picture_view.h"
#include "app/theme/color_scheme.h"
#include "app/ui/theme.h"
#include "app/ui/wrapping_label.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace orvanta {

namespace {
constexpr int kBadge = 34;
constexpr int kPadding = 14;
constexpr double kRadius = 14;
} // namespace

ChoiceCard::ChoiceCard(const Theme& theme, const QString& label, const QString& text,
                       bool hasPicture, QWidget* parent)
    : QWidget(parent), theme_(theme), label_(label), text_(new WrappingLabel(text, this)) {
    setObjectName(QStringLiteral("choiceCard"));
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    QFont font = text_->font();
    font.setPixelSize(16);
    text_->setFont(font);
    text_->setObjectName(QStringLiteral("choiceText"));

    // A one-line text sits level with the badge; longer ones run on below it.
    const int textTop = kPadding + std::max(0, (kBadge - QFontMetrics(font).height()) / 2);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kPadding + kBadge + 14, textTop, kPadding, kPadding);
    auto* column = new QVBoxLayout;
    column->setSpacing(8);
    column->addWidget(text_);
    if (hasPicture) {
        picture_ = new PictureView(this);
        picture_->setObjectName(QStringLiteral("choicePicture"));
        picture_->setFixedHeight(kPictureHeight);
        picture_->setCornerRadius(10);
        picture_->setVisible(false);
        picture_->onClicked = [this] {
            if (onOpenPicture) {
                onOpenPicture(picture_->picture());
            }
        };
        column->addWidget(picture_);
    }
    row->addLayout(column, 1);
    setMinimumHeight(kBadge + 2 * kPadding);
}

void ChoiceCard::setChosen(bool chosen) {
    if (chosen_ != chosen) {
        chosen_ = chosen;
        update();
    }
}

void ChoiceCard::setPicture(const QImage& picture) {
    if (picture_ == nullptr) {
        return;
    }
    picture_->setPicture(picture);
    picture_->setVisible(!picture.isNull());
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
    QFont font = this->font();
    font.setPixelSize(15);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(toQColor(chosen_ ? s.onPrimary : s.onSurface));
    painter.drawText(badge, Qt::AlignCenter,
                     painter.fontMetrics().elidedText(label_, Qt::ElideRight, kBadge - 4));
}

void ChoiceCard::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
}

void ChoiceCard::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click && onChosen) {
        onChosen();
    }
}

} // namespace orvanta
