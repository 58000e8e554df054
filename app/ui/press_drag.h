#pragma once

#include <QPointF>

namespace orvanta {

// Tells a drag from a click for a widget that handles its own mouse events: the press
// becomes a drag once the pointer has travelled `startDistance` (Manhattan) from it.
class PressDrag {
public:
    explicit PressDrag(double startDistance) : startDistance_(startDistance) {}

    void press(QPointF at) {
        pressed_ = true;
        dragging_ = false;
        pressAt_ = at;
    }
    enum class Move { Ignored, Started, Moved };
    // Started on the move that first travels far enough, Moved on every later one.
    Move move(QPointF at) {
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
    // Whether the press being released had become a drag.
    bool release() {
        const bool wasDragging = pressed_ && dragging_;
        pressed_ = false;
        dragging_ = false;
        return wasDragging;
    }
    bool isPressed() const { return pressed_; }
    QPointF pressedAt() const { return pressAt_; }

private:
    double startDistance_;
    bool pressed_ = false;
    bool dragging_ = false;
    QPointF pressAt_;
};

} // namespace orvanta
