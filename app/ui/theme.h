#pragma once

#include <QColor>
#include <QString>

#include <chrono>
#include <cstdint>
#include <string_view>

class QApplication;
class QPalette;

namespace orvanta {

struct ColorScheme;

// The family of the Material Design icon font; icon buttons draw their glyph in it.
inline constexpr char kIconFontFamily[] = "Material Design Icons";
inline constexpr char kTextFontFamily[] = "Roboto";

QColor toQColor(std::uint32_t argb);

// Base palette for widgets the style sheet does not reach (native dialogs, item views,
// custom painting). Highlight is the primary colour, Window the page background.
QPalette themePalette(const ColorScheme& scheme, std::uint32_t pageBackground);

// One style sheet for the whole application, so that a theme switch restyles
// every widget in a single step.
QString themeStyleSheet(const ColorScheme& scheme, std::uint32_t pageBackground);

// How long the old look takes to fade out when the theme changes while windows show.
inline constexpr std::chrono::milliseconds kThemeTransition{200};

// Styles the application with the named theme (an unknown name gives "normal").
void applyTheme(QApplication& app, std::string_view themeName);

// Like applyTheme, but every visible window first keeps a picture of its old look on
// top, which then fades out over kThemeTransition: the whole application changes in
// one smooth step instead of widget by widget.
void applyThemeWithTransition(QApplication& app, std::string_view themeName);

// The scheme applyTheme applied last (the normal theme's before the first call).
// Widgets that paint themselves take their colours from it while painting, so the
// repaint that follows a theme change shows the new colours.
const ColorScheme& currentColorScheme();

// Keeps the application styled after appThemeName(): applies the current theme at
// once and again, with the transition, on every change, until destroyed.
class ThemeBinding final {
public:
    explicit ThemeBinding(QApplication& app);
    ~ThemeBinding();
    ThemeBinding(const ThemeBinding&) = delete;
    ThemeBinding& operator=(const ThemeBinding&) = delete;

private:
    std::uint64_t subscription_;
};

} // namespace orvanta
