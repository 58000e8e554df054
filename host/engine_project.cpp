/*
 * Builds the project for a data folder: assets in its app_assets subfolder, the library app.dll on
 * Windows and app.so elsewhere.
 */
#include "host/engine.h"

namespace orvanta {

EngineProject EngineProject::forDataFolder(const std::filesystem::path& dataFolder) {
    EngineProject project;
    project.assetsPath = dataFolder / "app_assets";
#if defined(_WIN32)
    project.appLibraryPath = dataFolder / "app.dll";
#else
    project.appLibraryPath = dataFolder / "app.so";
#endif
    return project;
}

} // namespace orvanta
