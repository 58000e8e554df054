#pragma once

#include "app/accounts/page.h"
#include "app/document/exam_document.h"
#include "app/model/exam.h"
#include "app/results/result_database.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orvanta {

struct SignInOutcome;

// The header title of a page index; "Orvanta" for an index outside the pages.
std::string titleForPage(int index);

// The working state of the application for the whole run: who is signed in,
// the one current exam and the page shown.
// Screens read it; it changes only through these operations.
class ShellState {
public:
    ShellState() = default;
    // A run that starts with this exam.
    explicit ShellState(Exam exam) : document_(std::move(exam)) {}

    const std::optional<std::string>& currentUser() const { return currentUser_; }
    const std::optional<std::string>& currentRole() const { return currentRole_; }
    // The current exam and every change of it.
    ExamDocument& document() { return document_; }
    const ExamDocument& document() const { return document_; }
    const Exam& exam() const { return document_.exam(); }
    Page selectedPage() const { return selectedPage_; }
    bool isSignedIn() const { return currentUser_.has_value(); }

    // A successful sign-in: the user, the role and the role's start page.
    void signIn(const SignInOutcome& outcome);
    // The next user finds the same page and exam.
    void logout();

    // A press on a rail destination; false when it changes nothing because the
    // index is no page or the role may not open that page from the rail.
    bool selectDestination(int index);

    // "<exam title> • <n> questions • Logged in as <user>".
    std::string headerSubtitle() const;

    bool builderReadOnly() const;
    bool canClearResults() const;
    // All results for those who see everybody's, otherwise only the records
    // whose user name is exactly the signed-in user id.
    ResultFilter visibleResults() const;
    // Leaving the exam page: back to the role's start page.
    void examExited();
    // The exam page for a practice attempt of exactly these questions (indexes
    // into the exam); it lasts until that page is left.
    void startPractice(std::vector<std::size_t> questions);
    const std::vector<std::size_t>& practice() const { return practice_; }
    // A submitted attempt ends any practice and shows the results page; the
    // caller stores the record.
    void attemptFinished();
    bool canDeleteOldResults() const;

private:
    std::optional<std::string> currentUser_;
    std::optional<std::string> currentRole_;
    ExamDocument document_;
    Page selectedPage_ = Page::Builder;
    std::vector<std::size_t> practice_;
};

} // namespace orvanta
