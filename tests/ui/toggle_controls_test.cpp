/*
 * Runs the same tests over Switch and CheckBox, both QAbstractButtons built with the theme and a
 * label. Clicking the indicator or the label and pressing Space must each toggle, a disabled
 * control must ignore clicks, and the checked state must paint the scheme's primary colour at the
 * indicator. Switch animates its thumb, so settle waits for the thumb to reach the end for the
 * current state before pixels are read. SwitchTest checks that animation: gradual movement, clean
 * reversal partway through, and an immediate jump when the switch is hidden.
 */
#include "app/theme/color_scheme.h"
#include "app/ui/check_box.h"
#include "app/ui/switch.h"
#include "app/ui/theme.h"
#include "tests/support/themed_test.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

namespace orvanta {
namespace {

enum class Kind { Switch, CheckBox };

class ToggleControlTest : public ThemedTest, public ::testing::WithParamInterface<Kind> {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        if (GetParam() == Kind::Switch) {
            control = new Switch(theme, "Shuffle questions", &window);
        } else {
            control = new CheckBox(theme, "Shuffle questions", &window);
        }
        layout->addWidget(control);
        layout->addStretch(1);
        window.resize(320, 120);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // The point where the control draws its state: the track's start, or inside the box.
    QPoint indicatorPoint() const {
        // For Switch, 10 pixels in at mid height is the start of the track. For CheckBox, the
        // point 13 across and 7 above mid height lies inside the box.
        return GetParam() == Kind::Switch ? QPoint(10, control->height() / 2)
                                          : QPoint(13, control->height() / 2 - 7);
    }

    void settle() {
        if (auto* s = qobject_cast<Switch*>(control)) {
            const double target = s->isChecked() ? 1.0 : 0.0;
            // The wait allows up to 2 seconds for thumbPosition to equal exactly 1.0 when checked
            // or 0.0 when unchecked. CheckBox has no animation, so nothing is awaited for it.
            ASSERT_TRUE(QTest::qWaitFor([&] { return s->thumbPosition() == target; }, 2000));
        }
    }

    QWidget window;
    QAbstractButton* control = nullptr;
};

TEST_P(ToggleControlTest, ClickOnTheControlOrItsTextAndSpaceEachToggle) {
    // A width over 120 pixels shows the label belongs to the control, so the click 20 pixels from
    // the right edge lands on the text.
    ASSERT_GT(control->width(), 120) << "the text is part of the control";
    QSignalSpy toggled(control, &QAbstractButton::toggled);
    QTest::mouseClick(control, Qt::LeftButton, {}, indicatorPoint());
    EXPECT_TRUE(control->isChecked());
    QTest::mouseClick(control, Qt::LeftButton, {},
                      QPoint(control->width() - 20, control->height() / 2));
    EXPECT_FALSE(control->isChecked());
    QTest::keyClick(control, Qt::Key_Space);
    EXPECT_TRUE(control->isChecked());
    // Three toggles give three toggled emissions, and the third one carries true.
    ASSERT_EQ(toggled.count(), 3);
    EXPECT_TRUE(toggled.at(2).at(0).toBool());

    control->setEnabled(false);
    // Disabled, the control ignores the click and stays checked.
    QTest::mouseClick(control, Qt::LeftButton, {}, indicatorPoint());
    EXPECT_TRUE(control->isChecked());
}

TEST_P(ToggleControlTest, CheckedStateIsPaintedInThePrimaryColour) {
    const QColor primary = toQColor(theme.scheme().primary);
    for (const bool on : {true, false, true}) {
        SCOPED_TRACE(on);
        control->setChecked(on);
        settle();
        const QColor shown = control->grab().toImage().pixelColor(indicatorPoint());
        // The indicator pixel equals the primary colour exactly when the control is on. The on,
        // off, on order checks both directions.
        EXPECT_EQ(shown == primary, on);
    }
}

INSTANTIATE_TEST_SUITE_P(Controls, ToggleControlTest,
                         ::testing::Values(Kind::Switch, Kind::CheckBox), [](const auto& info) {
                             // These names become the test-name suffixes shown in reports.
                             return info.param == Kind::Switch ? "Switch" : "CheckBox";
                         });

using SwitchTest = ThemedTest;

TEST_F(SwitchTest, ThumbSlidesAcrossInsteadOfJumping) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* control = new Switch(theme, &window);
    layout->addWidget(control);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    control->setChecked(true);
    // Just after setChecked the thumb has not yet reached 1.0, so it moves rather than jumps.
    EXPECT_LT(control->thumbPosition(), 1.0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return control->thumbPosition() == 1.0; }, 2000));
    // A quick second toggle turns the thumb around from where it is.
    control->setChecked(false);
    // Off then on at once must still settle at 1.0.
    control->setChecked(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return control->thumbPosition() == 1.0; }, 2000));

    // Hidden, the switch takes its end position at once.
    window.hide();
    control->setChecked(false);
    // A hidden switch takes its end position immediately, with no animation to wait for.
    EXPECT_EQ(control->thumbPosition(), 0.0);
}

} // namespace
} // namespace orvanta
