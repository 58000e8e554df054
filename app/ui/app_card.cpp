/*
 * A rounded, borderless panel filled with the card colour, holding one content widget in a
 * vertical layout whose margins act as its padding.
 */
#include "app/ui/app_card.h"

#include "app/theme/app_theme.h"
#include "app/ui/theme.h"

#include <QPainter>
#include <QVBoxLayout>

namespace orvanta {

AppCard::AppCard(QWidget* parent) : QWidget(parent), layout_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("card"));
    // No padding until setPadding is called, so content set through the one-argument constructor
    // runs edge to edge.
    layout_->setContentsMargins(0, 0, 0, 0);
}

AppCard::AppCard(QWidget* content, const QMargins& padding, QWidget* parent) : AppCard(parent) {
    setPadding(padding);
    setContent(content);
}

void AppCard::setContent(QWidget* content) {
    // Passing the current content again returns here, so it is neither deleted nor added twice.
    if (content == content_) {
        return;
    }
    // Deleting null does nothing, so a first call or an earlier null content needs no check.
    delete content_;
    content_ = content;
    if (content_ != nullptr) {
        layout_->addWidget(content_);
    }
}

void AppCard::setPadding(const QMargins& padding) {
    layout_->setContentsMargins(padding);
}

QMargins AppCard::padding() const {
    return layout_->contentsMargins();
}

void AppCard::paintEvent(QPaintEvent*) {
    // Flat on purpose: the card stands out from the page by its colour, not a shadow.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(toQColor(kCardColor));
    painter.drawRoundedRect(QRectF(rect()), kCardCornerRadius, kCardCornerRadius);
}

} // namespace orvanta
