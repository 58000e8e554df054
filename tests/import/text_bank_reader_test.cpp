/*
 * Tests the text-bank reader. It splits a pasted question bank into well-formed questions and an
 * ImportReport of skipped blocks. Each skipped block carries the line where it starts, a short
 * excerpt of its opening words, a reason and any repairs that recover a question from it. Helpers
 * flatten the report into comparable Row values and build expected Choice and Question values. The
 * tests check reasons and line numbers across every line-end style, the excerpt limits of
 * firstWordsOf, and that repairBlock recovers only blocks that become valid questions. They also
 * check that readTextBank agrees with Importer::parse and that appendRepairedQuestions adds
 * recovered questions after imported ones.
 */
#include "app/import/import_flow.h"
#include "app/import/importer.h"
#include "app/import/text_bank_reader.h"
#include "app/model/exam_file.h"
#include "tests/support/test_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orvanta {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Reads a fixture by name from the data folder fixed at build time through ORVANTA_TEST_DATA_DIR.
// The name may include a subfolder, as the stored written_route files do.
std::string readData(const std::string& name) {
    return readTestFile(std::string(ORVANTA_TEST_DATA_DIR) + "/" + name);
}

// One skipped block as a row of a table: line, first words, reason, repairs.
struct Row {
    // Line in the input text where the skipped block starts, counted as the report counts it.
    std::size_t line;
    std::string firstWords;
    std::string reason;
    // Repairs the reader applied to this block, in the order the report lists them.
    std::vector<Repair> repairs; // empty: the repair reader recovers nothing

    // Defaulted equality compares all four fields, repairs included. An expected row written with
    // {} fails if the reader recovered anything from that block.
    bool operator==(const Row&) const = default;
    // gtest prints rows through this when ElementsAre fails. Repairs are appended through
    // describeRepairs only when there are some.
    friend std::ostream& operator<<(std::ostream& out, const Row& r) {
        out << "line " << r.line << " \"" << r.firstWords << "\": " << r.reason;
        if (!r.repairs.empty()) {
            out << " (" << describeRepairs(r.repairs) << ")";
        }
        return out;
    }
};

// Turns each skipped block into a Row, in report order. A block without a repaired result gets an
// empty repair list, so expected rows can write {} for it.
std::vector<Row> rowsOf(const ImportReport& report) {
    std::vector<Row> rows;
    for (const SkippedBlock& b : report.skipped) {
        rows.push_back(Row{b.line, b.firstWords, b.reason,
                           b.repaired ? b.repaired->repairs : std::vector<Repair>{}});
    }
    return rows;
}

// Expected choice with only a label and text. The two trailing fields, which other tests fill with
// picture path and data, stay empty.
Choice choice(std::string label, std::string text) {
    return Choice{std::move(label), std::move(text), "", ""};
}

// Builds an expected question. The number is optional because blocks recovered without a question
// line come back unnumbered.
Question question(std::optional<std::int64_t> qnum, QuestionType qtype, std::string text,
                  std::vector<Choice> choices, std::vector<std::string> correct) {
    Question q(qtype, std::move(text));
    q.qnum = qnum;
    q.choices = std::move(choices);
    q.correct = std::move(correct);
    return q;
}

// The fixture holds one good question and six faulty blocks. Each faulty block must appear once,
// in file order, with its starting line and the reason it failed.
TEST(ImportReport, NamesEverySkippedBlockWithItsFileLineAndReason) {
    const TextBankRead read = readTextBank(readData("report_skipped_blocks.txt"));
    EXPECT_EQ(read.report.questionsRead, 1u);
    EXPECT_THAT(
        rowsOf(read.report),
        ElementsAre(
            Row{3,
                "A) stray choice before any question",
                "no question line before these choices",
                {}},
            Row{12, "Which protocol resolves names?", "no answer line", {}},
            Row{16, "Which is a loopback address?", "the answer names E; the choices are A, B", {}},
            Row{21, "Pick the odd one out.", "no choice lines", {}},
            Row{24, "A. yes B. no Answer: A", "no question text", {}},
            Row{29, "Which port does SSH use?", "the answer line names no choice", {}}));
    // The summary counts both outcomes, with the singular form for a single imported question.
    EXPECT_EQ(reportSummary(read.report), "1 question imported, 6 skipped");
}

TEST(ImportReport, LinesCountInTheFileAsPicked) {
    // Explanations the formatter cuts, choices it splits off, a "QUESTION NO:"
    // header it rewrites, and every kind of line end: the lines still count in
    // the file the user picked.
    const std::string bank = "Title\r\rQUESTION NO: 1\r\nWhich one? A. x B. y\r\nAnswer: C\r\n"
                             "Explanation: long\nstill explaining\n\nQUESTION NO: 2\n"
                             "A. first B. second\nAnswer: A\n\nQ: 3 Third?\nA. a\nAnswer: B\n";
    EXPECT_THAT(rowsOf(readTextBank(bank).report),
                ElementsAre(Row{3, "Which one?", "the answer names C; the choices are A, B", {}},
                            Row{9, "A. first B. second Answer: A", "no question text", {}},
                            Row{13, "Third?", "the answer names B; the choices are A", {}}));
}

TEST(ImportReport, FirstWordsStayShortOnOneLine) {
    // Runs of whitespace, tabs and newlines included, collapse into single spaces, and the ends
    // are trimmed.
    EXPECT_EQ(firstWordsOf("  one\ttwo\nthree  "), "one two three");
    // Ten words keep only the first eight, followed by an ellipsis.
    EXPECT_EQ(firstWordsOf("a b c d e f g h i j"), "a b c d e f g h\u2026");
    const std::string longWord(100, 'x');
    // A single long word is cut to 60 bytes plus an ellipsis.
    EXPECT_EQ(firstWordsOf(longWord), std::string(60, 'x') + "\u2026");
    // Cut on a character boundary, never inside a Hebrew letter.
    const std::string hebrew = "\u05D0\u05D1\u05D2\u05D3\u05D4\u05D5\u05D6\u05D7\u05D8\u05D9"
                               "\u05DA\u05DB\u05DC\u05DD\u05DE\u05DF\u05E0\u05E1\u05E2\u05E3"
                               "\u05E4\u05E5\u05E6\u05E7\u05E8\u05E9\u05EA\u05D0\u05D1\u05D2"
                               "\u05D3";
    // The string has 31 letters of two UTF-8 bytes each, 62 bytes in all. The expected excerpt
    // keeps the first 60 bytes, exactly 30 whole letters.
    const std::string cut = firstWordsOf(hebrew);
    EXPECT_EQ(cut, hebrew.substr(0, 60) + "\u2026");
}

TEST(Repair, AikenQuestionsAreRecoveredOneByOne) {
    // The fixture has three blocks with choices and an answer but no question line, so the written
    // route reads none of them.
    const TextBankRead read = readTextBank(readData("repair_aiken.txt"));
    EXPECT_THAT(read.questions, IsEmpty());
    const std::vector<Repair> aiken{Repair::NoQuestionLine};
    EXPECT_THAT(rowsOf(read.report),
                ElementsAre(Row{1, "What is the capital of France?",
                                "no question line before these choices", aiken},
                            Row{7, "Which of these numbers is prime?",
                                "no question line before these choices", aiken},
                            Row{14, "How many sides does a triangle have?",
                                "no question line before these choices", aiken}));
    // Recovered questions come back in file order, with no number, as single-answer questions
    // whose text came from the line above the choices.
    EXPECT_THAT(
        read.report.repairedQuestions(),
        ElementsAre(
            question(std::nullopt, QuestionType::Single, "What is the capital of France?",
                     {choice("A", "Berlin"), choice("B", "Paris"), choice("C", "Rome")}, {"B"}),
            question(std::nullopt, QuestionType::Single, "Which of these numbers is prime?",
                     {choice("A", "4"), choice("B", "7"), choice("C", "9"), choice("D", "15")},
                     {"B"}),
            question(std::nullopt, QuestionType::Single, "How many sides does a triangle have?",
                     {choice("A", "3"), choice("B", "4")}, {"A"})));
}

// One block without an answer line but with an explanation, and one whose
// question starts with the word "Question": neither may cost the well-formed
// questions after them.
TEST(Repair, AikenQuestionsSurviveMalformedBlocksBesideThem) {
    // The fixture has five blocks. The first has no answer line and gets no repair. The third
    // starts with the word "Question", so its excerpt begins partway through that line and it
    // fails on a repeated label A. The other three are each recovered.
    const TextBankRead read = readTextBank(readData("repair_aiken_malformed.txt"));
    EXPECT_THAT(read.questions, IsEmpty());
    const std::vector<Repair> aiken{Repair::NoQuestionLine};
    EXPECT_THAT(
        rowsOf(read.report),
        ElementsAre(
            Row{1, "What is the capital of France?", "no question line before these choices", {}},
            Row{6, "Which of these numbers is prime?", "no question line before these choices",
                aiken},
            Row{11,
                "s of geometry: how many sides does a\u2026",
                "Choice label A is used twice",
                {}},
            Row{16, "Which planet is the largest?", "no question line before these choices", aiken},
            Row{21, "How many days are in a week?", "no question line before these choices",
                aiken}));
    // Every recovered question must also pass validate, whose empty result means no error.
    std::vector<std::string> texts;
    for (const Question& q : read.report.repairedQuestions()) {
        texts.push_back(q.text);
        EXPECT_FALSE(q.validate());
    }
    EXPECT_THAT(texts, ElementsAre("Which of these numbers is prime?",
                                   "Which planet is the largest?", "How many days are in a week?"));
}

// A question block that runs on past a blank line keeps its own lines; what
// follows is read apart.
TEST(Repair, QuestionBlockEndsAtTheBlankLineAfterItsAnswer) {
    const TextBankRead read =
        readTextBank("Q: 1 First?\nA. x\nB. y\nAnswer: A\n\nSecond?\nA. p\nB. q\nAnswer: B\n");
    EXPECT_THAT(read.questions, IsEmpty());
    EXPECT_THAT(
        rowsOf(read.report),
        ElementsAre(
            Row{1, "First? Second?", "Choice label A is used twice", {Repair::EndsAtBlankLine}},
            Row{6, "Second?", "no question line before these choices", {Repair::NoQuestionLine}}));
    EXPECT_THAT(read.report.repairedQuestions(),
                ElementsAre(question(1, QuestionType::Single, "First?",
                                     {choice("A", "x"), choice("B", "y")}, {"A"}),
                            question(std::nullopt, QuestionType::Single, "Second?",
                                     {choice("A", "p"), choice("B", "q")}, {"B"})));
}

TEST(Repair, RightToLeftAikenBank) {
    const TextBankRead read = readTextBank(readData("repair_hebrew_aiken.txt"));
    EXPECT_THAT(read.questions, IsEmpty());
    ASSERT_EQ(read.report.skipped.size(), 2u);
    EXPECT_EQ(read.report.skipped[1].line, 7u);
    EXPECT_EQ(read.report.skipped[1].firstWords, "\u05DB\u05DE\u05D4 \u05D9\u05DE\u05D9\u05DD "
                                                 "\u05D9\u05E9 \u05D1\u05E9\u05D1\u05D5\u05E2?");
    EXPECT_THAT(read.report.repairedQuestions(),
                ElementsAre(question(std::nullopt, QuestionType::Single,
                                     "\u05DE\u05D4\u05D9 \u05D1\u05D9\u05E8\u05EA "
                                     "\u05D9\u05E9\u05E8\u05D0\u05DC?",
                                     {choice("A", "\u05EA\u05DC \u05D0\u05D1\u05D9\u05D1"),
                                      choice("B", "\u05D9\u05E8\u05D5\u05E9\u05DC\u05D9\u05DD"),
                                      choice("C", "\u05D7\u05D9\u05E4\u05D4")},
                                     {"B"}),
                            question(std::nullopt, QuestionType::Single,
                                     "\u05DB\u05DE\u05D4 \u05D9\u05DE\u05D9\u05DD \u05D9\u05E9 "
                                     "\u05D1\u05E9\u05D1\u05D5\u05E2?",
                                     {choice("A", "\u05D7\u05DE\u05D9\u05E9\u05D4"),
                                      choice("B", "\u05E9\u05D1\u05E2\u05D4")},
                                     {"B"})));
}

TEST(Repair, CertificationDumpWithWindowsLineEnds) {
    // The fixture uses \r\n line ends. Only the QUESTION 15 block is read by the written route,
    // and three other blocks are skipped and recovered.
    const TextBankRead read = readTextBank(readData("repair_cert_dump_crlf.txt"));
    // "QUESTION 15" is in the written layout: read as written, and left alone.
    EXPECT_THAT(
        read.questions,
        ElementsAre(question(
            15, QuestionType::Single, "Which layer does a switch work at?",
            {choice("A", "Layer 1"), choice("B", "Layer 2"), choice("C", "Layer 3")}, {"B"})));
    // Words after "Correct Answer:" are read as labels, so the reason lists them and stops with an
    // ellipsis after six. Choices A to D are shown as a range. The joined answer AE fails as one
    // label until JoinedLetters splits it. "No 14" needs NumberWord.
    EXPECT_THAT(
        rowsOf(read.report),
        ElementsAre(
            Row{4,
                "Which port does HTTPS use? Correct",
                "the answer names C, SECTION, [NONE], EXPLANATION, EXPLANATION/REFERENCE, PORT, "
                "\u2026; the choices are A-D",
                {Repair::CorrectAnswerLine, Repair::TextAfterAnswer}},
            Row{12,
                "Which two protocols use UDP? (Choose two.)",
                "the answer names AE; the choices are A-E",
                {Repair::JoinedLetters}},
            Row{21,
                "No 14 Which command shows the routing table?\u2026",
                "the answer names A, SECTION, [NONE]; the choices are A-C",
                {Repair::NumberWord, Repair::CorrectAnswerLine, Repair::TextAfterAnswer}}));
    // Recovered questions keep the numbers from their block headers. The split answer AE becomes
    // two correct labels and makes question 13 a Multiple question.
    EXPECT_THAT(
        read.report.repairedQuestions(),
        ElementsAre(question(12, QuestionType::Single, "Which port does HTTPS use?",
                             {choice("A", "21"), choice("B", "80"), choice("C", "443"),
                              choice("D", "8080")},
                             {"C"}),
                    question(13, QuestionType::Multiple,
                             "Which two protocols use UDP? (Choose two.)",
                             {choice("A", "DNS"), choice("B", "SMTP"), choice("C", "SSH"),
                              choice("D", "HTTP"), choice("E", "TFTP")},
                             {"A", "E"}),
                    question(14, QuestionType::Single, "Which command shows the routing table?",
                             {choice("A", "show ip route"), choice("B", "show vlan"),
                              choice("C", "show version")},
                             {"A"})));
}

TEST(Repair, OnlyBlocksThatMakeAValidQuestion) {
    struct Case {
        const char* name;
        const char* block;
    };
    // Each case is a block that repairBlock must not recover. The last one is already well formed,
    // so there is nothing to repair and the result is still empty.
    const std::vector<Case> cases = {
        {"no labels at all", "Q: 1 What?\nA. x\nB. y\nAnswer: see below\n"},
        {"a joined letter names no choice", "Q: 1 What?\nA. x\nB. y\nAnswer: AZ\n"},
        {"choices but no question", "A) x\nB) y\nANSWER: A\n"},
        {"no answer line", "What?\nA) x\nB) y\n"},
        {"nothing to repair", "Q: 1 What?\nA. x\nAnswer: A\n"},
    };
    for (const Case& c : cases) {
        // Names the failing case in the test output.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(repairBlock(c.block), std::nullopt);
    }
}

// Every text fixture, hand-made or pasted: the route with its report reads
// exactly the questions of the import without it.
TEST(ImportReport, ReadsTheSameQuestionsAsTheWrittenRoute) {
    // Every .txt fixture must give the same questions by both routes. questionsRead must count
    // exactly those questions, so recovered ones never add to it.
    for (const auto& entry : std::filesystem::directory_iterator(ORVANTA_TEST_DATA_DIR)) {
        if (entry.path().extension() != ".txt") {
            continue;
        }
        SCOPED_TRACE(entry.path().filename().string());
        const std::string content = readData(entry.path().filename().string());
        const TextBankRead read = readTextBank(content);
        // The read questions, wrapped in an ImportResult, must equal what Importer::parse returns
        // for the same text as a txt file.
        EXPECT_EQ(ImportResult(read.questions), Importer::parse(content, "txt"));
        EXPECT_EQ(read.report.questionsRead, read.questions.size());
    }
}

// The written route's results, stored before the report and the repair were
// added, for every text bank the tests and the samples had then.
TEST(ImportReport, WrittenRouteUnchangedOnEveryEarlierFixture) {
    const std::string data = ORVANTA_TEST_DATA_DIR;
    const std::string samples = ORVANTA_SAMPLES_DIR;
    // Each bank is parsed, merged into an empty exam and written with examFileBytes. The bytes
    // must match the stored .exam file of the same name under written_route.
    for (const auto& [bank, stored] : std::vector<std::pair<std::string, std::string>>{
             {data + "/bank_numbered_q.txt", "bank_numbered_q"},
             {data + "/bank_unnumbered_q.txt", "bank_unnumbered_q"},
             {data + "/bank_windows_bom.txt", "bank_windows_bom"},
             {data + "/import_exam_dump_crlf.txt", "import_exam_dump_crlf"},
             {data + "/import_handwritten.txt", "import_handwritten"},
             {samples + "/networking-basics.txt", "networking-basics"},
         }) {
        SCOPED_TRACE(bank);
        Exam exam;
        mergeImport(exam, Importer::parse(readTestFile(bank), "txt"));
        EXPECT_EQ(examFileBytes(exam), readData("written_route/" + stored + ".exam"));
    }
}

// The exam starts with one question numbered 7. Merging adds QUESTION 15, and
// appendRepairedQuestions adds the three recovered ones and returns their count.
TEST(ImportReport, RepairAppendsExactlyTheRepairedQuestionsAndRenumbers) {
    const TextBankRead read = readTextBank(readData("repair_cert_dump_crlf.txt"));
    Exam exam;
    exam.questions = {question(7, QuestionType::Single, "Earlier", {choice("A", "x")}, {"A"})};
    mergeImport(exam, ImportResult(read.questions));
    EXPECT_EQ(appendRepairedQuestions(exam, read.report), 3u);
    ASSERT_EQ(exam.questions.size(), 5u);
    std::vector<std::string> texts;
    // After both calls the five questions are numbered 1 to 5 in order, so the existing 7 and the
    // imported 15 are renumbered too, and each one validates.
    for (std::size_t i = 0; i < exam.questions.size(); ++i) {
        EXPECT_EQ(exam.questions[i].qnum, static_cast<std::int64_t>(i + 1));
        EXPECT_FALSE(exam.questions[i].validate()) << i;
        texts.push_back(exam.questions[i].text);
    }
    EXPECT_THAT(texts, ElementsAre("Earlier", "Which layer does a switch work at?",
                                   "Which port does HTTPS use?",
                                   "Which two protocols use UDP? (Choose two.)",
                                   "Which command shows the routing table?"));
}

} // namespace
} // namespace orvanta
