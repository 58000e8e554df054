#pragma once

#include <QRect>
#include <QString>

class QWidget;

namespace orvanta {

// Paints what the kit's filled fields share on `field`: the rounded fill over the
// whole widget and the label. The label rests centred in `resting` while it does
// not float, and floats small at the top otherwise, between `left` and `right`; it
// takes the primary colour while the field has the focus.
void paintFilledField(QWidget& field, const QString& label, bool floating, bool focused, int left,
                      int right, QRect resting);

} // namespace orvanta
