#pragma once

#include "app/accounts/page.h"
#include "app/import/import_flow.h"
#include "app/model/exam.h"
#include "app/model/exam_save.h"
#include "app/model/exam_settings.h"
#include "app/model/result_record.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orvanta {

class FilePicker;
struct SignInOutcome;

// The header title of a page index; "Orvanta" for an index outside the pages.
std::string titleForPage(int index);

// The working state of the application for the whole run: who is signed in,
// the one current exam, every stored result (newest first) and the page shown.
// Screens read it; it changes only through these operations.
class ShellState {
public:
    ShellState() = default;
    // A run that starts with this exam and these stored results.
    explicit ShellState(Exam exam, std::vector<ResultRecord> results = {})
        : exam_(std::move(exam)), results_(std::move(results)) {}

    const std::optional<std::string>& currentUser() const { return currentUser_; }
    const std::optional<std::string>& currentRole() const { return currentRole_; }
    const Exam& exam() const { return exam_; }
    const std::vector<ResultRecord>& results() const { return results_; }
    Page selectedPage() const { return selectedPage_; }
    bool isSignedIn() const { return currentUser_.has_value(); }

    // A successful sign-in: the user, the role and the role's start page.
    void signIn(const SignInOutcome& outcome);
    // The next user finds the same page, exam and results.
    void logout();

    // A press on a rail destination; false when it changes nothing because the
    // index is no page or the role may not open that page from the rail.
    bool selectDestination(int index);

    // "<exam title> • <n> questions • Logged in as <user>".
    std::string headerSubtitle() const;

    bool builderReadOnly() const;
    bool canClearResults() const;
    // All results for those who see everybody's, otherwise only the records
    // whose user name is exactly the signed-in user id, in stored order.
    std::vector<ResultRecord> visibleResults() const;

    // The Builder page's edits. Each is false, and changes nothing, when the
    // index names no place for it: an insert may go up to the end of the
    // list, the others only to an existing question.
    void renameExam(std::string title);
    bool insertQuestion(std::size_t index, Question question);
    bool replaceQuestion(std::size_t index, Question question);
    bool removeQuestion(std::size_t index);

    // A save (of the exam file or of the draft) works on a copy of the exam,
    // made off the UI thread, as the exam was when the save began:
    // holdExamForCopy marks that moment, and every change of the exam from then
    // on waits until another thread has taken the copy with takeHeldExamCopy.
    // Nothing waits when nobody edits. Every hold is followed by one take.
    void holdExamForCopy();
    Exam takeHeldExamCopy();
    // A finished save hands back the pictures it embedded (see
    // applyEmbeddedPictures).
    void examSaved(const EmbeddedPictures& pictures);

    // The Settings page's edit of the exam-wide settings.
    void changeExamSettings(const ExamSettings& settings);
    // The last step of an import read off the UI thread: see mergeParsedImport.
    // The exam is replaced or extended only when the outcome is Imported;
    // `replaced` receives the exam a document replaced.
    ImportOutcome mergeImport(ParsedImport&& parsed,
                              const std::function<void(const std::string&)>& notify,
                              std::optional<Exam>* replaced = nullptr);
    // Appends what the repair reader made of a text import's skipped blocks;
    // gives how many questions were added.
    std::size_t importRepaired(const ImportReport& report);
    // Undoes a replacing import: the earlier exam is current again, as it was.
    void restoreExam(Exam previous);

    // The stored results as read at start.
    void resultsLoaded(std::vector<ResultRecord> results);
    // Leaving the exam page: back to the role's start page.
    void examExited();
    // A submitted attempt goes to the front of the results, and the results
    // page is shown. The caller stores the list.
    void attemptFinished(ResultRecord record);
    // Empties the results and hands back what was removed, for an undo.
    std::vector<ResultRecord> clearResults();
    // Undoes a clear: the removed records come back behind any finished since,
    // so nothing is lost either way. The caller stores the list.
    void restoreResults(std::vector<ResultRecord> cleared);

private:
    // Called first by everything that changes the exam.
    void waitForHeldCopy();

    std::optional<std::string> currentUser_;
    std::optional<std::string> currentRole_;
    Exam exam_;
    std::vector<ResultRecord> results_;
    Page selectedPage_ = Page::Builder;

    std::mutex copyMutex_;
    std::condition_variable copyTaken_;
    bool copyHeld_ = false;
};

} // namespace orvanta
