#pragma once

#include <nlohmann/json.hpp>

namespace orvanta {

// Key order is part of every format we write, so the ordered variant is the only one used.
using Json = nlohmann::ordered_json;

} // namespace orvanta
