/*
 * Supplies a test createNativeViewController for the Win32 host. Its view is a popup window of a
 * class registered once per process, and its engine is reached from that window through
 * GWLP_USERDATA. forceRedraw posts kDrawFrame, and viewProcedure turns that message into
 * drawFrame, which runs the queued next-frame callbacks. Everything the host asks for is counted
 * in the process-wide Record. On the first frame, if ORVANTA_TEST_ENGINE_REPORT is set, the engine
 * writes the report and posts WM_CLOSE to the top-level window.
 */
#include "tests/host/win32/test_engine.h"

#include "host/facility_map.h"
#include "host/win32/native_engine.h"

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace orvanta::test_engine {

Record& record() {
    static Record value;
    return value;
}

namespace {

// A message number of the application's own range, used only by this view class to mean "draw a
// frame now".
constexpr UINT kDrawFrame = WM_APP + 1;
constexpr const wchar_t* kViewClass = L"ORVANTA_TEST_ENGINE_VIEW";

// No Qt widget stands for the host window here.
class Registrar final : public FacilityMap {
public:
    // All plug-ins share this single registrar, whatever name they ask for.
    QWidget* hostWindow() const override { return nullptr; }
};

void writeReport(const char* path, HWND view) {
    FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        return;
    }
    // Arguments as hexadecimal UTF-8, so that any byte survives the trip.
    for (const std::string& argument : record().arguments) {
        std::fprintf(file, "argument ");
        for (const unsigned char byte : argument) {
            std::fprintf(file, "%02x", byte);
        }
        std::fprintf(file, "\n");
    }
    std::fprintf(file, "plugins");
    for (const std::string& plugin : record().plugins) {
        std::fprintf(file, " %s", plugin.c_str());
    }
    // GetAncestor finds the host window once the host has made the view its child, so "visible"
    // reports the host window and not the view.
    std::fprintf(file, "\nvisible %d\n", IsWindowVisible(GetAncestor(view, GA_ROOT)) ? 1 : 0);
    std::fclose(file);
}

class TestEngine final : public Engine {
public:
    void attach(HWND view) { view_ = view; }

    PluginRegistrar& registrarForPlugin(std::string_view) override { return registrar_; }
    void setNextFrameCallback(std::function<void()> callback) override {
        frameCallbacks_.push_back(std::move(callback));
    }
    // The frame is only posted, so it is drawn when the message loop next runs, never inside
    // forceRedraw itself.
    void forceRedraw() override { PostMessageW(view_, kDrawFrame, 0, 0); }
    void reloadSystemFonts() override { ++record().fontReloads; }

    void drawFrame() {
        ++record().framesDrawn;
        std::vector<std::function<void()>> callbacks;
        // Callbacks are swapped out before they run, so a callback that asks for the next frame
        // adds to a fresh list instead of to the vector being walked.
        callbacks.swap(frameCallbacks_);
        for (auto& callback : callbacks) {
            callback();
        }
        // Only the first frame writes the report and closes the window; later frames only count.
        if (record().framesDrawn == 1) {
            if (const char* report = std::getenv("ORVANTA_TEST_ENGINE_REPORT")) {
                writeReport(report, view_);
                PostMessageW(GetAncestor(view_, GA_ROOT), WM_CLOSE, 0, 0);
            }
        }
    }

private:
    Registrar registrar_;
    HWND view_ = nullptr;
    std::vector<std::function<void()>> frameCallbacks_;
};

LRESULT CALLBACK viewProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == kDrawFrame) {
        if (auto* engine =
                reinterpret_cast<TestEngine*>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
            engine->drawFrame();
        }
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

class TestViewController final : public win32::NativeViewController {
public:
    TestViewController(std::unique_ptr<TestEngine> engine, HWND view)
        : engine_(std::move(engine)), view_(view) {}
    ~TestViewController() override {
        if (view_ != nullptr) {
            // The engine is detached from the view before the window goes, so the procedure no
            // longer reaches it through the view.
            SetWindowLongPtrW(view_, GWLP_USERDATA, 0);
            DestroyWindow(view_);
        }
        ++record().controllersDestroyed;
    }

    Engine* engine() const override { return engine_.get(); }
    HWND viewWindow() const override { return view_; }
    std::optional<LRESULT> handleTopLevelWindowMessage(HWND, UINT message, WPARAM,
                                                       LPARAM) override {
        // Message 0 never matches, so a freshly reset Record claims nothing.
        if (message != 0 && message == record().claimedMessage) {
            return record().claimedResult;
        }
        return std::nullopt;
    }

private:
    std::unique_ptr<TestEngine> engine_;
    HWND view_;
};

} // namespace
} // namespace orvanta::test_engine

namespace orvanta::win32 {

std::unique_ptr<NativeViewController> createNativeViewController(const EngineProject& project, HWND,
                                                                 int width, int height) {
    using namespace test_engine;
    // Arguments are recorded before either failure path, so they are kept even when the engine
    // does not start.
    record().arguments = project.entrypointArguments;
    if (std::getenv("ORVANTA_TEST_ENGINE_FAIL") != nullptr) {
        // A controller with neither engine nor view; the engine-failure check expects create to
        // fail then, with no plug-ins registered.
        return std::make_unique<TestViewController>(nullptr, nullptr);
    }
    // The lambda runs only on the first call, so the class is registered at most once, and a
    // failure is remembered for every later call.
    static const bool registered = [] {
        WNDCLASSW viewClass{};
        viewClass.lpszClassName = kViewClass;
        viewClass.hInstance = GetModuleHandleW(nullptr);
        viewClass.lpfnWndProc = &viewProcedure;
        return RegisterClassW(&viewClass) != 0;
    }();
    if (!registered) {
        return std::make_unique<TestViewController>(nullptr, nullptr);
    }
    // Like a toolkit's own window, the view starts as a top-level window of its
    // own; the host makes it its child.
    HWND view = CreateWindowW(kViewClass, L"view", WS_POPUP, 0, 0, width, height, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    auto engine = std::make_unique<TestEngine>();
    engine->attach(view);
    // The raw pointer stays valid after the unique_ptr moves into the controller, because moving
    // the pointer does not move the engine object.
    SetWindowLongPtrW(view, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(engine.get()));
    return std::make_unique<TestViewController>(std::move(engine), view);
}

} // namespace orvanta::win32
