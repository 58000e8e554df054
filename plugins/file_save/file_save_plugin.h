#pragma once

#include "plugins/plugin_export.h"

namespace orvanta {
class PluginRegistrar;
}

// Publishes the FileSaver facility: bytes into the user's downloads folder.
ORVANTA_PLUGIN_EXPORT void orvantaRegisterFileSavePlugin(orvanta::PluginRegistrar* registrar);
