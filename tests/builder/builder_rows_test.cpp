#include "app/builder/builder_rows.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace orvanta {
namespace {

TEST(BuilderRows, DetailLineNamesTypeChoiceCountAndCorrectLabels) {
    struct Case {
        std::string qtype;
        std::size_t choices;
        std::vector<std::string> correct;
        std::string detail;
    };
    const std::vector<Case> cases = {
        {"single", 4, {"B"}, "SINGLE • 4 choices • Correct: B"},
        {"multiple", 5, {"A", "C"}, "MULTIPLE • 5 choices • Correct: A, C"},
        {"truefalse", 2, {}, "TRUEFALSE • 2 choices • Correct: "},
        {"dragdrop", 0, {}, "DRAGDROP • 0 choices • Correct: "},
        {"\u00e9tape", 1, {"a"}, "\u00c9TAPE • 1 choices • Correct: a"},
    };
    for (const Case& c : cases) {
        Question q(QuestionType::Single, "text");
        q.setTypeText(c.qtype);
        q.choices.resize(c.choices);
        q.correct = c.correct;
        EXPECT_EQ(builderRowDetail(q), c.detail);
    }
}

TEST(BuilderRows, BadgeShowsTheQuestionsNumberElseItsPosition) {
    Question numbered(QuestionType::Single, "");
    numbered.qnum = 12;
    Question unnumbered(QuestionType::Single, "");
    EXPECT_EQ(builderBadgeNumber(numbered, 0), 12);
    EXPECT_EQ(builderBadgeNumber(unnumbered, 0), 1);
    EXPECT_EQ(builderBadgeNumber(unnumbered, 9999), 10000);
    numbered.qnum = 0;
    EXPECT_EQ(builderBadgeNumber(numbered, 4), 0);
}

TEST(BuilderRows, ANewQuestionIsSingleWithEmptyChoicesAAndBAndACorrect) {
    Question expected;
    expected.qtype = QuestionType::Single;
    expected.choices = {Choice{"A", "", "", ""}, Choice{"B", "", "", ""}};
    expected.correct = {"A"};
    EXPECT_EQ(newBuilderQuestion(), expected);
    EXPECT_EQ(newBuilderQuestion().qnum, std::nullopt);
}

} // namespace
} // namespace orvanta
