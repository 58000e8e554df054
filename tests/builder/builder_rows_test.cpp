/*
 * Checks the pure helpers behind the Builder's question rows, which need no widgets. The detail
 * line upper-cases a question's type text and adds its choice count and correct labels, while a
 * drag-and-drop question instead counts its sources, targets and mappings. The search takes a
 * query that is trimmed and compared without regard to case, against text, tags and type, and a
 * set cancel flag makes it return nothing. A row's badge is the question's own number when it has
 * one, else its position plus one, and going to a number looks for the first badge that shows it.
 */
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
        {"\u00e9tape", 1, {"a"}, "\u00c9TAPE • 1 choices • Correct: a"},
    };
    for (const Case& c : cases) {
        // The question starts as Single, but setTypeText replaces its type text: even "étape",
        // which names no known type, is upper-cased into the detail line.
        Question q(QuestionType::Single, "text");
        q.setTypeText(c.qtype);
        // Only the count of choices reaches the detail line, so default-made choices are enough.
        q.choices.resize(c.choices);
        q.correct = c.correct;
        EXPECT_EQ(builderRowDetail(q), c.detail);
    }
}

TEST(BuilderRows, ADragAndDropRowCountsItsRegionsAndMappings) {
    // A drag-and-drop detail ignores choices and correct labels: the four choices and "A" set here
    // never appear in it.
    Question q(QuestionType::DragDrop, "Match the layers");
    q.choices.resize(4);
    q.correct = {"A"};
    EXPECT_EQ(builderRowDetail(q), "DRAGDROP • 0 sources - 0 targets - 0 mapped");
    q.sources = {Json::object(), Json::object(), Json::object()};
    q.targets = {Json::object(), Json::object()};
    q.mapping["S1"] = "T1";
    EXPECT_EQ(builderRowDetail(q), "DRAGDROP • 3 sources - 2 targets - 1 mapped");
}

TEST(BuilderRows, SearchMatchesTextTagsAndTypeInAnyCase) {
    Question routing(QuestionType::Single, "Which router protocol uses áreas?");
    routing.tags = {"OSPF", "Chapter 4"};
    Question mapping(QuestionType::DragDrop, "Straße und Weg");
    Question other(QuestionType::Multiple, "Pick two");
    // Index 0 matches by text and tags, index 1 only by its drag-and-drop type, and index 2 only
    // by "multiple" in its type.
    const QuestionList questions{routing, mapping, other};
    const struct {
        const char* typed;
        std::vector<std::size_t> found;
    } cases[] = {
        {"", {0, 1, 2}}, {"   ", {0, 1, 2}}, {"ROUTER", {0}},         {"  router  ", {0}},
        {"ospf", {0}},   {"chapter 4", {0}}, {"dragdrop", {1}},       {"MULTI", {2}},
        {"ÁREAS", {0}},  {"straße", {1}},    {"nothing like it", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Blank and space-only queries list every index, surrounding spaces are dropped, and case
        // folding covers non-ASCII letters too, so "ÁREAS" matches "áreas".
        EXPECT_EQ(matchingQuestions(questions, BuilderRowQuery(c.typed)), c.found);
    }
    // A newer search stops this one.
    const std::atomic<bool> cancelled{true};
    // A flag that is already set makes even "o", which every question's text or type contains,
    // return an empty list.
    EXPECT_TRUE(matchingQuestions(questions, BuilderRowQuery("o"), &cancelled).empty());
}

TEST(BuilderRows, GoingToANumberFindsTheFirstBadgeShowingIt) {
    Question numbered(QuestionType::Single, "");
    numbered.qnum = 7;
    const QuestionList questions{Question(QuestionType::Single, ""), numbered,
                                 Question(QuestionType::Single, ""), numbered};
    // Number 1 is found at index 0 because that question has no number of its own and its position
    // plus one is 1.
    EXPECT_EQ(questionNumbered(questions, 1), 0u);
    // Both index 1 and index 3 show 7, and the first one is chosen.
    EXPECT_EQ(questionNumbered(questions, 7), 1u);
    EXPECT_EQ(questionNumbered(questions, 3), 2u);
    EXPECT_EQ(questionNumbered(questions, 2), std::nullopt) << "its badge shows 7";
    // Index 3 would show 4 by position, but its own number 7 takes precedence, so nothing shows 5.
    EXPECT_EQ(questionNumbered(questions, 5), std::nullopt);
}

TEST(BuilderRows, BadgeShowsTheQuestionsNumberElseItsPosition) {
    Question numbered(QuestionType::Single, "");
    numbered.qnum = 12;
    Question unnumbered(QuestionType::Single, "");
    EXPECT_EQ(builderBadgeNumber(numbered, 0), 12);
    EXPECT_EQ(builderBadgeNumber(unnumbered, 0), 1);
    EXPECT_EQ(builderBadgeNumber(unnumbered, 9999), 10000);
    numbered.qnum = 0;
    // An explicit zero is kept as the badge rather than replaced by the position, because only a
    // missing number falls back.
    EXPECT_EQ(builderBadgeNumber(numbered, 4), 0);
}

TEST(BuilderRows, ANewQuestionIsSingleWithEmptyChoicesAAndBAndACorrect) {
    Question expected;
    expected.qtype = QuestionType::Single;
    expected.choices = {Choice{"A", "", "", ""}, Choice{"B", "", "", ""}};
    expected.correct = {"A"};
    // Equality covers every field, so a new question is exactly this: Single, two empty choices
    // labelled A and B, and A correct.
    EXPECT_EQ(newBuilderQuestion(), expected);
    EXPECT_EQ(newBuilderQuestion().qnum, std::nullopt);
}

} // namespace
} // namespace orvanta
