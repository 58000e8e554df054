/*
 * Drives the Results page widget with hand-made records. Rows are built lazily as the list
 * scrolls, and each expandable row's body of question cards is decoded only when it opens. Clear
 * and retake callbacks reach the page through its Inputs, and single question cards are checked as
 * HTML. Widgets are looked up by object name, and very long texts are checked against the page
 * width.
 */
#include "app/results/result_detail_card.h"
#include "app/results/results_view.h"
#include "app/ui/expandable_row.h"
#include "tests/support/themed_test.h"

#include <QAbstractButton>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace orvanta {
namespace {

// A pass scores 9/10 at 90% and a fail 3/10 at 30%; the row titles below read these back.
ResultRecord record(std::string user, bool passed, std::string details) {
    ResultRecord r;
    r.username = std::move(user);
    r.examTitle = "Networking";
    r.score = passed ? 9 : 3;
    r.total = 10;
    r.percent = passed ? 90 : 30;
    r.passed = passed;
    r.timestamp = "2026-12-15 10:00:00";
    r.details = std::move(details);
    return r;
}

// Returns an empty string when the row has no such label, so a missing label fails a comparison
// instead of crashing.
QString labelText(QWidget* row, const char* name) {
    auto* label = row->findChild<QLabel*>(QString::fromLatin1(name));
    return label != nullptr ? label->text() : QString();
}

using ResultsViewTest = ThemedTest;

TEST_F(ResultsViewTest, RowsShowOutcomeTitleAndWhoAndOpenIntoCards) {
    int clears = 0;
    // Inputs hold the theme, the listed rows, the right to clear (true here) and the clear
    // callback.
    ResultsView view(
        ResultsView::Inputs{theme,
                            listedRows({record("ann", true, "Q1 correct\n\nQ2 wrong\nQ3 skipped"),
                                        record("bob", false, "")}),
                            true, [&clears] { ++clears; }});
    view.resize(900, 700);
    view.show();
    // The short wait lets the shown page lay out and build its first rows before they are looked
    // up.
    QTest::qWait(5);

    auto* first = view.findChild<ExpandableRow*>(QStringLiteral("resultRow0"));
    auto* second = view.findChild<ExpandableRow*>(QStringLiteral("resultRow1"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The title joins exam title, score/total and percent; the subtitle joins user and timestamp
    // with the same separator.
    EXPECT_EQ(first->title(), QStringLiteral("Networking • 9/10 (90%)"));
    EXPECT_EQ(first->subtitle(), QStringLiteral("ann • 2026-12-15 10:00:00"));
    EXPECT_EQ(labelText(first, "resultOutcome"), QStringLiteral("PASS"));
    EXPECT_EQ(labelText(second, "resultOutcome"), QStringLiteral("FAIL"));
    EXPECT_EQ(first->body(), nullptr); // nothing decoded until opened

    // Expanding builds the body, so the details editor exists only from here on.
    first->setExpanded(true);
    auto* details = first->findChild<QTextEdit*>(QStringLiteral("resultDetails"));
    ASSERT_NE(details, nullptr);
    // The blank line gives no card; each line keeps its text.
    EXPECT_EQ(details->toPlainText().count(QLatin1Char('\n')), 2);
    EXPECT_TRUE(details->toPlainText().contains(QStringLiteral("Q3 skipped")));
    EXPECT_TRUE(details->textInteractionFlags() & Qt::TextSelectableByMouse);

    second->setExpanded(true);
    auto* none = second->findChild<QTextEdit*>(QStringLiteral("resultDetails"));
    ASSERT_NE(none, nullptr);
    // An empty details string shows a fixed placeholder instead of cards.
    EXPECT_EQ(none->toPlainText(), QStringLiteral("No question detail saved for this result."));

    auto* clear = view.findChild<QAbstractButton*>(QStringLiteral("clearResultsButton"));
    ASSERT_NE(clear, nullptr);
    // The page only calls the callback; this test merely counts the call.
    clear->click();
    EXPECT_EQ(clears, 1);
}

TEST_F(ResultsViewTest, NoClearWithoutTheRight) {
    // With the right set to false the clear button is not built at all, rather than disabled.
    ResultsView view(
        ResultsView::Inputs{theme, listedRows({record("ann", true, "")}), false, [] {}});
    EXPECT_EQ(view.findChild<QAbstractButton*>(QStringLiteral("clearResultsButton")), nullptr);
}

// A record keeps who sat the attempt and what was flagged; the page shows both
// and offers the wrong and flagged questions again, once the owner wires it.
TEST_F(ResultsViewTest, ShowsTheCandidateAndFlagsAndOffersARetake) {
    // Both detail lines are correct, so flagging number 2 is the only reason this attempt has
    // anything to retake.
    ResultRecord flagged =
        record("ann", false,
               R"({"number":1,"type":"single","status":"correct","question":"First"})"
               "\n"
               R"({"number":2,"type":"single","status":"correct","question":"Second"})");
    flagged.candidate = "Ann Lee";
    flagged.flagged = {2};
    ResultRecord allRight = record("ann", true, R"({"number":1,"status":"correct"})");
    std::vector<std::string> retaken;
    // The fifth Inputs member is the retake callback; here it records the candidate of the record
    // it receives.
    ResultsView view(ResultsView::Inputs{
        theme, listedRows({flagged, allRight, record("bob", false, "Q1 wrong")}), false, [] {},
        [&retaken](const ResultRecord& r) { retaken.push_back(r.candidate); }});
    view.resize(900, 700);
    view.show();
    QTest::qWait(5);

    auto* row = view.findChild<ExpandableRow*>(QStringLiteral("resultRow0"));
    ASSERT_NE(row, nullptr);
    // A record with a candidate name appends it after the timestamp.
    EXPECT_EQ(row->subtitle(), QStringLiteral("ann • 2026-12-15 10:00:00 • Candidate: Ann Lee"));
    EXPECT_EQ(view.findChild<ExpandableRow*>(QStringLiteral("resultRow1"))->subtitle(),
              QStringLiteral("ann • 2026-12-15 10:00:00"))
        << "an old record without a name reads as before";

    row->setExpanded(true);
    // A label outside the cards lists the flagged numbers.
    EXPECT_EQ(labelText(row, "resultFlagged"), QStringLiteral("Flagged for review: 2"));
    const QString text = row->findChild<QTextEdit*>(QStringLiteral("resultDetails"))->toPlainText();
    EXPECT_EQ(text.count(QStringLiteral("Flagged for review")), 1) << text.toStdString();
    EXPECT_GT(text.indexOf(QStringLiteral("Flagged")), text.indexOf(QStringLiteral("First")));
    EXPECT_LT(text.indexOf(QStringLiteral("Flagged")), text.indexOf(QStringLiteral("Second")))
        << "the mark sits on the second card, above its question";

    auto* retake = row->findChild<QAbstractButton*>(QStringLiteral("retakeButton"));
    ASSERT_NE(retake, nullptr);
    EXPECT_EQ(retake->text(), QString::fromLatin1(ResultsView::kRetakeText));
    ASSERT_TRUE(retake->isEnabled());
    retake->click();
    // Nothing is recorded until the wait below lets the event loop run, which is when the callback
    // fires.
    EXPECT_TRUE(retaken.empty()) << "the page is left only after the click is done";
    QTest::qWait(5);
    ASSERT_EQ(retaken.size(), 1u);
    EXPECT_EQ(retaken[0], "Ann Lee");

    // Nothing wrong and nothing flagged: nothing to practise.
    auto* right = view.findChild<ExpandableRow*>(QStringLiteral("resultRow1"));
    right->setExpanded(true);
    // With nothing wrong or flagged the button is still built, but disabled.
    EXPECT_FALSE(right->findChild<QAbstractButton*>(QStringLiteral("retakeButton"))->isEnabled());
    EXPECT_EQ(labelText(right, "resultFlagged"), QString());

    // Inputs without a retake callback: no button is built, even for a record that could be
    // retaken.
    ResultsView plain(ResultsView::Inputs{theme, listedRows({flagged}), false, [] {}});
    auto* plainRow = plain.findChild<ExpandableRow*>(QStringLiteral("resultRow0"));
    plainRow->setExpanded(true);
    EXPECT_EQ(plainRow->findChild<QAbstractButton*>(QStringLiteral("retakeButton")), nullptr);
}

// The colour and weight a card gives the paragraph holding `text`.
QString styleOf(const QString& html, const QString& text) {
    // Finds the paragraph by its closing text, then searches back to the nearest style attribute.
    // It skips the 7 characters of style=" and stops before the quote that precedes the tag's >.
    const int at = html.indexOf(QStringLiteral(">") + text + QStringLiteral("</p>"));
    // No such paragraph gives an empty string, which contains none of the styles checked.
    if (at < 0) {
        return {};
    }
    const int start = html.lastIndexOf(QStringLiteral("style=\""), at);
    return html.mid(start + 7, at - 1 - (start + 7));
}

TEST_F(ResultsViewTest, QuestionCardsColourChoicesAndMappings) {
    // The three paragraph styles a card uses: bold for correct, bold for wrong, and unstyled
    // black.
    const QString dark = QStringLiteral("color:#1b5e20; font-weight:700;");
    const QString red = QStringLiteral("color:#b71c1c; font-weight:700;");
    const QString plain = QStringLiteral("color:#000000;");
    const QString multiple = _resultQuestionCard(
        resultDetailCards(
            R"({"number":1,"type":"multiple","status":"wrong","question":"Pick <one>","selected":["A","B"],)"
            R"("correct":["A","C"],"choices":[{"label":"A","text":"a"},{"label":"B","text":"b"},)"
            R"({"label":"C","text":"c"},{"label":"D","text":"d"}]})")
            .front());
    EXPECT_TRUE(multiple.contains(QStringLiteral("bgcolor=\"#ffebee\""))); // light red card
    EXPECT_TRUE(multiple.contains(QStringLiteral("Question 1 - Wrong")));
    EXPECT_TRUE(multiple.contains(QStringLiteral("Pick &lt;one&gt;"))); // text, not markup
    // A is chosen and correct, B chosen but not correct, C correct but not chosen (still shown as
    // correct), and D neither.
    EXPECT_TRUE(styleOf(multiple, QStringLiteral("A. a")).contains(dark));
    EXPECT_TRUE(styleOf(multiple, QStringLiteral("B. b")).contains(red));
    EXPECT_TRUE(styleOf(multiple, QStringLiteral("C. c")).contains(dark));
    EXPECT_TRUE(styleOf(multiple, QStringLiteral("D. d")).contains(plain));
    EXPECT_TRUE(styleOf(multiple, QStringLiteral("Answer: A, C")).contains(dark));

    const QString dragDrop = _resultQuestionCard(
        resultDetailCards(R"({"number":2,"type":"dragdrop","status":"wrong","question":"Match",)"
                          R"("selectedMap":{"S1":"T1"},"correctMap":{"S1":"T2"}})")
            .front());
    EXPECT_TRUE(styleOf(dragDrop, QStringLiteral("Your mapping:")).contains(red));
    // Only the colour of the wrong pair is checked, so its weight is left open.
    EXPECT_TRUE(
        styleOf(dragDrop, QStringLiteral("S1 → T1")).contains(QStringLiteral("color:#b71c1c;")));
    EXPECT_TRUE(styleOf(dragDrop, QStringLiteral("S1 → T2")).contains(dark));

    // The status is matched regardless of case ("Correct"), and a card builds with no question
    // text and no correct map.
    const QString right = _resultQuestionCard(
        resultDetailCards(
            R"({"number":3,"type":"dragdrop","status":"Correct","selectedMap":{"S1":"T2"}})")
            .front());
    // A correct card gets its own background instead of the light red one.
    EXPECT_TRUE(right.contains(QStringLiteral("bgcolor=\"#e8f5e9\"")));
    EXPECT_TRUE(styleOf(right, QStringLiteral("Your mapping:")).contains(dark));
}

TEST_F(ResultsViewTest, ManyRecordsAreMadeAsTheListScrolls) {
    std::vector<ResultRecord> records;
    for (int i = 0; i < 1000; ++i) {
        records.push_back(record("user" + std::to_string(i), i % 2 == 0, "Q1 correct"));
    }
    ResultsView view(ResultsView::Inputs{theme, listedRows(records), true, [] {}});
    view.resize(900, 700);
    view.show();
    QTest::qWait(20);
    // rowCount counts rows built so far, not records, so the first batch must lie strictly between
    // none and all.
    const int first = view.rowCount();
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 1000);

    auto* list = view.findChild<QScrollArea*>(QStringLiteral("resultsList"));
    // Each step jumps to the bottom and lets the page add rows; 200 steps bound the loop if rows
    // stop coming.
    for (int i = 0; i < 200 && view.rowCount() < 1000; ++i) {
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
        QTest::qWait(1);
    }
    EXPECT_EQ(view.rowCount(), 1000);
    EXPECT_NE(view.findChild<ExpandableRow*>(QStringLiteral("resultRow999")), nullptr);
}

// A record from a file can hold a 5,000-character title, user id or question
// text without spaces: the rows cut them, the details break them at the edge,
// and the page needs no more width than with short texts.
TEST_F(ResultsViewTest, LongTextsFitThePageWidth) {
    // One 5000-character word with no break point, used as user id, title and inside a detail
    // line.
    const std::string word(5000, 'W');
    ResultRecord longRecord = record(word, true, "Q1 " + word + " correct");
    longRecord.examTitle = word;
    ResultsView shortView(
        ResultsView::Inputs{theme, listedRows({record("ann", true, "Q1 correct")}), true, [] {}});
    ResultsView view(ResultsView::Inputs{theme, listedRows({longRecord}), true, [] {}});
    // The minimum width hint must equal that of a page with short texts, so long text cannot widen
    // the window.
    EXPECT_EQ(view.minimumSizeHint().width(), shortView.minimumSizeHint().width());
    view.resize(900, 700);
    view.show();
    QTest::qWait(5);
    auto* row = view.findChild<ExpandableRow*>(QStringLiteral("resultRow0"));
    ASSERT_NE(row, nullptr);
    row->setExpanded(true);
    QTest::qWait(5);
    auto* details = row->findChild<QTextEdit*>(QStringLiteral("resultDetails"));
    ASSERT_NE(details, nullptr);
    // The document wraps at the viewport width and grows taller than five lines instead of
    // overflowing sideways.
    EXPECT_LE(details->document()->size().width(), details->viewport()->width());
    EXPECT_GT(details->document()->size().height(), 5 * details->fontMetrics().height());
    for (const char* name : {"expandableRowTitle", "expandableRowSubtitle"}) {
        auto* label = row->findChild<QLabel*>(QString::fromLatin1(name));
        // Both labels must report themselves cut and must end inside the page's right edge.
        EXPECT_TRUE(label->property("elided").toBool()) << name;
        EXPECT_LE(label->mapTo(&view, QPoint(label->width(), 0)).x(), view.width()) << name;
    }
}

} // namespace
} // namespace orvanta
