#pragma once

#include <string>
#include <vector>

namespace orvanta {

struct ScreenDescription {
    std::string name;
    // Logical pixels.
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    double devicePixelRatio = 1.0;
    bool primary = false;
};

// The monitors of this computer, given by the screen-information plug-in.
class ScreenInfo {
public:
    static constexpr const char* kFacilityName = "screen_info";

    virtual ~ScreenInfo() = default;

    virtual std::vector<ScreenDescription> screens() const = 0;
};

} // namespace orvanta
