/*
 * Checks the button kit. IconButton's accessible name follows its tooltip, and it keeps a 40-pixel
 * minimum target. Filled, outlined and text buttons ignore the Enter that a dialog passes to
 * buttons, and under the pink theme each kind shows its own fill, sampled from grabbed pixels.
 * Every kind shows a focus ring only when focus comes from the keyboard. Every kind is clicked
 * once per key press, even when a held key sends repeats without the autorepeat flag. ThemedTest
 * supplies the theme used throughout.
 */
#include "app/theme/app_theme.h"
#include "app/theme/color_scheme.h"
#include "app/ui/buttons.h"
#include "app/ui/theme.h"
#include "tests/support/themed_test.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace orvanta {
namespace {

using IconButtonTest = ThemedTest;

TEST_F(IconButtonTest, AccessibleNameFollowsTheTooltip) {
    // The first argument is the visible glyph; the second becomes both tooltip and accessible
    // name.
    IconButton button(QStringLiteral("\U000F0343"), "Logout");
    EXPECT_EQ(button.toolTip(), "Logout");
    EXPECT_EQ(button.accessibleName(), "Logout");

    // Changing the tooltip later must update the accessible name as well.
    button.setToolTip("Exit");
    EXPECT_EQ(button.accessibleName(), "Exit");
}

// The style sheet makes it a target a finger or a loose mouse can hit.
TEST_F(IconButtonTest, IsAtLeastAFortyPixelTargetHoweverSmallItsGlyph) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    // SetMinimumSize shrinks the window to the layout's minimum, so the button cannot be given
    // more room than it asks for.
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    auto* button = new IconButton(QStringLiteral("."), "Close", &window);
    // The alignment stops the layout stretching the button, so its measured size is its own
    // minimum.
    layout->addWidget(button, 0, Qt::AlignLeft | Qt::AlignTop);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_GE(button->width(), 40);
    EXPECT_GE(button->height(), 40);
}

// Inside a dialog Qt lets Enter in a field press a button of its own accord; the
// kit's buttons only react to being pressed themselves.
TEST(PushButtonTest, EnterInADialogsFieldPressesNoButton) {
    const struct {
        const char* kind;
        // A plain function pointer is enough here, because the capture-free lambdas below convert
        // to it.
        QPushButton* (*make)(QWidget*);
    } kinds[] = {
        {"filled", [](QWidget* p) -> QPushButton* { return new FilledButton("Create", p); }},
        {"outlined", [](QWidget* p) -> QPushButton* { return new OutlinedButton("Create", p); }},
        {"text", [](QWidget* p) -> QPushButton* { return new TextButton("Create", p); }},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        QDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        auto* field = new QLineEdit(&dialog);
        QPushButton* button = k.make(&dialog);
        layout->addWidget(field);
        layout->addWidget(button);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QSignalSpy clicked(button, &QAbstractButton::clicked);
        field->setFocus();
        // In a QDialog, Return in a line edit normally triggers a default or auto-default push
        // button; here there must be no click, and the dialog must stay open.
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(clicked.count(), 0);
        EXPECT_TRUE(dialog.isVisible());
    }
}

// Buttons drawn under the themed style sheet, sampled inside their left rounded end
// where no text is drawn.
class ButtonLookTest : public ThemedTest {
protected:
    // Picks the pink theme before any button exists, so every button is styled under it; the
    // layout is owned by the window.
    void SetUp() override {
        theme.choice().set("pink");
        layout = new QVBoxLayout(&window);
        window.resize(300, 200);
    }

    // Each button is parented to the window and stacked in the layout; a disabled one can be asked
    // for with false.
    template <typename Button> Button* add(bool enabled = true) {
        auto* button = new Button("Continue", &window);
        button->setEnabled(enabled);
        layout->addWidget(button);
        return button;
    }

    // Shows the window if needed and grabs all of it on every call, then reads one pixel at the
    // button's vertical centre, dx pixels right of its left edge: 8 falls inside the rounded end,
    // 0 is the edge itself.
    QColor sample(const QWidget* button, int dx) {
        window.show();
        const QImage image = window.grab().toImage();
        const QRect r = button->geometry();
        return image.pixelColor(r.left() + dx, r.center().y());
    }

    QWidget window;
    QVBoxLayout* layout = nullptr;
    const ColorScheme scheme = themeColorScheme("pink");
};

TEST_F(ButtonLookTest, EachKindHasItsOwnFill) {
    auto* filled = add<FilledButton>();
    auto* outlined = add<OutlinedButton>();
    auto* text = add<TextButton>();
    auto* disabled = add<FilledButton>(false);

    // The window background this test expects under the pink theme, the colour that unfilled
    // buttons let show through.
    const QColor page = toQColor(0xFFFFEEF6);
    EXPECT_EQ(sample(filled, 8), toQColor(scheme.primary));
    EXPECT_EQ(sample(outlined, 8), page);
    EXPECT_EQ(sample(text, 8), page);
    // A disabled filled button must not keep the primary fill.
    EXPECT_NE(sample(disabled, 8), toQColor(scheme.primary));
    // The outline is a line at the very edge of an outlined button only.
    EXPECT_NE(sample(outlined, 0), page);
    EXPECT_EQ(sample(text, 0), page);
    EXPECT_GE(filled->height(), 40);
}

// Every kind of button shows a ring when the keyboard brings the focus to it,
// and a click never leaves one behind.
TEST_F(IconButtonTest, KeyboardFocusShowsARingAndAClickTakesNoFocus) {
    // std::function lets each lambda return its own button type, converted to QAbstractButton*.
    struct Case {
        const char* kind;
        std::function<QAbstractButton*(QWidget*)> make;
    };
    const std::vector<Case> cases = {
        {"filled", [](QWidget* p) { return new FilledButton("Login", p); }},
        {"outlined", [](QWidget* p) { return new OutlinedButton("Exit", p); }},
        {"text", [](QWidget* p) { return new TextButton("Clear", p); }},
        {"icon",
         [](QWidget* p) { return new IconButton(QStringLiteral("\U000F0343"), "Logout", p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* before = new QLineEdit(&window);
        QAbstractButton* button = c.make(&window);
        layout->addWidget(before);
        layout->addWidget(button);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Makes the window active so that setFocus and Tab actually move focus inside it.
        QApplication::setActiveWindow(&window);
        before->setFocus();
        // Reference image of the button without focus.
        const QImage plain = button->grab().toImage();

        QTest::mouseClick(button, Qt::LeftButton);
        // A mouse click must not move focus onto the button.
        EXPECT_FALSE(button->hasFocus());

        // Tab from the line edit brings keyboard focus to the button; its image must then differ
        // from the reference, which is the ring.
        QTest::keyClick(before, Qt::Key_Tab);
        ASSERT_TRUE(button->hasFocus());
        EXPECT_NE(button->grab().toImage(), plain);
    }
}

} // namespace
} // namespace orvanta

namespace orvanta {
namespace {

// A focused button is pressed with Space, Return or Enter, once per press, even when
// the repeats of a held key arrive unmarked.
TEST_F(IconButtonTest, SpaceReturnAndEnterPressAFocusedButtonOncePerPress) {
    // `marked` is the autorepeat flag of the QKeyEvent.
    struct Key {
        QEvent::Type type;
        int key;
        bool marked = false;
    };
    const QEvent::Type down = QEvent::KeyPress;
    const QEvent::Type up = QEvent::KeyRelease;
    struct Case {
        const char* name;
        std::vector<Key> keys;
        int clicks;
    };
    // Repeats may come with or without the autorepeat flag; either way, a held key that is
    // released once gives one click, and two separate presses give two.
    const std::vector<Case> cases = {
        {"Return", {{down, Qt::Key_Return}, {up, Qt::Key_Return}}, 1},
        {"Enter", {{down, Qt::Key_Enter}, {up, Qt::Key_Enter}}, 1},
        {"Space", {{down, Qt::Key_Space}, {up, Qt::Key_Space}}, 1},
        {"Return held, marked repeats",
         {{down, Qt::Key_Return},
          {down, Qt::Key_Return, true},
          {down, Qt::Key_Return, true},
          {up, Qt::Key_Return}},
         1},
        {"Return held, unmarked repeats",
         {{down, Qt::Key_Return},
          {down, Qt::Key_Return},
          {down, Qt::Key_Return},
          {up, Qt::Key_Return}},
         1},
        {"Space held, unmarked repeats",
         {{down, Qt::Key_Space}, {down, Qt::Key_Space}, {down, Qt::Key_Space}, {up, Qt::Key_Space}},
         1},
        {"Return twice",
         {{down, Qt::Key_Return},
          {up, Qt::Key_Return},
          {down, Qt::Key_Return},
          {up, Qt::Key_Return}},
         2},
    };
    const std::vector<std::function<QAbstractButton*(QWidget*)>> kinds = {
        [](QWidget* p) { return new FilledButton("Start", p); },
        [](QWidget* p) { return new OutlinedButton("Start", p); },
        [](QWidget* p) { return new TextButton("Start", p); },
        [](QWidget* p) { return new IconButton(QStringLiteral("."), "Start", p); },
    };
    // Every kind meets every key sequence, each time in a new window so that no pressed state
    // carries over.
    for (std::size_t kind = 0; kind < kinds.size(); ++kind) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << ": " << c.name);
            QWidget window;
            QAbstractButton* button = kinds[kind](&window);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            button->setFocus();
            QSignalSpy clicked(button, &QAbstractButton::clicked);
            for (const Key& k : c.keys) {
                // Space carries " " as its text, the other keys none; the last argument sets the
                // autorepeat flag.
                QKeyEvent event(k.type, k.key, Qt::NoModifier,
                                k.key == Qt::Key_Space ? QStringLiteral(" ") : QString(), k.marked);
                // sendEvent delivers synchronously and straight to the button, without going
                // through focus routing.
                QApplication::sendEvent(button, &event);
            }
            EXPECT_EQ(clicked.count(), c.clicks);
        }
    }
}

} // namespace
} // namespace orvanta
