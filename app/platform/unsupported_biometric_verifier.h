#pragma once

#include "app/platform/biometric_verifier.h"

namespace orvanta {

// The answer of a device that cannot verify its user: Windows Hello is the only
// verifier this product speaks to, so everywhere else the sign-in screen never
// offers biometric sign-in. Also the stand-in when the plug-in is missing.
// It knows its answers at once and gives them before returning.
class UnsupportedBiometricVerifier final : public BiometricVerifier {
public:
    void checkSupport(SupportCallback done) override { done(BiometricSupport{}); }
    void authenticate(std::string_view, const VerificationOptions&,
                      VerificationCallback done) override {
        done(VerificationOutcome::declined());
    }
};

} // namespace orvanta
