/*
 * Tests ItemAnalysisView through its Inputs: a theme, the exam titles, and three callbacks that
 * the fixture records instead of acting on them. A click on "Analyse" hands over options, a
 * progress callback and a done callback, which the fixture keeps, so each test decides when the
 * host answers and with which records. The answer is run through analyseItems with the request's
 * own options. The tests check the figures, charts and tables shown, that late answers from older
 * requests or a destroyed view change nothing, opening a question by mouse and keyboard, tab
 * order, and that long texts leave the minimum width alone.
 */
#include "app/results/item_analysis_view.h"
#include "app/ui/facility_chart.h"
#include "app/ui/score_histogram.h"
#include "tests/results/sample_attempts.h"
#include "tests/support/themed_test.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>

namespace orvanta {
namespace {

using test_support::attempt;
using test_support::fourByThree;
using test_support::right;
using test_support::wrong;

// The host's side of one request, kept so the test decides when it answers.
struct Request {
    ItemAnalysisOptions options;
    // Takes a fraction of the work done; 0.4 shows as 400 on the view's progress bar.
    std::function<void(double)> progress;
    std::function<void(ItemAnalysis)> done;
};

class ItemAnalysisViewTest : public ThemedTest {
protected:
    // The handlers come in the order request, open, export; with the default titles the exam box
    // starts on "Algebra".
    ItemAnalysisView::Inputs inputs(std::vector<std::string> titles = {"Algebra", "Biology"}) {
        return {theme, std::move(titles),
                [this](ItemAnalysisOptions options, std::function<void(double)> progress,
                       std::function<void(ItemAnalysis)> done) {
                    // Kept rather than answered, so the view stays running until a test calls
                    // done.
                    requests.push_back({std::move(options), std::move(progress), std::move(done)});
                },
                [this](std::int64_t number) { opened.push_back(number); },
                [this](const ItemAnalysis& analysis, const ItemAnalysisOptions& options) {
                    // Only the attempt count and title are kept, enough to tell which analysis and
                    // options were exported.
                    exported.push_back({analysis.exam.attempts, options.examTitle});
                }};
    }

    // Answers a request as the host would: the analysis of these records.
    static void answer(Request& request, const std::vector<ResultRecord>& records) {
        // Uses the options the view sent, so the exam title and period filters apply as the view
        // asked.
        request.done(analyseItems(records, request.options));
    }

    // A missing name fails the current test with that name and returns nullptr.
    template <typename T> static T* child(QWidget& view, const char* name) {
        auto* found = view.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    static QString text(QWidget& view, const char* name) {
        auto* label = child<QLabel>(view, name);
        // An empty text when the label is missing, so the comparison fails rather than the test
        // crashing.
        return label != nullptr ? label->text() : QString();
    }

    std::vector<Request> requests;
    std::vector<std::int64_t> opened;
    std::vector<std::pair<std::size_t, std::string>> exported;
};

TEST_F(ItemAnalysisViewTest, AnalysesTheChosenAttemptsAndShowsTheFiguresChartsAndTables) {
    ItemAnalysisView view(inputs());
    view.resize(1366, 768);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    // At first: the first title, all time, first attempts only; nothing shown yet.
    EXPECT_EQ(child<QComboBox>(view, "analysisExam")->currentText(), QStringLiteral("Algebra"));
    // Before a date is picked, both fields read "All time", and the request then carries no bound.
    EXPECT_EQ(child<QDateEdit>(view, "analysisFrom")->text(), QStringLiteral("All time"));
    EXPECT_EQ(child<QDateEdit>(view, "analysisTo")->text(), QStringLiteral("All time"));
    EXPECT_FALSE(child<QWidget>(view, "analysisResults")->isVisible());
    EXPECT_FALSE(child<QAbstractButton>(view, "exportPdfButton")->isEnabled());

    child<QDateEdit>(view, "analysisFrom")->setDate(QDate(2024, 3, 1));
    child<QAbstractButton>(view, "analyseButton")->click();
    ASSERT_EQ(requests.size(), 1u);
    const ItemAnalysisOptions& asked = requests[0].options;
    EXPECT_EQ(asked.examTitle, "Algebra");
    // The from date goes out as a day, and the unset to date as nothing; the unchecked box asks
    // for first attempts only, and the view passes no exam.
    EXPECT_EQ(asked.from, std::optional<std::string>("2024-03-01"));
    EXPECT_FALSE(asked.to);
    EXPECT_FALSE(asked.allAttempts);
    EXPECT_EQ(asked.exam, nullptr);

    auto* progress = child<QProgressBar>(view, "analysisProgress");
    EXPECT_TRUE(progress->isVisible());
    EXPECT_TRUE(view.isRunning());
    requests[0].progress(0.4);
    EXPECT_EQ(progress->value(), 400);
    // The view stays usable while it runs.
    EXPECT_TRUE(child<QAbstractButton>(view, "analyseButton")->isEnabled());

    // All four sample attempts fall on or after 2024-03-01, so the attempt count below is 4.
    answer(requests[0], fourByThree());
    EXPECT_FALSE(progress->isVisible());
    EXPECT_FALSE(view.isRunning());
    EXPECT_TRUE(child<QWidget>(view, "analysisResults")->isVisible());
    EXPECT_EQ(text(view, "figureAttempts"), QStringLiteral("4"));
    // Mean 1.5 of 3 questions is 50%.
    EXPECT_EQ(text(view, "figureMean"), QStringLiteral("1.5 (50%)"));
    EXPECT_EQ(text(view, "figureMedian"), QStringLiteral("1.5"));
    // The standard deviation sqrt(1.25) = 1.118… is shown to two decimals.
    EXPECT_EQ(text(view, "figureDeviation"), QStringLiteral("1.12"));
    EXPECT_EQ(text(view, "figureKr20"), QStringLiteral("0.75"));

    const HistogramData& histogram = child<ScoreHistogram>(view, "scoreHistogram")->data();
    // The ten bins match the analysis histogram 1,0,0,1,0,0,1,0,0,1: one score in the lowest bin
    // and one in the highest.
    EXPECT_EQ(histogram.bins[9], 1u);
    EXPECT_EQ(histogram.bins[0], 1u);
    const auto& bars = child<FacilityChart>(view, "facilityChart")->bars();
    ASSERT_EQ(bars.size(), 3u);
    EXPECT_DOUBLE_EQ(bars[0].facility, 0.75);
    EXPECT_TRUE(bars[0].flagged); // option C was never chosen
    EXPECT_FALSE(bars[1].flagged);

    auto* table = child<QTreeWidget>(view, "questionTable");
    ASSERT_EQ(table->topLevelItemCount(), 3);
    QTreeWidgetItem* second = table->topLevelItem(1);
    EXPECT_EQ(second->text(0), QStringLiteral("2"));
    EXPECT_EQ(second->text(1), QStringLiteral("Question text 2"));
    EXPECT_EQ(second->text(2), QStringLiteral("0.50"));
    // Facility 0.5 and discrimination 4 / sqrt(32) = 0.707… both shown to two decimals.
    EXPECT_EQ(second->text(3), QStringLiteral("0.71"));
    // Opened, a row shows each option's share overall and in the two groups.
    ASSERT_EQ(second->childCount(), 3);
    // A was chosen by 2 of 4 attempts; the top group holds one attempt, which chose A, and the
    // bottom one did not.
    EXPECT_EQ(second->child(0)->text(0),
              QStringLiteral("A (correct): 50% of all, 100% of the top 27%, 0% of the bottom 27%"));
    // The last column holds the question's flags.
    EXPECT_EQ(table->topLevelItem(0)->text(4), QStringLiteral("Option C never chosen"));

    // A theme change reaches the view's own texts.
    const QString normalInk = toQColor(theme.scheme().onSurface).name();
    theme.choice().set("pink");
    // Makes sure the switch really changes the ink, so the style check below can fail.
    ASSERT_NE(toQColor(theme.scheme().onSurface).name(), normalInk);
    EXPECT_TRUE(child<QLabel>(view, "figureKr20")
                    ->styleSheet()
                    .contains(toQColor(theme.scheme().onSurface).name()));

    // Export gets the analysis now shown and the options it was asked with.
    child<QAbstractButton>(view, "exportPdfButton")->click();
    ASSERT_EQ(exported.size(), 1u);
    EXPECT_EQ(exported[0], (std::pair<std::size_t, std::string>{4, "Algebra"}));
}

TEST_F(ItemAnalysisViewTest, UndefinedFiguresShowADashAndNoAttemptsSaySo) {
    ItemAnalysisView view(inputs());
    view.resize(1366, 768);
    view.show();
    child<QAbstractButton>(view, "analyseButton")->click();
    // One attempt: no spread, so no standard deviation worth the name and no KR-20.
    answer(requests[0], {attempt("u1", "2024-03-01 10:00:00", {right(), wrong()})});
    EXPECT_EQ(text(view, "figureAttempts"), QStringLiteral("1"));
    // KR-20 is undefined without spread and shows as a dash.
    EXPECT_EQ(text(view, "figureKr20"), QStringLiteral("—"));

    child<QAbstractButton>(view, "analyseButton")->click();
    // No records: the results hide, the status says why, and nothing can be exported.
    answer(requests[1], {});
    EXPECT_FALSE(child<QWidget>(view, "analysisResults")->isVisible());
    EXPECT_EQ(text(view, "analysisStatus"),
              QStringLiteral("No attempts of this exam in the chosen period."));
    EXPECT_FALSE(child<QAbstractButton>(view, "exportPdfButton")->isEnabled());
}

TEST_F(ItemAnalysisViewTest, OnlyTheNewestRequestsAnswerIsShown) {
    ItemAnalysisView view(inputs());
    view.resize(1366, 768);
    view.show();
    child<QAbstractButton>(view, "analyseButton")->click();
    child<QCheckBox>(view, "analysisAllAttempts")->click();
    child<QAbstractButton>(view, "analyseButton")->click();
    ASSERT_EQ(requests.size(), 2u);
    // Each request carries the options as they stood at its click.
    EXPECT_FALSE(requests[0].options.allAttempts);
    EXPECT_TRUE(requests[1].options.allAttempts);

    // The older request reports late: its progress and its answer change nothing.
    requests[0].progress(0.9);
    // Progress from the older request leaves the bar at 0.
    EXPECT_EQ(child<QProgressBar>(view, "analysisProgress")->value(), 0);
    answer(requests[0], fourByThree());
    // The older answer is dropped: the view still waits and holds no analysis.
    EXPECT_TRUE(view.isRunning());
    EXPECT_FALSE(view.analysis());

    std::vector<ResultRecord> two = fourByThree();
    two.resize(2);
    // Only two records, so a count of 2 proves this answer, not the older one, is shown.
    answer(requests[1], two);
    ASSERT_TRUE(view.analysis());
    EXPECT_EQ(view.analysis()->exam.attempts, 2u);
    EXPECT_EQ(text(view, "figureAttempts"), QStringLiteral("2"));

    // An answer after the view is gone is dropped.
    auto gone = std::make_unique<ItemAnalysisView>(inputs());
    child<QAbstractButton>(*gone, "analyseButton")->click();
    // The view is gone before its request is answered; answering must then do nothing.
    gone.reset();
    answer(requests.back(), fourByThree());
}

TEST_F(ItemAnalysisViewTest, AQuestionOpensFromItsRowOrItsBar) {
    ItemAnalysisView view(inputs());
    // Taller, so the rows and the chart's bars lie inside the window for the clicks.
    view.resize(1366, 900);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    child<QAbstractButton>(view, "analyseButton")->click();
    answer(requests[0], fourByThree());

    auto* table = child<QTreeWidget>(view, "questionTable");
    const QRect third = table->visualItemRect(table->topLevelItem(2));
    // A click on the third row opens question 3, by the row's question number.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, third.center());
    ASSERT_EQ(opened, (std::vector<std::int64_t>{3}));

    // An option line opens its question too.
    table->topLevelItem(0)->setExpanded(true);
    const QRect option = table->visualItemRect(table->topLevelItem(0)->child(1));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, option.center());
    // A click on an option line under question 1 opens question 1.
    ASSERT_EQ(opened, (std::vector<std::int64_t>{3, 1}));

    // Return on the current row.
    table->setFocus();
    table->setCurrentItem(table->topLevelItem(1));
    QTest::keyClick(table, Qt::Key_Return);
    // Return on the current row, question 2, opens it.
    ASSERT_EQ(opened, (std::vector<std::int64_t>{3, 1, 2}));

    auto* chart = child<FacilityChart>(view, "facilityChart");
    const FacilityLayout layout = chart->chartLayout();
    // The centre of the third bar in the chart's own layout opens question 3.
    QTest::mouseClick(chart, Qt::LeftButton, {}, layout.columns[2].center().toPoint());
    EXPECT_EQ(opened, (std::vector<std::int64_t>{3, 1, 2, 3}));
}

TEST_F(ItemAnalysisViewTest, EveryControlIsReachedByTabInReadingOrderAndWorksFromTheKeyboard) {
    ItemAnalysisView view(inputs());
    view.resize(1366, 768);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // Activated so that focus moves and Tab presses reach the widgets.
    view.activateWindow();
    child<QAbstractButton>(view, "analyseButton")->click();
    // Tags come from the exam, which the host adds; here they are made up.
    ItemAnalysis analysis = analyseItems(fourByThree(), requests[0].options);
    // One made-up tag; its facility 0.625 shows as "0.63" below.
    analysis.tags.push_back({"fractions", 2, 8, 5, 0.625});
    requests[0].done(analysis);
    auto* tags = child<QTreeWidget>(view, "tagTable");
    ASSERT_EQ(tags->topLevelItemCount(), 1);
    EXPECT_EQ(tags->topLevelItem(0)->text(0), QStringLiteral("fractions"));
    EXPECT_EQ(tags->topLevelItem(0)->text(3), QStringLiteral("0.63"));

    auto* exam = child<QWidget>(view, "analysisExam");
    exam->setFocus(Qt::TabFocusReason);
    const char* expected[] = {"analysisFrom",  "analysisTo",      "analysisAllAttempts",
                              "analyseButton", "exportPdfButton", "facilityChart",
                              "questionTable", "tagTable"};
    for (const char* name : expected) {
        // The key goes where the user's would: to the widget with the focus (a
        // date field's own line edit, say).
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        // Climbs to the nearest named ancestor, so an inner line edit counts as its date field.
        while (focus->objectName().isEmpty() && focus->parentWidget() != nullptr) {
            focus = focus->parentWidget();
        }
        EXPECT_EQ(focus->objectName().toStdString(), name);
    }
    // And back, past the date fields too.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), child<QWidget>(view, "questionTable"));
    child<QWidget>(view, "analysisAllAttempts")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    // Three steps back from the check box reach the exam box, so each date field costs one step.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), child<QWidget>(view, "analysisExam"));

    // Space on the check box and on "Analyse" asks again, for all attempts.
    auto* all = child<QCheckBox>(view, "analysisAllAttempts");
    all->setFocus(Qt::TabFocusReason);
    QTest::keyClick(all, Qt::Key_Space);
    EXPECT_TRUE(all->isChecked());
    auto* analyse = child<QAbstractButton>(view, "analyseButton");
    analyse->setFocus(Qt::TabFocusReason);
    // A second request, now with all attempts, since Space checked the box.
    QTest::keyClick(analyse, Qt::Key_Space);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(requests[1].options.allAttempts);

    // The chart's bars from the keyboard.
    auto* chart = child<FacilityChart>(view, "facilityChart");
    chart->setFocus(Qt::TabFocusReason);
    QTest::keyClick(chart, Qt::Key_End);
    // End moves to the last bar, question 3, and Return opens it; nothing was opened before in
    // this test.
    QTest::keyClick(chart, Qt::Key_Return);
    EXPECT_EQ(opened, (std::vector<std::int64_t>{3}));
}

TEST_F(ItemAnalysisViewTest, ALongTitleOrQuestionTextNeverWidensTheWindow) {
    const std::string longTitle(400, 'W');
    ItemAnalysisView view(inputs({longTitle}));
    // Before any analysis, a 400-character title in the exam box keeps the minimum width under
    // 1000.
    EXPECT_LT(view.minimumSizeHint().width(), 1000);
    view.resize(1000, 700);
    view.show();
    child<QAbstractButton>(view, "analyseButton")->click();
    ASSERT_EQ(requests.size(), 1u);
    // The full title is still sent unchanged.
    EXPECT_EQ(requests[0].options.examTitle, longTitle);

    ResultRecord r = attempt("u1", "2024-03-01 10:00:00", {right()});
    // The record's title must match the requested one exactly, or analyseItems leaves it out.
    r.examTitle = longTitle;
    ItemAnalysis analysis = analyseItems({r}, requests[0].options);
    ASSERT_EQ(analysis.items.size(), 1u);
    // Markup and a line break in a question text.
    analysis.items[0].text = "<b>bold?</b> " + std::string(300, 'x') + " and\nmore words";
    requests[0].done(analysis);
    EXPECT_LT(view.minimumSizeHint().width(), 1000);
    auto* table = child<QTreeWidget>(view, "questionTable");
    // Plain text, on one line.
    EXPECT_TRUE(table->topLevelItem(0)->text(1).startsWith(QStringLiteral("<b>bold?</b> xxx")));
    EXPECT_FALSE(table->topLevelItem(0)->text(1).contains(QLatin1Char('\n')));
}

} // namespace
} // namespace orvanta
