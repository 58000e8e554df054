// The four plug-in libraries' registration functions, recording their order.
#include "plugins/biometric/biometric_plugin.h"
#include "plugins/file_save/file_save_plugin.h"
#include "plugins/screen_info/screen_info_plugin.h"
#include "plugins/window_manager/window_manager_plugin.h"
#include "tests/host/win32/test_engine.h"

void orvantaRegisterFileSavePlugin(orvanta::PluginRegistrar*) {
    orvanta::test_engine::record().plugins.push_back("file_save");
}
void orvantaRegisterBiometricPlugin(orvanta::PluginRegistrar*) {
    orvanta::test_engine::record().plugins.push_back("biometric");
}
void orvantaRegisterScreenInfoPlugin(orvanta::PluginRegistrar*) {
    orvanta::test_engine::record().plugins.push_back("screen_info");
}
// The checks expect this to be the last of the four registrations.
void orvantaRegisterWindowManagerPlugin(orvanta::PluginRegistrar*) {
    orvanta::test_engine::record().plugins.push_back("window_manager");
}
