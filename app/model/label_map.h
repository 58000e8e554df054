#pragma once

#include <nlohmann/ordered_map.hpp>

#include <string>

namespace orvanta {

// A text → text map that keeps insertion order (drag-and-drop mappings).
using LabelMap = nlohmann::ordered_map<std::string, std::string>;

} // namespace orvanta
