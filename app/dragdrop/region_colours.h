#pragma once

#include <QColor>

namespace orvanta::dragdrop {

// Sources are blue and targets amber wherever regions are drawn or listed: on the
// exam page and in the Builder's editors alike. The colours are fixed, not themed,
// since they sit over the author's picture.
inline const QColor kSourceColour(0x25, 0x63, 0xEB);
inline const QColor kTargetColour(0xF5, 0x9E, 0x0B);

} // namespace orvanta::dragdrop
