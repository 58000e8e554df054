#include "app/accounts/user_table.h"
#include "app/shell/shell_state.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace orvanta {
namespace {

SignInOutcome signedInAs(std::string user, std::optional<std::string> role) {
    SignInOutcome outcome;
    outcome.signedIn = true;
    outcome.userId = std::move(user);
    outcome.role = role;
    outcome.startPage = RoleRights::of(role).startPage;
    return outcome;
}

ResultRecord recordOf(std::string user, std::string title) {
    ResultRecord record;
    record.username = std::move(user);
    record.examTitle = std::move(title);
    return record;
}

TEST(ShellStateTest, PageTitlesInRailOrderAndOrvantaOutside) {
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
    const std::vector<Case> cases = {
        {"owner", true},   {"admin", true},      {"student", false},
        {"teacher", true}, {std::nullopt, true}, {"Student", true},
    };
    for (const Case& c : cases) {
        ShellState state;
        state.signIn(signedInAs("u", c.role));
        ASSERT_TRUE(state.selectDestination(indexOf(Page::Results)));
        EXPECT_EQ(state.selectDestination(indexOf(Page::Builder)), c.opensBuilder)
            << c.role.value_or("none");
        EXPECT_EQ(state.selectedPage(), c.opensBuilder ? Page::Builder : Page::Results);
    }
    ShellState state;
    state.signIn(signedInAs("u", "admin"));
    EXPECT_FALSE(state.selectDestination(kPageCount));
    EXPECT_EQ(state.selectedPage(), Page::Builder);
}

TEST(ShellStateTest, HeaderSubtitleNamesExamCountAndUser) {
    ShellState fresh;
    fresh.signIn(signedInAs("ann", "student"));
    EXPECT_EQ(fresh.headerSubtitle(), "Untitled Exam • 0 questions • Logged in as ann");
    Exam exam;
    exam.title = "Networking Basics";
    exam.questions.resize(42);
    ShellState state(exam);
    state.signIn(signedInAs("ann", "student"));
    EXPECT_EQ(state.headerSubtitle(), "Networking Basics • 42 questions • Logged in as ann");
}

TEST(ShellStateTest, StudentsSeeOnlyTheirOwnRecordsByExactName) {
    ShellState state(Exam{}, {recordOf("ann", "a1"), recordOf("Ann", "A"), recordOf("bob", "b"),
                              recordOf("ann", "a2")});
    state.signIn(signedInAs("ann", "student"));
    std::vector<std::string> titles;
    for (const ResultRecord& record : state.visibleResults()) {
        titles.push_back(record.examTitle);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"a1", "a2"}));
    EXPECT_FALSE(state.canClearResults());
    EXPECT_TRUE(state.builderReadOnly());

    state.signIn(signedInAs("Admin", "owner"));
    EXPECT_EQ(state.visibleResults().size(), 4u);
    EXPECT_TRUE(state.canClearResults());
    EXPECT_FALSE(state.builderReadOnly());
}

TEST(ShellStateTest, ExamExitReturnsToTheRoleStartPage) {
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

TEST(ShellStateTest, FinishedAttemptGoesFirstAndShowsResults) {
    ShellState state(Exam{}, {recordOf("ann", "older")});
    state.signIn(signedInAs("ann", "student"));
    state.selectDestination(indexOf(Page::TakeExam));
    state.attemptFinished(recordOf("ann", "newest"));
    ASSERT_EQ(state.results().size(), 2u);
    EXPECT_EQ(state.results().front().examTitle, "newest");
    EXPECT_EQ(state.selectedPage(), Page::Results);
}

// A practice attempt lasts until the exam page is left, either way.
TEST(ShellStateTest, PracticeLastsUntilTheExamPageIsLeft) {
    ShellState state;
    state.signIn(signedInAs("ann", "student"));
    state.startPractice({3, 1});
    EXPECT_EQ(state.selectedPage(), Page::TakeExam);
    EXPECT_EQ(state.practice(), (std::vector<std::size_t>{3, 1}));
    state.attemptFinished(recordOf("ann", "practice"));
    EXPECT_TRUE(state.practice().empty());

    state.startPractice({2});
    state.examExited();
    EXPECT_TRUE(state.practice().empty());
    EXPECT_EQ(state.selectedPage(), Page::Import);
}

// The start screen opens with the name this login used last; names of other
// logins, and records without a name, do not count.
TEST(ShellStateTest, LastCandidateNameIsTheNewestOfTheSignedInUser) {
    ResultRecord bob = recordOf("bob", "x");
    bob.candidate = "Bob";
    ResultRecord annOld = recordOf("ann", "x");
    annOld.candidate = "Ann Old";
    ResultRecord annNew = recordOf("ann", "x");
    annNew.candidate = "Ann New";
    ShellState state(Exam{}, {bob, recordOf("ann", "no name"), annNew, annOld});
    EXPECT_EQ(state.lastCandidateName(), "") << "nobody signed in";
    state.signIn(signedInAs("ann", "student"));
    EXPECT_EQ(state.lastCandidateName(), "Ann New");
    state.signIn(signedInAs("Ann", "student"));
    EXPECT_EQ(state.lastCandidateName(), "");
}

TEST(ShellStateTest, LogoutKeepsExamResultsAndPage) {
    Exam exam;
    exam.title = "Kept";
    ShellState state(exam, {recordOf("x", "r")});
    state.signIn(signedInAs("Admin", "owner"));
    state.selectDestination(indexOf(Page::Settings));
    state.logout();
    EXPECT_FALSE(state.isSignedIn());
    EXPECT_FALSE(state.currentRole().has_value());
    EXPECT_EQ(state.exam().title, "Kept");
    EXPECT_EQ(state.results().size(), 1u);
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
    const std::vector<Case> cases = {
        {"45", 45, 45}, {" -5 ", -5, -5}, {"+120", 120, 120}, {"", 0, 70},
        {"abc", 0, 70}, {"4.5", 0, 70},   {"150", 150, 150},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(timeLimitFromText(c.text), c.timeLimit) << c.text;
        EXPECT_EQ(passingScoreFromText(c.text), c.passMark) << c.text;
    }
}

TEST(ShellStateTest, DeletingOldResultsTakesOnlyDatedAttemptsBeforeTheDay) {
    const auto stamped = [](std::string title, std::string timestamp) {
        ResultRecord record = recordOf("ann", std::move(title));
        record.timestamp = std::move(timestamp);
        return record;
    };
    const std::vector<ResultRecord> stored = {
        stamped("new", "2026-06-01 08:00:00"),
        stamped("that day", "2026-05-31 00:00:00"),
        stamped("undated", ""),
        stamped("day before", "2026-05-30 23:59:59"),
        stamped("not a date", "yesterday"),
        stamped("old", "2024-01-02 10:00:00"),
    };
    ShellState state(Exam{}, stored);
    state.signIn(signedInAs("Admin", "owner"));
    EXPECT_TRUE(state.canDeleteOldResults());
    // A day that is no date removes nothing.
    EXPECT_TRUE(state.removeResultsBefore("31.05.2026").empty());

    const std::vector<ResultRecord> removed = state.removeResultsBefore("2026-05-31");
    std::vector<std::string> titles;
    for (const ResultRecord& r : removed) {
        titles.push_back(r.examTitle);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"day before", "old"}));
    ASSERT_EQ(state.results().size(), 4u);
    EXPECT_EQ(state.results()[2].examTitle, "undated");

    // Undo brings them back; older attempts come after the kept ones, as before.
    state.restoreResults(removed);
    std::vector<std::string> after;
    for (const ResultRecord& r : state.results()) {
        after.push_back(r.examTitle);
    }
    EXPECT_EQ(after, (std::vector<std::string>{"new", "that day", "undated", "not a date",
                                               "day before", "old"}));

    state.signIn(signedInAs("Admin", "admin"));
    EXPECT_FALSE(state.canDeleteOldResults());
}

TEST(ShellStateTest, UndoingAClearBringsBackTheExactListBehindNewerRecords) {
    ShellState state(Exam{}, {recordOf("ann", "a"), recordOf("bob", "b"), recordOf("ann", "c")});
    state.signIn(signedInAs("Admin", "owner"));
    const std::vector<ResultRecord> before = state.results();
    std::vector<ResultRecord> cleared = state.clearResults();
    EXPECT_TRUE(state.results().empty());
    EXPECT_EQ(cleared, before);

    state.restoreResults(cleared);
    EXPECT_EQ(state.results(), before);

    // A record finished after the clear stays, newest first, in front of those restored.
    cleared = state.clearResults();
    state.attemptFinished(recordOf("ann", "new"));
    state.restoreResults(std::move(cleared));
    ASSERT_EQ(state.results().size(), 4u);
    EXPECT_EQ(state.results().front().examTitle, "new");
    EXPECT_EQ(std::vector<ResultRecord>(state.results().begin() + 1, state.results().end()),
              before);
}

} // namespace
} // namespace orvanta
