/*
 * Keeps two copies of the preferences. shown_ is read and changed at once by the UI thread, and
 * the wrapped file store is touched only by the writer thread. Each change is applied to shown_ by
 * the file store's own put rule and queued as a closure repeating it on the file. run takes one
 * closure at a time under mutex_ but calls it unlocked, so the caller never waits on the disk.
 */
#include "app/platform/background_preferences_store.h"

namespace orvanta {

BackgroundPreferencesStore::BackgroundPreferencesStore(
    std::unique_ptr<JsonFilePreferencesStore> file, std::function<void()> onWriteFailed)
    : file_(std::move(file)), onWriteFailed_(std::move(onWriteFailed)), shown_(file_->values()),
      writer_([this] { run(); }) {}

BackgroundPreferencesStore::~BackgroundPreferencesStore() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // run returns only once the queue is empty, so join waits for every pending write.
    changed_.notify_all();
    writer_.join();
}

std::optional<std::string> BackgroundPreferencesStore::getString(std::string_view key) const {
    return JsonFilePreferencesStore::stringIn(shown_, key);
}

std::optional<bool> BackgroundPreferencesStore::getBool(std::string_view key) const {
    return JsonFilePreferencesStore::boolIn(shown_, key);
}

bool BackgroundPreferencesStore::setString(std::string_view key, std::string_view value) {
    JsonFilePreferencesStore::put(shown_, key, Json(std::string(value)));
    queue([key = std::string(key), value = std::string(value)](JsonFilePreferencesStore& file) {
        return file.setString(key, value);
    });
    return true;
}

bool BackgroundPreferencesStore::setBool(std::string_view key, bool value) {
    JsonFilePreferencesStore::put(shown_, key, Json(value));
    queue([key = std::string(key), value](JsonFilePreferencesStore& file) {
        return file.setBool(key, value);
    });
    return true;
}

bool BackgroundPreferencesStore::remove(std::string_view key) {
    shown_.erase(std::string(key));
    queue([key = std::string(key)](JsonFilePreferencesStore& file) { return file.remove(key); });
    return true;
}

bool BackgroundPreferencesStore::flush() {
    std::unique_lock lock(mutex_);
    // writing_ covers the closure already taken off the queue; without it flush could return while
    // the last write is still running.
    changed_.wait(lock, [this] { return pending_.empty() && !writing_; });
    return !std::exchange(failed_, false);
}

void BackgroundPreferencesStore::queue(std::function<bool(JsonFilePreferencesStore&)> write) {
    {
        const std::lock_guard lock(mutex_);
        pending_.push_back(std::move(write));
    }
    changed_.notify_all();
}

void BackgroundPreferencesStore::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return !pending_.empty() || stopping_; });
        if (pending_.empty()) {
            return; // stopping, with everything written
        }
        std::function<bool(JsonFilePreferencesStore&)> write = std::move(pending_.front());
        pending_.pop_front();
        writing_ = true;
        lock.unlock();
        const bool written = write(*file_);
        if (!written && onWriteFailed_) {
            onWriteFailed_();
        }
        lock.lock();
        writing_ = false;
        // failed_ stays true through later successful writes until flush reads and clears it.
        failed_ = failed_ || !written;
        changed_.notify_all();
    }
}

} // namespace orvanta
