// The Windows Hello verifier: how its answers map to the sign-in screen's, and
// that a system without the verifier class (Wine) answers "not available"
// instead of failing or hanging.
#include "plugins/biometric/windows_hello_verifier.h"
#include "tests/host/win32/checks.h"

#include <objbase.h>

namespace orvanta {
namespace {

using namespace windows_hello;

void outcomes(const std::vector<std::string>&) {
    struct AvailabilityCase {
        std::optional<int> availability;
        bool supported;
        bool usableDevice;
    };
    const AvailabilityCase availabilityCases[] = {
        {kAvailable, true, true},
        {kDeviceBusy, false, true},
        {kDeviceNotPresent, false, false},
        {kNotConfiguredForUser, false, false},
        {kDisabledByPolicy, false, false},
        {std::nullopt, false, false}, // the question failed
        {42, false, false},
    };
    for (const AvailabilityCase& c : availabilityCases) {
        CHECK_EQ(supportsVerification(c.availability), c.supported);
        CHECK_EQ(hasUsableDevice(c.availability), c.usableDevice);
    }

    CHECK(verified(kVerified));
    for (const int declined : {int(kNoDevice), int(kNotConfigured), int(kDisabled),
                               int(kRetriesExhausted), int(kCanceled)}) {
        CHECK(!verified(declined));
    }
    for (const int failure : {int(kBusy), 7, -1}) {
        bool thrown = false;
        try {
            verified(failure);
        } catch (const BiometricError& error) {
            thrown = std::string(error.what()).find("Windows Hello") == 0;
        }
        CHECK(thrown);
    }
}

void notAvailable(const std::vector<std::string>&) {
    HWND owner = CreateWindowW(L"STATIC", L"owner", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
    CHECK(owner != nullptr);
    for (const bool withOwner : {false, true}) {
        WindowsHelloVerifier verifier(withOwner ? std::function<HWND()>([owner] { return owner; })
                                                : std::function<HWND()>());
        CHECK(!verifier.isDeviceSupported());
        CHECK(!verifier.canCheckBiometrics());
        bool verifiedUser = true;
        bool thrown = false;
        try {
            verifiedUser = verifier.authenticate("Unlock Orvanta", VerificationOptions{});
        } catch (const BiometricError&) {
            thrown = true;
        }
        CHECK(!thrown);
        CHECK(!verifiedUser);
    }
    DestroyWindow(owner);

    // Windows Hello always offers the PIN, so it cannot promise biometrics only.
    WindowsHelloVerifier verifier;
    VerificationOptions biometricOnly;
    biometricOnly.biometricOnly = true;
    bool thrown = false;
    try {
        verifier.authenticate("Unlock Orvanta", biometricOnly);
    } catch (const BiometricError&) {
        thrown = true;
    }
    CHECK(thrown);
}

} // namespace
} // namespace orvanta

int main(int argc, char** argv) {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const int result = orvanta::checks::runGroup(argc, argv,
                                                 {
                                                     {"outcomes", orvanta::outcomes},
                                                     {"not-available", orvanta::notAvailable},
                                                 });
    CoUninitialize();
    return result;
}
