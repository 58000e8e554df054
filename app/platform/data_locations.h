#pragma once

#include <filesystem>

namespace orvanta {

// $ORVANTA_DATA_DIR when set, else the per-user application data folder "Orvanta".
std::filesystem::path dataDirectory();

} // namespace orvanta
