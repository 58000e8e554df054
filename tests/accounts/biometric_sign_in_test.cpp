/*
 * Tests the free functions behind biometric sign-in over FakePlatform, whose preferences and
 * credential stores are shared by arming and lookup. biometricSignInAvailable needs the ready
 * flag, a remembered user with a readable stored password, and some device support.
 * rememberedBiometricLogin returns that stored login or a notice, and verifiedBiometricLogin turns
 * the verifier's result into a sign-in or a notice. The helpers build a fresh BiometricArming on
 * each call, which works because all state lives in the fake stores.
 */
#include "app/accounts/biometric_arming.h"
#include "app/accounts/biometric_sign_in.h"
#include "app/platform/biometric_verifier.h"
#include "tests/support/fake_platform.h"

#include <gtest/gtest.h>

namespace orvanta {
namespace {

class BiometricSignInTest : public ::testing::Test {
protected:
    void armFor(const std::string& user, const std::string& password) {
        ASSERT_TRUE(BiometricArming(fake.preferences, fake.credentials).arm(user, password));
    }
    // Full support is the default, so the other conditions decide the result.
    bool available(BiometricSupport support = {true, true}) {
        return biometricSignInAvailable(support, fake.preferences, fake.credentials);
    }
    BiometricSignInOutcome remembered() {
        return rememberedBiometricLogin(fake.preferences, fake.credentials);
    }

    FakePlatform fake;
};

TEST_F(BiometricSignInTest, AvailableOnlyWhenArmedSupportedAndRemembered) {
    EXPECT_FALSE(available()); // a new installation
    armFor(" ann ", "pw");
    struct Case {
        BiometricSupport support;
        bool available;
    };
    // Either support field being true is enough; only both false hides the option.
    const Case cases[] = {
        {{false, false}, false}, // the device cannot verify
        {{true, false}, true},   // a PIN is enough
        {{false, true}, true},
        {{true, true}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(available(c.support), c.available)
            << c.support.deviceSupported << c.support.biometricsUsable;
    }

    ASSERT_TRUE(BiometricArming(fake.preferences, fake.credentials).disarm());
    EXPECT_FALSE(available());
    armFor("ann", "pw");
    // The user is still armed, but with the stored password gone the option disappears.
    ASSERT_TRUE(fake.credentials.deleteSecret(BiometricArming::credentialName("ann")));
    EXPECT_FALSE(available());
}

TEST_F(BiometricSignInTest, AStorageFailureMeansNotAvailable) {
    armFor("ann", "pw");
    // A read error counts as unavailable rather than being reported.
    fake.credentials.failReads();
    EXPECT_FALSE(available());
}

TEST_F(BiometricSignInTest, ThePromptIsForTheLastPasswordSignIn) {
    armFor("ann", "first");
    armFor(" bob ", "second");
    // The later arming replaced the last user, and its id was stored trimmed.
    const BiometricSignInOutcome outcome = remembered();
    ASSERT_TRUE(outcome.login.has_value());
    EXPECT_EQ(outcome.login->userId, "bob");
    EXPECT_EQ(outcome.login->password, "second");
    EXPECT_TRUE(outcome.notice.empty());
}

TEST_F(BiometricSignInTest, NothingToVerifyForBeforeThePrompt) {
    // Not armed: the one message.
    BiometricSignInOutcome outcome = remembered();
    EXPECT_FALSE(outcome.login.has_value());
    EXPECT_EQ(outcome.notice,
              "Login once with your local UserID/password before using biometrics.");

    // Armed, but the password is gone: silent.
    armFor("ann", "pw");
    ASSERT_TRUE(fake.credentials.deleteSecret(BiometricArming::credentialName("ann")));
    outcome = remembered();
    EXPECT_FALSE(outcome.login.has_value());
    EXPECT_TRUE(outcome.notice.empty());

    // Armed with an empty user id left behind: silent.
    ASSERT_TRUE(fake.preferences.setString(BiometricArming::kLastUserKey, ""));
    outcome = remembered();
    EXPECT_FALSE(outcome.login.has_value());
    EXPECT_TRUE(outcome.notice.empty());

    // The storage fails: its text follows the prefix.
    armFor("ann", "pw");
    fake.credentials.failReads();
    outcome = remembered();
    EXPECT_FALSE(outcome.login.has_value());
    // The store's error text is appended after the "Biometric login failed: " prefix.
    EXPECT_EQ(outcome.notice, "Biometric login failed: The credential storage is locked");
}

TEST_F(BiometricSignInTest, OnlyAVerifiedUserIsSignedIn) {
    struct Case {
        VerificationOutcome verification;
        bool signedIn;
        std::string notice;
    };
    // Declining gives no notice; a failure's text is appended after the same prefix used for
    // storage errors.
    const Case cases[] = {
        {VerificationOutcome::verified(), true, ""},
        {VerificationOutcome::declined(), false, ""},
        {VerificationOutcome::failed("Windows Hello is not set up"), false,
         "Biometric login failed: Windows Hello is not set up"},
    };
    for (const Case& c : cases) {
        const BiometricSignInOutcome outcome =
            verifiedBiometricLogin(RememberedLogin{"ann", "pw"}, c.verification);
        EXPECT_EQ(outcome.login.has_value(), c.signedIn) << c.notice;
        if (outcome.login) {
            EXPECT_EQ(outcome.login->userId, "ann");
            EXPECT_EQ(outcome.login->password, "pw");
        }
        EXPECT_EQ(outcome.notice, c.notice);
    }
}

} // namespace
} // namespace orvanta
