/*
 * Wraps a top-level Win32 window around a C++ object and routes its messages to virtual handlers.
 * CreateWindowW receives the object pointer, and windowProcedure stores it in GWLP_USERDATA at
 * WM_NCCREATE; later messages find it there and go to messageHandler. A live-object count shared
 * by all instances decides when destroy unregisters the window class. The window keeps one child
 * content window, resized on WM_SIZE and refocused on activation. create calls onCreate once the
 * window exists, and destroy calls onDestroy before the handle is released.
 */
#include "host/win32/win32_window.h"

#include "host/win32/title_bar_theme.h"
#include "host/win32/window_metrics.h"
#include "plugins/system_function.h"

namespace orvanta::win32 {

namespace {

constexpr int kIconResource = 101;

// Every live window object, and whether the class is registered: the class
// stays registered until the last window object is gone.
int liveWindowCount = 0;
bool classRegistered = false;

// Once per process: arrow cursor, the program's icon, redraw on resizing.
void registerWindowClass(WNDPROC procedure) {
    // After a failed registration the flag stays false, so the next create tries again.
    if (classRegistered) {
        return;
    }
    WNDCLASSW windowClass{};
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    windowClass.lpszClassName = Win32Window::kClassName;
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hIcon = LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(kIconResource));
    windowClass.lpfnWndProc = procedure;
    classRegistered = RegisterClassW(&windowClass) != 0;
}

// Per-monitor DPI where Windows knows it (8.1 and later), else the system's.
unsigned dpiOfMonitor(HMONITOR monitor) {
    using GetDpiForMonitorFunction = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    // Looked up once; the library is loaded here and never freed, so the stored pointer stays
    // usable.
    static const auto getDpiForMonitor =
        systemFunction<GetDpiForMonitorFunction>(LoadLibraryW(L"shcore.dll"), "GetDpiForMonitor");
    UINT dpiX = 0;
    UINT dpiY = 0;
    if (getDpiForMonitor != nullptr &&
        getDpiForMonitor(monitor, 0 /* effective DPI */, &dpiX, &dpiY) == S_OK && dpiX != 0) {
        return dpiX;
    }
    // Fallback to the screen's DPI; a non-positive answer gives kBaseDpi.
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<unsigned>(dpi) : kBaseDpi;
}

// The caption and frame follow the DPI too, on Windows 10 versions that need
// asking; older systems lack the function.
void enableNonClientDpiScaling(HWND window) {
    using EnableFunction = BOOL(WINAPI*)(HWND);
    if (const auto enable = systemFunction<EnableFunction>(GetModuleHandleW(L"User32.dll"),
                                                           "EnableNonClientDpiScaling")) {
        enable(window);
    }
}

} // namespace

Win32Window::Win32Window() {
    ++liveWindowCount;
}

Win32Window::~Win32Window() {
    --liveWindowCount;
    if (window_ != nullptr) {
        // The subclass is already gone: the remaining messages get the default
        // handling.
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    }
    destroy();
}

bool Win32Window::create(const std::wstring& title, const Point& origin, const Size& size) {
    // A second create on the same object first destroys the earlier window, which also runs
    // onDestroy.
    destroy();
    registerWindowClass(&Win32Window::windowProcedure);

    const POINT target{origin.x, origin.y};
    // Example: at 120 DPI a 1280 by 720 size becomes 1600 by 900 pixels, and an origin of 10,10
    // becomes 12,12 after truncation.
    const unsigned dpi = dpiOfMonitor(MonitorFromPoint(target, MONITOR_DEFAULTTONEAREST));
    // Passing this as the creation parameter is what lets windowProcedure tie the handle to the
    // object during WM_NCCREATE, before CreateWindowW returns.
    HWND window = CreateWindowW(kClassName, title.c_str(), WS_OVERLAPPEDWINDOW,
                                scaleToDpi(origin.x, dpi), scaleToDpi(origin.y, dpi),
                                scaleToDpi(size.width, dpi), scaleToDpi(size.height, dpi), nullptr,
                                nullptr, GetModuleHandleW(nullptr), this);
    if (window == nullptr) {
        // Creation may have failed after the first message named the handle.
        window_ = nullptr;
        return false;
    }
    // WS_OVERLAPPEDWINDOW lacks WS_VISIBLE, so the title bar is themed before the window is first
    // shown.
    applyTitleBarTheme(window);
    return onCreate();
}

void Win32Window::destroy() {
    onDestroy();
    if (window_ != nullptr) {
        HWND window = window_;
        // window_ is cleared before DestroyWindow, so the nested destroy call from the WM_DESTROY
        // handler finds no handle to destroy a second time.
        window_ = nullptr;
        DestroyWindow(window);
    }
    // Unregistering only when no window object is left keeps the class usable by any other live
    // window.
    if (liveWindowCount == 0 && classRegistered) {
        UnregisterClassW(kClassName, GetModuleHandleW(nullptr));
        classRegistered = false;
    }
}

void Win32Window::setChildContent(HWND content) {
    childContent_ = content;
    SetParent(content, window_);
    // A top-level window made a child must carry the child style, or it keeps
    // its own frame and takes the focus away from the host.
    const LONG_PTR style = GetWindowLongPtrW(content, GWL_STYLE);
    SetWindowLongPtrW(content, GWL_STYLE,
                      (style & ~static_cast<LONG_PTR>(WS_POPUP | WS_CAPTION | WS_THICKFRAME)) |
                          WS_CHILD | WS_VISIBLE);
    fitChildContent();
    SetFocus(content);
}

RECT Win32Window::clientArea() const {
    RECT frame{};
    GetClientRect(window_, &frame);
    return frame;
}

void Win32Window::fitChildContent() {
    if (childContent_ == nullptr) {
        return;
    }
    const RECT frame = clientArea();
    MoveWindow(childContent_, frame.left, frame.top, frame.right - frame.left,
               frame.bottom - frame.top, TRUE);
}

LRESULT CALLBACK Win32Window::windowProcedure(HWND window, UINT message, WPARAM wparam,
                                              LPARAM lparam) noexcept {
    // WM_NCCREATE carries the CREATESTRUCTW with the object pointer. Messages that arrive before
    // it find no pointer and take the default path below.
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lparam);
        auto* self = static_cast<Win32Window*>(creation->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        enableNonClientDpiScaling(window);
        // Set during creation so that handlers running before CreateWindowW returns already see
        // the handle.
        self->window_ = window;
        return DefWindowProcW(window, message, wparam, lparam);
    }
    if (auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
        return self->messageHandler(window, message, wparam, lparam);
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

LRESULT Win32Window::messageHandler(HWND window, UINT message, WPARAM wparam,
                                    LPARAM lparam) noexcept {
    switch (message) {
    case WM_DESTROY:
        // The handle is already being destroyed, so clearing it first leaves destroy to run only
        // onDestroy and the class check.
        window_ = nullptr;
        destroy();
        if (quitOnClose_) {
            PostQuitMessage(0);
        }
        return 0;
    case WM_SIZE:
        fitChildContent();
        return 0;
    case WM_ACTIVATE:
        if (childContent_ != nullptr) {
            // Activation hands the focus back to the content so keyboard input reaches it.
            SetFocus(childContent_);
        }
        return 0;
    case WM_DPICHANGED: {
        // lParam holds the window rectangle Windows suggests for the new DPI, and the window is
        // moved and resized to it as is.
        const auto* suggested = reinterpret_cast<const RECT*>(lparam);
        SetWindowPos(window, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_DWMCOLORIZATIONCOLORCHANGED:
        applyTitleBarTheme(window);
        return 0;
    default:
        return DefWindowProcW(window, message, wparam, lparam);
    }
}

bool Win32Window::onCreate() {
    return true;
}

void Win32Window::onDestroy() {}

} // namespace orvanta::win32
