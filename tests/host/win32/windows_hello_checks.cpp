// The Windows Hello verifier: how its answers map to the sign-in screen's,
// that a system without the verifier class (Wine) answers "not available"
// instead of failing or hanging, and that every answer comes back later, to
// the thread that asked, through that thread's message loop.
#include "plugins/biometric/windows_hello_verifier.h"
#include "plugins/system_function.h"
#include "tests/host/win32/checks.h"

#include <memory>

namespace orvanta {
namespace {

using namespace windows_hello;

const char* statusName(VerificationOutcome::Status status) {
    switch (status) {
    case VerificationOutcome::Status::Verified:
        return "verified";
    case VerificationOutcome::Status::Declined:
        return "declined";
    case VerificationOutcome::Status::Failed:
        return "failed";
    }
    return "?";
}

// Runs this thread's message loop, as the program's does, until `finished`
// says so or `limit` has passed. False when time ran out.
template <typename Finished> bool runMessagesUntil(Finished finished, DWORD limit = 20'000) {
    const ULONGLONG deadline = GetTickCount64() + limit;
    while (!finished()) {
        if (GetTickCount64() >= deadline) {
            return false;
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return true;
}

void runMessagesFor(DWORD milliseconds) {
    runMessagesUntil([] { return false; }, milliseconds);
}

// Where an answer went: what it was, how often it came and on which thread.
template <typename Answer> struct Received {
    std::optional<Answer> answer;
    int calls = 0;
    DWORD thread = 0;

    std::function<void(Answer)> callback() {
        return [this](Answer given) {
            answer = std::move(given);
            ++calls;
            thread = GetCurrentThreadId();
        };
    }
};

// Asks, checks that the question returned before its answer, and waits for the
// answer through the message loop.
template <typename Answer, typename Ask> Answer askAndWait(Ask ask) {
    Received<Answer> received;
    ask(received.callback());
    CHECK(!received.answer.has_value());
    CHECK(runMessagesUntil([&] { return received.answer.has_value(); }));
    CHECK_EQ(received.calls, 1);
    CHECK_EQ(received.thread, GetCurrentThreadId());
    return received.answer.value_or(Answer{});
}

BiometricSupport supportOf(WindowsHelloVerifier& verifier) {
    return askAndWait<BiometricSupport>(
        [&](BiometricVerifier::SupportCallback done) { verifier.checkSupport(std::move(done)); });
}

VerificationOutcome verification(WindowsHelloVerifier& verifier, const char* reason,
                                 const VerificationOptions& options = {}) {
    return askAndWait<VerificationOutcome>([&](BiometricVerifier::VerificationCallback done) {
        verifier.authenticate(reason, options, std::move(done));
    });
}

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
        const BiometricSupport support = supportFrom(c.availability);
        CHECK_EQ(support.deviceSupported, c.supported);
        CHECK_EQ(support.biometricsUsable, c.usableDevice);
    }

    CHECK_EQ(std::string(statusName(outcomeOf(kVerified).status)), "verified");
    for (const int declined : {int(kNoDevice), int(kNotConfigured), int(kDisabled),
                               int(kRetriesExhausted), int(kCanceled)}) {
        CHECK_EQ(std::string(statusName(outcomeOf(declined).status)), "declined");
    }
    for (const int failure : {int(kBusy), 7, -1}) {
        const VerificationOutcome outcome = outcomeOf(failure);
        CHECK_EQ(std::string(statusName(outcome.status)), "failed");
        CHECK(outcome.error.find("Windows Hello") == 0);
    }
}

// Where the Windows Runtime looks for the verifier class.
constexpr const wchar_t* kClassKey = L"Software\\Microsoft\\WindowsRuntime\\ActivatableClassId"
                                     L"\\Windows.Security.Credentials.UI.UserConsentVerifier";

HWND makeOwnerWindow() {
    return CreateWindowW(L"STATIC", L"owner", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
}

std::function<HWND()> ownedBy(HWND owner) {
    return owner != nullptr ? std::function<HWND()>([owner] { return owner; })
                            : std::function<HWND()>();
}

void notAvailable(const std::vector<std::string>&) {
    // As on Wine: no verifier class, not even the stand-in of an earlier run.
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, kClassKey);
    HWND owner = makeOwnerWindow();
    CHECK(owner != nullptr);
    for (const HWND prompting : {HWND(nullptr), owner}) {
        WindowsHelloVerifier verifier(ownedBy(prompting));
        const BiometricSupport support = supportOf(verifier);
        CHECK(!support.deviceSupported);
        CHECK(!support.biometricsUsable);
        const VerificationOutcome outcome = verification(verifier, "Unlock Orvanta");
        CHECK_EQ(std::string(statusName(outcome.status)), "declined");
    }
    DestroyWindow(owner);

    // Windows Hello always offers the PIN, so it cannot promise biometrics only.
    WindowsHelloVerifier verifier;
    VerificationOptions biometricOnly;
    biometricOnly.biometricOnly = true;
    const VerificationOutcome outcome = verification(verifier, "Unlock Orvanta", biometricOnly);
    CHECK_EQ(std::string(statusName(outcome.status)), "failed");
    CHECK(outcome.error.find("biometrics") != std::string::npos);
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

    static bool loaded() { return GetModuleHandleW(L"fake_user_consent_verifier.dll") != nullptr; }

    template <typename Result, typename... Arguments>
    Result call(const char* name, Arguments... arguments) const {
        HMODULE dll = GetModuleHandleW(L"fake_user_consent_verifier.dll");
        const auto function = win32::systemFunction<Result (*)(Arguments...)>(dll, name);
        CHECK(function != nullptr);
        return function != nullptr ? function(arguments...) : Result();
    }
    int cancels() const { return call<int>("fakeHelloCancels"); }
};

void answer(const char* availability, const char* result) {
    _putenv_s("ORVANTA_FAKE_HELLO_AVAILABILITY", availability);
    _putenv_s("ORVANTA_FAKE_HELLO_RESULT", result);
}

// Short limits: the stand-in's "pending" never answers unless told to.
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
        const BiometricSupport support = supportOf(verifier);
        CHECK_EQ(support.deviceSupported, c.supported);
        CHECK_EQ(support.biometricsUsable, c.usableDevice);
    }
}

void verificationAnswers(const FakeVerifierClass& fake, HWND owner) {
    struct Case {
        const char* answer;
        const char* status;
        const char* error; // text the error must hold, or nothing
    };
    const Case cases[] = {
        {"0", "verified", nullptr},
        {"6", "declined", nullptr}, // cancelled
        {"5", "declined", nullptr}, // not recognised, retries used up
        {"1", "declined", nullptr}, // no device after all
        {"4", "failed", "Windows Hello is busy"},
        {"9", "failed", "Windows Hello gave an unknown answer"},
        {"error", "failed", "(error 0x80070005)"},
        {"refuse", "failed", "Windows Hello could not start"},
        {"pending", "failed", "Windows Hello did not answer in time"},
    };
    for (const HWND prompting : {owner, HWND(nullptr)}) {
        for (const Case& c : cases) {
            answer("0", c.answer);
            const int cancelsBefore = fake.cancels();
            WindowsHelloVerifier verifier(ownedBy(prompting), kShortLimits);
            const VerificationOutcome outcome = verification(verifier, "Unlock Orvanta 🔒");
            CHECK_EQ(std::string(statusName(outcome.status)), std::string(c.status));
            if (c.error == nullptr) {
                CHECK_EQ(outcome.error, std::string());
            } else {
                CHECK(outcome.error.find(c.error) != std::string::npos);
            }
            CHECK(fake.call<const wchar_t*>("fakeHelloLastReason") ==
                  std::wstring(L"Unlock Orvanta \xD83D\xDD12"));
            // The prompt belongs to the program's window when there is one.
            CHECK(fake.call<HWND>("fakeHelloLastOwner") == prompting);
            // A prompt nobody answered in time is withdrawn.
            const bool pending = std::string(c.answer) == "pending";
            CHECK_EQ(fake.cancels() - cancelsBefore, pending ? 1 : 0);
        }
    }
}

// The user takes their time: the thread that asked goes on with its messages
// meanwhile, and the answer comes when the user gives it.
void anAnswerGivenLater(const FakeVerifierClass& fake, HWND owner) {
    answer("0", "pending");
    WindowsHelloVerifier verifier(ownedBy(owner));
    Received<VerificationOutcome> received;
    verifier.authenticate("Unlock Orvanta", {}, received.callback());

    runMessagesFor(200);
    CHECK(!received.answer.has_value());

    fake.call<void>("fakeHelloAnswerPending", int(kVerified));
    CHECK(runMessagesUntil([&] { return received.answer.has_value(); }));
    fake.call<void>("fakeHelloAnswerPending", -1);
    CHECK_EQ(received.calls, 1);
    CHECK_EQ(received.thread, GetCurrentThreadId());
    CHECK_EQ(std::string(statusName(received.answer.value_or(VerificationOutcome{}).status)),
             "verified");
}

// A verifier that goes away with a prompt open withdraws the prompt and never
// answers, even when the user does.
void withdrawnWithTheVerifier(const FakeVerifierClass& fake, HWND owner) {
    answer("0", "pending");
    const int cancelsBefore = fake.cancels();
    Received<VerificationOutcome> received;
    Received<BiometricSupport> support;
    {
        auto verifier = std::make_unique<WindowsHelloVerifier>(ownedBy(owner));
        verifier->authenticate("Unlock Orvanta", {}, received.callback());
        runMessagesFor(100);
        answer("pending", "pending");
        verifier->checkSupport(support.callback());
        runMessagesFor(100);
    }
    CHECK_EQ(fake.cancels() - cancelsBefore, 2);
    fake.call<void>("fakeHelloAnswerPending", int(kVerified));
    runMessagesFor(300);
    fake.call<void>("fakeHelloAnswerPending", -1);
    CHECK_EQ(received.calls, 0);
    CHECK_EQ(support.calls, 0);
}

// The verifier against a stand-in of the runtime class: each answer Windows
// can give, failures of the request and of the operation, no answer, a late
// answer, and a verifier that is gone before the answer.
void standIn(const std::vector<std::string>&) {
    FakeVerifierClass fake;
    HWND owner = makeOwnerWindow();
    availabilityAnswers();
    CHECK(FakeVerifierClass::loaded());
    if (FakeVerifierClass::loaded()) {
        verificationAnswers(fake, owner);
        anAnswerGivenLater(fake, owner);
        withdrawnWithTheVerifier(fake, owner);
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
