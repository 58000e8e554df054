#pragma once

// The few Windows Runtime interfaces Windows Hello needs, declared from their
// published binary layout, since the mingw-w64 headers lack them:
// IInspectable's three methods follow IUnknown's, and each interface's own
// methods follow in declaration order.
//
// They live in a named namespace on purpose. Their implementations are in
// Windows, not in this program; in an anonymous namespace the compiler may
// conclude that no class implements them and treat every call as unreachable.
// clang-format off
#include <windows.h>
#include <unknwn.h>
// clang-format on

namespace orvanta::winrt_abi {

using HString = struct OrvantaHStringTag*;

struct Inspectable : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetIids(ULONG* count, IID** iids) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetRuntimeClassName(HString* name) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetTrustLevel(int* level) = 0;
};

// Windows.Foundation.IAsyncInfo.
struct AsyncInfo : Inspectable {
    virtual HRESULT STDMETHODCALLTYPE get_Id(UINT32* id) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Status(int* status) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ErrorCode(HRESULT* error) = 0;
    virtual HRESULT STDMETHODCALLTYPE Cancel() = 0;
    virtual HRESULT STDMETHODCALLTYPE Close() = 0;
};
constexpr IID kAsyncInfoId = {0x00000036, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
enum AsyncStatus : int { kStarted = 0, kCompleted = 1, kCanceledStatus = 2, kError = 3 };

// Windows.Foundation.IAsyncOperation<T> for an enumeration T (a 32-bit value).
struct AsyncEnumOperation : Inspectable {
    virtual HRESULT STDMETHODCALLTYPE put_Completed(IUnknown* handler) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Completed(IUnknown** handler) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetResults(int* result) = 0;
};
// IAsyncOperation<UserConsentVerificationResult>.
constexpr IID kVerificationOperationId = {
    0xFD596FFD, 0x2318, 0x558F, {0x9D, 0xBE, 0xD2, 0x1D, 0xF4, 0x37, 0x64, 0xA5}};

// Windows.Security.Credentials.UI.IUserConsentVerifierStatics.
struct UserConsentVerifierStatics : Inspectable {
    virtual HRESULT STDMETHODCALLTYPE CheckAvailabilityAsync(AsyncEnumOperation** operation) = 0;
    virtual HRESULT STDMETHODCALLTYPE RequestVerificationAsync(HString message,
                                                               AsyncEnumOperation** operation) = 0;
};
constexpr IID kStaticsId = {
    0xAF4F3F91, 0x564C, 0x4DDC, {0xB8, 0xB5, 0x97, 0x34, 0x47, 0x62, 0x7C, 0x65}};

// IUserConsentVerifierInterop: the prompt for a desktop window.
struct UserConsentVerifierInterop : Inspectable {
    virtual HRESULT STDMETHODCALLTYPE RequestVerificationForWindowAsync(HWND window,
                                                                        HString message,
                                                                        REFIID operationId,
                                                                        void** operation) = 0;
};
constexpr IID kInteropId = {
    0x39E050C3, 0x4E74, 0x441A, {0x8D, 0xC0, 0xB8, 0x11, 0x04, 0xDF, 0x94, 0x9C}};

constexpr const wchar_t* kVerifierClass = L"Windows.Security.Credentials.UI.UserConsentVerifier";

// IActivationFactory, which every runtime class's factory implements.
struct ActivationFactory : Inspectable {
    virtual HRESULT STDMETHODCALLTYPE ActivateInstance(Inspectable** instance) = 0;
};
constexpr IID kActivationFactoryId = {0x00000035, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

} // namespace orvanta::winrt_abi
