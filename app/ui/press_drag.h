#pragma once

#include <QPointF>

namespace orvanta {

// Tells a drag from a click for a widget that handles its own mouse events: a press
// becomes a drag once the pointer has travelled `startDistance` (Manhattan) from where the
// button went down. Feed it the press, every move and the release, in one coordinate
// space; it says when the drag starts, so the widget lifts, draws or drops in one place.
class PressDrag {
public:
    explicit PressDrag(double startDistance) : startDistance_(startDistance) {}

    void press(QPointF at);
    enum class Move { Ignored, Started, Moved };
    // Ignored while nothing is pressed or the travel is too short, Started on the move that
    // first travels far enough, Moved on every later one.
    Move move(QPointF at);
    // Ends the press; whether it had become a drag.
    bool release();
    // Forgets the press, as if it had been released outside.
    void cancel();

    bool isPressed() const { return pressed_; }
    bool isDragging() const { return dragging_; }
    QPointF pressedAt() const { return pressAt_; }

private:
    double startDistance_;
    bool pressed_ = false;
    bool dragging_ = false;
    QPointF pressAt_;
};

} // namespace orvanta
