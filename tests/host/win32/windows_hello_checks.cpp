// The Windows Hello verifier: how its answers map to the sign-in screen's, and
// that a system without the verifier class (Wine) answers "not available"
// instead of failing or hanging.
#include "plugins/biometric/windows_hello_verifier.h"
#include "plugins/system_function.h"
#include "tests/host/win32/checks.h"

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

// Where the Windows Runtime looks for the verifier class.
constexpr const wchar_t* kClassKey = L"Software\\Microsoft\\WindowsRuntime\\ActivatableClassId"
                                     L"\\Windows.Security.Credentials.UI.UserConsentVerifier";

void notAvailable(const std::vector<std::string>&) {
    // As on Wine: no verifier class, not even the stand-in of an earlier run.
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, kClassKey);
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

// Names the stand-in DLL beside this program as the verifier class, for as
// long as the object lives.
class FakeVerifierClass {
public:
    FakeVerifierClass() {
        wchar_t path[MAX_PATH];
        GetModuleFileNameW(nullptr, path, MAX_PATH);
        std::wstring dll(path);
        dll = dll.substr(0, dll.find_last_of(L'\\') + 1) + L"fake_user_consent_verifier.dll";
        const DWORD inProcess = 0;
        CHECK_EQ(RegSetKeyValueW(HKEY_LOCAL_MACHINE, kClassKey, L"ActivationType", REG_DWORD,
                                 &inProcess, sizeof(inProcess)),
                 ERROR_SUCCESS);
        CHECK_EQ(RegSetKeyValueW(HKEY_LOCAL_MACHINE, kClassKey, L"DllPath", REG_SZ, dll.c_str(),
                                 static_cast<DWORD>((dll.size() + 1) * sizeof(wchar_t))),
                 ERROR_SUCCESS);
    }
    ~FakeVerifierClass() { RegDeleteTreeW(HKEY_LOCAL_MACHINE, kClassKey); }

    template <typename Result> Result ask(const char* name) const {
        HMODULE dll = GetModuleHandleW(L"fake_user_consent_verifier.dll");
        const auto function = win32::systemFunction<Result (*)()>(dll, name);
        CHECK(function != nullptr);
        return function != nullptr ? function() : Result{};
    }
};

void answer(const char* availability, const char* result) {
    _putenv_s("ORVANTA_FAKE_HELLO_AVAILABILITY", availability);
    _putenv_s("ORVANTA_FAKE_HELLO_RESULT", result);
}

// Short limits: the stand-in's "pending" never answers.
const WindowsHelloLimits kShortLimits{std::chrono::milliseconds(300),
                                      std::chrono::milliseconds(300)};

void availabilityAnswers() {
    struct Case {
        const char* answer;
        bool supported;
        bool usableDevice;
    };
    const Case cases[] = {
        {"0", true, true},       {"1", false, false},      {"2", false, false},
        {"3", false, false},     {"4", false, true},       {"pending", false, false},
        {"error", false, false}, {"refuse", false, false},
    };
    for (const Case& c : cases) {
        answer(c.answer, "0");
        WindowsHelloVerifier verifier({}, kShortLimits);
        CHECK_EQ(verifier.isDeviceSupported(), c.supported);
        CHECK_EQ(verifier.canCheckBiometrics(), c.usableDevice);
    }
}

void verificationAnswers(const FakeVerifierClass& fake, HWND owner) {
    struct Case {
        const char* answer;
        bool verifiedUser;
        const char* error; // text the error must hold, or nothing
    };
    const Case cases[] = {
        {"0", true, nullptr},
        {"6", false, nullptr}, // cancelled
        {"5", false, nullptr}, // not recognised, retries used up
        {"1", false, nullptr}, // no device after all
        {"4", false, "Windows Hello is busy"},
        {"9", false, "Windows Hello gave an unknown answer"},
        {"error", false, "(error 0x80070005)"},
        {"refuse", false, "Windows Hello could not start"},
        {"pending", false, "Windows Hello did not answer in time"},
    };
    for (const bool withOwner : {true, false}) {
        for (const Case& c : cases) {
            answer("0", c.answer);
            const int cancelsBefore = fake.ask<int>("fakeHelloCancels");
            WindowsHelloVerifier verifier(withOwner
                                              ? std::function<HWND()>([owner] { return owner; })
                                              : std::function<HWND()>(),
                                          kShortLimits);
            bool verifiedUser = false;
            std::string error;
            try {
                verifiedUser = verifier.authenticate("Unlock Orvanta 🔒", VerificationOptions{});
            } catch (const BiometricError& failure) {
                error = failure.what();
            }
            CHECK_EQ(verifiedUser, c.verifiedUser);
            if (c.error == nullptr) {
                CHECK_EQ(error, std::string());
            } else {
                CHECK(error.find(c.error) != std::string::npos);
            }
            CHECK(fake.ask<const wchar_t*>("fakeHelloLastReason") ==
                  std::wstring(L"Unlock Orvanta \xD83D\xDD12"));
            // The prompt belongs to the program's window when there is one.
            CHECK(fake.ask<HWND>("fakeHelloLastOwner") == (withOwner ? owner : nullptr));
            // A prompt nobody answered in time is withdrawn.
            const bool pending = std::string(c.answer) == "pending";
            CHECK_EQ(fake.ask<int>("fakeHelloCancels") - cancelsBefore, pending ? 1 : 0);
        }
    }
}

// The verifier against a stand-in of the runtime class: each answer Windows
// can give, failures of the request and of the operation, and no answer.
void standIn(const std::vector<std::string>&) {
    FakeVerifierClass fake;
    HWND owner = CreateWindowW(L"STATIC", L"owner", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
    availabilityAnswers();
    CHECK(GetModuleHandleW(L"fake_user_consent_verifier.dll") != nullptr);
    if (GetModuleHandleW(L"fake_user_consent_verifier.dll") != nullptr) {
        verificationAnswers(fake, owner);
    }
    DestroyWindow(owner);
}

} // namespace
} // namespace orvanta

int main(int argc, char** argv) {
    return orvanta::checks::runGroup(argc, argv,
                                     {
                                         {"outcomes", orvanta::outcomes},
                                         {"not-available", orvanta::notAvailable},
                                         {"stand-in", orvanta::standIn},
                                     });
}
