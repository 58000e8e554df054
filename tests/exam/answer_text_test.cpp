#include "app/exam/answer_text.h"

#include <gtest/gtest.h>

namespace orvanta {
namespace {

TEST(AnswerText, NamesTheStoredAnswerAndTheExplanation) {
    Question single(QuestionType::Single, "Q");
    single.correct = {"B"};
    Question multiple(QuestionType::Multiple, "Q");
    multiple.correct = {"A", "c"};
    multiple.explanation = "Both route.";
    Question dragdrop(QuestionType::DragDrop, "Q");
    dragdrop.mapping = {{"S2", "T1"}, {"S1", "T1"}};
    Question emptyMapping(QuestionType::DragDrop, "Q");
    Question emptyWithExplanation(QuestionType::DragDrop, "Q");
    emptyWithExplanation.explanation = "None yet";

    struct Case {
        const Question& question;
        std::string text;
    };
    for (const Case& c : {
             Case{single, "Correct: B"},
             Case{multiple, "Correct: A, c  \u2022  Both route."},
             // The mapping in its stored order, labels as written.
             Case{dragdrop, "Correct mapping: S2 \u2192 T1, S1 \u2192 T1"},
             Case{emptyMapping, "Correct mapping: "},
             Case{emptyWithExplanation, "Correct mapping:   \u2022  None yet"},
         }) {
        EXPECT_EQ(answerText(c.question), c.text);
    }
}

} // namespace
} // namespace orvanta
