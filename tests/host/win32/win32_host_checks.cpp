// The Win32 host against the test engine: window geometry at a monitor DPI,
// command-line arguments, the title-bar theme, the host window's life, the
// program's exit codes and its resources. The ctest entries set the Wine
// registry (DPI, theme) before running a group.
#include "host/win32/command_line.h"
#include "host/win32/host_window.h"
#include "host/win32/title_bar_theme.h"
#include "host/win32/window_metrics.h"
#include "plugins/system_function.h"
#include "tests/host/win32/checks.h"
#include "tests/host/win32/test_engine.h"
#include "tests/host/win32/window_geometry.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace orvanta {
namespace {

using test_engine::record;

// GetModuleFileNameW with no module gives the running executable, whose folder holds the data
// folder, the test host program and its report.
std::filesystem::path programFolder() {
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::filesystem::path(path).parent_path();
}

// With no arguments given, the engine receives an empty argument list.
EngineProject testProject(std::vector<std::string> arguments = {}) {
    EngineProject project = EngineProject::forDataFolder(programFolder() / "data");
    project.entrypointArguments = std::move(arguments);
    return project;
}

// Runs this thread's messages until `done` holds or five seconds have passed.
template <typename Condition> bool pumpUntil(Condition done) {
    // GetTickCount64 does not wrap, so the deadline comparison holds however long the machine has
    // been running.
    const ULONGLONG deadline = GetTickCount64() + 5000;
    while (!done() && GetTickCount64() < deadline) {
        // This waits up to 20 ms for any input, so the loop polls done() at least every 20 ms even
        // when no messages arrive.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    // done() is checked once more, so a condition that becomes true during the last batch of
    // messages still counts as met.
    return done();
}

using checks::clientRect;
using checks::describe;
using checks::windowRect;

void dpiArithmetic(const std::vector<std::string>&) {
    struct Case {
        int logical;
        unsigned dpi;
        int pixels;
    };
    // The cases expect logical × dpi / 96 truncated toward zero: 1280 at 144 gives 1920, and 10 at
    // 120 gives 12.5, which becomes 12.
    const Case cases[] = {
        {10, 96, 10},      {1280, 96, 1280}, {10, 120, 12}, // 12.5, truncated
        {1280, 120, 1600}, {720, 120, 900},  {10, 144, 15},
        {1280, 144, 1920}, {720, 144, 1080}, {10, 168, 17}, // 17.5, truncated
        {1, 143, 1},                                        // 1.49, truncated
        {0, 144, 0},
    };
    for (const Case& c : cases) {
        CHECK_EQ(win32::scaleToDpi(c.logical, c.dpi), c.pixels);
    }
}

// The window the program creates, on a monitor at the DPI Wine was set to.
void windowAtDpi(const std::vector<std::string>& arguments) {
    CHECK(!arguments.empty());
    // atoi gives 0 for text that is not a number, and that falls through to the 96-DPI
    // expectations below.
    const int dpi = arguments.empty() ? 96 : std::atoi(arguments[0].c_str());
    // The window is created at 10,10 and 1280x720 logical units; at 144 DPI this becomes 15,15 and
    // 1920x1080.
    const int expectedOrigin = dpi == 144 ? 15 : dpi == 120 ? 12 : 10;
    const int expectedWidth = dpi == 144 ? 1920 : dpi == 120 ? 1600 : 1280;
    const int expectedHeight = dpi == 144 ? 1080 : dpi == 120 ? 900 : 720;

    win32::HostWindow window(testProject());
    CHECK(window.create(L"orvanta", {10, 10}, {1280, 720}));
    const RECT rect = windowRect(window.handle());
    const std::string expected =
        std::to_string(expectedOrigin) + "," + std::to_string(expectedOrigin) + " " +
        std::to_string(expectedWidth) + "x" + std::to_string(expectedHeight);
    CHECK_EQ(describe(rect), expected);
}

std::string fromUtf8(const char8_t* text) {
    // The char8_t literal is reinterpreted as plain bytes, because std::string cannot be built
    // from char8_t text in C++20.
    return std::string(reinterpret_cast<const char*>(text));
}

void argumentConversion() {
    struct Case {
        std::wstring text;
        std::string utf8;
    };
    // 40000 units is more than the limit, and the expectation below is exactly kMaxArgumentUnits
    // 'a's, so longer text is cut at the limit.
    const std::wstring longText(40000, L'a');
    // A pair whose low half lies past the limit: the cut leaves it unpaired.
    std::wstring pairAtLimit(win32::kMaxArgumentUnits - 1, L'a');
    pairAtLimit += L"\xD83D\xDE00";
    // Here the pair ends exactly at the limit, so it survives the cut.
    std::wstring pairBeforeLimit(win32::kMaxArgumentUnits - 2, L'a');
    pairBeforeLimit += L"\xD83D\xDE00";
    // Invalid UTF-16 (an unpaired or reversed half, or a pair split by the cut) turns the whole
    // argument into empty text, not into partial or replaced text.
    const Case cases[] = {
        {L"plain", "plain"},
        {L"zweite \x00E4\x20AC", fromUtf8(u8"zweite ä€")},
        {L"\xD83D\xDE00", fromUtf8(u8"😀")},
        {L"lone \xD800 high", ""},
        {L"lone \xDC00 low", ""},
        {L"\xDE00\xD83D", ""}, // halves in the wrong order
        {L"", ""},
        {longText, std::string(win32::kMaxArgumentUnits, 'a')},
        {pairAtLimit, ""},
        {pairBeforeLimit, std::string(win32::kMaxArgumentUnits - 2, 'a') + fromUtf8(u8"😀")},
    };
    for (const Case& c : cases) {
        CHECK(win32::utf8FromUtf16(c.text.c_str()) == c.utf8);
    }
    CHECK(win32::utf8FromUtf16(nullptr).empty());

    // The first token, the program path, is dropped; quotes group words; "" is an empty argument;
    // \" is a literal quote.
    const auto split = win32::commandLineArguments(L"orvanta.exe first \"two words\" \"\" a\\\"b");
    CHECK_EQ(split.size(), 4u);
    if (split.size() == 4) {
        CHECK_EQ(split[0], std::string("first"));
        CHECK_EQ(split[1], std::string("two words"));
        CHECK_EQ(split[2], std::string());
        CHECK_EQ(split[3], std::string("a\"b"));
    }
    // A command line with only the program name yields no arguments.
    CHECK(win32::commandLineArguments(L"orvanta.exe").empty());
}

struct ProgramRun {
    DWORD exitCode = 0;
    std::vector<std::string> report;
};

// Starts the test host program with `commandLine` after its path and waits for
// it to end on its own.
ProgramRun runProgram(const std::wstring& commandLine, bool engineFails) {
    const std::filesystem::path program = programFolder() / "orvanta_test_host.exe";
    const std::filesystem::path report = programFolder() / "program-report.txt";
    // The old report is removed first, so a run that writes none cannot pass on stale lines.
    std::filesystem::remove(report);
    // The child gets no environment of its own, so it inherits these; for the MS CRT, an empty
    // value removes the variable, which the test engine's getenv checks rely on.
    _putenv_s("ORVANTA_TEST_ENGINE_REPORT", report.string().c_str());
    _putenv_s("ORVANTA_TEST_ENGINE_FAIL", engineFails ? "1" : "");

    // The quoted path is the child's first token, which commandLineArguments drops.
    std::wstring line = L"\"" + program.wstring() + L"\" " + commandLine;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    ProgramRun run;
    // 9999 is left as the exit code when the program could not be started.
    run.exitCode = 9999;
    // CreateProcessW may modify the command-line buffer, so the writable data() of a local string
    // is passed.
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        CHECK(!"the test host program could not be started");
        return run;
    }
    // After 30 s the program is killed with code 9998, so a hang shows up as a failed check and a
    // distinct exit code.
    const bool ended = WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0;
    CHECK(ended);
    if (!ended) {
        TerminateProcess(process.hProcess, 9998);
    }
    GetExitCodeProcess(process.hProcess, &run.exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // Removing both again keeps later host windows in this process from writing reports or
    // failing.
    _putenv_s("ORVANTA_TEST_ENGINE_REPORT", "");
    _putenv_s("ORVANTA_TEST_ENGINE_FAIL", "");

    // A missing report gives an empty list.
    std::ifstream lines(report);
    for (std::string text; std::getline(lines, text);) {
        run.report.push_back(text);
    }
    return run;
}

// Lowercase digits two per byte, the same form as the engine's "%02x", so report lines compare as
// plain text.
std::string hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string result;
    for (const unsigned char byte : bytes) {
        result += digits[byte >> 4];
        result += digits[byte & 15];
    }
    return result;
}

void arguments(const std::vector<std::string>&) {
    argumentConversion();

    // The whole way: the program's own command line reaches the engine as
    // UTF-8, without the program path, an unpaired surrogate as empty text.
    const ProgramRun run =
        runProgram(L"plain \"zweite \x00E4\x20AC\xD83D\xDE00\" x\xD800y \"\" \"two words\"", false);
    // The test engine closes the window after the first frame, so a normal run ends with 0.
    CHECK_EQ(run.exitCode, 0ul);
    // "x\xD800y" holds an unpaired surrogate and "" is empty, so both arrive as arguments with no
    // hex digits.
    const std::vector<std::string> expected = {
        "argument " + hex("plain"),
        "argument " + hex(fromUtf8(u8"zweite ä€😀")),
        "argument ",
        "argument ",
        "argument " + hex("two words"),
    };
    // Only the leading lines are compared; the plug-in and visibility lines follow them.
    CHECK(run.report.size() >= expected.size());
    for (std::size_t i = 0; i < expected.size() && i < run.report.size(); ++i) {
        CHECK_EQ(run.report[i], expected[i]);
    }
}

// The program: shown after the first frame, plug-ins registered, closing the
// window ends it with 0; an engine that cannot start ends it with 1.
void program(const std::vector<std::string>&) {
    const ProgramRun closed = runProgram(L"", false);
    CHECK_EQ(closed.exitCode, 0ul);
    const std::vector<std::string> expected = {
        "plugins file_save biometric screen_info window_manager", "visible 1"};
    // Nothing was passed, so there are no argument lines: only the plug-in order and the
    // visibility seen at the first frame.
    CHECK(closed.report == expected);

    const ProgramRun failed = runProgram(L"", true);
    CHECK_EQ(failed.exitCode, 1ul);
    // An engine that fails to start never draws, so no report is written.
    CHECK(failed.report.empty());
}

// Every (window, dark) call that the replacement setter receives, in order.
std::vector<std::pair<HWND, bool>>& themeCalls() {
    static std::vector<std::pair<HWND, bool>> calls;
    return calls;
}

void setAppsUseLightTheme(DWORD value) {
    // AppsUseLightTheme is 0 for dark and 1 for light.
    CHECK_EQ(RegSetKeyValueW(HKEY_CURRENT_USER,
                             L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                             L"AppsUseLightTheme", REG_DWORD, &value, sizeof(value)),
             ERROR_SUCCESS);
}

// The registry as the ctest entry left it: "dark", "light" or "unset".
void theme(const std::vector<std::string>& arguments) {
    // A missing argument becomes empty text and fails the check that follows.
    const std::string setting = arguments.empty() ? "" : arguments[0];
    CHECK(setting == "dark" || setting == "light" || setting == "unset");
    // The setter is replaced before the window exists, so a call made during create is recorded
    // too.
    win32::replaceDarkModeSetter([](HWND window, bool dark) {
        themeCalls().push_back({window, dark});
    });

    win32::Win32Window window;
    CHECK(window.create(L"orvanta", {10, 10}, {640, 480}));
    const HWND handle = window.handle();
    // With no registry value, create must not set the title-bar theme at all.
    if (setting == "unset") {
        CHECK(themeCalls().empty());
    } else {
        CHECK_EQ(themeCalls().size(), 1u);
        CHECK(!themeCalls().empty() && themeCalls().back().first == handle);
        CHECK(!themeCalls().empty() && themeCalls().back().second == (setting == "dark"));
    }

    // The user switches the setting while the program runs.
    themeCalls().clear();
    // From "dark" this switches to light; from "light" or "unset" it switches to dark.
    const bool nowDark = setting != "dark";
    setAppsUseLightTheme(nowDark ? 0 : 1);
    // The registry write alone changes nothing; the window reacts only to the message below.
    CHECK(themeCalls().empty());
    // Sent, not posted, so the window has handled it before the checks run.
    SendMessageW(handle, WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0);
    CHECK_EQ(themeCalls().size(), 1u);
    CHECK(!themeCalls().empty() && themeCalls().back().first == handle);
    CHECK(!themeCalls().empty() && themeCalls().back().second == nowDark);
    // nullptr restores the setter the window uses by default.
    win32::replaceDarkModeSetter(nullptr);
}

void hostWindow(const std::vector<std::string>&) {
    // The record is process-wide, so it is reset to keep counts from any earlier host window out.
    record() = {};
    win32::HostWindow window(testProject({"--first", fromUtf8(u8"zweite ä")}));
    CHECK(window.create(L"orvanta", {10, 10}, {640, 480}));
    const HWND handle = window.handle();
    CHECK(handle != nullptr);
    CHECK(window.viewController() != nullptr);
    if (handle == nullptr || window.viewController() == nullptr) {
        return;
    }
    const HWND view = window.viewController()->viewWindow();

    wchar_t title[32] = {};
    GetWindowTextW(handle, title, 32);
    CHECK(std::wstring(title) == L"orvanta");
    // Arguments reach the engine as UTF-8, unchanged.
    CHECK(record().arguments == std::vector<std::string>({"--first", fromUtf8(u8"zweite ä")}));
    CHECK(record().plugins ==
          std::vector<std::string>({"file_save", "biometric", "screen_info", "window_manager"}));

    // The view is the content: a child filling the client area.
    CHECK(GetParent(view) == handle);
    // The engine created the view as a popup; the host must have turned it into a child, adding
    // WS_CHILD and removing WS_POPUP.
    CHECK((GetWindowLongPtrW(view, GWL_STYLE) & WS_CHILD) != 0);
    CHECK((GetWindowLongPtrW(view, GWL_STYLE) & WS_POPUP) == 0);
    CHECK_EQ(describe(clientRect(view)), describe(clientRect(handle)));

    // Hidden until the engine has drawn its first frame.
    CHECK(!IsWindowVisible(handle));
    // The window is hidden until the first posted frame is drawn, so messages are pumped until it
    // shows.
    CHECK(pumpUntil([&] { return IsWindowVisible(handle) != FALSE; }));
    CHECK(record().framesDrawn >= 1);
    CHECK(pumpUntil([&] { return GetFocus() == view; }));

    // A new size reaches the content.
    SetWindowPos(handle, nullptr, 0, 0, 900, 700, SWP_NOMOVE | SWP_NOZORDER);
    const RECT client = clientRect(handle);
    // A client width above 640 shows the resize took effect before the view's size is compared
    // with it.
    CHECK(client.right > 640);
    CHECK_EQ(describe(clientRect(view)), describe(client));
    RECT viewInParent = windowRect(view);
    // The two corner points are mapped from screen coordinates to the host's client coordinates,
    // so the view's position can be compared with the client rectangle.
    MapWindowPoints(HWND_DESKTOP, handle, reinterpret_cast<POINT*>(&viewInParent), 2);
    CHECK_EQ(describe(viewInParent), describe(client));

    // Activation gives the content the focus back.
    SetFocus(nullptr);
    // Sent directly, so no real activation has to happen under Wine.
    SendMessageW(handle, WM_ACTIVATE, WA_ACTIVE, 0);
    CHECK(GetFocus() == view);

    // A DPI change moves the window to the suggested rectangle.
    RECT suggested{40, 50, 40 + 1000, 50 + 800};
    // The lParam of WM_DPICHANGED points to the suggested window rectangle, which the host must
    // apply unchanged.
    SendMessageW(handle, WM_DPICHANGED, MAKEWPARAM(120, 120), reinterpret_cast<LPARAM>(&suggested));
    CHECK_EQ(describe(windowRect(handle)), describe(suggested));

    // Font changes reach the engine; messages it claims never reach the window.
    SendMessageW(handle, WM_FONTCHANGE, 0, 0);
    CHECK_EQ(record().fontReloads, 1);
    // The engine claims this message, so SendMessage must return the engine's answer, 1234,
    // instead of the window's default result.
    record().claimedMessage = WM_APP + 7;
    record().claimedResult = 1234;
    CHECK_EQ(SendMessageW(handle, WM_APP + 7, 0, 0), LRESULT(1234));
    // Reset, so messages sent later are not claimed.
    record().claimedMessage = 0;

    // Closing: the engine goes with the window, and the message loop ends.
    window.setQuitOnClose(true);
    SendMessageW(handle, WM_CLOSE, 0, 0);
    // WM_CLOSE destroys both windows before SendMessage returns.
    CHECK(!IsWindow(handle));
    CHECK(!IsWindow(view));
    // The controller, and with it the engine, is destroyed exactly once, and the host drops its
    // pointer to it.
    CHECK_EQ(record().controllersDestroyed, 1);
    CHECK(window.viewController() == nullptr);
    MSG message;
    // Quit-on-close posts WM_QUIT with exit code 0.
    CHECK(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    CHECK_EQ(message.wParam, WPARAM(0));

    // Without quit-on-close nothing ends the loop.
    win32::HostWindow second(testProject());
    CHECK(second.create(L"orvanta", {10, 10}, {640, 480}));
    DestroyWindow(second.handle());
    // Destroying the window directly, without quit-on-close, posts no WM_QUIT.
    CHECK(!PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

void engineFailure(const std::vector<std::string>&) {
    record() = {};
    // createNativeViewController reads this flag on every call, so it affects only the window
    // created below.
    _putenv_s("ORVANTA_TEST_ENGINE_FAIL", "1");
    win32::HostWindow window(testProject());
    CHECK(!window.create(L"orvanta", {10, 10}, {640, 480}));
    CHECK(window.viewController() == nullptr);
    // When the engine does not start, the host registers no plug-ins.
    CHECK(record().plugins.empty());
    _putenv_s("ORVANTA_TEST_ENGINE_FAIL", "");
}

std::wstring queryText(const std::vector<char>& info, const wchar_t* path) {
    void* value = nullptr;
    UINT length = 0;
    // A value of length 0 is treated as missing, as a failed query is.
    if (!VerQueryValueW(info.data(), path, &value, &length) || length == 0) {
        return {};
    }
    return std::wstring(static_cast<const wchar_t*>(value));
}

// Manifest, icon and version information of the program.
void resources(const std::vector<std::string>&) {
    const std::wstring program = (programFolder() / "orvanta_test_host.exe").wstring();
    DWORD ignored = 0;
    // A size of 0 means the program has no version resource.
    const DWORD size = GetFileVersionInfoSizeW(program.c_str(), &ignored);
    CHECK(size > 0);
    std::vector<char> info(size);
    CHECK(GetFileVersionInfoW(program.c_str(), 0, size, info.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    CHECK(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    if (fixed != nullptr) {
        // The high word of each MS value is the major version and the low word the minor.
        CHECK_EQ(fixed->dwProductVersionMS, DWORD(0x00010000)); // 1.0
        CHECK_EQ(fixed->dwProductVersionLS, DWORD(0x00000001)); // .0 build 1
        CHECK_EQ(fixed->dwFileVersionMS, DWORD(0x00010000));
        CHECK_EQ(fixed->dwFileVersionLS, DWORD(0x00000001));
    }
    // 040904b0 selects the string table for US English and the Unicode code page 1200.
    CHECK(queryText(info, L"\\StringFileInfo\\040904b0\\ProductName") == L"orvanta");

    // Loaded as a data file, so its resources can be read without running any of its code.
    HMODULE image = LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    CHECK(image != nullptr);
    if (image == nullptr) {
        return;
    }
    // Resource type 14 is RT_GROUP_ICON and type 24 is RT_MANIFEST.
    CHECK(FindResourceW(image, MAKEINTRESOURCEW(101), MAKEINTRESOURCEW(14)) != nullptr); // icon
    HRSRC manifestResource = FindResourceW(image, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    CHECK(manifestResource != nullptr);
    if (manifestResource != nullptr) {
        const char* bytes =
            static_cast<const char*>(LockResource(LoadResource(image, manifestResource)));
        // Resource data is not terminated, so its length comes from SizeofResource.
        const std::string manifest(bytes, SizeofResource(image, manifestResource));
        // PerMonitorV2 is the DPI-awareness setting, and asInvoker keeps the program from asking
        // for elevation.
        CHECK(manifest.find(">PerMonitorV2<") != std::string::npos);
        CHECK(manifest.find("level=\"asInvoker\"") != std::string::npos);
        // The identifier Windows 10 and 11 share.
        CHECK(manifest.find("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}") != std::string::npos);
    }
    FreeLibrary(image);

    // This program carries the same manifest, so it runs DPI aware per
    // monitor. (Wine knows no version 2 and reports version 1.)
    using GetContext = HANDLE(WINAPI*)();
    using GetAwareness = int(WINAPI*)(HANDLE);
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    // The functions are looked up at run time, so the check stays false, rather than failing to
    // load, where they are absent.
    const auto getContext =
        win32::systemFunction<GetContext>(user32, "GetThreadDpiAwarenessContext");
    const auto awareness =
        win32::systemFunction<GetAwareness>(user32, "GetAwarenessFromDpiAwarenessContext");
    CHECK(getContext != nullptr && awareness != nullptr);
    if (getContext != nullptr && awareness != nullptr) {
        // The manifest asks for PerMonitorV2, but Wine answers with the awareness value of version
        // 1.
        CHECK_EQ(awareness(getContext()), 2); // DPI_AWARENESS_PER_MONITOR_AWARE
    }
}

} // namespace
} // namespace orvanta

// Each ctest entry runs one group by its name in argv[1]; the remaining arguments go to that
// group.
int main(int argc, char** argv) {
    return orvanta::checks::runGroup(argc, argv,
                                     {
                                         {"dpi-arithmetic", orvanta::dpiArithmetic},
                                         {"window-at-dpi", orvanta::windowAtDpi},
                                         {"arguments", orvanta::arguments},
                                         {"program", orvanta::program},
                                         {"theme", orvanta::theme},
                                         {"host-window", orvanta::hostWindow},
                                         {"engine-failure", orvanta::engineFailure},
                                         {"resources", orvanta::resources},
                                     });
}
