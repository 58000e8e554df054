#pragma once

#include "app/theme/tonal_palette.h"

#include <cstdint>

namespace orvanta {

// The six palettes of the "tonal spot" scheme, Material 3's default for a seed
// colour: calm, low-chroma colours around the seed's hue.
struct SchemePalettes {
    TonalPalette primary;
    TonalPalette secondary;
    TonalPalette tertiary;
    TonalPalette neutral;
    TonalPalette neutralVariant;
    TonalPalette error;

    static SchemePalettes tonalSpot(std::uint32_t seed);
};

// The colour roles of a light Material 3 scheme at standard contrast, as 0xAARRGGBB.
struct ColorScheme {
    std::uint32_t primary = 0;
    std::uint32_t onPrimary = 0;
    std::uint32_t primaryContainer = 0;
    std::uint32_t onPrimaryContainer = 0;
    std::uint32_t primaryFixed = 0;
    std::uint32_t primaryFixedDim = 0;
    std::uint32_t onPrimaryFixed = 0;
    std::uint32_t onPrimaryFixedVariant = 0;

    std::uint32_t secondary = 0;
    std::uint32_t onSecondary = 0;
    std::uint32_t secondaryContainer = 0;
    std::uint32_t onSecondaryContainer = 0;
    std::uint32_t secondaryFixed = 0;
    std::uint32_t secondaryFixedDim = 0;
    std::uint32_t onSecondaryFixed = 0;
    std::uint32_t onSecondaryFixedVariant = 0;

    std::uint32_t tertiary = 0;
    std::uint32_t onTertiary = 0;
    std::uint32_t tertiaryContainer = 0;
    std::uint32_t onTertiaryContainer = 0;
    std::uint32_t tertiaryFixed = 0;
    std::uint32_t tertiaryFixedDim = 0;
    std::uint32_t onTertiaryFixed = 0;
    std::uint32_t onTertiaryFixedVariant = 0;

    std::uint32_t error = 0;
    std::uint32_t onError = 0;
    std::uint32_t errorContainer = 0;
    std::uint32_t onErrorContainer = 0;

    std::uint32_t surface = 0;
    std::uint32_t onSurface = 0;
    std::uint32_t surfaceDim = 0;
    std::uint32_t surfaceBright = 0;
    std::uint32_t surfaceContainerLowest = 0;
    std::uint32_t surfaceContainerLow = 0;
    std::uint32_t surfaceContainer = 0;
    std::uint32_t surfaceContainerHigh = 0;
    std::uint32_t surfaceContainerHighest = 0;
    std::uint32_t surfaceVariant = 0;
    std::uint32_t onSurfaceVariant = 0;
    std::uint32_t surfaceTint = 0;

    std::uint32_t outline = 0;
    std::uint32_t outlineVariant = 0;
    std::uint32_t inverseSurface = 0;
    std::uint32_t onInverseSurface = 0;
    std::uint32_t inversePrimary = 0;
    std::uint32_t shadow = 0;
    std::uint32_t scrim = 0;

    static ColorScheme light(const SchemePalettes& palettes);
    static ColorScheme lightFromSeed(std::uint32_t seed);
    // The same roles pushed to high contrast for readers with low vision: black
    // text and outlines on white, and every text colour at least 7:1 against the
    // colour it is drawn on.
    static ColorScheme highContrast(const SchemePalettes& palettes);
    static ColorScheme highContrastFromSeed(std::uint32_t seed);

    bool operator==(const ColorScheme&) const = default;
};

} // namespace orvanta
