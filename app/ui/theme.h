#pragma once

#include "app/theme/color_scheme.h"
#include "app/theme/observable.h"

#include <QColor>
#include <QString>

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

class QApplication;
class QPalette;

namespace orvanta {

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

// The look the whole application shows: the theme the user chose and the colour
// scheme generated from it. The application owns one and hands it to the screens and
// widgets that need it; widgets that paint themselves read scheme() while painting, so
// the repaint that follows a theme change shows the new colours.
class Theme final {
public:
    // Styles `app` with the normal theme at once. Every run starts with it; the choice
    // is kept in memory only.
    explicit Theme(QApplication& app);
    Theme(const Theme&) = delete;
    Theme& operator=(const Theme&) = delete;

    // The chosen theme's name; an unknown name shows "normal". Every change restyles
    // the whole application at once: each visible window first keeps a picture of its
    // old look on top, which then fades out over kThemeTransition.
    Observable<std::string>& choice() { return choice_; }
    const Observable<std::string>& choice() const { return choice_; }

    // The scheme applied last.
    const ColorScheme& scheme() const { return scheme_; }

private:
    void apply(std::string_view themeName);

    QApplication& app_;
    Observable<std::string> choice_;
    ColorScheme scheme_;
};

} // namespace orvanta
