#pragma once

#include "host/engine.h"

#include <memory>
#include <optional>
#include <windows.h>

namespace orvanta::win32 {

// The engine as the Windows host window sees it: a native view window to put
// inside the host window, and the first say on the host window's messages.
class NativeViewController {
public:
    virtual ~NativeViewController() = default;

    // Both may be missing when the engine could not start.
    virtual Engine* engine() const = 0;
    virtual HWND viewWindow() const = 0;
    // A result when the engine handled the message, nothing when it declines.
    virtual std::optional<LRESULT> handleTopLevelWindowMessage(HWND window, UINT message,
                                                               WPARAM wparam, LPARAM lparam) = 0;
};

// Starts the engine with `project` and creates its view, `width` by `height`
// pixels, for the top-level window `hostWindow`. Gives a controller without
// engine or view when the application cannot be started.
std::unique_ptr<NativeViewController>
createNativeViewController(const EngineProject& project, HWND hostWindow, int width, int height);

} // namespace orvanta::win32
