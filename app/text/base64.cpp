/*
 * Converts between bytes and standard padded Base64. Encoding looks up two output characters per
 * 12 input bits in a table built at compile time, and decoding is left to libsodium's strict
 * decoder. Picture text from outside is first stripped of a data-URL prefix and of white space,
 * and imageBytesFromBase64 runs that cleaning before the decode.
 */
#include "app/text/base64.h"

#include "app/text/text_util.h"

#include <sodium.h>

#include <cstdint>
#include <cstring>

namespace orvanta {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The two characters for every 12 bits, so that three bytes take two lookups.
struct PairTable {
    // Row i holds the characters for the high and the low six bits of i, so 4096 rows cover every
    // 12-bit value; makePairTable fills them at compile time.
    char pairs[4096][2];
};

constexpr PairTable makePairTable() {
    PairTable table{};
    for (int i = 0; i < 4096; ++i) {
        table.pairs[i][0] = kAlphabet[i >> 6];
        table.pairs[i][1] = kAlphabet[i & 63];
    }
    return table;
}

constexpr PairTable kPairs = makePairTable();

} // namespace

// Pictures run to hundreds of megabytes, so this is table-driven rather than
// constant-time: what passes through it is pictures and text already encrypted.
std::string base64Encode(const std::uint8_t* data, std::size_t size) {
    // Four characters for every started group of three bytes, so 4 bytes give (4+2)/3*4 = 8.
    // Example: "Man" is 0x4D616E, whose halves 0x4D6 and 0x16E look up "TW" and "Fu".
    std::string out((size + 2) / 3 * 4, '\0');
    char* o = out.data();
    std::size_t i = 0;
    for (; i + 3 <= size; i += 3, o += 4) {
        const std::uint32_t v =
            (std::uint32_t{data[i]} << 16) | (std::uint32_t{data[i + 1]} << 8) | data[i + 2];
        std::memcpy(o, kPairs.pairs[v >> 12], 2);
        std::memcpy(o + 2, kPairs.pairs[v & 0xFFF], 2);
    }
    // With one or two bytes left, the missing low bytes count as zero and each absent byte becomes
    // a '='. One byte gives two characters and "==", two bytes give three characters and "=".
    if (const std::size_t rest = size - i; rest > 0) {
        const std::uint32_t v =
            (std::uint32_t{data[i]} << 16) | (rest == 2 ? std::uint32_t{data[i + 1]} << 8 : 0);
        o[0] = kAlphabet[v >> 18];
        o[1] = kAlphabet[(v >> 12) & 63];
        o[2] = rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        o[3] = '=';
    }
    return out;
}

std::string base64Encode(std::string_view bytes) {
    return base64Encode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

std::optional<Bytes> base64Decode(std::string_view text) {
    // At most three bytes come from four characters; the extra three leave room when the length is
    // not a multiple of four. The vector is cut to the decoded length afterwards.
    Bytes out(text.size() / 4 * 3 + 3);
    std::size_t length = 0;
    const char* end = nullptr;
    // No characters are given to ignore, so any white space fails. The end check also refuses text
    // where decoding stopped before the last character.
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
    // Only the first ten characters are compared, case-blind; without a comma the text is kept
    // whole.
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
        // Here an ASCII byte is a space or a control byte. Only those that isWhiteSpace accepts
        // are dropped; the others are kept.
        if (b < 0x80) {
            if (!text::isWhiteSpace(b)) {
                out.push_back(static_cast<char>(b));
            }
            ++pos;
            continue;
        }
        // Malformed UTF-8 is copied unchanged rather than dropped, so it reaches the decoder as it
        // is.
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
