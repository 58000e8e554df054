#pragma once

#include "app/ui/held_keys.h"
#include "app/ui/state_layer.h"

#include <QCheckBox>

namespace orvanta {

class Theme;

// A Material checkbox: an 18 px box with 2 px corners, outlined while unchecked and
// filled with the primary colour, with a white tick, once checked (a dash when
// partially checked). Clicking the text toggles it as well. Space and Return toggle it
// once per press, however long the key is held.
class CheckBox final : public QCheckBox {
    Q_OBJECT

public:
    explicit CheckBox(const Theme& theme, QWidget* parent = nullptr);
    explicit CheckBox(const Theme& theme, const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    const Theme& theme_;
    KeyboardFocus keyboardFocus_;
    HeldKeys heldKeys_;
};

} // namespace orvanta
