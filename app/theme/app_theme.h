#pragma once

#include "app/theme/color_scheme.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace orvanta {

inline constexpr std::string_view kNormalThemeName = "normal";
inline constexpr std::string_view kPinkThemeName = "pink";
inline constexpr std::string_view kTurquoiseThemeName = "turquoise";
inline constexpr std::string_view kOrangeBlueThemeName = "orangeBlue";

struct AppTheme {
    std::string_view name;
    std::uint32_t seedColor;
    std::uint32_t pageBackground;
};

// Settings shared by every theme; only the seed and the page background vary.
inline constexpr std::uint32_t kCardColor = 0xFFFFFFFF;
inline constexpr double kCardCornerRadius = 22.0;
inline constexpr std::uint32_t kTextFieldFill = 0xFFF8FAFC;
inline constexpr double kTextFieldCornerRadius = 16.0;
// Marks a picture that has been loaded (the check beside its name, its button).
inline constexpr std::uint32_t kPictureLoadedGreen = 0xFF2E7D32;

// The selectable themes, in the order a chooser lists them.
const std::array<AppTheme, 4>& appThemes();

// The theme of a name; a name no theme has (an empty one too) gives "normal".
const AppTheme& examTheme(std::string_view themeName);

// The light colour scheme generated from the theme's seed colour.
ColorScheme themeColorScheme(std::string_view themeName);

} // namespace orvanta
