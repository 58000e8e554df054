#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace orvanta {

class PluginRegistrar;

// What the engine gives the application when it starts it: the view to build
// the UI in, the registered plug-ins, the command-line arguments, and a way to
// run code once the first frame has been drawn.
class EngineBinding {
public:
    virtual ~EngineBinding() = default;

    virtual QWidget* view() const = 0;
    virtual const PluginRegistrar& plugins() const = 0;
    virtual const std::vector<std::string>& arguments() const = 0;
    // The folder "data" beside the program, and the engine's asset folder in it.
    virtual std::filesystem::path dataFolder() const = 0;
    virtual std::filesystem::path assetFolder() const = 0;
    // Runs once, after the next frame has been drawn.
    virtual void addPostFrameCallback(std::function<void()> callback) = 0;
};

// The one symbol the application library exports; the engine calls it on the
// UI thread once the view exists and the plug-ins are registered.
using AppEntryFunction = void (*)(EngineBinding& binding);
inline constexpr const char* kAppEntrySymbol = "orvantaAppMain";

} // namespace orvanta
