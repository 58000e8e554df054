/*
 * Implements a Windows Hello verifier on the raw Windows Runtime interfaces, with combase.dll's
 * functions looked up at run time. Each request from checkSupport or authenticate goes through
 * Answers::ask, which runs the work on a new thread in the multi-threaded apartment. On that
 * thread, await polls the async operation until it completes, is canceled, fails, passes its
 * deadline or is withdrawn. The worker then posts its request id to a message-only window on the
 * asking thread, whose procedure joins the worker and hands the answer to the callback there.
 * Destroying Answers signals every open request's withdraw event and joins their threads.
 */
#include "plugins/biometric/windows_hello_verifier.h"

#include "plugins/biometric/windows_runtime_abi.h"
#include "plugins/system_function.h"

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

namespace orvanta {

namespace {

using namespace winrt_abi;

template <typename Interface> struct Releaser {
    // Gives back exactly the one reference that a factory, QueryInterface or async call handed
    // out, so each ComPointer owns one reference.
    void operator()(Interface* object) const { object->Release(); }
};
template <typename Interface> using ComPointer = std::unique_ptr<Interface, Releaser<Interface>>;

// combase.dll's string and activation functions, looked up at run time: on
// systems without the Windows Runtime the verifier is simply not available.
class Runtime {
public:
    static const Runtime* get() {
        // A function-local static is built once, even with several worker threads racing, and then
        // shared. The result is nullptr whenever any of the three functions is missing.
        static const Runtime runtime;
        return runtime.usable() ? &runtime : nullptr;
    }

    template <typename Interface>
    ComPointer<Interface> factory(const wchar_t* className, const IID& id) const {
        // The class name exists as an HSTRING only for the activation call and is deleted right
        // after it, whether that call succeeded or not.
        HString name = createString(className);
        if (name == nullptr) {
            return nullptr;
        }
        void* result = nullptr;
        const HRESULT status = getActivationFactory_(name, id, &result);
        deleteString_(name);
        // On failure the output pointer is ignored and the ComPointer is empty.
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
        // The module is never freed here, so the three looked-up pointers stay valid for as long
        // as the static Runtime lives.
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
    // FORMAT_MESSAGE_ALLOCATE_BUFFER makes Windows allocate the text and store its address through
    // the pointer passed, hence the cast; LocalFree releases it below.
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
        // System messages end in a period and a line break. For example, "Text.\r\n" with status
        // 0x80004005 becomes "Text (error 0x80004005)".
        while (!result.empty() && (result.back() == '\n' || result.back() == '\r' ||
                                   result.back() == ' ' || result.back() == '.')) {
            result.pop_back();
        }
    }
    LocalFree(text);
    char code[32];
    // Zero-padded to eight hex digits, so every status prints at full HRESULT width.
    std::snprintf(code, sizeof(code), "error 0x%08lX", static_cast<unsigned long>(status));
    return result.empty() ? std::string(code) : result + " (" + code + ")";
}

std::wstring wideFromUtf8(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    const int units =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    // A failed size query gives 0 units and so an empty result.
    std::wstring result(static_cast<std::size_t>(units > 0 ? units : 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(),
                        units);
    return result;
}

struct Awaited {
    // kFailed is the default, so an early return from await reports a failure.
    enum Outcome { kDone, kCanceled, kFailed, kTimedOut } outcome = kFailed;
    int value = 0;
    HRESULT error = S_OK;
};

// Waits for `operation`, at most `limit`, on a thread of the multi-threaded
// apartment, which needs no messages for the operation to go on. The prompt
// is withdrawn when `withdrawn` is set, and when nobody answered in time.
Awaited await(AsyncEnumOperation* operation, std::chrono::milliseconds limit, HANDLE withdrawn) {
    Awaited awaited;
    AsyncInfo* rawInfo = nullptr;
    // Status, error code, Cancel and Close all come from the AsyncInfo interface of the same
    // object.
    if (FAILED(operation->QueryInterface(kAsyncInfoId, reinterpret_cast<void**>(&rawInfo)))) {
        return awaited;
    }
    const ComPointer<AsyncInfo> info(rawInfo);
    // GetTickCount64 does not wrap in practice, so this deadline comparison holds for any limit.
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
        // Any other status, including kError from a failed status query, ends as a failure; the
        // error code is kept for describe.
        if (status != kStarted) {
            info->get_ErrorCode(&awaited.error);
            awaited.outcome = Awaited::kFailed;
            break;
        }
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline) {
            // The operation is asked to stop, which withdraws the prompt; the loop does not wait
            // for that to finish.
            info->Cancel();
            awaited.outcome = Awaited::kTimedOut;
            break;
        }
        // The operation tells nobody when it is done unless given a handler;
        // asking now and then is enough for an answer a person gives.
        const DWORD slice = static_cast<DWORD>(deadline - now < 20 ? deadline - now : 20);
        // The wait doubles as the pause between polls, and a set withdraw event cuts it short.
        if (WaitForSingleObject(withdrawn, slice) == WAIT_OBJECT_0) {
            info->Cancel();
            awaited.outcome = Awaited::kCanceled;
            break;
        }
    }
    // Reached on every path out of the loop, whatever the outcome.
    info->Close();
    return awaited;
}

// Nothing when the question could not be asked or answered in time.
std::optional<int> availability(std::chrono::milliseconds limit, HANDLE withdrawn) {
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
    const Awaited awaited = await(operation.get(), limit, withdrawn);
    // A cancel, a timeout and a failure all count as no answer.
    if (awaited.outcome != Awaited::kDone) {
        return std::nullopt;
    }
    return awaited.value;
}

VerificationOutcome verify(HWND owner, const std::wstring& reason, std::chrono::milliseconds limit,
                           HANDLE withdrawn) {
    const Runtime* runtime = Runtime::get();
    if (runtime == nullptr) {
        return VerificationOutcome::declined();
    }
    HString message = runtime->createString(reason);
    // An empty reason gives a null handle, which the Windows Runtime treats as the empty string,
    // so only a null for non-empty text is a failure.
    if (message == nullptr && !reason.empty()) {
        return VerificationOutcome::failed("the reason text could not be handed to Windows Hello");
    }

    // A desktop program asks for its own window, so the prompt comes up in
    // front of it; without a window the prompt has no owner.
    AsyncEnumOperation* rawOperation = nullptr;
    HRESULT status = E_FAIL;
    bool runtimePresent = false;
    // The interop factory takes the owner window and returns the operation through void** under
    // the operation's IID.
    if (owner != nullptr) {
        if (const auto interop =
                runtime->factory<UserConsentVerifierInterop>(kVerifierClass, kInteropId)) {
            runtimePresent = true;
            status = interop->RequestVerificationForWindowAsync(
                owner, message, kVerificationOperationId, reinterpret_cast<void**>(&rawOperation));
        }
    }
    // The plain statics call is used when there is no owner or when the interop factory could not
    // be obtained.
    if (!runtimePresent) {
        if (const auto statics =
                runtime->factory<UserConsentVerifierStatics>(kVerifierClass, kStaticsId)) {
            runtimePresent = true;
            status = statics->RequestVerificationAsync(message, &rawOperation);
        }
    }
    // Freed once both calls have had their chance, before any return below.
    runtime->deleteString(message);
    if (!runtimePresent) {
        // Neither factory exists, so the runtime lacks the verifier; that counts as declined, not
        // as failed.
        return VerificationOutcome::declined();
    }
    if (FAILED(status) || rawOperation == nullptr) {
        return VerificationOutcome::failed("Windows Hello could not start: " + describe(status));
    }
    const ComPointer<AsyncEnumOperation> operation(rawOperation);
    const Awaited awaited = await(operation.get(), limit, withdrawn);
    switch (awaited.outcome) {
    case Awaited::kDone:
        return windows_hello::outcomeOf(awaited.value);
    case Awaited::kCanceled:
        return VerificationOutcome::declined();
    case Awaited::kTimedOut:
        return VerificationOutcome::failed("Windows Hello did not answer in time");
    case Awaited::kFailed:
        break;
    }
    // A failure that left no failing error code is described as E_FAIL, so the message is never
    // empty.
    return VerificationOutcome::failed(describe(FAILED(awaited.error) ? awaited.error : E_FAIL));
}

constexpr UINT kAnswered = WM_APP + 1;
constexpr const wchar_t* kAnswerWindowClass = L"OrvantaWindowsHelloAnswers";

// The library this code is linked into, which owns the answer window's class.
HINSTANCE thisModule() {
    // Any address inside this library identifies it; UNCHANGED_REFCOUNT means no reference is
    // added that would need freeing.
    static const char anchor = 0;
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                           GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<const wchar_t*>(&anchor), &module);
    return module;
}

} // namespace

namespace windows_hello {

BiometricSupport supportFrom(std::optional<int> availability) {
    // The first flag holds only for kAvailable, the second for kAvailable or kDeviceBusy; an empty
    // availability, from a failed query, makes both false.
    return {availability == kAvailable, availability == kAvailable || availability == kDeviceBusy};
}

VerificationOutcome outcomeOf(int result) {
    // Every answer meaning the user could not or would not verify is a decline; only kBusy and
    // unknown values are failures.
    switch (result) {
    case kVerified:
        return VerificationOutcome::verified();
    case kNoDevice:
    case kNotConfigured:
    case kDisabled:
    case kRetriesExhausted:
    case kCanceled:
        return VerificationOutcome::declined();
    case kBusy:
        return VerificationOutcome::failed("Windows Hello is busy, try again in a moment");
    default:
        return VerificationOutcome::failed("Windows Hello gave an unknown answer (" +
                                           std::to_string(result) + ")");
    }
}

} // namespace windows_hello

// The questions still open, each on its thread, and the message-only window
// on the asking thread that their answers are posted to.
class WindowsHelloVerifier::Answers {
public:
    Answers() {
        const HINSTANCE module = thisModule();
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = &Answers::windowProcedure;
        windowClass.hInstance = module;
        windowClass.lpszClassName = kAnswerWindowClass;
        // A verifier made earlier may have registered it already.
        RegisterClassExW(&windowClass);
        // HWND_MESSAGE gives a message-only window, which receives messages on the thread that
        // creates it, here the asking thread.
        window_ = CreateWindowExW(0, kAnswerWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  module, nullptr);
        if (window_ != nullptr) {
            SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        }
    }

    ~Answers() {
        if (window_ != nullptr) {
            // Cleared first, so an answer message still queued finds no object and is dropped.
            SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        }
        // Every event is set before the first join, so all the workers can stop at once rather
        // than one after another.
        for (const auto& open : open_) {
            SetEvent(open.second->withdraw);
        }
        for (const auto& open : open_) {
            if (open.second->worker.joinable()) {
                // Requests withdrawn here are never delivered; their callbacks go when the map is
                // destroyed.
                open.second->worker.join();
            }
            CloseHandle(open.second->withdraw);
        }
        if (window_ != nullptr) {
            DestroyWindow(window_);
        }
    }

    Answers(const Answers&) = delete;
    Answers& operator=(const Answers&) = delete;

    // Runs `work` on a thread of its own and gives its answer to `done` on
    // this thread. `fallback` is the answer when the thread cannot run; an
    // empty `work` gives it without asking anything.
    template <typename Answer>
    void ask(std::function<Answer(HANDLE withdrawn)> work, Answer fallback,
             std::function<void(Answer)> done) {
        auto request = std::make_unique<Request>();
        // Shared by the worker and the deliver closure. deliver hands over the fallback unless the
        // worker overwrote it.
        auto answer = std::make_shared<Answer>(std::move(fallback));
        request->deliver = [answer, done = std::move(done)] { done(std::move(*answer)); };
        // Manual-reset and initially clear, so once set it stays set for every later wait in
        // await.
        request->withdraw = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        if (window_ == nullptr || request->withdraw == nullptr) {
            // Without a window the answer cannot come later; it comes now.
            if (request->withdraw != nullptr) {
                CloseHandle(request->withdraw);
            }
            request->deliver();
            return;
        }
        // Ids count up from 1, and each one keys its request in open_.
        const UINT_PTR id = ++lastId_;
        if (work) {
            try {
                request->worker = std::thread([work = std::move(work), answer, window = window_, id,
                                               withdraw = request->withdraw] {
                    const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
                    try {
                        *answer = work(withdraw);
                    } catch (...) {
                        // The fallback stands.
                    }
                    // Each worker joins the multi-threaded apartment on its own, and leaves it
                    // only if joining succeeded.
                    if (SUCCEEDED(com)) {
                        CoUninitialize();
                    }
                    // Posted, not sent, so the answer is handled by the asking thread's message
                    // loop.
                    PostMessageW(window, kAnswered, id, 0);
                });
            } catch (const std::system_error&) {
                // No thread: the fallback, posted below.
            }
        }
        // With no worker, because the work was empty or the thread could not start, the fallback
        // still arrives later through the window, just as a real answer would.
        if (!request->worker.joinable()) {
            PostMessageW(window_, kAnswered, id, 0);
        }
        // Stored after posting. The message is only handled once this thread pumps messages again,
        // by which time the entry exists.
        open_.emplace(id, std::move(request));
    }

private:
    struct Request {
        HANDLE withdraw = nullptr;
        std::thread worker;
        std::function<void()> deliver;
    };

    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
        if (message == kAnswered) {
            if (auto* answers =
                    reinterpret_cast<Answers*>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
                answers->answered(static_cast<UINT_PTR>(wParam));
            }
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    void answered(UINT_PTR id) {
        const auto found = open_.find(id);
        if (found == open_.end()) {
            return;
        }
        // Moved out and erased before deliver, so a callback that asks again or destroys the
        // verifier does not touch this entry.
        const std::unique_ptr<Request> request = std::move(found->second);
        open_.erase(found);
        // Once the thread has ended, everything it wrote can be read here.
        if (request->worker.joinable()) {
            // The join is short, because posting the message is the worker's last step.
            request->worker.join();
        }
        CloseHandle(request->withdraw);
        // The last thing done here: the answer may well destroy the verifier.
        request->deliver();
    }

    HWND window_ = nullptr;
    UINT_PTR lastId_ = 0;
    std::map<UINT_PTR, std::unique_ptr<Request>> open_;
};

WindowsHelloVerifier::WindowsHelloVerifier(std::function<HWND()> ownerWindow, Limits limits)
    : ownerWindow_(std::move(ownerWindow)), limits_(limits) {}

WindowsHelloVerifier::~WindowsHelloVerifier() = default;

// Made on first use, so that the answers come to the thread that asks.
WindowsHelloVerifier::Answers& WindowsHelloVerifier::answers() {
    if (!answers_) {
        answers_ = std::make_unique<Answers>();
    }
    return *answers_;
}

void WindowsHelloVerifier::checkSupport(SupportCallback done) {
    answers().ask<BiometricSupport>(
        [limit = limits_.availability](HANDLE withdrawn) {
            return windows_hello::supportFrom(availability(limit, withdrawn));
        },
        BiometricSupport{}, std::move(done));
}

void WindowsHelloVerifier::authenticate(std::string_view reason, const VerificationOptions& options,
                                        VerificationCallback done) {
    if (options.biometricOnly) {
        // Windows Hello always lets the user fall back to the PIN.
        answers().ask<VerificationOutcome>(
            {}, VerificationOutcome::failed("Windows Hello cannot be limited to biometrics"),
            std::move(done));
        // The prompt always offers the PIN, so this request is refused at once: the empty work
        // makes ask deliver the fallback through the window.
        return;
    }
    // Asked here: the window belongs to this thread.
    const HWND owner = ownerWindow_ ? ownerWindow_() : nullptr;
    // The reason is converted to UTF-16 here and moved into the worker's closure, along with the
    // owner handle read on this thread.
    answers().ask<VerificationOutcome>(
        [owner, message = wideFromUtf8(reason), limit = limits_.verification](HANDLE withdrawn) {
            return verify(owner, message, limit, withdrawn);
        },
        VerificationOutcome::failed("Windows Hello could not be asked"), std::move(done));
}

} // namespace orvanta
