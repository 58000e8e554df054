/*
 * Drives a shown LoginScreen through child widgets found by object name and checks what reaches
 * its onLogin and onExit callbacks, which the fixture records in logins and exits. Each test calls
 * make() first, then clicks or types into the widgets and checks the recorded calls or the
 * widgets' state. The tests cover trimming of the user name, submitting only by button, the
 * password visibility toggle, the biometric button being absent without its facilities, and the
 * layout at a compact and a roomy size.
 */
#include "app/shell/login_screen.h"
#include "app/ui/buttons.h"
#include "app/ui/text_field.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace orvanta {
namespace {

class LoginScreenTest : public ::testing::Test {
protected:
    LoginScreen& make() {
        LoginScreen::Inputs inputs;
        inputs.onLogin = [this](const std::string& user, const std::string& password) {
            logins.emplace_back(user, password);
        };
        inputs.onExit = [this] { ++exits; };
        screen = std::make_unique<LoginScreen>(std::move(inputs));
        screen->resize(1280, 720);
        screen->show();
        // Lets the queued show and resize events run, so widgets have their real sizes before the
        // test looks at them.
        QTest::qWait(1);
        return *screen;
    }
    // Returns null when no child has that name or it is not a T; the tests dereference the result
    // unchecked, so a renamed widget crashes the test instead of failing it.
    template <typename T = QWidget> T* find(const char* name) const {
        return screen->findChild<T*>(QString::fromLatin1(name));
    }

    std::vector<std::pair<std::string, std::string>> logins;
    int exits = 0;
    std::unique_ptr<LoginScreen> screen;
};

TEST_F(LoginScreenTest, LoginPassesTheTrimmedUserAndTheExactPassword) {
    make();
    find<TextField>("usernameField")->setText(QStringLiteral("  ann \t"));
    find<TextField>("passwordField")->setText(QStringLiteral(" secret "));
    find<QAbstractButton>("loginButton")->click();
    // A second press calls onLogin again; the screen does not swallow repeats.
    find<QAbstractButton>("loginButton")->click();
    ASSERT_EQ(logins.size(), 2u);
    // Only the user name is trimmed, tab included; the password keeps its spaces.
    EXPECT_EQ(logins[0], std::make_pair(std::string("ann"), std::string(" secret ")));
    // The fields stay as typed after a press.
    EXPECT_EQ(find<TextField>("passwordField")->text(), QStringLiteral(" secret "));
}

TEST_F(LoginScreenTest, EmptyFieldsStillCallLoginAndEnterDoesNot) {
    make();
    // Return in either field submits nothing, so logins stays empty until the button is clicked.
    QTest::keyClick(find<TextField>("usernameField")->lineEdit(), Qt::Key_Return);
    QTest::keyClick(find<TextField>("passwordField")->lineEdit(), Qt::Key_Enter);
    EXPECT_TRUE(logins.empty());
    find<QAbstractButton>("loginButton")->click();
    ASSERT_EQ(logins.size(), 1u);
    // Empty fields are not rejected here: onLogin gets two empty strings.
    EXPECT_EQ(logins[0], std::make_pair(std::string(), std::string()));
}

TEST_F(LoginScreenTest, ShowHidePasswordKeepsTextAndCursor) {
    make();
    auto* field = find<TextField>("passwordField");
    auto* toggle = find<QAbstractButton>("passwordVisibility");
    field->setText(QStringLiteral("pässword"));
    field->lineEdit()->setCursorPosition(3);
    EXPECT_TRUE(field->isPasswordMode());
    EXPECT_EQ(toggle->toolTip(), QStringLiteral("Show password"));
    // An odd number of clicks must end in the visible state, which checks that each click toggles.
    for (int i = 0; i < 3; ++i) {
        toggle->click();
    }
    EXPECT_FALSE(field->isPasswordMode());
    EXPECT_EQ(toggle->toolTip(), QStringLiteral("Hide password"));
    EXPECT_EQ(toggle->accessibleName(), QStringLiteral("Hide password"));
    EXPECT_EQ(field->text(), QStringLiteral("pässword"));
    EXPECT_EQ(field->lineEdit()->cursorPosition(), 3);
    toggle->click();
    EXPECT_TRUE(field->isPasswordMode());
}

// Inputs carries no biometrics, so the button stays hidden; the short wait gives any queued check
// time to run.
TEST_F(LoginScreenTest, NoBiometricButtonWithoutTheFacilities) {
    make();
    QTest::qWait(5);
    EXPECT_FALSE(find<QAbstractButton>("biometricButton")->isVisible());
    EXPECT_FALSE(screen->biometricAvailable());
}

TEST_F(LoginScreenTest, ExitEndsTheApplication) {
    make();
    find<QAbstractButton>("exitButton")->click();
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(logins.empty());
}

TEST_F(LoginScreenTest, LayoutFollowsTheWindowSize) {
    make();
    screen->resize(1000, 700);
    QTest::qWait(1);
    // 1000 is below the 1180 compact width; the card's parent holds it at the smallest card width,
    // 520.
    EXPECT_TRUE(screen->currentLayout().compact);
    EXPECT_EQ(find("loginCard")->parentWidget()->width(), 520);

    screen->resize(2000, 1200);
    QTest::qWait(1);
    EXPECT_FALSE(screen->currentLayout().compact);
    // At 2000x1200 the card, logo and heading reach their largest sizes: 680, 320 and 60.
    EXPECT_EQ(find("loginCard")->parentWidget()->width(), 680);
    EXPECT_EQ(find<QWidget>("loginLogo")->height(), 320);
    // The heading never grows beyond its size: at 2000 wide the panel has room.
    EXPECT_EQ(find<QWidget>("loginHeading")->font().pixelSize(), 60);
}

} // namespace
} // namespace orvanta
