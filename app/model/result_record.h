#pragma once

#include "app/text/json.h"

#include <cstdint>
#include <string>

namespace orvanta {

// One finished attempt. `details` holds one compact JSON object per question,
// separated by line feeds (see detail_entry.h).
struct ResultRecord {
    std::string username;
    std::string examTitle;
    std::int64_t score = 0;
    std::int64_t total = 0;
    std::int64_t percent = 0;
    bool passed = false;
    std::string timestamp;
    std::string details;

    static ResultRecord fromJson(const Json& json);
    Json toJson() const;

    bool operator==(const ResultRecord&) const = default;
};

} // namespace orvanta
