/*
 * Holds the five selectable themes in a static table and resolves a theme name against it by exact
 * match. The other functions look the name up through examTheme and branch only on highContrast to
 * choose a generated scheme, fixed exam-page colours or the quiet text colour.
 */
#include "app/theme/app_theme.h"

#include <algorithm>

namespace orvanta {

const std::array<AppTheme, 5>& appThemes() {
    static constexpr std::array<AppTheme, 5> themes = {{
        {kNormalThemeName, 0xFF2563EB, 0xFFEFF3F8},
        {kPinkThemeName, 0xFFE91E63, 0xFFFFEEF6},
        {kTurquoiseThemeName, 0xFF00AFAF, 0xFFE6FFFB},
        {kOrangeBlueThemeName, 0xFF2563EB, 0xFFFFF3E0},
        {kHighContrastThemeName, 0xFF2563EB, 0xFFE0E0E0, true},
    }};
    return themes;
}

const AppTheme& examTheme(std::string_view themeName) {
    const auto& themes = appThemes();
    const auto found = std::find_if(themes.begin(), themes.end(),
                                    [&](const AppTheme& t) { return t.name == themeName; });
    // An unmatched name, such as "Pink" with a capital or an empty one, falls back to front(), the
    // normal entry; the returned reference stays valid because the table is static.
    return found != themes.end() ? *found : themes.front();
}

ColorScheme themeColorScheme(std::string_view themeName) {
    const AppTheme& theme = examTheme(themeName);
    return theme.highContrast ? ColorScheme::highContrastFromSeed(theme.seedColor)
                              : ColorScheme::lightFromSeed(theme.seedColor);
}

ExamPageColors examPageColors(std::string_view themeName) {
    if (examTheme(themeName).highContrast) {
        return {0xFFFFFFFF, 0xFF000000, 0xFF000000, 0xFF000000, 0xFFFFFFFF, 0xFFE6E6E6, 0xFF000000};
    }
    return {0xFFE8F1FD, 0xFF3B7DD8, 0xFF10233F, 0xFF374151, 0xFFFBFBFC, 0xFFF2F4F7, 0};
}

std::uint32_t quietInk(std::string_view themeName) {
    return examTheme(themeName).highContrast ? 0xFF000000 : 0x8A000000;
}

} // namespace orvanta
