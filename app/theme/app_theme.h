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
inline constexpr std::string_view kHighContrastThemeName = "highContrast";

struct AppTheme {
    std::string_view name;
    std::uint32_t seedColor;
    std::uint32_t pageBackground;
    // Black text and outlines on white, and no pale fills that carry meaning.
    bool highContrast = false;
};

// Settings shared by every theme; only the seed and the page background vary.
inline constexpr std::uint32_t kCardColor = 0xFFFFFFFF;
inline constexpr double kCardCornerRadius = 22.0;
inline constexpr std::uint32_t kTextFieldFill = 0xFFF8FAFC;
inline constexpr double kTextFieldCornerRadius = 16.0;
// Marks a picture that has been loaded (the check beside its name, its button).
inline constexpr std::uint32_t kPictureLoadedGreen = 0xFF2E7D32;

// Colours of the exam page that are no role of the scheme: the box that shows the
// answer, the hint under a question and a choice card that is not chosen. The
// high-contrast theme draws them black on white, with an outline round every card.
struct ExamPageColors {
    std::uint32_t answerFill;
    std::uint32_t answerOutline;
    std::uint32_t answerInk;
    std::uint32_t hintInk;
    std::uint32_t cardFill;
    std::uint32_t cardHoverFill;
    std::uint32_t cardOutline; // 0: no outline
};

// The selectable themes, in the order a chooser lists them.
const std::array<AppTheme, 5>& appThemes();

// The theme of a name; a name no theme has (an empty one too) gives "normal".
const AppTheme& examTheme(std::string_view themeName);

// The light colour scheme generated from the theme's seed colour, at high
// contrast for the high-contrast theme.
ColorScheme themeColorScheme(std::string_view themeName);

ExamPageColors examPageColors(std::string_view themeName);

// Quiet text beside a heading (the page header's subtitle): black at 54 %, and
// black in the high-contrast theme.
std::uint32_t quietInk(std::string_view themeName);

} // namespace orvanta
