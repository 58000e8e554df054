#include "app/shell/shell_state.h"

#include "app/accounts/user_table.h"

#include <array>

namespace orvanta {

std::string titleForPage(int index) {
    static constexpr std::array<const char*, kShellPageCount> titles = {
        "Exam Builder", "Import Questions", "Take Exam", "Results", "Settings"};
    if (index < 0 || index >= kShellPageCount) {
        return "Orvanta";
    }
    return titles[static_cast<std::size_t>(index)];
}

void ShellState::signIn(const SignInOutcome& outcome) {
    currentUser = outcome.userId;
    currentRole = outcome.role;
    selectedPage = outcome.startPage;
}

void ShellState::logout() {
    currentUser.reset();
    currentRole.reset();
}

bool ShellState::selectDestination(int index) {
    if (index < 0 || index >= kShellPageCount) {
        return false;
    }
    if (index == kBuilderPage && !RoleRights::of(currentRole).mayOpenBuilderFromRail) {
        return false;
    }
    selectedPage = index;
    return true;
}

std::string ShellState::headerSubtitle() const {
    return exam.title + " • " + std::to_string(exam.questions.size()) +
           " questions • Logged in as " + currentUser.value_or("");
}

bool ShellState::builderReadOnly() const {
    return !RoleRights::of(currentRole).mayEditExam;
}

bool ShellState::canClearResults() const {
    return RoleRights::of(currentRole).mayClearResults;
}

std::vector<ResultRecord> ShellState::visibleResults() const {
    if (RoleRights::of(currentRole).seesAllResults) {
        return results;
    }
    std::vector<ResultRecord> own;
    for (const ResultRecord& record : results) {
        if (currentUser && record.username == *currentUser) {
            own.push_back(record);
        }
    }
    return own;
}

void ShellState::examExited() {
    selectedPage = RoleRights::of(currentRole).startPage;
}

void ShellState::attemptFinished(ResultRecord record) {
    results.insert(results.begin(), std::move(record));
    selectedPage = kResultsPage;
}

void ShellState::clearResults() {
    results.clear();
}

} // namespace orvanta
