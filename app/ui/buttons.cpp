#include "app/ui/buttons.h"

#include "app/ui/theme.h"

#include <QEvent>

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
    QFont iconFont(QString::fromLatin1(kIconFontFamily));
    iconFont.setPixelSize(24);
    setFont(iconFont);
    setToolTip(toolTip);
    setAccessibleName(toolTip);
}

bool IconButton::event(QEvent* event) {
    if (event->type() == QEvent::ToolTipChange) {
        setAccessibleName(toolTip());
    }
    return QToolButton::event(event);
}

} // namespace orvanta
