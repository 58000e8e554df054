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

// Picture data as files made elsewhere hold it: a "data:image...," prefix is dropped,
// and so is every white-space character (line breaks inside Base64 blocks included).
std::string cleanBase64ImageData(std::string_view text);
// The bytes of such text, or nothing when it is empty once cleaned or no Base64.
std::optional<Bytes> imageBytesFromBase64(std::string_view text);

} // namespace orvanta
