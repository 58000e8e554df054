/*
 * Paints the shared look of a filled text field from inside the field's own paint handler. It
 * first draws a rounded fill over the whole widget. Then, unless the label is empty, it draws the
 * label in one of two pixel sizes and one of two palette colours.
 */
#include "app/ui/filled_field.h"

#include "app/theme/app_theme.h"
#include "app/ui/theme.h"

#include <QPainter>
#include <QWidget>

namespace orvanta {

namespace {

constexpr int kRestingLabelSize = 16;
constexpr int kFloatingLabelSize = 12;
constexpr int kFloatingLabelTop = 8;

} // namespace

void paintFilledField(QWidget& field, const QString& label, bool floating, bool focused, int left,
                      int right, QRect resting) {
    QPainter painter(&field);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(toQColor(kTextFieldFill));
    painter.drawRoundedRect(QRectF(field.rect()), kTextFieldCornerRadius, kTextFieldCornerRadius);

    if (label.isEmpty()) {
        return;
    }
    QFont font = field.font();
    font.setPixelSize(floating ? kFloatingLabelSize : kRestingLabelSize);
    painter.setFont(font);
    // Highlight is the scheme's primary colour; the label takes it while the user types.
    painter.setPen(
        field.palette().color(focused ? QPalette::Highlight : QPalette::PlaceholderText));
    // The floating label sits a fixed 8 px from the top in a box one line of the 12 px font high.
    // The resting label spans the height of `resting` and is centred vertically in it.
    if (floating) {
        const QRect area(left, kFloatingLabelTop, right - left, QFontMetrics(font).height());
        painter.drawText(area, Qt::AlignLeft | Qt::AlignTop, label);
    } else {
        painter.drawText(QRect(left, resting.top(), right - left, resting.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, label);
    }
}

} // namespace orvanta
