/*
 * Offers the same field methods as JsonTextSink but stores each field into a JSON object instead
 * of writing text, so one field visitor, such as visitQuestionFields, can feed either. Nested
 * objects come from a fresh sink for each list item, and its object is moved into the array.
 */
#pragma once

#include "app/model/exam_images.h"
#include "app/model/label_map.h"
#include "app/model/label_map_json.h"
#include "app/model/question.h"
#include "app/text/json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta {

// Collects the fields of a document class into a JSON object.
class JsonValueSink {
public:
    Json object = Json::object();

    // Assigning through operator[] replaces an earlier value under the same key.
    void text(std::string_view key, std::string_view value) { object[std::string(key)] = value; }
    void number(std::string_view key, std::int64_t value) { object[std::string(key)] = value; }
    void boolean(std::string_view key, bool value) { object[std::string(key)] = value; }
    void optionalNumber(std::string_view key, const std::optional<std::int64_t>& value) {
        object[std::string(key)] = value ? Json(*value) : Json(nullptr);
    }
    void picture(std::string_view key, const std::string& data, const std::string& path) {
        // Empty embedded data means the picture is loaded from path and stored as its base64 text.
        object[std::string(key)] = data.empty() ? imagePathToBase64(path) : data;
    }
    void texts(std::string_view key, const std::vector<std::string>& values) {
        object[std::string(key)] = values;
    }
    void items(std::string_view key, const std::vector<Json>& values,
               const std::string& questionPicture) {
        // Each region item passes through writtenRegionItem, so a question-picture marker is
        // replaced by questionPicture and other items are copied unchanged.
        Json::array_t array;
        array.reserve(values.size());
        for (const Json& item : values) {
            array.push_back(writtenRegionItem(item, questionPicture));
        }
        object[std::string(key)] = std::move(array);
    }
    void mapping(std::string_view key, const LabelMap& map) {
        // labelMapJson keeps the pairs in map order.
        object[std::string(key)] = labelMapJson(map);
    }
    template <typename List, typename Visit>
    void objects(std::string_view key, const List& list, Visit visit) {
        Json array = Json::array();
        for (const auto& item : list) {
            // A fresh sink for each item, so one item's fields never end up in the next.
            JsonValueSink inner;
            visit(item, inner);
            array.push_back(std::move(inner.object));
        }
        object[std::string(key)] = std::move(array);
    }
};

} // namespace orvanta
