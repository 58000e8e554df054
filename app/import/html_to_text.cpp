/*
 * Turns HTML fragments into plain text and back. htmlToText makes one pass: it drops comments,
 * recognizes a tag only after "<" or "</" followed by a letter, '!' or '?', lets br, block tags
 * and script/style shape the output, and decodes entities. Whitespace and breaks are held in
 * TextBuilder and written only before the next visible byte. pluginFileImages collects the decoded
 * file names that img tags reference after "@@PLUGINFILE@@/". textToHtml escapes markup and
 * encodes newlines and spaces so that htmlToText gives them back.
 */
#include "app/import/html_to_text.h"

#include "app/text/text_util.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <utility>

namespace orvanta {

namespace {

bool isHtmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool isAsciiAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The entities that question banks use; any other named reference stays as written.
constexpr std::array<std::pair<std::string_view, char32_t>, 40> kEntities{{
    {"amp", U'&'},        {"lt", U'<'},          {"gt", U'>'},
    {"quot", U'"'},       {"apos", U'\''},       {"nbsp", U' '},
    {"shy", 0},           {"copy", U'\u00A9'},   {"reg", U'\u00AE'},
    {"trade", U'\u2122'}, {"hellip", U'\u2026'}, {"mdash", U'\u2014'},
    {"ndash", U'\u2013'}, {"lsquo", U'\u2018'},  {"rsquo", U'\u2019'},
    {"ldquo", U'\u201C'}, {"rdquo", U'\u201D'},  {"laquo", U'\u00AB'},
    {"raquo", U'\u00BB'}, {"deg", U'\u00B0'},    {"plusmn", U'\u00B1'},
    {"times", U'\u00D7'}, {"divide", U'\u00F7'}, {"euro", U'\u20AC'},
    {"pound", U'\u00A3'}, {"yen", U'\u00A5'},    {"cent", U'\u00A2'},
    {"sect", U'\u00A7'},  {"para", U'\u00B6'},   {"middot", U'\u00B7'},
    {"bull", U'\u2022'},  {"micro", U'\u00B5'},  {"le", U'\u2264'},
    {"ge", U'\u2265'},    {"ne", U'\u2260'},     {"rarr", U'\u2192'},
    {"larr", U'\u2190'},  {"frac12", U'\u00BD'}, {"sup2", U'\u00B2'},
    {"sup3", U'\u00B3'},
}};

// Decodes the reference at `html[pos]` == '&'. Gives the code point (0 for one that
// stands for nothing) and the reference's length, or a length of 0 when it is none.
std::pair<char32_t, std::size_t> decodeEntity(std::string_view html, std::size_t pos) {
    const std::size_t semi = html.find(';', pos + 1);
    if (semi == std::string_view::npos || semi - pos > 12) {
        return {0, 0};
    }
    const std::string_view name = html.substr(pos + 1, semi - pos - 1);
    if (name.size() >= 2 && name[0] == '#') {
        const bool hex = name[1] == 'x' || name[1] == 'X';
        const std::string_view digits = name.substr(hex ? 2 : 1);
        std::uint32_t value = 0;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), value, hex ? 16 : 10);
        if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
            return {0, 0};
        }
        const bool valid = value != 0 && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
        return {valid ? static_cast<char32_t>(value) : U'\uFFFD', semi - pos + 1};
    }
    for (const auto& [entity, c] : kEntities) {
        if (entity == name) {
            return {c, semi - pos + 1};
        }
    }
    return {0, 0};
}

enum class TagKind { Other, LineBreak, Block, Skip };

// Expects a lower-case name. Any tag not named here is dropped without affecting spacing.
TagKind kindOf(std::string_view name) {
    static constexpr std::string_view kBlocks[] = {
        "p",  "div", "li",  "ul",         "ol", "tr", "table", "h1",      "h2",      "h3",    "h4",
        "h5", "h6",  "pre", "blockquote", "dt", "dd", "hr",    "section", "article", "header"};
    if (name == "br") {
        return TagKind::LineBreak;
    }
    if (name == "script" || name == "style") {
        return TagKind::Skip;
    }
    return std::find(std::begin(kBlocks), std::end(kBlocks), name) != std::end(kBlocks)
               ? TagKind::Block
               : TagKind::Other;
}

// The end of the tag that starts at `html[pos]` == '<' (one past its '>'), quoted
// attribute values skipped.
std::size_t tagEnd(std::string_view html, std::size_t pos) {
    char quote = 0;
    for (std::size_t i = pos + 1; i < html.size(); ++i) {
        const char c = html[i];
        if (quote != 0) {
            quote = c == quote ? 0 : quote;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i + 1;
        }
    }
    return html.size();
}

// Pending space and breaks are written only by flush, just before the next visible byte.
// Whitespace before the first visible byte and at the end is never written. Breaks override a
// space, and a space is not written right after a newline. Each br adds a break, while a block tag
// only ensures one, so "<p>a</p><p>b</p>" gives "a\nb" and "a<br><br>b" gives "a\n\nb".
struct TextBuilder {
    std::string out;
    bool pendingSpace = false;
    std::size_t pendingBreaks = 0;

    void flush() {
        if (!out.empty()) {
            if (pendingBreaks > 0) {
                out.append(pendingBreaks, '\n');
            } else if (pendingSpace && out.back() != '\n') {
                out += ' ';
            }
        }
        pendingSpace = false;
        pendingBreaks = 0;
    }
    void breakLine() {
        ++pendingBreaks;
        pendingSpace = false;
    }
    void endBlock() {
        pendingBreaks = std::max<std::size_t>(pendingBreaks, 1);
        pendingSpace = false;
    }
};

} // namespace

std::string htmlToText(std::string_view html) {
    TextBuilder b;
    b.out.reserve(html.size());
    std::size_t i = 0;
    while (i < html.size()) {
        const char c = html[i];
        // A comment that is never closed drops the rest of the input.
        if (c == '<' && html.compare(i, 4, "<!--") == 0) {
            const std::size_t end = html.find("-->", i + 4);
            i = end == std::string_view::npos ? html.size() : end + 3;
            continue;
        }
        // A '<' not followed by a letter, '!' or '?', as in "a < b", is kept as text. "<!DOCTYPE"
        // reads with an empty name and is dropped like any other tag.
        const bool closing = c == '<' && i + 1 < html.size() && html[i + 1] == '/';
        const std::size_t nameAt = i + (closing ? 2 : 1);
        if (c == '<' && nameAt < html.size() &&
            (isAsciiAlpha(html[nameAt]) || html[nameAt] == '!' || html[nameAt] == '?')) {
            std::size_t nameEnd = nameAt;
            std::string name;
            while (
                nameEnd < html.size() && name.size() < 16 &&
                (isAsciiAlpha(html[nameEnd]) || (html[nameEnd] >= '0' && html[nameEnd] <= '9'))) {
                name += lowerAscii(html[nameEnd++]);
            }
            const std::size_t end = tagEnd(html, i);
            switch (kindOf(name)) {
            case TagKind::LineBreak:
                b.breakLine();
                break;
            case TagKind::Block:
                b.endBlock();
                break;
            case TagKind::Skip:
                // A closing script or style tag met on its own is simply dropped. Without a
                // matching end tag, the rest of the input is dropped.
                if (!closing) {
                    // Up to the matching end tag, whatever the content holds.
                    std::size_t at = end;
                    while (at < html.size()) {
                        at = html.find("</", at);
                        if (at == std::string_view::npos) {
                            at = html.size();
                            break;
                        }
                        std::string closeName;
                        for (std::size_t k = at + 2;
                             k < html.size() && closeName.size() < name.size() &&
                             isAsciiAlpha(html[k]);
                             ++k) {
                            closeName += lowerAscii(html[k]);
                        }
                        if (closeName == name) {
                            break;
                        }
                        at += 2;
                    }
                    i = at < html.size() ? tagEnd(html, at) : html.size();
                    continue;
                }
                break;
            case TagKind::Other:
                break;
            }
            i = end;
            continue;
        }
        if (isHtmlSpace(c)) {
            b.pendingSpace = true;
            ++i;
            continue;
        }
        // An '&' that starts no known reference falls through and is kept as written. A reference
        // decoding to 0 does not flush, so pending whitespace stays pending.
        if (c == '&') {
            const auto [decoded, length] = decodeEntity(html, i);
            if (length > 0) {
                if (decoded != 0) {
                    b.flush();
                    text::appendUtf8(b.out, decoded);
                }
                i += length;
                continue;
            }
        }
        // Each byte of a multi-byte UTF-8 character flushes, but only the first can find anything
        // pending.
        b.flush();
        b.out += c;
        ++i;
    }
    return b.out;
}

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    c = lowerAscii(c);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// Only '%' followed by two hex digits is decoded; "%zz" or a short "%2" at the end stays as
// written.
std::string percentDecoded(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() && hexValue(s[i + 1]) >= 0 && hexValue(s[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

} // namespace

// Every '<' is tried as a tag; only letters up to a fourth are read, so "img" matches and "image"
// does not. Only the first prefix in a tag counts, and the name ends at a quote, '?', '#', '>' or
// whitespace: src="@@PLUGINFILE@@/my%20pic.png?time=1" gives "my pic.png".
std::vector<std::string> pluginFileImages(std::string_view html) {
    static constexpr std::string_view kPrefix = "@@PLUGINFILE@@/";
    std::vector<std::string> names;
    std::size_t at = 0;
    while ((at = html.find('<', at)) != std::string_view::npos) {
        const std::size_t end = tagEnd(html, at);
        std::string name;
        for (std::size_t k = at + 1; k < end && name.size() < 4 && isAsciiAlpha(html[k]); ++k) {
            name += lowerAscii(html[k]);
        }
        if (name == "img") {
            const std::string_view tag = html.substr(at, end - at);
            const std::size_t ref = tag.find(kPrefix);
            if (ref != std::string_view::npos) {
                const std::size_t from = ref + kPrefix.size();
                std::size_t to = from;
                while (to < tag.size() && tag[to] != '"' && tag[to] != '\'' && tag[to] != '?' &&
                       tag[to] != '#' && tag[to] != '>' && !isHtmlSpace(tag[to])) {
                    ++to;
                }
                // An attribute value may itself hold references ("&amp;").
                names.push_back(htmlToText(percentDecoded(tag.substr(from, to - from))));
            }
        }
        // tagEnd is always past `at`, so the scan always moves forward.
        at = end;
    }
    return names;
}

// Escapes the four markup characters; the apostrophe is left as is. Control bytes other than tab,
// LF and CR become the UTF-8 bytes of U+FFFD.
void appendEscapedMarkup(std::string& out, std::string_view text) {
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') {
                out += "\xEF\xBF\xBD";
            } else {
                out += c;
            }
        }
    }
}

// A single space between two characters that are neither spaces nor newlines stays literal; every
// other space becomes "&#32;", which htmlToText decodes rather than collapses. So "a  b" gives
// "a&#32;&#32;b", which reads back as "a  b".
std::string textToHtml(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool first = i == 0;
        const bool last = i + 1 == text.size();
        if (c == '\n') {
            // A break at either end would be folded away.
            out += first || last ? "&#10;" : "<br>";
        } else if (c == ' ') {
            const bool alone = !first && !last && text[i - 1] != ' ' && text[i - 1] != '\n' &&
                               text[i + 1] != ' ' && text[i + 1] != '\n';
            out += alone ? " " : "&#32;";
        } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            out += "&#" + std::to_string(static_cast<unsigned char>(c)) + ";";
        } else {
            // All other bytes, those from 0x80 on included, go through the shared escaping one at
            // a time.
            appendEscapedMarkup(out, text.substr(i, 1));
        }
    }
    return out;
}

} // namespace orvanta
