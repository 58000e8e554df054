/*
 * Declares the exported function that registers the biometric plug-in.
 */
#pragma once

#include "plugins/plugin_export.h"

namespace orvanta {
class PluginRegistrar;
}

// Publishes the BiometricVerifier facility.
ORVANTA_PLUGIN_EXPORT void orvantaRegisterBiometricPlugin(orvanta::PluginRegistrar* registrar);
