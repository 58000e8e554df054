#include "app/model/exam.h"
#include "app/results/answer_line.h"
#include "app/results/item_analysis.h"
#include "tests/results/sample_attempts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace orvanta {
namespace {

using test_support::Answer;
using test_support::attempt;
using test_support::fourByThree;
using test_support::right;
using test_support::wrong;

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr double kTolerance = 1e-6;

ItemAnalysis analyse(const std::vector<ResultRecord>& records, bool all = true) {
    ItemAnalysisOptions options;
    options.examTitle = "Algebra";
    options.allAttempts = all;
    return analyseItems(records, options);
}

TEST(ItemAnalysis, ComputesTheStatisticsOfASmallExamByHand) {
    const ItemAnalysis a = analyse(fourByThree());

    EXPECT_EQ(a.exam.attempts, 4u);
    EXPECT_EQ(a.exam.questions, 3u);
    EXPECT_NEAR(*a.exam.meanScore, 1.5, kTolerance);
    EXPECT_NEAR(*a.exam.medianScore, 1.5, kTolerance);
    EXPECT_NEAR(*a.exam.standardDeviation, std::sqrt(1.25), kTolerance);
    EXPECT_NEAR(*a.exam.meanPercent, 50.0, kTolerance);
    EXPECT_NEAR(*a.exam.kr20, 0.75, kTolerance);
    EXPECT_THAT(a.exam.histogram, ElementsAre(1, 0, 0, 1, 0, 0, 1, 0, 0, 1));
    EXPECT_FALSE(a.exam.passMark);
    EXPECT_EQ(a.groupSize, 1u);

    ASSERT_EQ(a.items.size(), 3u);
    const double facility[] = {0.75, 0.5, 0.25};
    const double discrimination[] = {3 / std::sqrt(33.0), 4 / std::sqrt(32.0), 3 / std::sqrt(33.0)};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a.items[i].number, static_cast<std::int64_t>(i + 1));
        EXPECT_EQ(a.items[i].attempts, 4u);
        EXPECT_EQ(a.items[i].text, "Question text " + std::to_string(i + 1));
        EXPECT_NEAR(a.items[i].facility, facility[i], kTolerance);
        EXPECT_NEAR(*a.items[i].discrimination, discrimination[i], kTolerance);
    }

    // i2: A by u1, u2; B by u3; C by u4 (the bottom group).
    const auto& options = a.items[1].options;
    ASSERT_EQ(options.size(), 3u);
    EXPECT_EQ(options[0].label, "A");
    EXPECT_TRUE(options[0].correct);
    EXPECT_FALSE(options[2].correct);
    EXPECT_EQ(options[0].chosen, 2u);
    EXPECT_NEAR(options[0].share, 0.5, kTolerance);
    EXPECT_NEAR(options[1].share, 0.25, kTolerance);
    EXPECT_NEAR(*options[0].topShare, 1.0, kTolerance);
    EXPECT_NEAR(*options[0].bottomShare, 0.0, kTolerance);
    EXPECT_NEAR(*options[2].bottomShare, 1.0, kTolerance);

    EXPECT_THAT(a.items[0].flags, ElementsAre("Option C never chosen"));
    EXPECT_THAT(a.items[1].flags, IsEmpty());
    EXPECT_THAT(a.items[2].flags, ElementsAre("Option C never chosen"));
}

// Each flag, on hand-made items.
//   4 attempts x 4 true/false items (A correct, B wrong):
//   attempt  i1 i2 i3 i4 | score
//   a1        1  0  1  1 |   3      top
//   a2        1  0  0  1 |   2
//   a3        1  0  1  0 |   2
//   a4        1  0  0  0 |   1      bottom
//   i1: facility 1 (> 0.95): too easy, no variance so no discrimination, B never chosen
//   i2: facility 0 (< 0.2): too hard, no discrimination, A never chosen
//   i3: x 1,0,1,0  y 2,2,1,1: nSxy - SxSy = 4*3 - 2*6 = 0, r = 0 (< 0.15)
//   i4: x 1,1,0,0  y 2,1,2,1: 4*3 - 2*6 = 0, r = 0
// And negative discrimination with a misleading option:
//   4 attempts x 4 items; i1 has options A-D, the others A, B:
//   attempt  i1    i2 i3 i4 | score
//   u1       0 (B)  1  1  1 |   3     top
//   u2       0 (B)  1  1  0 |   2
//   u3       1 (A)  0  0  0 |   1
//   u4       0 (C)  0  0  0 |   0     bottom
//   i1: x 0,0,1,0  y 3,2,0,0: (4*0 - 1*5) / sqrt((4 - 1)(4*13 - 25)) = -5 / 9
//       B: top 1/1, bottom 0/1: draws the strong candidates; D never chosen
TEST(ItemAnalysis, FlagsQuestionsAndOptions) {
    Answer tfRight{{"A"}, {"A"}, {"A", "B"}, "truefalse"};
    Answer tfWrong{{"B"}, {"A"}, {"A", "B"}, "truefalse"};
    const ItemAnalysis flags = analyse({
        attempt("a1", "2024-03-01 10:00:00", {tfRight, tfWrong, tfRight, tfRight}),
        attempt("a2", "2024-03-01 10:01:00", {tfRight, tfWrong, tfWrong, tfRight}),
        attempt("a3", "2024-03-01 10:02:00", {tfRight, tfWrong, tfRight, tfWrong}),
        attempt("a4", "2024-03-01 10:03:00", {tfRight, tfWrong, tfWrong, tfWrong}),
    });
    ASSERT_EQ(flags.items.size(), 4u);
    EXPECT_THAT(flags.items[0].flags, ElementsAre("Too easy", "Option B never chosen"));
    EXPECT_FALSE(flags.items[0].discrimination);
    EXPECT_THAT(flags.items[1].flags, ElementsAre("Too hard", "Option A never chosen"));
    EXPECT_FALSE(flags.items[1].discrimination);
    EXPECT_NEAR(*flags.items[2].discrimination, 0.0, kTolerance);
    EXPECT_THAT(flags.items[2].flags, ElementsAre("Does not discriminate"));
    EXPECT_THAT(flags.items[3].flags, ElementsAre("Does not discriminate"));

    const std::vector<std::string> four = {"A", "B", "C", "D"};
    const Answer two{{"A"}, {"A"}, {"A", "B"}};
    const Answer twoWrong{{"B"}, {"A"}, {"A", "B"}};
    const ItemAnalysis misleading = analyse({
        attempt("u1", "2024-03-01 10:00:00", {{{"B"}, {"A"}, four}, two, two, two}),
        attempt("u2", "2024-03-01 10:01:00", {{{"B"}, {"A"}, four}, two, two, twoWrong}),
        attempt("u3", "2024-03-01 10:02:00", {{{"A"}, {"A"}, four}, twoWrong, twoWrong, twoWrong}),
        attempt("u4", "2024-03-01 10:03:00", {{{"C"}, {"A"}, four}, twoWrong, twoWrong, twoWrong}),
    });
    const ItemStatistics& i1 = misleading.items[0];
    EXPECT_NEAR(*i1.discrimination, -5.0 / 9.0, kTolerance);
    EXPECT_NEAR(i1.facility, 0.25, kTolerance);
    EXPECT_THAT(i1.flags,
                ElementsAre("Negative discrimination", "Option B draws the strong candidates",
                            "Option D never chosen"));
}

// Degenerate data gives no statistic rather than a NaN.
//   one attempt of 2 items, 1 right: mean = median = 1, SD 0, no KR-20 (no
//   variance), no discrimination (one attempt), no groups.
//   3 attempts all right on 2 items: mean 2, SD 0, no KR-20, both too easy.
TEST(ItemAnalysis, LeavesUndefinedStatisticsEmpty) {
    ItemAnalysisOptions otherExam;
    otherExam.examTitle = "algebra"; // titles match exactly
    const ItemAnalysis nothing =
        analyseItems({attempt("u1", "2024-01-01 00:00:00", {right()})}, otherExam);
    EXPECT_EQ(nothing.exam.attempts, 0u);
    EXPECT_FALSE(nothing.exam.meanScore);
    EXPECT_FALSE(nothing.exam.medianScore);
    EXPECT_FALSE(nothing.exam.standardDeviation);
    EXPECT_FALSE(nothing.exam.kr20);
    EXPECT_THAT(nothing.items, IsEmpty());

    const ItemAnalysis one = analyse({attempt("u1", "2024-01-01 00:00:00", {right(), wrong()})});
    EXPECT_EQ(one.exam.attempts, 1u);
    EXPECT_NEAR(*one.exam.meanScore, 1.0, kTolerance);
    EXPECT_NEAR(*one.exam.medianScore, 1.0, kTolerance);
    EXPECT_NEAR(*one.exam.standardDeviation, 0.0, kTolerance);
    EXPECT_FALSE(one.exam.kr20);
    EXPECT_EQ(one.groupSize, 0u);
    ASSERT_EQ(one.items.size(), 2u);
    EXPECT_FALSE(one.items[0].discrimination);
    EXPECT_FALSE(one.items[0].options[0].topShare);

    const ItemAnalysis allRight = analyse({
        attempt("u1", "2024-01-01 00:00:00", {right(), right()}),
        attempt("u2", "2024-01-01 00:00:01", {right(), right()}),
        attempt("u3", "2024-01-01 00:00:02", {right(), right()}),
    });
    EXPECT_NEAR(*allRight.exam.meanScore, 2.0, kTolerance);
    EXPECT_NEAR(*allRight.exam.standardDeviation, 0.0, kTolerance);
    EXPECT_FALSE(allRight.exam.kr20);
    for (const ItemStatistics& item : allRight.items) {
        EXPECT_FALSE(item.discrimination);
        EXPECT_EQ(item.flags.front(), "Too easy");
    }

    // A record whose details hold nothing readable is counted apart.
    ResultRecord unreadable = attempt("u4", "2024-01-01 00:00:03", {});
    unreadable.details = "plain text\n\n[1]";
    const ItemAnalysis skipped = analyse({unreadable, fourByThree()[0]});
    EXPECT_EQ(skipped.exam.attempts, 1u);
    EXPECT_EQ(skipped.exam.unreadableAttempts, 1u);
}

// Attempts of a range or in shuffled order see different questions; lines are
// matched to exam questions through the record's question numbers.
//   a1: exam questions 1, 2: right, wrong     score 1
//   a2: exam questions 3, 2: right, right     score 2
//   a3: exam questions 1, 3: wrong, wrong     score 0
//   Q1: a1 1, a3 0: facility 1/2; rests 0, 0: no variance, no discrimination
//   Q2: a1 0, a2 1: facility 1/2; rests 1, 1: none either
//   Q3: a2 1, a3 0: facility 1/2; rests 1, 0: (2*1 - 1*1) / sqrt((2-1)(2-1)) = 1
//   scores 1, 2, 0: mean 1, median 1, variance 2/3, SD 0.816497
//   KR-20: 3/2 * (1 - 3 * 0.25 / (2/3)) = -0.1875
TEST(ItemAnalysis, MatchesQuestionsSeenByOnlySomeAttempts) {
    const ItemAnalysis a = analyse({
        attempt("a1", "2024-03-01 10:00:00", {right(), wrong()}, {1, 2}),
        attempt("a2", "2024-03-01 10:01:00", {right(), right()}, {3, 2}),
        attempt("a3", "2024-03-01 10:02:00", {wrong(), wrong()}, {1, 3}),
    });
    ASSERT_EQ(a.items.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a.items[i].number, static_cast<std::int64_t>(i + 1));
        EXPECT_EQ(a.items[i].attempts, 2u);
        EXPECT_NEAR(a.items[i].facility, 0.5, kTolerance);
    }
    EXPECT_FALSE(a.items[0].discrimination);
    EXPECT_FALSE(a.items[1].discrimination);
    EXPECT_NEAR(*a.items[2].discrimination, 1.0, kTolerance);
    EXPECT_NEAR(*a.exam.meanScore, 1.0, kTolerance);
    EXPECT_NEAR(*a.exam.medianScore, 1.0, kTolerance);
    EXPECT_NEAR(*a.exam.standardDeviation, std::sqrt(2.0 / 3.0), kTolerance);
    EXPECT_NEAR(*a.exam.kr20, -0.1875, kTolerance);
}

// The list is newest first. u1's earliest attempt (score 0) counts, not the
// newer one (score 2); of two with one timestamp, the one later in the list.
TEST(ItemAnalysis, TakesTheFirstAttemptOfEachUserUnlessAllAreAsked) {
    const std::vector<ResultRecord> records = {
        attempt("u1", "2024-03-02 10:00:00", {right(), right()}),
        attempt("u2", "2024-03-01 12:00:00", {right(), wrong()}),
        attempt("u1", "2024-03-01 09:00:00", {wrong(), wrong()}),
        attempt("u3", "2024-03-01 08:00:00", {right(), right()}),
        attempt("u3", "2024-03-01 08:00:00", {wrong(), right()}),
    };
    const ItemAnalysis first = analyse(records, false);
    EXPECT_EQ(first.exam.attempts, 3u);
    // u1 0, u2 1, u3 1
    EXPECT_NEAR(*first.exam.meanScore, 2.0 / 3.0, kTolerance);
    const ItemAnalysis all = analyse(records, true);
    EXPECT_EQ(all.exam.attempts, 5u);
    EXPECT_NEAR(*all.exam.meanScore, 6.0 / 5.0, kTolerance);
}

TEST(ItemAnalysis, KeepsTheAttemptsOfThePeriod) {
    const std::vector<ResultRecord> records = {
        attempt("u1", "2024-01-15 08:00:00", {right()}),
        attempt("u2", "2024-01-31 23:59:59", {right()}),
        attempt("u3", "2024-02-01 00:00:00", {right()}),
    };
    struct Case {
        std::optional<std::string> from;
        std::optional<std::string> to;
        std::size_t attempts;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, 3},
        {"2024-01-20", std::nullopt, 2},
        // `to` as a day keeps all of that day
        {std::nullopt, "2024-01-31", 2},
        {"2024-02-01", "2024-02-01", 1},
        {"2024-01-15 08:00:00", "2024-01-15 08:00:00", 1},
        {"2024-01-15 08:00:01", "2024-01-31 23:59:58", 0},
        {"2024-03", std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.value_or("-") + " .. " + c.to.value_or("-"));
        ItemAnalysisOptions options;
        options.examTitle = "Algebra";
        options.from = c.from;
        options.to = c.to;
        EXPECT_EQ(analyseItems(records, options).exam.attempts, c.attempts);
    }
}

TEST(ItemAnalysis, FormsTopAndBottomGroupsOf27Percent) {
    // round(0.27 n), at least 1; no groups for one attempt.
    const std::pair<std::size_t, std::size_t> sizes[] = {{1, 0}, {2, 1},  {5, 1},
                                                         {7, 2}, {10, 3}, {100, 27}};
    for (const auto& [n, size] : sizes) {
        SCOPED_TRACE(n);
        std::vector<ResultRecord> records;
        for (std::size_t i = 0; i < n; ++i) {
            records.push_back(attempt("u" + std::to_string(i), "2024-01-01", {right()}));
        }
        EXPECT_EQ(analyse(records).groupSize, size);
    }

    // Four attempts with one score (all wrong), each choosing another option:
    // ties go by timestamp, so the earliest is the top group and the latest the
    // bottom, whatever the list order.
    const std::vector<std::string> options = {"A", "B", "C", "D", "E"};
    const ItemAnalysis tied = analyse({
        attempt("w", "2024-01-01 10:03:00", {{{"E"}, {"A"}, options}}),
        attempt("x", "2024-01-01 10:00:00", {{{"B"}, {"A"}, options}}),
        attempt("y", "2024-01-01 10:02:00", {{{"D"}, {"A"}, options}}),
        attempt("z", "2024-01-01 10:01:00", {{{"C"}, {"A"}, options}}),
    });
    const auto& shares = tied.items[0].options;
    ASSERT_EQ(shares.size(), 5u);
    const double top[] = {0, 1, 0, 0, 0};
    const double bottom[] = {0, 0, 0, 0, 1};
    for (std::size_t o = 0; o < 5; ++o) {
        SCOPED_TRACE(shares[o].label);
        EXPECT_NEAR(*shares[o].topShare, top[o], kTolerance);
        EXPECT_NEAR(*shares[o].bottomShare, bottom[o], kTolerance);
    }
}

// With the exam: its texts, tags, option order, correct answers and pass mark.
//   fourByThree facilities 3/4, 2/4, 1/4; Q1 and Q2 tagged "algebra", Q2 also
//   "geometry": algebra (3 + 2) / 8 = 0.625, geometry 2/4; "unused" has no
//   question that was answered, so no facility.
TEST(ItemAnalysis, NamesQuestionsAndTagsFromTheExam) {
    Exam exam;
    exam.title = "Algebra";
    exam.passingScorePercent = 60;
    const char* tags[][2] = {{"algebra", nullptr}, {"algebra", "geometry"}, {nullptr, nullptr}};
    for (int i = 0; i < 3; ++i) {
        Question q(QuestionType::Single, "Exam question " + std::to_string(i + 1));
        q.choices = {{"c", "x", {}, {}}, {"b", "y", {}, {}}, {"a", "z", {}, {}}};
        q.correct = {"a"};
        for (const char* tag : tags[i]) {
            if (tag != nullptr) {
                q.tags.push_back(tag);
            }
        }
        exam.questions.push_back(q);
    }
    Question unseen(QuestionType::Single, "never seen");
    unseen.tags = {"unused"};
    exam.questions.push_back(unseen);

    ItemAnalysisOptions options;
    options.examTitle = "Algebra";
    options.exam = &exam;
    const ItemAnalysis a = analyseItems(fourByThree(), options);

    EXPECT_EQ(a.exam.passMark, 60);
    EXPECT_EQ(a.items[1].text, "Exam question 2");
    EXPECT_THAT(a.items[1].tags, ElementsAre("algebra", "geometry"));
    ASSERT_EQ(a.items[1].options.size(), 3u);
    EXPECT_EQ(a.items[1].options[0].label, "C");
    EXPECT_EQ(a.items[1].options[2].label, "A");
    EXPECT_TRUE(a.items[1].options[2].correct);
    EXPECT_EQ(a.items[1].options[2].chosen, 2u);

    ASSERT_EQ(a.tags.size(), 3u);
    EXPECT_EQ(a.tags[0].tag, "algebra");
    EXPECT_EQ(a.tags[0].questions, 2u);
    EXPECT_EQ(a.tags[0].responses, 8u);
    EXPECT_NEAR(*a.tags[0].facility, 0.625, kTolerance);
    EXPECT_EQ(a.tags[1].tag, "geometry");
    EXPECT_NEAR(*a.tags[1].facility, 0.5, kTolerance);
    EXPECT_EQ(a.tags[2].tag, "unused");
    EXPECT_FALSE(a.tags[2].facility);
}

// The scanner reads the lines of the attempt's shape itself and hands every
// other shape to the full JSON reader; both must read a line alike.
TEST(AnswerLine, ScannerAgreesWithTheJsonReader) {
    const char* lines[] = {
        R"({"number":1,"type":"single","status":"correct","question":"Q","selected":["A"],"correct":["A"],"choices":[{"label":"A","text":"x"},{"label":"b","text":"y"}],"explanation":""})",
        // escapes in kept and skipped texts, a label to normalise, a surrogate pair
        R"({"number":2,"type":"multiple","status":"wrong","question":"a \"q\"\nline \\","selected":[" b ","\u0061","\ud83d\ude00"],"correct":["A","B"],"choices":[{"text":"}]\"","label":"\u00e9"}],"explanation":"\\"})",
        // the lenient cases: number as text, status in capitals, keys in another order
        R"({"status":"Correct","number":"3","selected":[],"type":"truefalse"})",
        R"({"number":2.0,"status":"correct"})",
        R"({"number":-0,"status":"wrong"})",
        // a key twice: the last value counts
        R"({"number":1,"status":"wrong","status":"correct"})",
        R"( {"extra":{"a":"}]","b":[1,{"c":null}]},"number":4,"status":"wrong","selected":null} )",
        R"({"number":5,"type":"dragdrop","status":"correct","selectedMap":{"S1":"T1"},"correctMap":{"S1":"T1"}})",
        R"({})",
        "plain text",
        "[1,2]",
        R"({"number":1} trailing)",
        R"({"number":1,"status":"correct")",
        R"({"number":01})",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        for (const bool withText : {false, true}) {
            EXPECT_EQ(readAnswerLine(line, withText), readAnswerLineSlowly(line, withText));
        }
    }

    const auto second = readAnswerLine(lines[1], true);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->question, "a \"q\"\nline \\");
    EXPECT_THAT(second->selected, ElementsAre("A", "B", "\xF0\x9F\x98\x80"));
    EXPECT_THAT(second->choiceLabels, ElementsAre("\xC3\x89"));
    const auto third = readAnswerLine(lines[2], false);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->number, 3);
    EXPECT_TRUE(third->correct);
    EXPECT_FALSE(readAnswerLine(lines[3], false)->number);
    EXPECT_TRUE(readAnswerLine(lines[5], false)->correct);
    EXPECT_FALSE(readAnswerLine("plain text", false));
}

} // namespace
} // namespace orvanta
