/*
 * Reads the state that BiometricArming writes to decide whether biometric sign-in is offered and
 * which login it replays. That state is the ready flag and the last user in the preferences, and
 * that user's password in the credential store. A caller asks biometricSignInAvailable first, then
 * rememberedBiometricLogin before showing the prompt with biometricVerificationOptions. Finally it
 * passes the remembered login and the prompt's result to verifiedBiometricLogin. An empty stored
 * user or password is treated as absent throughout.
 */
#include "app/accounts/biometric_sign_in.h"

#include "app/accounts/biometric_arming.h"
#include "app/platform/biometric_verifier.h"
#include "app/platform/credential_store.h"
#include "app/platform/preferences_store.h"

#include <exception>
#include <utility>

namespace orvanta {

namespace {

// Turns a stored empty string into nothing, so "" is never looked up as a user or replayed as a
// password.
std::optional<std::string> nonEmpty(std::optional<std::string> value) {
    if (value && value->empty()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

VerificationOptions biometricVerificationOptions() {
    VerificationOptions options;
    options.useErrorDialogs = false;
    options.stickyAuth = false;
    options.sensitiveTransaction = true;
    options.biometricOnly = false;
    return options;
}

// The device condition accepts either support flag. The password is read only when a user is
// stored. Any exception from the stores makes the answer false.
bool biometricSignInAvailable(const BiometricSupport& support, const PreferencesStore& preferences,
                              CredentialStore& credentials) {
    try {
        const bool ready = preferences.getBool(BiometricArming::kReadyKey).value_or(false);
        const std::optional<std::string> user =
            nonEmpty(preferences.getString(BiometricArming::kLastUserKey));
        std::optional<std::string> password;
        if (user) {
            password = nonEmpty(credentials.readSecret(BiometricArming::credentialName(*user)));
        }
        return ready && (support.deviceSupported || support.biometricsUsable) && user && password;
    } catch (const std::exception&) {
        return false;
    }
}

// When the flag is not set, the caller gets the login-once notice. A missing user or password
// gives neither a login nor a notice. A store failure gives the failure notice with the
// exception's text.
BiometricSignInOutcome rememberedBiometricLogin(const PreferencesStore& preferences,
                                                CredentialStore& credentials) {
    BiometricSignInOutcome outcome;
    try {
        if (!preferences.getBool(BiometricArming::kReadyKey).value_or(false)) {
            outcome.notice = kLoginOnceBeforeBiometrics;
            return outcome;
        }
        std::optional<std::string> user =
            nonEmpty(preferences.getString(BiometricArming::kLastUserKey));
        if (!user) {
            return outcome;
        }
        std::optional<std::string> password =
            nonEmpty(credentials.readSecret(BiometricArming::credentialName(*user)));
        if (password) {
            outcome.login = RememberedLogin{std::move(*user), std::move(*password)};
        }
    } catch (const std::exception& error) {
        outcome.notice = std::string(kBiometricFailedPrefix) + error.what();
    }
    return outcome;
}

// A declined prompt yields neither a login nor a notice. Only a platform failure produces a
// message, the prefix followed by the verifier's error text.
BiometricSignInOutcome verifiedBiometricLogin(RememberedLogin login,
                                              const VerificationOutcome& verification) {
    BiometricSignInOutcome outcome;
    switch (verification.status) {
    case VerificationOutcome::Status::Verified:
        outcome.login = std::move(login);
        break;
    case VerificationOutcome::Status::Declined:
        break;
    case VerificationOutcome::Status::Failed:
        outcome.notice = std::string(kBiometricFailedPrefix) + verification.error;
        break;
    }
    return outcome;
}

} // namespace orvanta
