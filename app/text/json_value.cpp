/*
 * Reads loosely typed fields from parsed JSON. firstPresent picks the first non-null value among
 * alternative keys. textOf and wholeNumberFrom then turn that value, or a fallback, into text or a
 * whole number.
 */
#include "app/text/json_value.h"

#include "app/text/json_writer.h"
#include "app/text/text_util.h"

#include <cstdint>

namespace orvanta::json {

// A key that is present with null is skipped like a missing one, and a non-object gives nullptr.
const Json* firstPresent(const Json& object, std::initializer_list<std::string_view> keys) {
    if (!object.is_object()) {
        return nullptr;
    }
    for (std::string_view key : keys) {
        const auto it = object.find(key);
        if (it != object.end() && !it->is_null()) {
            return &*it;
        }
    }
    return nullptr;
}

std::string textOf(const Json* value, std::string_view fallback) {
    if (value == nullptr || value->is_null()) {
        return std::string(fallback);
    }
    if (value->is_string()) {
        return value->get_ref<const std::string&>();
    }
    // Numbers, booleans, arrays and objects come back as compact JSON text; for example, 3.0
    // becomes "3.0".
    return toJsonText(*value, JsonStyle::Compact);
}

std::string textOf(const Json& object, std::initializer_list<std::string_view> keys,
                   std::string_view fallback) {
    return textOf(firstPresent(object, keys), fallback);
}

std::int64_t wholeNumberFrom(const Json* value, std::int64_t fallback) {
    if (value == nullptr || value->is_null()) {
        return fallback;
    }
    if (value->is_number_unsigned()) {
        const auto u = value->get<std::uint64_t>();
        // Unsigned values above INT64_MAX do not fit and give the fallback.
        return u > static_cast<std::uint64_t>(INT64_MAX) ? fallback : static_cast<std::int64_t>(u);
    }
    if (value->is_number_integer()) {
        return value->get<std::int64_t>();
    }
    // Floats, booleans and texts go through parseWholeNumber on their text form; a string "42" is
    // read from its characters.
    return text::parseWholeNumber(textOf(value)).value_or(fallback);
}

std::int64_t wholeNumberFrom(const Json& object, std::initializer_list<std::string_view> keys,
                             std::int64_t fallback) {
    return wholeNumberFrom(firstPresent(object, keys), fallback);
}

} // namespace orvanta::json
