#pragma once

#include "plugins/plugin_export.h"

namespace orvanta {
class PluginRegistrar;
}

// Publishes the WindowManager facility for the registrar's host window.
ORVANTA_PLUGIN_EXPORT void orvantaRegisterWindowManagerPlugin(orvanta::PluginRegistrar* registrar);
