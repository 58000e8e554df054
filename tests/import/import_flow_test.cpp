/*
 * Tests the import flow from start to finish with a FakeFilePicker: each test primes the picker
 * with a file, a stream, a cancel or a failure, runs importExamText, then checks the
 * ImportOutcome, the notices sent and the resulting Exam. currentExam sets every setting away from
 * its default, so comparing the exam with a fresh copy shows that nothing was touched. An .exam
 * file replaces the exam while bank formats are appended, and either way the questions are
 * renumbered from 1. The last tests call pickImportFile, readPickedFile and mergeParsedImport one
 * at a time so the report can be inspected between reading and merging.
 */
#include "app/import/import_flow.h"
#include "tests/support/fake_file_picker.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace orvanta {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// Notices are compared word for word, so these texts must match the flow's messages exactly.
constexpr const char* kUnsupported =
    "Unsupported file type. Please select .exam, .txt, .csv, .gift, .md or .xml";
constexpr const char* kNoContent =
    "Could not read this file. On mobile, open it from Files/Downloads and try again.";

Question numberedQuestion(std::optional<std::int64_t> qnum, std::string text) {
    Question q(QuestionType::Single, std::move(text));
    q.qnum = qnum;
    // Two fixed options with A right, so each numbered question is complete on its own.
    q.choices = {Choice{"A", "yes", "", ""}, Choice{"B", "no", "", ""}};
    q.correct = {"A"};
    return q;
}

// An exam with settings that differ from every default, so that any change shows.
Exam currentExam() {
    Exam exam;
    exam.title = "Current";
    exam.description = "kept";
    exam.timeLimitMinutes = 30;
    exam.shuffleChoices = true;
    exam.passingScorePercent = 55;
    exam.questionRange = "1-2";
    // One number is out of order (7) and one is missing, so renumbering to 1 and 2 can be seen.
    exam.questions = {numberedQuestion(7, "Old one"), numberedQuestion(std::nullopt, "Old two")};
    return exam;
}

std::vector<std::string> textsOf(const Exam& exam) {
    std::vector<std::string> texts;
    for (const Question& q : exam.questions) {
        texts.push_back(q.text);
    }
    return texts;
}

std::vector<std::optional<std::int64_t>> numbersOf(const Exam& exam) {
    std::vector<std::optional<std::int64_t>> numbers;
    for (const Question& q : exam.questions) {
        numbers.push_back(q.qnum);
    }
    return numbers;
}

// The bank numbers its questions 2 then 1, and the tests expect First before Second, so the text
// reader puts questions in order by their written number.
const char* const kBank = "Q: 2 Second\nA) a\nAnswer: A\n\nQ: 1 First\nA) a\nAnswer: A\n";

class ImportFlowTest : public ::testing::Test {
protected:
    ImportOutcome run() {
        // Every run works on the same exam and picker, so a test that runs twice sees the first
        // import's result.
        return importExamText(exam, picker, [this](const std::string& n) { notices.push_back(n); });
    }

    Exam exam = currentExam();
    FakeFilePicker picker;
    std::vector<std::string> notices;
};

TEST_F(ImportFlowTest, AsksForOneFileOfTheTypesItReads) {
    // Exactly one pick is asked for, with the extensions in this order, and a cancel leaves no
    // notice.
    picker.cancelNext();
    EXPECT_EQ(run(), ImportOutcome::Cancelled);
    EXPECT_EQ(picker.pickCount, 1);
    EXPECT_THAT(picker.lastExtensions, ElementsAre("txt", "exam", "csv", "gift", "md", "xml"));
    EXPECT_THAT(notices, IsEmpty());
    EXPECT_EQ(exam, currentExam());
}

TEST_F(ImportFlowTest, RefusesWhatItCannotUseAndLeavesTheExamAlone) {
    struct Case {
        const char* label;
        std::function<void(FakeFilePicker&)> prepare;
        ImportOutcome outcome;
        std::string notice;
    };
    // "bank.txt." has nothing after its last dot, so like a name with no dot it counts as
    // unsupported.
    const std::vector<Case> cases = {
        {"html", [](FakeFilePicker& p) { p.pickBytes("bank.html", "<p>Q: x</p>"); },
         ImportOutcome::Rejected, kUnsupported},
        {"json", [](FakeFilePicker& p) { p.pickBytes("exam.json", "{}"); }, ImportOutcome::Rejected,
         kUnsupported},
        {"no dot", [](FakeFilePicker& p) { p.pickBytes("README", "Q: x"); },
         ImportOutcome::Rejected, kUnsupported},
        {"trailing dot", [](FakeFilePicker& p) { p.pickBytes("bank.txt.", "Q: x"); },
         ImportOutcome::Rejected, kUnsupported},
        {"zero bytes", [](FakeFilePicker& p) { p.pickBytes("empty.txt", ""); },
         ImportOutcome::Rejected, kNoContent},
        {"no content", [](FakeFilePicker& p) { p.pickWithoutContent("bank.exam"); },
         ImportOutcome::Rejected, kNoContent},
        {"empty stream",
         [](FakeFilePicker& p) {
             // A stream whose chunks are all empty counts as no content, the same as a zero-byte
             // file.
             p.pickStream("bank.txt", {"", ""});
         },
         ImportOutcome::Rejected, kNoContent},
        {"picker fails", [](FakeFilePicker& p) { p.failNext("dialog unavailable"); },
         ImportOutcome::Failed, "Import failed: dialog unavailable"},
        {"stream fails",
         [](FakeFilePicker& p) {
             // The stream gives one chunk and then fails; its message goes after "Import failed:
             // ".
             p.pickStream("bank.txt", {"Q: 1 x\n"}, StreamError{"device removed"});
         },
         ImportOutcome::Failed, "Import failed: device removed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        notices.clear();
        c.prepare(picker);
        EXPECT_EQ(run(), c.outcome);
        EXPECT_THAT(notices, ElementsAre(c.notice));
        EXPECT_EQ(exam, currentExam());
    }
}

TEST_F(ImportFlowTest, BrokenExamFilesFailWithoutTouchingTheExam) {
    // Truncated JSON, a top-level array, a bare string and choices of the wrong type all fail, and
    // each notice must carry some detail after the prefix.
    for (const char* content : {"{\"title\": ", "[{\"title\": \"array\"}]", "\"just text\"",
                                R"({"title": "x", "questions": [{"choices": "A"}]})"}) {
        SCOPED_TRACE(content);
        notices.clear();
        picker.pickBytes("broken.exam", content);
        EXPECT_EQ(run(), ImportOutcome::Failed);
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_THAT(notices[0], StartsWith("Import failed: "));
        EXPECT_GT(notices[0].size(), std::string("Import failed: ").size());
        EXPECT_EQ(exam, currentExam());
    }
}

TEST_F(ImportFlowTest, ExamFileReplacesTheWholeExamAndIsRenumbered) {
    // The extension is matched regardless of letter case, and the bytes in front of the JSON do
    // not stop it from being read.
    picker.pickBytes("Networks.EXAM",
                     "\xEF\xBB\xBF"
                     R"({"title": "Networks", "time_limit_minutes": 20, "questions": [
            {"text": "Five", "qnum": 5, "choices": [{"label": "A", "text": "x"}], "correct": ["A"]},
            {"text": "Nine", "qnum": 9},
            {"text": "Twelve", "qnum": 12}]})");
    EXPECT_EQ(run(), ImportOutcome::Imported);
    EXPECT_THAT(notices, ElementsAre("Imported Networks.EXAM"));

    // The expectation starts from a default Exam: every setting missing from the file returns to
    // its default, so the description, shuffle, passing score and range from currentExam are gone.
    Exam expected;
    expected.title = "Networks";
    expected.timeLimitMinutes = 20;
    expected.questions = {Question(QuestionType::Single, "Five"),
                          Question(QuestionType::Single, "Nine"),
                          Question(QuestionType::Single, "Twelve")};
    expected.questions[0].choices = {Choice{"A", "x", "", ""}};
    expected.questions[0].correct = {"A"};
    for (std::size_t i = 0; i < expected.questions.size(); ++i) {
        // Numbers 5, 9 and 12 become 1, 2 and 3; Nine and Twelve are kept even without choices.
        expected.questions[i].qnum = static_cast<std::int64_t>(i + 1);
    }
    EXPECT_EQ(exam, expected);
}

TEST_F(ImportFlowTest, TextQuestionsAreAppendedAndEverythingIsRenumbered) {
    picker.pickBytes("bank.TXT", kBank);
    EXPECT_EQ(run(), ImportOutcome::Imported);
    picker.pickBytes("bank.txt", kBank);
    EXPECT_EQ(run(), ImportOutcome::Imported);

    // The same bank imported twice is appended twice after the old questions, and all six are
    // renumbered 1 to 6.
    EXPECT_THAT(notices, ElementsAre("Imported bank.TXT", "Imported bank.txt"));
    EXPECT_THAT(textsOf(exam),
                ElementsAre("Old one", "Old two", "First", "Second", "First", "Second"));
    EXPECT_THAT(numbersOf(exam), ElementsAre(1, 2, 3, 4, 5, 6));

    // Only the questions may change: putting the original questions back must give currentExam
    // again.
    Exam settingsOnly = exam;
    settingsOnly.questions = currentExam().questions;
    EXPECT_EQ(settingsOnly, currentExam());
}

TEST_F(ImportFlowTest, TextWithoutValidQuestionsStillRenumbers) {
    picker.pickBytes("notes.txt", "Just some notes, no questions.\n");
    EXPECT_EQ(run(), ImportOutcome::Imported);
    EXPECT_THAT(notices, ElementsAre("Imported notes.txt"));
    EXPECT_THAT(textsOf(exam), ElementsAre("Old one", "Old two"));
    // Even with nothing added, the old numbers 7 and none become 1 and 2, and the import still
    // counts as Imported.
    EXPECT_THAT(numbersOf(exam), ElementsAre(1, 2));
}

TEST_F(ImportFlowTest, StreamChunksAreJoinedInOrderAndTheStreamReleased) {
    // "é" is cut between two chunks: decoding must happen after joining.
    picker.pickStream("caf.txt", {"Q: 1 Caf\xC3", "\xA9 or tea?\nA) caf\xC3\xA9\nAns", "wer: A\n"});
    EXPECT_EQ(run(), ImportOutcome::Imported);
    EXPECT_THAT(textsOf(exam), ElementsAre("Old one", "Old two", "Caf\u00E9 or tea?"));
    // The stream is cancelled once after a successful read and once more after a failed one.
    EXPECT_EQ(picker.cancelCount, 1);

    picker.pickStream("bad.txt", {"Q: 1 x\n"}, StreamError{"gone"});
    EXPECT_EQ(run(), ImportOutcome::Failed);
    EXPECT_EQ(picker.cancelCount, 2);
}

TEST_F(ImportFlowTest, InvalidUtf8IsReplacedNotRefused) {
    // Each invalid byte becomes one U+FFFD, in question text and in option text alike.
    picker.pickBytes("latin1.txt", "Q: 1 Caf\xE9 au lait?\nA) Oui\xFF\nAnswer: A\n");
    EXPECT_EQ(run(), ImportOutcome::Imported);
    ASSERT_EQ(exam.questions.size(), 3u);
    EXPECT_EQ(exam.questions[2].text, "Caf\uFFFD au lait?");
    EXPECT_EQ(exam.questions[2].choices[0].text, "Oui\uFFFD");
}

// Every bank format comes with its report, and is appended like a text bank.
TEST_F(ImportFlowTest, BankFormatsAreAppendedWithTheirReport) {
    struct BankCase {
        const char* name;
        const char* content;
        std::string added;
        std::size_t skipped;
    };
    // The program's own CSV also comes with a report, with nothing skipped; each of the others
    // reads one question and skips one.
    for (const BankCase& c : std::vector<BankCase>{
             {"bank.GIFT", "Which? {=a ~b}\n\nShort? {=a}\n", "Which?", 1},
             {"bank.md", "Which?\n- [x] a\n- [ ] b\n\nNone?\n- [ ] a\n", "Which?", 1},
             {"bank.csv", "Question,A,B,Answer\nWhich?,a,b,A\nNone?,a,b,\n", "Which?", 1},
             {"bank.csv", "text,choices,correct\nWhich?,A) a|B) b,A\n", "Which?", 0},
         }) {
        SCOPED_TRACE(c.name);
        // Exam and notices are reset because every case shares the fixture.
        exam = currentExam();
        notices.clear();
        picker.pickBytes(c.name, c.content);
        std::variant<PickedFile, ParsedImport> picked = pickImportFile(picker);
        ASSERT_TRUE(std::holds_alternative<PickedFile>(picked));
        ParsedImport parsed = readPickedFile(std::move(std::get<PickedFile>(picked)));
        ASSERT_TRUE(parsed.report.has_value());
        EXPECT_EQ(parsed.report->questionsRead, 1u);
        EXPECT_EQ(parsed.report->skipped.size(), c.skipped);
        EXPECT_EQ(mergeParsedImport(exam, std::move(parsed),
                                    [this](const std::string& n) { notices.push_back(n); }),
                  ImportOutcome::Imported);
        EXPECT_THAT(notices, ElementsAre("Imported " + std::string(c.name)));
        EXPECT_THAT(textsOf(exam), ElementsAre("Old one", "Old two", c.added));
        EXPECT_THAT(numbersOf(exam), ElementsAre(1, 2, 3));
    }
}

TEST_F(ImportFlowTest, MarkdownPicturesAreFoundBesideTheBank) {
    // The picked name is empty and the path is set later, so the relative picture path is joined
    // to the folder of that path.
    picker.pickBytes("", "![map](maps/net.png) Which?\n- [x] a\n- [ ] b\n");
    picker.setPath("/home/me/banks/net.md");
    EXPECT_EQ(run(), ImportOutcome::Imported);
    ASSERT_EQ(exam.questions.size(), 3u);
    EXPECT_EQ(exam.questions[2].imagePath, "/home/me/banks/maps/net.png");
}

TEST_F(ImportFlowTest, NoticeNamesTheFileWithoutItsFolder) {
    // Backslash folders from a path and forward-slash folders from a picked name are both removed,
    // leaving only the file name in the notice.
    picker.pickBytes("", kBank);
    picker.setPath("C:\\Users\\me\\Downloads\\week 3.txt");
    EXPECT_EQ(run(), ImportOutcome::Imported);
    picker.pickBytes("exports/week 4.txt", kBank);
    EXPECT_EQ(run(), ImportOutcome::Imported);
    EXPECT_THAT(notices, ElementsAre("Imported week 3.txt", "Imported week 4.txt"));
}

} // namespace
} // namespace orvanta
