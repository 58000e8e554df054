/*
 * Runs the results command-line tool through `runResultsCommand` against a temporary data folder
 * seeded with sample attempts, and captures its exit code, output and error text for exact
 * comparison. A parameterised fixture seeds either the preferences file or the SQLite result
 * database, so the analysis and export checks run over both stores. The error test uses the
 * preferences store only. It expects one-line messages with exit code 1 for bad or missing data
 * and a usage text with exit code 2 for malformed arguments.
 */
#include "app/model/exam.h"
#include "app/model/exam_file.h"
#include "app/model/result_store.h"
#include "app/platform/json_file_preferences_store.h"
#include "app/results/result_database.h"
#include "tests/results/sample_attempts.h"
#include "tests/support/temp_folder.h"
#include "tools/results_commands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace orvanta {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Outcome of one invocation; exitCode starts at -1 and `run` always overwrites it with the tool's
// return value.
struct CommandRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

class ResultsCommandsTest : public ::testing::Test {
protected:
    // Writes the sample attempts to preferences.json in the temporary folder, which is where the
    // tool looks in preferences mode; ASSERT_TRUE ends the test early if saving fails.
    void SetUp() override {
        JsonFilePreferencesStore store(folder.path() / "preferences.json");
        ASSERT_TRUE(ResultStore(store).save(test_support::fourByThree()));
    }

    // Hands the temporary folder to the tool as its data folder, with string streams in place of
    // the console so tests can compare output and errors character for character.
    CommandRun run(const std::vector<std::string>& args) const {
        std::ostringstream out;
        std::ostringstream err;
        CommandRun r;
        r.exitCode = runResultsCommand(args, folder.path(), out, err);
        r.out = out.str();
        r.err = err.str();
        return r;
    }

    // Created per test and shared by SetUp, `run` and the tests that write extra files into it.
    test_support::TempFolder folder;
};

// The same commands over the database and over the preferences of earlier versions.
class ResultsCommandsStoreTest : public ResultsCommandsTest,
                                 public ::testing::WithParamInterface<bool> {
protected:
    // With the parameter false, the preferences seeding of the base fixture is reused; with true,
    // only results.sqlite is written, so the tool must find the attempts in the database.
    void SetUp() override {
        if (!GetParam()) {
            ResultsCommandsTest::SetUp();
            return;
        }
        ResultDatabase::Opened opened = ResultDatabase::open(folder.path() / "results.sqlite");
        ASSERT_NE(opened.database, nullptr);
        ASSERT_TRUE(opened.database->insertMoved(test_support::fourByThree(), "seed"));
    }
};

// The name generator labels each instance "Preferences" or "Database", so a failure shows which
// store it ran against.
INSTANTIATE_TEST_SUITE_P(Stores, ResultsCommandsStoreTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Database" : "Preferences"; });

// Three single-choice questions with choices A, B and C, each keyed A; two are tagged algebra and
// one geometry, so the tag table has a two-question algebra row.
TEST_P(ResultsCommandsStoreTest, AnalysesAnExamFromTheDataFolder) {
    Exam exam;
    exam.title = "Algebra";
    exam.passingScorePercent = 60;
    for (const char* tag : {"algebra", "algebra", "geometry"}) {
        Question q(QuestionType::Single, std::string("About ") + tag);
        q.choices = {{"A", "x", {}, {}}, {"B", "y", {}, {}}, {"C", "z", {}, {}}};
        q.correct = {"A"};
        q.tags = {tag};
        exam.questions.push_back(q);
    }
    const std::string examFile = folder.write("algebra.exam", examDocumentText(exam));

    const CommandRun r = run({"analyse", "Algebra", "--exam", examFile});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_THAT(r.out,
                StartsWith("Algebra: 4 attempts (first attempt of each user), 3 questions\n"));
    // "population" means the variance divides by the number of attempts, 4, not by 3.
    EXPECT_THAT(r.out, HasSubstr("mean 1.50, median 1.50, standard deviation 1.12 (population)"));
    EXPECT_THAT(r.out, HasSubstr("KR-20: 0.75"));
    EXPECT_THAT(r.out, HasSubstr(" 60-69  >| ")); // the pass mark's bin
    // Row for question 1: facility 0.75 matches the 0.75 of option A below, and the flag line
    // appears because no attempt picked C.
    EXPECT_THAT(r.out, HasSubstr("     1  single         4      0.75      0.52  About algebra\n"
                                 "                                              ! Option C never "
                                 "chosen\n"));
    // The correct option carries a star; its top and bottom columns (1.00 against 0.00) show how
    // the groups split.
    EXPECT_THAT(r.out, HasSubstr("     Q  Option     All     Top  Bottom\n"
                                 "     1  A*        0.75    1.00    0.00\n"));
    // algebra: (3 + 2) / 8
    EXPECT_THAT(r.out, HasSubstr("  algebra                       2          8      0.62\n"));

    // A start date after every sampled attempt leaves nothing to analyse, which counts as an error
    // (exit 1) rather than an empty report.
    const CommandRun none = run({"analyse", "Algebra", "--from", "2025-01-01"});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_EQ(none.err, "error: no attempts of \"Algebra\" in that period\n");
}

TEST_P(ResultsCommandsStoreTest, ExportsCsvToAFileOrTheOutput) {
    const std::string file = (folder.path() / "attempts.csv").string();
    const CommandRun toFile = run({"export", "--csv", "-o", file});
    EXPECT_EQ(toFile.exitCode, 0) << toFile.err;
    const std::string csv = test_support::readFile(file);
    // The CSV starts with the UTF-8 byte order mark and ends lines with CRLF; the empty field
    // after u4 is the candidate column.
    EXPECT_THAT(csv, StartsWith("\xEF\xBB\xBFusername,candidate,exam_title"));
    EXPECT_THAT(csv, HasSubstr("\r\nu4,,Algebra,2024-03-01 10:03:00,0,3,0,no\r\n"));

    // Without -o the CSV goes to standard output; --details switches to rows per answered
    // question.
    const CommandRun details = run({"export", "--details", "--csv"});
    EXPECT_EQ(details.exitCode, 0) << details.err;
    EXPECT_THAT(details.out, HasSubstr("\r\nu4,,Algebra,2024-03-01 10:03:00,2,single,no,C,A\r\n"));
}

TEST_F(ResultsCommandsTest, ReportsErrorsOnOneLine) {
    // An unknown title is an error, and the message lists the titles that are stored so the user
    // can correct it.
    const CommandRun unknown = run({"analyse", "Geometry"});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_EQ(unknown.err,
              "error: no results of an exam titled \"Geometry\" (stored titles: \"Algebra\")\n");

    // A file that is not a valid exam document fails with a message that starts with its path.
    const CommandRun badExam = run({"analyse", "Algebra", "--exam", folder.write("bad.exam", "{")});
    EXPECT_EQ(badExam.exitCode, 1);
    EXPECT_THAT(badExam.err, StartsWith("error: " + (folder.path() / "bad.exam").string()));

    // Each argument list is malformed (missing command, format, title or date value, conflicting
    // formats, unknown command) and must give exit code 2 and a usage text.
    for (const std::vector<std::string>& usage :
         std::vector<std::vector<std::string>>{{},
                                               {"export"},
                                               {"export", "--csv", "--xml"},
                                               {"analyse"},
                                               {"analyse", "--all-attempts"},
                                               {"analyse", "Algebra", "--from"},
                                               {"list"}}) {
        const CommandRun r = run(usage);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_THAT(r.err, StartsWith("usage:"));
    }

    // Overwrites the seeded preferences so the same folder now holds a file that is not JSON.
    folder.write("preferences.json", "not json");
    const CommandRun unreadable = run({"export", "--csv"});
    EXPECT_EQ(unreadable.exitCode, 1);
    EXPECT_EQ(unreadable.err, "error: " + (folder.path() / "preferences.json").string() +
                                  " is not a preferences file\n");

    // Valid JSON whose results value is a string holding a list of numbers rather than records.
    folder.write("preferences.json", R"({"results":"[1,2]"})");
    const CommandRun notRecords = run({"analyse", "Algebra"});
    EXPECT_EQ(notRecords.exitCode, 1);
    EXPECT_THAT(notRecords.err, HasSubstr("are not a list of records"));
}

} // namespace
} // namespace orvanta
