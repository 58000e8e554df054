/*
 * Paints a flat rounded rectangle in the card colour behind one content widget, which sits in a
 * vertical layout whose margins are the padding.
 */
#include "app/ui/card.h"

#include "app/shell/app_theme.h"
#include "app/ui/theme.h"

#include <QPainter>
#include <QVBoxLayout>

namespace orvanta {

Card::Card(QWidget* parent) : QWidget(parent), layout_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("card"));
    // Margins start at zero; the three-argument constructor replaces them before adding content.
    layout_->setContentsMargins(0, 0, 0, 0);
}

Card::Card(QWidget* content, const QMargins& padding, QWidget* parent) : Card(parent) {
    setPadding(padding);
    setContent(content);
}

void Card::setContent(QWidget* content) {
    // Setting the same pointer again is a no-op rather than deleting the widget about to be kept.
    if (content == content_) {
        return;
    }
    // The old content is destroyed, not handed back, so callers must not keep using it.
    delete content_;
    content_ = content;
    if (content_ != nullptr) {
        layout_->addWidget(content_);
    }
}

void Card::setPadding(const QMargins& padding) {
    layout_->setContentsMargins(padding);
}

QMargins Card::padding() const {
    return layout_->contentsMargins();
}

void Card::paintEvent(QPaintEvent*) {
    // Flat on purpose: the card stands out from the page by its colour, not a shadow.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(toQColor(kCardColor));
    painter.drawRoundedRect(QRectF(rect()), kCardCornerRadius, kCardCornerRadius);
}

} // namespace orvanta
