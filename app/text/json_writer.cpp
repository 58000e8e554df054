/*
 * Serialises the ordered Json type to text, either compact or indented by two spaces per level.
 * write recurses over the value, one level deeper for each child, and passes numbers to
 * writeNumber and texts to writeJsonString. writeJsonString copies runs that need no escaping,
 * checks non-ASCII bytes with wellFormedLength and escapes the rest. Object keys are written in
 * their stored order.
 */
#include "app/text/json_writer.h"

#include "app/text/text_util.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace orvanta {

namespace {

// Length of the run from `pos` of ASCII bytes that need no escaping.
std::size_t plainRunLength(std::string_view s, std::size_t pos) {
    // Unlike the reader's run, this one also stops at bytes 0x80 and above, so non-ASCII text is
    // checked before it is copied. The word loop breaks on any flagged byte, and the byte loop
    // finds which one.
    const std::size_t begin = pos;
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    constexpr std::uint64_t highs = 0x8080808080808080ULL;
    while (pos + 8 <= s.size()) {
        std::uint64_t w = 0;
        std::memcpy(&w, s.data() + pos, 8);
        // A byte is special when it is < 0x20, '"', '\\' or >= 0x80.
        const std::uint64_t control = (w - ones * 0x20) & ~w;
        const std::uint64_t quote = ((w ^ (ones * '"')) - ones) & ~(w ^ (ones * '"'));
        const std::uint64_t slash = ((w ^ (ones * '\\')) - ones) & ~(w ^ (ones * '\\'));
        if (((control | quote | slash) & highs) != 0 || (w & highs) != 0) {
            break;
        }
        pos += 8;
    }
    while (pos < s.size()) {
        const auto c = static_cast<unsigned char>(s[pos]);
        if (c < 0x20 || c == '"' || c == '\\' || c >= 0x80) {
            break;
        }
        ++pos;
    }
    return pos - begin;
}

// Integers are written in full. Doubles use the shortest text that reads back to the same value,
// and get ".0" when that text has neither '.' nor 'e'. So 3.0 is written "3.0" and reads back as a
// double, not an integer. NaN and the infinities have no JSON form and become null.
void writeNumber(std::string& out, const Json& v) {
    char buf[64];
    if (v.is_number_unsigned()) {
        const auto r = std::to_chars(buf, buf + sizeof buf, v.get<std::uint64_t>());
        out.append(buf, r.ptr);
    } else if (v.is_number_integer()) {
        const auto r = std::to_chars(buf, buf + sizeof buf, v.get<std::int64_t>());
        out.append(buf, r.ptr);
    } else {
        const double d = v.get<double>();
        if (!std::isfinite(d)) {
            out += "null";
            return;
        }
        const auto r = std::to_chars(buf, buf + sizeof buf, d);
        const std::string_view text(buf, static_cast<std::size_t>(r.ptr - buf));
        out += text;
        if (text.find_first_of(".e") == std::string_view::npos) {
            out += ".0";
        }
    }
}

// Depth d gives 2d spaces, so an item at depth 2 is preceded by a line feed and four spaces.
void newline(std::string& out, int depth) {
    out.push_back('\n');
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
}

// In Indented2 each element goes on its own line one level deeper, and the closing bracket goes on
// a line at the container's own depth. So {"a":[1]} takes five lines. Empty containers stay "[]"
// and "{}" in both styles.
void write(std::string& out, const Json& v, JsonStyle style, int depth) {
    const bool indent = style == JsonStyle::Indented2;
    switch (v.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded:
        out += "null";
        return;
    case Json::value_t::boolean:
        out += v.get<bool>() ? "true" : "false";
        return;
    case Json::value_t::string:
        writeJsonString(out, v.get_ref<const std::string&>());
        return;
    // Binary values have no JSON form and are written as null.
    case Json::value_t::binary:
        out += "null";
        return;
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
        writeNumber(out, v);
        return;
    case Json::value_t::array: {
        const auto& a = v.get_ref<const Json::array_t&>();
        if (a.empty()) {
            out += "[]";
            return;
        }
        out.push_back('[');
        bool first = true;
        for (const Json& item : a) {
            if (!first) {
                out.push_back(',');
            }
            first = false;
            if (indent) {
                newline(out, depth + 1);
            }
            write(out, item, style, depth + 1);
        }
        if (indent) {
            newline(out, depth);
        }
        out.push_back(']');
        return;
    }
    case Json::value_t::object: {
        const auto& o = v.get_ref<const Json::object_t&>();
        if (o.empty()) {
            out += "{}";
            return;
        }
        out.push_back('{');
        bool first = true;
        for (const auto& [key, item] : o) {
            if (!first) {
                out.push_back(',');
            }
            first = false;
            if (indent) {
                newline(out, depth + 1);
            }
            writeJsonString(out, key);
            out += indent ? ": " : ":";
            write(out, item, style, depth + 1);
        }
        if (indent) {
            newline(out, depth);
        }
        out.push_back('}');
        return;
    }
    }
}

} // namespace

void writeJsonString(std::string& out, std::string_view s) {
    static constexpr char hex[] = "0123456789abcdef";
    out.push_back('"');
    std::size_t pos = 0;
    while (pos < s.size()) {
        const std::size_t run = plainRunLength(s, pos);
        if (run > 0) {
            out.append(s.data() + pos, run);
            pos += run;
            continue;
        }
        const auto c = static_cast<unsigned char>(s[pos]);
        if (c >= 0x80) {
            std::size_t bad = 0;
            const std::size_t len = text::wellFormedLength(s, pos, bad);
            if (len == 0) {
                // Each malformed sequence, as many bytes as wellFormedLength reports in bad,
                // becomes one U+FFFD, written as its three UTF-8 bytes.
                out += "\xEF\xBF\xBD";
                pos += bad;
            } else {
                out.append(s.data() + pos, len);
                pos += len;
            }
            continue;
        }
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += "\\u00";
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 0xF]);
            break;
        }
        ++pos;
    }
    out.push_back('"');
}

// depth only sets the indentation, for a value written into text the caller is already building.
void writeJson(std::string& out, const Json& value, JsonStyle style, int depth) {
    write(out, value, style, depth);
}

std::string toJsonText(const Json& value, JsonStyle style) {
    std::string out;
    writeJson(out, value, style);
    return out;
}

} // namespace orvanta
