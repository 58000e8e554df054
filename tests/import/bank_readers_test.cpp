/*
 * Checks the GIFT, Markdown and option-column CSV bank readers and the reader choice in
 * readQuestionBank by flattening each TextBankRead into plain values that compare as a whole.
 * readsOf turns every question into a Read that keeps only option texts, and rowsOf turns the
 * report's skipped blocks into Rows, so ElementsAre can match complete results and print readable
 * mismatches through the operator<< overloads. expectCases runs one-question inputs through any
 * reader and expects either exactly one question with no rows, or no question with one skipped
 * block carrying a given reason. Whole-file tests load fixtures from ORVANTA_TEST_DATA_DIR and pin
 * both the questions read and the file lines of the blocks skipped.
 */
#include "app/import/gift_reader.h"
#include "app/import/importer.h"
#include "app/import/markdown_bank_reader.h"
#include "app/import/option_csv_reader.h"
#include "tests/support/test_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace orvanta {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Joins the fixture name to the test-data directory with one slash; the ORVANTA_TEST_DATA_DIR
// macro has to be defined at build time or this line does not compile.
std::string readData(const std::string& name) {
    return readTestFile(std::string(ORVANTA_TEST_DATA_DIR) + "/" + name);
}

// A question as the tables write it: type, text, option texts, right labels,
// explanation.
struct Read {
    QuestionType qtype;
    std::string text;
    std::vector<std::string> options;
    // Right answers as option labels such as "A" or "B", copied unchanged from Question::correct,
    // so they are never option texts.
    std::vector<std::string> correct;
    std::string explanation;

    // Defaulted memberwise equality, so a match needs the question type, every option text in
    // order, the labels and the explanation to agree.
    bool operator==(const Read&) const = default;
    // Only used by gtest to print a mismatch; the question type is written as its underlying
    // integer.
    friend std::ostream& operator<<(std::ostream& out, const Read& r) {
        out << "\"" << r.text << "\" [";
        for (const std::string& o : r.options) {
            out << o << "; ";
        }
        out << "] right:";
        for (const std::string& c : r.correct) {
            out << " " << c;
        }
        return out << " expl: \"" << r.explanation << "\" type " << static_cast<int>(r.qtype);
    }
};

Read readOf(const Question& q) {
    // Options start empty and are filled from the choices in order; every other Choice field, such
    // as imagePath, is dropped, so pictures are checked separately.
    Read r{q.qtype, q.text, {}, q.correct, q.explanation};
    for (const Choice& c : q.choices) {
        r.options.push_back(c.text);
    }
    return r;
}

// Keeps the readers' question order, which ElementsAre depends on.
std::vector<Read> readsOf(const TextBankRead& read) {
    std::vector<Read> reads;
    for (const Question& q : read.questions) {
        reads.push_back(readOf(q));
    }
    return reads;
}

// One report line: file line, first words, reason.
struct Row {
    std::size_t line;
    // Opening text of the skipped block as the reader reports it; for CSV it is the raw row, e.g.
    // ",A) x,A" when the question cell is empty.
    std::string firstWords;
    std::string reason;

    bool operator==(const Row&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Row& r) {
        return out << "line " << r.line << " \"" << r.firstWords << "\": " << r.reason;
    }
};

// Carries over only the skipped blocks; questionsRead is checked on its own in expectCases.
std::vector<Row> rowsOf(const TextBankRead& read) {
    std::vector<Row> rows;
    for (const SkippedBlock& b : read.report.skipped) {
        rows.push_back(Row{b.line, b.firstWords, b.reason});
    }
    return rows;
}

// Short aliases that keep the expected-question tables narrow.
constexpr QuestionType kSingle = QuestionType::Single;
constexpr QuestionType kMultiple = QuestionType::Multiple;
constexpr QuestionType kTrueFalse = QuestionType::TrueFalse;

// One input and what the reader makes of it: a question, or one report line.
struct Case {
    const char* name;
    std::string input;
    // Set: exactly this one question and no report rows are expected. Unset: no questions and a
    // single skipped block whose reason equals the reason field.
    std::optional<Read> question;
    std::string reason; // when no question is expected
};

void expectCases(const std::vector<Case>& cases,
                 const std::function<TextBankRead(std::string_view)>& reader) {
    for (const Case& c : cases) {
        // Names the case in any failure, since every case runs in the same loop.
        SCOPED_TRACE(c.name);
        const TextBankRead read = reader(c.input);
        if (c.question) {
            EXPECT_THAT(readsOf(read), ElementsAre(*c.question));
            EXPECT_THAT(rowsOf(read), IsEmpty());
        } else {
            EXPECT_THAT(read.questions, IsEmpty());
            // An ASSERT returns from expectCases, so a wrong count stops this case before
            // skipped[0] is read, and also skips every case after it.
            ASSERT_EQ(read.report.skipped.size(), 1u);
            EXPECT_EQ(read.report.skipped[0].reason, c.reason);
        }
        // Checked in both branches: the count in the report must equal the number of questions
        // actually returned.
        EXPECT_EQ(read.report.questionsRead, read.questions.size());
    }
}

// ---------------------------------------------------------------- GIFT

TEST(GiftReader, ReadsABankAndReportsWhatItCannotTake) {
    // The Row line numbers below are lines of bank_gift.gift, so they have to be updated whenever
    // that fixture is edited.
    const TextBankRead read = readGift(readData("bank_gift.gift"));
    EXPECT_THAT(
        readsOf(read),
        ElementsAre(
            Read{kSingle,
                 "Which layer does a switch work at?",
                 {"Layer 1", "Layer 2", "Layer 3"},
                 {"B"},
                 "Switches forward frames by MAC address."},
            Read{kTrueFalse,
                 "Routers forward packets between networks.",
                 {"True", "False"},
                 {"A"},
                 ""},
            Read{kMultiple,
                 "Which of these are private ranges?",
                 {"10.0.0.0/8", "192.168.0.0/16", "8.8.8.0/24"},
                 {"A", "B"},
                 "Private ranges are set aside in RFC 1918."},
            Read{kSingle,
                 "Pick the expression that is true:",
                 {"1 = 1", "1 ~ 2", "{x} # y"},
                 {"A"},
                 ""},
            Read{kSingle,
                 "The default port of HTTPS is _____ in most setups.",
                 {"80", "443", "8080"},
                 {"B"},
                 ""},
            Read{
                kTrueFalse, "Is TCP connectionless?", {"True", "False"}, {"B"}, "Right: UDP is."}));
    // Tags are not part of Read, so they are checked here; "Networking/Routing" stays a single tag
    // and is not split at the slash.
    EXPECT_THAT(read.questions[0].tags, ElementsAre("Networking/Routing"));
    EXPECT_THAT(read.questions[4].tags, ElementsAre("Security"));
    // Each GIFT kind the reader cannot take (short answer, matching, numerical, essay) gets its
    // own reason instead of being dropped silently, and a block with broken braces is reported
    // without stopping the rest of the file.
    EXPECT_THAT(
        rowsOf(read),
        ElementsAre(
            Row{25, "What is the answer to everything?",
                "short-answer question (no \"~\" option); not imported"},
            Row{27, "Match the ports.", "matching question; not imported"},
            Row{29, "How many bits in an IPv4 address?", "numerical question; not imported"},
            Row{31, "Describe subnetting.", "essay question (an empty answer block); not imported"},
            Row{33, "Unbalanced braces here { =a ~b",
                "unbalanced braces: the answer block is never closed"}));
}

TEST(GiftReader, OneQuestionAtATime) {
    // In both weighted rows the question becomes multiple, and an option counts as right when its
    // weight is positive: {~%50%a ~%-50%b ~c} gives {"A"} because b's -50% leaves it wrong, while
    // {~%100%a ~%100%b ~c} gives A and B. Text such as "maybe" ahead of the first = or ~ makes the
    // whole block fail.
    const std::vector<Case> cases = {
        {"answers on one line", "Capital of France? {=Paris ~Rome ~Berlin}",
         Read{kSingle, "Capital of France?", {"Paris", "Rome", "Berlin"}, {"A"}, ""}, ""},
        {"full-mark weights are right ones", "Pick both. {~%100%a ~%100%b ~c}",
         Read{kMultiple, "Pick both.", {"a", "b", "c"}, {"A", "B"}, ""}, ""},
        {"one partial mark still makes it multiple", "Pick. {~%50%a ~%-50%b ~c}",
         Read{kMultiple, "Pick.", {"a", "b", "c"}, {"A"}, ""}, ""},
        {"T and TRUE in any case", "Sky is blue. {true}",
         Read{kTrueFalse, "Sky is blue.", {"True", "False"}, {"A"}, ""}, ""},
        {"F with general feedback", "Sun is cold. {F####It is hot.}",
         Read{kTrueFalse, "Sun is cold.", {"True", "False"}, {"B"}, "It is hot."}, ""},
        {"the title stands in when there is no text", "::Just a title:: {=a ~b}",
         Read{kSingle, "Just a title", {"a", "b"}, {"A"}, ""}, ""},
        {"text format marker", "[markdown]Which? {=x ~y}",
         Read{kSingle, "Which?", {"x", "y"}, {"A"}, ""}, ""},
        {"a stray closing brace", "Which } one? {=x ~y}", std::nullopt,
         "unbalanced braces: a \"}\" before any \"{\""},
        {"a nested brace", "Which? {=x {~y}", std::nullopt,
         "unbalanced braces: the answer block is never closed"},
        {"two answer blocks", "A {=x ~y} and B {=x ~y}", std::nullopt,
         "more than one answer block"},
        {"no answer block", "Just a description.", std::nullopt, "no answer block in braces"},
        {"text before the first answer", "Which? {maybe =x ~y}", std::nullopt,
         "text in the answer block before the first \"=\" or \"~\""},
        {"no right answer", "Which? {~x ~y}", std::nullopt, "no option is marked right"},
        {"escaped backslash before a brace", "Path C:\\\\ {=x ~y}",
         Read{kSingle, "Path C:\\", {"x", "y"}, {"A"}, ""}, ""},
    };
    // readGift is passed as the reader, so it has to be callable with a string_view and return a
    // TextBankRead.
    expectCases(cases, readGift);
}

TEST(GiftReader, UnbalancedBracesCostOnlyTheirOwnQuestion) {
    const TextBankRead read = readGift("One? {=a ~b\n\n// comment\nTwo? {=c ~d}\r\n\r\nThree? }\n"
                                       "\nFour? {\n=e\n~f\n}\n");
    EXPECT_THAT(readsOf(read), ElementsAre(Read{kSingle, "Two?", {"c", "d"}, {"A"}, ""},
                                           Read{kSingle, "Four?", {"e", "f"}, {"A"}, ""}));
    // The unclosed block costs only One?, and only the first reason for a block is given.
    EXPECT_THAT(
        rowsOf(read),
        ElementsAre(Row{1, "One? {=a ~b", "unbalanced braces: the answer block is never closed"},
                    Row{6, "Three? }", "unbalanced braces: a \"}\" before any \"{\""}));
}

// ---------------------------------------------------------------- Markdown

TEST(MarkdownBankReader, ReadsABankAndReportsWhatItCannotTake) {
    // The second argument is the folder the bank sits in; picture paths in the bank are resolved
    // with it, as the imagePath checks below show.
    const TextBankRead read = readMarkdownBank(readData("bank_markdown.md"), "/banks");
    EXPECT_THAT(
        readsOf(read),
        ElementsAre(
            Read{kSingle,
                 "Which device forwards frames?",
                 {"Hub", "Switch", "Repeater"},
                 {"B"},
                 "A switch learns MAC addresses."},
            Read{kMultiple,
                 "Which of these are transport protocols?",
                 {"TCP", "UDP", "IP"},
                 {"A", "B"},
                 ""},
            Read{kSingle,
                 "Which command shows the routing table?\n```\nrouter# ?\n```",
                 {"show vlan", "show ip route on most routers"},
                 {"B"},
                 "It prints every route the router knows."},
            Read{kSingle, "Which picture is the loopback?", {"first", "second"}, {"B"}, ""}));
    // Pictures are checked here because Read carries neither question nor option pictures; the
    // space in the file name is kept.
    EXPECT_EQ(read.questions[0].imagePath, "/banks/pictures/switch front.png");
    EXPECT_EQ(read.questions[3].imagePath, "/pictures/net.png");
    EXPECT_EQ(read.questions[3].choices[0].imagePath, "/banks/a.png");
    // Besides unticked lists, options with no question above them are reported as a block of their
    // own rather than joined to the previous question.
    EXPECT_THAT(
        rowsOf(read),
        ElementsAre(Row{15, "an option with no question before it",
                        "options without a question before them"},
                    Row{36, "A question without a ticked option", "no option is marked [x]"},
                    Row{40, "A list without boxes - yes - no",
                        "a list without [x] or [ ] boxes: no option is marked"}));
}

TEST(MarkdownBankReader, OneQuestionAtATime) {
    // Worked rows: "Q3: Pick" loses its "Q3:" prefix and accepts "1." and "+" as option markers;
    // lines in one paragraph join with a space and paragraphs with a newline, giving "First part
    // goes on.\nSecond part?"; "Answer: B" picks B when no box is ticked; "Answers: this, because
    // of that" names no option, so it becomes the explanation; an explanation stops at the blank
    // line, so "after" is dropped and the result is "one two".
    const std::vector<Case> cases = {
        {"a plain question line", "What is 2+2?\n- [ ] 3\n- [x] 4\n",
         Read{kSingle, "What is 2+2?", {"3", "4"}, {"B"}, ""}, ""},
        {"numbered list markers and plus signs", "Q3: Pick\n1. [x] a\n+ [x] b\n",
         Read{kMultiple, "Pick", {"a", "b"}, {"A", "B"}, ""}, ""},
        {"two paragraphs of question text",
         "First part\ngoes on.\n\nSecond part?\n- [x] y\n- [ ] n\n",
         Read{kSingle, "First part goes on.\nSecond part?", {"y", "n"}, {"A"}, ""}, ""},
        {"bold question", "**Which one?**\n- [x] this\n- [ ] that\n",
         Read{kSingle, "Which one?", {"this", "that"}, {"A"}, ""}, ""},
        {"an answer line names the option when no box is ticked",
         "Which one?\n- [ ] this\n- [ ] that\n\nAnswer: B\n",
         Read{kSingle, "Which one?", {"this", "that"}, {"B"}, ""}, ""},
        {"an answer paragraph that names no option is the explanation",
         "Which one?\n- [x] this\n- [ ] that\n> Answers: this, because of that\n",
         Read{kSingle, "Which one?", {"this", "that"}, {"A"}, "this, because of that"}, ""},
        {"an explanation runs to the blank line",
         "Which?\n- [x] a\n- [ ] b\nExplanation -\none\ntwo\n\nafter\n",
         Read{kSingle, "Which?", {"a", "b"}, {"A"}, "one two"}, ""},
        {"a box in a fence is code", "Which?\n```\n- [x] code\n```\n", std::nullopt, ""},
        {"no box ticked", "Which?\n- [ ] a\n- [ ] b\n", std::nullopt, "no option is marked [x]"},
    };
    // This loop runs on its own instead of using expectCases: an empty reason means nothing at all
    // is expected, neither a question nor a row, and questionsRead is not checked.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Called with the input alone, so the folder parameter takes its default.
        const TextBankRead read = readMarkdownBank(c.input);
        if (c.question) {
            EXPECT_THAT(readsOf(read), ElementsAre(*c.question));
            EXPECT_THAT(rowsOf(read), IsEmpty());
        } else if (c.reason.empty()) {
            EXPECT_THAT(read.questions, IsEmpty());
            EXPECT_THAT(rowsOf(read), IsEmpty());
        } else {
            EXPECT_THAT(read.questions, IsEmpty());
            ASSERT_EQ(read.report.skipped.size(), 1u);
            EXPECT_EQ(read.report.skipped[0].reason, c.reason);
        }
    }
}

// ---------------------------------------------------------------- option-column CSV

TEST(OptionCsvReader, ReadsQuotedRowsAndStopsAtAQuoteThatNeverCloses) {
    // The last row shows that a quote that never closes ends the read: nothing after it is read or
    // reported.
    const TextBankRead read = readOptionCsv(readData("bank_option_columns.csv"));
    EXPECT_THAT(
        readsOf(read),
        ElementsAre(
            Read{kSingle,
                 "Which port does SSH use?",
                 {"21", "22", "23", "80"},
                 {"B"},
                 "Secure shell, on 22"},
            Read{kMultiple,
                 "Pick the \"private\" ranges, both of them",
                 {"10.0.0.0/8", "8.8.8.0/24", "192.168.0.0/16"},
                 {"A", "C"},
                 ""},
            Read{kSingle, "A question whose text\nruns over two lines", {"yes", "no"}, {"A"}, ""},
            Read{kSingle, "Which layer routes?", {"1", "2", "3"}, {"C"}, ""}));
    // An answer must name labels of options the row actually fills: the first question has four
    // options, yet the rows with "E" and "AC" list only A and B, so empty option cells do not
    // count as options.
    EXPECT_THAT(rowsOf(read),
                ElementsAre(Row{7, "No answer here", "no answer"},
                            Row{8, "The answer names no option",
                                "the answer \"E\" names no option; the options are A, B"},
                            Row{9, "x", "no question text"},
                            Row{10, "Which is a loopback address?",
                                "the answer \"AC\" names no option; the options are A, B"},
                            Row{11, "Open quote that never closes,1,2,,,A,",
                                "a quoted field never closes; nothing from here on was read"}));
}

TEST(OptionCsvReader, ColumnsInAnyOrderAndCaseWithSemicolons) {
    // Header names are matched in any order and any letter case, and ';' separates the fields in
    // this fixture.
    const TextBankRead read = readOptionCsv(readData("bank_option_columns_semicolon.csv"));
    EXPECT_THAT(
        readsOf(read),
        ElementsAre(Read{kSingle, "Which is two?", {"one", "two", "three", "four"}, {"B"}, ""},
                    Read{kMultiple,
                         "Which are one and four?",
                         {"one", "two", "three", "four"},
                         {"A", "D"},
                         ""}));
}

// Synonyms such as Stem, Choice 1, Option_A, Key and Correct Answer are accepted and tabs also
// separate fields; any of the program's own column names (text, choices, qtype) keeps the
// program's CSV reader even when option columns are present; at least two option columns and an
// answer column are needed.
TEST(OptionCsvReader, TheHeaderChoosesTheReader) {
    struct HeaderCase {
        const char* header;
        bool optionColumns;
    };
    for (const HeaderCase& c : std::vector<HeaderCase>{
             {"question,a,b,c,d,answer", true},
             {"Q,A,B,C,D,Correct Answer", true},
             {"Stem,\"Choice 1\",Choice 2,Key", true},
             {"\xEF\xBB\xBFQuestion\tOption_A\tOption_B\tAnswer", true},
             {"text,choices,correct", false},
             // The program's own columns keep their reader, whatever else is there.
             {"qtype,text,a,b,correct", false},
             {"text,a,b,choices,correct", false},
             {"question,a,answer", false}, // one option is no choice
             {"question,a,b,c", false},    // no answer column
             {"\"question,a,b,answer", false},
             {"", false},
         }) {
        SCOPED_TRACE(c.header);
        // A data row follows the header, so the check sees the header as it appears in a real
        // file.
        EXPECT_EQ(isOptionCsvHeader(std::string(c.header) + "\nWhich?,x,y,A\n"), c.optionColumns);
    }
}

// Worked answers: "AC", "a; c", "A and C" and a quoted "A,C" all give A and C, "C)" gives C, and
// "Two" matches the text of the option "two" regardless of letter case, giving B; one unknown
// letter, as in "ABX", refuses the whole row instead of keeping A and B.
TEST(OptionCsvReader, AnswerCellsAsPeopleWriteThem) {
    struct AnswerCase {
        const char* answer;
        std::vector<std::string> correct; // empty: reported
    };
    for (const AnswerCase& c : std::vector<AnswerCase>{
             {"B", {"B"}},
             {"b", {"B"}},
             {"\"A,C\"", {"A", "C"}},
             {"AC", {"A", "C"}},
             {"a; c", {"A", "C"}},
             {"A and C", {"A", "C"}},
             {"C)", {"C"}},
             {"Two", {"B"}}, // the text of an option
             {"X", {}},
             {"ABX", {}},
         }) {
        SCOPED_TRACE(c.answer);
        const TextBankRead read =
            readOptionCsv("Question,A,B,C,Answer\nWhich?,one,two,three," + std::string(c.answer));
        if (c.correct.empty()) {
            EXPECT_THAT(read.questions, IsEmpty());
            EXPECT_EQ(read.report.skipped.size(), 1u);
        } else {
            ASSERT_EQ(read.questions.size(), 1u);
            EXPECT_EQ(read.questions[0].correct, c.correct);
        }
    }
}

// ---------------------------------------------------------------- choosing the reader

TEST(ReadQuestionBank, ChoosesTheReaderByExtensionAndCsvHeader) {
    // The extension picks the reader, and for csv the header then picks between the option-column
    // reader and the program's own; content in another format gives no questions instead of being
    // read by some other reader.
    struct RouteCase {
        const char* extension;
        std::string content;
        std::vector<std::string> texts;
    };
    const std::string optionCsv = "Question,A,B,Answer\nWhich?,x,y,B\n";
    const std::string ownCsv = "text,choices,correct\nPick,A) x|B) y,B\n";
    const std::string gift = "Which? {=x ~y}\n";
    const std::string markdown = "Which?\n- [x] x\n- [ ] y\n";
    // The plain-text format writes a question number after "Q:", which the expected text "Which?"
    // does not contain.
    const std::string text = "Q: 1 Which?\nA) x\nAnswer: A\n";
    const std::string moodle =
        "<quiz><question type=\"multichoice\"><questiontext><text>Which?</text></questiontext>"
        "<answer fraction=\"100\"><text>x</text></answer>"
        "<answer fraction=\"0\"><text>y</text></answer></question></quiz>";
    for (const RouteCase& c : std::vector<RouteCase>{
             {"xml", moodle, {"Which?"}},
             {"xml", gift, {}},
             {"csv", optionCsv, {"Which?"}},
             {"csv", ownCsv, {"Pick"}},
             {"csv", gift, {}},
             {"gift", gift, {"Which?"}},
             {"gift", markdown, {}},
             {"md", markdown, {"Which?"}},
             {"md", text, {}},
             {"txt", text, {"Which?"}},
             {"txt", gift, {}},
         }) {
        SCOPED_TRACE(std::string(c.extension) + ": " + c.content);
        const TextBankRead read = readQuestionBank(c.content, c.extension);
        std::vector<std::string> texts;
        for (const Question& q : read.questions) {
            texts.push_back(q.text);
        }
        EXPECT_EQ(texts, c.texts);
        // The import without a report reads exactly the same questions.
        EXPECT_EQ(Importer::parse(c.content, c.extension), ImportResult(read.questions));
    }
}

TEST(ReadQuestionBank, TheProgramsOwnCsvNamesTheRowsItSkips) {
    const TextBankRead read = readQuestionBank(
        "text,choices,correct\n\nPick,A) x|B) y,B\nBroken,A) x,C\n,A) x,A\n", "csv");
    EXPECT_THAT(readsOf(read), ElementsAre(Read{kSingle, "Pick", {"x", "y"}, {"B"}, ""}));
    EXPECT_THAT(rowsOf(read), ElementsAre(Row{4, "Broken", "Correct answer not in choices"},
                                          Row{5, ",A) x,A", "Question text empty"}));
}

// Each reader gets a byte that is not valid UTF-8 at that point and must replace it with U+FFFD
// instead of refusing the bank.
TEST(ReadQuestionBank, MalformedUtf8BecomesReplacementCharacters) {
    for (const char* extension : {"gift", "md", "csv"}) {
        SCOPED_TRACE(extension);
        const std::string bank = std::string(extension) == "gift" ? "Caf\xE9? {=x ~y}"
                                 : std::string(extension) == "md"
                                     ? "Caf\xE9?\n- [x] x\n- [ ] y\n"
                                     : "Question,A,B,Answer\nCaf\xE9?,x,y,A\n";
        const TextBankRead read = readQuestionBank(bank, extension);
        ASSERT_EQ(read.questions.size(), 1u);
        EXPECT_EQ(read.questions[0].text, "Caf\uFFFD?");
    }
}

} // namespace
} // namespace orvanta
