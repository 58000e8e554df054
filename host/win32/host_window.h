#pragma once

#include "host/engine.h"
#include "host/win32/native_engine.h"
#include "host/win32/win32_window.h"

#include <memory>

namespace orvanta::win32 {

// The program's top-level window on Windows: it starts the engine with the
// project, makes the engine's view its content, registers the native plug-ins
// and stays hidden until the application has drawn its first frame.
class HostWindow final : public Win32Window {
public:
    explicit HostWindow(EngineProject project);
    ~HostWindow() override;

    NativeViewController* viewController() const { return controller_.get(); }

protected:
    LRESULT messageHandler(HWND window, UINT message, WPARAM wparam,
                           LPARAM lparam) noexcept override;
    bool onCreate() override;
    void onDestroy() override;

private:
    EngineProject project_;
    std::unique_ptr<NativeViewController> controller_;
};

} // namespace orvanta::win32
