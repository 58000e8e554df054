#include "app/accounts/user_table.h"
#include "app/shell/shell_state.h"

#include <gtest/gtest.h>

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
        ASSERT_TRUE(state.selectDestination(kResultsPage));
        EXPECT_EQ(state.selectDestination(kBuilderPage), c.opensBuilder) << c.role.value_or("none");
        EXPECT_EQ(state.selectedPage, c.opensBuilder ? kBuilderPage : kResultsPage);
    }
    ShellState state;
    state.signIn(signedInAs("u", "admin"));
    EXPECT_FALSE(state.selectDestination(kShellPageCount));
    EXPECT_EQ(state.selectedPage, kBuilderPage);
}

TEST(ShellStateTest, HeaderSubtitleNamesExamCountAndUser) {
    ShellState state;
    state.signIn(signedInAs("ann", "student"));
    EXPECT_EQ(state.headerSubtitle(), "Untitled Exam • 0 questions • Logged in as ann");
    state.exam.title = "Networking Basics";
    state.exam.questions.resize(42);
    EXPECT_EQ(state.headerSubtitle(), "Networking Basics • 42 questions • Logged in as ann");
}

TEST(ShellStateTest, StudentsSeeOnlyTheirOwnRecordsByExactName) {
    ShellState state;
    state.results = {recordOf("ann", "a1"), recordOf("Ann", "A"), recordOf("bob", "b"),
                     recordOf("ann", "a2")};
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
         std::vector<std::pair<std::string, int>>{{"owner", kBuilderPage},
                                                  {"admin", kBuilderPage},
                                                  {"student", kImportPage},
                                                  {"teacher", kImportPage}}) {
        ShellState state;
        state.signIn(signedInAs("u", role));
        ASSERT_TRUE(state.selectDestination(kTakeExamPage));
        state.examExited();
        EXPECT_EQ(state.selectedPage, page) << role;
    }
}

TEST(ShellStateTest, FinishedAttemptGoesFirstAndShowsResults) {
    ShellState state;
    state.results = {recordOf("ann", "older")};
    state.signIn(signedInAs("ann", "student"));
    state.selectDestination(kTakeExamPage);
    state.attemptFinished(recordOf("ann", "newest"));
    ASSERT_EQ(state.results.size(), 2u);
    EXPECT_EQ(state.results.front().examTitle, "newest");
    EXPECT_EQ(state.selectedPage, kResultsPage);
}

TEST(ShellStateTest, LogoutKeepsExamResultsAndPage) {
    ShellState state;
    state.signIn(signedInAs("Admin", "owner"));
    state.exam.title = "Kept";
    state.results = {recordOf("x", "r")};
    state.selectDestination(kSettingsPage);
    state.logout();
    EXPECT_FALSE(state.isSignedIn());
    EXPECT_FALSE(state.currentRole.has_value());
    EXPECT_EQ(state.exam.title, "Kept");
    EXPECT_EQ(state.results.size(), 1u);
    EXPECT_EQ(state.selectedPage, kSettingsPage);
    state.signIn(signedInAs("bob", "student"));
    EXPECT_EQ(state.selectedPage, kImportPage);
}

} // namespace
} // namespace orvanta
