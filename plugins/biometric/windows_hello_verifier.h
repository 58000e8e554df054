#pragma once

#include "app/platform/biometric_verifier.h"

// <windows.h> goes first: the other Windows headers build on it.
// clang-format off
#include <windows.h>
#include <unknwn.h>
// clang-format on

#include <chrono>
#include <functional>
#include <memory>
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
//
// Each question is asked and waited for on a thread of its own, so the thread
// that asks never waits; the answer comes back to that thread as a window
// message, which its message loop (the program's, or Qt's) dispatches. Ask
// from one thread only.
class WindowsHelloVerifier final : public BiometricVerifier {
public:
    using Limits = WindowsHelloLimits;

    // `ownerWindow` gives the window the prompt belongs to when it is asked;
    // without one the prompt has no owner.
    explicit WindowsHelloVerifier(std::function<HWND()> ownerWindow = {}, Limits limits = {});
    // Withdraws the prompts still open and waits for their threads; their
    // answers are not given.
    ~WindowsHelloVerifier() override;

    WindowsHelloVerifier(const WindowsHelloVerifier&) = delete;
    WindowsHelloVerifier& operator=(const WindowsHelloVerifier&) = delete;

    void checkSupport(SupportCallback done) override;
    void authenticate(std::string_view reason, const VerificationOptions& options,
                      VerificationCallback done) override;

private:
    class Answers;
    Answers& answers();

    std::function<HWND()> ownerWindow_;
    Limits limits_;
    std::unique_ptr<Answers> answers_;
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

// What the device can do, from the availability answer (nothing when the
// question could not be asked or answered in time). Verification can be asked
// for when Windows Hello is set up and usable now; a device that is busy right
// now still counts as usable hardware.
BiometricSupport supportFrom(std::optional<int> availability);
// Verified for a verified user; declined when the user cancelled, was not
// recognised or Windows Hello cannot verify here; failed for a device that is
// busy and for answers this program does not know.
VerificationOutcome outcomeOf(int result);

} // namespace windows_hello

} // namespace orvanta
