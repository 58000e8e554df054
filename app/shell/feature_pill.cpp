/*
 * Builds a fixed-size pill: an 18 px icon-font glyph in the palette's highlight colour beside a 14
 * px medium-weight label, with a faint shadow on every side. The widget paints its own white
 * background.
 */
#include "app/shell/feature_pill.h"

#include "app/ui/icons.h"
#include "app/ui/theme.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace orvanta {

FeaturePill::FeaturePill(char16_t glyph, const QString& label, QWidget* parent)
    : QWidget(parent), label_(label) {
    setObjectName(QStringLiteral("featurePill"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(8);

    auto* icon = new QLabel(glyphText(glyph), this);
    QFont iconFont(QString::fromLatin1(kIconFontFamily));
    iconFont.setPixelSize(18);
    icon->setFont(iconFont);
    icon->setForegroundRole(QPalette::Highlight);
    row->addWidget(icon);

    auto* text = new QLabel(label, this);
    QFont textFont = text->font();
    textFont.setPixelSize(14);
    textFont.setWeight(QFont::Medium);
    text->setFont(textFont);
    row->addWidget(text);

    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(16);
    shadow->setOffset(0, 0);
    // Black at alpha 0x11 of 255 keeps the shadow faint, and the zero offset spreads it evenly
    // around the pill.
    shadow->setColor(QColor(0, 0, 0, 0x11));
    setGraphicsEffect(shadow);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void FeaturePill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    // Using half the height as the radius makes both ends full semicircles at any width; for
    // example, a 40 px tall pill gets a 20 px radius.
    const qreal radius = height() / 2.0;
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
}

} // namespace orvanta
