#pragma once

#include "app/text/json.h"
#include "app/text/shared_text.h"

#include <string>

namespace orvanta {

struct Choice {
    std::string label;
    std::string text;
    std::string imagePath;
    SharedText imageData;

    static Choice fromJson(const Json& json);
    static Choice fromJson(Json&& json);
    // "image_data" falls back to the picture file when no data is held.
    Json toJson() const;

    bool operator==(const Choice&) const = default;
};

} // namespace orvanta
