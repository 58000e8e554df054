/*
 * Reads a picture's width and height from the fixed header fields of PNG, GIF, BMP, JPEG or WebP,
 * picking the format by its leading signature bytes. Each read is guarded by a size check first.
 * Small helpers assemble big- and little-endian integers, and sized turns any zero or negative
 * result into nothing. JPEG alone is walked segment by segment until a frame header is found.
 */
#include "app/import/picture_size.h"

#include <cstring>

namespace orvanta {

namespace {

std::uint32_t be16(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 8 | p[1];
}
std::uint32_t be32(const std::uint8_t* p) {
    return be16(p) << 16 | be16(p + 2);
}
std::uint32_t le16(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[1]) << 8 | p[0];
}
std::uint32_t le24(const std::uint8_t* p) {
    return le16(p) | static_cast<std::uint32_t>(p[2]) << 16;
}
std::uint32_t le32(const std::uint8_t* p) {
    return le16(p) | le16(p + 2) << 16;
}

bool startsWith(const std::uint8_t* data, std::size_t size, const char* magic, std::size_t at = 0) {
    const std::size_t n = std::strlen(magic);
    return size >= at + n && std::memcmp(data + at, magic, n) == 0;
}

std::optional<PixelSize> sized(std::int64_t width, std::int64_t height) {
    if (width <= 0 || height <= 0) {
        return std::nullopt;
    }
    return PixelSize{width, height};
}

// Starts after the two start bytes. Each segment is 0xFF, a marker byte and a big-endian length
// that counts itself, so the next segment begins at at + 2 + length.
std::optional<PixelSize> jpegSize(const std::uint8_t* data, std::size_t size) {
    std::size_t at = 2;
    while (at + 4 <= size) {
        if (data[at] != 0xFF) {
            return std::nullopt;
        }
        const std::uint8_t marker = data[at + 1];
        if (marker == 0xFF) {
            ++at; // fill byte
            continue;
        }
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2; // markers without a length
            continue;
        }
        const std::size_t length = be16(data + at + 2);
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 9 > size) {
                return std::nullopt;
            }
            return sized(be16(data + at + 7), be16(data + at + 5));
        }
        // A length below 2 would not move past the segment, so the walk stops.
        if (length < 2) {
            return std::nullopt;
        }
        at += 2 + length;
    }
    return std::nullopt;
}

} // namespace

std::optional<PixelSize> pictureSize(const std::uint8_t* data, std::size_t size) {
    if (startsWith(data, size, "\x89PNG\r\n\x1a\n") && size >= 24) {
        return sized(be32(data + 16), be32(data + 20));
    }
    if ((startsWith(data, size, "GIF87a") || startsWith(data, size, "GIF89a")) && size >= 10) {
        return sized(le16(data + 6), le16(data + 8));
    }
    if (startsWith(data, size, "BM") && size >= 26) {
        // Read as signed: a negative BMP height marks top-down rows, and only its magnitude is
        // kept. The width is also read as signed, so a negative width is rejected by sized.
        const auto height = static_cast<std::int32_t>(le32(data + 22));
        return sized(static_cast<std::int32_t>(le32(data + 18)),
                     height < 0 ? -static_cast<std::int64_t>(height) : height);
    }
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) {
        return jpegSize(data, size);
    }
    if (startsWith(data, size, "RIFF") && startsWith(data, size, "WEBP", 8)) {
        if (startsWith(data, size, "VP8 ", 12) && size >= 30) {
            // Keeps only the low 14 bits of each 16-bit field.
            return sized(le16(data + 26) & 0x3FFF, le16(data + 28) & 0x3FFF);
        }
        if (startsWith(data, size, "VP8L", 12) && size >= 25) {
            const std::uint32_t bits = le32(data + 21);
            // Width and height are packed as two 14-bit values, each one less than the size.
            return sized((bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1);
        }
        if (startsWith(data, size, "VP8X", 12) && size >= 30) {
            // The 24-bit canvas width and height each store one less than the size.
            return sized(le24(data + 24) + 1, le24(data + 27) + 1);
        }
    }
    return std::nullopt;
}

} // namespace orvanta
