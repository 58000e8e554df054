#pragma once

#include "app/platform/json_file_preferences_store.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace orvanta {

// The preferences file, written by a thread of its own: a change is seen by the
// next read at once and reaches the disk in the order it was made, while the
// caller goes on. Reads and changes come from one thread (the UI's). A write
// that fails is reported through `onWriteFailed`, on the writing thread.
class BackgroundPreferencesStore final : public PreferencesStore {
public:
    explicit BackgroundPreferencesStore(std::unique_ptr<JsonFilePreferencesStore> file,
                                        std::function<void()> onWriteFailed = {});
    // Every change made so far is on the disk, or has failed, when it returns.
    ~BackgroundPreferencesStore() override;

    std::optional<std::string> getString(std::string_view key) const override;
    std::optional<bool> getBool(std::string_view key) const override;
    // True: the change is made and on its way to the disk.
    bool setString(std::string_view key, std::string_view value) override;
    bool setBool(std::string_view key, bool value) override;
    bool remove(std::string_view key) override;

    // Waits until every change made so far has been written; false when one failed
    // since the last flush.
    bool flush();
    // The values as reads see them.
    const JsonFilePreferencesStore::Values& values() const { return shown_; }

private:
    void queue(std::function<bool(JsonFilePreferencesStore&)> write);
    void run();

    std::unique_ptr<JsonFilePreferencesStore> file_;
    std::function<void()> onWriteFailed_;
    // What the reads see: the file's values with every change already applied.
    JsonFilePreferencesStore::Values shown_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<bool(JsonFilePreferencesStore&)>> pending_;
    bool writing_ = false;
    bool failed_ = false;
    bool stopping_ = false;
    std::thread writer_;
};

} // namespace orvanta
