#include "app/text/base64.h"

#include "app/text/text_util.h"

#include <sodium.h>

namespace orvanta {

std::string base64Encode(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return {};
    }
    const std::size_t length = sodium_base64_encoded_len(size, sodium_base64_VARIANT_ORIGINAL);
    std::string out(length, '\0');
    sodium_bin2base64(out.data(), length, data, size, sodium_base64_VARIANT_ORIGINAL);
    out.pop_back(); // the terminating zero
    return out;
}

std::string base64Encode(std::string_view bytes) {
    return base64Encode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

std::optional<Bytes> base64Decode(std::string_view text) {
    Bytes out(text.size() / 4 * 3 + 3);
    std::size_t length = 0;
    const char* end = nullptr;
    if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), nullptr, &length, &end,
                          sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != text.data() + text.size()) {
        return std::nullopt;
    }
    out.resize(length);
    return out;
}
std::string cleanBase64ImageData(std::string_view input) {
    std::string_view s = text::trimView(input);
    if (s.empty()) {
        return {};
    }
    if (text::toLowerAscii(s.substr(0, 10)) == "data:image") {
        const std::size_t comma = s.find(',');
        if (comma != std::string_view::npos) {
            s.remove_prefix(comma + 1);
        }
    }
    std::string out;
    out.reserve(s.size());
    std::size_t pos = 0;
    while (pos < s.size()) {
        // Base64 text is printable ASCII: copy such runs in one go.
        std::size_t run = pos;
        while (run < s.size() && static_cast<unsigned char>(s[run]) > 0x20 &&
               static_cast<unsigned char>(s[run]) < 0x80) {
            ++run;
        }
        out.append(s.data() + pos, run - pos);
        pos = run;
        if (pos >= s.size()) {
            break;
        }
        const auto b = static_cast<unsigned char>(s[pos]);
        if (b < 0x80) {
            if (!text::isWhiteSpace(b)) {
                out.push_back(static_cast<char>(b));
            }
            ++pos;
            continue;
        }
        std::size_t bad = 0;
        std::size_t len = text::wellFormedLength(s, pos, bad);
        if (len == 0) {
            out.append(s.substr(pos, bad));
            pos += bad;
            continue;
        }
        std::size_t decoded = 0;
        if (!text::isWhiteSpace(text::decodeAt(s, pos, decoded))) {
            out.append(s.substr(pos, len));
        }
        pos += len;
    }
    return out;
}

std::optional<Bytes> imageBytesFromBase64(std::string_view text) {
    const std::string cleaned = cleanBase64ImageData(text);
    if (cleaned.empty()) {
        return std::nullopt;
    }
    return base64Decode(cleaned);
}

} // namespace orvanta
