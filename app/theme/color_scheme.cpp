/*
 * Turns a seed colour into the colour roles of a scheme. tonalSpot keeps only the seed's hue and
 * builds six tonal palettes with fixed chromas, and light gives each role one tone of one palette.
 * highContrast runs light first, then overwrites accents, surfaces and outlines with tones nearer
 * 0 and 100. The FromSeed functions chain palette building and role assignment, rebuilding the
 * palettes on every call.
 */
#include "app/theme/color_scheme.h"

#include "app/theme/hct.h"

namespace orvanta {

SchemePalettes SchemePalettes::tonalSpot(std::uint32_t seed) {
    const Hct source = Hct::fromArgb(seed);
    // Tertiary sits 60 degrees past the seed hue, and neutral and neutralVariant are near-grey at
    // chroma 6 and 8. Error ignores the seed entirely (hue 25, chroma 84), so error colours match
    // for every seed.
    const double hue = source.hue();
    // The seed only lends its hue: chroma is fixed per palette, so a loud seed and a
    // muted one of the same hue give the same scheme.
    return {TonalPalette(hue, 36.0), TonalPalette(hue, 16.0), TonalPalette(hue + 60.0, 24.0),
            TonalPalette(hue, 6.0),  TonalPalette(hue, 8.0),  TonalPalette(25.0, 84.0)};
}

// At standard contrast every pairing below already meets its contrast target (tones
// 40/100, 90/10, 80/10 and so on), so the nominal tones are the final ones.
ColorScheme ColorScheme::light(const SchemePalettes& p) {
    ColorScheme s;
    s.primary = p.primary.tone(40);
    s.onPrimary = p.primary.tone(100);
    s.primaryContainer = p.primary.tone(90);
    s.onPrimaryContainer = p.primary.tone(10);
    s.primaryFixed = p.primary.tone(90);
    s.primaryFixedDim = p.primary.tone(80);
    s.onPrimaryFixed = p.primary.tone(10);
    s.onPrimaryFixedVariant = p.primary.tone(30);

    s.secondary = p.secondary.tone(40);
    s.onSecondary = p.secondary.tone(100);
    s.secondaryContainer = p.secondary.tone(90);
    s.onSecondaryContainer = p.secondary.tone(10);
    s.secondaryFixed = p.secondary.tone(90);
    s.secondaryFixedDim = p.secondary.tone(80);
    s.onSecondaryFixed = p.secondary.tone(10);
    s.onSecondaryFixedVariant = p.secondary.tone(30);

    s.tertiary = p.tertiary.tone(40);
    s.onTertiary = p.tertiary.tone(100);
    s.tertiaryContainer = p.tertiary.tone(90);
    s.onTertiaryContainer = p.tertiary.tone(10);
    s.tertiaryFixed = p.tertiary.tone(90);
    s.tertiaryFixedDim = p.tertiary.tone(80);
    s.onTertiaryFixed = p.tertiary.tone(10);
    s.onTertiaryFixedVariant = p.tertiary.tone(30);

    s.error = p.error.tone(40);
    s.onError = p.error.tone(100);
    s.errorContainer = p.error.tone(90);
    s.onErrorContainer = p.error.tone(10);

    s.surface = p.neutral.tone(98);
    s.onSurface = p.neutral.tone(10);
    s.surfaceDim = p.neutral.tone(87);
    s.surfaceBright = p.neutral.tone(98);
    s.surfaceContainerLowest = p.neutral.tone(100);
    s.surfaceContainerLow = p.neutral.tone(96);
    s.surfaceContainer = p.neutral.tone(94);
    s.surfaceContainerHigh = p.neutral.tone(92);
    s.surfaceContainerHighest = p.neutral.tone(90);
    s.surfaceVariant = p.neutralVariant.tone(90);
    s.onSurfaceVariant = p.neutralVariant.tone(30);
    // Copied from primary, so it must follow the primary assignment; highContrast repeats this
    // copy after changing primary.
    s.surfaceTint = s.primary;

    s.outline = p.neutralVariant.tone(50);
    s.outlineVariant = p.neutralVariant.tone(80);
    s.inverseSurface = p.neutral.tone(20);
    s.onInverseSurface = p.neutral.tone(95);
    s.inversePrimary = p.primary.tone(80);
    s.shadow = p.neutral.tone(0);
    s.scrim = p.neutral.tone(0);
    return s;
}

ColorScheme ColorScheme::lightFromSeed(std::uint32_t seed) {
    return light(SchemePalettes::tonalSpot(seed));
}

ColorScheme ColorScheme::highContrast(const SchemePalettes& p) {
    // Roles not overwritten below (the Fixed roles, surfaceDim, shadow, scrim) keep their tones
    // from light.
    ColorScheme s = light(p);
    // Accents dark enough for white text on them, containers pale enough for black.
    const auto accent = [](const TonalPalette& palette, std::uint32_t& color,
                           std::uint32_t& onColor, std::uint32_t& container,
                           std::uint32_t& onContainer) {
        // Tone 25 instead of 40 darkens each accent; its container moves from 90 to 92 and the
        // text on it from 10 to 0.
        color = palette.tone(25);
        onColor = palette.tone(100);
        container = palette.tone(92);
        onContainer = palette.tone(0);
    };
    accent(p.primary, s.primary, s.onPrimary, s.primaryContainer, s.onPrimaryContainer);
    accent(p.secondary, s.secondary, s.onSecondary, s.secondaryContainer, s.onSecondaryContainer);
    accent(p.tertiary, s.tertiary, s.onTertiary, s.tertiaryContainer, s.onTertiaryContainer);
    accent(p.error, s.error, s.onError, s.errorContainer, s.onErrorContainer);

    // Surface rises from tone 98 to 100, and each container moves two tones lighter than in light,
    // for example surfaceContainer from 94 to 96.
    s.surface = p.neutral.tone(100);
    // Set after surface so it takes the new tone 100 rather than light's tone 98.
    s.surfaceBright = s.surface;
    s.surfaceContainerLowest = p.neutral.tone(100);
    s.surfaceContainerLow = p.neutral.tone(98);
    s.surfaceContainer = p.neutral.tone(96);
    s.surfaceContainerHigh = p.neutral.tone(94);
    s.surfaceContainerHighest = p.neutral.tone(92);
    s.surfaceVariant = p.neutralVariant.tone(92);
    s.onSurface = p.neutral.tone(0);
    s.onSurfaceVariant = p.neutralVariant.tone(0);
    // Recopied because accent changed primary to tone 25; without it the tint would keep light's
    // tone 40.
    s.surfaceTint = s.primary;

    // Outline goes to tone 0 (black) and outlineVariant from 80 to 30.
    s.outline = p.neutralVariant.tone(0);
    s.outlineVariant = p.neutralVariant.tone(30);
    s.inverseSurface = p.neutral.tone(0);
    s.onInverseSurface = p.neutral.tone(100);
    s.inversePrimary = p.primary.tone(90);
    return s;
}

ColorScheme ColorScheme::highContrastFromSeed(std::uint32_t seed) {
    return highContrast(SchemePalettes::tonalSpot(seed));
}

} // namespace orvanta
