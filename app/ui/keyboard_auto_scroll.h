#pragma once

#include <array>
#include <chrono>

class QApplication;
class QWidget;

namespace orvanta {

// When the focus moves to a widget, its enclosing scroll areas are asked to bring it
// into view several times, because a page still laying itself out (or an on-screen
// keyboard still opening) can move it again shortly after the focus change.
inline constexpr std::array<std::chrono::milliseconds, 3> kAutoScrollDelays{
    std::chrono::milliseconds{120}, std::chrono::milliseconds{350}, std::chrono::milliseconds{700}};
inline constexpr std::chrono::milliseconds kAutoScrollAnimation{280};

// Makes every focus change in the application scroll the newly focused widget into
// view: each enclosing QScrollArea, innermost first, scrolls down (never up) just so
// far that the widget's bottom, plus its bottom scroll margin, meets the bottom of the
// visible area. A second call does nothing.
void installGlobalKeyboardAutoScroll(QApplication& app);

// Extra room to keep visible below a widget when it is scrolled into view (say, for
// the help line under a field). The margin set on a widget counts for everything
// inside it, so a text field's margin also holds for its inner editor.
void setScrollBottomMargin(QWidget* widget, int margin);
// The margin of the widget itself or else of its nearest ancestor that has one; 0
// when none has.
int scrollBottomMargin(const QWidget* widget);

} // namespace orvanta
