#include "app/import/question_text_auto_formatter.h"
#include "app/text/regex.h"
#include "app/text/text_util.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvanta {
namespace {

using F = QuestionTextAutoFormatter;
using text::Regex;
using text::RegexFlag;
using text::RegexMatch;

constexpr RegexFlag kI = RegexFlag::CaseInsensitive;
constexpr RegexFlag kM = RegexFlag::MultiLine;
constexpr RegexFlag kS = RegexFlag::DotAll;

std::string readFixture(const std::string& name) {
    std::ifstream in(std::string(ORVANTA_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in) << "missing fixture " << name;
    std::ostringstream content;
    content << in.rdbuf();
    return std::move(content).str();
}

struct TextCase {
    std::string input;
    std::string expected;
};

void expectEach(std::string (*operation)(std::string_view), const std::vector<TextCase>& cases) {
    for (const TextCase& c : cases) {
        EXPECT_EQ(operation(c.input), c.expected) << "input: " << ::testing::PrintToString(c.input);
    }
}

// ---------------------------------------------------------------------------
// Line clean-up

TEST(QuestionTextAutoFormatter, NormalizeNewlinesTurnsEveryBreakIntoLineFeed) {
    const std::vector<TextCase> cases = {
        {"a\r\nb\rc\nd", "a\nb\nc\nd"}, {"\r\r\n", "\n\n"}, {"\n\r", "\n\n"},
        {"\r\n\r\n", "\n\n"},           {"", ""},
    };
    expectEach(&F::normalizeNewlines, cases);
}

TEST(QuestionTextAutoFormatter, CleanTrailingSpacesRightTrimsEveryLine) {
    const std::vector<TextCase> cases = {
        // The final line break is lost.
        {"a  \nb\t\n", "a\nb"},
        {"  a  \n   \n", "  a\n"},
        {"\n\n", "\n"},
        // Unicode white space and the byte-order mark count.
        {"a\u3000\u00A0\uFEFF\r\nb", "a\nb"},
        {"x\ry", "x\ny"},
        {"", ""},
    };
    expectEach(&F::cleanTrailingSpaces, cases);
}

TEST(QuestionTextAutoFormatter, CollapseExcessBlankLinesKeepsAtMostOneBlankLine) {
    const std::vector<TextCase> cases = {
        {"a\n\n\n\nb", "a\n\nb"},
        {"a\n\nb", "a\n\nb"},
        {"\n\n\n", "\n\n"},
        // Only bare line feeds make the run.
        {"a\n \n\nb", "a\n \n\nb"},
    };
    expectEach(&F::collapseExcessBlankLines, cases);
}

TEST(QuestionTextAutoFormatter, FixAnswerSpacingTrimsLinesAndBlankRuns) {
    const std::vector<TextCase> cases = {
        {"  a  \n\n\n  b\n", "a\n\nb"},
        {"\n\n a\n\n", "a"},
        {"a\n \t\nb", "a\n\nb"},
        {"\r\n a \r\n", "a"},
        {"", ""},
    };
    expectEach(&F::fixAnswerSpacing, cases);
}

TEST(QuestionTextAutoFormatter, SplitQuestionAndRestCutsAtTheFirstChoiceOrAnswerLine) {
    const std::vector<std::pair<std::string, std::pair<std::string, std::string>>> cases = {
        {"What?\nA. x\nB. y\nAnswer: A", {"What?", "A. x\nB. y\nAnswer: A"}},
        {"  Line one\n  line two  \n  A. x", {"Line one\nline two", "A. x"}},
        // Every line after the first choice belongs to the rest.
        {"What?\nB. y\nmore text\nAnswer: B", {"What?", "B. y\nmore text\nAnswer: B"}},
        // Choice markers are case-sensitive and need white space after the stop.
        {"What?\na. x", {"What?\na. x", ""}},
        {"What?\nA.x", {"What?\nA.x", ""}},
        {"What?\nE. x", {"What?\nE. x", ""}},
        // The answer keyword ignores case; the label must be A to D.
        {"What?\nanswer: b\nmore", {"What?", "answer: b\nmore"}},
        {"What?\nAnswer: E", {"What?\nAnswer: E", ""}},
        {"A. only", {"", "A. only"}},
        {"", {"", ""}},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(F::splitQuestionAndRest(input), expected)
            << "input: " << ::testing::PrintToString(input);
    }
}

// ---------------------------------------------------------------------------
// Choices and answers run together

TEST(QuestionTextAutoFormatter, SplitJoinedAnswersPutsChoicesAndAnswersOnOwnLines) {
    const std::vector<TextCase> cases = {
        {"Pick one: A. x B. y C. z D. w", "Pick one:\nA. x\nB. y\nC. z\nD. w"},
        {"Plan A. The rest", "Plan\nA. The rest"},
        // Only A to D are split off.
        {"x A. y E. z", "x\nA. y E. z"},
        // Choice markers are case-sensitive.
        {"a. x b. y", "a. x b. y"},
        {"A.x B.y", "A.x B.y"},
        // White space over several lines becomes one break.
        {"text  \n\n  A. x", "text\nA. x"},
        {"B. y Answer: B", "B. y\nAnswer: B"},
        // The answer keyword ignores case; its label must be A to D.
        {"y answer: c", "y\nanswer: c"},
        {"y ANSWER:d", "y\nANSWER:d"},
        {"y Answer: E", "y Answer: E"},
        // At the start of the text the first character that is not a
        // line feed is kept in front of the break.
        {"\n  A. x", "\n \nA. x"},
        {"  A. x", " \nA. x"},
        {" A. x", " A. x"},
    };
    expectEach(&F::splitJoinedAnswers, cases);
}

// ---------------------------------------------------------------------------
// Solution-only blocks

TEST(QuestionTextAutoFormatter, IsSolutionOnlyQuestionBlock) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"Q: 1 x\nAnswer: See the solution below\nSolution: y", true},
        {"Q: 1 x\nAnswer: AB\nExplanation: y", true},
        {"Answer: AB\nExplanation: y", true},
        {"Q: 1 x\nAnswer: A, C\nExplanation: y", false},
        {"Q: 1 x\nAnswer: A,B\nExplanation: y", false},
        // With case ignored, lower-case letters are letters of an answer too.
        {"Q: 1 x\nAnswer: b\nExplanation: y", false},
        // An answer line that only points to the solution wins over a letter answer.
        {"Q: 1 x\nAnswer: A\nanswer: see explanation\nExplanation: y", true},
        // All three conditions must hold.
        {"Q: 1 x\nAnswer: AB", false},
        {"Q: 1 x\nExplanation: y", false},
        // Case ignored, indentation and white space before the colon allowed.
        {"Q: 1 x\n  answer :  ab\n  SOLUTION : y", true},
        // The two phrases count anywhere, across line breaks too.
        {"Q: 1 x see the solution below\nAnswer: AB", true},
        {"Q: 1 x\nAnswer: AB\nSee  the\nsolution below", true},
        {"Q: 1 x\nAnswer: AB (See explanation)", true},
        // The keywords must begin a line.
        {"Q: 1 x\nAnswer: AB\nThe Explanation: y", false},
        {"Q: 1 x The Answer: AB\nExplanation: y", false},
        // The Kelvin sign is neither an ASCII letter nor a word character.
        {"Q: 1 x\nAnswer: \u212A\nExplanation: y", true},
        {"Q: 1 x\nAnswer: K\nExplanation: y", false},
    };
    for (const auto& [block, expected] : cases) {
        EXPECT_EQ(F::isSolutionOnlyQuestionBlock(block), expected)
            << "block: " << ::testing::PrintToString(block);
    }
}

TEST(QuestionTextAutoFormatter, RemoveSolutionOnlyQuestionBlocks) {
    const std::vector<TextCase> cases = {
        // The block runs from its header line to the next question.
        {"Intro\nQ: 1 a\nAnswer: AB\nExplanation: x\nQ: 2 b\nAnswer: A",
         "Intro\n\nQ: 2 b\nAnswer: A"},
        // The blank lines before a header belong to its block.
        {"Intro\n\n\nQ: 1 a\nAnswer: AB\nSolution: x", "Intro\n\n"},
        // Case ignored, indented header, a block over several lines; it ends
        // where only white space leads to the next header.
        {"x\n  question no: 7\nAnswer: See the solution below\nmore\n\nQuestion no: 8 keep\n"
         "Answer: A\nExplanation: y",
         "x\n\n\nQuestion no: 8 keep\nAnswer: A\nExplanation: y"},
        // An unnumbered question line ends the block as well.
        {"Q: 1 a\nAnswer: AB\nExplanation: x\nQ: unnumbered\nAnswer: A\n",
         "\nQ: unnumbered\nAnswer: A\n"},
        {"Q: 1 a\nAnswer: AB\nExplanation: x\n\n  Question 2: b\nAnswer: A\n",
         "\n\n  Question 2: b\nAnswer: A\n"},
        // Only numbered headers start a block.
        {"Question 3: a\nAnswer: AB\nExplanation: x", "Question 3: a\nAnswer: AB\nExplanation: x"},
        {"Q: 12a\nAnswer: AB\nExplanation: x", "Q: 12a\nAnswer: AB\nExplanation: x"},
        // The Kelvin sign is no word character: the number still ends at a boundary.
        {"Q: 12\u212A\nAnswer: AB\nExplanation: x", "\n"},
        {"Q: 1 a\r\nAnswer: AB\r\nSolution: x\r\n", "\n"},
    };
    expectEach(&F::removeSolutionOnlyQuestionBlocks, cases);
}

// ---------------------------------------------------------------------------
// Explanations

TEST(QuestionTextAutoFormatter, RemoveExplanationsKeepsAnswersAndCutsExplanations) {
    const std::vector<TextCase> cases = {
        {"QUESTION NO: 1\nWhich?\nAnswer: B\nExplanation: UDP.\n\nQUESTION NO: 2\nNext?",
         "QUESTION NO: 1\nWhich?\nAnswer: B\n\nQUESTION NO: 2\nNext?"},
        {"Answer: A, C Explanation: because\nQ: 2 x", "Answer: A, C\nQ: 2 x"},
        // Case ignored; the cut runs over lines up to the next question.
        {"Answer: a\nexplanation: one\ntwo\n\nQ: 2 x", "Answer: a\n\nQ: 2 x"},
        {"  Answer: A\n\n  Explanation : x", "  Answer: A\n"},
        // Any other explanation is cut from its line on.
        {"Answer: AB\nExplanation: x\ny\nQ: 3 z", "Answer: AB\nQ: 3 z"},
        {"Answer: AB\n\n  EXPLANATION : x\nQ: 3 z", "Answer: AB\nQ: 3 z"},
        {"Answer: C\nExplanation: x\nmore\nA. not a choice", "Answer: C\n"},
        {"The Explanation: x\nA. y", "The Explanation: x\nA. y"},
        // The Kelvin sign is no answer letter.
        {"Answer: \u212A Explanation: x", "Answer: \u212A Explanation: x"},
        // A question line in the parser's layout, any case, ends the cut too.
        {"Answer: A\nExplanation: x\n  question 2: y\nA. 1", "Answer: A\n  question 2: y\nA. 1"},
        {"Answer: A\nExplanation: x\nQ: y\nA. 1", "Answer: A\nQ: y\nA. 1"},
        // ... but only at the start of a line.
        {"Answer: A\nExplanation: see Question 4\nQ: next", "Answer: A\nQ: next"},
        // Solution-only blocks go first, with their explanation in them.
        {"Q: 1 a\nAnswer: AB\nExplanation: x\nQ: 2 b\nAnswer: A\nExplanation: y",
         "\nQ: 2 b\nAnswer: A\n"},
        {"a\r\nExplanation: x\r\n", "a\n"},
    };
    expectEach(&F::removeExplanations, cases);
}

TEST(QuestionTextAutoFormatter, ExplanationsInTheParsersLayoutEndAtTheNextQuestion) {
    const std::string bank = readFixture("bank_unnumbered_q.txt");
    EXPECT_EQ(F::removeExplanations(bank),
              "Q: Which protocol is connectionless?\n"
              "A. TCP\n"
              "B. UDP\n"
              "Answer: B\n"
              "Q: Which port does DNS use?\n"
              "A. 53\n"
              "B. 80\n"
              "Answer: A\n"
              "\n"
              "Question: Which device forwards frames by MAC address?\n"
              "A. Hub\n"
              "B. Switch\n"
              "Answer: B\n"
              "\n"
              "Q: Which two are transport protocols? A. TCP B. IP C. UDP D. ICMP\n"
              "Answer: A, C\n"
              "question 7: What does a TTL stop?\n"
              "A. Loops\n"
              "B. Congestion\n"
              "Answer: A\n");
}

// ---------------------------------------------------------------------------
// Separators, blocks and the whole pipeline

TEST(QuestionTextAutoFormatter, ForceQuestionSeparators) {
    const std::vector<TextCase> cases = {
        {"Q: 1 a\nAnswer: A\nQ: 2 b\nAnswer: B", "Q: 1 a\nAnswer: A\n\nQ: 2 b\nAnswer: B\n"},
        {"Answer: a, c\n   Q:3", "Answer: a, c\n\nQ:3\n"},
        // An answer line of letters is parted from the header below it even where
        // the header has no word boundary after its number.
        {"x\nanswer: b\nq: 3x", "x\nanswer: b\n\nq: 3x\n"},
        // Case ignored; the header loses its indentation.
        {"Q: 1 a\n\n\n\n   q: 2 b", "Q: 1 a\n\nq: 2 b\n"},
        {"x\n \t\n Q: 2", "x\n\nQ: 2\n"},
        // Unnumbered questions and headers inside a line are left alone.
        {"Answer: A\nQ: b", "Answer: A\nQ: b\n"},
        {"x Q: 3", "x Q: 3\n"},
        {"a\nQ: 3a", "a\nQ: 3a\n"},
        {"  text  \n\n\n\nmore  ", "text\n\nmore\n"},
        {"Q: 1 a\nAnswer: A Explanation: x\nQ: 2 b", "Q: 1 a\nAnswer: A\n\nQ: 2 b\n"},
        {"", "\n"},
    };
    expectEach(&F::forceQuestionSeparators, cases);
}

TEST(QuestionTextAutoFormatter, ReformatQuestionBlockBuildsTheQuestionLayout) {
    const std::vector<TextCase> cases = {
        {"Which? A. x B. y\nAnswer: A", "Q: Which?\nA. x\nB. y\nAnswer: A"},
        {"  Just a question\n  on two lines  ", "Q: Just a question\non two lines"},
        {"A. x B. y\nAnswer: B", "Q:\nA. x\nB. y\nAnswer: B"},
        {"", "Q:"},
        {"   \n  ", "Q:"},
        {"Which?\nAnswer: A\nExplanation: x A. y", "Q: Which?\nAnswer: A"},
        {"12 servers?\n\n\nA. yes B. no Answer: A", "Q: 12 servers?\nA. yes\nB. no\nAnswer: A"},
    };
    expectEach(&F::reformatQuestionBlock, cases);
}

TEST(QuestionTextAutoFormatter, ConvertText) {
    const std::vector<TextCase> cases = {
        {"", "\n"},
        // The worked example: explanation cut, choices split, blocks joined.
        {"QUESTION NO: 1\nWhich protocol is connectionless? A. TCP B. UDP C. FTP D. SSH\n"
         "Answer: B\nExplanation: UDP sets up no connection.\n\nQUESTION NO: 2\nWhat? A. a "
         "B. b\nAnswer: A",
         "Q: Which protocol is connectionless?\nA. TCP\nB. UDP\nC. FTP\nD. SSH\nAnswer: B\n\n"
         "Q: What?\nA. a\nB. b\nAnswer: A\n"},
        // Case ignored, a body over several lines, Windows and old Mac line ends.
        {"question no: 4\nbody A. x\r\nanswer: a", "Q: body\nA. x\nanswer: a\n"},
        {"QUESTION NO: 1\rWhat? A. x\rAnswer: A", "Q: What?\nA. x\nAnswer: A\n"},
        // A header counts inside a line too, but not with text after its number.
        {"Intro QUESTION NO: 1\nWhat? A. x\nAnswer: A", "Intro\n\nQ: What?\nA. x\nAnswer: A\n"},
        {"QUESTION NO: 1\nFirst?\nA. x\nAnswer: A\nQUESTION NO: 5 What is\nA. y\nAnswer: A",
         "Q: First?\nA. x\nAnswer: A\nQUESTION NO: 5 What is\nA. y\nAnswer: A\n"},
        // Text before the first header stays, trimmed, as a piece of its own.
        {"  Intro  \n\nQUESTION NO: 1\nWhat?\nA. x\nAnswer: A",
         "Intro\n\nQ: What?\nA. x\nAnswer: A\n"},
        {"QUESTION NO: 1\nJust text\nmore", "Q: Just text\nmore\n"},
        // Trailing spaces go before choices are split: "D." at the end of the
        // text is no choice marker.
        {"Pick x D. ", "Pick x D.\n"},
        // A solution-only block disappears before the blocks are cut out.
        {"QUESTION NO: 1\nDrag.\nAnswer: See the solution below\nSolution: x\n\n"
         "QUESTION NO: 2\nWhat? A. x\nAnswer: A",
         "Q: What?\nA. x\nAnswer: A\n"},
        // An explanation goes before its choice-like words could be split off.
        {"QUESTION NO: 1\nWhat? A. x B. y\nAnswer: A\nExplanation: B. is wrong, C. is right",
         "Q: What?\nA. x\nB. y\nAnswer: A\n"},
        // Without a header the text is only cleaned; the explanation that the
        // split brings to the start of a line is cut by the final clean-up.
        {"Q: 1 Pick A. x B. y Answer: A Explanation: z\nQ: 2 Next A. x B. y Answer: B",
         "Q: 1 Pick\nA. x\nB. y\nAnswer: A\n\nQ: 2 Next\nA. x\nB. y\nAnswer: B\n"},
    };
    expectEach(&F::convertText, cases);
}

TEST(QuestionTextAutoFormatter, ConvertsAWindowsDumpWithByteOrderMark) {
    // Question 3 points to a solution and question 4 has an explanation but
    // joined letters: both go. "QUESTION NO: 5 Which..." is no block header and
    // stays in the body of question 2; "E." stays on the line of "D.".
    EXPECT_EQ(F::convertText(readFixture("bank_windows_bom.txt")),
              "Network+ practice dump (exported)\n"
              "Version 2.1\n"
              "\n"
              "Q: Which protocol is connectionless?\n"
              "A. TCP\n"
              "B. UDP\n"
              "C. FTP\n"
              "D. SSH\n"
              "Answer: B\n"
              "\n"
              "Q: Which TWO are private address ranges? (Choose two.)\n"
              "A. 10.0.0.0/8\n"
              "B. 8.8.8.0/24\n"
              "C. 192.168.0.0/16\n"
              "D. 1.1.1.0/24 E. 100.64.0.0/10\n"
              "Answer: A, C\n"
              "\n"
              "QUESTION NO: 5 Which layer does a switch work at?\n"
              "A. Layer 1\n"
              "B. Layer 2\n"
              "Answer: B\n"
              "\n"
              "Q: Which command shows the routing table?\n"
              "A. show ip route\n"
              "B. show vlan\n"
              "C. show arp\n"
              "D. show run\n"
              "answer: a\n");
}

TEST(QuestionTextAutoFormatter, ConvertsAnUnnumberedBankWithoutLosingQuestions) {
    EXPECT_EQ(F::convertText(readFixture("bank_unnumbered_q.txt")),
              "Q: Which protocol is connectionless?\n"
              "A. TCP\n"
              "B. UDP\n"
              "Answer: B\n"
              "Q: Which port does DNS use?\n"
              "A. 53\n"
              "B. 80\n"
              "Answer: A\n"
              "\n"
              "Question: Which device forwards frames by MAC address?\n"
              "A. Hub\n"
              "B. Switch\n"
              "Answer: B\n"
              "\n"
              "Q: Which two are transport protocols?\n"
              "A. TCP\n"
              "B. IP\n"
              "C. UDP\n"
              "D. ICMP\n"
              "Answer: A, C\n"
              "question 7: What does a TTL stop?\n"
              "A. Loops\n"
              "B. Congestion\n"
              "Answer: A\n");
}

TEST(QuestionTextAutoFormatter, ConvertsANumberedQBank) {
    // Question 3 points to an explanation and question 5 has joined letters and a
    // solution: both go. Indentation, trailing white space and blank runs go too.
    EXPECT_EQ(F::convertText(readFixture("bank_numbered_q.txt")),
              "Practice set B\n"
              "\n"
              "Q: 1 Which protocol resolves names?\n"
              "A. DNS\n"
              "B. DHCP\n"
              "C. ARP\n"
              "D. NTP\n"
              "Answer: A\n"
              "\n"
              "Q: 2 Which TWO are routing protocols?\n"
              "A. OSPF\n"
              "B. HTTP\n"
              "C. BGP\n"
              "D. FTP\n"
              "Answer: A, C\n"
              "\n"
              "Q: 4 Which layer is IP on?\n"
              "A. 2\n"
              "B. 3\n"
              "C. 4\n"
              "D. 7\n"
              "Answer: B\n"
              "\n"
              "Q: 6 Which device separates collision domains?\n"
              "A. Hub\n"
              "B. Switch\n"
              "Answer: B\n");
}

TEST(QuestionTextAutoFormatter, HugeWhiteSpaceRunsGiveTheSameResultAsSmallOnes) {
    auto repeat = [](std::string_view s, std::size_t n) {
        std::string out;
        for (std::size_t i = 0; i < n; ++i) {
            out += s;
        }
        return out;
    };
    const std::string between = "QUESTION NO: 1\nWhat? A. x B. y\nAnswer: A\nExplanation: z\n";
    const std::string tail = "QUESTION NO: 2\nNext?" + repeat(" ", 300000) + "A. x\nAnswer: A";
    const std::string small = between + repeat("  \n", 2) + tail;
    const std::string large = between + repeat("  \n", 200000) + tail;
    EXPECT_EQ(F::convertText(large), F::convertText(small));
    EXPECT_EQ(F::convertText(small),
              "Q: What?\nA. x\nB. y\nAnswer: A\n\nQ: Next?\nA. x\nAnswer: A\n");
}

// ---------------------------------------------------------------------------
// The patterns as written
//
// The formatter runs several patterns in a linear form of its own: as written
// they rescan runs of white space from every position inside them. Here the
// steps are rebuilt from the written patterns, run through Regex::replaceAll,
// and compared with the formatter on the fixtures and on generated texts.

// [A-Z] with case ignored means ASCII letters only.
std::string asciiLetters(std::string pattern) {
    const std::string letters = "[A-Z]";
    for (std::size_t at = pattern.find(letters); at != std::string::npos;
         at = pattern.find(letters, at)) {
        pattern.replace(at, letters.size(), "(?-i:[A-Za-z])");
    }
    return pattern;
}

class WrittenPatterns {
public:
    // `questionLinesEndBlocks`: whether a question line without a number ends an
    // explanation cut or a numbered block, or only the next numbered header does.
    explicit WrittenPatterns(bool questionLinesEndBlocks)
        : blockEnd_(std::string("(?=") + kHeader +
                    (questionLinesEndBlocks ? R"(|^\s*(?:Q:|Question))" : "") + R"(|\z))"),
          block_(kHeader + std::string(".*?") + blockEnd_, kM | kS | kI),
          answerExplanation_(
              asciiLetters(R"(^(\s*Answer:\s*[A-Z](?:\s*,\s*[A-Z])*)\s+Explanation\s*:.*?)") +
                  blockEnd_,
              kM | kS | kI),
          explanation_(R"(^\s*Explanation\s*:.*?)" + blockEnd_, kM | kS | kI) {}

    bool isSolutionOnlyQuestionBlock(std::string_view block) const {
        static const Regex answer(R"(^\s*Answer\s*:)", kM | kI);
        static const Regex explanation(
            R"(^\s*(?:Explanation|Solution)\s*:|See\s+the\s+solution\s+below|See\s+explanation)",
            kM | kI);
        static const Regex letters(asciiLetters(R"(^\s*Answer\s*:\s*[A-Z](?:\s*,\s*[A-Z])*\b)"),
                                   kM | kI);
        static const Regex pointer(
            R"(^\s*Answer\s*:\s*(?:See\s+the\s+solution\s+below|See\s+explanation))", kM | kI);
        return answer.test(block) && explanation.test(block) &&
               (!letters.test(block) || pointer.test(block));
    }

    std::string removeSolutionOnlyQuestionBlocks(std::string_view text) const {
        return block_.replaceAll(F::normalizeNewlines(text), [this](const RegexMatch& m) {
            return isSolutionOnlyQuestionBlock(m.group()) ? std::string("\n")
                                                          : std::string(m.group());
        });
    }

    std::string removeExplanations(std::string_view text) const {
        const std::string t = removeSolutionOnlyQuestionBlocks(F::normalizeNewlines(text));
        return explanation_.replaceAll(answerExplanation_.replaceAll(t, "$1\n"), "");
    }

    std::string splitJoinedAnswers(std::string_view text) const {
        static const Regex choice(R"(([^\n])\s+(?=[A-D]\.\s))");
        static const Regex answer(R"(([^\n])\s+(?=Answer:\s*[A-D]))", kI);
        return answer.replaceAll(choice.replaceAll(text, "$1\n"), "$1\n");
    }

    std::string forceQuestionSeparators(std::string_view text) const {
        static const Regex answerBeforeHeader(
            asciiLetters(R"(^(Answer:\s*[A-Z](?:\s*,\s*[A-Z])*)\s*\n\s*(Q:\s*\d+))"), kM | kI);
        static const Regex headerIndent(R"(\n\s*(?=Q:\s*\d+\b))", kI);
        std::string t = F::cleanTrailingSpaces(removeExplanations(F::normalizeNewlines(text)));
        t = headerIndent.replaceAll(answerBeforeHeader.replaceAll(t, "$1\n\n$2"), "\n\n");
        return text::trim(F::cleanTrailingSpaces(F::collapseExcessBlankLines(t))) + "\n";
    }

    std::string reformatQuestionBlock(std::string_view body) const {
        std::string t = text::trim(removeExplanations(body));
        t = F::collapseExcessBlankLines(F::fixAnswerSpacing(splitJoinedAnswers(t)));
        const auto [question, rest] = F::splitQuestionAndRest(t);
        if (question.empty()) {
            return rest.empty() ? "Q:" : "Q:\n" + rest;
        }
        return rest.empty() ? "Q: " + question : "Q: " + question + "\n" + rest;
    }

    std::string convertText(std::string_view text) const {
        static const Regex questionNo(
            R"(QUESTION\s+NO:\s*(\d+)\s*\n(.*?)(?=\nQUESTION\s+NO:\s*\d+\s*\n|\z))", kI | kS);
        const std::string t =
            F::cleanTrailingSpaces(removeExplanations(F::normalizeNewlines(text)));
        const std::vector<RegexMatch> blocks = questionNo.findAll(t);
        if (blocks.empty()) {
            return forceQuestionSeparators(splitJoinedAnswers(t));
        }
        std::vector<std::string> pieces;
        std::size_t end = 0;
        for (const RegexMatch& m : blocks) {
            pieces.push_back(text::trim(std::string_view(t).substr(end, m.start() - end)));
            pieces.push_back(reformatQuestionBlock(m.group(2)));
            end = m.end();
        }
        pieces.push_back(text::trim(std::string_view(t).substr(end)));
        std::string joined;
        for (const std::string& piece : pieces) {
            if (!piece.empty()) {
                joined += joined.empty() ? "" : "\n\n";
                joined += piece;
            }
        }
        return forceQuestionSeparators(joined);
    }

private:
    static constexpr const char* kHeader = R"(^\s*(?:Q:\s*\d+|QUESTION\s+NO:\s*\d+)\b)";

    std::string blockEnd_;
    Regex block_;
    Regex answerExplanation_;
    Regex explanation_;
};

void expectSameAsWritten(const WrittenPatterns& written, const std::string& text) {
    const std::string shown = ::testing::PrintToString(text);
    EXPECT_EQ(F::isSolutionOnlyQuestionBlock(text), written.isSolutionOnlyQuestionBlock(text))
        << shown;
    EXPECT_EQ(F::removeSolutionOnlyQuestionBlocks(text),
              written.removeSolutionOnlyQuestionBlocks(text))
        << shown;
    EXPECT_EQ(F::removeExplanations(text), written.removeExplanations(text)) << shown;
    EXPECT_EQ(F::splitJoinedAnswers(text), written.splitJoinedAnswers(text)) << shown;
    EXPECT_EQ(F::forceQuestionSeparators(text), written.forceQuestionSeparators(text)) << shown;
    EXPECT_EQ(F::reformatQuestionBlock(text), written.reformatQuestionBlock(text)) << shown;
    EXPECT_EQ(F::convertText(text), written.convertText(text)) << shown;
}

const std::vector<std::string> kFixtures = {"bank_windows_bom.txt", "bank_unnumbered_q.txt",
                                            "bank_numbered_q.txt"};

TEST(QuestionTextAutoFormatter, FindsWhatTheWrittenPatternsFindOnTheFixtures) {
    const WrittenPatterns written(true);
    for (const std::string& name : kFixtures) {
        SCOPED_TRACE(name);
        expectSameAsWritten(written, readFixture(name));
    }
}

// Texts made of pieces that the patterns react to, white space above all.
std::vector<std::string> generatedTexts(const std::vector<std::string>& pieces, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<std::string> texts;
    for (int i = 0; i < 1500; ++i) {
        std::string t;
        const std::size_t length = random() % 48;
        for (std::size_t j = 0; j < length; ++j) {
            t += pieces[random() % pieces.size()];
        }
        texts.push_back(std::move(t));
    }
    return texts;
}

TEST(QuestionTextAutoFormatter, FindsWhatTheWrittenPatternsFindOnGeneratedTexts) {
    const WrittenPatterns written(true);
    const std::vector<std::vector<std::string>> pieceSets = {
        {"Q:",
         "Q: ",
         "q:",
         "Question",
         "QUESTION NO:",
         "QUESTION NO: ",
         "\n",
         "\n",
         " ",
         "  ",
         "\t",
         "1",
         "12",
         "7a",
         "A",
         "a",
         "A.",
         "A. ",
         "B. ",
         "D. ",
         "E. ",
         "Answer:",
         "Answer: ",
         "answer:",
         "ANSWER : ",
         "Explanation:",
         "Solution:",
         "See the solution below",
         "See explanation",
         ",",
         ", ",
         "x",
         "word ",
         "\r\n",
         "\r",
         "\u00A0",
         "\u212A",
         "\uFEFF",
         "AB",
         "Answer: A",
         "Explanation: because\n",
         "QUESTION NO: 1\n",
         "Q: 10)"},
        {"\n",
         "\n",
         "\n",
         " ",
         " ",
         "\t",
         "\u3000",
         "A. ",
         "B.\n",
         "D.",
         "Answer: A",
         "Answer:",
         "answer:b",
         "Q: 1",
         "Q:",
         "q: 22x",
         "Question",
         "QUESTION NO: 4",
         "QUESTION NO: 4\n",
         "x",
         "Explanation:",
         "Solution:",
         "See explanation",
         ",",
         "A"},
    };
    unsigned seed = 1;
    for (const std::vector<std::string>& pieces : pieceSets) {
        for (const std::string& text : generatedTexts(pieces, seed++)) {
            expectSameAsWritten(written, text);
            if (HasFailure()) {
                return;
            }
        }
    }
}

TEST(QuestionTextAutoFormatter, NumberedDumpGivesTheWrittenResult) {
    // Only a question line inside a numbered block tells the two readings apart.
    const WrittenPatterns asWritten(false);
    for (const std::string name : {"bank_windows_bom.txt", "bank_numbered_q.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(F::convertText(readFixture(name)), asWritten.convertText(readFixture(name)));
    }
    // In the parser's layout the written reading loses every question after the
    // first explanation; the formatter keeps them (see the tests above).
    const std::string bank = readFixture("bank_unnumbered_q.txt");
    EXPECT_EQ(asWritten.removeExplanations(bank),
              "Q: Which protocol is connectionless?\nA. TCP\nB. UDP\nAnswer: B\n");
}

} // namespace
} // namespace orvanta
