// Biometric sign-in on the real sign-in screen, against a verifier whose
// answers come later, as a prompt's do: the user may take their time, sign in
// otherwise meanwhile, or close the window.
#include "app/accounts/biometric_arming.h"
#include "app/shell/login_screen.h"
#include "tests/support/fake_platform.h"

#include <QAbstractButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace orvanta {
namespace {

using Login = std::pair<std::string, std::string>;

class LoginScreenBiometricTest : public ::testing::Test {
protected:
    void SetUp() override {
        fake.biometrics.supported = true;
        fake.biometrics.answerLater = true;
        ASSERT_TRUE(BiometricArming(fake.preferences, fake.credentials).arm("ann", "ann-pw"));
    }

    // A shown sign-in screen whose question to the device is still open.
    void open() {
        const int asked = fake.biometrics.supportChecks;
        LoginScreen::Inputs inputs;
        inputs.onLogin = [this](const std::string& user, const std::string& password) {
            logins.emplace_back(user, password);
        };
        inputs.onNotice = [this](const std::string& text) { notices.push_back(text); };
        inputs.biometrics = &fake.biometrics;
        inputs.preferences = &fake.preferences;
        inputs.credentials = &fake.credentials;
        screen = std::make_unique<LoginScreen>(std::move(inputs));
        screen->resize(1280, 720);
        screen->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return fake.biometrics.supportChecks == asked + 1; }));
    }
    // A shown sign-in screen that offers biometric sign-in.
    void openOffered() {
        open();
        ASSERT_TRUE(fake.biometrics.answerSupportCheck());
        ASSERT_TRUE(button()->isVisible());
    }

    QAbstractButton* button() const {
        return screen->findChild<QAbstractButton*>(QStringLiteral("biometricButton"));
    }
    void press() const { QTest::mouseClick(button(), Qt::LeftButton); }
    bool showsBusy() const {
        return screen->biometricBusy() && !button()->isEnabled() &&
               button()->text() == QStringLiteral("Checking...");
    }
    bool showsReady() const {
        return !screen->biometricBusy() && button()->isVisible() && button()->isEnabled() &&
               button()->text() == QStringLiteral("Login with Biometrics / Windows Hello");
    }

    FakePlatform fake;
    std::vector<Login> logins;
    std::vector<std::string> notices;
    std::unique_ptr<LoginScreen> screen;
};

TEST_F(LoginScreenBiometricTest, TheButtonComesWithTheDevicesAnswer) {
    open();
    EXPECT_FALSE(button()->isVisible());
    QTest::qWait(20);
    EXPECT_FALSE(button()->isVisible());
    ASSERT_TRUE(fake.biometrics.answerSupportCheck());
    EXPECT_TRUE(showsReady());

    // A device that cannot verify its user: no button.
    fake.biometrics.supported = false;
    open();
    ASSERT_TRUE(fake.biometrics.answerSupportCheck());
    EXPECT_FALSE(button()->isVisible());
    EXPECT_FALSE(screen->biometricAvailable());
}

TEST_F(LoginScreenBiometricTest, TheAnswerArrivesWhileTheScreenWaits) {
    struct Case {
        const char* what;
        VerificationOutcome answer;
        std::vector<Login> logins;
        std::vector<std::string> notices;
    };
    const Case cases[] = {
        {"verified", VerificationOutcome::verified(), {{"ann", "ann-pw"}}, {}},
        {"cancelled", VerificationOutcome::declined(), {}, {}},
        {"failed",
         VerificationOutcome::failed("The device is locked"),
         {},
         {"Biometric login failed: The device is locked"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        logins.clear();
        notices.clear();
        fake.biometrics.prompts = 0;
        openOffered();

        press();
        EXPECT_EQ(fake.biometrics.prompts, 1);
        EXPECT_EQ(fake.biometrics.lastReason, "Unlock Orvanta");
        EXPECT_FALSE(fake.biometrics.lastOptions.useErrorDialogs);
        EXPECT_FALSE(fake.biometrics.lastOptions.stickyAuth);
        EXPECT_TRUE(fake.biometrics.lastOptions.sensitiveTransaction);
        EXPECT_FALSE(fake.biometrics.lastOptions.biometricOnly);

        // The window goes on while the prompt is open; the button is busy and
        // a second press starts nothing.
        QTest::qWait(20);
        EXPECT_TRUE(showsBusy());
        press();
        button()->click();
        EXPECT_EQ(fake.biometrics.prompts, 1);
        EXPECT_TRUE(logins.empty());

        ASSERT_TRUE(fake.biometrics.answerPrompt(c.answer));
        EXPECT_EQ(logins, c.logins);
        EXPECT_EQ(notices, c.notices);
        // Whatever the answer, the button is there and usable again.
        EXPECT_TRUE(showsReady());
        EXPECT_EQ(fake.biometrics.openPrompts(), 0u);
    }
}

TEST_F(LoginScreenBiometricTest, AnAnswerForAScreenThatIsGoneChangesNothing) {
    struct Case {
        const char* what;
        void (*leave)(std::unique_ptr<LoginScreen>& screen);
    };
    const Case cases[] = {
        // The window was closed.
        {"destroyed", [](std::unique_ptr<LoginScreen>& screen) { screen.reset(); }},
        // Somebody signed in with a password: the shell hides the screen and
        // deletes it later.
        {"replaced", [](std::unique_ptr<LoginScreen>& screen) { screen->hide(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openOffered();
        press();
        ASSERT_EQ(fake.biometrics.openPrompts(), 1u);
        c.leave(screen);
        ASSERT_TRUE(fake.biometrics.answerPrompt(VerificationOutcome::verified()));
        QTest::qWait(5);
        EXPECT_TRUE(logins.empty());
        EXPECT_TRUE(notices.empty());
    }

    // The device's answer about support, too.
    open();
    screen.reset();
    EXPECT_TRUE(fake.biometrics.answerSupportCheck());
}

TEST_F(LoginScreenBiometricTest, WithoutARememberedSignInThereIsNoPrompt) {
    openOffered();
    ASSERT_TRUE(BiometricArming(fake.preferences, fake.credentials).disarm());
    press();
    EXPECT_EQ(fake.biometrics.prompts, 0);
    EXPECT_EQ(notices, std::vector<std::string>{
                           "Login once with your local UserID/password before using biometrics."});
    EXPECT_TRUE(showsReady());
}

} // namespace
} // namespace orvanta
