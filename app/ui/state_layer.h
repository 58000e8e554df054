#pragma once

#include <QColor>
#include <QRectF>

class QAbstractButton;
class QFocusEvent;
class QPainter;
class QWidget;

namespace orvanta {

struct ColorScheme;

// Remembers whether a widget's focus came from the keyboard: only then does the widget
// show that it has it, as Windows does and as the web's :focus-visible.
class KeyboardFocus final {
public:
    // To be called from the widget's focusInEvent.
    void focusIn(const QFocusEvent& event);
    // Whether `widget` has the focus and it came from the keyboard.
    bool isShownOn(const QWidget& widget) const;

private:
    bool fromKeyboard_ = false;
};

// The area a state layer covers: a rectangle with round corners (circles and pills
// included). A focus ring follows it, which a free-form path could not give exactly.
struct StateShape {
    QRectF rect;
    double radius = 0.0;
};

// Material state layers: a control's content colour laid over it at a low opacity while
// it is hovered or pressed, and the sign that it has the keyboard focus. Every control
// of the kit that paints these does so here, so their look changes in one place.
class StateLayer final {
public:
    static constexpr double kHoverOpacity = 0.08;
    static constexpr double kPressedOpacity = 0.12;
    static constexpr double kFocusOpacity = 0.12;
    // A filled text field only lightens a little under the mouse.
    static constexpr double kFieldHoverOpacity = 0.04;
    static constexpr double kFocusRingWidth = 2.0;

    // How a control shows the keyboard focus.
    enum class Focus {
        // A layer at kFocusOpacity, unless hovering or pressing already shows one:
        // for small controls whose shape is their state layer.
        Layer,
        // A ring in the scheme's secondary colour just inside the shape.
        Ring,
    };

    StateLayer() = delete;

    // The layer's opacity for the button's state: pressed, hovered, or 0 at rest.
    static double opacity(const QAbstractButton& button);

    // Paints the button's state over `shape`: the layer in `content`, then the focus as
    // `style` says when the focus came from the keyboard.
    static void paint(QPainter& painter, const QAbstractButton& button, const KeyboardFocus& focus,
                      const StateShape& shape, const QColor& content, Focus style,
                      const ColorScheme& scheme);

    // The two parts on their own, for a control whose layer and focus ring have different
    // shapes (the switch's halo follows the thumb; its ring surrounds the track).
    static void paintLayer(QPainter& painter, const StateShape& shape, const QColor& content,
                           double opacity);
    // The ring's outer edge lies on the shape's outline.
    static void paintFocusRing(QPainter& painter, const StateShape& shape,
                               const ColorScheme& scheme);
};

} // namespace orvanta
