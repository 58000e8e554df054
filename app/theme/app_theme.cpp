#include "app/theme/app_theme.h"

#include <algorithm>

namespace orvanta {

const std::array<AppTheme, 4>& appThemes() {
    static constexpr std::array<AppTheme, 4> themes = {{
        {kNormalThemeName, 0xFF2563EB, 0xFFEFF3F8},
        {kPinkThemeName, 0xFFE91E63, 0xFFFFEEF6},
        {kTurquoiseThemeName, 0xFF00AFAF, 0xFFE6FFFB},
        {kOrangeBlueThemeName, 0xFF2563EB, 0xFFFFF3E0},
    }};
    return themes;
}

const AppTheme& examTheme(std::string_view themeName) {
    const auto& themes = appThemes();
    const auto found = std::find_if(themes.begin(), themes.end(),
                                    [&](const AppTheme& t) { return t.name == themeName; });
    return found != themes.end() ? *found : themes.front();
}

ColorScheme themeColorScheme(std::string_view themeName) {
    return ColorScheme::lightFromSeed(examTheme(themeName).seedColor);
}

} // namespace orvanta
