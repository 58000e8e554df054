#include "app/accounts/biometric_sign_in.h"

#include "app/accounts/biometric_arming.h"
#include "app/platform/biometric_verifier.h"
#include "app/platform/credential_store.h"
#include "app/platform/preferences_store.h"

#include <exception>

namespace orvanta {

namespace {

std::optional<std::string> nonEmpty(std::optional<std::string> value) {
    if (value && value->empty()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

bool biometricSignInAvailable(BiometricVerifier& verifier, const PreferencesStore& preferences,
                              CredentialStore& credentials) {
    try {
        const bool supported = verifier.isDeviceSupported();
        const bool biometrics = verifier.canCheckBiometrics();
        const bool ready = preferences.getBool(BiometricArming::kReadyKey).value_or(false);
        const std::optional<std::string> user =
            nonEmpty(preferences.getString(BiometricArming::kLastUserKey));
        std::optional<std::string> password;
        if (user) {
            password = nonEmpty(credentials.readSecret(BiometricArming::credentialName(*user)));
        }
        return ready && (supported || biometrics) && user && password;
    } catch (const std::exception&) {
        return false;
    }
}

BiometricSignInOutcome loginWithBiometrics(BiometricVerifier& verifier,
                                           const PreferencesStore& preferences,
                                           CredentialStore& credentials) {
    BiometricSignInOutcome outcome;
    try {
        if (!preferences.getBool(BiometricArming::kReadyKey).value_or(false)) {
            outcome.notice = kLoginOnceBeforeBiometrics;
            return outcome;
        }
        const std::optional<std::string> user =
            nonEmpty(preferences.getString(BiometricArming::kLastUserKey));
        if (!user) {
            return outcome;
        }
        std::optional<std::string> password =
            nonEmpty(credentials.readSecret(BiometricArming::credentialName(*user)));
        if (!password) {
            return outcome;
        }
        VerificationOptions options;
        options.useErrorDialogs = false;
        options.stickyAuth = false;
        options.sensitiveTransaction = true;
        options.biometricOnly = false;
        if (!verifier.authenticate(kBiometricReason, options)) {
            return outcome;
        }
        outcome.userId = user;
        outcome.password = std::move(password);
    } catch (const std::exception& error) {
        outcome.notice = std::string(kBiometricFailedPrefix) + error.what();
    }
    return outcome;
}

} // namespace orvanta
