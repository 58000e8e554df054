/*
 * Tests BiometricArming over an in-memory preferences store and a fake credential store. arm trims
 * the user id and stores the ready flag and the last user in preferences. The password goes only
 * into the credential store, under a name built from the trimmed id. disarm clears only the flag.
 * Injected write failures in either store check that arm then returns false and leaves the flag
 * false.
 */
#include "app/accounts/biometric_arming.h"
#include "tests/support/fake_credential_store.h"
#include "tests/support/in_memory_preferences_store.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace orvanta {
namespace {

class BiometricArmingTest : public ::testing::Test {
protected:
    InMemoryPreferencesStore preferences;
    FakeCredentialStore credentials;
    BiometricArming arming{preferences, credentials};

    // Reads raw preference values so tests see exactly what arm wrote; nullopt means the key was
    // never written.
    std::optional<bool> ready() const { return preferences.getBool(BiometricArming::kReadyKey); }
    std::optional<std::string> lastUser() const {
        return preferences.getString(BiometricArming::kLastUserKey);
    }
};

TEST_F(BiometricArmingTest, RemembersTheTrimmedUserAndKeepsThePasswordOutOfThePreferences) {
    EXPECT_TRUE(arming.arm("  ann\t", " pass word "));

    EXPECT_EQ(ready(), true);
    EXPECT_EQ(lastUser(), "ann");
    ASSERT_EQ(credentials.secrets().size(), 1u);
    // The credential name is "biometric_password_" followed by the trimmed id, while the password
    // keeps its surrounding spaces.
    EXPECT_EQ(credentials.secrets().at("biometric_password_ann"), " pass word ");
    for (const auto& [key, value] : preferences.values()) {
        if (const auto* text = std::get_if<std::string>(&value)) {
            EXPECT_EQ(text->find("pass word"), std::string::npos) << key;
        }
    }
}

TEST_F(BiometricArmingTest, LaterSignInOffersTheNewUserAndKeepsEarlierCredentials) {
    arming.arm("ann", "a-pass");
    arming.arm("bob", "b-pass");
    arming.arm("ann", "a-pass-2");
    arming.arm("bob", "b-pass");

    EXPECT_EQ(lastUser(), "bob");
    EXPECT_EQ(credentials.secrets().at("biometric_password_ann"), "a-pass-2");
    EXPECT_EQ(credentials.secrets().at("biometric_password_bob"), "b-pass");
}

TEST_F(BiometricArmingTest, DoesNothingWithoutUserOrPassword) {
    // An empty password or a blank user id makes arm return true yet write nothing to either
    // store.
    for (const auto& [user, password] :
         {std::pair{"ann", ""}, std::pair{" \t ", "secret"}, std::pair{"", ""}}) {
        EXPECT_TRUE(arming.arm(user, password));
    }
    EXPECT_TRUE(preferences.values().empty());
    EXPECT_TRUE(credentials.secrets().empty());
}

TEST_F(BiometricArmingTest, AFailedWriteLeavesTheDeviceUnarmed) {
    // Armed for bob before; then ann signs in and a write fails. Offering bob,
    // or ann without her password, would both be wrong.
    arming.arm("bob", "b-pass");

    // The credential write fails, so the earlier user must not stay offered.
    credentials.failWrites();
    EXPECT_FALSE(arming.arm("ann", "a-pass"));
    EXPECT_EQ(ready(), false);
    credentials.failWrites(false);

    arming.arm("bob", "b-pass");
    // Only the last-user key fails here, after the credential write has succeeded; the flag must
    // still end up false.
    preferences.failWritesTo(BiometricArming::kLastUserKey);
    EXPECT_FALSE(arming.arm("ann", "a-pass"));
    EXPECT_EQ(ready(), false);
}

TEST_F(BiometricArmingTest, DisarmClearsTheFlagOnly) {
    arming.arm("ann", "a-pass");
    EXPECT_TRUE(arming.disarm());
    EXPECT_EQ(ready(), false);
    EXPECT_EQ(lastUser(), "ann");
    EXPECT_EQ(credentials.secrets().count("biometric_password_ann"), 1u);
}

} // namespace
} // namespace orvanta
