/*
 * Keeps the state of one press: press records where it began, move promotes it to a drag once the
 * travel reaches the threshold, and release and cancel clear it.
 */
#include "app/ui/press_drag.h"

namespace orvanta {

void PressDrag::press(QPointF at) {
    pressed_ = true;
    dragging_ = false;
    pressAt_ = at;
}

PressDrag::Move PressDrag::move(QPointF at) {
    if (!pressed_) {
        return Move::Ignored;
    }
    if (dragging_) {
        return Move::Moved;
    }
    if ((at - pressAt_).manhattanLength() < startDistance_) {
        return Move::Ignored;
    }
    dragging_ = true;
    return Move::Started;
}

bool PressDrag::release() {
    // Read before cancel clears both flags.
    const bool wasDragging = pressed_ && dragging_;
    cancel();
    return wasDragging;
}

void PressDrag::cancel() {
    pressed_ = false;
    dragging_ = false;
}

} // namespace orvanta
