/*
 * Checks how a theme name picks its colours: examTheme matches names exactly and falls back to the
 * normal theme, and themeColorScheme builds the light scheme from that theme's seed. The
 * high-contrast theme's text, outline and exam page colours are held to a 7:1 ratio, measured by a
 * local WCAG formula rather than by the colour code under test.
 */
#include "app/theme/app_theme.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace orvanta {
namespace {

TEST(AppTheme, NameChoosesSeedAndPageBackground) {
    // name is what gets looked up, and theme is the name the returned theme reports, so the
    // fallback rows show an unknown name resolving to "normal".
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
        {"highContrast", "highContrast", 0xFF2563EB, 0xFFE0E0E0},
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
    // Guards against a scheme that ignores its seed: two different seeds must give different
    // primaries.
    EXPECT_NE(themeColorScheme("pink").primary, themeColorScheme("normal").primary);
}

// WCAG 2 contrast ratio of two opaque colours.
double contrast(std::uint32_t a, std::uint32_t b) {
    // Each channel is masked to its low byte after the shift and alpha is ignored, which is why
    // both colours must be opaque. For white against black the luminances are 1 and 0, and the
    // ratio is 1.05 / 0.05 = 21.
    const auto luminance = [](std::uint32_t argb) {
        const auto channel = [](std::uint32_t v) {
            const double c = static_cast<double>(v & 0xFFu) / 255.0;
            return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(argb >> 16) + 0.7152 * channel(argb >> 8) + 0.0722 * channel(argb);
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(AppTheme, HighContrastThemeKeepsEveryTextAtSevenToOne) {
    const ColorScheme s = themeColorScheme("highContrast");
    struct Pair {
        const char* what;
        std::uint32_t ink;
        std::uint32_t ground;
        double atLeast;
    };
    // Each text role is paired with the fill it is drawn on. The last row checks that a chosen
    // card, edged in primary, stands out from a resting card on the surface.
    const Pair pairs[] = {
        {"text on a surface", s.onSurface, s.surface, 7.0},
        {"quiet text on a surface", s.onSurfaceVariant, s.surfaceContainerHighest, 7.0},
        {"text on the primary colour", s.onPrimary, s.primary, 7.0},
        {"text on a chosen card", s.onPrimaryContainer, s.primaryContainer, 7.0},
        {"text on a secondary container", s.onSecondaryContainer, s.secondaryContainer, 7.0},
        {"text on the error colour", s.onError, s.error, 7.0},
        {"an error on a surface", s.error, s.surface, 7.0},
        {"an outline on a surface", s.outline, s.surface, 7.0},
        {"a chosen card's edge against a resting card", s.primary, s.surface, 7.0},
    };
    for (const Pair& p : pairs) {
        EXPECT_GE(contrast(p.ink, p.ground), p.atLeast) << p.what;
    }
    // The normal theme's quiet text and outlines stay below that; the new theme is
    // what raises them.
    const ColorScheme normal = themeColorScheme("normal");
    EXPECT_LT(contrast(normal.outline, normal.surface), 7.0);

    // The exam page draws its own answer, hint and card colours outside the scheme, so they are
    // checked separately; hints are measured against white.
    const ExamPageColors page = examPageColors("highContrast");
    EXPECT_GE(contrast(page.answerInk, page.answerFill), 7.0);
    EXPECT_GE(contrast(page.hintInk, 0xFFFFFFFF), 7.0);
    EXPECT_GE(contrast(page.cardOutline, page.cardFill), 7.0);
    EXPECT_EQ(examPageColors("pink").cardOutline, 0u); // the other themes draw no card edge
    EXPECT_GE(contrast(quietInk("highContrast"), examTheme("highContrast").pageBackground), 7.0);
    EXPECT_EQ(quietInk("normal"), 0x8A000000u); // black at 54 %
}

} // namespace
} // namespace orvanta
