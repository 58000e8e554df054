/*
 * Checks and steps through JSON text in place, holding only a view of the text and a position in
 * it, and throws JsonParseError with a line and column at the first fault. Callers drive it token
 * by token: enter() past a '{' or '[', empty() for a container closed at once, then readKey() and
 * a value for each member, with next() between them. skipValue() recurses through this same
 * sequence. Strings go through plainRun(), which finds escape-free stretches eight bytes at a
 * time, and string(), which decodes escapes or only checks them when given no output. Numbers are
 * checked against the grammar and by a from_chars conversion, so values out of range are refused.
 */
#include "app/model/json_scanner.h"

#include "app/text/json_reader.h"
#include "app/text/text_util.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace orvanta {

void JsonScanner::fail(const std::string& what) const {
    std::size_t line = 1;
    std::size_t column = 1;
    const std::size_t upTo = std::min(pos_, s_.size());
    for (std::size_t i = 0; i < upTo; ++i) {
        if (s_[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    throw JsonParseError("invalid JSON at line " + std::to_string(line) + ", column " +
                         std::to_string(column) + ": " + what);
}

// Steps over spaces, tabs, carriage returns and newlines. It first compares whole 8-byte words
// against eight blanks, then goes byte by byte for the rest and for the other blank kinds.
void JsonScanner::skipSpace() {
    // Indented documents have long runs of blanks.
    constexpr std::uint64_t blanks = 0x2020202020202020ULL;
    std::uint64_t w = 0;
    // memcpy loads the eight bytes whatever their alignment, and the comma operator makes the load
    // happen before the comparison.
    while (pos_ + 8 <= s_.size() && (std::memcpy(&w, s_.data() + pos_, 8), w == blanks)) {
        pos_ += 8;
    }
    while (pos_ < s_.size()) {
        const char c = s_[pos_];
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t') {
            return;
        }
        ++pos_;
    }
}

bool JsonScanner::consume(char c) {
    if (pos_ < s_.size() && s_[pos_] == c) {
        ++pos_;
        return true;
    }
    return false;
}

void JsonScanner::expectWord(std::string_view word) {
    // substr clips at the end of the text, so a literal cut short, such as "tru" at the end,
    // compares unequal and fails here.
    if (s_.substr(pos_, word.size()) != word) {
        fail("unexpected character");
    }
    pos_ += word.size();
}

// Checks the depth before stepping over the opening bracket, so the error points at the bracket
// itself. With kMaxDepth 400, the 401st nested container is refused.
void JsonScanner::enter(int depth) {
    if (depth > kMaxDepth) {
        fail("nested too deeply");
    }
    ++pos_;
}

// Skips blanks first, so "[ ]" counts as empty just as "[]" does.
bool JsonScanner::empty(char close) {
    skipSpace();
    return consume(close);
}

std::string_view JsonScanner::readKey(std::string& buffer) {
    skipSpace();
    if (pos_ >= s_.size() || s_[pos_] != '"') {
        fail("expected a key in double quotes");
    }
    std::string_view key;
    // On the fast path, the run of plain bytes ends on the closing quote, so the key has no
    // escapes and is returned as a view into the text without a copy. pos_ then moves past both
    // quotes.
    const std::size_t run = plainRun(pos_ + 1);
    if (pos_ + 1 + run < s_.size() && s_[pos_ + 1 + run] == '"') {
        key = s_.substr(pos_ + 1, run);
        pos_ += run + 2;
    } else {
        // Otherwise the key is decoded again from its opening quote into buffer. The returned view
        // is valid only until the caller next changes buffer.
        buffer.clear();
        string(&buffer);
        key = buffer;
    }
    skipSpace();
    if (!consume(':')) {
        fail("expected ':' after a key");
    }
    skipSpace();
    return key;
}

// Blanks before the separator are skipped here, but those after a ',' are not. readKey skips them
// for objects, and skipValue's array loop does so for arrays.
bool JsonScanner::next(char close) {
    skipSpace();
    if (consume(',')) {
        return true;
    }
    if (consume(close)) {
        return false;
    }
    // fail never returns, so no value is needed after it.
    fail(close == '}' ? "expected ',' or '}'" : "expected ',' or ']'");
}

std::string JsonScanner::readString() {
    std::string out;
    string(&out);
    return out;
}

// Dispatches on the first byte, so the caller must already have skipped the blanks in front of the
// value. Containers are entered at depth + 1, so the document's own value, skipped with depth 0,
// is entered at 1 as enter() expects.
void JsonScanner::skipValue(int depth) {
    if (pos_ >= s_.size()) {
        fail("unexpected end of text");
    }
    switch (s_[pos_]) {
    case '{': {
        enter(depth + 1);
        if (empty('}')) {
            return;
        }
        // One buffer serves every escaped key of this object, since keys here are only checked and
        // never kept.
        std::string escaped;
        do {
            readKey(escaped);
            skipValue(depth + 1);
        } while (next('}'));
        return;
    }
    case '[':
        enter(depth + 1);
        if (empty(']')) {
            return;
        }
        do {
            // next() leaves the scanner right after ',', so blanks are skipped before each
            // element.
            skipSpace();
            skipValue(depth + 1);
        } while (next(']'));
        return;
    case '"':
        string(nullptr);
        return;
    case 't':
        expectWord("true");
        return;
    case 'f':
        expectWord("false");
        return;
    case 'n':
        expectWord("null");
        return;
    // Anything else is tried as a number. skipNumber refuses a byte that cannot start one with
    // "unexpected character".
    default:
        skipNumber();
    }
}

std::string_view JsonScanner::valueText(int depth) {
    const std::size_t start = pos_;
    skipValue(depth);
    return s_.substr(start, pos_ - start);
}

// A string is decoded directly. Any other value is first checked and delimited by skipValue, and
// then only its slice is handed to parseJson.
Json JsonScanner::readValue(int depth) {
    if (peek() == '"') {
        return Json(readString());
    }
    // Checked already, so this parse cannot fail.
    return parseJson(valueText(depth));
}

// Follows the JSON number grammar: an optional '-', then either a leading '0' that ends the
// integer part or a run of digits, then an optional fraction and exponent. After '0' no further
// digits are taken, so "01" stops at the '1' and the caller fails there.
void JsonScanner::skipNumber() {
    const std::size_t start = pos_;
    consume('-');
    const auto digit = [&] { return pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9'; };
    const auto digits = [&] {
        const std::size_t from = pos_;
        while (digit()) {
            ++pos_;
        }
        return pos_ > from;
    };
    if (!digit()) {
        fail("unexpected character");
    }
    if (!consume('0')) {
        digits();
    }
    bool integral = true;
    if (consume('.')) {
        integral = false;
        if (!digits()) {
            fail("expected a digit after '.'");
        }
    }
    if (pos_ < s_.size() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
        ++pos_;
        integral = false;
        if (!consume('+')) {
            consume('-');
        }
        if (!digits()) {
            fail("expected a digit in the exponent");
        }
    }
    const char* first = s_.data() + start;
    const char* last = s_.data() + pos_;
    // Integers are tried with from_chars as uint64, or as int64 when a minus sign is present,
    // since the unsigned overload accepts no '-'. 18446744073709551615 fits as unsigned, while
    // 18446744073709551616 fails and falls through to the double test.
    if (integral) {
        std::uint64_t u = 0;
        std::int64_t i = 0;
        if (*first != '-' ? std::from_chars(first, last, u).ec == std::errc()
                          : std::from_chars(first, last, i).ec == std::errc()) {
            return;
        }
    }
    // parseJson takes what fits no whole number as a double, and refuses one out of range.
    double d = 0;
    if (std::from_chars(first, last, d).ec != std::errc()) {
        // Moves back so the reported column is the number's first byte. 1e400, for example, is
        // refused here.
        pos_ = start;
        fail("number out of range");
    }
}

// Returns how many bytes from pos need no decoding, meaning bytes at or above 0x20 other than '"'
// and '\\'. Bytes above 0x7F count as plain, so UTF-8 passes through unchanged.
std::size_t JsonScanner::plainRun(std::size_t pos) const {
    const std::size_t begin = pos;
    // Eight bytes at a time while none is a control character, '"' or '\\'.
    constexpr std::uint64_t lows = 0x0101010101010101ULL;
    constexpr std::uint64_t tops = 0x8080808080808080ULL;
    const auto hasByte = [](std::uint64_t w, char c) {
        // XORs every byte with c, which turns a match into a zero byte. The subtract-and-mask test
        // then flags zero bytes in their top bits.
        const std::uint64_t x = w ^ (lows * static_cast<unsigned char>(c));
        return (x - lows) & ~x;
    };
    while (pos + 8 <= s_.size()) {
        std::uint64_t w = 0;
        std::memcpy(&w, s_.data() + pos, 8);
        // Subtracting 0x20 from each byte sets the top bit of bytes below 0x20, and & ~w drops
        // bytes whose top bit was already set. Any flag stops the word loop, and the byte loop
        // below finds the exact place.
        if ((((w - lows * 0x20) & ~w) | hasByte(w, '"') | hasByte(w, '\\')) & tops) {
            break;
        }
        pos += 8;
    }
    while (pos < s_.size()) {
        const auto c = static_cast<unsigned char>(s_[pos]);
        if (c < 0x20 || c == '"' || c == '\\') {
            break;
        }
        ++pos;
    }
    return pos - begin;
}

// Reads exactly four hex digits of either case, most significant first, so "00e9" gives 0xE9.
unsigned JsonScanner::hex4() {
    if (pos_ + 4 > s_.size()) {
        fail("incomplete \\u escape");
    }
    unsigned v = 0;
    for (int i = 0; i < 4; ++i) {
        const char c = s_[pos_++];
        unsigned nibble = 0;
        if (c >= '0' && c <= '9') {
            nibble = static_cast<unsigned>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            nibble = static_cast<unsigned>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            nibble = static_cast<unsigned>(c - 'A' + 10);
        } else {
            fail("bad \\u escape");
        }
        v = (v << 4) | nibble;
    }
    return v;
}

void JsonScanner::string(std::string* out) {
    // Must be called with pos_ on the opening quote. Each round copies a plain run in one append,
    // then handles the byte that ended it: a closing quote, a backslash escape, or a raw control
    // character.
    ++pos_; // opening quote
    while (true) {
        const std::size_t run = plainRun(pos_);
        if (out != nullptr) {
            out->append(s_.data() + pos_, run);
        }
        pos_ += run;
        if (pos_ >= s_.size()) {
            fail("unterminated string");
        }
        const char c = s_[pos_++];
        if (c == '"') {
            return;
        }
        if (c != '\\') {
            // Steps back so the error points at the control character rather than at the byte
            // after it.
            --pos_;
            fail("control character in a string");
        }
        if (pos_ >= s_.size()) {
            fail("unterminated string");
        }
        char plain = 0;
        switch (s_[pos_++]) {
        case '"':
            plain = '"';
            break;
        case '\\':
            plain = '\\';
            break;
        case '/':
            plain = '/';
            break;
        case 'b':
            plain = '\b';
            break;
        case 'f':
            plain = '\f';
            break;
        case 'n':
            plain = '\n';
            break;
        case 'r':
            plain = '\r';
            break;
        case 't':
            plain = '\t';
            break;
        case 'u': {
            char32_t cp = hex4();
            if (cp >= 0xD800 && cp <= 0xDBFF) {
                // A high surrogate joins a low one that follows; a lone half becomes U+FFFD.
                const char32_t high = cp;
                cp = 0xFFFD;
                if (s_.substr(pos_, 2) == "\\u") {
                    const std::size_t save = pos_;
                    pos_ += 2;
                    const unsigned low = hex4();
                    if (low >= 0xDC00 && low <= 0xDFFF) {
                        cp = 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
                    } else {
                        // The following escape is not a low half, so the scanner returns to it and
                        // the next round decodes it on its own.
                        pos_ = save;
                    }
                }
            } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                cp = 0xFFFD;
            }
            if (out != nullptr) {
                text::appendUtf8(*out, cp);
            }
            continue;
        }
        default:
            // Steps back so the error points at the letter after the backslash.
            --pos_;
            fail("bad escape in a string");
        }
        if (out != nullptr) {
            out->push_back(plain);
        }
    }
}

} // namespace orvanta
