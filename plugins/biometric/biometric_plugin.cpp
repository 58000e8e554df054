/*
 * Publishes the BiometricVerifier facility through the registrar. On Windows it is a
 * WindowsHelloVerifier built from the top-level window of the registrar's host window; elsewhere
 * it is an UnsupportedBiometricVerifier.
 */
#include "plugins/biometric/biometric_plugin.h"

#include "app/platform/plugin_registrar.h"

#if defined(_WIN32)
#include "plugins/biometric/windows_hello_verifier.h"
#include "plugins/native_window.h"
#else
#include "app/platform/unsupported_biometric_verifier.h"
#endif

void orvantaRegisterBiometricPlugin(orvanta::PluginRegistrar* registrar) {
#if defined(_WIN32)
    // The prompt belongs to the program's top-level window.
    registrar->publish<orvanta::BiometricVerifier>(std::make_shared<orvanta::WindowsHelloVerifier>(
        orvanta::topLevelWindowOf(registrar->hostWindow())));
#else
    registrar->publish<orvanta::BiometricVerifier>(
        std::make_shared<orvanta::UnsupportedBiometricVerifier>());
#endif
}
