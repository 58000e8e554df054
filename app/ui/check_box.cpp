/*
 * Draws a checkbox by hand: a 40 px state-layer circle, an 18 px box (outlined, or filled with a
 * tick or a dash) centred in it, and the text to its right. Key presses pass through heldKeys_ so
 * that auto-repeats of a held key can be told apart from a first press, and focus-in events go to
 * keyboardFocus_, which StateLayer::paint is then given. sizeHint and paintEvent use the same
 * constants and font, so the measured width fits the drawn text.
 */
#include "app/ui/check_box.h"

#include "app/theme/color_scheme.h"
#include "app/ui/theme.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace orvanta {

namespace {

// Side of the box in px; paintEvent centres it inside the target circle.
constexpr int kBox = 18;
// The state layer (and so the touch target) is a 40 px circle around the box.
constexpr int kTarget = 40;
// Space in px between the target circle and the start of the text.
constexpr int kTextGap = 4;

// A new font on every call; sizeHint and paintEvent both use it, so the text they measure and the
// text they draw agree.
QFont textFont() {
    QFont font(QString::fromLatin1(kTextFontFamily));
    font.setPixelSize(14);
    return font;
}

} // namespace

CheckBox::CheckBox(const Theme& theme, QWidget* parent) : CheckBox(theme, QString(), parent) {}

CheckBox::CheckBox(const Theme& theme, const QString& text, QWidget* parent)
    : QCheckBox(text, parent), theme_(theme) {
    setObjectName(QStringLiteral("checkBox"));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// Width is the 40 px target, plus the gap, the text's advance and 4 px of slack; a text 60 px wide
// gives 40 + 4 + 60 + 4 = 108. The height is always the target, matching the fixed vertical size
// policy.
QSize CheckBox::sizeHint() const {
    int width = kTarget;
    if (!text().isEmpty()) {
        width += kTextGap + QFontMetrics(textFont()).horizontalAdvance(text()) + 4;
    }
    return {width, kTarget};
}

// The whole widget rect counts, so a click on the text or the padding also toggles the box.
bool CheckBox::hitButton(const QPoint& pos) const {
    return rect().contains(pos);
}

void CheckBox::focusInEvent(QFocusEvent* event) {
    keyboardFocus_.focusIn(*event);
    QCheckBox::focusInEvent(event);
}

void CheckBox::focusOutEvent(QFocusEvent* event) {
    // Forgets any held keys, because this widget will not see their release once focus has gone.
    heldKeys_.clear();
    QCheckBox::focusOutEvent(event);
}

// Return clicks at once; Space keeps Qt's press-and-release, but a held Space toggles once.
void CheckBox::keyPressEvent(QKeyEvent* event) {
    // Called for every key so the held set stays current; false for repeats of a key that is
    // already down.
    const bool first = heldKeys_.firstPress(*event);
    // The keypad modifier is masked out, so Enter on the keypad also counts as a plain key.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        if (first) {
            click();
        }
        event->accept();
        return;
    }
    // Repeats of a held Space are swallowed here; only the first press reaches QCheckBox, whose
    // release toggles the box.
    if (event->key() == Qt::Key_Space && !first) {
        event->accept();
        return;
    }
    QCheckBox::keyPressEvent(event);
}

void CheckBox::keyReleaseEvent(QKeyEvent* event) {
    heldKeys_.release(*event);
    QCheckBox::keyReleaseEvent(event);
}

void CheckBox::paintEvent(QPaintEvent*) {
    const ColorScheme& s = theme_.scheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) {
        // The opacity applies to everything painted after it, so a disabled box fades as a whole.
        painter.setOpacity(0.38);
    }
    const Qt::CheckState state = checkState();
    // A partially checked box is filled like a checked one; only the mark drawn inside it differs.
    const bool marked = state != Qt::Unchecked;
    // The centre is fixed at x = 20 and sits at half the widget's height, so a taller widget keeps
    // the box vertically centred.
    const QPointF centre(kTarget / 2.0, height() / 2.0);

    const StateShape target{
        QRectF(centre.x() - kTarget / 2.0, centre.y() - kTarget / 2.0, kTarget, kTarget),
        kTarget / 2.0};
    StateLayer::paint(painter, *this, keyboardFocus_, target,
                      toQColor(marked ? s.primary : s.onSurface), StateLayer::Focus::Layer, s);

    const QRectF box(centre.x() - kBox / 2.0, centre.y() - kBox / 2.0, kBox, kBox);
    if (marked) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(toQColor(s.primary));
        painter.drawRoundedRect(box, 2, 2);
        QPen mark(toQColor(s.onPrimary), 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
        painter.setPen(mark);
        painter.setBrush(Qt::NoBrush);
        if (state == Qt::PartiallyChecked) {
            painter.drawLine(QPointF(box.left() + 4, centre.y()),
                             QPointF(box.right() - 4, centre.y()));
        } else {
            QPainterPath tick;
            // Points are offsets from the top-left corner of the 18 px box.
            tick.moveTo(box.left() + 3.5, box.top() + 9.2);
            tick.lineTo(box.left() + 7.2, box.top() + 12.8);
            tick.lineTo(box.left() + 14.5, box.top() + 5.2);
            painter.drawPath(tick);
        }
    } else {
        painter.setPen(QPen(toQColor(s.onSurfaceVariant), 2));
        painter.setBrush(Qt::NoBrush);
        // Inset by 1 px so the 2 px pen, centred on the path, stays inside the 18 px box.
        painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), 2, 2);
    }

    if (!text().isEmpty()) {
        painter.setFont(textFont());
        painter.setPen(toQColor(s.onSurface));
        // The text starts at 40 + 4 = 44 px and fills the rest of the width.
        const QRectF area(kTarget + kTextGap, 0, width() - kTarget - kTextGap, height());
        painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, text());
    }
}

} // namespace orvanta
