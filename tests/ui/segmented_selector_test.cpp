/*
 * Checks SegmentedSelector built with "Day", "Week" and "Month". Exactly one segment is selected,
 * and each change by click, key or call is reported once. The tests also cover clearing, equal
 * segment widths inside a round outline, and an empty selector. expectOnlySelected checks
 * selectedIndex, every segment's checked state and the painted fill together, so a state that is
 * stored but not drawn fails.
 */
#include "app/theme/color_scheme.h"
#include "app/ui/segmented_selector.h"
#include "app/ui/theme.h"
#include "tests/support/themed_test.h"

#include <QAbstractButton>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace orvanta {
namespace {

class SegmentedSelectorTest : public ThemedTest {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        // A new selector starts with segment 0 selected, as the first test expects.
        selector = new SegmentedSelector(theme, {"Day", "Week", "Month"}, &window);
        layout->addWidget(selector);
        window.resize(360, 80);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QAbstractButton* segment(int i) const {
        return selector->findChild<QAbstractButton*>(QStringLiteral("segment%1").arg(i));
    }

    void expectOnlySelected(int index) const {
        EXPECT_EQ(selector->selectedIndex(), index);
        const QImage image = selector->grab().toImage();
        const QColor fill = toQColor(theme.scheme().secondaryContainer);
        for (int i = 0; i < selector->count(); ++i) {
            EXPECT_EQ(segment(i)->isChecked(), i == index) << i;
            // Sampled between the segment's left edge and its centred content.
            const QRect r = segment(i)->geometry();
            // The secondaryContainer fill shows at this point on the selected segment only.
            EXPECT_EQ(image.pixelColor(r.left() + 20, r.top() + 6) == fill, i == index) << i;
        }
    }

    QWidget window;
    SegmentedSelector* selector = nullptr;
};

TEST_F(SegmentedSelectorTest, OneSegmentIsSelectedAndEveryChangeIsReportedOnce) {
    ASSERT_EQ(selector->count(), 3);
    expectOnlySelected(0);
    // The spy starts after construction, so the initial selection of segment 0 is not counted.
    QSignalSpy changed(selector, &SegmentedSelector::selectionChanged);

    QTest::mouseClick(segment(2), Qt::LeftButton);
    expectOnlySelected(2);
    // The selected segment stays selected when clicked again; nothing is reported.
    QTest::mouseClick(segment(2), Qt::LeftButton);
    expectOnlySelected(2);
    QTest::keyClick(segment(1), Qt::Key_Space);
    expectOnlySelected(1);
    selector->setSelectedIndex(0);
    expectOnlySelected(0);
    // With three segments, -1 and 3 are out of range, and 0 is already selected. None of these
    // calls changes the selection or is reported.
    for (const int ignored : {-1, 3, 0}) {
        selector->setSelectedIndex(ignored);
    }
    expectOnlySelected(0);

    // Three reports: the first click on 2, Space on 1, and setSelectedIndex(0). The repeated click
    // on 2 and the ignored calls add none.
    ASSERT_EQ(changed.count(), 3);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 2);
    EXPECT_EQ(changed.at(1).at(0).toInt(), 1);
    EXPECT_EQ(changed.at(2).at(0).toInt(), 0);
}

// An owner whose value matches no segment clears the selection; the user's next
// choice, even of the segment selected before, selects and is reported.
TEST_F(SegmentedSelectorTest, ClearedSelectionShowsNoSegmentUntilOneIsChosen) {
    QSignalSpy changed(selector, &SegmentedSelector::selectionChanged);
    // Clearing the selection is not reported.
    selector->clearSelection();
    expectOnlySelected(-1);
    EXPECT_EQ(changed.count(), 0);

    // Segment 0 was selected before the clear; choosing it again still selects it and is reported.
    QTest::mouseClick(segment(0), Qt::LeftButton);
    expectOnlySelected(0);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 0);
    QTest::mouseClick(segment(2), Qt::LeftButton);
    expectOnlySelected(2);
}

TEST_F(SegmentedSelectorTest, SegmentsShareTheWidthEquallyWithinTheOutline) {
    selector->layout()->activate();
    const int width = segment(0)->width();
    for (int i = 1; i < 3; ++i) {
        // Within 1 px, since the width may not divide evenly by three.
        EXPECT_NEAR(segment(i)->width(), width, 1);
        // Each segment starts right of the previous one's right edge, so no two overlap.
        EXPECT_GT(segment(i)->geometry().left(), segment(i - 1)->geometry().right());
    }
    EXPECT_EQ(selector->height(), 40);
    // The outline's ends are round: the corner pixel shows the page, not a segment.
    const QImage image = window.grab().toImage();
    const QPoint corner = selector->geometry().topLeft() + QPoint(1, 1);
    // The pixel at (2, 2) is taken as the page colour, and the selector's corner pixel must match
    // it.
    EXPECT_EQ(image.pixelColor(corner), image.pixelColor(QPoint(2, 2)));
}

TEST_F(SegmentedSelectorTest, AnEmptySelectorSelectsNothing) {
    SegmentedSelector selector(theme, {});
    QSignalSpy changed(&selector, &SegmentedSelector::selectionChanged);
    // With no segments, index 0 is out of range, so nothing is selected and nothing is reported.
    selector.setSelectedIndex(0);
    EXPECT_EQ(selector.selectedIndex(), -1);
    EXPECT_EQ(changed.count(), 0);
}

} // namespace
} // namespace orvanta
