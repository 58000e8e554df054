/*
 * Gives the kit's push buttons and icon buttons a pointing cursor and keyboard-only focus, and
 * routes their key presses through a HeldKeys tracker. Return and Enter click the button once per
 * physical press, and Space falls through to Qt's own press-and-release. A macro gives all four
 * classes identical key overrides. A press goes to pressKey first and reaches the base class only
 * when pressKey declines it. A release is always recorded in held_ before the base class sees it,
 * so the next press counts as first again.
 */
#include "app/ui/buttons.h"

#include "app/ui/theme.h"

#include <QEvent>
#include <QKeyEvent>

namespace orvanta {

namespace {

void prepare(QPushButton& button) {
    button.setCursor(Qt::PointingHandCursor);
    // Inside a dialog, Enter in a text field must not press a button by itself.
    button.setAutoDefault(false);
    // Reached by Tab, not taken by a click: the focus ring then shows only for
    // the keyboard, as on Windows.
    button.setFocusPolicy(Qt::TabFocus);
}

bool isReturn(const QKeyEvent& event) {
    // The keypad modifier is masked off so the keypad's Enter counts, while Shift, Ctrl or Alt
    // with Return is left to the base class.
    return (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) &&
           (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Return and Enter click the button at once; Space keeps Qt's press-and-release.
// Returns whether the key was the button's.
bool pressKey(QAbstractButton& button, HeldKeys& held, QKeyEvent& event) {
    // Asked for every key before any test, so held_ sees each press, including keys this function
    // then declines.
    const bool first = held.firstPress(event);
    if (isReturn(event)) {
        if (first) {
            button.click();
        }
        // Repeats of a held Return are accepted without a click, so they reach neither the base
        // class nor the parent.
        event.accept();
        return true;
    }
    // A first Space returns false and goes to the base class, which starts Qt's press; its repeats
    // are swallowed here.
    if (event.key() == Qt::Key_Space && !first) {
        event.accept();
        return true;
    }
    return false;
}

} // namespace

FilledButton::FilledButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    prepare(*this);
}

OutlinedButton::OutlinedButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    prepare(*this);
}

TextButton::TextButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    prepare(*this);
}

IconButton::IconButton(const QString& glyph, const QString& toolTip, QWidget* parent)
    : QToolButton(parent) {
    setText(glyph);
    setCursor(Qt::PointingHandCursor);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setFocusPolicy(Qt::TabFocus);
    // The glyph is a character of the icon font, drawn at a fixed 24 pixels whatever the widget's
    // font size.
    QFont iconFont(QString::fromLatin1(kIconFontFamily));
    iconFont.setPixelSize(24);
    setFont(iconFont);
    setToolTip(toolTip);
    // Set once here; event() keeps it equal to the tooltip whenever setToolTip is called later.
    setAccessibleName(toolTip);
}

bool IconButton::event(QEvent* event) {
    if (event->type() == QEvent::ToolTipChange) {
        setAccessibleName(toolTip());
    }
    return QToolButton::event(event);
}

// Release reaches held_ before the base class, so a click the base class fires on Space release
// never sees the key as still held.
#define ORVANTA_BUTTON_KEYS(Class, Base)                                                           \
    void Class::keyPressEvent(QKeyEvent* event) {                                                  \
        if (!pressKey(*this, held_, *event)) {                                                     \
            Base::keyPressEvent(event);                                                            \
        }                                                                                          \
    }                                                                                              \
    void Class::keyReleaseEvent(QKeyEvent* event) {                                                \
        held_.release(*event);                                                                     \
        Base::keyReleaseEvent(event);                                                              \
    }

ORVANTA_BUTTON_KEYS(FilledButton, QPushButton)
ORVANTA_BUTTON_KEYS(OutlinedButton, QPushButton)
ORVANTA_BUTTON_KEYS(TextButton, QPushButton)
ORVANTA_BUTTON_KEYS(IconButton, QToolButton)

#undef ORVANTA_BUTTON_KEYS

} // namespace orvanta
