#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta::text {

// True for the Unicode White_Space characters and U+FEFF.
bool isWhiteSpace(char32_t c);

// Trimming removes white space as defined by isWhiteSpace from the ends.
std::string_view trimView(std::string_view s);
std::string trim(std::string_view s);
std::string_view trimLeftView(std::string_view s);
std::string_view trimRightView(std::string_view s);
std::string trimRight(std::string_view s);

// Splits at "\n", "\r\n" and "\r"; a final terminator gives no extra empty line.
std::vector<std::string> splitLines(std::string_view s);

// Unicode upper-casing (simple case mapping of every code point).
std::string toUpper(std::string_view s);

// ASCII-only case mapping, for extensions and other machine texts.
std::string toLowerAscii(std::string_view s);

// An optionally signed decimal whole number, surrounding white space ignored;
// nothing when the text is not one or it does not fit.
std::optional<std::int64_t> parseWholeNumber(std::string_view text);

bool isValidUtf8(std::string_view s);

// Length of the well-formed UTF-8 sequence at `pos` (1..4), or 0 with the length
// of the maximal ill-formed subpart there in `bad`.
std::size_t wellFormedLength(std::string_view s, std::size_t pos, std::size_t& bad);

// Number of ASCII bytes from `pos` on.
std::size_t asciiRunLength(std::string_view s, std::size_t pos);

// Decodes bytes as UTF-8, replacing each maximal ill-formed subpart with U+FFFD.
std::string decodeUtf8Lossy(std::string_view bytes);
std::string decodeUtf8Lossy(std::string&& bytes);
// The bytes as text: the bytes themselves when they are valid UTF-8 (no copy),
// else their lossy decoding, kept in `storage`.
std::string_view utf8View(std::string_view bytes, std::string& storage);

// Reads the code point at `pos` and its byte length. An ill-formed sequence reads
// as U+FFFD over its maximal ill-formed subpart.
char32_t decodeAt(std::string_view s, std::size_t pos, std::size_t& length);
void appendUtf8(std::string& out, char32_t c);

} // namespace orvanta::text
