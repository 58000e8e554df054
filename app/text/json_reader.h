#pragma once

#include "app/text/json.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace orvanta {

// Raised for text that is not one JSON value; the message names the place.
class JsonParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses strict JSON (RFC 8259) into a value that keeps the key order of the text.
// A key given twice keeps its first place and its last value. Nesting deeper than
// a few hundred levels is refused rather than risking the stack. Escaped lone
// surrogates become U+FFFD.
Json parseJson(std::string_view text);

} // namespace orvanta
