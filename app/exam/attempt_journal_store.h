#pragma once

#include "app/exam/attempt_journal.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace orvanta {

// The running attempt kept on disk ("attempt.journal.json" in the data folder),
// so that a crash or a power cut loses at most the last second of it. Each
// write replaces the file atomically; a journal that cannot be carried on (it
// cannot be read, it is of a later format, or it belongs to another user or
// another version of the exam) is kept aside under a new name, never resumed
// and never overwritten.
class AttemptJournalStore {
public:
    explicit AttemptJournalStore(std::filesystem::path file);
    static std::filesystem::path defaultFile();

    enum class Found {
        Nothing,     // no journal
        Resumable,   // `journal` holds it
        Unreadable,  // kept aside
        NewerFormat, // kept aside
        OtherUser,   // kept aside
        OtherExam,   // kept aside
    };
    struct Loaded {
        Found found = Found::Nothing;
        std::optional<AttemptJournal> journal;
        // Where a journal that cannot be resumed was moved; empty when nothing was moved.
        std::filesystem::path keptAside;
    };
    // The journal, if it can carry on an attempt of `user` on the exam of this
    // fingerprint and size; a journal that cannot is moved aside.
    Loaded load(std::string_view user, std::uint64_t examFingerprint,
                std::size_t questionCount) const;

    // True once the whole journal is on disk.
    bool save(const AttemptJournal& journal) const;
    // True when no journal is left.
    bool remove() const;

    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
};

} // namespace orvanta
