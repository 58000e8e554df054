/*
 * Helpers for UTF-8 text: trimming Unicode white space, splitting lines, case mapping, validating,
 * decoding and repairing UTF-8, and parsing whole numbers. wellFormedLength is the single rule for
 * what counts as a well-formed sequence, and decodeAt, isValidUtf8 and decodeUtf8Lossy all go
 * through it. asciiRunLength lets isValidUtf8 and decodeUtf8Lossy pass over ASCII in bulk, and
 * trimming decodes only bytes at or above 0x80. The functions keep no state.
 */
#include "app/text/text_util.h"

#include <utf8proc.h>

#include <charconv>
#include <cstdint>
#include <cstring>

namespace orvanta::text {

bool isWhiteSpace(char32_t c) {
    switch (c) {
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x20:
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
    case 0xFEFF:
        return true;
    default:
        return c >= 0x2000 && c <= 0x200A;
    }
}

namespace {

// Length of the white-space character starting at `pos`, or 0.
std::size_t whiteSpaceAt(std::string_view s, std::size_t pos) {
    // ASCII is tested directly. An ill-formed sequence decodes to U+FFFD, which is not white
    // space, so the result is 0.
    const auto b = static_cast<unsigned char>(s[pos]);
    if (b < 0x80) {
        return isWhiteSpace(b) ? 1 : 0;
    }
    std::size_t len = 0;
    const char32_t c = decodeAt(s, pos, len);
    return isWhiteSpace(c) ? len : 0;
}

// Length of the white-space character ending just before `end`, or 0.
std::size_t whiteSpaceBefore(std::string_view s, std::size_t end) {
    // Steps back over at most three continuation bytes to find a lead byte, and needs end > 0.
    // Example: 'a' E3 80 80 with end 4 stops at start 1; whiteSpaceAt gives 3 there, and 1 + 3 ==
    // 4.
    std::size_t start = end - 1;
    while (start > 0 && end - start < 4 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) {
        --start;
    }
    const std::size_t len = whiteSpaceAt(s, start);
    // A sequence that does not end exactly at `end`, such as stray continuation bytes, counts as
    // no white space, so trimming stops there.
    return start + len == end ? len : 0;
}

} // namespace

std::string_view trimLeftView(std::string_view s) {
    std::size_t pos = 0;
    while (pos < s.size()) {
        const std::size_t len = whiteSpaceAt(s, pos);
        if (len == 0) {
            break;
        }
        pos += len;
    }
    return s.substr(pos);
}

std::string_view trimRightView(std::string_view s) {
    std::size_t end = s.size();
    while (end > 0) {
        // Most lines end in ASCII, which needs no decoding: one byte, and white
        // space only from tab to carriage return and the space.
        const auto last = static_cast<unsigned char>(s[end - 1]);
        if (last < 0x80) {
            // Tab through carriage return is 0x09..0x0D, which together with the space are the
            // ASCII cases of isWhiteSpace.
            if (last != ' ' && (last < '\t' || last > '\r')) {
                break;
            }
            --end;
            continue;
        }
        const std::size_t len = whiteSpaceBefore(s, end);
        if (len == 0) {
            break;
        }
        end -= len;
    }
    return s.substr(0, end);
}

std::string_view trimView(std::string_view s) {
    return trimRightView(trimLeftView(s));
}
std::string trim(std::string_view s) {
    return std::string(trimView(s));
}
std::string trimRight(std::string_view s) {
    return std::string(trimRightView(s));
}

// Examples: "a\r\nb\n" gives ["a", "b"], "\n" gives [""], "a\n\nb" gives ["a", "", "b"], and ""
// gives [].
std::vector<std::string> splitLines(std::string_view s) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (c == '\n' || c == '\r') {
            lines.emplace_back(s.substr(start, i - start));
            // "\r\n" is one terminator, and so is a lone "\r".
            i += (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < s.size()) {
        lines.emplace_back(s.substr(start));
    }
    return lines;
}

std::string toUpper(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    std::size_t pos = 0;
    while (pos < s.size()) {
        const auto b = static_cast<unsigned char>(s[pos]);
        if (b < 0x80) {
            out.push_back(b >= 'a' && b <= 'z' ? static_cast<char>(b - 32) : static_cast<char>(b));
            ++pos;
            continue;
        }
        std::size_t len = 0;
        const char32_t c = decodeAt(s, pos, len);
        // Ill-formed input decodes to U+FFFD and comes out as that character, so the result holds
        // no invalid sequences.
        appendUtf8(out, static_cast<char32_t>(utf8proc_toupper(static_cast<utf8proc_int32_t>(c))));
        pos += len;
    }
    return out;
}

// Only bytes A to Z change. Bytes of multi-byte sequences are all at or above 0x80, so they are
// left as they are.
std::string toLowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c + 32);
        }
    }
    return out;
}

// Needs pos < s.size().
char32_t decodeAt(std::string_view s, std::size_t pos, std::size_t& length) {
    const auto b0 = static_cast<unsigned char>(s[pos]);
    if (b0 < 0x80) {
        length = 1;
        return b0;
    }
    // Over-long forms and stray continuation bytes must not pass for the
    // characters they imitate (an over-long space is no space).
    std::size_t bad = 0;
    const std::size_t len = wellFormedLength(s, pos, bad);
    if (len == 0) {
        length = bad;
        return 0xFFFD;
    }
    // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07
    // for four. Example: C3 A9 gives 0x03, then (0x03 << 6) | 0x29 = 0xE9.
    char32_t c = b0 & (0x7F >> len);
    for (std::size_t i = 1; i < len; ++i) {
        c = (c << 6) | (static_cast<unsigned char>(s[pos + i]) & 0x3F);
    }
    length = len;
    return c;
}

// Writes 1 to 4 bytes according to the range of c; for example 0xE9 becomes C3 A9.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Follows the Unicode recommendation for maximal subparts, as the WHATWG
// decoder does.
std::size_t wellFormedLength(std::string_view s, std::size_t pos, std::size_t& bad) {
    // Lead bytes 0x80..0xC1 and 0xF5..0xFF are rejected with bad 1. For E0, ED, F0 and F4 the
    // range of the second byte is narrowed, which excludes over-long forms, surrogates and values
    // above U+10FFFF.
    const auto b0 = static_cast<unsigned char>(s[pos]);
    if (b0 < 0x80) {
        return 1;
    }
    std::size_t need = 0;
    unsigned char lo = 0x80;
    unsigned char hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 1;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 2;
        if (b0 == 0xE0) {
            lo = 0xA0;
        } else if (b0 == 0xED) {
            hi = 0x9F;
        }
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 3;
        if (b0 == 0xF0) {
            lo = 0x90;
        } else if (b0 == 0xF4) {
            hi = 0x8F;
        }
    } else {
        bad = 1;
        return 0;
    }
    for (std::size_t i = 1; i <= need; ++i) {
        // A sequence cut off by the end of the text reports the bytes present as the bad subpart.
        if (pos + i >= s.size()) {
            bad = i;
            return 0;
        }
        const auto b = static_cast<unsigned char>(s[pos + i]);
        if (b < lo || b > hi) {
            // `bad` stops before the offending byte, so the caller reads it afresh. Example: E2 82
            // 41 gives bad 2, and 41 then reads as 'A'.
            bad = i;
            return 0;
        }
        // Only the second byte has a narrowed range; later bytes accept any continuation byte.
        lo = 0x80;
        hi = 0xBF;
    }
    return need + 1;
}

std::size_t asciiRunLength(std::string_view s, std::size_t pos) {
    const std::size_t begin = pos;
    // Tests eight bytes at once for a set high bit. memcpy reads them without an alignment
    // requirement, and the tail is finished byte by byte.
    while (pos + 8 <= s.size()) {
        std::uint64_t word = 0;
        std::memcpy(&word, s.data() + pos, 8);
        if ((word & 0x8080808080808080ULL) != 0) {
            break;
        }
        pos += 8;
    }
    while (pos < s.size() && static_cast<unsigned char>(s[pos]) < 0x80) {
        ++pos;
    }
    return pos - begin;
}

bool isValidUtf8(std::string_view s) {
    std::size_t pos = 0;
    while (pos < s.size()) {
        pos += asciiRunLength(s, pos);
        if (pos >= s.size()) {
            break;
        }
        std::size_t bad = 0;
        const std::size_t len = wellFormedLength(s, pos, bad);
        if (len == 0) {
            return false;
        }
        pos += len;
    }
    return true;
}

std::string decodeUtf8Lossy(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t ascii = asciiRunLength(bytes, pos);
        if (ascii > 0) {
            out.append(bytes.substr(pos, ascii));
            pos += ascii;
            continue;
        }
        std::size_t bad = 0;
        const std::size_t len = wellFormedLength(bytes, pos, bad);
        if (len == 0) {
            // Each maximal ill-formed subpart becomes one U+FFFD. Example: E2 82 41 gives EF BF BD
            // followed by "A".
            out += "\xEF\xBF\xBD";
            pos += bad;
        } else {
            out.append(bytes.substr(pos, len));
            pos += len;
        }
    }
    return out;
}

// The result points into `bytes` or into `storage`, and whichever it uses must outlive it.
// `storage` is left untouched when the bytes are valid.
std::string_view utf8View(std::string_view bytes, std::string& storage) {
    if (isValidUtf8(bytes)) {
        return bytes;
    }
    storage = decodeUtf8Lossy(bytes);
    return storage;
}

std::string decodeUtf8Lossy(std::string&& bytes) {
    if (isValidUtf8(bytes)) {
        // Valid input is moved through, so no copy is made.
        return std::move(bytes);
    }
    return decodeUtf8Lossy(std::string_view(bytes));
}

std::optional<std::int64_t> parseWholeNumber(std::string_view text) {
    std::string_view s = trimView(text);
    // from_chars takes a leading '-' but not '+', so '+' is stripped here. "+-5" is refused
    // because from_chars would otherwise read "-5".
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        if (!s.empty() && s.front() == '-') {
            return std::nullopt;
        }
    }
    if (s.empty()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, 10);
    // Rejects overflow (result_out_of_range), text with no digits and trailing characters.
    // Example: " +42 " gives 42, and "+ 4" gives nothing.
    if (ec != std::errc() || end != s.data() + s.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace orvanta::text
