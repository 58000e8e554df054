#include "app/model/result_record.h"

#include "app/text/json_value.h"
#include "app/text/text_util.h"

namespace orvanta {

ResultRecord ResultRecord::fromJson(const Json& json) {
    ResultRecord r;
    r.username = json::textOf(json, {"username"});
    r.examTitle = json::textOf(json, {"exam_title", "examTitle"});
    // Numbers are read from their text form, so 7.0 is no whole number.
    const auto number = [&](std::string_view key) {
        return text::parseWholeNumber(json::textOf(json, {key}, "0")).value_or(0);
    };
    r.score = number("score");
    r.total = number("total");
    r.percent = number("percent");
    const Json* passed = json::firstPresent(json, {"passed"});
    r.passed = passed != nullptr && passed->is_boolean() && passed->get<bool>();
    r.timestamp = json::textOf(json, {"timestamp"});
    r.details = json::textOf(json, {"details"});
    return r;
}

Json ResultRecord::toJson() const {
    Json j = Json::object();
    j["username"] = username;
    j["exam_title"] = examTitle;
    j["score"] = score;
    j["total"] = total;
    j["percent"] = percent;
    j["passed"] = passed;
    j["timestamp"] = timestamp;
    j["details"] = details;
    return j;
}

} // namespace orvanta
