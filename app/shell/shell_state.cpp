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
    return exam_.title + " • " + std::to_string(exam_.questions.size()) +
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

void ShellState::renameExam(std::string title) {
    waitForHeldCopy();
    exam_.title = std::move(title);
}

bool ShellState::insertQuestion(std::size_t index, Question question) {
    waitForHeldCopy();
    if (index > exam_.questions.size()) {
        return false;
    }
    exam_.questions.insert(exam_.questions.begin() + static_cast<std::ptrdiff_t>(index),
                           std::move(question));
    return true;
}

bool ShellState::replaceQuestion(std::size_t index, Question question) {
    waitForHeldCopy();
    if (index >= exam_.questions.size()) {
        return false;
    }
    exam_.questions[index] = std::move(question);
    return true;
}

bool ShellState::removeQuestion(std::size_t index) {
    waitForHeldCopy();
    if (index >= exam_.questions.size()) {
        return false;
    }
    exam_.questions.erase(exam_.questions.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

void ShellState::holdExamForCopy() {
    waitForHeldCopy();
    const std::lock_guard lock(copyMutex_);
    copyHeld_ = true;
}

Exam ShellState::takeHeldExamCopy() {
    // Edits go on once this returns, whether the copy was made or failed.
    struct Release {
        ShellState& state;
        ~Release() {
            {
                const std::lock_guard lock(state.copyMutex_);
                state.copyHeld_ = false;
            }
            state.copyTaken_.notify_all();
        }
    } release{*this};
    return exam_;
}

void ShellState::waitForHeldCopy() {
    std::unique_lock lock(copyMutex_);
    copyTaken_.wait(lock, [this] { return !copyHeld_; });
}

void ShellState::examSaved(const EmbeddedPictures& pictures) {
    waitForHeldCopy();
    applyEmbeddedPictures(exam_, pictures);
}

void ShellState::changeExamSettings(const ExamSettings& settings) {
    waitForHeldCopy();
    settings.applyTo(exam_);
}

ImportOutcome ShellState::mergeImport(ParsedImport&& parsed,
                                      const std::function<void(const std::string&)>& notify,
                                      std::optional<Exam>* replaced) {
    waitForHeldCopy();
    return mergeParsedImport(exam_, std::move(parsed), notify, replaced);
}

std::size_t ShellState::importRepaired(const ImportReport& report) {
    waitForHeldCopy();
    return appendRepairedQuestions(exam_, report);
}

void ShellState::restoreExam(Exam previous) {
    waitForHeldCopy();
    exam_ = std::move(previous);
}

void ShellState::resultsLoaded(std::vector<ResultRecord> results) {
    results_ = std::move(results);
}

void ShellState::examExited() {
    selectedPage_ = RoleRights::of(currentRole_).startPage;
}

void ShellState::attemptFinished(ResultRecord record) {
    results_.insert(results_.begin(), std::move(record));
    selectedPage_ = Page::Results;
}

std::vector<ResultRecord> ShellState::clearResults() {
    return std::exchange(results_, {});
}

void ShellState::restoreResults(std::vector<ResultRecord> cleared) {
    results_.insert(results_.end(), std::make_move_iterator(cleared.begin()),
                    std::make_move_iterator(cleared.end()));
}

} // namespace orvanta
