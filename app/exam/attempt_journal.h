#pragma once

#include "app/exam/exam_attempt.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace orvanta {

// A running attempt as kept on disk, so that it can be carried on after a crash:
// its state, who took it and which exam it ran on.
struct AttemptJournal {
    // The version of the text written; a journal of a later version is not read.
    static constexpr std::int64_t kFormatVersion = 1;

    std::uint64_t examFingerprint = 0;
    std::string user;
    AttemptState attempt;

    bool operator==(const AttemptJournal&) const = default;
};

// The journal as the JSON text the store writes.
std::string attemptJournalText(const AttemptJournal& journal);

// What a journal's text held.
struct UnreadableJournal {};
struct NewerJournalFormat {
    std::int64_t version = 0;
};
using JournalReading = std::variant<AttemptJournal, UnreadableJournal, NewerJournalFormat>;

// Reads a journal's text; never throws. A text that is not one of our journals,
// or one with a value of the wrong kind or out of range, is unreadable.
JournalReading readAttemptJournal(std::string_view text);

} // namespace orvanta
