#pragma once

#include "app/accounts/page.h"
#include "app/document/exam_document.h"
#include "app/model/exam.h"
#include "app/model/result_record.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orvanta {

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
        : document_(std::move(exam)), results_(std::move(results)) {}

    const std::optional<std::string>& currentUser() const { return currentUser_; }
    const std::optional<std::string>& currentRole() const { return currentRole_; }
    // The current exam and every change of it.
    ExamDocument& document() { return document_; }
    const ExamDocument& document() const { return document_; }
    const Exam& exam() const { return document_.exam(); }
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

    // The stored results as read at start.
    void resultsLoaded(std::vector<ResultRecord> results);
    // Leaving the exam page: back to the role's start page.
    void examExited();
    // The exam page for a practice attempt of exactly these questions (indexes
    // into the exam); it lasts until that page is left.
    void startPractice(std::vector<std::size_t> questions);
    const std::vector<std::size_t>& practice() const { return practice_; }
    // The candidate name of the signed-in user's newest result that has one,
    // for the start screen to open with; empty when there is none.
    std::string lastCandidateName() const;
    // A submitted attempt goes to the front of the results, and the results
    // page is shown. The caller stores the list.
    void attemptFinished(ResultRecord record);
    // Empties the results and hands back what was removed, for an undo.
    std::vector<ResultRecord> clearResults();
    // Undoes a clear: the removed records come back behind any finished since,
    // so nothing is lost either way. The caller stores the list.
    void restoreResults(std::vector<ResultRecord> cleared);
    bool canDeleteOldResults() const;
    // Removes the attempts dated before `day` ("YYYY-MM-DD") and hands them back,
    // in order, for an undo through restoreResults. A record whose timestamp does
    // not begin with a date is kept: nobody can tell how old it is.
    std::vector<ResultRecord> removeResultsBefore(std::string_view day);

private:
    std::optional<std::string> currentUser_;
    std::optional<std::string> currentRole_;
    ExamDocument document_;
    std::vector<ResultRecord> results_;
    Page selectedPage_ = Page::Builder;
    std::vector<std::size_t> practice_;
};

} // namespace orvanta
