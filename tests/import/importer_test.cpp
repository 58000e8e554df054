/*
 * Tests the three routes of the Importer: parseTxt for question banks written line by line,
 * parseCsv for comma-separated rows under a header, and parse, which picks a route from the file
 * extension and returns either an Exam or a QuestionList. The builders choice, question and
 * numbersOf make the expected values, so the matchers compare whole Question objects, and PrintTo
 * makes gtest print a failing Question as its JSON. The table-driven tests wrap each probed line
 * or cell in an otherwise valid question, so its effect on the number, text, choices or answer
 * shows on its own. The last tests read sample files end to end through parse with "txt".
 */
#include "app/import/importer.h"
#include "app/model/format_error.h"
#include "app/text/json_reader.h"
#include "tests/support/test_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

namespace orvanta {

// Readable failure output: the JSON form shows every field.
void PrintTo(const Question& q, std::ostream* os) {
    *os << q.toJson().dump();
}

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// These choices carry only a label and text, and the other two fields stay empty, which is what
// the text and CSV parsers produce in every expectation below.
Choice choice(std::string label, std::string text) {
    return Choice{std::move(label), std::move(text), "", ""};
}

// Sets the fields one by one after construction. Tags are left as the constructor makes them, so a
// test that expects tags sets them afterwards.
Question question(std::optional<std::int64_t> qnum, QuestionType qtype, std::string text,
                  std::vector<Choice> choices, std::vector<std::string> correct,
                  std::string explanation = "") {
    Question q(qtype, std::move(text));
    q.qnum = qnum;
    q.choices = std::move(choices);
    q.correct = std::move(correct);
    q.explanation = std::move(explanation);
    return q;
}

// Pulls out just the numbers, so the sort order can be checked without building whole questions.
std::vector<std::optional<std::int64_t>> numbersOf(const std::vector<Question>& questions) {
    std::vector<std::optional<std::int64_t>> numbers;
    for (const Question& q : questions) {
        numbers.push_back(q.qnum);
    }
    return numbers;
}

// ---------------------------------------------------------------- text banks

TEST(TxtParser, ReadsQuestionLineForms) {
    struct Case {
        std::string line;
        std::optional<std::int64_t> qnum;
        std::string text;
    };
    // "Q" or "Question" matches in any case as a plain prefix of the line, even without a colon,
    // as "Questions about the network" shows: only "Question" is cut off. A run of digits after
    // the keyword becomes the number, and a ")", "-" or "." after it is dropped from the text. A
    // number too large for 64 bits leaves qnum empty, but its digits are still removed. Leading
    // zeros are read in base ten, so 0042 gives 42.
    const std::vector<Case> cases = {
        {"Question 12: What is X?", 12, "What is X?"},
        {"Q: 3) Pick one", 3, "Pick one"},
        {"Q:What?", std::nullopt, "What?"},
        // Digits right after the keyword are always taken as the number.
        {"Q: 10 servers are needed", 10, "servers are needed"},
        // The keyword is only a prefix of the line.
        {"Questions about the network", std::nullopt, "s about the network"},
        {"question: 7 - lower-case keyword", 7, "lower-case keyword"},
        {"QUESTION:8.Shouting", 8, "Shouting"},
        {"Q: 99999999999999999999 Too long for a number", std::nullopt, "Too long for a number"},
        {"Q: 0042 Leading zeros", 42, "Leading zeros"},
    };
    // Each line is followed by two choices and an answer, so the question validates and only its
    // number and text vary.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto questions = Importer::parseTxt(c.line + "\nA) x\nB) y\nAnswer: A\n");
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_EQ(questions[0].qnum, c.qnum);
        EXPECT_EQ(questions[0].text, c.text);
    }
}

TEST(TxtParser, TellsChoiceLinesFromQuestionText) {
    struct Case {
        std::string line;
        std::vector<Choice> extraChoices;
        std::string text;
    };
    // A choice line starts in column one with a single capital letter, followed by ")", ".", ":",
    // "-" or a space, with spaces allowed before the mark, as in "E    ) Lima". The choice text is
    // trimmed. A lower-case letter, a lone letter, two letters or leading spaces make the line
    // continue the question text instead, joined with one space and keeping its own indentation.
    const std::vector<Case> cases = {
        // A capital and a space already make a choice line.
        {"A man walks in", {choice("A", "man walks in")}, "Pick"},
        {"B.Rome", {choice("B", "Rome")}, "Pick"},
        {"C:   Oslo   ", {choice("C", "Oslo")}, "Pick"},
        {"D - Bern", {choice("D", "Bern")}, "Pick"},
        {"E    ) Lima", {choice("E", "Lima")}, "Pick"},
        {"Z) again", {choice("Z", "again")}, "Pick"},
        // Indented lines never match; their indentation stays in the text.
        {"  A) Paris", {}, "Pick   A) Paris"},
        {"a) Paris", {}, "Pick a) Paris"},
        {"F", {}, "Pick F"},
        {"AB) both", {}, "Pick AB) both"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The probed line sits after choice Y and before the answer, so it either adds a choice
        // after Y or joins the question text.
        const auto questions = Importer::parseTxt("Q: Pick\nY) base\n" + c.line + "\nAnswer: Y");
        ASSERT_EQ(questions.size(), 1u);
        std::vector<Choice> expected = {choice("Y", "base")};
        expected.insert(expected.end(), c.extraChoices.begin(), c.extraChoices.end());
        EXPECT_EQ(questions[0].choices, expected);
        EXPECT_EQ(questions[0].text, c.text);
    }
}

TEST(TxtParser, ReadsAnswerLines) {
    struct Case {
        std::string line;
        bool accepted;
        std::vector<std::string> correct;
        QuestionType qtype;
    };
    // Labels are upper-cased and split on commas, pipes and spaces, with empty pieces dropped, so
    // "a,,| c" gives A and C. One label makes the question Single and more make it Multiple. An
    // answer that names a label no choice has, or names none at all, leaves the whole question
    // out. So does a line that is not read as an answer, because the question then has no answer.
    const std::vector<Case> cases = {
        {"Answer: A, C", true, {"A", "C"}, QuestionType::Multiple},
        {"answer: b", true, {"B"}, QuestionType::Single},
        {"Answer: A|C", true, {"A", "C"}, QuestionType::Multiple},
        {"Answer: A C", true, {"A", "C"}, QuestionType::Multiple},
        {"ANSWER:a,,| c", true, {"A", "C"}, QuestionType::Multiple},
        // Joined letters are one label, which no choice carries.
        {"Answer: AC", false, {}, QuestionType::Other},
        {"Answer:", false, {}, QuestionType::Other},
        {"Answer: A, D", false, {}, QuestionType::Other},
        // Not an answer line at all: it joins the text and the answer is missing.
        {"Answer : A", false, {}, QuestionType::Other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto questions = Importer::parseTxt("Q: Pick\nA) a\nB) b\nC) c\n" + c.line);
        // For a rejected line, the question fails validation and parseTxt returns nothing. The
        // expected qtype of those rows is never checked.
        if (!c.accepted) {
            EXPECT_THAT(questions, IsEmpty());
            continue;
        }
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_EQ(questions[0].correct, c.correct);
        EXPECT_EQ(questions[0].qtype, c.qtype);
    }
}

TEST(TxtParser, BuildsWholeQuestionFromItsLines) {
    // Tracing the bank: the four lines before "Question 4:" belong to no question and vanish.
    // "\r\n" and a lone "\r" both end a line, so "A) Names" and "B) Routes" become separate
    // choices, and the spaces inside B are trimmed. The blank line is skipped. The later "Answer:
    // a" replaces "A, B", leaving one label and type Single. The later explanation likewise
    // replaces "first" and is trimmed. "and what else?", which follows the explanation, still
    // joins the question text rather than the explanation.
    const std::string bank = "Preface that belongs to no question\n"
                             "A) stray choice\n"
                             "Answer: A\n"
                             "Explanation: stray\n"
                             "Question 4: What does\r\n"
                             "DNS resolve?\r\n"
                             "A) Names\r"
                             "B)   Routes\n"
                             "\n"
                             "Answer: A, B\n"
                             "Explanation: first\n"
                             "Answer: a\n"
                             "Explanation:   Names to addresses.  \n"
                             "and what else?\n";
    EXPECT_THAT(Importer::parseTxt(bank),
                ElementsAre(question(
                    4, QuestionType::Single, "What does DNS resolve? and what else?",
                    {choice("A", "Names"), choice("B", "Routes")}, {"A"}, "Names to addresses.")));
}

TEST(TxtParser, DropsQuestionsThatFailValidation) {
    // Only block 3 survives. Block 1 has no answer and block 2 no choices. Block 4's last answer
    // line names C, which it has no choice for. The last block has empty text after "Q:".
    const std::string bank = "Q: 1 No answer\n"
                             "A) x\n"
                             "Q: 2 No choices\n"
                             "Answer: A\n"
                             "Q: 3 Kept\n"
                             "A) x\n"
                             "Answer: A\n"
                             "Q: 4 Two answers for a single\n"
                             "A) x\n"
                             "B) y\n"
                             "Answer: A B\n"
                             "Answer: A B C\n"
                             "Q:\n"
                             "A) Text missing\n"
                             "Answer: A\n";
    EXPECT_THAT(Importer::parseTxt(bank),
                ElementsAre(question(3, QuestionType::Single, "Kept", {choice("A", "x")}, {"A"})));
}

TEST(TxtParser, SortsByNumberWithUnnumberedAsNineNineNineNineNineNine) {
    // Each pass adds one question, numbered with the string, or unnumbered when the string is
    // empty.
    std::string bank;
    for (const std::string number : {"3", "", "1000000", "1", "", "2"}) {
        bank += "Q: " + number + " Item " + number + "\nA) x\nAnswer: A\n";
    }
    const auto questions = Importer::parseTxt(bank);
    // Questions sort in ascending order of number. The unnumbered ones land between 3 and 1000000,
    // so they sort as if they were numbered 999999.
    EXPECT_THAT(numbersOf(questions), ElementsAre(1, 2, 3, std::nullopt, std::nullopt, 1000000));
}

TEST(TxtParser, GivesNothingWithoutQuestionLines) {
    // The last input shows that parseTxt itself does not skip a UTF-8 byte-order mark: the "Q:"
    // behind it is not at the start of the line, so no question is found.
    for (const std::string text : {"", "\n\n \t\n", "A) x\nAnswer: A\n", "Just some prose.",
                                   "\xEF\xBB\xBFQ: 1 Behind a byte-order mark\nA) x\nAnswer: A"}) {
        SCOPED_TRACE(text);
        EXPECT_THAT(Importer::parseTxt(text), IsEmpty());
    }
}

TEST(TxtParser, ReplacesInvalidUtf8InsteadOfDroppingTheLine) {
    // Each byte that is not valid UTF-8 becomes U+FFFD, so the line is kept in the question
    // instead of being lost.
    const auto questions = Importer::parseTxt("Q: 1 caf\xE9 au lait\nA) \xFF\nAnswer: A\n");
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].text, "caf\uFFFD au lait");
    EXPECT_EQ(questions[0].choices, std::vector<Choice>{choice("A", "\uFFFD")});
}

// ---------------------------------------------------------------- CSV

TEST(CsvParser, ReadsRowsByHeaderNamesInRowOrder) {
    // Header names are matched after trimming and in any case, in any column order, and "notes" is
    // ignored. The blank CRLF row is skipped. An empty qtype gives Single, and the last row,
    // shorter than the header, reads its missing cells as empty.
    const std::string csv =
        " Explanation ,QNUM,Text ,CHOICES,correct,tags,qtype,notes\r\n"
        "Paris is the capital,7,Capital of France?,A) Paris|B) Rome,a,geo|eu,single,ignored\r\n"
        "\r\n"
        ",2,Pick primes,A) 2|B) 3|C) 4,A B,,multiple\r\n"
        ",,Which default?,A) this,A\r\n";
    EXPECT_THAT(Importer::parseCsv(csv),
                ElementsAre(
                    [] {
                        Question q = question(7, QuestionType::Single, "Capital of France?",
                                              {choice("A", "Paris"), choice("B", "Rome")}, {"A"},
                                              "Paris is the capital");
                        q.tags = {"geo", "eu"};
                        return q;
                    }(),
                    question(2, QuestionType::Multiple, "Pick primes",
                             {choice("A", "2"), choice("B", "3"), choice("C", "4")}, {"A", "B"}),
                    question(std::nullopt, QuestionType::Single, "Which default?",
                             {choice("A", "this")}, {"A"})));
}

TEST(CsvParser, ReadsChoiceItems) {
    struct Case {
        std::string cell;
        std::vector<Choice> choices;
    };
    // The cell is split into items on "|", blank items are dropped, and each label is upper-cased,
    // letters outside ASCII too ("é" gives "É"). An item with no ")" or ":" becomes a label with
    // empty text. Otherwise every ")" and ":" cuts: "A) f(x): y" gives "A", " f(x", "" and " y",
    // and the parts after the label, joined with ":" and trimmed, give "f(x:: y".
    const std::vector<Case> cases = {
        {"A) 1|B) 2|C) 3", {choice("A", "1"), choice("B", "2"), choice("C", "3")}},
        {"b:two", {choice("B", "two")}},
        {"Paris", {choice("PARIS", "")}},
        // Every ")" and ":" cuts; the parts after the label are joined with ":".
        {"A) f(x): y", {choice("A", "f(x:: y")}},
        {"A: 10:30 am", {choice("A", "10:30 am")}},
        {" | a )  x  ||  ", {choice("A", "x")}},
        {"A)|B)", {choice("A", ""), choice("B", "")}},
        {"é) accent", {choice("É", "accent")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        // The correct cell takes the first expected label, so each row validates.
        const auto questions =
            Importer::parseCsv("text,choices,correct\nPick," + c.cell + "," + c.choices[0].label);
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_EQ(questions[0].choices, c.choices);
    }
}

TEST(CsvParser, ReadsCorrectLabelsTagsAndNumbers) {
    struct Case {
        std::string correct;
        std::string tags;
        std::string qnum;
        std::vector<std::string> expectedCorrect;
        std::vector<std::string> expectedTags;
        std::optional<std::int64_t> expectedQnum;
    };
    // Correct labels are split on spaces, tabs and pipes and upper-cased. Tags are split only on
    // "|": empty and blank-only pieces are dropped, but the pieces that are kept are not trimmed,
    // as " sec" shows. A number is an optional single sign followed by decimal digits that fit in
    // 64 bits. Anything else, such as "12a", "0x10", "1.0", "- 4" or "+-4", leaves qnum empty
    // rather than dropping the row.
    const std::vector<Case> cases = {
        {"a c", "net| sec", "12", {"A", "C"}, {"net", " sec"}, 12},
        {"A|C", "", "12a", {"A", "C"}, {}, std::nullopt},
        {"A | C", " | ", "-4", {"A", "C"}, {}, -4},
        {"\ta|| c ", "a||b|", "+7", {"A", "C"}, {"a", "b"}, 7},
        {"c", "x", "99999999999999999999", {"C"}, {"x"}, std::nullopt},
        {"c", "x", "0x10", {"C"}, {"x"}, std::nullopt},
        {"c", "x", "1.0", {"C"}, {"x"}, std::nullopt},
        {"c", "x", "- 4", {"C"}, {"x"}, std::nullopt},
        {"c", "x", "+-4", {"C"}, {"x"}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.correct + " / " + c.tags + " / " + c.qnum);
        const auto questions =
            Importer::parseCsv("qnum,text,choices,correct,tags,qtype\n" + c.qnum +
                               ",Pick,A) 1|B) 2|C) 3," + c.correct + "," + c.tags + ",multiple");
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_EQ(questions[0].correct, c.expectedCorrect);
        EXPECT_EQ(questions[0].tags, c.expectedTags);
        EXPECT_EQ(questions[0].qnum, c.expectedQnum);
    }
}

TEST(CsvParser, CommaInsideACellShiftsTheRestOfTheRow) {
    // Read as text "Tea" and the tag "or coffee?": the later cells land in place.
    const auto shifted =
        Importer::parseCsv("text,tags,choices,correct\nTea, or coffee?,A) tea|B) coffee,A");
    ASSERT_EQ(shifted.size(), 1u);
    EXPECT_EQ(shifted[0].text, "Tea");
    EXPECT_EQ(shifted[0].tags, std::vector<std::string>{"or coffee?"});
    EXPECT_EQ(shifted[0].correct, std::vector<std::string>{"A"});

    // Here the shift moves the choices under "correct", and the row no longer validates.
    EXPECT_THAT(Importer::parseCsv("text,choices,correct\nHello, world,A) x,A"), IsEmpty());
}

TEST(CsvParser, KeepsTypeAsWrittenAndChecksOnlyWhatTheTypeNeeds) {
    const std::string csv = "qtype,text,choices,correct\n"
                            "Multiple,Free form,,\n"             // unknown type: text is enough
                            ",Missing answer,A) x,\n"            // single without a correct label
                            "single,Two answers,A) x|B) y,A B\n" // single with two
                            "multiple,Unknown label,A) x,B\n"
                            ",   ,A) x,A\n" // blank text
                            "truefalse,Is it?,A) True|B) False,b\n";
    // Type names are compared exactly, so "Multiple" becomes Other, which needs only text and
    // keeps its spelling in typeText. The next four rows each fail the check their type needs. The
    // truefalse row is kept, with "b" upper-cased.
    const auto questions = Importer::parseCsv(csv);
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions[0].qtype, QuestionType::Other);
    EXPECT_EQ(questions[0].typeText(), "Multiple");
    EXPECT_EQ(questions[0].text, "Free form");
    EXPECT_EQ(questions[1].qtype, QuestionType::TrueFalse);
    EXPECT_EQ(questions[1].correct, std::vector<std::string>{"B"});
}

TEST(CsvParser, ShortRowsAndRepeatedColumns) {
    // The second "text" column is ignored, so "Second" is lost. The second row stops after
    // "correct", so its explanation and tags read as empty.
    const auto questions = Importer::parseCsv(
        "text,choices,correct,text,explanation,tags\nFirst,A) x,A,Second\nOnly,A) y,A");
    ASSERT_EQ(questions.size(), 2u);
    // The first column of a name wins; columns the row does not reach read as empty.
    EXPECT_EQ(questions[0],
              question(std::nullopt, QuestionType::Single, "First", {choice("A", "x")}, {"A"}));
    EXPECT_EQ(questions[1],
              question(std::nullopt, QuestionType::Single, "Only", {choice("A", "y")}, {"A"}));
}

TEST(CsvParser, GivesNothingWithoutDataRows) {
    // A header alone, blank lines or nothing at all give no questions and raise no error.
    for (const std::string text :
         {"", "text,choices,correct", "\n  \n\t\n", "text,choices,correct\r\n\r\n   \r\n"}) {
        SCOPED_TRACE(text);
        EXPECT_THAT(Importer::parseCsv(text), IsEmpty());
    }
}

// ---------------------------------------------------------------- dispatch

const char* const kExamDocument =
    R"({"title": "Networks", "questions": [{"qtype": "single", "text": "Port of HTTPS?",
        "qnum": 9, "choices": [{"label": "A", "text": "443"}], "correct": ["a"]}]})";

// Both document extensions go through the exam reader, which upper-cases correct labels just as
// the other routes do.
TEST(ImporterDispatch, DocumentExtensionsGiveAnExam) {
    for (const char* extension : {"exam", "json"}) {
        SCOPED_TRACE(extension);
        const ImportResult result = Importer::parse(kExamDocument, extension);
        ASSERT_TRUE(std::holds_alternative<Exam>(result));
        const Exam& exam = std::get<Exam>(result);
        EXPECT_EQ(exam.title, "Networks");
        ASSERT_EQ(exam.questions.size(), 1u);
        EXPECT_EQ(exam.questions[0].qnum, 9);
        EXPECT_EQ(exam.questions[0].correct, std::vector<std::string>{"A"});
    }
}

TEST(ImporterDispatch, DocumentRouteRaisesForWhatIsNoExam) {
    // Text that is not JSON throws JsonParseError. JSON of the wrong shape throws FormatError
    // instead: a top level that is not an object, a "questions" that is not a list, or the string
    // "true" for shuffle_questions.
    EXPECT_THROW(Importer::parse("{\"title\": ", "exam"), JsonParseError);
    EXPECT_THROW(Importer::parse("not json", "json"), JsonParseError);
    for (const char* content : {"[1, 2]", "\"text\"", "42", "null", R"({"questions": {}})",
                                R"({"shuffle_questions": "true"})"}) {
        SCOPED_TRACE(content);
        EXPECT_THROW(Importer::parse(content, "exam"), FormatError);
    }
}

TEST(ImporterDispatch, ExtensionIsComparedExactly) {
    const std::string csv = "text,choices,correct\nPick,A) x,A\n";
    const std::string bank = "Q: 1 Pick\nA) x\nAnswer: A\n";
    struct Case {
        std::string content;
        std::string extension;
        std::size_t questions;
    };
    // Routes are chosen by exact lower-case comparison, and an empty extension goes to the text
    // route. Every unmatched extension also falls to the text bank, which returns a list without
    // throwing. So CSV or exam content under a wrong-case extension gives zero questions, as does
    // a text bank under "csv".
    const std::vector<Case> cases = {
        {csv, "csv", 1},
        // Anything but the exact lower-case names is a text bank, which never throws.
        {csv, "CSV", 0},
        {kExamDocument, "EXAM", 0},
        {kExamDocument, "Json", 0},
        {bank, "txt", 1},
        {bank, "", 1},
        // "md" is a Markdown bank, in which these lines are prose.
        {bank, "md", 0},
        {bank, "csv", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        const ImportResult result = Importer::parse(c.content, c.extension);
        ASSERT_TRUE(std::holds_alternative<QuestionList>(result));
        EXPECT_EQ(std::get<QuestionList>(result).size(), c.questions);
    }
}

// ---------------------------------------------------------------- text banks end to end

std::string readFixture(const std::string& name) {
    // Fixtures are read from the data directory that the build defines.
    return readTestFile(std::string(ORVANTA_TEST_DATA_DIR) + "/" + name);
}

std::vector<Question> importText(const std::string& content) {
    // Goes through parse with "txt" so the whole text route is exercised, then copies the list
    // into a vector for the matchers.
    ImportResult result = Importer::parse(content, "txt");
    EXPECT_TRUE(std::holds_alternative<QuestionList>(result));
    const QuestionList& questions = std::get<QuestionList>(result);
    return std::vector<Question>(questions.begin(), questions.end());
}

// A choice run onto D's line as "E." stays inside D's text rather than becoming a choice of its
// own.
TEST(TextImport, PastedExamDumpWithWindowsLineEndings) {
    // A byte-order mark, CRLF, choices run together (one of them an "E."),
    // explanations, a solution-only block, joined answer letters, indentation.
    EXPECT_THAT(
        importText(readFixture("import_exam_dump_crlf.txt")),
        ElementsAre(
            question(
                std::nullopt, QuestionType::Single, "Which protocol is connectionless?",
                {choice("A", "TCP"), choice("B", "UDP"), choice("C", "FTP"), choice("D", "SSH")},
                {"B"}),
            question(std::nullopt, QuestionType::Multiple, "Which two are private address ranges?",
                     {choice("A", "10.0.0.0/8"), choice("B", "8.8.8.0/24"),
                      choice("C", "192.168.0.0/16"), choice("D", "1.1.1.0/24 E. 100.64.0.0/10")},
                     {"A", "C"}),
            question(std::nullopt, QuestionType::Single, "Which layer routes packets?",
                     {choice("A", "Transport"), choice("B", "Network"), choice("C", "Session"),
                      choice("D", "Physical")},
                     {"B"})));
}

// Question 1 reads "A, C" as two labels and becomes Multiple. The spaces of its indented
// continuation line survive inside the text.
TEST(TextImport, HandTypedBankInParserLayout) {
    // Numbered and unnumbered questions, an "E." choice, "A, C" and "AC" answers,
    // and indented lines, which the parser only ever reads as question text.
    EXPECT_THAT(
        importText(readFixture("import_handwritten.txt")),
        ElementsAre(
            question(1, QuestionType::Multiple, "Pick the    link-state protocols.",
                     {choice("A", "OSPF"), choice("B", "RIP"), choice("C", "IS-IS"),
                      choice("D", "EIGRP"), choice("E", "BGP")},
                     {"A", "C"}),
            // The TTL block, which the indented DNS question runs into, holds choices
            // A and B twice and is skipped.
            question(3, QuestionType::Single, "Which device forwards frames by MAC address?",
                     {choice("A", "Hub"), choice("B", "Switch"), choice("C", "Router")}, {"B"})));
}

TEST(TextImport, EmptyTextGivesNoQuestions) {
    // A lone byte-order mark and bare line breaks each give an empty list.
    for (const std::string text : {"", "\xEF\xBB\xBF", "\r\n\r\n"}) {
        EXPECT_THAT(importText(text), IsEmpty());
    }
}

} // namespace
} // namespace orvanta
