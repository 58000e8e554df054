#pragma once

#include <optional>
#include <string>

namespace orvanta {

class CredentialStore;
class PreferencesStore;
struct BiometricSupport;
struct VerificationOptions;
struct VerificationOutcome;

inline constexpr const char* kBiometricReason = "Unlock Orvanta";
inline constexpr const char* kLoginOnceBeforeBiometrics =
    "Login once with your local UserID/password before using biometrics.";
inline constexpr const char* kBiometricFailedPrefix = "Biometric login failed: ";

// How the prompt is asked for: no dialogs of the platform's own, not resumed
// after the window lost the focus, sensitive, and the PIN allowed.
VerificationOptions biometricVerificationOptions();

// True when the sign-in screen should offer biometric sign-in: it was armed
// by a password sign-in, the device can verify the user, and the last user's
// password is remembered. Any failure counts as "no", without a message.
bool biometricSignInAvailable(const BiometricSupport& support, const PreferencesStore& preferences,
                              CredentialStore& credentials);

// The password sign-in that a biometric verification replays.
struct RememberedLogin {
    std::string userId;
    std::string password;
};

// Where a biometric attempt stands: the login to replay, or none and the
// notice to show (empty when the user needs no message: cancelled, nothing
// remembered).
struct BiometricSignInOutcome {
    std::optional<RememberedLogin> login;
    std::string notice;
};

// Before the prompt: the login a successful verification will replay, or why
// there is nothing to verify for. Never throws: a failing store becomes the
// notice "Biometric login failed: " and its text.
BiometricSignInOutcome rememberedBiometricLogin(const PreferencesStore& preferences,
                                                CredentialStore& credentials);

// After the prompt: the login to sign in with when the user was verified;
// otherwise nothing, with the notice for a failure of the platform.
BiometricSignInOutcome verifiedBiometricLogin(RememberedLogin login,
                                              const VerificationOutcome& verification);

} // namespace orvanta
