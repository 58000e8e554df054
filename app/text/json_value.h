#pragma once

#include "app/text/json.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace orvanta::json {

// The value under the first key that is present with a non-null value, or nullptr.
const Json* firstPresent(const Json& object, std::initializer_list<std::string_view> keys);

// The text of a value: a text as it is, any other non-null value in its text form;
// null (or a missing value) gives the fallback.
std::string textOf(const Json* value, std::string_view fallback = {});
std::string textOf(const Json& object, std::initializer_list<std::string_view> keys,
                   std::string_view fallback = {});

// The whole number held by a value's text form, or the fallback when that fails.
std::int64_t wholeNumberFrom(const Json* value, std::int64_t fallback);
std::int64_t wholeNumberFrom(const Json& object, std::initializer_list<std::string_view> keys,
                             std::int64_t fallback);

} // namespace orvanta::json
