/*
 * Tracks keys that are down and the last unmarked release, so firstPress can tell a new press from
 * a repeat.
 */
#include "app/ui/held_keys.h"

#include <QKeyEvent>

#include <algorithm>

namespace orvanta {

bool HeldKeys::firstPress(const QKeyEvent& press) {
    const int key = press.key();
    const bool isDown = std::find(down_.begin(), down_.end(), key) != down_.end();
    // A press with the same key and the same nonzero timestamp as the last release is a repeat
    // sent as a release-and-press pair; zero timestamps never match.
    const bool pairedWithRelease =
        key == lastReleased_ && press.timestamp() != 0 && press.timestamp() == lastReleaseTime_;
    if (press.isAutoRepeat()) {
        return false; // a marked repeat: its release is marked too
    }
    if (!isDown) {
        down_.push_back(key);
    }
    return !isDown && !pairedWithRelease;
}

void HeldKeys::release(const QKeyEvent& release) {
    if (release.isAutoRepeat()) {
        return;
    }
    std::erase(down_, release.key());
    lastReleased_ = release.key();
    lastReleaseTime_ = release.timestamp();
}

void HeldKeys::clear() {
    down_.clear();
    lastReleased_ = 0;
    lastReleaseTime_ = 0;
}

} // namespace orvanta
