/*
 * A scripted file picker for tests. Before calling pickFile, a test prepares the answer with
 * cancelNext, failNext or one of the pick* calls, then optionally setPath. pickFile counts the
 * call, remembers the extensions and then returns nothing, throws FilePickerError or builds a
 * PickedFile. The prepared mode is not reset after use, so later picks give the same answer until
 * the test prepares another. Save dialogs are answered separately, in order, from the saveAnswers
 * queue.
 */
#pragma once

#include "app/platform/file_picker.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvanta {

// Plays back a scripted sequence of events and counts how often it was released.
class FakeFileReadStream : public FileReadStream {
public:
    // The stream adds to the counter through cancelCount, so the picker that owns that counter
    // must outlive every stream it hands out.
    FakeFileReadStream(std::vector<StreamEvent> events, int* cancelCount)
        : events_(events.begin(), events.end()), cancelCount_(cancelCount) {}

    StreamEvent next() override {
        if (events_.empty()) {
            // Once the scripted events are used up, every further call reports the end.
            return StreamEnd{};
        }
        StreamEvent event = std::move(events_.front());
        events_.pop_front();
        return event;
    }
    // Cancelling only counts; any events still waiting stay there.
    void cancel() override { ++*cancelCount_; }

private:
    std::deque<StreamEvent> events_;
    int* cancelCount_;
};

// Answers one pickFile() with whatever the test prepared and remembers the filter.
class FakeFilePicker : public FilePicker {
public:
    void cancelNext() { mode_ = Mode::Cancel; }
    void failNext(std::string message) {
        mode_ = Mode::Fail;
        failure_ = std::move(message);
    }
    void pickBytes(std::string name, std::string_view content) {
        prepare(std::move(name));
        // prepare ran first, so no stream set up by an earlier pickStream is left over.
        bytes_ = toBytes(content);
    }
    // Chunks are delivered in order, then `endEvent` (the end, or an error).
    void pickStream(std::string name, const std::vector<std::string>& chunks,
                    StreamEvent endEvent = StreamEnd{}) {
        prepare(std::move(name));
        for (const std::string& chunk : chunks) {
            streamEvents_.push_back(StreamChunk{toBytes(chunk)});
        }
        // The end event always comes after the last chunk.
        streamEvents_.push_back(std::move(endEvent));
        useStream_ = true;
    }
    // A file the platform picked but could not read.
    void pickWithoutContent(std::string name) { prepare(std::move(name)); }
    // Call this after the pick* call, because prepare clears the path.
    void setPath(std::string path) { path_ = std::move(path); }

    std::optional<PickedFile> pickFile(const std::vector<std::string>& extensions) override {
        ++pickCount;
        lastExtensions = extensions;
        if (mode_ == Mode::Cancel) {
            return std::nullopt;
        }
        if (mode_ == Mode::Fail) {
            throw FilePickerError(failure_);
        }
        PickedFile file;
        file.name = name_;
        file.path = path_;
        file.bytes = bytes_;
        if (useStream_) {
            // Each pick gets its own copy of the events, so a second pick replays the stream from
            // its first chunk.
            file.stream = std::make_unique<FakeFileReadStream>(streamEvents_, &cancelCount);
        }
        return file;
    }

    // Answers the next save dialogs in turn: a path, or nothing for a cancel.
    std::deque<std::optional<std::filesystem::path>> saveAnswers;
    std::vector<std::string> suggestedNames;

    std::optional<std::filesystem::path> chooseSaveFile(std::string_view suggestedName) override {
        // The suggested name is recorded even when no answer is queued, and an empty queue answers
        // as a cancel.
        suggestedNames.emplace_back(suggestedName);
        if (saveAnswers.empty()) {
            return std::nullopt;
        }
        std::optional<std::filesystem::path> answer = std::move(saveAnswers.front());
        saveAnswers.pop_front();
        return answer;
    }

    static std::vector<std::uint8_t> toBytes(std::string_view s) { return {s.begin(), s.end()}; }

    int pickCount = 0;
    int cancelCount = 0;
    std::vector<std::string> lastExtensions;

private:
    enum class Mode { Cancel, Fail, Pick };

    // Clears everything an earlier preparation set, so a new pick carries no old path, bytes or
    // stream.
    void prepare(std::string name) {
        mode_ = Mode::Pick;
        name_ = std::move(name);
        path_.clear();
        bytes_.reset();
        streamEvents_.clear();
        useStream_ = false;
    }

    // With nothing prepared, pickFile answers as a cancel.
    Mode mode_ = Mode::Cancel;
    std::string failure_;
    std::string name_;
    std::string path_;
    std::optional<std::vector<std::uint8_t>> bytes_;
    std::vector<StreamEvent> streamEvents_;
    bool useStream_ = false;
};

} // namespace orvanta
