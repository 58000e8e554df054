#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace orvanta {

struct VerificationOptions {
    bool useErrorDialogs = false;
    bool stickyAuth = false;
    bool sensitiveTransaction = true;
    bool biometricOnly = false;
};

// What the device can do. A question the platform could not answer counts as
// "cannot".
struct BiometricSupport {
    // The device can verify its user at all (a PIN counts).
    bool deviceSupported = false;
    // Biometric hardware is there and set up, even if busy right now.
    bool biometricsUsable = false;
};

// The answer to one verification.
struct VerificationOutcome {
    enum class Status {
        Verified,
        // Cancelled, not recognised, or the device cannot verify after all.
        Declined,
        // The platform's verification itself failed.
        Failed,
    };

    Status status = Status::Declined;
    // Why it failed, in words that can be shown to the user.
    std::string error;

    static VerificationOutcome verified() { return {Status::Verified, {}}; }
    static VerificationOutcome declined() { return {Status::Declined, {}}; }
    static VerificationOutcome failed(std::string why) { return {Status::Failed, std::move(why)}; }
};

// The operating system's user verification (Windows Hello), given by the
// biometric plug-in. A prompt waits for the user for as long as the user
// takes, so both questions return at once and answer through `done`: on the
// thread that asked, from its event loop, or before the call returns when
// nothing needs waiting for. `done` runs once, or never when the verifier is
// destroyed before it answered.
class BiometricVerifier {
public:
    static constexpr const char* kFacilityName = "biometric_authentication";

    using SupportCallback = std::function<void(BiometricSupport)>;
    using VerificationCallback = std::function<void(VerificationOutcome)>;

    virtual ~BiometricVerifier() = default;

    virtual void checkSupport(SupportCallback done) = 0;
    virtual void authenticate(std::string_view reason, const VerificationOptions& options,
                              VerificationCallback done) = 0;
};

} // namespace orvanta
