/*
 * Tests the chart widgets and the layout functions they share. layoutHistogram places ten score
 * bins and a pass-mark line. FacilityChart hit-tests its columns for mouse and keyboard, and shows
 * only some question numbers when there are many bars. ScoreTimeline orders dated scores and maps
 * each score to a height. Further checks cover the text each chart gives assistive technology, and
 * high-contrast colours measured with the WCAG luminance and contrast formulas defined first. The
 * widgets take the theme object and read its scheme when they paint.
 */
#include "app/ui/chart_painting.h"
#include "app/ui/facility_chart.h"
#include "app/ui/score_histogram.h"
#include "app/ui/score_timeline.h"
#include "tests/support/themed_test.h"

#include <QImage>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace orvanta {
namespace {

using ChartsTest = ThemedTest;

// WCAG relative luminance: each sRGB channel is linearised, then weighted 0.2126, 0.7152 and
// 0.0722, giving 1.0 for white and 0.0 for black.
double luminance(const QColor& c) {
    const auto channel = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// Lighter over darker, each plus 0.05, so the ratio runs from 1 to 21; white on black gives 1.05 /
// 0.05 = 21.
double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Question numbers 1 to n, facility cycling 0.0, 0.1 … 0.9 by i % 10, and a flag where i % 7 == 3,
// so question 4 is the first flagged.
std::vector<FacilityBar> bars(std::size_t n) {
    std::vector<FacilityBar> out;
    for (std::size_t i = 0; i < n; ++i) {
        out.push_back(
            {static_cast<std::int64_t>(i + 1), static_cast<double>(i % 10) / 10.0, i % 7 == 3});
    }
    return out;
}

TEST_F(ChartsTest, HistogramBarsFollowTheCountsAndThePassMarkItsPercent) {
    HistogramData data;
    // Ten bins of 10 percentage points each, 16 attempts in all; the tallest is 60-69 with 8.
    data.bins = {0, 1, 0, 2, 0, 0, 8, 4, 0, 1};
    const QFont font = chartFont(QFont());
    const QRectF area(0, 0, 600, 300);

    struct Case {
        double passMark;
        double share; // of the plot's width from its left edge
    };
    // The pass mark maps linearly across the plot and is clamped to its edges: 55.5 lands at 0.555
    // of the width, 140 at the right edge and -5 at the left.
    for (const Case c : {Case{70, 0.7}, Case{0, 0.0}, Case{100, 1.0}, Case{55.5, 0.555},
                         Case{140, 1.0}, Case{-5, 0.0}}) {
        SCOPED_TRACE(c.passMark);
        data.passMark = c.passMark;
        const HistogramLayout layout = layoutHistogram(area, data, font);
        // A line position exists whenever a pass mark is set, even when it had to be clamped.
        ASSERT_TRUE(layout.passMarkX);
        EXPECT_NEAR(*layout.passMarkX, layout.plot.left() + layout.plot.width() * c.share, 1e-6);
    }
    // 70 % is where the 70-79 bin begins: between the bars of 60-69 and 70-79.
    data.passMark = 70;
    const HistogramLayout layout = layoutHistogram(area, data, font);
    // bars[6] is the 60-69 bin and bars[7] the 70-79 bin.
    EXPECT_GT(*layout.passMarkX, layout.bars[6].right());
    EXPECT_LT(*layout.passMarkX, layout.bars[7].left());

    EXPECT_EQ(layout.bars[0].height(), 0.0);
    // Heights are proportional to counts: 8 against 4 gives a ratio of 2.
    EXPECT_NEAR(layout.bars[6].height() / layout.bars[7].height(), 2.0, 1e-9);
    // Height share is count divided by axisMaximum, which is at least the largest count, 8.
    EXPECT_NEAR(layout.bars[6].height() / layout.plot.height(),
                8.0 / static_cast<double>(layout.axisMaximum), 1e-9);
    EXPECT_GE(layout.axisMaximum, 8u);
    // Half a pixel of tolerance around the plot allows for rounding.
    const QRectF inside = layout.plot.adjusted(-0.5, -0.5, 0.5, 0.5);
    for (const QRectF& bar : layout.bars) {
        EXPECT_TRUE(inside.contains(bar.topLeft()) && inside.contains(bar.bottomRight()));
    }

    // Without a pass mark there is no line.
    data.passMark.reset();
    EXPECT_FALSE(layoutHistogram(area, data, font).passMarkX);
}

TEST_F(ChartsTest, ChartsSayTheirDataInWords) {
    ScoreHistogram histogram(theme);
    HistogramData data;
    // 3 + 5 + 2 = 10 attempts; index 7 is the 70 to 79 bin, and the last bin is written 90 to 100.
    data.bins = {0, 0, 0, 0, 0, 3, 0, 5, 0, 2};
    data.passMark = 70;
    histogram.setData(data);
    EXPECT_EQ(histogram.objectName(), QStringLiteral("scoreHistogram"));
    EXPECT_FALSE(histogram.accessibleName().isEmpty());
    const QString said = histogram.accessibleDescription();
    EXPECT_TRUE(said.contains(QStringLiteral("10 attempts"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("70 to 79%: 5"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("90 to 100%: 2"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("Pass mark 70%"))) << said.toStdString();

    FacilityChart facility(theme);
    // Facility is written with two decimals, so 0.1 reads 0.10; one of the two bars is flagged.
    facility.setBars({{4, 0.25, false}, {9, 0.1, true}});
    EXPECT_TRUE(facility.accessibleDescription().contains(
        QStringLiteral("Question 9: facility 0.10, flagged")));
    EXPECT_TRUE(facility.accessibleDescription().contains(QStringLiteral("1 flagged")));

    ScoreTimeline timeline(theme);
    // The points are given latest first; the description lists them in date order.
    timeline.setData({{{QDateTime(QDate(2026, 3, 2), QTime(9, 0)), 80},
                       {QDateTime(QDate(2026, 1, 5), QTime(9, 0)), 40}},
                      60});
    EXPECT_EQ(timeline.accessibleDescription(),
              QStringLiteral("2 attempts from 2026-01-05 to 2026-03-02. 2026-01-05 09:00: 40%; "
                             "2026-03-02 09:00: 80%. Pass mark 60%."));
}

TEST_F(ChartsTest, AClickOrReturnOnABarReportsItsQuestion) {
    FacilityChart chart(theme);
    // Question 14 has facility 0.0, so its bar has no height and only its column can be hit.
    chart.setBars({{11, 0.9, false}, {12, 0.5, true}, {13, 0.05, true}, {14, 0.0, false}});
    chart.resize(500, 260);
    chart.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
    QSignalSpy opened(&chart, &FacilityChart::questionActivated);

    const FacilityLayout layout = chart.chartLayout();
    ASSERT_EQ(layout.columns.size(), 4u);
    // The middle of each column, its top (above a short bar), and a bar at 0.
    QTest::mouseClick(&chart, Qt::LeftButton, {}, layout.columns[1].center().toPoint());
    QTest::mouseClick(&chart, Qt::LeftButton, {},
                      QPoint(static_cast<int>(layout.columns[2].center().x()),
                             static_cast<int>(layout.plot.top()) + 2));
    QTest::mouseClick(&chart, Qt::LeftButton, {},
                      QPoint(static_cast<int>(layout.columns[3].center().x()),
                             static_cast<int>(layout.plot.bottom()) - 1));
    // The axis labels left of the bars and the space under the axis are no bar.
    QTest::mouseClick(&chart, Qt::LeftButton, {},
                      QPoint(static_cast<int>(layout.plot.left()) - 5,
                             static_cast<int>(layout.plot.center().y())));
    QTest::mouseClick(&chart, Qt::LeftButton, {},
                      QPoint(static_cast<int>(layout.columns[0].center().x()),
                             static_cast<int>(layout.plot.bottom()) + 20));
    ASSERT_EQ(opened.count(), 3);
    EXPECT_EQ(opened[0][0].toLongLong(), 12);
    EXPECT_EQ(opened[1][0].toLongLong(), 13);
    EXPECT_EQ(opened[2][0].toLongLong(), 14);

    // A press on one bar and a release on another opens nothing.
    QTest::mousePress(&chart, Qt::LeftButton, {}, layout.columns[0].center().toPoint());
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, layout.columns[1].center().toPoint());
    EXPECT_EQ(opened.count(), 3);

    // From the keyboard: the arrows choose a bar, its text shows above the chart,
    // and Return held down opens it once.
    opened.clear();
    // A tab focus reason makes this keyboard focus, which the keyboard navigation below relies on.
    chart.setFocus(Qt::TabFocusReason);
    // Home selects index 0 and two Rights reach index 2, question 13; caption and accessible name
    // then describe that bar.
    QTest::keyClick(&chart, Qt::Key_Home);
    QTest::keyClick(&chart, Qt::Key_Right);
    QTest::keyClick(&chart, Qt::Key_Right);
    EXPECT_EQ(chart.currentBar(), std::optional<std::size_t>(2));
    EXPECT_EQ(chart.caption(), QStringLiteral("Question 13: facility 0.05, flagged"));
    EXPECT_EQ(chart.accessibleName(),
              QStringLiteral("Facility by question: Question 13: facility 0.05, flagged"));
    // Press, an autorepeated press, then release: only one activation results.
    QTest::keyPress(&chart, Qt::Key_Return);
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(&chart, &repeat); // the key held down
    QTest::keyRelease(&chart, Qt::Key_Return);
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened[0][0].toLongLong(), 13);
    // End selects the last index, 3, and Right at the end stays there.
    QTest::keyClick(&chart, Qt::Key_End);
    QTest::keyClick(&chart, Qt::Key_Right);
    EXPECT_EQ(chart.currentBar(), std::optional<std::size_t>(3));
}

TEST_F(ChartsTest, ManyBarsNeitherWidenTheWindowNorOverlap) {
    FacilityChart few(theme);
    few.setBars(bars(5));
    FacilityChart many(theme);
    many.setBars(bars(200));
    // Size hints do not depend on the number of bars, so 200 bars ask for no more room than 5.
    EXPECT_EQ(many.sizeHint(), few.sizeHint());
    EXPECT_EQ(many.minimumSizeHint(), few.minimumSizeHint());

    // In a window of its minimum width the 200 bars still each get their own
    // column, in order, and the question numbers under them do not collide.
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* chart = new FacilityChart(theme);
    chart->setBars(bars(200));
    column->addWidget(chart);
    // Sizes the window to its minimum, which must be at most 400 pixels wide.
    window.resize(window.minimumSizeHint());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_LE(window.width(), 400);
    const FacilityLayout layout = chart->chartLayout();
    ASSERT_EQ(layout.columns.size(), 200u);
    for (std::size_t i = 0; i < 200; ++i) {
        SCOPED_TRACE(i);
        // Every column has positive width, lies inside the plot and starts where the previous one
        // ends, so columns neither overlap nor leave gaps.
        EXPECT_GT(layout.columns[i].width(), 0.5);
        EXPECT_GE(layout.columns[i].left(), layout.plot.left() - 1e-6);
        EXPECT_LE(layout.columns[i].right(), layout.plot.right() + 1e-6);
        if (i > 0) {
            EXPECT_NEAR(layout.columns[i].left(), layout.columns[i - 1].right(), 1e-6);
        }
        EXPECT_LE(layout.bars[i].right(), layout.columns[i].right() + 1e-6);
    }
    // Only every labelEvery-th column is numbered, and the span between numbers must be wider than
    // the widest one, "200".
    const double labelWidth = QFontMetricsF(chartFont(chart->font())).horizontalAdvance("200");
    EXPECT_GT(layout.labelEvery, 1u);
    EXPECT_GT(layout.columns[0].width() * static_cast<double>(layout.labelEvery), labelWidth);
    // The first bar's number only where it keeps clear of the next one shown.
    if (layout.labelFirst) {
        EXPECT_GT(layout.columns[0].width() * static_cast<double>(layout.labelEvery - 1),
                  QFontMetricsF(chartFont(chart->font())).horizontalAdvance("1"));
    }
    // Every bar can still be reached by hit-testing its column.
    for (std::size_t i = 0; i < 200; i += 37) {
        // Samples columns 0, 37, 74 … 185; the centre of each must hit-test to its own index.
        EXPECT_EQ(facilityBarAt(layout, layout.columns[i].center()), std::optional(i));
    }
}

TEST_F(ChartsTest, HighContrastDrawsWithTheSchemeAtSevenToOneForText) {
    // Text needs 7:1 against the background, the WCAG enhanced level for text.
    theme.choice().set("highContrast");
    const ChartStyle style = ChartStyle::from(theme.scheme(), chartFont(QFont()));
    for (const QColor& text : {style.ink, style.quietInk}) {
        EXPECT_GE(contrast(text, style.background), 7.0) << text.name().toStdString();
    }
    // Lines and bars are graphics: 3:1 is their floor, and the flagged ones
    // differ from the plain ones by pattern as well.
    for (const QColor& mark : {style.bar, style.flagged, style.passLine, style.axis, style.focus}) {
        EXPECT_GE(contrast(mark, style.background), 3.0) << mark.name().toStdString();
    }

    // The widget paints the scheme it finds at paint time, not a colour of its own.
    ScoreHistogram histogram(theme);
    HistogramData data;
    // Only the top bin is filled, so bar 9 is tall enough for its centre to be solid bar colour,
    // while pixel (2, 2) is background.
    data.bins = {0, 0, 0, 0, 0, 0, 0, 0, 0, 4};
    histogram.setData(data);
    histogram.resize(histogram.sizeHint());
    const QImage highContrast = histogram.grab().toImage();
    const QPoint inBar = histogram.chartLayout().bars[9].center().toPoint();
    EXPECT_EQ(highContrast.pixelColor(inBar), style.bar);
    EXPECT_EQ(highContrast.pixelColor(2, 2), style.background);

    // Changing the theme with no new data must change the painted bar colour, which shows the
    // scheme is read at paint time.
    theme.choice().set("pink");
    const ChartStyle pink = ChartStyle::from(theme.scheme(), chartFont(QFont()));
    EXPECT_NE(pink.bar, style.bar);
    EXPECT_EQ(histogram.grab().toImage().pixelColor(inBar), pink.bar);
}

TEST_F(ChartsTest, TimelinePutsDatedScoresInTimeOrderAgainstThePassMark) {
    ScoreTimeline timeline(theme);
    // The undated point has an invalid QDateTime and is dropped, leaving 3 points, which are
    // sorted by date before layout.
    timeline.setData({{{QDateTime(QDate(2026, 5, 1), QTime(12, 0)), 90},
                       {QDateTime(), 10}, // undated: left out
                       {QDateTime(QDate(2026, 1, 1), QTime(12, 0)), 30},
                       {QDateTime(QDate(2026, 3, 1), QTime(12, 0)), 60}},
                      50});
    timeline.resize(600, 300);
    ASSERT_EQ(timeline.data().points.size(), 3u);
    const TimelineLayout layout = timeline.chartLayout();
    ASSERT_EQ(layout.points.size(), 3u);
    EXPECT_LT(layout.points[0].x(), layout.points[1].x());
    EXPECT_LT(layout.points[1].x(), layout.points[2].x());
    // Higher scores are higher up; the pass mark sits halfway up the plot.
    EXPECT_GT(layout.points[0].y(), layout.points[1].y());
    EXPECT_GT(layout.points[1].y(), layout.points[2].y());
    ASSERT_TRUE(layout.passMarkY);
    // A 50 mark sits at half height, so the vertical scale runs from 0 to 100.
    EXPECT_NEAR(*layout.passMarkY, layout.plot.center().y(), 1e-6);
    // The earliest point, a score of 30, sits 0.3 of the plot height above the bottom.
    EXPECT_NEAR(layout.points[0].y(), layout.plot.bottom() - layout.plot.height() * 0.3, 1e-6);

    // One attempt sits in the middle.
    timeline.setData({{{QDateTime(QDate(2026, 5, 1), QTime(12, 0)), 75}}, std::nullopt});
    const TimelineLayout single = timeline.chartLayout();
    ASSERT_EQ(single.points.size(), 1u);
    EXPECT_NEAR(single.points[0].x(), single.plot.center().x(), 1e-6);
    EXPECT_FALSE(single.passMarkY);
}

} // namespace
} // namespace orvanta
