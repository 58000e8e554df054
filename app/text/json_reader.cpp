/*
 * Parses strict JSON text into the ordered Json type by recursive descent. parseJson builds a
 * Parser over the text, and parseDocument reads one value and allows nothing after it but white
 * space. parseValue dispatches on the first character to the object, array, string, literal and
 * number readers, which all advance the one shared cursor pos_. Objects and arrays carry a depth
 * that is checked against kMaxDepth when they are entered. Every error goes through fail, which
 * throws JsonParseError naming the line and column of the cursor.
 */
#include "app/text/json_reader.h"

#include "app/text/text_util.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

namespace orvanta {

namespace {

// A top-level object or array is depth 1, so 400 nested levels pass and the 401st fails.
constexpr int kMaxDepth = 400;

class Parser {
public:
    explicit Parser(std::string_view text) : s_(text) {}

    Json parseDocument() {
        skipSpace();
        Json value = parseValue(0);
        skipSpace();
        if (pos_ != s_.size()) {
            fail("unexpected text after the JSON value");
        }
        return value;
    }

private:
    std::string_view s_;
    std::size_t pos_ = 0;

    // Line and column are counted in bytes from the start of the text, and only '\n' starts a new
    // line. A cursor past the end is clamped to the end.
    [[noreturn]] void fail(const std::string& what) const {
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

    // Only the four JSON white-space characters are skipped. A byte-order mark or any other
    // Unicode space stops the skip and then fails as an unexpected character.
    void skipSpace() {
        while (pos_ < s_.size()) {
            const char c = s_[pos_];
            if (c != ' ' && c != '\n' && c != '\r' && c != '\t') {
                return;
            }
            ++pos_;
        }
    }

    bool consume(char c) {
        if (pos_ < s_.size() && s_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    // This runs after the first letter has matched. A truncated word such as "tru" at the end of
    // the text fails here too, because substr then yields fewer characters.
    void expectWord(std::string_view word) {
        if (s_.substr(pos_, word.size()) != word) {
            fail("unexpected character");
        }
        pos_ += word.size();
    }

    Json parseValue(int depth) {
        if (pos_ >= s_.size()) {
            fail("unexpected end of text");
        }
        switch (s_[pos_]) {
        case '{':
            return parseObject(depth + 1);
        case '[':
            return parseArray(depth + 1);
        case '"':
            return Json(parseString());
        case 't':
            expectWord("true");
            return Json(true);
        case 'f':
            expectWord("false");
            return Json(false);
        case 'n':
            expectWord("null");
            return Json(nullptr);
        default:
            // Anything else, such as a stray letter or a '+', goes to parseNumber, which reports
            // it.
            return parseNumber();
        }
    }

    Json parseObject(int depth) {
        if (depth > kMaxDepth) {
            fail("nested too deeply");
        }
        ++pos_; // '{'
        Json result = Json::object();
        auto& object = result.get_ref<Json::object_t&>();
        // ordered_map's own insertion searches linearly; the index keeps big objects
        // at n log n. It is a tree, not a hash table: std::hash has no secret seed,
        // so a crafted file could give every key the same bucket.
        auto& items = static_cast<Items&>(object);
        // The index stays empty until insert first needs it, so small objects never build a map.
        Index index;
        skipSpace();
        if (consume('}')) {
            return result;
        }
        while (true) {
            skipSpace();
            if (pos_ >= s_.size() || s_[pos_] != '"') {
                fail("expected a key in double quotes");
            }
            std::string key = parseString();
            skipSpace();
            if (!consume(':')) {
                fail("expected ':' after a key");
            }
            skipSpace();
            // The value keeps the object's own depth; the depth grows by one only when the value
            // opens another object or array.
            Json value = parseValue(depth);
            insert(items, index, std::move(key), std::move(value));
            skipSpace();
            if (consume(',')) {
                continue;
            }
            if (consume('}')) {
                return result;
            }
            fail("expected ',' or '}'");
        }
    }

    using Items = std::vector<Json::object_t::value_type>;
    // Key → place in the items.
    using Index = std::map<std::string, std::size_t, std::less<>>;

    // Keeps each key once: a later duplicate overwrites the value in the earlier slot. Below 16
    // keys the items are scanned. On the first insertion with 16 items already present, the index
    // is filled from them. From then on lookups go through the map, whose entries are positions in
    // items; these stay valid because items are only ever appended.
    static void insert(Items& items, Index& index, std::string&& key, Json&& value) {
        if (index.empty() && items.size() < 16) {
            // Few keys: a linear look for an earlier twin is cheapest.
            for (auto& item : items) {
                if (item.first == key) {
                    item.second = std::move(value);
                    return;
                }
            }
            items.emplace_back(std::move(key), std::move(value));
            return;
        }
        if (index.empty()) {
            for (std::size_t i = 0; i < items.size(); ++i) {
                index.emplace(items[i].first, i);
            }
        }
        // The recorded position is where the new item is about to be appended, items.size() before
        // emplace_back.
        const auto [it, added] = index.try_emplace(key, items.size());
        if (!added) {
            items[it->second].second = std::move(value);
            return;
        }
        items.emplace_back(std::move(key), std::move(value));
    }

    Json parseArray(int depth) {
        if (depth > kMaxDepth) {
            fail("nested too deeply");
        }
        ++pos_; // '['
        Json result = Json::array();
        auto& items = result.get_ref<Json::array_t&>();
        skipSpace();
        if (consume(']')) {
            return result;
        }
        while (true) {
            skipSpace();
            // A trailing comma, as in "[1,]", makes parseValue meet ']' and fail in parseNumber.
            items.push_back(parseValue(depth));
            skipSpace();
            if (consume(',')) {
                continue;
            }
            if (consume(']')) {
                return result;
            }
            fail("expected ',' or ']'");
        }
    }

    // Number of bytes from `pos` that can be copied into a string as they are.
    std::size_t plainRun(std::size_t pos) const {
        // Stops at a control byte, '"' or '\\'. Bytes 0x80 and above pass, so non-ASCII text is
        // copied as it stands. Whole eight-byte words are tested first, with masks that set a
        // byte's high bit for a byte below 0x20 or equal to the quote or the backslash. When any
        // bit is set, the word loop stops and the byte loop finds the exact byte.
        const std::size_t begin = pos;
        constexpr std::uint64_t ones = 0x0101010101010101ULL;
        constexpr std::uint64_t highs = 0x8080808080808080ULL;
        while (pos + 8 <= s_.size()) {
            std::uint64_t w = 0;
            std::memcpy(&w, s_.data() + pos, 8);
            const std::uint64_t control = (w - ones * 0x20) & ~w;
            const std::uint64_t quote = ((w ^ (ones * '"')) - ones) & ~(w ^ (ones * '"'));
            const std::uint64_t slash = ((w ^ (ones * '\\')) - ones) & ~(w ^ (ones * '\\'));
            if (((control | quote | slash) & highs) != 0) {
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

    // Reads exactly four hex digits and moves past them. Either case is accepted, so "00e9" and
    // "00E9" both give 0xE9.
    unsigned hex4() {
        if (pos_ + 4 > s_.size()) {
            fail("incomplete \\u escape");
        }
        unsigned v = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = s_[pos_++];
            v <<= 4;
            if (c >= '0' && c <= '9') {
                v |= static_cast<unsigned>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                v |= static_cast<unsigned>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                v |= static_cast<unsigned>(c - 'A' + 10);
            } else {
                fail("bad \\u escape");
            }
        }
        return v;
    }

    std::string parseString() {
        ++pos_; // opening quote
        std::string out;
        // Fast path: a string with no escapes is copied with one assign. Otherwise the loop
        // alternates plain runs with one escape at a time.
        std::size_t run = plainRun(pos_);
        if (pos_ + run < s_.size() && s_[pos_ + run] == '"') {
            out.assign(s_.data() + pos_, run);
            pos_ += run + 1;
            return out;
        }
        while (true) {
            run = plainRun(pos_);
            out.append(s_.data() + pos_, run);
            pos_ += run;
            if (pos_ >= s_.size()) {
                fail("unterminated string");
            }
            const char c = s_[pos_++];
            if (c == '"') {
                return out;
            }
            if (c != '\\') {
                // Step back so that the error points at the control byte itself.
                --pos_;
                fail("control character in a string");
            }
            if (pos_ >= s_.size()) {
                fail("unterminated string");
            }
            const char e = s_[pos_++];
            switch (e) {
            case '"':
                out.push_back('"');
                break;
            case '\\':
                out.push_back('\\');
                break;
            case '/':
                out.push_back('/');
                break;
            case 'b':
                out.push_back('\b');
                break;
            case 'f':
                out.push_back('\f');
                break;
            case 'n':
                out.push_back('\n');
                break;
            case 'r':
                out.push_back('\r');
                break;
            case 't':
                out.push_back('\t');
                break;
            case 'u': {
                char32_t cp = hex4();
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    if (s_.substr(pos_, 2) == "\\u") {
                        const std::size_t save = pos_;
                        pos_ += 2;
                        const unsigned low = hex4();
                        if (low >= 0xDC00 && low <= 0xDFFF) {
                            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                        } else {
                            cp = 0xFFFD;
                            pos_ = save;
                        }
                    } else {
                        cp = 0xFFFD;
                    }
                } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                    cp = 0xFFFD;
                }
                text::appendUtf8(out, cp);
                break;
            }
            default:
                --pos_;
                fail("bad escape in a string");
            }
        }
    }

    // Follows the JSON grammar: an optional '-', then a single '0' or a run of digits, then an
    // optional fraction and exponent. No digits are read after a leading '0', so "0123" stops at
    // '1' and the caller fails on the leftover text.
    Json parseNumber() {
        const std::size_t start = pos_;
        consume('-');
        if (pos_ >= s_.size() || s_[pos_] < '0' || s_[pos_] > '9') {
            fail("unexpected character");
        }
        if (!consume('0')) {
            while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') {
                ++pos_;
            }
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
        // An integer with no '.' or exponent becomes uint64 when non-negative and int64 when
        // negative. One that overflows its type, such as 18446744073709551616, falls through to
        // double. "-0" becomes int64 zero.
        if (integral) {
            if (*first != '-') {
                std::uint64_t u = 0;
                if (std::from_chars(first, last, u).ec == std::errc()) {
                    return Json(u);
                }
            } else {
                std::int64_t i = 0;
                if (std::from_chars(first, last, i).ec == std::errc()) {
                    return Json(i);
                }
            }
        }
        double d = 0;
        const auto r = std::from_chars(first, last, d);
        if (r.ec != std::errc()) {
            // A double out of range, such as 1e400, is refused, with the error placed at the start
            // of the number.
            pos_ = start;
            fail("number out of range");
        }
        return Json(d);
    }

    bool digits() {
        const std::size_t start = pos_;
        while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') {
            ++pos_;
        }
        return pos_ > start;
    }
};

} // namespace

// Each call uses a fresh parser, so no state is kept between calls.
Json parseJson(std::string_view text) { return Parser(text).parseDocument(); }

} // namespace orvanta
