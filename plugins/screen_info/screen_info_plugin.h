/*
 * Declares the exported entry point that publishes screen information.
 */
#pragma once

#include "plugins/plugin_export.h"

namespace orvanta {
class PluginRegistrar;
}

// Publishes the ScreenInfo facility.
ORVANTA_PLUGIN_EXPORT void orvantaRegisterScreenInfoPlugin(orvanta::PluginRegistrar* registrar);
