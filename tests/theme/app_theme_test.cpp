#include "app/theme/app_theme.h"

#include <gtest/gtest.h>

#include <string>

namespace orvanta {
namespace {

TEST(AppTheme, NameChoosesSeedAndPageBackground) {
    struct Case {
        std::string name;
        std::string_view theme;
        std::uint32_t seed;
        std::uint32_t background;
    };
    const Case cases[] = {
        {"normal", "normal", 0xFF2563EB, 0xFFEFF3F8},
        {"pink", "pink", 0xFFE91E63, 0xFFFFEEF6},
        {"turquoise", "turquoise", 0xFF00AFAF, 0xFFE6FFFB},
        {"orangeBlue", "orangeBlue", 0xFF2563EB, 0xFFFFF3E0},
        // Names compare exactly; anything else is the normal theme.
        {"", "normal", 0xFF2563EB, 0xFFEFF3F8},
        {"Pink", "normal", 0xFF2563EB, 0xFFEFF3F8},
        {"orangeblue", "normal", 0xFF2563EB, 0xFFEFF3F8},
        {"pink ", "normal", 0xFF2563EB, 0xFFEFF3F8},
    };
    for (const Case& c : cases) {
        const AppTheme& theme = examTheme(c.name);
        EXPECT_EQ(theme.name, c.theme) << '"' << c.name << '"';
        EXPECT_EQ(theme.seedColor, c.seed) << '"' << c.name << '"';
        EXPECT_EQ(theme.pageBackground, c.background) << '"' << c.name << '"';
    }
}

TEST(AppTheme, ColorSchemeIsGeneratedFromTheThemeSeed) {
    EXPECT_EQ(themeColorScheme("pink"), ColorScheme::lightFromSeed(0xFFE91E63));
    EXPECT_EQ(themeColorScheme("turquoise"), ColorScheme::lightFromSeed(0xFF00AFAF));
    EXPECT_EQ(themeColorScheme("unknown"), themeColorScheme("normal"));
    // Same seed, so only the page background tells these two apart.
    EXPECT_EQ(themeColorScheme("orangeBlue"), themeColorScheme("normal"));
    EXPECT_NE(themeColorScheme("pink").primary, themeColorScheme("normal").primary);
}

} // namespace
} // namespace orvanta
