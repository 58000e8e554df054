#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace orvanta {

struct PixelSize {
    std::int64_t width = 0;
    std::int64_t height = 0;

    bool operator==(const PixelSize&) const = default;
};

// The pixel size a PNG, GIF, BMP, JPEG or WebP picture states in its header,
// without decoding it; nothing when the bytes state none.
std::optional<PixelSize> pictureSize(const std::uint8_t* data, std::size_t size);

} // namespace orvanta
