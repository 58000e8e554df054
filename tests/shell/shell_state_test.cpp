/*
 * Tests for ShellState and its page and text helpers. A SignInOutcome built by signedInAs goes
 * into signIn, and the role in it decides which pages the rail opens, the start page, which
 * results are visible and what may be cleared, deleted or edited. selectDestination, examExited,
 * attemptFinished and startPractice then move between pages, and logout drops the user but keeps
 * the exam and the page. Each test makes its own ShellState, so no state passes from one test to
 * the next.
 */
#include "app/accounts/user_table.h"
#include "app/shell/shell_state.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace orvanta {
namespace {

// Builds a successful sign-in whose startPage comes from RoleRights::of(role), so each test
// expects the same start page that the role's rights give.
SignInOutcome signedInAs(std::string user, std::optional<std::string> role) {
    SignInOutcome outcome;
    outcome.signedIn = true;
    outcome.userId = std::move(user);
    outcome.role = role;
    outcome.startPage = RoleRights::of(role).startPage;
    return outcome;
}

TEST(ShellStateTest, PageTitlesInRailOrderAndOrvantaOutside) {
    // Indices 0 to 4 name the rail pages in order; any other index, here 5 just past the end and
    // -1, gives "Orvanta".
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "Exam Builder"}, {1, "Import Questions"}, {2, "Take Exam"}, {3, "Results"},
        {4, "Settings"},     {5, "Orvanta"},          {-1, "Orvanta"},
    };
    for (const auto& [index, title] : cases) {
        EXPECT_EQ(titleForPage(index), title) << index;
    }
}

TEST(ShellStateTest, RailRulesByRole) {
    struct Case {
        std::optional<std::string> role;
        bool opensBuilder;
    };
    // Role names match exactly: "Student" with a capital S is not the student role, so it opens
    // the builder just as an unknown or missing role does.
    const std::vector<Case> cases = {
        {"owner", true},   {"admin", true},      {"student", false},
        {"teacher", true}, {std::nullopt, true}, {"Student", true},
    };
    for (const Case& c : cases) {
        // A fresh state for each case, so a selection made in one case cannot carry over to the
        // next.
        ShellState state;
        state.signIn(signedInAs("u", c.role));
        // Moving to Results first makes the Builder check show something for every role: a refused
        // move leaves Results selected, and an allowed one really changes the page even for roles
        // whose start page is Builder.
        ASSERT_TRUE(state.selectDestination(indexOf(Page::Results)));
        EXPECT_EQ(state.selectDestination(indexOf(Page::Builder)), c.opensBuilder)
            << c.role.value_or("none");
        EXPECT_EQ(state.selectedPage(), c.opensBuilder ? Page::Builder : Page::Results);
    }
    ShellState state;
    state.signIn(signedInAs("u", "admin"));
    // kPageCount is one past the last page, so it is refused and the page stays on Builder, the
    // admin start page that sign-in chose.
    EXPECT_FALSE(state.selectDestination(kPageCount));
    EXPECT_EQ(state.selectedPage(), Page::Builder);
}

TEST(ShellStateTest, HeaderSubtitleNamesExamCountAndUser) {
    ShellState fresh;
    fresh.signIn(signedInAs("ann", "student"));
    // A default-built state names its exam "Untitled Exam" with 0 questions; the user part is the
    // signed-in userId.
    EXPECT_EQ(fresh.headerSubtitle(), "Untitled Exam • 0 questions • Logged in as ann");
    Exam exam;
    exam.title = "Networking Basics";
    // Forty-two default questions: the subtitle counts the questions whatever they contain.
    exam.questions.resize(42);
    ShellState state(exam);
    state.signIn(signedInAs("ann", "student"));
    EXPECT_EQ(state.headerSubtitle(), "Networking Basics • 42 questions • Logged in as ann");
}

TEST(ShellStateTest, StudentsSeeOnlyTheirOwnRecordsByExactName) {
    ShellState state;
    state.signIn(signedInAs("ann", "student"));
    // A student's results filter holds their exact userId and no exam title, so it limits by user
    // only.
    EXPECT_EQ(state.visibleResults().username, "ann");
    EXPECT_FALSE(state.visibleResults().examTitle.has_value());
    EXPECT_FALSE(state.canClearResults());
    EXPECT_TRUE(state.builderReadOnly());

    // A second signIn with no logout in between replaces the role: the owner gets no username
    // filter, can clear results and can edit the builder.
    state.signIn(signedInAs("Admin", "owner"));
    EXPECT_FALSE(state.visibleResults().username.has_value());
    EXPECT_TRUE(state.canClearResults());
    EXPECT_FALSE(state.builderReadOnly());
}

TEST(ShellStateTest, ExamExitReturnsToTheRoleStartPage) {
    // Leaving the exam goes to the role's start page: Builder for owner and admin, Import for
    // student and teacher.
    for (const auto& [role, page] :
         std::vector<std::pair<std::string, Page>>{{"owner", Page::Builder},
                                                   {"admin", Page::Builder},
                                                   {"student", Page::Import},
                                                   {"teacher", Page::Import}}) {
        ShellState state;
        state.signIn(signedInAs("u", role));
        ASSERT_TRUE(state.selectDestination(indexOf(Page::TakeExam)));
        state.examExited();
        EXPECT_EQ(state.selectedPage(), page) << role;
    }
}

TEST(ShellStateTest, AFinishedAttemptShowsTheResults) {
    ShellState state;
    state.signIn(signedInAs("ann", "student"));
    state.selectDestination(indexOf(Page::TakeExam));
    state.attemptFinished();
    EXPECT_EQ(state.selectedPage(), Page::Results);
}

// A practice attempt lasts until the exam page is left, either way.
TEST(ShellStateTest, PracticeLastsUntilTheExamPageIsLeft) {
    ShellState state;
    state.signIn(signedInAs("ann", "student"));
    // The question indices come back in the order given, {3, 1}, unsorted, and the practice opens
    // on TakeExam.
    state.startPractice({3, 1});
    EXPECT_EQ(state.selectedPage(), Page::TakeExam);
    EXPECT_EQ(state.practice(), (std::vector<std::size_t>{3, 1}));
    state.attemptFinished();
    EXPECT_TRUE(state.practice().empty());

    state.startPractice({2});
    // Leaving the exam page without finishing also ends the practice, and a student lands on
    // Import, their start page.
    state.examExited();
    EXPECT_TRUE(state.practice().empty());
    EXPECT_EQ(state.selectedPage(), Page::Import);
}

TEST(ShellStateTest, LogoutKeepsExamAndPage) {
    Exam exam;
    exam.title = "Kept";
    ShellState state(exam);
    state.signIn(signedInAs("Admin", "owner"));
    state.selectDestination(indexOf(Page::Settings));
    // Logout clears the user and role but keeps the exam and the selected page (Settings); the
    // next sign-in then moves to the new role's start page.
    state.logout();
    EXPECT_FALSE(state.isSignedIn());
    EXPECT_FALSE(state.currentRole().has_value());
    EXPECT_EQ(state.exam().title, "Kept");
    EXPECT_EQ(state.selectedPage(), Page::Settings);
    state.signIn(signedInAs("bob", "student"));
    EXPECT_EQ(state.selectedPage(), Page::Import);
}

TEST(ShellStateTest, NumberFieldsReadWholeNumbersWithTheirOwnFallbacks) {
    struct Case {
        std::string text;
        std::int64_t timeLimit;
        std::int64_t passMark;
    };
    // Both fields read a signed whole number with surrounding spaces and an optional plus sign,
    // and neither clamps it (-5 and 150 pass through). Empty text, letters or a decimal such as
    // "4.5" fall back to 0 for the time limit and to 70 for the pass mark.
    const std::vector<Case> cases = {
        {"45", 45, 45}, {" -5 ", -5, -5}, {"+120", 120, 120}, {"", 0, 70},
        {"abc", 0, 70}, {"4.5", 0, 70},   {"150", 150, 150},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(timeLimitFromText(c.text), c.timeLimit) << c.text;
        EXPECT_EQ(passingScoreFromText(c.text), c.passMark) << c.text;
    }
}

// Deleting old results is tied to the owner role alone; the same user name signed in as admin may
// not.
TEST(ShellStateTest, OnlyTheOwnerDeletesOldResults) {
    ShellState state;
    state.signIn(signedInAs("Admin", "owner"));
    EXPECT_TRUE(state.canDeleteOldResults());
    state.signIn(signedInAs("Admin", "admin"));
    EXPECT_FALSE(state.canDeleteOldResults());
}

} // namespace
} // namespace orvanta
