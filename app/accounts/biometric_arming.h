#pragma once

#include <string>
#include <string_view>

namespace orvanta {

class CredentialStore;
class PreferencesStore;

// Remembers, after a password sign-in, who signed in and with which password,
// so that a later biometric verification can replay that sign-in. The
// password goes only into the OS credential storage, never into the preferences.
class BiometricArming {
public:
    static constexpr const char* kReadyKey = "biometric_ready_after_normal_login";
    static constexpr const char* kLastUserKey = "last_biometric_user";

    BiometricArming(PreferencesStore& preferences, CredentialStore& credentials);

    // "biometric_password_" followed by the user id.
    static std::string credentialName(std::string_view userId);

    // Arms biometric sign-in for the user (trimmed here). Does nothing when the
    // trimmed user id or the password is empty. False when a write failed; the
    // device is then left unarmed rather than armed without a password.
    bool arm(std::string_view userId, std::string_view password);
    // Biometric sign-in is not offered until the next password sign-in.
    bool disarm();

private:
    PreferencesStore& preferences_;
    CredentialStore& credentials_;
};

} // namespace orvanta
