#include "app/theme/color_scheme.h"
#include "app/theme/hct.h"
#include "app/theme/tonal_palette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Reference values come from the public test suite of Google's Material Color
// Utilities, github.com/material-foundation/material-color-utilities, dart/test/:
// hct_test.dart (CAM16 of the primaries, L* of mid-grey, the out-of-gamut rules),
// palettes_test.dart (tones of blue), scheme_test.dart (palettes of 0xFFFA2BEC and
// 0xFF6750A4) and scheme_tonal_spot_test.dart (the tonal spot scheme of blue).

namespace orvanta {
namespace {

std::string hex(std::uint32_t argb) {
    char text[11];
    std::snprintf(text, sizeof text, "0x%08X", argb);
    return text;
}

int red(std::uint32_t argb) {
    return static_cast<int>((argb >> 16) & 0xFF);
}
int green(std::uint32_t argb) {
    return static_cast<int>((argb >> 8) & 0xFF);
}
int blue(std::uint32_t argb) {
    return static_cast<int>(argb & 0xFF);
}

bool onCubeFace(std::uint32_t argb) {
    for (const int channel : {red(argb), green(argb), blue(argb)}) {
        if (channel == 0 || channel == 255) {
            return true;
        }
    }
    return false;
}

TEST(ColorHct, LstarAndLuminanceConvertBothWays) {
    EXPECT_NEAR(yFromLstar(50.0), 18.418, 0.001);
    EXPECT_NEAR(yFromLstar(0.0), 0.0, 1e-9);
    EXPECT_NEAR(yFromLstar(100.0), 100.0, 1e-9);
    // 2 and 7 lie on the linear segment near black, the rest on the cube-root curve.
    for (const double lstar : {2.0, 7.0, 8.5, 40.0, 98.0}) {
        EXPECT_NEAR(lstarFromY(yFromLstar(lstar)), lstar, 1e-9) << lstar;
    }
    EXPECT_EQ(argbFromLstar(0.0), 0xFF000000u);
    EXPECT_EQ(argbFromLstar(100.0), 0xFFFFFFFFu);
    EXPECT_NEAR(lstarFromArgb(argbFromLstar(50.0)), 50.0, 0.5);
}

TEST(ColorHct, Cam16OfPrimariesMatchesReference) {
    struct Case {
        std::uint32_t argb;
        double j, chroma, hue;
    };
    const Case cases[] = {
        {0xFFFF0000, 46.445, 113.357, 27.408}, {0xFF00FF00, 79.331, 108.410, 142.139},
        {0xFF0000FF, 25.465, 87.230, 282.788}, {0xFFFFFFFF, 100.0, 2.869, 209.492},
        {0xFF000000, 0.0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        const Cam16 cam = cam16FromArgb(c.argb);
        EXPECT_NEAR(cam.j, c.j, 0.001) << hex(c.argb);
        EXPECT_NEAR(cam.chroma, c.chroma, 0.001) << hex(c.argb);
        EXPECT_NEAR(cam.hue, c.hue, 0.001) << hex(c.argb);
    }
}

TEST(ColorHct, EverySampledSrgbColourSurvivesTheRoundTrip) {
    // Steps of 15 include 0 and 255, so the primaries, black and white (all on faces of
    // the cube, where the solver is most fragile) are part of the sample.
    for (int r = 0; r <= 255; r += 15) {
        for (int g = 0; g <= 255; g += 15) {
            for (int b = 0; b <= 255; b += 15) {
                const std::uint32_t argb = 0xFF000000u | static_cast<std::uint32_t>(r << 16) |
                                           static_cast<std::uint32_t>(g << 8) |
                                           static_cast<std::uint32_t>(b);
                const Hct hct = Hct::fromArgb(argb);
                ASSERT_EQ(hex(Hct::from(hct.hue(), hct.chroma(), hct.tone()).toArgb()), hex(argb));
            }
        }
    }
}

TEST(ColorHct, RequestOutsideTheGamutKeepsHueAndToneAndMaximisesChroma) {
    for (int hue = 15; hue < 360; hue += 30) {
        for (int chroma = 0; chroma <= 100; chroma += 10) {
            for (int tone = 20; tone <= 80; tone += 10) {
                const Hct hct = Hct::from(hue, chroma, tone);
                const std::string request = "H" + std::to_string(hue) + " C" +
                                            std::to_string(chroma) + " T" + std::to_string(tone);
                if (chroma > 0) {
                    EXPECT_NEAR(hct.hue(), hue, 4.0) << request;
                }
                EXPECT_LE(hct.chroma(), chroma + 2.5) << request;
                EXPECT_NEAR(hct.tone(), tone, 0.5) << request;
                // Less chroma than asked is only right when sRGB has no more to give.
                if (hct.chroma() < chroma - 2.5) {
                    EXPECT_TRUE(onCubeFace(hct.toArgb())) << request << " " << hex(hct.toArgb());
                }
            }
        }
    }
}

// Close to white and black many hues cannot be shown at all (at tone 99 nothing
// between roughly 285 and 100 degrees exists), so the tone must still hold and the
// chroma must still not exceed the request. Near black one step of an 8-bit channel
// moves chroma by whole units, so the table starts at tone 5.
TEST(ColorHct, NearWhiteAndBlackToneHoldsAndChromaNeverExceedsTheRequest) {
    for (int hue = 0; hue < 360; hue += 10) {
        for (const double chroma : {4.0, 6.0, 16.0, 36.0, 150.0}) {
            for (const double tone : {5.0, 7.0, 10.0, 90.0, 95.0, 98.0, 99.0, 99.5}) {
                const Hct hct = Hct::from(hue, chroma, tone);
                const std::string request = "H" + std::to_string(hue) + " C" +
                                            std::to_string(chroma) + " T" + std::to_string(tone);
                EXPECT_NEAR(hct.tone(), tone, 0.5) << request;
                // White itself has chroma 2.9.
                EXPECT_LE(hct.chroma(), std::max(chroma, 2.9) + 1.0) << request;
            }
        }
    }
}

TEST(ColorHct, EndsOfTheToneScaleAndZeroChromaGiveGreys) {
    EXPECT_EQ(Hct::from(120.0, 60.0, 0.0).toArgb(), 0xFF000000u);
    EXPECT_EQ(Hct::from(120.0, 60.0, 100.0).toArgb(), 0xFFFFFFFFu);
    const std::uint32_t grey = Hct::from(120.0, 0.0, 50.0).toArgb();
    EXPECT_EQ(red(grey), green(grey));
    EXPECT_EQ(green(grey), blue(grey));
    EXPECT_EQ(grey, argbFromLstar(50.0));
}

TEST(ColorTonalPalette, TonesOfBlueMatchReference) {
    const TonalPalette palette = TonalPalette::fromArgb(0xFF0000FF);
    // Full chroma of pure blue: most tones cannot hold it, so this exercises the
    // solver's gamut boundary as much as its in-gamut path.
    const std::pair<double, std::uint32_t> tones[] = {
        {0, 0xFF000000},  {3, 0xFF00003C},  {10, 0xFF00006E}, {20, 0xFF0001AC},  {30, 0xFF0000EF},
        {40, 0xFF343DFF}, {50, 0xFF5A64FF}, {60, 0xFF7C84FF}, {70, 0xFF9DA3FF},  {80, 0xFFBEC2FF},
        {90, 0xFFE0E0FF}, {95, 0xFFF1EFFF}, {99, 0xFFFFFBFF}, {100, 0xFFFFFFFF},
    };
    for (const auto& [tone, expected] : tones) {
        EXPECT_EQ(hex(palette.tone(tone)), hex(expected)) << "tone " << tone;
    }
}

TEST(ColorTonalPalette, HueWrapsAroundTheCircle) {
    const TonalPalette palette(282.788 - 360.0, 36.0);
    EXPECT_NEAR(palette.hue(), 282.788, 1e-9);
    EXPECT_EQ(palette.tone(40), TonalPalette(282.788 + 720.0, 36.0).tone(40));
}

// Palettes built the way the older CorePalette did (primary chroma at least 48,
// neutral chroma 4) have published tones for every role of the classic light and
// dark schemes: a broad check of palettes at many hues, chromas and tones.
TEST(ColorTonalPalette, CorePalettesOfKnownSeedsMatchReference) {
    struct Case {
        const char* palette;
        double tone;
        std::uint32_t expected;
    };
    const auto paletteOf = [](std::uint32_t seed, const std::string& name) {
        const Hct hct = Hct::fromArgb(seed);
        if (name == "primary") {
            return TonalPalette(hct.hue(), std::max(48.0, hct.chroma()));
        }
        if (name == "secondary") {
            return TonalPalette(hct.hue(), 16.0);
        }
        if (name == "tertiary") {
            return TonalPalette(hct.hue() + 60.0, 24.0);
        }
        if (name == "neutral") {
            return TonalPalette(hct.hue(), 4.0);
        }
        if (name == "neutralVariant") {
            return TonalPalette(hct.hue(), 8.0);
        }
        return TonalPalette(25.0, 84.0);
    };

    const Case highChroma[] = {
        {"primary", 40, 0xFFAB00A2},        {"primary", 100, 0xFFFFFFFF},
        {"primary", 90, 0xFFFFD7F3},        {"primary", 10, 0xFF390035},
        {"primary", 80, 0xFFFFABEE},        {"primary", 20, 0xFF5C0057},
        {"primary", 30, 0xFF83007B},        {"secondary", 40, 0xFF6E5868},
        {"secondary", 90, 0xFFF8DAEE},      {"secondary", 10, 0xFF271624},
        {"secondary", 80, 0xFFDBBED1},      {"tertiary", 40, 0xFF815343},
        {"tertiary", 90, 0xFFFFDBD0},       {"tertiary", 10, 0xFF321207},
        {"tertiary", 80, 0xFFF5B9A5},       {"error", 40, 0xFFBA1A1A},
        {"error", 90, 0xFFFFDAD6},          {"error", 10, 0xFF410002},
        {"error", 80, 0xFFFFB4AB},          {"error", 20, 0xFF690005},
        {"error", 30, 0xFF93000A},          {"neutral", 99, 0xFFFFFBFF},
        {"neutral", 10, 0xFF1F1A1D},        {"neutral", 20, 0xFF342F32},
        {"neutral", 95, 0xFFF8EEF2},        {"neutral", 90, 0xFFEAE0E4},
        {"neutralVariant", 90, 0xFFEEDEE7}, {"neutralVariant", 30, 0xFF4E444B},
        {"neutralVariant", 50, 0xFF80747B}, {"neutralVariant", 80, 0xFFD2C2CB},
        {"neutralVariant", 60, 0xFF9A8D95},
    };
    for (const Case& c : highChroma) {
        EXPECT_EQ(hex(paletteOf(0xFFFA2BEC, c.palette).tone(c.tone)), hex(c.expected))
            << c.palette << " " << c.tone;
    }

    // The Material 3 baseline purple is tone 40 of its own palette.
    const Case baseline[] = {
        {"primary", 40, 0xFF6750A4},   {"secondary", 40, 0xFF625B71}, {"tertiary", 40, 0xFF7E5260},
        {"neutral", 99, 0xFFFFFBFF},   {"neutral", 10, 0xFF1C1B1E},   {"primary", 80, 0xFFCFBCFF},
        {"secondary", 80, 0xFFCBC2DB}, {"tertiary", 80, 0xFFEFB8C8},  {"neutral", 90, 0xFFE6E1E6},
    };
    for (const Case& c : baseline) {
        EXPECT_EQ(hex(paletteOf(0xFF6750A4, c.palette).tone(c.tone)), hex(c.expected))
            << c.palette << " " << c.tone;
    }
}

TEST(ColorSchemeFromSeed, BlueSeedMatchesTonalSpotReference) {
    const ColorScheme scheme = ColorScheme::lightFromSeed(0xFF0000FF);
    const std::pair<const char*, std::pair<std::uint32_t, std::uint32_t>> roles[] = {
        {"primary", {scheme.primary, 0xFF555992}},
        {"primaryContainer", {scheme.primaryContainer, 0xFFE0E0FF}},
        {"onPrimaryContainer", {scheme.onPrimaryContainer, 0xFF11144B}},
        {"surface", {scheme.surface, 0xFFFBF8FF}},
        {"onSurface", {scheme.onSurface, 0xFF1B1B21}},
        {"onSecondary", {scheme.onSecondary, 0xFFFFFFFF}},
        {"onTertiary", {scheme.onTertiary, 0xFFFFFFFF}},
        {"onError", {scheme.onError, 0xFFFFFFFF}},
        {"outlineVariant", {scheme.outlineVariant, 0xFFC7C5D0}},
        {"surfaceTint", {scheme.surfaceTint, 0xFF555992}},
        // The dark scheme's primary, which is what the light scheme shows inverted.
        {"inversePrimary", {scheme.inversePrimary, 0xFFBEC2FF}},
        {"shadow", {scheme.shadow, 0xFF000000}},
        {"scrim", {scheme.scrim, 0xFF000000}},
    };
    for (const auto& [role, values] : roles) {
        EXPECT_EQ(hex(values.first), hex(values.second)) << role;
    }
}

// WCAG 2 relative luminance, worked out from sRGB here rather than through the colour
// science under test.
double luminance(std::uint32_t argb) {
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(red(argb)) + 0.7152 * linear(green(argb)) + 0.0722 * linear(blue(argb));
}

double contrastRatio(std::uint32_t a, std::uint32_t b) {
    const double lighter = std::max(luminance(a), luminance(b));
    const double darker = std::min(luminance(a), luminance(b));
    return (lighter + 0.05) / (darker + 0.05);
}

double hueDistance(double a, double b) {
    const double apart = std::fmod(std::abs(a - b), 360.0);
    return std::min(apart, 360.0 - apart);
}

using Role = std::uint32_t ColorScheme::*;

// The application's seeds, then hues around the wheel, a muted seed and a grey.
const std::uint32_t kSeeds[] = {0xFF2563EB, 0xFFE91E63, 0xFF00AFAF, 0xFFFF0000, 0xFFFFC107,
                                0xFF4CAF50, 0xFF6750A4, 0xFF8D6E63, 0xFF808080};

TEST(ColorSchemeFromSeed, TextAndIconColoursMeetWcagAaOnTheRolesTheySitOn) {
    struct Pair {
        const char* name;
        Role content;
        Role background;
        double minimum;
    };
    const Pair pairs[] = {
        {"onPrimary/primary", &ColorScheme::onPrimary, &ColorScheme::primary, 4.5},
        {"onPrimaryContainer", &ColorScheme::onPrimaryContainer, &ColorScheme::primaryContainer,
         4.5},
        {"onPrimaryFixed", &ColorScheme::onPrimaryFixed, &ColorScheme::primaryFixed, 4.5},
        {"onPrimaryFixedVariant", &ColorScheme::onPrimaryFixedVariant, &ColorScheme::primaryFixed,
         4.5},
        {"onSecondary", &ColorScheme::onSecondary, &ColorScheme::secondary, 4.5},
        {"onSecondaryContainer", &ColorScheme::onSecondaryContainer,
         &ColorScheme::secondaryContainer, 4.5},
        {"onSecondaryFixed", &ColorScheme::onSecondaryFixed, &ColorScheme::secondaryFixed, 4.5},
        {"onSecondaryFixedVariant", &ColorScheme::onSecondaryFixedVariant,
         &ColorScheme::secondaryFixed, 4.5},
        {"onTertiary", &ColorScheme::onTertiary, &ColorScheme::tertiary, 4.5},
        {"onTertiaryContainer", &ColorScheme::onTertiaryContainer, &ColorScheme::tertiaryContainer,
         4.5},
        {"onTertiaryFixed", &ColorScheme::onTertiaryFixed, &ColorScheme::tertiaryFixed, 4.5},
        {"onTertiaryFixedVariant", &ColorScheme::onTertiaryFixedVariant,
         &ColorScheme::tertiaryFixed, 4.5},
        {"onError", &ColorScheme::onError, &ColorScheme::error, 4.5},
        {"onErrorContainer", &ColorScheme::onErrorContainer, &ColorScheme::errorContainer, 4.5},
        {"onSurface/surface", &ColorScheme::onSurface, &ColorScheme::surface, 4.5},
        {"onSurface/surfaceDim", &ColorScheme::onSurface, &ColorScheme::surfaceDim, 4.5},
        {"onSurface/containerLowest", &ColorScheme::onSurface, &ColorScheme::surfaceContainerLowest,
         4.5},
        {"onSurface/containerHighest", &ColorScheme::onSurface,
         &ColorScheme::surfaceContainerHighest, 4.5},
        {"onSurfaceVariant/surfaceVariant", &ColorScheme::onSurfaceVariant,
         &ColorScheme::surfaceVariant, 4.5},
        {"onSurfaceVariant/containerHighest", &ColorScheme::onSurfaceVariant,
         &ColorScheme::surfaceContainerHighest, 4.5},
        {"primary/surface", &ColorScheme::primary, &ColorScheme::surface, 4.5},
        {"onInverseSurface", &ColorScheme::onInverseSurface, &ColorScheme::inverseSurface, 4.5},
        {"inversePrimary/inverseSurface", &ColorScheme::inversePrimary,
         &ColorScheme::inverseSurface, 4.5},
        // Outlines mark the edge of a control, for which WCAG asks 3:1.
        {"outline/surface", &ColorScheme::outline, &ColorScheme::surface, 3.0},
    };
    for (const std::uint32_t seed : kSeeds) {
        const ColorScheme scheme = ColorScheme::lightFromSeed(seed);
        for (const Pair& pair : pairs) {
            EXPECT_GE(contrastRatio(scheme.*pair.content, scheme.*pair.background), pair.minimum)
                << hex(seed) << " " << pair.name;
        }
    }
}

// A light scheme steps from light to dark in a fixed order, whatever the seed: the
// surface containers darken as they rise, and every accent runs from its on-colour
// through its container and its role to the text on its container.
TEST(ColorSchemeFromSeed, TonalStepsKeepTheirOrderFromLightToDark) {
    const std::pair<const char*, std::vector<Role>> ladders[] = {
        {"surfaces",
         {&ColorScheme::surfaceContainerLowest, &ColorScheme::surface,
          &ColorScheme::surfaceContainerLow, &ColorScheme::surfaceContainer,
          &ColorScheme::surfaceContainerHigh, &ColorScheme::surfaceContainerHighest,
          &ColorScheme::surfaceDim, &ColorScheme::inverseSurface, &ColorScheme::shadow}},
        {"primary",
         {&ColorScheme::onPrimary, &ColorScheme::primaryContainer, &ColorScheme::primaryFixedDim,
          &ColorScheme::primary, &ColorScheme::onPrimaryFixedVariant,
          &ColorScheme::onPrimaryContainer}},
        {"secondary",
         {&ColorScheme::onSecondary, &ColorScheme::secondaryContainer,
          &ColorScheme::secondaryFixedDim, &ColorScheme::secondary,
          &ColorScheme::onSecondaryFixedVariant, &ColorScheme::onSecondaryContainer}},
        {"tertiary",
         {&ColorScheme::onTertiary, &ColorScheme::tertiaryContainer, &ColorScheme::tertiaryFixedDim,
          &ColorScheme::tertiary, &ColorScheme::onTertiaryFixedVariant,
          &ColorScheme::onTertiaryContainer}},
        {"error",
         {&ColorScheme::onError, &ColorScheme::errorContainer, &ColorScheme::error,
          &ColorScheme::onErrorContainer}},
        {"variant",
         {&ColorScheme::surfaceVariant, &ColorScheme::outlineVariant, &ColorScheme::outline,
          &ColorScheme::onSurfaceVariant}},
    };
    for (const std::uint32_t seed : kSeeds) {
        const ColorScheme scheme = ColorScheme::lightFromSeed(seed);
        for (const auto& [name, ladder] : ladders) {
            for (std::size_t i = 1; i < ladder.size(); ++i) {
                EXPECT_GT(luminance(scheme.*ladder[i - 1]), luminance(scheme.*ladder[i]))
                    << hex(seed) << " " << name << " step " << i;
            }
        }
    }
}

// The seed lends the scheme its hue, not its loudness: the accents keep the seed's hue
// (the tertiary one a sixth of the wheel further on) at a calm chroma, and the neutrals
// are only tinted by it.
TEST(ColorSchemeFromSeed, AccentsKeepTheSeedsHueAtACalmChroma) {
    const std::pair<const char*, Role> seedHued[] = {
        {"primary", &ColorScheme::primary},
        {"primaryContainer", &ColorScheme::primaryContainer},
        {"inversePrimary", &ColorScheme::inversePrimary},
        {"secondary", &ColorScheme::secondary},
        {"secondaryContainer", &ColorScheme::secondaryContainer},
    };
    const std::pair<const char*, Role> neutrals[] = {
        {"surface", &ColorScheme::surface},
        {"surfaceContainer", &ColorScheme::surfaceContainer},
        {"onSurface", &ColorScheme::onSurface},
        {"outline", &ColorScheme::outline},
        {"onSurfaceVariant", &ColorScheme::onSurfaceVariant},
    };
    for (const std::uint32_t seed : kSeeds) {
        const Hct source = Hct::fromArgb(seed);
        const ColorScheme scheme = ColorScheme::lightFromSeed(seed);
        // A grey has no hue to keep.
        if (source.chroma() > 10.0) {
            for (const auto& [name, role] : seedHued) {
                EXPECT_LT(hueDistance(Hct::fromArgb(scheme.*role).hue(), source.hue()), 5.0)
                    << hex(seed) << " " << name;
            }
            EXPECT_LT(hueDistance(Hct::fromArgb(scheme.tertiary).hue(), source.hue() + 60.0), 5.0)
                << hex(seed);
        }
        EXPECT_LE(Hct::fromArgb(scheme.primary).chroma(), 38.0) << hex(seed);
        for (const auto& [name, role] : neutrals) {
            EXPECT_LE(Hct::fromArgb(scheme.*role).chroma(), 10.0) << hex(seed) << " " << name;
        }
    }
    // Vivid seeds are calmed to the same chroma.
    for (const std::uint32_t seed : {0xFF2563EBu, 0xFFE91E63u, 0xFF00AFAFu, 0xFFFF0000u}) {
        ASSERT_GT(Hct::fromArgb(seed).chroma(), 45.0) << hex(seed);
        EXPECT_NEAR(Hct::fromArgb(ColorScheme::lightFromSeed(seed).primary).chroma(), 36.0, 2.0)
            << hex(seed);
    }
}

} // namespace
} // namespace orvanta
