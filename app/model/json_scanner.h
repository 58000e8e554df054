#pragma once

#include "app/text/json.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace orvanta {

// Walks JSON text one token at a time without building values, with the rules
// and error messages of parseJson: a text that parseJson refuses is refused here
// at the same place, with the same JsonParseError. Readers use it to go through
// a big document and build values only for the parts they keep.
class JsonScanner {
public:
    // Nesting deeper than parseJson allows is refused.
    static constexpr int kMaxDepth = 400;

    explicit JsonScanner(std::string_view text) : s_(text) {}

    std::size_t position() const { return pos_; }
    bool atEnd() const { return pos_ >= s_.size(); }
    // The next byte, or 0 at the end.
    char peek() const { return pos_ < s_.size() ? s_[pos_] : '\0'; }

    void skipSpace();
    bool consume(char c);
    [[noreturn]] void fail(const std::string& what) const;

    // Enters the object or array at the current byte ('{' or '['), which stands
    // at nesting `depth` (the document's own value is at 1).
    void enter(int depth);

    // After '{' or ',' in an object: reads the key and the ':' after it, leaving
    // the scanner at the value. The key is a view into the text when it has no
    // escapes, else into `buffer`.
    std::string_view readKey(std::string& buffer);
    // After a member or an element: consumes ',' and returns true, or consumes
    // the closing `close` and returns false.
    bool next(char close);
    // Right after enter(): consumes `close` when the object or array is empty.
    bool empty(char close);

    // A string value at the current byte, decoded.
    std::string readString();
    // Skips one value, checking it as parseJson would; `depth` is the nesting of
    // the object or array that holds it (0 for the document's own value).
    void skipValue(int depth);
    // Skips one value as skipValue does and returns its text.
    std::string_view valueText(int depth);
    // One value as parseJson gives it, key order kept and a key given twice
    // keeping its first place and its last value.
    Json readValue(int depth);

private:
    std::string_view s_;
    std::size_t pos_ = 0;

    void expectWord(std::string_view word);
    void skipNumber();
    std::size_t plainRun(std::size_t pos) const;
    unsigned hex4();
    // Decodes the string at the opening quote into `out`, or only checks it when
    // `out` is null.
    void string(std::string* out);
};

} // namespace orvanta
