// A stand-in for Windows' user-consent verifier class, built as a DLL that
// Wine's Windows Runtime activates when the registry names it. It answers as
// the environment says, so that the verifier's requests, waits and error
// handling run against a live activation:
//   ORVANTA_FAKE_HELLO_AVAILABILITY, ORVANTA_FAKE_HELLO_RESULT: a number to
//   answer with, "pending" (no answer until cancelled or given later with
//   fakeHelloAnswerPending), "error" (the operation fails) or "refuse" (the
//   request itself fails).
// Exported functions tell the tests what the verifier asked. The verifier asks
// and waits on threads of its own, so what they share is atomic or written
// before the verifier hands its answer over.
#include "plugins/biometric/windows_runtime_abi.h"

#include <atomic>
#include <cstdlib>
#include <string>

namespace {

using namespace orvanta::winrt_abi;

constexpr IID kUnknownId = {0x00000000, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr IID kInspectableId = {
    0xAF86E2E0, 0xB12D, 0x4C6A, {0x9C, 0x5A, 0xD7, 0xAA, 0x65, 0x10, 0x1E, 0x90}};

std::atomic<int> cancels{0};
// The answer that pending operations give from now on; -1 for none yet.
std::atomic<int> latePendingAnswer{-1};
std::wstring lastReason;
HWND lastOwner = nullptr;

std::wstring setting(const wchar_t* name) {
    wchar_t value[64] = {};
    const DWORD length = GetEnvironmentVariableW(name, value, 64);
    return length > 0 && length < 64 ? std::wstring(value, length) : std::wstring();
}

std::wstring text(HString string) {
    using RawBuffer = const wchar_t*(WINAPI*)(HString, UINT32*);
    const auto raw = reinterpret_cast<RawBuffer>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"combase.dll"), "WindowsGetStringRawBuffer")));
    UINT32 length = 0;
    const wchar_t* buffer = raw != nullptr ? raw(string, &length) : nullptr;
    return buffer != nullptr ? std::wstring(buffer, length) : std::wstring();
}

class Operation final : public AsyncEnumOperation, public AsyncInfo {
public:
    explicit Operation(const std::wstring& answer) {
        if (answer == L"pending") {
            status_ = 0;
        } else if (answer == L"error") {
            status_ = 3;
        } else {
            status_ = 1;
            value_ = std::wcstol(answer.c_str(), nullptr, 10);
        }
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (id == kUnknownId || id == kInspectableId || id == kVerificationOperationId) {
            *object = static_cast<AsyncEnumOperation*>(this);
        } else if (id == kAsyncInfoId) {
            *object = static_cast<AsyncInfo*>(this);
        } else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0) {
            delete this;
        }
        return left;
    }
    HRESULT STDMETHODCALLTYPE GetIids(ULONG*, IID**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetRuntimeClassName(HString*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTrustLevel(int*) override { return E_NOTIMPL; }

    HRESULT STDMETHODCALLTYPE put_Completed(IUnknown*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Completed(IUnknown**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetResults(int* result) override {
        if (status_ != 1) {
            return E_FAIL;
        }
        *result = value_;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE get_Id(UINT32* id) override {
        *id = 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Status(int* status) override {
        const int late = latePendingAnswer.load();
        if (status_ == 0 && late >= 0) {
            status_ = 1;
            value_ = late;
        }
        *status = status_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_ErrorCode(HRESULT* error) override {
        *error = status_ == 3 ? E_ACCESSDENIED : S_OK;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Cancel() override {
        ++cancels;
        if (status_ == 0) {
            status_ = 2;
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Close() override { return S_OK; }

private:
    ULONG references_ = 1;
    int status_ = 0;
    int value_ = 0;
};

HRESULT answer(const wchar_t* settingName, AsyncEnumOperation** operation) {
    const std::wstring configured = setting(settingName);
    if (configured == L"refuse") {
        *operation = nullptr;
        return E_ACCESSDENIED;
    }
    *operation = new Operation(configured);
    return S_OK;
}

class Factory final : public ActivationFactory,
                      public UserConsentVerifierStatics,
                      public UserConsentVerifierInterop {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (id == kUnknownId || id == kInspectableId || id == kActivationFactoryId) {
            *object = static_cast<ActivationFactory*>(this);
        } else if (id == kStaticsId) {
            *object = static_cast<UserConsentVerifierStatics*>(this);
        } else if (id == kInteropId) {
            *object = static_cast<UserConsentVerifierInterop*>(this);
        } else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        return S_OK;
    }
    // One factory for the life of the DLL.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetIids(ULONG*, IID**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetRuntimeClassName(HString*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTrustLevel(int*) override { return E_NOTIMPL; }

    HRESULT STDMETHODCALLTYPE ActivateInstance(Inspectable**) override { return E_NOTIMPL; }

    HRESULT STDMETHODCALLTYPE CheckAvailabilityAsync(AsyncEnumOperation** operation) override {
        return answer(L"ORVANTA_FAKE_HELLO_AVAILABILITY", operation);
    }
    HRESULT STDMETHODCALLTYPE RequestVerificationAsync(HString message,
                                                       AsyncEnumOperation** operation) override {
        lastReason = text(message);
        lastOwner = nullptr;
        return answer(L"ORVANTA_FAKE_HELLO_RESULT", operation);
    }
    HRESULT STDMETHODCALLTYPE RequestVerificationForWindowAsync(HWND window, HString message,
                                                                REFIID operationId,
                                                                void** operation) override {
        if (operationId != kVerificationOperationId) {
            return E_NOINTERFACE;
        }
        lastReason = text(message);
        lastOwner = window;
        return answer(L"ORVANTA_FAKE_HELLO_RESULT",
                      reinterpret_cast<AsyncEnumOperation**>(operation));
    }
};

Factory factory;

} // namespace

extern "C" {

__declspec(dllexport) HRESULT WINAPI DllGetActivationFactory(HString, ActivationFactory** result) {
    // Wine's activation frees the library once it has the factory; Windows
    // keeps it. Pinned, the factory stays valid as it would on Windows.
    HMODULE self = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                       reinterpret_cast<const wchar_t*>(&factory), &self);
    *result = &factory;
    return S_OK;
}

__declspec(dllexport) int fakeHelloCancels() {
    return cancels.load();
}
// Operations that are pending, and those started later with "pending", answer
// `result` from now on; -1 keeps them pending.
__declspec(dllexport) void fakeHelloAnswerPending(int result) {
    latePendingAnswer.store(result);
}
__declspec(dllexport) const wchar_t* fakeHelloLastReason() {
    return lastReason.c_str();
}
__declspec(dllexport) HWND fakeHelloLastOwner() {
    return lastOwner;
}
}
