#pragma once

#include <optional>

namespace orvanta {

// The pages of the signed-in window, in rail order, the same for every role.
// A role decides which one a user starts on, so the type lives with the roles.
enum class Page : int {
    Builder = 0,
    Import = 1,
    TakeExam = 2,
    Results = 3,
    Settings = 4,
};

inline constexpr int kPageCount = 5;

// The page at a rail index; nothing for an index outside the rail.
constexpr std::optional<Page> pageAt(int index) {
    if (index < 0 || index >= kPageCount) {
        return std::nullopt;
    }
    return static_cast<Page>(index);
}

constexpr int indexOf(Page page) {
    return static_cast<int>(page);
}

} // namespace orvanta
