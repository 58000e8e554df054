/*
 * Checks answerText, the one-line summary of a question's correct answer. Choice labels follow
 * "Correct: " as stored, drag-and-drop pairs follow "Correct mapping: ", and a non-empty
 * explanation follows a bullet set off by two spaces on each side.
 */
#include "app/exam/answer_text.h"

#include <gtest/gtest.h>

namespace orvanta {
namespace {

TEST(AnswerText, NamesTheStoredAnswerAndTheExplanation) {
    Question single(QuestionType::Single, "Q");
    single.correct = {"B"};
    Question multiple(QuestionType::Multiple, "Q");
    // Labels come out exactly as stored, lower case included; nothing here is normalised.
    multiple.correct = {"A", "c"};
    multiple.explanation = "Both route.";
    Question dragdrop(QuestionType::DragDrop, "Q");
    dragdrop.mapping = {{"S2", "T1"}, {"S1", "T1"}};
    // Named regions show their names; a blank name, no name or a missing region its label.
    Question named(QuestionType::DragDrop, "Q");
    // Two sources share S1: the first one names it, trimmed to IP. S2's name is only blank, so its
    // label shows instead.
    named.sources = {Json{{"label", "S1"}, {"text", " IP "}}, Json{{"label", "S2"}, {"text", " "}},
                     Json{{"label", "S1"}, {"text", "Second S1"}}};
    named.targets = {Json{{"label", "T1"}, {"coords", {1, 2, 30, 40}}, {"text", "Network"}}};
    // S9 and T9 match no region, so both print as written.
    named.mapping = {{"S1", "T1"}, {"S2", "T1"}, {"S9", "T9"}};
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
             Case{named, "Correct mapping: IP \u2192 Network, S2 \u2192 Network, S9 \u2192 T9"},
             Case{emptyMapping, "Correct mapping: "},
             Case{emptyWithExplanation, "Correct mapping:   \u2022  None yet"},
         }) {
        EXPECT_EQ(answerText(c.question), c.text);
    }
}

} // namespace
} // namespace orvanta
