// The program's entry on Windows. The engine behind the host window is linked
// in beside this file: Qt for the product, a test engine for the host's tests.
#include "host/win32/command_line.h"
#include "host/win32/console.h"
#include "host/win32/host_window.h"

// <windows.h> goes first: the other Windows headers build on it.
// clang-format off
#include <windows.h>
#include <objbase.h>
// clang-format on

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

std::filesystem::path programFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return std::filesystem::path(path).parent_path();
        }
        path.resize(path.size() * 2);
    }
}

} // namespace

int APIENTRY wWinMain(HINSTANCE, HINSTANCE, wchar_t*, int) {
    orvanta::win32::attachConsole();
    // The engine and the plug-ins use COM on this thread.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    orvanta::EngineProject project =
        orvanta::EngineProject::forDataFolder(programFolder() / "data");
    project.entrypointArguments = orvanta::win32::commandLineArguments(GetCommandLineW());

    auto window = std::make_unique<orvanta::win32::HostWindow>(std::move(project));
    if (!window->create(L"orvanta", {10, 10}, {1280, 720})) {
        window.reset();
        CoUninitialize();
        return EXIT_FAILURE;
    }
    window->setQuitOnClose(true);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }

    CoUninitialize();
    window.reset();
    return EXIT_SUCCESS;
}
