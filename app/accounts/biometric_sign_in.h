#pragma once

#include <optional>
#include <string>

namespace orvanta {

class BiometricVerifier;
class CredentialStore;
class PreferencesStore;

inline constexpr const char* kBiometricReason = "Unlock Orvanta";
inline constexpr const char* kLoginOnceBeforeBiometrics =
    "Login once with your local UserID/password before using biometrics.";
inline constexpr const char* kBiometricFailedPrefix = "Biometric login failed: ";

// True when the sign-in screen should offer biometric sign-in: it was armed
// by a password sign-in, the device can verify the user, and the last user's
// password is remembered. Any failure counts as "no", without a message.
bool biometricSignInAvailable(BiometricVerifier& verifier, const PreferencesStore& preferences,
                              CredentialStore& credentials);

struct BiometricSignInOutcome {
    // The remembered user id and password to sign in with, after a successful
    // verification.
    std::optional<std::string> userId;
    std::optional<std::string> password;
    // Empty when the user needs no message (cancelled, nothing remembered).
    std::string notice;
};

// Verifies the user and hands back the remembered credentials for the usual
// password sign-in. Never throws: a failure of the platform becomes the
// notice "Biometric login failed: " and its text.
BiometricSignInOutcome loginWithBiometrics(BiometricVerifier& verifier,
                                           const PreferencesStore& preferences,
                                           CredentialStore& credentials);

} // namespace orvanta
