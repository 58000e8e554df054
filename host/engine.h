#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace orvanta {

class PluginRegistrar;
class ViewController;

// What the engine runs: the application library and its assets, all inside the
// folder "data" beside the program, and the arguments for the application.
struct EngineProject {
    std::filesystem::path assetsPath;
    std::filesystem::path appLibraryPath;
    std::vector<std::string> entrypointArguments;

    static EngineProject forDataFolder(const std::filesystem::path& dataFolder);
};

// The UI engine: loads the application library, gives it a view to build its
// UI in and the plug-ins the host registered, and reports drawn frames.
class Engine {
public:
    virtual ~Engine() = default;

    // The registrar a native plug-in registers itself with.
    virtual PluginRegistrar& registrarForPlugin(std::string_view pluginName) = 0;
    // Runs once, after the next frame has been drawn.
    virtual void setNextFrameCallback(std::function<void()> callback) = 0;
    // Schedules a frame even when nothing changed.
    virtual void forceRedraw() = 0;
    virtual void reloadSystemFonts() = 0;
};

// Owns the engine and the view the application draws into; destroying it
// shuts the engine down.
class ViewController {
public:
    virtual ~ViewController() = default;

    // Both may be missing when the engine could not start.
    virtual Engine* engine() const = 0;
    virtual QWidget* view() const = 0;
};

// The engine over Qt Widgets. `hostWindow` is the top-level window the plug-ins
// act on; without one (a native host window on Windows) they act on the view. The application's
// entry runs on the next turn of the event loop, so that plug-ins registered right after this call
// are there when it starts. Gives a controller without engine or view when the application library
// cannot be loaded or lacks its entry.
std::unique_ptr<ViewController> createViewController(const EngineProject& project,
                                                     QWidget* hostWindow, int width, int height);

} // namespace orvanta
