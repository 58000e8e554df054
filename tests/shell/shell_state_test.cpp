#include "app/accounts/user_table.h"
#include "app/shell/shell_state.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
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

TEST(ShellStateTest, SettingsChangeTheExamButNotItsTitleOrQuestions) {
    Exam exam;
    exam.title = "Networking Basics";
    exam.questions.resize(3);
    ShellState state(exam);
    ExamSettings settings = ExamSettings::of(state.exam());
    settings.description = "Week 3";
    settings.timeLimitMinutes = 45;
    settings.passingScorePercent = 80;
    settings.questionRange = "1-2";
    settings.shuffleQuestions = true;
    settings.randomQuestions = true;
    state.changeExamSettings(settings);
    EXPECT_EQ(ExamSettings::of(state.exam()), settings);
    EXPECT_EQ(state.exam().title, "Networking Basics");
    EXPECT_EQ(state.exam().questions.size(), 3u);
    EXPECT_FALSE(state.exam().shuffleChoices);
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

std::vector<std::string> questionTexts(const ShellState& state) {
    std::vector<std::string> texts;
    for (const Question& q : state.exam().questions) {
        texts.push_back(q.text);
    }
    return texts;
}

TEST(ShellStateTest, BuilderEditsChangeTheExamOnlyAtPlacesThatExist) {
    Exam exam;
    exam.questions = {Question("single", "a"), Question("single", "b")};
    ShellState state(exam);
    using Texts = std::vector<std::string>;

    state.renameExam("  ");
    EXPECT_EQ(state.exam().title, "  ");

    // An insert may go anywhere up to the end; the others need a question there.
    EXPECT_TRUE(state.insertQuestion(2, Question("single", "end")));
    EXPECT_TRUE(state.insertQuestion(0, Question("single", "front")));
    EXPECT_FALSE(state.insertQuestion(5, Question("single", "far")));
    EXPECT_EQ(questionTexts(state), (Texts{"front", "a", "b", "end"}));

    EXPECT_TRUE(state.replaceQuestion(3, Question("multiple", "END")));
    EXPECT_FALSE(state.replaceQuestion(4, Question("single", "past")));
    EXPECT_EQ(state.exam().questions[3].qtype, "multiple");

    EXPECT_TRUE(state.removeQuestion(0));
    EXPECT_FALSE(state.removeQuestion(3));
    EXPECT_EQ(questionTexts(state), (Texts{"a", "b", "END"}));
    EXPECT_EQ(state.headerSubtitle(), "   • 3 questions • Logged in as ");
}

// The copy a save takes on its worker is the exam as it was when the save
// began, however late the worker comes to it: an edit made meanwhile waits.
TEST(ShellStateTest, EditsWaitForTheCopyOfAHeldExam) {
    Exam exam;
    exam.title = "Before";
    exam.questions = {Question("single", "a")};
    ShellState state(exam);
    state.holdExamForCopy();

    Exam copied;
    std::thread worker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        copied = state.takeHeldExamCopy();
    });
    state.renameExam("After");
    EXPECT_TRUE(state.removeQuestion(0));
    worker.join();
    EXPECT_EQ(copied, exam);
    EXPECT_EQ(state.exam().title, "After");
    EXPECT_TRUE(state.exam().questions.empty());

    // Once taken, nothing holds edits any more.
    state.renameExam("Again");
    EXPECT_EQ(state.exam().title, "Again");
}

TEST(ShellStateTest, ASaveLeavesItsPicturesInTheCurrentExam) {
    Exam exam;
    Question q("single", "Q");
    q.imagePath = "q.png";
    exam.questions = {q};
    ShellState state(exam);

    state.examSaved({{"q.png", "UQ=="}});
    EXPECT_EQ(state.exam().questions[0].imageData, "UQ==");
}

} // namespace
} // namespace orvanta
