/*
 * Reports each screen Qt knows of, with its name, position, size, pixel ratio and whether it is
 * the primary one, and publishes that list as the ScreenInfo facility.
 */
#include "plugins/screen_info/screen_info_plugin.h"

#include "app/platform/plugin_registrar.h"
#include "app/platform/screen_info.h"

#include <QGuiApplication>
#include <QScreen>

namespace orvanta {
namespace {

class QtScreenInfo final : public ScreenInfo {
public:
    std::vector<ScreenDescription> screens() const override {
        std::vector<ScreenDescription> result;
        // An entry is marked primary only when it is this same QScreen object; with no primary
        // screen, no entry is.
        const QScreen* primary = QGuiApplication::primaryScreen();
        for (const QScreen* screen : QGuiApplication::screens()) {
            const QRect geometry = screen->geometry();
            // The values follow ScreenDescription's member order.
            result.push_back({screen->name().toStdString(), geometry.x(), geometry.y(),
                              geometry.width(), geometry.height(), screen->devicePixelRatio(),
                              screen == primary});
        }
        return result;
    }
};

} // namespace
} // namespace orvanta

void orvantaRegisterScreenInfoPlugin(orvanta::PluginRegistrar* registrar) {
    registrar->publish<orvanta::ScreenInfo>(std::make_shared<orvanta::QtScreenInfo>());
}
