#pragma once

#include "app/text/json.h"

#include <string>

namespace orvanta {

enum class JsonStyle {
    Compact,   // no white space at all, one line
    Indented2, // two spaces per level, "key": value
};

// Serialises a value. Never fails: text that is not valid UTF-8 is written with
// U+FFFD in place of each malformed sequence. Non-ASCII text is written as is.
// `depth` is the nesting level the value stands at (its inner lines are indented one more).
void writeJson(std::string& out, const Json& value, JsonStyle style, int depth = 0);
std::string toJsonText(const Json& value, JsonStyle style);

// Appends `text` as a quoted, escaped JSON string.
void writeJsonString(std::string& out, std::string_view text);

} // namespace orvanta
