#pragma once

#include <filesystem>

namespace orvanta {

// The folder an environment variable names, or an empty path when it is unset or
// empty. On Windows the value is read as UTF-16, so names outside the system's
// code page survive.
std::filesystem::path environmentPath(const char* name);

// $ORVANTA_DATA_DIR when set, else the per-user application data folder "Orvanta".
std::filesystem::path dataDirectory();

} // namespace orvanta
