#pragma once

#include <memory>
#include <string>
#include <string_view>

class QWidget;

namespace orvanta {

// Where native plug-ins publish the facilities they implement and where the
// application finds them. Facilities are found by name, so the plug-ins, the
// engine and the application share no more than these interface headers.
class PluginRegistrar {
public:
    virtual ~PluginRegistrar() = default;

    // The top-level window that hosts the application's view.
    virtual QWidget* hostWindow() const = 0;

    virtual void publishFacility(std::string_view name, std::shared_ptr<void> facility) = 0;
    // Nothing when no plug-in published that facility.
    virtual std::shared_ptr<void> findFacility(std::string_view name) const = 0;

    // Typed forms: every facility interface names itself in kFacilityName.
    template <typename Facility> void publish(std::shared_ptr<Facility> facility) {
        publishFacility(Facility::kFacilityName, std::static_pointer_cast<void>(facility));
    }
    template <typename Facility> std::shared_ptr<Facility> find() const {
        return std::static_pointer_cast<Facility>(findFacility(Facility::kFacilityName));
    }
};

} // namespace orvanta
