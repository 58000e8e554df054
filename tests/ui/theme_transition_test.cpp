/*
 * Tests the cross-fade between themes. On a switch, the new style sheet and palette apply at once,
 * while a ThemeTransitionOverlay child covering each shown window keeps the old look until it
 * fades and is deleted. The fixture shows one window with a filled button and samples the button's
 * colour, so a test can tell whether the old or the new look is on screen. Further tests check
 * that rapid switches keep one overlay per window and that closed or hidden windows hold none.
 */
#include "app/theme/app_theme.h"
#include "app/ui/buttons.h"
#include "app/ui/theme.h"
#include "app/ui/theme_transition_overlay.h"
#include "tests/support/themed_test.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace orvanta {
namespace {

// Time for the fade to finish, with room for a slow machine.
constexpr int kFadeDeadline = static_cast<int>(kThemeTransition.count()) + 2000;

class ThemeTransitionTest : public ThemedTest {
protected:
    void SetUp() override {
        auto* layout = new QHBoxLayout(&window);
        button = new FilledButton("Save", &window);
        layout->addWidget(button);
        window.resize(240, 80);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QList<ThemeTransitionOverlay*> overlays(QWidget& w) const {
        // findChildren searches recursively, so this counts every overlay anywhere under the given
        // window.
        return w.findChildren<ThemeTransitionOverlay*>();
    }

    QColor buttonColour() {
        // A grab includes the overlay, so the sampled colour is what the user sees, not just the
        // button's own style.
        const QImage image = window.grab().toImage();
        const QRect r = button->geometry();
        return image.pixelColor(r.left() + 8, r.center().y());
    }

    QWidget window;
    FilledButton* button = nullptr;
};

TEST_F(ThemeTransitionTest, OldLookCoversTheWindowAndFadesWhileTheNewStyleIsAlreadyApplied) {
    const QColor normal = toQColor(themeColorScheme("normal").primary);
    const QColor pink = toQColor(themeColorScheme("pink").primary);
    ASSERT_EQ(buttonColour(), normal);

    theme.choice().set("pink");
    // The style sheet underneath changed at once ...
    const AppTheme& pinkTheme = examTheme("pink");
    EXPECT_EQ(app().styleSheet(),
              themeStyleSheet(themeColorScheme("pink"), pinkTheme.pageBackground));
    EXPECT_EQ(QApplication::palette().color(QPalette::Highlight), pink);
    // ... while an overlay over the whole window still shows the old look.
    ASSERT_EQ(overlays(window).size(), 1);
    ThemeTransitionOverlay* overlay = overlays(window).front();
    // The overlay must cover the whole window and let clicks through to the widgets underneath
    // while it fades.
    EXPECT_EQ(overlay->geometry(), window.rect());
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_TRUE(overlay->testAttribute(Qt::WA_TransparentForMouseEvents));
    // The style is already pink, but the overlay on top still shows the old colour.
    EXPECT_EQ(buttonColour(), normal);

    // QPointer turns null when the overlay is deleted, so waiting on it detects the end of the
    // fade without touching a deleted object.
    const QPointer<ThemeTransitionOverlay> watched = overlay;
    ASSERT_TRUE(QTest::qWaitFor([&] { return watched.isNull(); }, kFadeDeadline));
    EXPECT_EQ(buttonColour(), pink);
}

TEST_F(ThemeTransitionTest, ASecondSwitchMidFadeReplacesTheOverlayAndEndsOnTheLastTheme) {
    theme.choice().set("pink");
    theme.choice().set("turquoise");
    EXPECT_EQ(overlays(window).size(), 1);
    // The pause lets the fade progress before the third switch, so a replacement partway through
    // the fade is covered.
    QTest::qWait(50);
    theme.choice().set("orangeBlue");
    EXPECT_EQ(overlays(window).size(), 1);

    ASSERT_TRUE(QTest::qWaitFor([&] { return overlays(window).isEmpty(); }, kFadeDeadline));
    EXPECT_EQ(buttonColour(), toQColor(themeColorScheme("orangeBlue").primary));
}

TEST_F(ThemeTransitionTest, WindowsClosedOrHiddenMidFadeAreNoProblem) {
    auto* doomed = new QWidget;
    doomed->resize(200, 100);
    doomed->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(doomed));
    QWidget hidden;
    hidden.resize(200, 100);

    theme.choice().set("pink");
    EXPECT_EQ(overlays(*doomed).size(), 1);
    // A window that was never shown gets no overlay.
    EXPECT_TRUE(overlays(hidden).isEmpty());
    // A window is deleted and another hidden while their fades run. No overlay may remain once the
    // fade time has passed.
    delete doomed;
    window.hide();

    QTest::qWait(static_cast<int>(kThemeTransition.count()) + 200);
    EXPECT_TRUE(overlays(window).isEmpty());

    // The next switch works as usual.
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    theme.choice().set("normal");
    // After the window is shown again, a switch creates a fresh overlay that fades out as usual.
    EXPECT_EQ(overlays(window).size(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return overlays(window).isEmpty(); }, kFadeDeadline));
}

} // namespace
} // namespace orvanta
