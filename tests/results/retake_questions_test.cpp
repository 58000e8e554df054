#include "app/results/retake_questions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace orvanta {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

Exam examOf(std::initializer_list<const char*> texts) {
    Exam exam;
    for (const char* text : texts) {
        exam.questions.push_back(Question(QuestionType::Single, text));
    }
    return exam;
}

std::string entry(int number, const char* status, const char* question) {
    return std::string(R"({"number":)") + std::to_string(number) +
           R"(,"type":"single","status":")" + status + R"(","question":")" + question + R"("})";
}

// An attempt of the exam's questions 3, 1, 4, 2 (in that order): position 2 was
// wrong and position 4 flagged.
ResultRecord shuffledRecord() {
    ResultRecord r;
    r.details = entry(1, "correct", "C") + "\n" + entry(2, "wrong", "A") + "\n" +
                entry(3, "correct", "D") + "\n" + entry(4, "correct", "B");
    r.flagged = {4};
    r.questionNumbers = {3, 1, 4, 2};
    return r;
}

TEST(RetakeQuestions, TakesTheWrongAndFlaggedQuestionsInAttemptOrder) {
    const Exam exam = examOf({"A", "B", "C", "D"});
    const ResultRecord r = shuffledRecord();
    EXPECT_EQ(retakeCount(r), 2u);
    EXPECT_THAT(retakeQuestions(r, exam), ElementsAre(0, 1));

    ResultRecord allRight = r;
    allRight.flagged.clear();
    allRight.details = entry(1, "Correct", "C");
    EXPECT_EQ(retakeCount(allRight), 0u);
    EXPECT_THAT(retakeQuestions(allRight, exam), IsEmpty());
}

// The exam may have changed since: a question is found by its number while
// that number still holds its text, else by its text; one that is gone is left out.
TEST(RetakeQuestions, FindsQuestionsOfAnEditedExamByTheirText) {
    const ResultRecord r = shuffledRecord();
    EXPECT_THAT(retakeQuestions(r, examOf({"New", "A", "B"})), ElementsAre(1, 2));
    EXPECT_THAT(retakeQuestions(r, examOf({"X", "Y"})), IsEmpty());

    // An older record without question numbers goes by text alone.
    ResultRecord old = r;
    old.questionNumbers.clear();
    EXPECT_THAT(retakeQuestions(old, examOf({"B", "A"})), ElementsAre(1, 0));

    // Two questions of one text are both found, each once.
    ResultRecord twins;
    twins.details = entry(1, "wrong", "Same") + "\n" + entry(2, "wrong", "Same");
    EXPECT_THAT(retakeQuestions(twins, examOf({"Same", "Other", "Same"})), ElementsAre(0, 2));
}

// Plain detail lines carry no question; a flag on a position without details
// still finds its question by the kept number, and nonsense is ignored.
TEST(RetakeQuestions, IgnoresWhatItCannotPlace) {
    ResultRecord r;
    r.details = "Q1 wrong\n\n[1]";
    r.flagged = {2, 0, -3, 99};
    r.questionNumbers = {1, 3};
    EXPECT_THAT(retakeQuestions(r, examOf({"A", "B", "C"})), ElementsAre(2));
}

} // namespace
} // namespace orvanta
