#include "app/accounts/biometric_arming.h"
#include "app/accounts/biometric_sign_in.h"
#include "tests/support/fake_platform.h"

#include <gtest/gtest.h>

namespace orvanta {
namespace {

class BiometricSignInTest : public ::testing::Test {
protected:
    void armFor(const std::string& user, const std::string& password) {
        ASSERT_TRUE(BiometricArming(fake.preferences, fake.credentials).arm(user, password));
    }
    bool available() {
        return biometricSignInAvailable(fake.biometrics, fake.preferences, fake.credentials);
    }
    BiometricSignInOutcome attempt() {
        return loginWithBiometrics(fake.biometrics, fake.preferences, fake.credentials);
    }

    FakePlatform fake;
};

TEST_F(BiometricSignInTest, AvailableOnlyWhenArmedSupportedAndRemembered) {
    EXPECT_FALSE(available()); // a new installation
    armFor(" ann ", "pw");
    EXPECT_FALSE(available()); // the device cannot verify
    fake.biometrics.biometrics = true;
    EXPECT_TRUE(available());
    fake.biometrics.biometrics = false;
    fake.biometrics.supported = true;
    EXPECT_TRUE(available());

    ASSERT_TRUE(BiometricArming(fake.preferences, fake.credentials).disarm());
    EXPECT_FALSE(available());
    armFor("ann", "pw");
    ASSERT_TRUE(fake.credentials.deleteSecret(BiometricArming::credentialName("ann")));
    EXPECT_FALSE(available());
}

TEST_F(BiometricSignInTest, AStorageFailureMeansNotAvailable) {
    armFor("ann", "pw");
    fake.biometrics.supported = true;
    fake.credentials.failReads();
    EXPECT_FALSE(available());
}

TEST_F(BiometricSignInTest, SuccessfulVerificationReplaysTheLastPasswordSignIn) {
    armFor("ann", "first");
    armFor("bob", "second");
    const BiometricSignInOutcome outcome = attempt();
    EXPECT_EQ(outcome.userId, "bob");
    EXPECT_EQ(outcome.password, "second");
    EXPECT_TRUE(outcome.notice.empty());
    EXPECT_EQ(fake.biometrics.lastReason, "Unlock Orvanta");
    EXPECT_FALSE(fake.biometrics.lastOptions.useErrorDialogs);
    EXPECT_FALSE(fake.biometrics.lastOptions.stickyAuth);
    EXPECT_TRUE(fake.biometrics.lastOptions.sensitiveTransaction);
    EXPECT_FALSE(fake.biometrics.lastOptions.biometricOnly);
}

TEST_F(BiometricSignInTest, EveryWayOfNotSigningIn) {
    // Not armed: the one message.
    BiometricSignInOutcome outcome = attempt();
    EXPECT_EQ(outcome.notice,
              "Login once with your local UserID/password before using biometrics.");
    EXPECT_EQ(fake.biometrics.prompts, 0);

    // Cancelled or not recognised: silent.
    armFor("ann", "pw");
    fake.biometrics.answer = false;
    outcome = attempt();
    EXPECT_FALSE(outcome.userId.has_value());
    EXPECT_TRUE(outcome.notice.empty());

    // The platform fails: its text follows the prefix.
    fake.biometrics.error = "Windows Hello is not set up";
    outcome = attempt();
    EXPECT_FALSE(outcome.userId.has_value());
    EXPECT_EQ(outcome.notice, "Biometric login failed: Windows Hello is not set up");

    // Nothing remembered: silent, and no prompt.
    fake.biometrics.error.clear();
    fake.biometrics.answer = true;
    ASSERT_TRUE(fake.credentials.deleteSecret(BiometricArming::credentialName("ann")));
    const int prompts = fake.biometrics.prompts;
    outcome = attempt();
    EXPECT_TRUE(outcome.notice.empty());
    EXPECT_EQ(fake.biometrics.prompts, prompts);
}

} // namespace
} // namespace orvanta
