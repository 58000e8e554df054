#pragma once

#include "app/platform/biometric_verifier.h"

namespace orvanta {

// The answer of a device that cannot verify its user: Windows Hello is the only
// verifier this product speaks to, so everywhere else the sign-in screen never
// offers biometric sign-in. Also the stand-in when the plug-in is missing.
class UnsupportedBiometricVerifier final : public BiometricVerifier {
public:
    bool isDeviceSupported() override { return false; }
    bool canCheckBiometrics() override { return false; }
    bool authenticate(std::string_view, const VerificationOptions&) override { return false; }
};

} // namespace orvanta
