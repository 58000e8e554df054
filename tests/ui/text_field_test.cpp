/*
 * Tests TextField's floating label, its textChanged reports while typing, password mode, and its
 * single trailing icon button. The fixture shows a window holding the field and a plain QLineEdit
 * and makes that window active, so focus can really move between the two widgets. Focus changes
 * arrive through the event loop, so each check waits for the inner line edit's focus before
 * reading state.
 */
#include "app/ui/buttons.h"
#include "app/ui/text_field.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace orvanta {
namespace {

class TextFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        field = new TextField("Username", &window);
        other = new QLineEdit(&window);
        layout->addWidget(field);
        layout->addWidget(other);
        window.resize(320, 160);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QWidget window;
    TextField* field = nullptr;
    QLineEdit* other = nullptr;
};

// The label floats when the field is focused or holds any text. A single space counts as text, so
// it floats unfocused.
TEST_F(TextFieldTest, LabelFloatsWhileFocusedOrFilled) {
    struct Case {
        bool focused;
        const char* text;
        bool floating;
    };
    for (const Case& c : {Case{false, "", false}, Case{true, "", true}, Case{false, "ann", true},
                          Case{true, "ann", true}, Case{false, " ", true}}) {
        // The trace names the failing row, because all rows run in one test.
        SCOPED_TRACE(testing::Message() << "focused=" << c.focused << " text='" << c.text << "'");
        field->setText(c.text);
        if (c.focused) {
            field->setFocus();
        } else {
            other->setFocus();
        }
        // Setting focus takes effect through events, so this waits until the inner line edit's
        // focus matches the row before reading the label.
        ASSERT_TRUE(QTest::qWaitFor([&] { return field->lineEdit()->hasFocus() == c.focused; }));
        EXPECT_EQ(field->isLabelFloating(), c.floating);
    }
}

TEST_F(TextFieldTest, TypingReportsTheTextAndPasswordModeHidesIt) {
    QSignalSpy changed(field, &TextField::textChanged);
    field->setPasswordMode(true);
    field->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->lineEdit()->hasFocus(); }));
    QTest::keyClicks(field->lineEdit(), "s3cret");

    EXPECT_TRUE(field->isPasswordMode());
    EXPECT_EQ(field->text(), "s3cret");
    // There is one emission per keystroke: six characters give six emissions, and the last one
    // carries the full text.
    EXPECT_EQ(changed.count(), 6);
    EXPECT_EQ(changed.last().at(0).toString(), "s3cret");
    // In password mode the line edit displays a mask, so the typed text must not appear. Turning
    // the mode off shows it again unchanged.
    EXPECT_FALSE(field->lineEdit()->displayText().contains("s3cret"));

    field->setPasswordMode(false);
    EXPECT_EQ(field->lineEdit()->displayText(), "s3cret");
}

TEST_F(TextFieldTest, TrailingButtonIsOneLabelledButtonThatCanBeReplaced) {
    IconButton* show = field->setTrailingButton(QStringLiteral("x"), "Show password");
    ASSERT_TRUE(QTest::qWaitFor([&] { return show->isVisible(); }));
    EXPECT_EQ(field->trailingButton(), show);
    EXPECT_EQ(show->accessibleName(), "Show password");

    // The button only carries an icon and an accessible name; what a click does is wired by the
    // caller, here a password-mode toggle.
    QObject::connect(show, &QAbstractButton::clicked,
                     [this] { field->setPasswordMode(!field->isPasswordMode()); });
    QTest::mouseClick(show, Qt::LeftButton);
    EXPECT_TRUE(field->isPasswordMode());

    IconButton* hide = field->setTrailingButton(QStringLiteral("y"), "Hide password");
    // A second setTrailingButton replaces the first, so exactly one IconButton child remains.
    EXPECT_EQ(field->findChildren<IconButton*>().size(), 1);
    EXPECT_EQ(field->trailingButton(), hide);
    ASSERT_TRUE(QTest::qWaitFor([&] { return hide->isVisible(); }));
    // activate places the button at once, so its geometry is final before it is checked against
    // the field's width and the line edit's left edge.
    field->layout()->activate();
    EXPECT_TRUE(hide->geometry().right() <= field->width());
    EXPECT_GT(hide->geometry().left(), field->lineEdit()->geometry().left());
}

} // namespace
} // namespace orvanta
