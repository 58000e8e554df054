#pragma once

#include "app/platform/biometric_verifier.h"

// <windows.h> goes first: the other Windows headers build on it.
// clang-format off
#include <windows.h>
#include <unknwn.h>
// clang-format on

#include <chrono>
#include <functional>
#include <optional>

namespace orvanta {

// Every wait for Windows Hello is bounded by these limits.
struct WindowsHelloLimits {
    // How long the availability question may take.
    std::chrono::milliseconds availability{10'000};
    // How long the user has to answer the prompt before it is withdrawn.
    std::chrono::milliseconds verification{180'000};
};

// Windows Hello through the Windows Runtime's user-consent verifier, reached
// through its binary interface so that neither the SDK's projection headers
// nor combase's import library are needed. Where the runtime or the verifier
// class is missing, the device counts as not able to verify its user.
class WindowsHelloVerifier final : public BiometricVerifier {
public:
    using Limits = WindowsHelloLimits;

    // `ownerWindow` gives the window the prompt belongs to when it is asked;
    // without one the prompt has no owner.
    explicit WindowsHelloVerifier(std::function<HWND()> ownerWindow = {}, Limits limits = {});

    bool isDeviceSupported() override;
    bool canCheckBiometrics() override;
    bool authenticate(std::string_view reason, const VerificationOptions& options) override;

private:
    // Nothing when the question could not be asked or answered in time.
    std::optional<int> availability();

    std::function<HWND()> ownerWindow_;
    Limits limits_;
};

// What Windows Hello's answers mean to the sign-in screen; the values are those
// of UserConsentVerifierAvailability and UserConsentVerificationResult.
namespace windows_hello {

enum Availability : int {
    kAvailable = 0,
    kDeviceNotPresent = 1,
    kNotConfiguredForUser = 2,
    kDisabledByPolicy = 3,
    kDeviceBusy = 4,
};

enum VerificationResult : int {
    kVerified = 0,
    kNoDevice = 1,
    kNotConfigured = 2,
    kDisabled = 3,
    kBusy = 4,
    kRetriesExhausted = 5,
    kCanceled = 6,
};

// Verification can be asked for: Windows Hello is set up and usable now.
bool supportsVerification(std::optional<int> availability);
// A verification device is there and set up, even if it is busy right now.
bool hasUsableDevice(std::optional<int> availability);
// True for a verified user; false when the user cancelled, was not recognised
// or Windows Hello cannot verify here. Throws BiometricError for a device that
// is busy and for answers this program does not know.
bool verified(int result);

} // namespace windows_hello

} // namespace orvanta
