#include "plugins/biometric/biometric_plugin.h"

#include "app/platform/plugin_registrar.h"
#include "app/platform/unsupported_biometric_verifier.h"

void orvantaRegisterBiometricPlugin(orvanta::PluginRegistrar* registrar) {
    registrar->publish<orvanta::BiometricVerifier>(
        std::make_shared<orvanta::UnsupportedBiometricVerifier>());
}
