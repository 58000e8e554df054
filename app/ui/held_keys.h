#pragma once

#include <QtGlobal>

#include <vector>

class QKeyEvent;

namespace orvanta {

// Tells the first press of a key from the presses a key held down repeats, whatever
// the platform sends. Marked repeats are not enough: on X11 a repeat comes as a
// release and a press, and when the program is busy they can arrive unmarked. Such a
// pair shares one timestamp, a real release and a new press do not; and a key that is
// down stays down until its release arrives.
class HeldKeys {
public:
    // True for the first press since the key went down; false for its repeats.
    bool firstPress(const QKeyEvent& press);
    void release(const QKeyEvent& release);
    // Forgets every key, for when the releases may go elsewhere (the focus left).
    void clear();

private:
    std::vector<int> down_;
    int lastReleased_ = 0;
    quint64 lastReleaseTime_ = 0;
};

} // namespace orvanta
