#include "plugins/biometric/windows_hello_verifier.h"

#include "plugins/biometric/windows_runtime_abi.h"
#include "plugins/system_function.h"

#include <cstdio>
#include <memory>
#include <string>

namespace orvanta {

namespace {

using namespace winrt_abi;

template <typename Interface> struct Releaser {
    void operator()(Interface* object) const { object->Release(); }
};
template <typename Interface> using ComPointer = std::unique_ptr<Interface, Releaser<Interface>>;

// combase.dll's string and activation functions, looked up at run time: on
// systems without the Windows Runtime the verifier is simply not available.
class Runtime {
public:
    static const Runtime* get() {
        static const Runtime runtime;
        return runtime.usable() ? &runtime : nullptr;
    }

    template <typename Interface>
    ComPointer<Interface> factory(const wchar_t* className, const IID& id) const {
        HString name = createString(className);
        if (name == nullptr) {
            return nullptr;
        }
        void* result = nullptr;
        const HRESULT status = getActivationFactory_(name, id, &result);
        deleteString_(name);
        return ComPointer<Interface>(SUCCEEDED(status) ? static_cast<Interface*>(result) : nullptr);
    }

    HString createString(const std::wstring& text) const {
        HString result = nullptr;
        if (FAILED(createString_(text.c_str(), static_cast<UINT32>(text.size()), &result))) {
            return nullptr;
        }
        return result;
    }
    void deleteString(HString text) const { deleteString_(text); }

private:
    Runtime() {
        HMODULE combase = LoadLibraryW(L"combase.dll");
        getActivationFactory_ =
            win32::systemFunction<GetActivationFactory>(combase, "RoGetActivationFactory");
        createString_ = win32::systemFunction<CreateString>(combase, "WindowsCreateString");
        deleteString_ = win32::systemFunction<DeleteString>(combase, "WindowsDeleteString");
    }
    bool usable() const {
        return getActivationFactory_ != nullptr && createString_ != nullptr &&
               deleteString_ != nullptr;
    }

    using GetActivationFactory = HRESULT(WINAPI*)(HString, REFIID, void**);
    using CreateString = HRESULT(WINAPI*)(const wchar_t*, UINT32, HString*);
    using DeleteString = HRESULT(WINAPI*)(HString);
    GetActivationFactory getActivationFactory_ = nullptr;
    CreateString createString_ = nullptr;
    DeleteString deleteString_ = nullptr;
};

std::string describe(HRESULT status) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(status), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string result;
    if (length > 0) {
        const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr,
                                              0, nullptr, nullptr);
        result.resize(static_cast<std::size_t>(bytes > 0 ? bytes : 0));
        WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), result.data(), bytes,
                            nullptr, nullptr);
        while (!result.empty() && (result.back() == '\n' || result.back() == '\r' ||
                                   result.back() == ' ' || result.back() == '.')) {
            result.pop_back();
        }
    }
    LocalFree(text);
    char code[32];
    std::snprintf(code, sizeof(code), "error 0x%08lX", static_cast<unsigned long>(status));
    return result.empty() ? std::string(code) : result + " (" + code + ")";
}

std::wstring wideFromUtf8(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    const int units =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring result(static_cast<std::size_t>(units > 0 ? units : 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(),
                        units);
    return result;
}

struct Awaited {
    enum Outcome { kDone, kCanceled, kFailed, kTimedOut } outcome = kFailed;
    int value = 0;
    HRESULT error = S_OK;
};

// Waits for `operation`, at most `limit`, keeping this thread's windows
// answering: the prompt belongs to one of them, and the operation may need
// this apartment's messages. A quit message ends the wait and is put back.
Awaited await(AsyncEnumOperation* operation, std::chrono::milliseconds limit) {
    Awaited awaited;
    AsyncInfo* rawInfo = nullptr;
    if (FAILED(operation->QueryInterface(kAsyncInfoId, reinterpret_cast<void**>(&rawInfo)))) {
        return awaited;
    }
    const ComPointer<AsyncInfo> info(rawInfo);
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(limit.count());
    for (;;) {
        int status = kStarted;
        if (FAILED(info->get_Status(&status))) {
            status = kError;
        }
        if (status == kCompleted) {
            awaited.outcome = SUCCEEDED(operation->GetResults(&awaited.value)) ? Awaited::kDone
                                                                               : Awaited::kFailed;
            break;
        }
        if (status == kCanceledStatus) {
            awaited.outcome = Awaited::kCanceled;
            break;
        }
        if (status != kStarted) {
            info->get_ErrorCode(&awaited.error);
            awaited.outcome = Awaited::kFailed;
            break;
        }
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline) {
            info->Cancel();
            awaited.outcome = Awaited::kTimedOut;
            break;
        }
        const DWORD slice = static_cast<DWORD>(deadline - now < 20 ? deadline - now : 20);
        MsgWaitForMultipleObjectsEx(0, nullptr, slice, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        MSG message;
        bool quit = false;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(message.wParam));
                quit = true;
                break;
            }
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (quit) {
            info->Cancel();
            awaited.outcome = Awaited::kCanceled;
            break;
        }
    }
    info->Close();
    return awaited;
}

} // namespace

namespace windows_hello {

bool supportsVerification(std::optional<int> availability) {
    return availability == kAvailable;
}

bool hasUsableDevice(std::optional<int> availability) {
    return availability == kAvailable || availability == kDeviceBusy;
}

bool verified(int result) {
    switch (result) {
    case kVerified:
        return true;
    case kNoDevice:
    case kNotConfigured:
    case kDisabled:
    case kRetriesExhausted:
    case kCanceled:
        return false;
    case kBusy:
        throw BiometricError("Windows Hello is busy, try again in a moment");
    default:
        throw BiometricError("Windows Hello gave an unknown answer (" + std::to_string(result) +
                             ")");
    }
}

} // namespace windows_hello

WindowsHelloVerifier::WindowsHelloVerifier(std::function<HWND()> ownerWindow, Limits limits)
    : ownerWindow_(std::move(ownerWindow)), limits_(limits) {}

std::optional<int> WindowsHelloVerifier::availability() {
    const Runtime* runtime = Runtime::get();
    if (runtime == nullptr) {
        return std::nullopt;
    }
    const auto statics = runtime->factory<UserConsentVerifierStatics>(kVerifierClass, kStaticsId);
    if (!statics) {
        return std::nullopt;
    }
    AsyncEnumOperation* rawOperation = nullptr;
    if (FAILED(statics->CheckAvailabilityAsync(&rawOperation)) || rawOperation == nullptr) {
        return std::nullopt;
    }
    const ComPointer<AsyncEnumOperation> operation(rawOperation);
    const Awaited awaited = await(operation.get(), limits_.availability);
    if (awaited.outcome != Awaited::kDone) {
        return std::nullopt;
    }
    return awaited.value;
}

bool WindowsHelloVerifier::isDeviceSupported() {
    return windows_hello::supportsVerification(availability());
}

bool WindowsHelloVerifier::canCheckBiometrics() {
    return windows_hello::hasUsableDevice(availability());
}

bool WindowsHelloVerifier::authenticate(std::string_view reason,
                                        const VerificationOptions& options) {
    if (options.biometricOnly) {
        // Windows Hello always lets the user fall back to the PIN.
        throw BiometricError("Windows Hello cannot be limited to biometrics");
    }
    const Runtime* runtime = Runtime::get();
    if (runtime == nullptr) {
        return false;
    }
    HString message = runtime->createString(wideFromUtf8(reason));
    if (message == nullptr && !reason.empty()) {
        throw BiometricError("the reason text could not be handed to Windows Hello");
    }

    // A desktop program asks for its own window, so the prompt comes up in
    // front of it; without a window the prompt has no owner.
    AsyncEnumOperation* rawOperation = nullptr;
    HRESULT status = E_FAIL;
    bool runtimePresent = false;
    const HWND owner = ownerWindow_ ? ownerWindow_() : nullptr;
    if (owner != nullptr) {
        if (const auto interop =
                runtime->factory<UserConsentVerifierInterop>(kVerifierClass, kInteropId)) {
            runtimePresent = true;
            status = interop->RequestVerificationForWindowAsync(
                owner, message, kVerificationOperationId, reinterpret_cast<void**>(&rawOperation));
        }
    }
    if (!runtimePresent) {
        if (const auto statics =
                runtime->factory<UserConsentVerifierStatics>(kVerifierClass, kStaticsId)) {
            runtimePresent = true;
            status = statics->RequestVerificationAsync(message, &rawOperation);
        }
    }
    runtime->deleteString(message);
    if (!runtimePresent) {
        return false;
    }
    if (FAILED(status) || rawOperation == nullptr) {
        throw BiometricError("Windows Hello could not start: " + describe(status));
    }
    const ComPointer<AsyncEnumOperation> operation(rawOperation);
    const Awaited awaited = await(operation.get(), limits_.verification);
    switch (awaited.outcome) {
    case Awaited::kDone:
        return windows_hello::verified(awaited.value);
    case Awaited::kCanceled:
        return false;
    case Awaited::kTimedOut:
        throw BiometricError("Windows Hello did not answer in time");
    case Awaited::kFailed:
        break;
    }
    throw BiometricError(describe(FAILED(awaited.error) ? awaited.error : E_FAIL));
}

} // namespace orvanta
