/*
 * Reads and writes one attempt record as a JSON object. Reading throws nothing of its own: number
 * fields fall back to 0, passed to false, and the lists keep only their whole numbers. The exam
 * title is also accepted under examTitle. Writing always emits the fixed fields under snake_case
 * keys, and adds candidate, flagged and questions only when they hold something.
 */
#include "app/model/result_record.h"

#include "app/text/json_value.h"
#include "app/text/text_util.h"

namespace orvanta {

namespace {

// The whole numbers of an array; anything else in it, or a value that is no
// array, is left out.
std::vector<std::int64_t> wholeNumbers(const Json& json, std::string_view key) {
    // firstPresent gives null for an absent key, which yields an empty list.
    std::vector<std::int64_t> numbers;
    const Json* array = json::firstPresent(json, {key});
    if (array == nullptr || !array->is_array()) {
        return numbers;
    }
    for (const Json& item : *array) {
        // Only integers are kept: [1, 2.5, "3", 4] reads as {1, 4}.
        if (item.is_number_integer()) {
            numbers.push_back(item.get<std::int64_t>());
        }
    }
    return numbers;
}

} // namespace

ResultRecord ResultRecord::fromJson(const Json& json) {
    ResultRecord r;
    r.username = json::textOf(json, {"username"});
    r.examTitle = json::textOf(json, {"exam_title", "examTitle"});
    // Numbers are read from their text form, so 7.0 is no whole number.
    const auto number = [&](std::string_view key) {
        // "0" stands in for an absent value, and value_or(0) covers text that is no whole number,
        // so "7.5" reads as 0.
        return text::parseWholeNumber(json::textOf(json, {key}, "0")).value_or(0);
    };
    r.score = number("score");
    r.total = number("total");
    r.percent = number("percent");
    const Json* passed = json::firstPresent(json, {"passed"});
    // Only a real boolean true counts; the text "true" or the number 1 reads as false.
    r.passed = passed != nullptr && passed->is_boolean() && passed->get<bool>();
    r.timestamp = json::textOf(json, {"timestamp"});
    r.details = json::textOf(json, {"details"});
    r.candidate = json::textOf(json, {"candidate"});
    r.flagged = wholeNumbers(json, "flagged");
    r.questionNumbers = wholeNumbers(json, "questions");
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
    // Leaving empty values out keeps records written without these fields in the same shape, and
    // reading a missing key gives them back empty.
    if (!candidate.empty()) {
        j["candidate"] = candidate;
    }
    if (!flagged.empty()) {
        j["flagged"] = flagged;
    }
    if (!questionNumbers.empty()) {
        j["questions"] = questionNumbers;
    }
    return j;
}

} // namespace orvanta
