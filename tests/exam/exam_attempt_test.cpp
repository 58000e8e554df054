/*
 * Tests ExamAttempt, one sitting of an exam, together with the free helpers it relies on: range
 * parsing, time formatting, answer normalising, time left, time warnings and state checks. An
 * attempt holds a shared const Exam snapshot, the signed-in user, a Clock and a RandomFactory.
 * start or startWith fixes the order of questions. Choosing, flagging and moving change the state
 * and its revision, and tick reads the clock. submit, nextQuestionOrSubmit on the last question,
 * or a tick after time runs out gives the single result record. state and resume carry an attempt
 * across runs. FakeClock and fixedRandom make time and shuffling repeatable.
 */
#include "app/exam/exam_attempt.h"
#include "app/model/detail_entry.h"
#include "app/text/json_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <random>

namespace orvanta {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;

// A clock that moves only when a test advances it, backwards included, so elapsed and remaining
// time are exact.
class FakeClock final : public Clock {
public:
    TimePoint now() const override { return time; }
    // Takes microseconds so a test can step 1us past the last whole second left.
    void advance(std::chrono::microseconds d) { time += d; }
    // 2026-03-04 05:06:07 UTC.
    TimePoint time = std::chrono::system_clock::from_time_t(1772600767);
};

// Four choices, A to D, with text "choice " plus the label. The correct labels are stored as
// given, unnormalised, so tests can pass " a" and see it matched as A.
Question choiceQuestion(QuestionType qtype, std::vector<std::string> correct,
                        const std::string& text = "What?") {
    Question q(qtype, text);
    for (const char* label : {"A", "B", "C", "D"}) {
        q.choices.push_back({label, std::string("choice ") + label, "", ""});
    }
    q.correct = std::move(correct);
    return q;
}

// Every question is single choice with A correct, so choosing A always scores. Texts Q1, Q2, …
// show in the details which question was shown.
Exam examOf(std::size_t count) {
    Exam exam;
    exam.title = "Networks";
    for (std::size_t i = 0; i < count; ++i) {
        exam.questions.push_back(
            choiceQuestion(QuestionType::Single, {"A"}, "Q" + std::to_string(i + 1)));
    }
    return exam;
}

ExamSnapshot snapshotOf(const Exam& exam) {
    // A copy held by shared_ptr: later edits to the Exam do not reach attempts already built on
    // this snapshot.
    return std::make_shared<const Exam>(exam);
}

// The same seed for every attempt: orders repeat, so tests can see them.
RandomFactory fixedRandom(int* calls = nullptr) {
    // The factory runs once per shuffle; calls, when given, counts those runs.
    return [calls] {
        if (calls != nullptr) {
            ++*calls;
        }
        // A new engine seeded 42 on every call, so every shuffle draws the same sequence. The
        // shared_ptr keeps one engine state across copies of the returned callable.
        auto engine = std::make_shared<std::mt19937_64>(42);
        return RandomBits([engine] { return (*engine)(); });
    };
}

class ExamAttemptTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Fixes the time zone so the record's timestamp reads the same on every machine.
        setenv("TZ", "UTC", 1);
        tzset();
    }
    FakeClock clock;
};

// One-based numbers and ranges become zero-based indexes in order of first mention, with repeats
// dropped. Numbers outside 1..20 are cut off, and a range that leaves nothing, or an empty range
// text, gives every question. For example, "3-1" still gives 0,1,2, and "18-25" is cut to
// 17,18,19. In "1-2-9" only 1 and 2 are taken, a leading "+" is accepted, and a twelve-digit end
// is cut off without overflow.
TEST(ParseQuestionRange, ReadsPartsInOrderOfFirstMention) {
    struct Case {
        const char* range;
        std::vector<std::size_t> indexes;
    };
    const std::vector<Case> cases = {
        {"", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
        {"5,1-3", {4, 0, 1, 2}},
        {"3-1", {0, 1, 2}},
        {"0,25", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
        {"2,2,2", {1}},
        {"4 - 6", {3, 4, 5}},
        {" 7 , 20 ", {6, 19}},
        {"18-25", {17, 18, 19}},
        {"1-2-9", {0, 1}},
        {"+3", {2}},
        {"1-999999999999", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range);
        // Parsed against a 20-question exam.
        const auto result = parseQuestionRange(c.range, 20);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(*result, c.indexes);
    }
}

TEST(ParseQuestionRange, RefusesPartsThatAreNoWholeNumbers) {
    // An empty part, a leading minus, a trailing comma or dash, letters and fractions all refuse
    // the whole range.
    for (const char* range : {"3,,5", "-4", "1,", "a", "1-b", "2.5", "1-"}) {
        SCOPED_TRACE(range);
        EXPECT_FALSE(parseQuestionRange(range, 20).has_value());
    }
    // With no questions, even unreadable text gives an empty list rather than a refusal.
    EXPECT_TRUE(parseQuestionRange("x", 0)->empty());
}

TEST(Human, FormatsHoursOnlyWhenNeeded) {
    EXPECT_EQ(human(0s), "0:00");
    EXPECT_EQ(human(545s + 999ms), "9:05");
    EXPECT_EQ(human(3599s), "59:59");
    EXPECT_EQ(human(3600s), "1:00:00");
    EXPECT_EQ(human(2h + 5min + 9s), "2:05:09");
    EXPECT_EQ(human(-65s), "1:05");
}

TEST(Normalising, TrimsUpperCasesAndDropsEmpties) {
    // Each label is trimmed and upper-cased, blanks are dropped, and "B " and "b" merge into B.
    EXPECT_EQ(normalisedAnswers(std::vector<std::string>{" a", "B ", "", "  ", "b"}),
              (std::set<std::string>{"A", "B"}));
    LabelMap raw;
    // " s1 " and "S1" both become S1, and the later entry, T2, wins. A pair with a blank target
    // and a pair with an empty source are both dropped.
    raw[" s1 "] = "t1";
    raw["S1"] = " t2 ";
    raw["s2"] = " ";
    raw[""] = "T3";
    LabelMap expected;
    expected["S1"] = "T2";
    EXPECT_EQ(normalisedMapping(raw), expected);
    LabelMap a;
    a["X"] = "1";
    a["Y"] = "2";
    LabelMap b;
    b["Y"] = "2";
    b["X"] = "1";
    // mapEquals ignores the order of the pairs, but an extra pair on either side makes the maps
    // unequal.
    EXPECT_TRUE(mapEquals(a, b));
    b["Z"] = "3";
    EXPECT_FALSE(mapEquals(a, b));
    EXPECT_FALSE(mapEquals(b, a));
}

TEST_F(ExamAttemptTest, StartReportsWhyItDidNotStart) {
    Exam empty;
    ExamAttempt none(snapshotOf(empty), "admin", clock, fixedRandom());
    // An exam without questions refuses before anything else.
    EXPECT_EQ(none.start("Ann"), ExamAttempt::StartResult::NoQuestions);

    Exam exam = examOf(3);
    ExamAttempt attempt(snapshotOf(exam), "admin", clock, fixedRandom());
    // The candidate name is trimmed first, so whitespace alone counts as no name.
    EXPECT_EQ(attempt.start("  \t"), ExamAttempt::StartResult::NoCandidateName);
    EXPECT_STREQ(ExamAttempt::kEnterCandidateNameNotice, "Enter candidate name first");
    exam.questionRange = "1,";
    ExamAttempt unreadable(snapshotOf(exam), "admin", clock, fixedRandom());
    // A refused range leaves the attempt not started, with no start time.
    EXPECT_EQ(unreadable.start("Ann"), ExamAttempt::StartResult::UnreadableRange);
    EXPECT_FALSE(unreadable.isRunning());
    EXPECT_FALSE(unreadable.startedAt().has_value());
    exam.questionRange = "3,1";
    const ExamSnapshot ranged = snapshotOf(exam);
    ExamAttempt started(ranged, "admin", clock, fixedRandom());
    EXPECT_EQ(started.start(" Ann "), ExamAttempt::StartResult::Started);
    // Range "3,1" gives the exam indexes 2 and 0, in that order.
    EXPECT_THAT(started.order(), ElementsAre(2, 0));
    // Pointer equality shows the current question is the snapshot's own question, not a copy.
    EXPECT_EQ(started.currentQuestion(), &ranged->questions[2]);
    EXPECT_EQ(started.candidate(), "Ann");
}

TEST_F(ExamAttemptTest, ShufflesWhenEitherSwitchIsOn) {
    struct Case {
        bool shuffle;
        bool random;
        bool shuffled;
    };
    // Either switch shuffles; only both off keeps the exam order.
    for (const Case c : {Case{false, false, false}, Case{true, false, true},
                         Case{false, true, true}, Case{true, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.shuffle << c.random);
        Exam exam = examOf(6);
        exam.shuffleQuestions = c.shuffle;
        exam.randomQuestions = c.random;
        int calls = 0;
        ExamAttempt attempt(snapshotOf(exam), "u", clock, fixedRandom(&calls));
        ASSERT_EQ(attempt.start("Ann"), ExamAttempt::StartResult::Started);
        // The random factory is asked once when shuffling and never otherwise.
        EXPECT_EQ(calls, c.shuffled ? 1 : 0);
        std::vector<std::size_t> sorted = attempt.order();
        std::sort(sorted.begin(), sorted.end());
        EXPECT_THAT(sorted, ElementsAre(0, 1, 2, 3, 4, 5)) << "every question stays in";
        if (c.shuffled) {
            // With the fixed seed, these six questions always come out in an order other than the
            // sorted one, so this check is deterministic.
            EXPECT_NE(attempt.order(), sorted);
        } else {
            EXPECT_EQ(attempt.order(), sorted);
        }
    }
}

TEST_F(ExamAttemptTest, FreshRandomGivesDifferentOrders) {
    Exam exam = examOf(30);
    exam.shuffleQuestions = true;
    // No factory given, so each start draws fresh randomness. With 30 questions, two equal orders
    // are practically impossible.
    ExamAttempt attempt(snapshotOf(exam), "u", clock);
    attempt.start("Ann");
    const auto first = attempt.order();
    // After exitExam the same attempt object can start again, and it reshuffles.
    attempt.exitExam();
    attempt.start("Ann");
    EXPECT_NE(attempt.order(), first);
}

TEST_F(ExamAttemptTest, ClockCountsUpWithoutLimit) {
    Exam exam = examOf(2);
    ExamAttempt attempt(snapshotOf(exam), "u", clock, fixedRandom());
    attempt.start("Ann");
    EXPECT_EQ(attempt.timeText(), "0:00");
    clock.advance(61s + 500ms);
    // Without a limit, tick never ends the attempt, and the time counts up: 61.5s shows 1:01.
    EXPECT_FALSE(attempt.tick().has_value());
    EXPECT_EQ(attempt.timeText(), "1:01");
}

TEST_F(ExamAttemptTest, ClockCountsDownAndSubmitsWhenLessThanASecondRemains) {
    Exam exam = examOf(2);
    exam.timeLimitMinutes = 90;
    ExamAttempt longAttempt(snapshotOf(exam), "u", clock, fixedRandom());
    longAttempt.start("Ann");
    // With a limit the time counts down from it: 90 minutes shows 1:30:00.
    EXPECT_EQ(longAttempt.timeText(), "1:30:00");
    clock.advance(1s);
    longAttempt.tick();
    EXPECT_EQ(longAttempt.timeText(), "1:29:59");
    clock.advance(30min);
    longAttempt.tick();
    EXPECT_EQ(longAttempt.timeText(), "59:59");

    exam.timeLimitMinutes = 1;
    ExamAttempt attempt(snapshotOf(exam), "u", clock, fixedRandom());
    attempt.start("Ann");
    clock.advance(59s);
    // At 59s of a one-minute limit exactly 1s is left, which does not yet end the attempt.
    EXPECT_FALSE(attempt.tick().has_value()) << "one whole second is still left";
    EXPECT_EQ(attempt.timeText(), "0:01");
    clock.advance(1us);
    // One microsecond later less than a second is left, so this tick submits and returns the
    // record. Nothing was chosen, so the score is 0 of 2.
    const auto record = attempt.tick();
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->total, 2);
    EXPECT_EQ(record->score, 0);
    EXPECT_FALSE(attempt.isRunning());
    EXPECT_EQ(attempt.timeText(), "0:00");
    // Only one record is ever produced. After it, submit and tick both return nothing.
    EXPECT_FALSE(attempt.submit().has_value()) << "a click racing the time-out gives nothing";
    EXPECT_FALSE(attempt.tick().has_value());
}

TEST_F(ExamAttemptTest, LimitsTooLongToEndCountAsTheLongestLimitAndNeverOverflow) {
    // The longest limit, 10^9 minutes, is 16,666,666 hours and 40 minutes;
    // 153,722,867,281 minutes was the first limit that overflowed.
    const std::vector<std::int64_t> limits = {
        INT64_MAX,       INT64_MAX / 60, 1'000'000'000'000'000, 153'722'867'281,
        100'000'000'000, 1'000'000'001,  1'000'000'000};
    for (const std::int64_t limit : limits) {
        SCOPED_TRACE(limit);
        Exam exam = examOf(2);
        exam.timeLimitMinutes = limit;
        ExamAttempt attempt(snapshotOf(exam), "u", clock, fixedRandom());
        ASSERT_EQ(attempt.start("Ann"), ExamAttempt::StartResult::Started);
        EXPECT_TRUE(attempt.isRunning());
        // Every limit at or above 10^9 minutes is treated as exactly 10^9 minutes.
        EXPECT_EQ(attempt.timeText(), "16666666:40:00");
        clock.advance(1s);
        EXPECT_FALSE(attempt.tick().has_value());
        EXPECT_EQ(attempt.timeText(), "16666666:39:59");
        // A hundred years later the attempt still runs.
        clock.advance(std::chrono::hours(24 * 36525));
        EXPECT_FALSE(attempt.tick().has_value());
        EXPECT_TRUE(attempt.isRunning());
        // A hundred years is 876,600 hours, and 16,666,666 minus 876,600 is 15,790,066.
        EXPECT_EQ(attempt.timeText(), "15790066:39:59");
        // A clock set back a long way does not overflow either.
        clock.advance(-std::chrono::hours(24 * 36525 * 2));
        EXPECT_FALSE(attempt.tick().has_value());
        // Going back two hundred years adds 1,753,200 hours to 15,790,066, giving 17,543,266, with
        // no overflow.
        EXPECT_EQ(attempt.timeText(), "17543266:39:59");
        // Brings the clock back to one second past where this round began, so each new limit
        // starts near the same time.
        clock.advance(std::chrono::hours(24 * 36525));
    }

    // The same from a file: the largest whole number is the longest limit, and
    // a number past the whole numbers' range reads as no limit.
    const std::vector<std::pair<std::string, std::string>> fields = {
        {"9223372036854775807", "16666666:39:59"},
        {R"("9223372036854775807")", "16666666:39:59"},
        {"100000000000", "16666666:39:59"},
        {"1e300", "0:01"},
    };
    for (const auto& [field, shown] : fields) {
        SCOPED_TRACE(field);
        // A minimal exam with one answerable question, so start succeeds with only the limit
        // differing.
        const Exam exam = Exam::fromJson(
            parseJson(R"({"time_limit_minutes":)" + field +
                      R"(,"questions":[{"text":"Q","choices":[{"label":"A"}],"correct":["A"]}]})"));
        ExamAttempt attempt(snapshotOf(exam), "u", clock, fixedRandom());
        ASSERT_EQ(attempt.start("Ann"), ExamAttempt::StartResult::Started);
        clock.advance(1s);
        EXPECT_FALSE(attempt.tick().has_value());
        EXPECT_TRUE(attempt.isRunning());
        EXPECT_EQ(attempt.timeText(), shown);
    }

    // A normal limit still ends the attempt.
    Exam exam = examOf(2);
    exam.timeLimitMinutes = 2;
    ExamAttempt attempt(snapshotOf(exam), "u", clock, fixedRandom());
    attempt.start("Ann");
    EXPECT_EQ(attempt.timeText(), "2:00");
    clock.advance(119s);
    // At 119s of a two-minute limit a whole second is still left; at 120s the attempt ends.
    EXPECT_FALSE(attempt.tick().has_value());
    clock.advance(1s);
    EXPECT_TRUE(attempt.tick().has_value());
    EXPECT_FALSE(attempt.isRunning());
}

TEST_F(ExamAttemptTest, SingleChoiceReplacesAndClears) {
    Exam exam;
    exam.questions = {choiceQuestion(QuestionType::Single, {"B"}),
                      choiceQuestion(QuestionType::TrueFalse, {"A"}),
                      choiceQuestion(QuestionType::Multiple, {"A", "C"})};
    ExamAttempt attempt(snapshotOf(exam), "u", clock, fixedRandom());
    attempt.start("Ann");
    // Single choice replaces the choice, and labels match regardless of case: "a" and then "B"
    // leave only B.
    attempt.chooseChoice("a");
    attempt.chooseChoice("B");
    EXPECT_EQ(attempt.answers().at(0), std::set<std::string>{"B"});
    EXPECT_EQ(attempt.answeredCount(), 1u);
    // Choosing the chosen label again clears the answer, and the question no longer counts as
    // answered.
    attempt.chooseChoice("b");
    EXPECT_EQ(attempt.answers().count(0), 0u);
    EXPECT_EQ(attempt.answeredCount(), 0u);

    attempt.nextQuestionOrSubmit();
    attempt.chooseChoice("A");
    // True/false behaves like single choice.
    attempt.chooseChoice("B");
    EXPECT_EQ(attempt.answers().at(1), std::set<std::string>{"B"});

    attempt.nextQuestionOrSubmit();
    // Multiple choice toggles each label: A, c, D, d leaves A and C.
    attempt.chooseChoice("A");
    attempt.chooseChoice("c");
    attempt.chooseChoice("D");
    attempt.chooseChoice("d");
    EXPECT_EQ(attempt.answers().at(2), (std::set<std::string>{"A", "C"}));
    EXPECT_TRUE(attempt.isChosen("c"));
    EXPECT_EQ(attempt.answeredCount(), 2u);
}

TEST_F(ExamAttemptTest, ScoresAllOrNothingAndWritesDetails) {
    setenv("TZ", "UTC", 1);
    tzset();
    Exam exam;
    exam.title = "Networks";
    exam.passingScorePercent = 50;
    // The stored correct labels " a" and "c " are normalised before scoring, so choosing C and A
    // matches them.
    Question multiple = choiceQuestion(QuestionType::Multiple, {" a", "c "}, "Pick two\nlines");
    multiple.explanation = "Because";
    // Scoring is all or nothing per question. Q2 gets A, B and C against A and C and scores
    // nothing.
    exam.questions = {multiple, choiceQuestion(QuestionType::Multiple, {"A", "C"}),
                      choiceQuestion(QuestionType::Single, {}),
                      Question(QuestionType::DragDrop, "Drag")};
    exam.questions[3].mapping["s1"] = "T1";
    exam.questions[3].mapping["S2"] = "t2";

    ExamAttempt attempt(snapshotOf(exam), "signed-in-user", clock, fixedRandom());
    attempt.start("Someone Else");
    attempt.chooseChoice("C");
    attempt.chooseChoice("A");
    attempt.nextQuestionOrSubmit();
    for (const char* l : {"A", "B", "C"}) {
        attempt.chooseChoice(l);
    }
    attempt.nextQuestionOrSubmit(); // no correct answers and nothing chosen: correct
    attempt.nextQuestionOrSubmit();
    LabelMap answer;
    // Both sides are normalised before the maps are compared, so this answer matches the mapping
    // s1→T1, S2→t2.
    answer[" S2 "] = "T2";
    answer["s1"] = " t1";
    attempt.recordDragAnswer(answer);
    clock.advance(5s);
    // On the last question, nextQuestionOrSubmit submits and returns the record.
    const auto record = attempt.nextQuestionOrSubmit();
    ASSERT_TRUE(record.has_value());
    // The record names the signed-in user, not the candidate.
    EXPECT_EQ(record->username, "signed-in-user");
    EXPECT_EQ(record->examTitle, "Networks");
    EXPECT_EQ(record->score, 3);
    EXPECT_EQ(record->total, 4);
    // 3 of 4 is 75%, at or above the pass mark of 50.
    EXPECT_EQ(record->percent, 75);
    EXPECT_TRUE(record->passed);
    // The clock at submission, five seconds after the start, printed in UTC.
    EXPECT_EQ(record->timestamp, "2026-03-04 05:06:12");
    // One JSON object per question, separated by newlines with none after the last. The newline
    // inside the question text is escaped, so it stays on one line.
    EXPECT_EQ(std::count(record->details.begin(), record->details.end(), '\n'), 3);

    const auto lines = readDetailLines(record->details);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(
        lines[0].text,
        R"({"number":1,"type":"multiple","status":"correct","question":"Pick two\nlines",)"
        R"("selected":["A","C"],"correct":["A","C"],"choices":[{"label":"A","text":"choice A"},)"
        R"({"label":"B","text":"choice B"},{"label":"C","text":"choice C"},)"
        R"({"label":"D","text":"choice D"}],"explanation":"Because"})");
    EXPECT_EQ((*lines[1].object)["status"], "wrong");
    EXPECT_EQ((*lines[1].object)["selected"], Json({"A", "B", "C"}));
    EXPECT_EQ((*lines[2].object)["status"], "correct");
    EXPECT_EQ(lines[3].text,
              R"({"number":4,"type":"dragdrop","status":"correct","question":"Drag",)"
              R"("selectedMap":{"S2":"T2","S1":"T1"},"correctMap":{"S1":"T1","S2":"T2"},)"
              R"("explanation":""})");
    EXPECT_FALSE(attempt.isRunning());
    // A submitted attempt has stopped running and gives no second record.
    EXPECT_FALSE(attempt.submit().has_value());
}

TEST_F(ExamAttemptTest, DragAndDropDetailsCarryTheNamesOfNamedRegions) {
    Exam exam;
    exam.questions = {Question(QuestionType::DragDrop, "Drag")};
    Question& q = exam.questions[0];
    // " s1 " names S1 as IP. The later S1 is ignored, and S2 has no text, so it is left out of the
    // names.
    q.sources = {Json{{"label", " s1 "}, {"text", "IP"}}, Json{{"label", "S1"}, {"text", "Later"}},
                 Json{{"label", "S2"}}};
    // A target's "title" is read as its name here.
    q.targets = {Json{{"label", "T1"}, {"title", "Network"}}};
    q.mapping = {{"S1", "T1"}, {"S2", "T1"}};
    ExamAttempt attempt(snapshotOf(exam), "u", clock, fixedRandom());
    attempt.start("Ann");
    // Submitting without answering still writes a detail line for every question.
    const auto lines = readDetailLines(attempt.submit()->details);
    ASSERT_EQ(lines.size(), 1u);
    // Keyed as the entry's maps are (trimmed, upper case); the first region with a
    // label names it; regions without a name are left out.
    const RegionNames names = readRegionNames(*lines[0].object);
    EXPECT_EQ(names.sources, (LabelMap{{"S1", "IP"}}));
    EXPECT_EQ(names.targets, (LabelMap{{"T1", "Network"}}));
}

TEST_F(ExamAttemptTest, DragAndDropNeedsTheExactMapping) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> answer;
        bool correct;
    };
    // A match needs exactly the stored mapping once normalised. An extra pair, an empty map or a
    // wrong target all fail, while a pair with a blank target is dropped and so still matches.
    const std::vector<Case> cases = {
        {{{"s1", "t1"}}, true},  {{{"S1", "T1"}, {"S2", "T2"}}, false}, {{}, false},
        {{{"S1", "T2"}}, false}, {{{"S1", "T1"}, {"S2", " "}}, true},
    };
    for (const Case& c : cases) {
        Exam exam;
        exam.questions = {Question(QuestionType::DragDrop, "Drag")};
        exam.questions[0].mapping["S1"] = "T1";
        ExamAttempt attempt(snapshotOf(exam), "u", clock, fixedRandom());
        attempt.start("Ann");
        LabelMap answer;
        for (const auto& [k, v] : c.answer) {
            answer[k] = v;
        }
        attempt.recordDragAnswer(answer);
        // Any recorded map, even an empty one, marks the question answered.
        EXPECT_EQ(attempt.answeredCount(), 1u) << "an empty mapping still counts";
        EXPECT_EQ(attempt.submit()->score, c.correct ? 1 : 0);
    }
    Exam withoutMapping;
    withoutMapping.questions = {Question(QuestionType::DragDrop, "Drag")};
    ExamAttempt attempt(snapshotOf(withoutMapping), "u", clock, fixedRandom());
    attempt.start("Ann");
    // Unlike a choice question with no correct labels, a drag question without a mapping always
    // scores nothing.
    EXPECT_EQ(attempt.submit()->score, 0) << "no mapping can never be correct";
}

TEST_F(ExamAttemptTest, PercentRoundsHalvesUpAndDecidesThePass) {
    for (const auto& [passMark, passed] : {std::pair{38, true}, std::pair{39, false}}) {
        Exam exam = examOf(8);
        exam.passingScorePercent = passMark;
        ExamAttempt attempt(snapshotOf(exam), "u", clock, fixedRandom());
        attempt.start("Ann");
        // Answers A on the first three questions only: 3 of 8.
        for (int i = 0; i < 3; ++i) {
            attempt.chooseChoice("A");
            attempt.nextQuestionOrSubmit();
        }
        const auto record = attempt.submit();
        // 37.5% rounds up to 38, and the pass compares the rounded figure: a mark of 38 passes, 39
        // fails.
        EXPECT_EQ(record->percent, 38);
        EXPECT_EQ(record->passed, passed);
    }
    Exam exam = examOf(8);
    ExamAttempt attempt(snapshotOf(exam), "u", clock, fixedRandom());
    attempt.start("Ann");
    attempt.chooseChoice("A");
    // 1 of 8 is 12.5%, which rounds up to 13.
    EXPECT_EQ(attempt.submit()->percent, 13);
}

TEST_F(ExamAttemptTest, NavigationResetsTheAnswerAndPictureViews) {
    Exam exam = examOf(3);
    ExamAttempt attempt(snapshotOf(exam), "u", clock, fixedRandom());
    attempt.start("Ann");
    // previousQuestion at the first question stays there.
    attempt.previousQuestion();
    EXPECT_EQ(attempt.current(), 0u);
    attempt.toggleAnswer();
    attempt.toggleImageExpanded();
    attempt.setFlagged(true);
    // Moving on hides the answer and the large picture. Flags belong to each place, so the next
    // one starts unflagged.
    attempt.nextQuestionOrSubmit();
    EXPECT_EQ(attempt.current(), 1u);
    EXPECT_FALSE(attempt.showAnswer());
    EXPECT_FALSE(attempt.imageExpanded());
    EXPECT_FALSE(attempt.isFlagged());
    attempt.toggleAnswer();
    attempt.previousQuestion();
    EXPECT_FALSE(attempt.showAnswer());
    // Going back also hides the answer, while the first question's flag is kept.
    EXPECT_TRUE(attempt.isFlagged());
    attempt.setFlagged(false);
    EXPECT_TRUE(attempt.flagged().empty());
}

TEST_F(ExamAttemptTest, ResetKeepsTheOrderAndClearsTheRest) {
    Exam exam = examOf(5);
    exam.shuffleQuestions = true;
    int shuffles = 0;
    ExamAttempt attempt(snapshotOf(exam), "u", clock, fixedRandom(&shuffles));
    attempt.start("Ann");
    const auto order = attempt.order();
    attempt.chooseChoice("A");
    attempt.setFlagged(true);
    attempt.nextQuestionOrSubmit();
    LabelMap m;
    m["A"] = "B";
    attempt.recordDragAnswer(m);
    clock.advance(90s);
    attempt.tick();
    // Reset keeps the order without reshuffling. It clears answers, flags and the position, and
    // restarts the clock from now.
    attempt.resetExam();
    EXPECT_EQ(attempt.order(), order);
    EXPECT_EQ(shuffles, 1);
    EXPECT_EQ(attempt.current(), 0u);
    EXPECT_EQ(attempt.answeredCount(), 0u);
    EXPECT_TRUE(attempt.flagged().empty());
    EXPECT_EQ(attempt.timeText(), "0:00");
    EXPECT_EQ(*attempt.startedAt(), clock.now());
    EXPECT_TRUE(attempt.isRunning());
}

TEST_F(ExamAttemptTest, ExitProducesNoRecord) {
    Exam exam = examOf(2);
    ExamAttempt attempt(snapshotOf(exam), "u", clock, fixedRandom());
    attempt.start("Ann");
    attempt.chooseChoice("A");
    // Exiting discards the attempt: no record comes from it, and its clock stops.
    attempt.exitExam();
    EXPECT_FALSE(attempt.isRunning());
    EXPECT_EQ(attempt.timeText(), "0:00");
    EXPECT_FALSE(attempt.submit().has_value());
    EXPECT_FALSE(attempt.nextQuestionOrSubmit().has_value());
    clock.advance(10s);
    attempt.tick();
    EXPECT_EQ(attempt.timeText(), "0:00") << "the clock stays still once the attempt is gone";
}

// Every change the journal holds moves the revision, so the page journals it;
// what only the screen shows does not.
TEST_F(ExamAttemptTest, RevisionMovesWithEveryChangeOfTheState) {
    Exam exam = examOf(3);
    exam.questions[1] = Question(QuestionType::DragDrop, "Drag");
    ExamAttempt attempt(snapshotOf(exam), "u", clock, fixedRandom());
    attempt.start("Ann");
    struct Step {
        const char* what;
        std::function<void()> act;
        bool moves;
    };
    const std::vector<Step> steps = {
        {"choose", [&] { attempt.chooseChoice("A"); }, true},
        {"unchoose", [&] { attempt.chooseChoice("A"); }, true},
        {"flag", [&] { attempt.setFlagged(true); }, true},
        {"flag again", [&] { attempt.setFlagged(true); }, false},
        {"show answer", [&] { attempt.toggleAnswer(); }, false},
        {"enlarge picture", [&] { attempt.toggleImageExpanded(); }, false},
        {"tick", [&] { attempt.tick(); }, false},
        {"next", [&] { attempt.nextQuestionOrSubmit(); }, true},
        {"drag",
         [&] {
             attempt.recordDragAnswer(LabelMap{{"S1", "T1"}});
         },
         true},
        {"previous", [&] { attempt.previousQuestion(); }, true},
        {"previous at the first", [&] { attempt.previousQuestion(); }, false},
        {"reset", [&] { attempt.resetExam(); }, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const AttemptState before = attempt.state();
        const std::uint64_t revision = attempt.revision();
        step.act();
        EXPECT_EQ(attempt.revision() != revision, step.moves);
        // A step that leaves the revision alone must leave the whole journaled state equal too.
        if (!step.moves) {
            EXPECT_EQ(attempt.state(), before);
        }
    }
}

TEST_F(ExamAttemptTest, ResumeCarriesOnExactlyWhereTheStateWas) {
    Exam exam = examOf(4);
    exam.questions[3] = Question(QuestionType::DragDrop, "Drag");
    exam.questions[3].mapping["S1"] = "T1";
    exam.shuffleQuestions = true;
    exam.timeLimitMinutes = 30;
    const ExamSnapshot snapshot = snapshotOf(exam);
    ExamAttempt first(snapshot, "u", clock, fixedRandom());
    first.start(" Ann ");
    // The order is shuffled, so the loop asks each place for its type. It answers and flags every
    // other choice question, maps the drag question, and stops at the last place.
    for (std::size_t i = 0; i < 4; ++i) {
        if (first.currentQuestion()->qtype == QuestionType::DragDrop) {
            first.recordDragAnswer(LabelMap{{"S1", "T1"}});
        } else if (i % 2 == 0) {
            first.chooseChoice("A");
            first.setFlagged(true);
        }
        if (i < 3) {
            first.nextQuestionOrSubmit();
        }
    }
    first.previousQuestion();
    const AttemptState state = first.state();
    EXPECT_EQ(state.candidate, "Ann");
    // The clock has not moved since start, so the stored start is now.
    EXPECT_EQ(state.startedAt, clock.now());
    EXPECT_EQ(state.timeLimitMinutes, 30);

    // Ten minutes later, in another run.
    clock.advance(10min);
    ExamAttempt resumed(snapshot, "u", clock, fixedRandom());
    // A new attempt on the same snapshot takes the state as it is, without reshuffling.
    ASSERT_TRUE(resumed.resume(state));
    EXPECT_TRUE(resumed.isRunning());
    EXPECT_EQ(resumed.state(), state);
    EXPECT_EQ(resumed.candidate(), "Ann");
    EXPECT_EQ(resumed.currentQuestion(), first.currentQuestion());
    // 30 minutes from the stored start, 10 of them gone, leaves 20.
    EXPECT_EQ(resumed.timeText(), "20:00") << "the clock runs from the stored start";
    EXPECT_FALSE(resumed.showAnswer());

    const auto expected = first.submit();
    const auto record = resumed.submit();
    ASSERT_TRUE(record.has_value());
    // Both attempts submit at the same clock reading, so even the timestamps match.
    EXPECT_EQ(*record, *expected);
}

TEST_F(ExamAttemptTest, ResumeRefusesStatesThatDoNotFitTheExam) {
    const ExamSnapshot snapshot = snapshotOf(examOf(3));
    AttemptState fits;
    // Order, answers, drag answers and flags are keyed by place in the order, so every key must be
    // below 3. An empty drag map is allowed here.
    fits.order = {2, 0, 1};
    fits.current = 2;
    fits.answers = {{2, {"A"}}};
    fits.dragAnswers = {{1, LabelMap{}}};
    fits.flagged = {0, 2};
    EXPECT_TRUE(attemptStateFits(fits, 3));
    struct Case {
        const char* what;
        std::function<void(AttemptState&)> change;
    };
    // Each case breaks exactly one rule of the fitting state; a refused resume leaves the attempt
    // not running.
    const std::vector<Case> cases = {
        {"no questions", [](AttemptState& s) { s = AttemptState{}; }},
        {"index past the exam", [](AttemptState& s) { s.order[0] = 3; }},
        {"a question twice", [](AttemptState& s) { s.order[0] = 0; }},
        {"current past the order", [](AttemptState& s) { s.current = 3; }},
        {"answer past the order", [](AttemptState& s) { s.answers[3] = {"A"}; }},
        {"drag answer past the order", [](AttemptState& s) { s.dragAnswers[5] = {}; }},
        {"flag past the order", [](AttemptState& s) { s.flagged.insert(3); }},
        {"empty choice", [](AttemptState& s) { s.answers[0] = {}; }},
        {"negative limit", [](AttemptState& s) { s.timeLimitMinutes = -1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AttemptState state = fits;
        c.change(state);
        EXPECT_FALSE(attemptStateFits(state, 3));
        ExamAttempt attempt(snapshot, "u", clock, fixedRandom());
        EXPECT_FALSE(attempt.resume(state));
        EXPECT_FALSE(attempt.isRunning());
    }
}

// The time limit counts on the wall clock from the stored start, the time the
// program was closed included: an attempt whose time ran out meanwhile ends at
// its first tick, scored as answered.
TEST_F(ExamAttemptTest, TimeRanOutWhileClosedEndsAtTheFirstTick) {
    Exam exam = examOf(2);
    exam.timeLimitMinutes = 5;
    AttemptState state;
    state.candidate = "Ann";
    state.timeLimitMinutes = 5;
    state.order = {0, 1};
    state.answers = {{1, {"A"}}};
    state.startedAt = clock.now() - 5min + 1s;
    // Started 4:59 ago with a five-minute limit, so exactly one second is left, and that is not
    // yet the end.
    ASSERT_EQ(timeLeft(state, clock.now()), std::chrono::microseconds(1s));

    ExamAttempt running(snapshotOf(exam), "u", clock, fixedRandom());
    ASSERT_TRUE(running.resume(state));
    EXPECT_FALSE(running.tick().has_value());
    EXPECT_EQ(running.timeText(), "0:01");

    state.startedAt = clock.now() - 3h;
    ExamAttempt expired(snapshotOf(exam), "u", clock, fixedRandom());
    ASSERT_TRUE(expired.resume(state));
    // Three hours past the start, the first tick ends the attempt. Place 1's stored A is correct,
    // so it scores 1 of 2.
    const auto record = expired.tick();
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->score, 1);
    EXPECT_EQ(record->total, 2);
    EXPECT_FALSE(expired.isRunning());

    state.timeLimitMinutes = 0;
    // A limit of 0 means no limit, so there is no time left to report.
    EXPECT_FALSE(timeLeft(state, clock.now()).has_value());
}

// Exam mode is for exams that count: the answer stays hidden and the attempt
// cannot be started over, while everything else works as without it.
TEST_F(ExamAttemptTest, ExamModeNeverShowsTheAnswerNorRestarts) {
    Exam exam = examOf(3);
    exam.examMode = true;
    ExamAttempt attempt(snapshotOf(exam), "u", clock, fixedRandom());
    ASSERT_EQ(attempt.start("Ann"), ExamAttempt::StartResult::Started);
    EXPECT_TRUE(attempt.examMode());
    attempt.chooseChoice("A");
    attempt.nextQuestionOrSubmit();
    // In exam mode, toggleAnswer leaves the answer hidden.
    attempt.toggleAnswer();
    EXPECT_FALSE(attempt.showAnswer());
    clock.advance(30s);
    attempt.tick();
    // In exam mode, reset does nothing: position, answers and clock all stay.
    attempt.resetExam();
    EXPECT_EQ(attempt.current(), 1u);
    EXPECT_EQ(attempt.answeredCount(), 1u);
    EXPECT_EQ(attempt.timeText(), "0:30") << "the clock was not restarted";

    exam.examMode = false;
    ExamAttempt practice(snapshotOf(exam), "u", clock, fixedRandom());
    practice.start("Ann");
    practice.toggleAnswer();
    EXPECT_TRUE(practice.showAnswer());
}

// Warnings come once each as the clock passes 10, 5 and 1 minutes left; a jump
// past several gives only the latest, and a limit that starts below a warning
// is not warned of it.
TEST_F(ExamAttemptTest, WarnsOnceAtTenFiveAndOneMinuteLeft) {
    Exam exam = examOf(2);
    exam.timeLimitMinutes = 12;
    ExamAttempt attempt(snapshotOf(exam), "u", clock, fixedRandom());
    attempt.start("Ann");
    EXPECT_EQ(attempt.timeWarning(), 0);
    EXPECT_FALSE(attempt.takeTimeWarning().has_value());
    // One second short of two minutes, 10:01 is left: no warning yet.
    clock.advance(2min - 1s);
    attempt.tick();
    EXPECT_FALSE(attempt.takeTimeWarning().has_value()) << "10:01 left";
    clock.advance(1s);
    attempt.tick();
    // timeWarning reports the band the time is in, and takeTimeWarning returns it only the first
    // time.
    EXPECT_EQ(attempt.timeWarning(), 10);
    EXPECT_EQ(attempt.takeTimeWarning(), 10);
    EXPECT_FALSE(attempt.takeTimeWarning().has_value()) << "once only";
    clock.advance(1s);
    attempt.tick();
    EXPECT_FALSE(attempt.takeTimeWarning().has_value());
    EXPECT_EQ(attempt.timeWarning(), 10) << "the clock stays under the warning";
    // This leaves 59 seconds. The 5-minute band is skipped, and only 1 is offered.
    clock.advance(9min);
    attempt.tick();
    EXPECT_EQ(attempt.timeWarning(), 1);
    EXPECT_EQ(attempt.takeTimeWarning(), 1) << "5 was passed on the way";

    attempt.exitExam();
    // After exit, no band is reported.
    EXPECT_EQ(attempt.timeWarning(), 0);

    exam.timeLimitMinutes = 5;
    ExamAttempt shortOne(snapshotOf(exam), "u", clock, fixedRandom());
    shortOne.start("Ann");
    // A five-minute limit starts already in the 5 band, but that band is never offered for taking.
    EXPECT_EQ(shortOne.timeWarning(), 5);
    EXPECT_FALSE(shortOne.takeTimeWarning().has_value());
    clock.advance(4min);
    shortOne.tick();
    // Four minutes on leaves exactly 1:00, which is the 1 band.
    EXPECT_EQ(shortOne.takeTimeWarning(), 1);

    exam.timeLimitMinutes = 0;
    ExamAttempt unlimited(snapshotOf(exam), "u", clock, fixedRandom());
    unlimited.start("Ann");
    clock.advance(10h);
    unlimited.tick();
    EXPECT_EQ(unlimited.timeWarning(), 0);
    EXPECT_FALSE(unlimited.takeTimeWarning().has_value());
}

TEST(TimeWarningFor, PicksTheSmallestWarningNotExceeded) {
    // Gives the smallest of 10, 5 and 1 minutes that the time left does not exceed, or 0 above ten
    // minutes; 10min plus 1us is still 0.
    EXPECT_EQ(timeWarningFor(10min + 1us), 0);
    EXPECT_EQ(timeWarningFor(10min), 10);
    EXPECT_EQ(timeWarningFor(5min + 1s), 10);
    EXPECT_EQ(timeWarningFor(5min), 5);
    EXPECT_EQ(timeWarningFor(61s), 5);
    EXPECT_EQ(timeWarningFor(60s), 1);
    EXPECT_EQ(timeWarningFor(1s), 1);
}

// Extra time stretches the limit exactly (a quarter of a minute is 15 seconds),
// for a started and for a resumed attempt, and the offer of an interrupted one.
TEST_F(ExamAttemptTest, ExtraTimeStretchesTheLimit) {
    Exam exam = examOf(2);
    exam.timeLimitMinutes = 1;
    struct Case {
        std::int64_t percent;
        const char* shown;
    };
    // 125% of 60s is 75s and 150% is 90s. A percent below 100 does not shorten the limit.
    for (const Case c : {Case{100, "1:00"}, Case{125, "1:15"}, Case{150, "1:30"}, Case{200, "2:00"},
                         Case{50, "1:00"}}) {
        SCOPED_TRACE(c.percent);
        ExamAttempt attempt(snapshotOf(exam), "u", clock, fixedRandom());
        // Set before start, so the first shown time already includes it.
        attempt.setExtraTimePercent(c.percent);
        attempt.start("Ann");
        EXPECT_EQ(attempt.timeText(), c.shown);
    }

    ExamAttempt attempt(snapshotOf(exam), "u", clock, fixedRandom());
    attempt.setExtraTimePercent(150);
    attempt.start("Ann");
    clock.advance(89s);
    EXPECT_FALSE(attempt.tick().has_value());
    EXPECT_EQ(attempt.timeText(), "0:01");
    const AttemptState state = attempt.state();
    // The state does not carry the percent; timeLeft takes it as an argument. Without it the
    // default is the plain limit: 60 - 89 = -29s.
    EXPECT_EQ(timeLeft(state, clock.now(), 150), 1s);
    EXPECT_EQ(timeLeft(state, clock.now()), -29s);

    ExamAttempt resumed(snapshotOf(exam), "u", clock, fixedRandom());
    // So a resumed attempt needs the same percent again before resume to keep its one second.
    resumed.setExtraTimePercent(150);
    ASSERT_TRUE(resumed.resume(state));
    EXPECT_EQ(resumed.timeText(), "0:01");
    clock.advance(1s);
    EXPECT_TRUE(resumed.tick().has_value());
}

// A practice attempt runs exactly the questions it is given, in that order,
// whatever the range and shuffling say.
TEST_F(ExamAttemptTest, StartWithRunsExactlyTheGivenQuestions) {
    Exam exam = examOf(6);
    exam.questionRange = "1-2";
    exam.shuffleQuestions = true;
    int shuffles = 0;
    ExamAttempt attempt(snapshotOf(exam), "u", clock, fixedRandom(&shuffles));
    // Indexes outside the six questions are dropped, and if none remain nothing starts.
    EXPECT_EQ(attempt.startWith("Ann", {9, 42}), ExamAttempt::StartResult::NoQuestions);
    EXPECT_EQ(attempt.startWith(" ", {4}), ExamAttempt::StartResult::NoCandidateName);
    ASSERT_EQ(attempt.startWith("Ann", {4, 1, 4, 17, 3}), ExamAttempt::StartResult::Started);
    // The given order is kept, repeats are dropped after the first, and the range and shuffle
    // switch are ignored.
    EXPECT_THAT(attempt.order(), ElementsAre(4, 1, 3));
    EXPECT_EQ(shuffles, 0);
    const auto record = attempt.submit();
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->total, 3);
    // Question numbers are the one-based exam numbers of the questions shown.
    EXPECT_THAT(record->questionNumbers, ElementsAre(5, 2, 4));
}

// The record keeps who sat the attempt, what was flagged, and which questions
// of the exam it showed, so the Results page can offer them again.
TEST_F(ExamAttemptTest, RecordKeepsTheCandidateFlagsAndQuestionNumbers) {
    Exam exam = examOf(4);
    // Range "3,1,4" makes the order the indexes 2, 0 and 3.
    exam.questionRange = "3,1,4";
    ExamAttempt attempt(snapshotOf(exam), "signed-in", clock, fixedRandom());
    attempt.start("  Ann Lee ");
    attempt.setFlagged(true);
    attempt.goTo(2);
    EXPECT_EQ(attempt.current(), 2u);
    attempt.setFlagged(true);
    // A place outside the order is ignored.
    attempt.goTo(7);
    EXPECT_EQ(attempt.current(), 2u) << "no position outside the attempt";
    attempt.chooseChoice("A");
    EXPECT_TRUE(attempt.isAnswered(2));
    EXPECT_FALSE(attempt.isAnswered(0));
    const auto record = attempt.submit();
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->username, "signed-in");
    EXPECT_EQ(record->candidate, "Ann Lee");
    // Flags are given as one-based places: places 0 and 2 become 1 and 3.
    EXPECT_THAT(record->flagged, ElementsAre(1, 3));
    // One-based exam numbers of the questions shown, in the order shown.
    EXPECT_THAT(record->questionNumbers, ElementsAre(3, 1, 4));
}

// Moving to another question by the palette hides the answer and the large
// picture, as the other ways of moving do.
TEST_F(ExamAttemptTest, GoToLeavesTheQuestionLikeNavigation) {
    Exam exam = examOf(3);
    ExamAttempt attempt(snapshotOf(exam), "u", clock, fixedRandom());
    attempt.start("Ann");
    attempt.toggleAnswer();
    attempt.toggleImageExpanded();
    const auto revision = attempt.revision();
    // goTo the current place changes nothing, not even the revision.
    attempt.goTo(0);
    EXPECT_TRUE(attempt.showAnswer()) << "staying put changes nothing";
    EXPECT_EQ(attempt.revision(), revision);
    attempt.goTo(2);
    EXPECT_FALSE(attempt.showAnswer());
    EXPECT_FALSE(attempt.imageExpanded());
    EXPECT_GT(attempt.revision(), revision);
}

// The attempt holds the version of the exam it started on: when the exam is
// replaced and the old version has no other holder, the attempt still scores
// the questions it showed.
TEST_F(ExamAttemptTest, ScoresTheQuestionsItShowedWhateverTheExamBecomes) {
    ExamSnapshot current = snapshotOf(examOf(2));
    ExamAttempt attempt(current, "u", clock, fixedRandom());
    attempt.start("Ann");
    const Question* shown = attempt.currentQuestion();

    Exam edited = *current;
    edited.title = "Edited";
    edited.questions[0].correct = {"B"};
    edited.questions[0].text = "Changed";
    // Replacing the test's snapshot drops its hold on the old exam, so only the attempt keeps it
    // alive.
    current = snapshotOf(edited);

    EXPECT_EQ(attempt.currentQuestion(), shown);
    attempt.chooseChoice("A");
    const auto record = attempt.submit();
    ASSERT_TRUE(record.has_value());
    // Scored against the old correct answer, A, and with the old title and question text.
    EXPECT_EQ(record->score, 1);
    EXPECT_EQ(record->examTitle, "Networks");
    EXPECT_EQ((*readDetailLines(record->details)[0].object)["question"], "Q1");
}

} // namespace
} // namespace orvanta
