#pragma once

#include "app/model/label_map.h"
#include "app/text/json.h"

#include <vector>

namespace orvanta {

// A mapping as a JSON object, its pairs in their order. The keys of a LabelMap
// are distinct, so each pair is appended as it is: ordered_json's own insertion
// looks through every member for an earlier twin, which costs the square of the
// size for a big mapping.
inline Json labelMapJson(const LabelMap& map) {
    Json json = Json::object();
    auto& members =
        static_cast<std::vector<Json::object_t::value_type>&>(json.get_ref<Json::object_t&>());
    members.reserve(map.size());
    for (const auto& [key, value] : map) {
        members.emplace_back(key, value);
    }
    return json;
}

} // namespace orvanta
