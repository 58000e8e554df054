#pragma once

#include "app/model/exam.h"
#include "app/model/result_record.h"

#include <optional>
#include <string>
#include <vector>

namespace orvanta {

struct SignInOutcome;

// The pages of the shell, in rail order, the same for every role.
enum ShellPage : int {
    kBuilderPage = 0,
    kImportPage = 1,
    kTakeExamPage = 2,
    kResultsPage = 3,
    kSettingsPage = 4,
};
inline constexpr int kShellPageCount = 5;

// The header title of a page; "Orvanta" for an index outside the pages.
std::string titleForPage(int index);

// The working state of the application for the whole run: who is signed in,
// the one current exam, every stored result (newest first) and the page shown.
// The screens read it and change it only through these operations.
class ShellState {
public:
    std::optional<std::string> currentUser;
    std::optional<std::string> currentRole;
    Exam exam;
    std::vector<ResultRecord> results;
    int selectedPage = kBuilderPage;

    bool isSignedIn() const { return currentUser.has_value(); }

    // A successful sign-in: the user, the role and the role's start page.
    void signIn(const SignInOutcome& outcome);
    // The next user finds the same page, exam and results.
    void logout();

    // A press on a rail destination; false when it changes nothing because the
    // role may not open that page from the rail.
    bool selectDestination(int index);

    // "<exam title> • <n> questions • Logged in as <user>".
    std::string headerSubtitle() const;

    bool builderReadOnly() const;
    bool canClearResults() const;
    // All results for those who see everybody's, otherwise only the records
    // whose user name is exactly the signed-in user id, in stored order.
    std::vector<ResultRecord> visibleResults() const;

    // Leaving the exam page: back to the role's start page.
    void examExited();
    // A submitted attempt goes to the front of the results, and the results
    // page is shown. The caller stores the list.
    void attemptFinished(ResultRecord record);
    void clearResults();
};

} // namespace orvanta
