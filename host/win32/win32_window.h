#pragma once

#include <string>
#include <windows.h>

namespace orvanta::win32 {

// In logical units, before scaling by the monitor's DPI.
struct Point {
    int x = 0;
    int y = 0;
};
struct Size {
    int width = 0;
    int height = 0;
};

// A top-level window with one child content window that always fills its
// client area. Subclasses add their behaviour through the creation and
// destruction hooks and the message handler.
class Win32Window {
public:
    Win32Window();
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;
    virtual ~Win32Window();

    // Creates the window, hidden, with `title`, at `origin` with `size` scaled
    // by the DPI of the monitor nearest to `origin`. Any window this object
    // held before is destroyed first. False when the window or the creation
    // hook fails.
    bool create(const std::wstring& title, const Point& origin, const Size& size);
    void destroy();

    // Makes `content` the child that fills the client area and has the focus.
    void setChildContent(HWND content);
    // Whether destroying the window ends the message loop.
    void setQuitOnClose(bool quitOnClose) { quitOnClose_ = quitOnClose; }

    HWND handle() const { return window_; }
    HWND childContent() const { return childContent_; }
    RECT clientArea() const;

    // The window class name, fixed for the program.
    static constexpr const wchar_t* kClassName = L"ORVANTA_HOST_WINDOW";

protected:
    virtual LRESULT messageHandler(HWND window, UINT message, WPARAM wparam,
                                   LPARAM lparam) noexcept;
    virtual bool onCreate();
    virtual void onDestroy();

private:
    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wparam,
                                            LPARAM lparam) noexcept;
    void fitChildContent();

    HWND window_ = nullptr;
    HWND childContent_ = nullptr;
    bool quitOnClose_ = false;
};

} // namespace orvanta::win32
