#include "app/shell/shell_state.h"

#include "app/accounts/user_table.h"

#include <array>
#include <iterator>

namespace orvanta {

std::string titleForPage(int index) {
    static constexpr std::array<const char*, kPageCount> titles = {
        "Exam Builder", "Import Questions", "Take Exam", "Results", "Settings"};
    const std::optional<Page> page = pageAt(index);
    return page ? titles[static_cast<std::size_t>(indexOf(*page))] : "Orvanta";
}

void ShellState::signIn(const SignInOutcome& outcome) {
    currentUser_ = outcome.userId;
    currentRole_ = outcome.role;
    selectedPage_ = outcome.startPage;
}

void ShellState::logout() {
    currentUser_.reset();
    currentRole_.reset();
}

bool ShellState::selectDestination(int index) {
    const std::optional<Page> page = pageAt(index);
    if (!page) {
        return false;
    }
    if (*page == Page::Builder && !RoleRights::of(currentRole_).mayOpenBuilderFromRail) {
        return false;
    }
    selectedPage_ = *page;
    return true;
}

std::string ShellState::headerSubtitle() const {
    return exam().title + " • " + std::to_string(exam().questions.size()) +
           " questions • Logged in as " + currentUser_.value_or("");
}

bool ShellState::builderReadOnly() const {
    return !RoleRights::of(currentRole_).mayEditExam;
}

bool ShellState::canClearResults() const {
    return RoleRights::of(currentRole_).mayClearResults;
}

std::vector<ResultRecord> ShellState::visibleResults() const {
    if (RoleRights::of(currentRole_).seesAllResults) {
        return results_;
    }
    std::vector<ResultRecord> own;
    for (const ResultRecord& record : results_) {
        if (currentUser_ && record.username == *currentUser_) {
            own.push_back(record);
        }
    }
    return own;
}

void ShellState::resultsLoaded(std::vector<ResultRecord> results) {
    results_ = std::move(results);
}

void ShellState::examExited() {
    practice_.clear();
    selectedPage_ = RoleRights::of(currentRole_).startPage;
}

void ShellState::startPractice(std::vector<std::size_t> questions) {
    practice_ = std::move(questions);
    selectedPage_ = Page::TakeExam;
}

std::string ShellState::lastCandidateName() const {
    if (!currentUser_) {
        return {};
    }
    for (const ResultRecord& record : results_) {
        if (record.username == *currentUser_ && !record.candidate.empty()) {
            return record.candidate;
        }
    }
    return {};
}

void ShellState::attemptFinished(ResultRecord record) {
    practice_.clear();
    results_.insert(results_.begin(), std::move(record));
    selectedPage_ = Page::Results;
}

std::vector<ResultRecord> ShellState::clearResults() {
    return std::exchange(results_, {});
}

bool ShellState::canDeleteOldResults() const {
    return RoleRights::of(currentRole_).mayDeleteOldResults;
}

namespace {

bool startsWithDay(std::string_view text) {
    if (text.size() < 10 || text[4] != '-' || text[7] != '-') {
        return false;
    }
    for (const std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
    }
    return true;
}

} // namespace

std::vector<ResultRecord> ShellState::removeResultsBefore(std::string_view day) {
    std::vector<ResultRecord> removed;
    if (!startsWithDay(day)) {
        return removed;
    }
    const std::string_view date = day.substr(0, 10);
    std::vector<ResultRecord> kept;
    for (ResultRecord& record : results_) {
        const std::string_view stamp = record.timestamp;
        const bool older = startsWithDay(stamp) && stamp.substr(0, 10) < date;
        (older ? removed : kept).push_back(std::move(record));
    }
    results_ = std::move(kept);
    return removed;
}

void ShellState::restoreResults(std::vector<ResultRecord> cleared) {
    results_.insert(results_.end(), std::make_move_iterator(cleared.begin()),
                    std::make_move_iterator(cleared.end()));
}

} // namespace orvanta
