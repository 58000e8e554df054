#include "app/theme/app_theme.h"
#include "app/theme/color_scheme.h"
#include "app/ui/buttons.h"
#include "app/ui/theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPalette>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <string>

namespace orvanta {
namespace {

QApplication& app() {
    return *qobject_cast<QApplication*>(QCoreApplication::instance());
}

class ThemeTest : public ::testing::Test {
protected:
    void TearDown() override {
        appThemeName().set(std::string(kNormalThemeName));
        app().setStyleSheet(QString());
        app().setPalette(QPalette());
    }
};

struct ThemeCase {
    const char* name;
    std::uint32_t seed;
    std::uint32_t pageBackground;
};

class ThemePaletteTest : public ThemeTest, public ::testing::WithParamInterface<ThemeCase> {};

TEST_P(ThemePaletteTest, PaletteCarriesTheSchemeRolesAndThePageBackground) {
    const ThemeCase& c = GetParam();
    applyTheme(app(), c.name);

    const ColorScheme scheme = ColorScheme::lightFromSeed(c.seed);
    const QPalette palette = QApplication::palette();
    EXPECT_EQ(palette.color(QPalette::Window), toQColor(c.pageBackground));
    EXPECT_EQ(palette.color(QPalette::Highlight), toQColor(scheme.primary));
    EXPECT_EQ(palette.color(QPalette::HighlightedText), toQColor(scheme.onPrimary));
    EXPECT_EQ(palette.color(QPalette::Text), toQColor(scheme.onSurface));
    EXPECT_EQ(palette.color(QPalette::PlaceholderText), toQColor(scheme.onSurfaceVariant));
    EXPECT_FALSE(app().styleSheet().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Themes, ThemePaletteTest,
                         ::testing::Values(ThemeCase{"normal", 0xFF2563EB, 0xFFEFF3F8},
                                           ThemeCase{"pink", 0xFFE91E63, 0xFFFFEEF6},
                                           ThemeCase{"turquoise", 0xFF00AFAF, 0xFFE6FFFB},
                                           ThemeCase{"orangeBlue", 0xFF2563EB, 0xFFFFF3E0},
                                           ThemeCase{"", 0xFF2563EB, 0xFFEFF3F8},
                                           ThemeCase{"Pink", 0xFF2563EB, 0xFFEFF3F8}));

// The colour a filled button shows inside its rounded end, away from its text.
QColor filledButtonColour() {
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* button = new FilledButton("Save", &window);
    layout->addWidget(button);
    window.show();
    const QImage image = window.grab().toImage();
    const QRect r = button->geometry();
    return image.pixelColor(r.left() + 8, r.center().y());
}

TEST_F(ThemeTest, BindingRestylesTheRunningApplicationOnEveryThemeChange) {
    const QColor normalPrimary = toQColor(themeColorScheme("normal").primary);
    const QColor pinkPrimary = toQColor(themeColorScheme("pink").primary);
    ASSERT_NE(normalPrimary, pinkPrimary);

    {
        ThemeBinding binding(app());
        EXPECT_EQ(QApplication::palette().color(QPalette::Highlight), normalPrimary);
        EXPECT_EQ(filledButtonColour(), normalPrimary);

        appThemeName().set("pink");
        EXPECT_EQ(QApplication::palette().color(QPalette::Window), toQColor(0xFFFFEEF6));
        EXPECT_EQ(filledButtonColour(), pinkPrimary);

        appThemeName().set("normal");
        EXPECT_EQ(filledButtonColour(), normalPrimary);
    }

    // Once the binding is gone, theme changes no longer reach the application.
    appThemeName().set("turquoise");
    EXPECT_EQ(QApplication::palette().color(QPalette::Highlight), normalPrimary);
}

TEST_F(ThemeTest, BindingStartsWithTheThemeAlreadyChosen) {
    appThemeName().set("turquoise");
    ThemeBinding binding(app());
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), toQColor(0xFFE6FFFB));
    EXPECT_EQ(filledButtonColour(), toQColor(themeColorScheme("turquoise").primary));
}

} // namespace
} // namespace orvanta
