#pragma once

namespace orvanta {

class Engine;

// Registers the four native plug-ins with the engine, in the order the
// application expects them: file save, biometric authentication, screen
// information, window management.
void registerNativePlugins(Engine& engine);

} // namespace orvanta
