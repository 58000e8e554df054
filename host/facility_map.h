#pragma once

#include "app/platform/plugin_registrar.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace orvanta {

// The facilities the plug-ins published, by name; an engine's registrar adds
// the window the plug-ins act on.
class FacilityMap : public PluginRegistrar {
public:
    void publishFacility(std::string_view name, std::shared_ptr<void> facility) override {
        facilities_[std::string(name)] = std::move(facility);
    }
    std::shared_ptr<void> findFacility(std::string_view name) const override {
        const auto found = facilities_.find(name);
        return found == facilities_.end() ? nullptr : found->second;
    }

private:
    std::map<std::string, std::shared_ptr<void>, std::less<>> facilities_;
};

} // namespace orvanta
