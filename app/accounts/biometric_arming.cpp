#include "app/accounts/biometric_arming.h"

#include "app/platform/credential_store.h"
#include "app/platform/preferences_store.h"
#include "app/text/text_util.h"

namespace orvanta {

BiometricArming::BiometricArming(PreferencesStore& preferences, CredentialStore& credentials)
    : preferences_(preferences), credentials_(credentials) {}

std::string BiometricArming::credentialName(std::string_view userId) {
    return "biometric_password_" + std::string(userId);
}

bool BiometricArming::arm(std::string_view userId, std::string_view password) {
    const std::string_view user = text::trimView(userId);
    if (user.empty() || password.empty()) {
        return true;
    }
    // The password is stored first and the flag set last: should a write fail,
    // the sign-in screen must not offer a user whose password is not stored,
    // or replay an older password of that user.
    if (!credentials_.writeSecret(credentialName(user), password)) {
        disarm();
        return false;
    }
    if (!preferences_.setString(kLastUserKey, user)) {
        disarm();
        return false;
    }
    return preferences_.setBool(kReadyKey, true);
}

bool BiometricArming::disarm() {
    return preferences_.setBool(kReadyKey, false);
}

} // namespace orvanta
