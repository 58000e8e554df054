#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta {

using Bytes = std::vector<std::uint8_t>;

// Standard Base64 (RFC 4648) without line breaks, and its strict inverse.
std::string base64Encode(const std::uint8_t* data, std::size_t size);
std::string base64Encode(std::string_view bytes);
std::optional<Bytes> base64Decode(std::string_view text);

} // namespace orvanta
