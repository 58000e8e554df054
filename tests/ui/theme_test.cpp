/*
 * Checks that choosing a theme by name through theme.choice() restyles the running application:
 * its scheme, the application palette and style sheet, and the pixels drawn by filled buttons and
 * the self-painted CheckBox. ThemePaletteTest runs one case per name, including an empty name and
 * a wrongly capitalised one, which both expect the normal seed and page background. Colours are
 * compared by grabbing widgets into images and reading single pixels, so each sample point must
 * fall on flat fill rather than on text or an edge.
 */
#include "app/theme/app_theme.h"
#include "app/theme/color_scheme.h"
#include "app/ui/buttons.h"
#include "app/ui/check_box.h"
#include "app/ui/theme.h"
#include "tests/support/themed_test.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPalette>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <string>

namespace orvanta {
namespace {

using ThemeTest = ThemedTest;

// seed rebuilds the expected scheme, pageBackground is the expected Window colour, and
// highContrast selects which ColorScheme builder the seed goes through.
struct ThemeCase {
    const char* name;
    std::uint32_t seed;
    std::uint32_t pageBackground;
    bool highContrast = false;
};

class ThemePaletteTest : public ThemedTest, public ::testing::WithParamInterface<ThemeCase> {};

TEST_P(ThemePaletteTest, PaletteCarriesTheSchemeRolesAndThePageBackground) {
    const ThemeCase& c = GetParam();
    theme.choice().set(c.name);

    const ColorScheme scheme = c.highContrast ? ColorScheme::highContrastFromSeed(c.seed)
                                              : ColorScheme::lightFromSeed(c.seed);
    // The theme's scheme must equal one rebuilt from the seed alone, so each theme is fully set by
    // its seed and contrast flag.
    EXPECT_EQ(theme.scheme(), scheme);
    const QPalette palette = QApplication::palette();
    // Each checked palette role must carry a fixed scheme role, so plain Qt widgets pick up the
    // theme through the palette.
    EXPECT_EQ(palette.color(QPalette::Window), toQColor(c.pageBackground));
    EXPECT_EQ(palette.color(QPalette::Highlight), toQColor(scheme.primary));
    EXPECT_EQ(palette.color(QPalette::HighlightedText), toQColor(scheme.onPrimary));
    EXPECT_EQ(palette.color(QPalette::Text), toQColor(scheme.onSurface));
    EXPECT_EQ(palette.color(QPalette::PlaceholderText), toQColor(scheme.onSurfaceVariant));
    // The style sheet must be set as well, since the styled custom widgets read colours from it.
    EXPECT_FALSE(app().styleSheet().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Themes, ThemePaletteTest,
                         ::testing::Values(ThemeCase{"normal", 0xFF2563EB, 0xFFEFF3F8},
                                           ThemeCase{"pink", 0xFFE91E63, 0xFFFFEEF6},
                                           ThemeCase{"turquoise", 0xFF00AFAF, 0xFFE6FFFB},
                                           ThemeCase{"orangeBlue", 0xFF2563EB, 0xFFFFF3E0},
                                           ThemeCase{"highContrast", 0xFF2563EB, 0xFFE0E0E0, true},
                                           ThemeCase{"", 0xFF2563EB, 0xFFEFF3F8},
                                           ThemeCase{"Pink", 0xFF2563EB, 0xFFEFF3F8}),
                         [](const auto& info) {
                             // A test name cannot be empty, so the empty theme name is reported as
                             // "empty"; every other name is used as given.
                             const std::string name = info.param.name;
                             return name.empty() ? std::string("empty") : name;
                         });

// The colour a filled button shows inside its rounded end, away from its text.
QColor filledButtonColour() {
    // A fresh window is built on each call, so the button shows the style the application has at
    // that moment. The sample point sits 8 pixels in from the left edge at mid height, inside the
    // rounded end.
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* button = new FilledButton("Save", &window);
    layout->addWidget(button);
    window.show();
    const QImage image = window.grab().toImage();
    const QRect r = button->geometry();
    return image.pixelColor(r.left() + 8, r.center().y());
}

TEST_F(ThemeTest, EveryChangeRestylesTheRunningApplication) {
    const QColor normalPrimary = toQColor(themeColorScheme("normal").primary);
    const QColor pinkPrimary = toQColor(themeColorScheme("pink").primary);
    // The pixel checks below can only tell the two themes apart if their primaries differ.
    ASSERT_NE(normalPrimary, pinkPrimary);
    EXPECT_EQ(QApplication::palette().color(QPalette::Highlight), normalPrimary);
    EXPECT_EQ(filledButtonColour(), normalPrimary);

    theme.choice().set("pink");
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), toQColor(0xFFFFEEF6));
    // The newly built button already paints pink without any extra step, so the change reaches
    // widgets made after it.
    EXPECT_EQ(filledButtonColour(), pinkPrimary);

    theme.choice().set("normal");
    EXPECT_EQ(filledButtonColour(), normalPrimary);
    EXPECT_EQ(theme.scheme(), themeColorScheme("normal"));
}

TEST_F(ThemeTest, ANewThemeStartsOnNormalWhateverTheApplicationShowedBefore) {
    theme.choice().set("turquoise");
    // Building another Theme resets the running application to normal even though turquoise was
    // showing. The palette and button checks prove the reset reaches the application, not only the
    // new object.
    const Theme fresh(app());
    EXPECT_EQ(fresh.choice().value(), "normal");
    EXPECT_EQ(fresh.scheme(), themeColorScheme("normal"));
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), toQColor(0xFFEFF3F8));
    EXPECT_EQ(filledButtonColour(), toQColor(themeColorScheme("normal").primary));
}

// Widgets that paint themselves read the theme they were given while painting, so the
// repaint after a change shows the new colours without the widget being told.
TEST_F(ThemeTest, SelfPaintedWidgetsShowTheNewSchemeOnTheirNextPaint) {
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* box = new CheckBox(theme, &window);
    box->setChecked(true);
    layout->addWidget(box);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // A point 13 pixels across and 7 pixels above mid height falls inside the checked box's fill.
    const QPoint insideTheBox(13, box->height() / 2 - 7);

    for (const char* name : {"pink", "turquoise", "normal"}) {
        SCOPED_TRACE(name);
        theme.choice().set(name);
        // grab repaints the box, so the pixel shows whatever theme the box reads at paint time.
        const QColor shown = box->grab().toImage().pixelColor(insideTheBox);
        EXPECT_EQ(shown, toQColor(themeColorScheme(name).primary));
    }
}

} // namespace
} // namespace orvanta
