#pragma once

#include "app/model/format_error.h"
#include "app/text/json.h"
#include "app/text/json_value.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace orvanta::detail {

// Reading helpers shared by the exam document classes. They take values out of
// a document that is read once, so long texts (embedded pictures) are moved,
// not copied.

inline Json* firstPresent(Json& object, std::initializer_list<std::string_view> keys) {
    return const_cast<Json*>(json::firstPresent(object, keys));
}

inline std::string takeText(Json& object, std::initializer_list<std::string_view> keys,
                            std::string_view fallback = {}) {
    Json* value = firstPresent(object, keys);
    if (value != nullptr && value->is_string()) {
        return std::move(value->get_ref<std::string&>());
    }
    return json::textOf(value, fallback);
}

inline std::string quoted(std::string_view key) { return "\"" + std::string(key) + "\""; }

inline bool takeBool(Json& object, std::initializer_list<std::string_view> keys) {
    for (std::string_view key : keys) {
        const auto it = object.find(key);
        if (it == object.end() || it->is_null()) {
            continue;
        }
        if (!it->is_boolean()) {
            throw FormatError(quoted(key) + " must be true or false");
        }
        return it->get<bool>();
    }
    return false;
}

// The array under `key`, or nullptr when absent or null.
inline Json::array_t* takeArray(Json& object, std::string_view key) {
    Json* value = firstPresent(object, {key});
    if (value == nullptr) {
        return nullptr;
    }
    if (!value->is_array()) {
        throw FormatError(quoted(key) + " must be a list");
    }
    return &value->get_ref<Json::array_t&>();
}

inline void requireObjects(const Json::array_t& items, std::string_view key) {
    for (const Json& item : items) {
        if (!item.is_object()) {
            throw FormatError(quoted(key) + " must hold only objects");
        }
    }
}

inline std::string takeElementText(Json& element) {
    if (element.is_string()) {
        return std::move(element.get_ref<std::string&>());
    }
    return json::textOf(&element);
}

} // namespace orvanta::detail
