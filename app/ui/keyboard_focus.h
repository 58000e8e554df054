#pragma once

#include <Qt>

namespace orvanta {

// Focus rings show only when the focus came from the keyboard, as on Windows.
inline bool isKeyboardFocusReason(Qt::FocusReason reason) {
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
           reason == Qt::ShortcutFocusReason;
}

} // namespace orvanta
