/*
 * Turns a named theme into the application's font, palette and style sheet, and applies them again
 * whenever the chosen theme changes. Theme subscribes to choice_. On each change it first covers
 * every visible window with a picture of its old look, then apply rebuilds the scheme and hands
 * the font, palette and sheet to the QApplication. Colours arrive as ARGB integers and become
 * QColors through toQColor. css, layered and withAlpha turn them into style-sheet colours, and the
 * StateLayer opacities give the hover and pressed shades, so buttons styled by the sheet match the
 * painted controls.
 */
#include "app/ui/theme.h"

#include "app/theme/app_theme.h"
#include "app/theme/color_scheme.h"
#include "app/ui/state_layer.h"
#include "app/ui/theme_transition_overlay.h"

#include <QApplication>
#include <QPalette>
#include <QPixmap>
#include <QPointer>

#include <string>
#include <utility>
#include <vector>

namespace orvanta {

namespace {

// Writes a style-sheet colour with red, green, blue and alpha each as 0 to 255, so an opaque
// colour ends in 255.
QString css(const QColor& c) {
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(c.red())
        .arg(c.green())
        .arg(c.blue())
        .arg(c.alpha());
}

QString css(std::uint32_t argb) {
    return css(toQColor(argb));
}

// Material state layers: the content colour laid over the container at a low opacity.
QString layered(std::uint32_t container, std::uint32_t content, double opacity) {
    const QColor a = toQColor(container);
    const QColor b = toQColor(content);
    const auto mix = [opacity](int x, int y) {
        return static_cast<int>(x + (y - x) * opacity + 0.5);
    };
    return css(QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()),
                      a.alpha()));
}

// Keeps the colour but replaces its alpha, so the result shows whatever lies behind it. The
// transparent buttons use this for their states.
QString withAlpha(std::uint32_t argb, double opacity) {
    QColor c = toQColor(argb);
    c.setAlphaF(static_cast<float>(opacity));
    return css(c);
}

// Every visible window keeps a picture of what it shows now on top, which then fades
// out: restyled underneath, the whole application changes in one smooth step instead
// of widget by widget. The pictures are taken before anything changes and include an
// earlier transition's fading picture, so a quick second switch fades from exactly
// what the user sees.
void coverWindowsWithTheirOldLook() {
    // Every picture is taken in the first loop, before any overlay is added, and the windows are
    // covered in the second. QPointer becomes null if a window is deleted before its turn, and
    // that window is skipped.
    std::vector<std::pair<QPointer<QWidget>, QPixmap>> shots;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = window->windowType();
        // Hidden windows, windows of zero size, tooltips, popups and the desktop are left
        // uncovered.
        if (!window->isVisible() || window->size().isEmpty() || type == Qt::ToolTip ||
            type == Qt::Popup || type == Qt::Desktop) {
            continue;
        }
        shots.emplace_back(window, window->grab());
    }
    for (auto& [window, shot] : shots) {
        if (window != nullptr) {
            ThemeTransitionOverlay::cover(window, shot, kThemeTransition);
        }
    }
}

} // namespace

// The ARGB integer has the same 0xAARRGGBB layout as QRgb, so it converts directly.
QColor toQColor(std::uint32_t argb) {
    return QColor::fromRgba(static_cast<QRgb>(argb));
}

// Sets each role for every colour group first, then overrides the disabled text roles below. Base
// is the fixed field fill rather than a scheme colour.
QPalette themePalette(const ColorScheme& s, std::uint32_t pageBackground) {
    QPalette p;
    const auto set = [&p](QPalette::ColorRole role, std::uint32_t argb) {
        p.setColor(QPalette::All, role, toQColor(argb));
    };
    set(QPalette::Window, pageBackground);
    set(QPalette::WindowText, s.onSurface);
    set(QPalette::Base, kTextFieldFill);
    set(QPalette::AlternateBase, s.surfaceContainerLow);
    set(QPalette::Text, s.onSurface);
    set(QPalette::PlaceholderText, s.onSurfaceVariant);
    set(QPalette::Button, s.surfaceContainerLow);
    set(QPalette::ButtonText, s.primary);
    set(QPalette::BrightText, s.onError);
    set(QPalette::Highlight, s.primary);
    set(QPalette::HighlightedText, s.onPrimary);
    set(QPalette::Link, s.primary);
    set(QPalette::LinkVisited, s.tertiary);
    set(QPalette::ToolTipBase, s.inverseSurface);
    set(QPalette::ToolTipText, s.onInverseSurface);
    set(QPalette::Light, s.surfaceContainerLowest);
    set(QPalette::Midlight, s.surfaceContainerHigh);
    set(QPalette::Mid, s.outlineVariant);
    set(QPalette::Dark, s.outline);
    set(QPalette::Shadow, s.shadow);
    // Disabled text in the window, in editors and on buttons is onSurface at 38% opacity, the same
    // fading the style sheet uses for disabled buttons.
    const QColor disabledText = toQColor(s.onSurface);
    QColor faded = disabledText;
    faded.setAlphaF(0.38f);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        p.setColor(QPalette::Disabled, role, faded);
    }
    return p;
}

// Each rule is appended as "selector { body }" on a line of its own. Later rules of the same
// specificity override earlier ones, as in any Qt style sheet.
QString themeStyleSheet(const ColorScheme& s, std::uint32_t pageBackground) {
    QString sheet;
    const auto rule = [&sheet](const QString& selector, const QString& body) {
        sheet += selector + QStringLiteral(" { ") + body + QStringLiteral(" }\n");
    };

    // Text colour and the base font come from the palette and the application
    // font, so that a widget may still choose its own size and weight.
    // Thin dividers between list rows and under headers.
    rule(QStringLiteral("QWidget#resultsDivider, QWidget#resultRowDivider, QFrame#railDivider"),
         QStringLiteral("background-color: %1; border: none;").arg(css(s.outlineVariant)));
    // Slim scroll bars without arrows, as in current Windows and Material apps.
    rule(QStringLiteral("QScrollBar:vertical"),
         QStringLiteral("background: transparent; width: 10px; margin: 2px;"));
    // The handles keep a minimum length of 32 px below, so they stay large enough to grab on long
    // content.
    rule(QStringLiteral("QScrollBar:horizontal"),
         QStringLiteral("background: transparent; height: 10px; margin: 2px;"));
    rule(QStringLiteral("QScrollBar::handle:vertical, QScrollBar::handle:horizontal"),
         QStringLiteral("background: %1; border-radius: 3px; min-height: 32px; min-width: 32px;")
             .arg(withAlpha(s.onSurfaceVariant, 0.35)));
    rule(QStringLiteral("QScrollBar::handle:hover"),
         QStringLiteral("background: %1;").arg(withAlpha(s.onSurfaceVariant, 0.55)));
    // Giving the arrow buttons and page areas no size and no background leaves only the handle on
    // a clear groove.
    rule(QStringLiteral("QScrollBar::add-line, QScrollBar::sub-line, QScrollBar::add-page, "
                        "QScrollBar::sub-page"),
         QStringLiteral("background: none; border: none; width: 0; height: 0;"));
    rule(QStringLiteral("QMainWindow, QDialog"),
         QStringLiteral("background-color: %1;").arg(css(pageBackground)));
    rule(QStringLiteral("QToolTip"),
         QStringLiteral("background-color: %1; color: %2; border: none; border-radius: 4px; "
                        "padding: 4px 8px; font-size: 12px;")
             .arg(css(s.inverseSurface), css(s.onInverseSurface)));

    // Buttons share one pill shape; only the colours tell the three kinds apart.
    // Qt's own focus rectangle is a square; the rules below draw rings of the right shape.
    const QString pill =
        QStringLiteral("border-radius: 20px; min-height: 40px; font-weight: 500; outline: none;");
    // Qt style sheets name a class inside a namespace with "--" in place of "::", so this selector
    // matches orvanta::FilledButton.
    rule(QStringLiteral("orvanta--FilledButton"),
         pill + QStringLiteral(" padding: 0 24px; border: none; background-color: %1; color: %2;")
                    .arg(css(s.primary), css(s.onPrimary)));
    // The filled button blends onPrimary into primary as an opaque colour. The transparent kinds
    // below use withAlpha over whatever lies behind them instead.
    rule(QStringLiteral("orvanta--FilledButton:hover"),
         QStringLiteral("background-color: %1;")
             .arg(layered(s.primary, s.onPrimary, StateLayer::kHoverOpacity)));
    rule(QStringLiteral("orvanta--FilledButton:pressed"),
         QStringLiteral("background-color: %1;")
             .arg(layered(s.primary, s.onPrimary, StateLayer::kPressedOpacity)));
    // Buttons take the focus from the keyboard only, so a focused button shows a
    // ring that follows its shape: on the filled one in the dark surface colour,
    // on the others in the secondary colour.
    rule(QStringLiteral("orvanta--FilledButton:focus"),
         QStringLiteral("border: 2px solid %1; padding: 0 22px;").arg(css(s.onSurface)));
    // A disabled filled button shows onSurface at 12% as its container and at 38% as its text.
    rule(QStringLiteral("orvanta--FilledButton:disabled"),
         QStringLiteral("background-color: %1; color: %2;")
             .arg(withAlpha(s.onSurface, 0.12), withAlpha(s.onSurface, 0.38)));

    rule(QStringLiteral("orvanta--OutlinedButton"),
         pill + QStringLiteral(" padding: 0 24px; border: 1px solid %1; background-color: "
                               "transparent; color: %2;")
                    .arg(css(s.outline), css(s.primary)));
    rule(QStringLiteral("orvanta--TextButton"),
         pill + QStringLiteral(" padding: 0 12px; border: none; background-color: transparent; "
                               "color: %1;")
                    .arg(css(s.primary)));
    // The focus border is thicker, so the padding shrinks to match and the text stays still. For
    // the outlined button, 1 + 24 becomes 2 + 23. For the text button further down, 0 + 12 becomes
    // 2 + 10.
    rule(QStringLiteral("orvanta--OutlinedButton:focus"),
         QStringLiteral("border: 2px solid %1; padding: 0 23px;").arg(css(s.secondary)));
    rule(QStringLiteral("orvanta--TextButton:focus"),
         QStringLiteral("border: 2px solid %1; padding: 0 10px;").arg(css(s.secondary)));
    rule(QStringLiteral("orvanta--OutlinedButton:hover, orvanta--TextButton:hover"),
         QStringLiteral("background-color: %1;")
             .arg(withAlpha(s.primary, StateLayer::kHoverOpacity)));
    rule(QStringLiteral("orvanta--OutlinedButton:pressed, orvanta--TextButton:pressed"),
         QStringLiteral("background-color: %1;")
             .arg(withAlpha(s.primary, StateLayer::kPressedOpacity)));
    rule(QStringLiteral("orvanta--OutlinedButton:disabled, orvanta--TextButton:disabled"),
         QStringLiteral("color: %1; border-color: %2;")
             .arg(withAlpha(s.onSurface, 0.38), withAlpha(s.onSurface, 0.12)));

    rule(QStringLiteral("orvanta--IconButton"),
         QStringLiteral("font-family: \"%1\"; font-size: 24px; border: none; border-radius: 20px; "
                        "min-width: 40px; min-height: 40px; background-color: transparent; "
                        "outline: none; color: %2;")
             .arg(QLatin1String(kIconFontFamily), css(s.onSurfaceVariant)));
    rule(QStringLiteral("orvanta--IconButton:hover"),
         QStringLiteral("background-color: %1;")
             .arg(withAlpha(s.onSurfaceVariant, StateLayer::kHoverOpacity)));
    rule(QStringLiteral("orvanta--IconButton:pressed"),
         QStringLiteral("background-color: %1;")
             .arg(withAlpha(s.onSurfaceVariant, StateLayer::kPressedOpacity)));
    rule(QStringLiteral("orvanta--IconButton:focus"),
         QStringLiteral("border: 2px solid %1;").arg(css(s.secondary)));
    rule(QStringLiteral("orvanta--IconButton:disabled"),
         QStringLiteral("color: %1;").arg(withAlpha(s.onSurface, 0.38)));
    // Applies while the button's pictureLoaded property is true, turning its glyph the fixed
    // green.
    rule(QStringLiteral("orvanta--IconButton[pictureLoaded=\"true\"]"),
         QStringLiteral("color: %1;").arg(css(kPictureLoadedGreen)));

    // The field paints its own fill and label; the editor inside only shows the text.
    rule(QStringLiteral("orvanta--TextField QLineEdit"),
         QStringLiteral("background: transparent; border: none; padding: 0; font-size: 16px; "
                        "color: %1; selection-background-color: %2; selection-color: %3;")
             .arg(css(s.onSurface), css(s.primary), css(s.onPrimary)));
    // The multi-line editor gets the same rule as the line edit, so text in both fields looks the
    // same. TextArea refits its height when this font arrives.
    rule(QStringLiteral("orvanta--TextArea QTextEdit"),
         QStringLiteral("background: transparent; border: none; padding: 0; font-size: 16px; "
                        "color: %1; selection-background-color: %2; selection-color: %3;")
             .arg(css(s.onSurface), css(s.primary), css(s.onPrimary)));
    // Icon buttons inside a text field use 22 px glyphs instead of the 24 px set for icon buttons
    // in general.
    rule(QStringLiteral("orvanta--TextField orvanta--IconButton"),
         QStringLiteral("font-size: 22px;"));

    rule(QStringLiteral("orvanta--NoticeBar"),
         QStringLiteral("background-color: %1; border-radius: 4px;").arg(css(s.inverseSurface)));
    rule(QStringLiteral("orvanta--NoticeBar QLabel"),
         QStringLiteral("color: %1; background: transparent;").arg(css(s.onInverseSurface)));

    // The rail paints its indicator itself; the glyph and the label are labels whose
    // colour follows the selection.
    rule(QStringLiteral("orvanta--NavigationRail QLabel"),
         QStringLiteral("background: transparent; color: %1;").arg(css(s.onSurfaceVariant)));
    rule(QStringLiteral("orvanta--NavigationRail QLabel#railIcon"),
         QStringLiteral("font-family: \"%1\"; font-size: 24px;")
             .arg(QLatin1String(kIconFontFamily)));
    rule(QStringLiteral("orvanta--NavigationRail QLabel#railLabel"),
         QStringLiteral("font-size: 14px; font-weight: 500;"));
    // The rail's icon and label turn onSecondaryContainer while their selected property is true.
    // Otherwise they keep onSurfaceVariant from the rule above.
    rule(QStringLiteral("orvanta--NavigationRail QLabel#railIcon[selected=\"true\"], "
                        "orvanta--NavigationRail QLabel#railLabel[selected=\"true\"]"),
         QStringLiteral("color: %1;").arg(css(s.onSecondaryContainer)));

    // The dialog paints its own rounded surface; the window behind it stays clear.
    rule(QStringLiteral("orvanta--ModalDialog"), QStringLiteral("background: transparent;"));
    rule(QStringLiteral("orvanta--ModalDialog QLabel"),
         QStringLiteral("color: %1;").arg(css(s.onSurfaceVariant)));
    rule(QStringLiteral("orvanta--ModalDialog QLabel#dialogTitle"),
         QStringLiteral("font-size: 24px; color: %1;").arg(css(s.onSurface)));

    rule(QStringLiteral("orvanta--ExpandableRow QLabel#expandableRowTitle"),
         QStringLiteral("font-size: 16px; color: %1; background: transparent;")
             .arg(css(s.onSurface)));
    rule(QStringLiteral("orvanta--ExpandableRow QLabel#expandableRowSubtitle"),
         QStringLiteral("font-size: 14px; color: %1; background: transparent;")
             .arg(css(s.onSurfaceVariant)));
    rule(QStringLiteral("orvanta--ExpandableRow QLabel#expandableRowChevron"),
         QStringLiteral("font-family: \"%1\"; font-size: 24px; color: %2; background: "
                        "transparent;")
             .arg(QLatin1String(kIconFontFamily), css(s.onSurfaceVariant)));

    // The drop-down's list opens as a Material menu.
    rule(QStringLiteral("orvanta--DropDown QAbstractItemView"),
         QStringLiteral("background-color: %1; border: none; outline: 0; padding: 8px 0;")
             .arg(css(s.surfaceContainer)));
    rule(QStringLiteral("orvanta--DropDown QAbstractItemView::item"),
         QStringLiteral("min-height: 48px; padding: 0 12px; color: %1; border: none;")
             .arg(css(s.onSurface)));
    // The hover shade is an opaque blend over the menu colour, so a hovered item looks the same
    // whatever is behind the list.
    rule(QStringLiteral("orvanta--DropDown QAbstractItemView::item:hover"),
         QStringLiteral("background-color: %1;")
             .arg(layered(s.surfaceContainer, s.onSurface, StateLayer::kHoverOpacity)));
    // The selected item takes the secondary container colours, with no opacity layer.
    rule(QStringLiteral("orvanta--DropDown QAbstractItemView::item:selected"),
         QStringLiteral("background-color: %1; color: %2;")
             .arg(css(s.secondaryContainer), css(s.onSecondaryContainer)));
    return sheet;
}

Theme::Theme(QApplication& app) : app_(app), choice_(std::string(kNormalThemeName)) {
    // The first theme is applied directly, before subscribing, so start-up shows no fade.
    apply(choice_.value());
    // The subscription ends with the choice, which this object owns.
    choice_.subscribe([this](const std::string& name) {
        // The windows are pictured before apply changes anything, so the overlays fade from the
        // old look to the new.
        coverWindowsWithTheirOldLook();
        apply(name);
    });
}

// examTheme supplies the page background and themeColorScheme the colours. The 14 px text font
// becomes the application font, and the palette and style sheet are built from the same scheme, so
// all three always describe one theme.
void Theme::apply(std::string_view themeName) {
    const AppTheme& theme = examTheme(themeName);
    scheme_ = themeColorScheme(themeName);
    QFont font(QString::fromLatin1(kTextFontFamily));
    font.setPixelSize(14);
    app_.setFont(font);
    app_.setPalette(themePalette(scheme_, theme.pageBackground));
    app_.setStyleSheet(themeStyleSheet(scheme_, theme.pageBackground));
}

} // namespace orvanta
