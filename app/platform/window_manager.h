#pragma once

namespace orvanta {

// Control over the one top-level window, given by the window-management plug-in.
// Each call returns once the request has been carried out.
class WindowManager {
public:
    static constexpr const char* kFacilityName = "window_manager";

    virtual ~WindowManager() = default;

    virtual void ensureInitialized() = 0;
    // Returns once the window can be shown, that is when it exists.
    virtual void waitUntilReadyToShow() = 0;
    virtual void setFullScreen(bool fullScreen) = 0;
    virtual bool isFullScreen() const = 0;
    virtual void show() = 0;
    virtual void focus() = 0;
    virtual void close() = 0;
};

} // namespace orvanta
