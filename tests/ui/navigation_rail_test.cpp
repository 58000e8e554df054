/*
 * Checks NavigationRail across several behaviours. It builds one button per RailDestination and
 * marks the selection with the filled glyph, the checked state and an indicator colour. A click is
 * only reported through destinationSelected, and the host decides the selection. The tests also
 * cover compact and extended widths and where the leading and trailing widgets go. The fixture
 * puts the rail at the left of a 400×480 window with a stretch to its right, so the rail gets its
 * own width. Helpers find the parts by object name: "railDestination<i>" buttons holding
 * "railIcon" and "railLabel" labels.
 */
#include "app/theme/color_scheme.h"
#include "app/ui/buttons.h"
#include "app/ui/navigation_rail.h"
#include "app/ui/theme.h"
#include "tests/support/themed_test.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace orvanta {
namespace {

// Each entry is a label, an outlined glyph and a filled glyph. The glyphs differ only in case, so
// a glyph's text tells which form is shown.
const std::vector<RailDestination> kDestinations = {
    {"Home", QStringLiteral("a"), QStringLiteral("A")},
    {"Exams", QStringLiteral("b"), QStringLiteral("B")},
    {"Results", QStringLiteral("c"), QStringLiteral("C")},
};

class NavigationRailTest : public ThemedTest {
protected:
    void SetUp() override {
        auto* layout = new QHBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        rail = new NavigationRail(theme, &window);
        rail->setDestinations(kDestinations);
        layout->addWidget(rail);
        layout->addStretch(1);
        window.resize(400, 480);
        window.show();
        // An ASSERT in SetUp stops the test if the window is never exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QAbstractButton* destination(int i) const {
        return rail->findChild<QAbstractButton*>(QStringLiteral("railDestination%1").arg(i));
    }
    QString glyph(int i) const {
        return destination(i)->findChild<QLabel*>(QStringLiteral("railIcon"))->text();
    }
    QLabel* label(int i) const {
        return destination(i)->findChild<QLabel*>(QStringLiteral("railLabel"));
    }
    // The colour beside the icon, inside the indicator when the destination is selected.
    QColor besideIcon(int i) {
        rail->layout()->activate();
        const QImage image = window.grab().toImage();
        // Moves the destination's geometry by the rail's position to reach the window coordinates
        // of the grabbed image.
        const QRect r = destination(i)->geometry().translated(rail->pos());
        return image.pixelColor(r.left() + 6, r.center().y());
    }

    QWidget window;
    NavigationRail* rail = nullptr;
};

TEST_F(NavigationRailTest, EachDestinationIsALabelledButtonAndNewDestinationsReplaceTheOld) {
    ASSERT_EQ(rail->count(), 3);
    for (int i = 0; i < 3; ++i) {
        // The vector is indexed with std::size_t, hence the cast from the int loop index.
        const QString name = kDestinations[static_cast<std::size_t>(i)].label;
        ASSERT_NE(destination(i), nullptr) << i;
        EXPECT_EQ(destination(i)->accessibleName(), name);
        EXPECT_EQ(destination(i)->toolTip(), name);
        EXPECT_EQ(label(i)->text(), name);
        EXPECT_EQ(glyph(i), kDestinations[static_cast<std::size_t>(i)].outlinedGlyph);
    }
    // A new rail starts with nothing selected.
    EXPECT_EQ(rail->selectedIndex(), -1);

    rail->setSelectedIndex(2);
    const QPointer<QAbstractButton> old = destination(2);
    // Replacing the destinations deletes the old buttons and resets the selection to -1, even
    // though index 2 had been selected.
    rail->setDestinations({{"Only", "o", "O"}});
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(rail->count(), 1);
    EXPECT_EQ(rail->findChildren<QAbstractButton*>().size(), 1);
    EXPECT_EQ(rail->selectedIndex(), -1);
    EXPECT_EQ(glyph(0), "o");
}

TEST_F(NavigationRailTest, OnlyTheSelectedDestinationShowsItsFilledGlyphOnTheIndicator) {
    const QColor indicator = toQColor(theme.scheme().secondaryContainer);
    struct Case {
        int select;
        int expected;
    };
    // 0 to 2 select that destination, and -1 clears. 3 is past the last of the three destinations
    // and leaves nothing selected.
    for (const Case c : {Case{1, 1}, Case{2, 2}, Case{0, 0}, Case{-1, -1}, Case{3, -1}}) {
        SCOPED_TRACE(c.select);
        rail->setSelectedIndex(c.select);
        EXPECT_EQ(rail->selectedIndex(), c.expected);
        for (int i = 0; i < 3; ++i) {
            const RailDestination& d = kDestinations[static_cast<std::size_t>(i)];
            const bool selected = i == c.expected;
            EXPECT_EQ(glyph(i), selected ? d.filledGlyph : d.outlinedGlyph) << i;
            EXPECT_EQ(destination(i)->isChecked(), selected) << i;
            // The pixel beside the icon matches the indicator colour only on the selected
            // destination.
            EXPECT_EQ(besideIcon(i) == indicator, selected) << i;
        }
    }
}

TEST_F(NavigationRailTest, ActivatingADestinationReportsItButLeavesTheSelectionToTheHost) {
    rail->setSelectedIndex(0);
    // The spy starts after setSelectedIndex, so only the activations below are counted.
    QSignalSpy selected(rail, &NavigationRail::destinationSelected);

    QTest::mouseClick(destination(2), Qt::LeftButton);
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).toInt(), 2);
    // The rail reports 2 but does not select it itself: 0 stays selected, and destination 2 keeps
    // the outlined "c" and stays unchecked.
    EXPECT_EQ(rail->selectedIndex(), 0);
    EXPECT_EQ(glyph(2), "c");
    EXPECT_FALSE(destination(2)->isChecked());

    // The keyboard activates a destination the same way.
    QTest::keyClick(destination(1), Qt::Key_Space);
    ASSERT_EQ(selected.count(), 2);
    EXPECT_EQ(selected.at(1).at(0).toInt(), 1);
    EXPECT_EQ(rail->selectedIndex(), 0);

    // Clicking the selected destination again reports it and keeps it selected.
    QTest::mouseClick(destination(0), Qt::LeftButton);
    // A click on the selected destination is still reported, and it does not uncheck the
    // destination or turn it back to outlined.
    EXPECT_EQ(selected.count(), 3);
    EXPECT_TRUE(destination(0)->isChecked());
    EXPECT_EQ(glyph(0), "A");

    // Only the host's call selects, which here turns destination 2's glyph to the filled "C".
    rail->setSelectedIndex(2);
    EXPECT_EQ(glyph(2), "C");
}

TEST_F(NavigationRailTest, ExtendedRailShowsLabelsBesideTheIconsAndCompactHidesThem) {
    struct Case {
        bool extended;
        int width;
    };
    // Going back to extended after compact checks that the labels and the 256 px width return.
    for (const Case c : {Case{true, 256}, Case{false, 80}, Case{true, 256}}) {
        SCOPED_TRACE(c.extended);
        rail->setExtended(c.extended);
        // Activates the window's layout so the rail's new width is applied before it is read.
        window.layout()->activate();
        EXPECT_EQ(rail->isExtended(), c.extended);
        EXPECT_EQ(rail->width(), c.width);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(label(i)->isVisible(), c.extended) << i;
            // The tooltip keeps the label text in both modes, which matters when compact mode
            // hides the label.
            EXPECT_EQ(destination(i)->toolTip(), label(i)->text());
            EXPECT_LE(destination(i)->geometry().right(), rail->width());
        }
        if (c.extended) {
            destination(0)->layout()->activate();
            const QRect icon = destination(0)->findChild<QLabel*>("railIcon")->geometry();
            EXPECT_GT(label(0)->geometry().left(), icon.right());
            // In extended mode the label sits right of the icon, centred on the same row.
            EXPECT_EQ(label(0)->geometry().center().y(), icon.center().y());
        }
    }
}

TEST_F(NavigationRailTest, LeadingSitsAboveTheDestinationsAndTrailingAtTheBottom) {
    auto* avatar = new QLabel("AM");
    avatar->setFixedSize(40, 40);
    auto* settings = new IconButton("s", "Settings");
    rail->setLeading(avatar);
    rail->setTrailing(settings);
    // The new widgets become visible only once events are processed, so the test waits for both.
    ASSERT_TRUE(QTest::qWaitFor([&] { return avatar->isVisible() && settings->isVisible(); }));
    for (const bool extended : {false, true}) {
        SCOPED_TRACE(extended);
        rail->setExtended(extended);
        window.layout()->activate();
        rail->layout()->activate();
        const QRect first = destination(0)->geometry();
        // Moves each widget's geometry by its parent's position so it can be compared with the
        // destinations' geometries.
        const QRect top = avatar->geometry().translated(avatar->parentWidget()->pos());
        const QRect bottom = settings->geometry().translated(settings->parentWidget()->pos());
        EXPECT_LT(top.bottom(), first.top());
        EXPECT_GT(bottom.top(), destination(2)->geometry().bottom());
        // The trailing widget ends within 24 px of the rail's bottom.
        EXPECT_GE(bottom.bottom(), rail->height() - 24);
        // Both stay centred on the icon column, which is where it is in a compact rail.
        EXPECT_NEAR(top.center().x(), NavigationRail::kCompactWidth / 2, 1);
        EXPECT_NEAR(bottom.center().x(), NavigationRail::kCompactWidth / 2, 1);
    }

    const QPointer<QLabel> old = avatar;
    rail->setLeading(new QLabel("X"));
    // Replacing the leading widget deletes the old one.
    EXPECT_TRUE(old.isNull());
}

} // namespace
} // namespace orvanta
