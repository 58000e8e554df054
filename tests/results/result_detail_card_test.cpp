/*
 * Tests how resultDetailCards turns a record's details text into display cards, one per non-blank
 * line. Plain lines get a mark by substring search. JSON object lines are parsed into a heading,
 * question text, coloured choices, an answer line and, for drag-and-drop, arrow mappings that use
 * region names where the entry has them. Fields of unexpected types are tolerated rather than
 * rejected.
 */
#include "app/results/result_detail_card.h"

#include <gtest/gtest.h>

namespace orvanta {
namespace {

using Mark = ResultDetailCard::Mark;
using Tone = ResultDetailCard::Tone;

// Matching ignores case, and correct wins over wrong: any line containing correct, including
// incorrect, gets Correct.
TEST(ResultDetailCardTest, PlainLinesGetTheirIconByPlainSubstring) {
    const struct {
        const char* line;
        Mark mark;
    } cases[] = {
        {"Q3 wrong", Mark::Wrong},
        {"Q3 correct", Mark::Correct},
        {"Q3 skipped", Mark::Info},
        {"Q4 INCORRECT", Mark::Correct}, // "incorrect" contains "correct"
        {"Wrong and correct", Mark::Correct},
        {"[1, 2]", Mark::Info}, // JSON, but not an object
        {"{\"number\": 1", Mark::Info},
    };
    for (const auto& c : cases) {
        const std::vector<ResultDetailCard> cards = resultDetailCards(c.line);
        ASSERT_EQ(cards.size(), 1u) << c.line;
        EXPECT_TRUE(cards[0].plain) << c.line;
        EXPECT_EQ(cards[0].text, c.line);
        EXPECT_EQ(cards[0].mark, c.mark) << c.line;
    }
}

// Labels match regardless of case: selected a and correct A make the first choice Correct, shown
// with the label upper-cased. B is chosen but not correct and turns Wrong; C is correct but not
// chosen and still turns Correct; D has no text and stays Plain.
TEST(ResultDetailCardTest, ChoiceEntryColoursCorrectAndWronglySelectedChoices) {
    const std::vector<ResultDetailCard> cards = resultDetailCards(
        R"({"number":2,"type":"multiple","status":"Wrong","question":"Pick two",)"
        R"("selected":["a","B"],"correct":["C","A"],"choices":[{"label":"a","text":"One"},)"
        R"({"label":"B","text":"Two"},{"label":"C","text":"Three"},{"label":"D"}]})");
    ASSERT_EQ(cards.size(), 1u);
    const ResultDetailCard& card = cards[0];
    EXPECT_FALSE(card.plain);
    EXPECT_EQ(card.mark, Mark::Wrong);
    EXPECT_EQ(card.heading, "Question 2 - Wrong");
    EXPECT_EQ(card.text, "Pick two");
    ASSERT_EQ(card.choices.size(), 4u);
    EXPECT_EQ(card.choices[0].text, "A. One");
    EXPECT_EQ(card.choices[0].tone, Tone::Correct);
    EXPECT_EQ(card.choices[1].tone, Tone::Wrong);
    EXPECT_EQ(card.choices[2].tone, Tone::Correct);
    EXPECT_EQ(card.choices[3].text, "D. ");
    EXPECT_EQ(card.choices[3].tone, Tone::Plain);
    // The answer keeps the stored order.
    EXPECT_EQ(card.answerLine, "Answer: C, A");
}

// number may be a string and status is capitalised in the heading. Blank and whitespace-only lines
// between entries give no card, and a null selectedMap with no correctMap yields empty mappings
// and empty text.
TEST(ResultDetailCardTest, DragDropEntryShowsBothMappingsWithArrows) {
    const std::vector<ResultDetailCard> cards = resultDetailCards(
        R"({"number":"7","type":"dragdrop","status":"correct","question":"Match",)"
        R"("selectedMap":{"S1":"T2","S2":"T1"},"correctMap":{"S1":"T2","S2":"T1"}})"
        "\n\n  \n"
        R"({"number":8,"type":"dragdrop","status":"wrong","selectedMap":null})");
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0].mark, Mark::Correct);
    EXPECT_EQ(cards[0].heading, "Question 7 - Correct");
    EXPECT_TRUE(cards[0].dragDrop);
    EXPECT_EQ(cards[0].selectedMapping, "S1 → T2, S2 → T1");
    EXPECT_EQ(cards[0].correctMapping, "S1 → T2, S2 → T1");
    EXPECT_EQ(cards[1].mark, Mark::Wrong);
    EXPECT_EQ(cards[1].selectedMapping, "");
    EXPECT_EQ(cards[1].correctMapping, "");
    EXPECT_EQ(cards[1].text, "");
}

// Names are looked up separately for sources and targets, and a label without a name is shown as
// it is.
TEST(ResultDetailCardTest, DragDropEntryShowsRegionNamesWhereTheRegionsHaveThem) {
    DetailEntry entry;
    entry.number = 3;
    entry.type = "dragdrop";
    entry.selectedMap = {{"S2", "T1"}};
    entry.correctMap = {{"S1", "T1"}, {"S2", "T2"}};
    entry.regionNames.sources = {{"S1", "IP"}, {"S2", "MAC"}};
    entry.regionNames.targets = {{"T1", "Network"}};
    const std::vector<ResultDetailCard> cards = resultDetailCards(entry.toLine());
    ASSERT_EQ(cards.size(), 1u);
    // T2 has no name: it keeps its label.
    EXPECT_EQ(cards[0].selectedMapping, "MAC → Network");
    EXPECT_EQ(cards[0].correctMapping, "IP → Network, MAC → T2");

    // The same entry from before regions had names reads as it always did.
    entry.regionNames = {};
    const std::vector<ResultDetailCard> old = resultDetailCards(entry.toLine());
    ASSERT_EQ(old.size(), 1u);
    EXPECT_EQ(old[0].selectedMapping, "S2 → T1");
    EXPECT_EQ(old[0].correctMapping, "S1 → T1, S2 → T2");
}

// Fields of the wrong type are dropped. A missing number leaves a gap in the heading, a string
// selected and an object correct give an empty answer, and only the choice object survives, with
// its numeric label and text shown as text.
TEST(ResultDetailCardTest, BlankDetailsGiveNoCardsAndOddShapesAreTolerated) {
    EXPECT_TRUE(resultDetailCards("").empty());
    EXPECT_TRUE(resultDetailCards("\n \n\t\n").empty());
    const std::vector<ResultDetailCard> cards = resultDetailCards(
        R"({"status":"correct","selected":"A","correct":{"x":1},"choices":[1,"B",{"label":2,"text":3}]})");
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].heading, "Question  - Correct");
    ASSERT_EQ(cards[0].choices.size(), 1u);
    EXPECT_EQ(cards[0].choices[0].text, "2. 3");
    EXPECT_EQ(cards[0].answerLine, "Answer: ");
}

} // namespace
} // namespace orvanta
