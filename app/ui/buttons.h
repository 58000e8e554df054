#pragma once

#include "app/ui/held_keys.h"

#include <QPushButton>
#include <QToolButton>

namespace orvanta {

// Every button of the kit is pressed from the keyboard with Space, Return or Enter,
// once per press however long the key is held.
//
// The three Material button kinds. They differ only in how the application style
// sheet paints them, which it finds by class name.
class FilledButton final : public QPushButton {
    Q_OBJECT

public:
    explicit FilledButton(const QString& text, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    HeldKeys held_;
};

class OutlinedButton final : public QPushButton {
    Q_OBJECT

public:
    explicit OutlinedButton(const QString& text, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    HeldKeys held_;
};

class TextButton final : public QPushButton {
    Q_OBJECT

public:
    explicit TextButton(const QString& text, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    HeldKeys held_;
};

// A round button that shows one glyph of the icon font. Its tooltip is its only
// visible label, so screen readers get the same text as its accessible name.
class IconButton final : public QToolButton {
    Q_OBJECT

public:
    IconButton(const QString& glyph, const QString& toolTip, QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    HeldKeys held_;
};

} // namespace orvanta
