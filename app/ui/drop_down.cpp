/*
 * Paints a combo box as a filled field: a rounded fill, a hover layer, a label, the current item's
 * text and a chevron. The label floats at 12 px above the item once an item is current, and rests
 * centred at 16 px while none is. popupOpen_ tracks whether the menu is open: showPopup sets it,
 * and both hidePopup and an event filter on the popup window clear it, because the menu can also
 * close without hidePopup. That flag, or keyboard focus, turns the label and chevron primary and
 * picks the chevron that is drawn.
 */
#include "app/ui/drop_down.h"

#include "app/theme/app_theme.h"
#include "app/theme/color_scheme.h"
#include "app/ui/state_layer.h"
#include "app/ui/theme.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace orvanta {

namespace {

// Used both as the minimum height and as the height in both size hints.
constexpr int kHeight = 56;
constexpr int kSidePadding = 16;
constexpr int kChevronSize = 24;
constexpr int kChevronPadding = 12;
const QChar kChevronDown(0xF140);
const QChar kChevronUp(0xF143);

QFont textFont(int pixelSize) {
    QFont font(QString::fromLatin1(kTextFontFamily));
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace

DropDown::DropDown(const Theme& theme, const QString& label, QWidget* parent)
    : QComboBox(parent), theme_(theme), label_(label) {
    setObjectName(QStringLiteral("dropDown"));
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumHeight(kHeight);
    // The styled delegate lets the application style sheet shape the menu's items
    // (height, padding, hover and selection colours).
    setItemDelegate(new QStyledItemDelegate(this));
}

void DropDown::setItems(const QStringList& items) {
    // Old items are dropped before the new ones are added, so setItems always replaces and never
    // appends.
    clear();
    addItems(items);
}

void DropDown::showPopup() {
    // The flag is set and a repaint is queued before the menu opens, so the chevron already shows
    // the open state.
    popupOpen_ = true;
    update();
    QComboBox::showPopup();
    // The menu can also close by itself (a click outside it), without hidePopup.
    view()->window()->removeEventFilter(this);
    view()->window()->installEventFilter(this);
}

bool DropDown::eventFilter(QObject* watched, QEvent* event) {
    // Only a Hide of the popup window counts, and only while the menu is marked open; every event
    // still goes on to QComboBox.
    if (event->type() == QEvent::Hide && watched == view()->window() && popupOpen_) {
        popupOpen_ = false;
        update();
    }
    return QComboBox::eventFilter(watched, event);
}

void DropDown::hidePopup() {
    QComboBox::hidePopup();
    // Cleared after the base class has hidden the menu, then repainted to bring back the closed
    // chevron.
    popupOpen_ = false;
    update();
}

QSize DropDown::sizeHint() const {
    const QFontMetrics metrics(textFont(16));
    // The label is measured at 16 px even though it floats at 12 px, so its resting width also
    // fits.
    int widest = QFontMetrics(textFont(16)).horizontalAdvance(label_);
    for (int i = 0; i < count(); ++i) {
        widest = std::max(widest, metrics.horizontalAdvance(itemText(i)));
    }
    // Width is 16 of padding, the widest text, 12, the 24 px chevron and 12 more, but never below
    // 200; a widest text of 150 px gives 214.
    return {std::max(200, kSidePadding + widest + kChevronPadding + kChevronSize + 12), kHeight};
}

QSize DropDown::minimumSizeHint() const {
    return {120, kHeight};
}

void DropDown::paintEvent(QPaintEvent*) {
    const ColorScheme& s = theme_.scheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(toQColor(kTextFieldFill));
    const QRectF area(rect());
    painter.drawRoundedRect(area, kTextFieldCornerRadius, kTextFieldCornerRadius);
    // The hover layer is painted before the disabled opacity is set, and only while the box is
    // enabled.
    if (underMouse() && isEnabled()) {
        StateLayer::paintLayer(painter, {area, kTextFieldCornerRadius}, toQColor(s.onSurface),
                               StateLayer::kFieldHoverOpacity);
    }
    if (!isEnabled()) {
        // From here on the label, text and chevron are drawn at 38 % opacity; the fill above is
        // not.
        painter.setOpacity(0.38);
    }

    const bool active = hasFocus() || popupOpen_;
    const int chevronLeft = width() - kChevronPadding - kChevronSize;
    // For a width of 300: chevronLeft = 300 − 12 − 24 = 264 and textWidth = 264 − 8 − 16 = 240.
    const int textWidth = chevronLeft - 8 - kSidePadding;

    if (!label_.isEmpty()) {
        const bool floating = isLabelFloating();
        const QFont font = textFont(floating ? 12 : 16);
        painter.setFont(font);
        painter.setPen(toQColor(active ? s.primary : s.onSurfaceVariant));
        const QFontMetrics metrics(font);
        const QString shown = metrics.elidedText(label_, Qt::ElideRight, textWidth);
        if (floating) {
            // A floating label sits 8 px from the top, one 12 px line tall.
            painter.drawText(QRect(kSidePadding, 8, textWidth, metrics.height()),
                             Qt::AlignLeft | Qt::AlignTop, shown);
        } else {
            painter.drawText(QRect(kSidePadding, 0, textWidth, height()),
                             Qt::AlignLeft | Qt::AlignVCenter, shown);
        }
    }
    if (currentIndex() >= 0) {
        const QFont font = textFont(16);
        painter.setFont(font);
        painter.setPen(toQColor(s.onSurface));
        const QFontMetrics metrics(font);
        // With a label, the item text is centred between y = 24 and 8 px above the bottom (24 to
        // 48 at the 56 px height); without one it uses the full height.
        const int top = label_.isEmpty() ? 0 : 24;
        const int boxHeight = label_.isEmpty() ? height() : height() - top - 8;
        painter.drawText(QRect(kSidePadding, top, textWidth, boxHeight),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(currentText(), Qt::ElideRight, textWidth));
    }

    QFont iconFont(QString::fromLatin1(kIconFontFamily));
    iconFont.setPixelSize(kChevronSize);
    painter.setFont(iconFont);
    painter.setPen(toQColor(active ? s.primary : s.onSurfaceVariant));
    painter.drawText(QRect(chevronLeft, 0, kChevronSize, height()), Qt::AlignCenter,
                     popupOpen_ ? kChevronUp : kChevronDown);
}

} // namespace orvanta
