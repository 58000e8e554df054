#include "app/ui/state_layer.h"

#include "app/theme/color_scheme.h"
#include "app/ui/theme.h"

#include <QAbstractButton>
#include <QFocusEvent>
#include <QPainter>

#include <algorithm>

namespace orvanta {

namespace {

// A radius larger than half a side would make no sense; the pill it asks for is meant.
void drawShape(QPainter& painter, const QRectF& rect, double radius) {
    const double r = std::min({radius, rect.width() / 2, rect.height() / 2});
    painter.drawRoundedRect(rect, r, r);
}

} // namespace

void KeyboardFocus::focusIn(const QFocusEvent& event) {
    const Qt::FocusReason reason = event.reason();
    fromKeyboard_ = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                    reason == Qt::ShortcutFocusReason;
}

bool KeyboardFocus::isShownOn(const QWidget& widget) const {
    return fromKeyboard_ && widget.hasFocus();
}

double StateLayer::opacity(const QAbstractButton& button) {
    if (button.isDown()) {
        return kPressedOpacity;
    }
    return button.underMouse() ? kHoverOpacity : 0.0;
}

void StateLayer::paint(QPainter& painter, const QAbstractButton& button, const KeyboardFocus& focus,
                       const StateShape& shape, const QColor& content, Focus style,
                       const ColorScheme& scheme) {
    const double layer = opacity(button);
    const bool focused = focus.isShownOn(button);
    if (style == Focus::Layer) {
        paintLayer(painter, shape, content, layer > 0 || !focused ? layer : kFocusOpacity);
        return;
    }
    paintLayer(painter, shape, content, layer);
    if (focused) {
        paintFocusRing(painter, shape, scheme);
    }
}

void StateLayer::paintLayer(QPainter& painter, const StateShape& shape, const QColor& content,
                            double opacity) {
    if (opacity <= 0) {
        return;
    }
    QColor colour = content;
    colour.setAlphaF(static_cast<float>(opacity));
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    drawShape(painter, shape.rect, shape.radius);
    painter.restore();
}

void StateLayer::paintFocusRing(QPainter& painter, const StateShape& shape,
                                const ColorScheme& scheme) {
    // The pen is centred on the line, so the line runs half a width inside the outline.
    // It keeps the shape's corner radius, as far as the smaller rectangle holds it.
    const double inset = kFocusRingWidth / 2;
    painter.save();
    painter.setPen(QPen(toQColor(scheme.secondary), kFocusRingWidth));
    painter.setBrush(Qt::NoBrush);
    drawShape(painter, shape.rect.adjusted(inset, inset, -inset, -inset), shape.radius);
    painter.restore();
}

} // namespace orvanta
