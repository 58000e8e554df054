/*
 * Gets the registrar the engine gives for each plug-in's name and hands it to that plug-in's
 * register function, one call each.
 */
#include "host/plugin_registration.h"

#include "host/engine.h"
#include "plugins/biometric/biometric_plugin.h"
#include "plugins/file_save/file_save_plugin.h"
#include "plugins/screen_info/screen_info_plugin.h"
#include "plugins/window_manager/window_manager_plugin.h"

namespace orvanta {

void registerNativePlugins(Engine& engine) {
    // QtEngine returns one shared registry for every name, so facilities one plug-in publishes can
    // be found by the others.
    orvantaRegisterFileSavePlugin(&engine.registrarForPlugin("FileSavePlugin"));
    orvantaRegisterBiometricPlugin(&engine.registrarForPlugin("BiometricPlugin"));
    orvantaRegisterScreenInfoPlugin(&engine.registrarForPlugin("ScreenInfoPlugin"));
    orvantaRegisterWindowManagerPlugin(&engine.registrarForPlugin("WindowManagerPlugin"));
}

} // namespace orvanta
