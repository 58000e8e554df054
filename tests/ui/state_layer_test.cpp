/*
 * Runs the same two checks on five kit controls that paint their own state. Focus must be drawn
 * only when it comes from the keyboard, and a pressed layer must disappear on release. Each
 * parameter's make adds its control to the window and returns the button that takes the focus. A
 * line edit takes the focus away between draws, so every image starts from the same resting state.
 * Images are compared pixel for pixel, so any change in drawing counts.
 */
#include "app/ui/check_box.h"
#include "app/ui/expandable_row.h"
#include "app/ui/navigation_rail.h"
#include "app/ui/segmented_selector.h"
#include "app/ui/switch.h"
#include "tests/support/themed_test.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace orvanta {
namespace {

// A kit control that paints its own state; `make` adds it to `window` and returns the
// part that takes the focus.
struct PaintedControl {
    const char* name;
    // add calls window->layout(), so the window must have its layout before make runs.
    std::function<QAbstractButton*(const Theme&, QWidget* window)> make;
};

class StateLayerTest : public ThemedTest, public ::testing::WithParamInterface<PaintedControl> {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        other = new QLineEdit(&window);
        layout->addWidget(other);
        control = GetParam().make(theme, &window);
        layout->addStretch(1);
        window.resize(400, 360);
        window.show();
        // QWidget::hasFocus is true only in the active window, so the focus checks below need the
        // window active.
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // The control as drawn, with the focus given for `reason` (none: elsewhere).
    QImage drawnWithFocus(std::optional<Qt::FocusReason> reason) {
        // The line edit takes the focus first, so each call gives the control fresh focus with the
        // given reason.
        other->setFocus(Qt::OtherFocusReason);
        if (reason) {
            control->setFocus(*reason);
        }
        // Confirms that the focus really moved; otherwise the image comparisons would test
        // nothing.
        EXPECT_EQ(control->hasFocus(), reason.has_value());
        return control->grab().toImage();
    }

    QWidget window;
    QLineEdit* other = nullptr;
    QAbstractButton* control = nullptr;
};

// The focus shows only when it came from the keyboard, so a click does not leave a ring
// or a layer behind.
TEST_P(StateLayerTest, KeyboardFocusShowsAndMouseFocusDoesNot) {
    const QImage resting = drawnWithFocus(std::nullopt);
    // Mouse focus must draw like no focus, Tab and Backtab must differ, and losing the focus must
    // restore the resting image exactly.
    EXPECT_EQ(drawnWithFocus(Qt::MouseFocusReason), resting);
    EXPECT_NE(drawnWithFocus(Qt::TabFocusReason), resting);
    EXPECT_NE(drawnWithFocus(Qt::BacktabFocusReason), resting);
    EXPECT_EQ(drawnWithFocus(std::nullopt), resting);
}

TEST_P(StateLayerTest, PressingShowsALayerThatGoesOnRelease) {
    const QImage resting = drawnWithFocus(std::nullopt);
    // setDown sets the pressed state directly, without a click.
    control->setDown(true);
    EXPECT_NE(control->grab().toImage(), resting);
    control->setDown(false);
    EXPECT_EQ(control->grab().toImage(), resting);
}

// Adds widget to the window's layout and returns the part that takes the focus. With no part name,
// that is widget itself as a button, or null if it is not one. Otherwise it is the child with that
// object name. "template" is needed because widget's type depends on T.
template <typename T> QAbstractButton* add(QWidget* window, T* widget, const char* part) {
    window->layout()->addWidget(widget);
    if (part == nullptr) {
        return qobject_cast<QAbstractButton*>(widget);
    }
    return widget->template findChild<QAbstractButton*>(QString::fromLatin1(part));
}

INSTANTIATE_TEST_SUITE_P(
    Kit, StateLayerTest,
    ::testing::Values(
        PaintedControl{"CheckBox",
                       [](const Theme& theme, QWidget* w) {
                           return add(w, new CheckBox(theme, "Shuffle"), nullptr);
                       }},
        PaintedControl{"Switch",
                       [](const Theme& theme, QWidget* w) {
                           return add(w, new Switch(theme, "Shuffle"), nullptr);
                       }},
        PaintedControl{"Segment",
                       [](const Theme& theme, QWidget* w) {
                           // Takes the second segment, "segment1", rather than the one selected at
                           // start.
                           return add(w, new SegmentedSelector(theme, {"Day", "Week"}), "segment1");
                       }},
        PaintedControl{"ExpandableRow",
                       [](const Theme& theme, QWidget* w) {
                           auto* row = new ExpandableRow(theme);
                           row->setTitle("Ann");
                           return add(w, row, "expandableRowHeader");
                       }},
        PaintedControl{"RailDestination",
                       [](const Theme& theme, QWidget* w) {
                           auto* rail = new NavigationRail(theme);
                           rail->setDestinations({{"Home", "a", "A"}});
                           rail->setExtended(true);
                           return add(w, rail, "railDestination0");
                       }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace orvanta
