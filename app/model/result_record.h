#pragma once

#include "app/text/json.h"

#include <cstdint>
#include <string>
#include <vector>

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
    // Later additions, each written only when it holds something, so a record
    // without them is stored exactly as before: the name typed on the start
    // screen, the attempt positions (1-based) flagged for review, and the exam
    // question numbers (1-based) in attempt order.
    std::string candidate;
    std::vector<std::int64_t> flagged;
    std::vector<std::int64_t> questionNumbers;

    static ResultRecord fromJson(const Json& json);
    Json toJson() const;

    bool operator==(const ResultRecord&) const = default;
};

} // namespace orvanta
