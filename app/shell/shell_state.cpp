/*
 * Holds the run's signed-in user, role, shown page and practice selection, and answers every
 * permission question through RoleRights::of on the current role. Sign-in sets the page from the
 * outcome, leaving an exam returns to the role's start page, and a finished attempt jumps to
 * Results.
 */
#include "app/shell/shell_state.h"

#include "app/accounts/user_table.h"

#include <array>

namespace orvanta {

// titles is indexed by indexOf, so its order must follow Page; pageAt yields nothing for an index
// outside the pages, e.g. 7 gives "Orvanta".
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
    // Only the Builder page is gated here; every other valid page is selected unconditionally.
    if (*page == Page::Builder && !RoleRights::of(currentRole_).mayOpenBuilderFromRail) {
        return false;
    }
    selectedPage_ = *page;
    return true;
}

std::string ShellState::headerSubtitle() const {
    // With nobody signed in the user part is empty, e.g. "Algebra • 12 questions • Logged in as ".
    return exam().title + " • " + std::to_string(exam().questions.size()) +
           " questions • Logged in as " + currentUser_.value_or("");
}

bool ShellState::builderReadOnly() const {
    return !RoleRights::of(currentRole_).mayEditExam;
}

bool ShellState::canClearResults() const {
    return RoleRights::of(currentRole_).mayClearResults;
}

ResultFilter ShellState::visibleResults() const {
    ResultFilter filter;
    // Roles that see all results get the filter at its default, with no user name set.
    if (!RoleRights::of(currentRole_).seesAllResults) {
        filter.username = currentUser_.value_or(std::string());
    }
    return filter;
}

void ShellState::examExited() {
    practice_.clear();
    selectedPage_ = RoleRights::of(currentRole_).startPage;
}

void ShellState::startPractice(std::vector<std::size_t> questions) {
    practice_ = std::move(questions);
    selectedPage_ = Page::TakeExam;
}

void ShellState::attemptFinished() {
    practice_.clear();
    selectedPage_ = Page::Results;
}

bool ShellState::canDeleteOldResults() const {
    return RoleRights::of(currentRole_).mayDeleteOldResults;
}

} // namespace orvanta
