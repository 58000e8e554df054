#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace orvanta {

// Raised when the platform's verification itself fails (not when the user
// cancels or is not recognised); the message can be shown to the user.
class BiometricError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct VerificationOptions {
    bool useErrorDialogs = false;
    bool stickyAuth = false;
    bool sensitiveTransaction = true;
    bool biometricOnly = false;
};

// The operating system's user verification (Windows Hello), given by the
// biometric plug-in.
class BiometricVerifier {
public:
    static constexpr const char* kFacilityName = "biometric_authentication";

    virtual ~BiometricVerifier() = default;

    virtual bool isDeviceSupported() = 0;
    virtual bool canCheckBiometrics() = 0;
    // True only for a successful verification; false when cancelled or not
    // recognised. Throws BiometricError.
    virtual bool authenticate(std::string_view reason, const VerificationOptions& options) = 0;
};

} // namespace orvanta
