/*
 * Tests the free helpers of text_util.h: the white-space predicate and the trim family, line
 * splitting, upper- and lower-casing, UTF-8 validation, lossy decoding, code-point encoding and
 * decoding, and whole-number parsing. Named string constants spell out the Unicode characters the
 * tables use. Most tests run a table of inputs through one or more helpers, with SCOPED_TRACE
 * naming the failing row. A recurring rule is that malformed bytes never count as white space or
 * letters: they survive trimming and upper-case exactly as their lossily decoded form does.
 */
#include "app/text/text_util.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

namespace orvanta::text {
namespace {

using ::testing::ElementsAreArray;

// Readable names for the byte sequences the tables use.
const std::string kNbsp = "\u00A0";
const std::string kNel = "\u0085";
const std::string kIdeographicSpace = "\u3000";
const std::string kLineSeparator = "\u2028";
const std::string kBom = "\uFEFF";
const std::string kZeroWidthSpace = "\u200B";          // not white space
const std::string kMongolianVowelSeparator = "\u180E"; // no longer white space
const std::string kReplacement = "\uFFFD";

TEST(WhiteSpace, KnowsTheUnicodeWhiteSpaceSetAndTheByteOrderMark) {
    // The accepted set is tab through carriage return, space, NEL, no-break space, the U+2000
    // block spaces, the line and paragraph separators, the narrow and medium spaces, the
    // ideographic space and U+FEFF.
    const std::vector<char32_t> space = {0x09,   0x0A,   0x0B,   0x0C,   0x0D,   0x20,
                                         0x85,   0xA0,   0x1680, 0x2000, 0x2005, 0x200A,
                                         0x2028, 0x2029, 0x202F, 0x205F, 0x3000, 0xFEFF};
    for (char32_t c : space) {
        SCOPED_TRACE(static_cast<unsigned>(c));
        EXPECT_TRUE(isWhiteSpace(c));
    }
    // Values next to each accepted range, such as 0x08 and 0x0E around the controls or 0x2027 and
    // 0x202A around the separators, guard the range edges.
    const std::vector<char32_t> notSpace = {
        0x00,   0x08,   0x0E,   0x1C,   0x1F,   0x21,   0x7F,   0x84,   0x86,   0x9F,   0x180E,
        0x1FFF, 0x200B, 0x200C, 0x2027, 0x202A, 0x2060, 0x2FFF, 0x3001, 0xFEFE, 0xFFFD, 0x1F600};
    for (char32_t c : notSpace) {
        SCOPED_TRACE(static_cast<unsigned>(c));
        EXPECT_FALSE(isWhiteSpace(c));
    }
}

// Expected results for one input when trimming both ends, the left end only and the right end
// only.
struct TrimCase {
    std::string input;
    std::string both;
    std::string left;
    std::string right;
};

TEST(Trim, RemovesUnicodeWhiteSpaceAndByteOrderMarksFromTheEnds) {
    const std::vector<TrimCase> cases = {
        {"", "", "", ""},
        {" \t\r\n", "", "", ""},
        // White space among the ASCII controls runs from tab to carriage return.
        {"\v\fx\v\f", "x", "x\v\f", "\v\fx"},
        {"\b x \x0E", "\b x \x0E", "\b x \x0E", "\b x \x0E"},
        {"abc", "abc", "abc", "abc"},
        {"  a b  ", "a b", "a b  ", "  a b"},
        {kNbsp + "x" + kNbsp, "x", "x" + kNbsp, kNbsp + "x"},
        {kBom + "Question" + kIdeographicSpace, "Question", "Question" + kIdeographicSpace,
         kBom + "Question"},
        {kNel + kLineSeparator + "y" + "\u2029\u202F", "y", "y\u2029\u202F",
         kNel + kLineSeparator + "y"},
        // Inner white space stays, and so do characters that merely look blank.
        {" a" + kNbsp + "b ", "a" + kNbsp + "b", "a" + kNbsp + "b ", " a" + kNbsp + "b"},
        {kZeroWidthSpace + "z" + kZeroWidthSpace, kZeroWidthSpace + "z" + kZeroWidthSpace,
         kZeroWidthSpace + "z" + kZeroWidthSpace, kZeroWidthSpace + "z" + kZeroWidthSpace},
        {kMongolianVowelSeparator, kMongolianVowelSeparator, kMongolianVowelSeparator,
         kMongolianVowelSeparator},
        // A multi-byte character that ends in the same byte as U+3000 is no space.
        {"\u3040", "\u3040", "\u3040", "\u3040"},
        {"x\u0100", "x\u0100", "x\u0100", "x\u0100"},
        {"\U0001F600 ", "\U0001F600", "\U0001F600 ", "\U0001F600"},
        {kBom + kBom, "", "", ""},
    };
    // trim and trimRight return strings while the View forms return views of c.input, so both
    // kinds must agree on the same cuts.
    for (const TrimCase& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(trim(c.input), c.both);
        EXPECT_EQ(trimView(c.input), c.both);
        EXPECT_EQ(trimLeftView(c.input), c.left);
        EXPECT_EQ(trimRightView(c.input), c.right);
        EXPECT_EQ(trimRight(c.input), c.right);
    }
}

TEST(Trim, LeavesMalformedBytesAlone) {
    // Over-long forms of a space and a stray continuation byte are not white
    // space; trimming them would make unreadable bytes vanish from a text.
    const std::vector<std::string> cases = {
        "\xC0\xA0", "\xE0\x80\xA0", "\xF0\x80\x80\xA0", "\x80\xA0", "\xE3\x80", "\x80",
    };
    for (const std::string& bad : cases) {
        SCOPED_TRACE(::testing::PrintToString(bad));
        EXPECT_EQ(trim(bad + "x"), bad + "x");
        EXPECT_EQ(trim("x" + bad), "x" + bad);
        // Only the real spaces around the bad bytes go; the bad bytes stay as they were.
        EXPECT_EQ(trim(" " + bad + " "), bad);
    }
}

TEST(SplitLines, SplitsAtEveryLineEndWithoutAnExtraLastLine) {
    struct Case {
        std::string input;
        std::vector<std::string> lines;
    };
    // A carriage return followed by a line feed is one line end and a lone carriage return or line
    // feed is one each; a final line end starts no empty last line, so a lone line feed gives one
    // empty line and the empty input gives none.
    const std::vector<Case> cases = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r", {"a"}},
        {"\n", {""}},
        {"\n\n", {"", ""}},
        {"a\nb\r\nc\rd", {"a", "b", "c", "d"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\r\rb", {"a", "", "b"}},
        {"a\n\r\nb", {"a", "", "b"}},
        // "\n\r" is two line ends, not one.
        {"a\n\rb", {"a", "", "b"}},
        {"a\r\n\r\n", {"a", ""}},
        // Only these three end a line.
        {"a\u2028b\u0085c\vd\fe", {"a\u2028b\u0085c\vd\fe"}},
        {"  x  \n", {"  x  "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.input));
        EXPECT_THAT(splitLines(c.input), ElementsAreArray(c.lines));
    }
}

TEST(ToUpper, UpperCasesEveryCodePoint) {
    // Rows cover Latin, Greek with final sigma going to the same capital as sigma, Cyrillic, a
    // digraph, Armenian and a four-byte letter; code points with no upper case, such as the CJK
    // character and the emoji, pass through.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {"abc xyz 123 _-", "ABC XYZ 123 _-"},
        {"ABC", "ABC"},
        {"\u00e9t\u00e9", "\u00c9T\u00c9"},
        {"\u00fcber", "\u00dcBER"},
        {"\u03c3\u03c2\u03b1", "\u03a3\u03a3\u0391"},
        {"\u0436\u0443\u043a", "\u0416\u0423\u041a"},
        {"\u01c6", "\u01c4"},
        {"\u0561", "\u0531"},
        {"\U00010428", "\U00010400"}, // Deseret, outside the basic plane
        {"a\u4e2db", "A\u4e2dB"},
        {"\U0001F600x", "\U0001F600X"},
    };
    for (const auto& [input, upper] : cases) {
        SCOPED_TRACE(input);
        EXPECT_EQ(toUpper(input), upper);
    }
}

TEST(ToUpper, NeverTurnsMalformedBytesIntoLetters) {
    // An over-long "a" must not compare equal to the label "A" once upper-cased.
    for (const std::string& bad : {std::string("\xC1\xA1"), std::string("\xE0\x81\xA1"),
                                   std::string("\x80\xA1"), std::string("\xC3")}) {
        SCOPED_TRACE(::testing::PrintToString(bad));
        // Upper-casing must treat the bad bytes exactly as decodeUtf8Lossy's replacement
        // characters and must yield valid UTF-8.
        const std::string upper = toUpper(bad);
        EXPECT_NE(upper, "A");
        EXPECT_EQ(upper, toUpper(decodeUtf8Lossy(bad)));
        EXPECT_TRUE(isValidUtf8(upper));
    }
}

TEST(ToLowerAscii, ChangesOnlyAsciiLetters) {
    // Only A to Z change; the accented capital and the other characters stay as they are.
    EXPECT_EQ(toLowerAscii("EXAM.Json \u00c9"), "exam.json \u00c9");
}

// Raw input bytes and the text that lossy decoding must produce from them.
struct Utf8Case {
    std::string bytes;
    std::string decoded;
};

// The examples of the Unicode standard's chapter on U+FFFD substitution, and a
// few more: each maximal ill-formed subpart becomes one U+FFFD.
std::vector<Utf8Case> utf8Cases() {
    // r is U+FFFD, repeated once for each subpart that an expected string replaces.
    const std::string r = kReplacement;
    return {
        {"", ""},
        {"plain ASCII", "plain ASCII"},
        {"\u00e9\u4e2d\U0001F600", "\u00e9\u4e2d\U0001F600"},
        {"\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
         "a" + r + r + r + "b" + r + "c" + r + r + "d"},
        {"\xC0\xAF\xE0\x80\xBF\xF0\x81\x82\x41", r + r + r + r + r + r + r + r + "A"},
        {"\xED\xA0\x80\xED\xBF\xBF\xED\xAF\x41", r + r + r + r + r + r + r + r + "A"},
        {"\xF4\x91\x92\x93\xFF\x41\x80\xBF\x42", r + r + r + r + r + "A" + r + r + "B"},
        {"\xE1\x80\xE2\xF0\x91\x92\xF1\xBF\x41", r + r + r + r + "A"},
        {"\xF4\x90\x80\x80", r + r + r + r},
        {"\xF4\x8F\xBF\xBF", "\U0010FFFF"},
        {"\xEF\xBF\xBE", "\uFFFE"},
        {"\xED\x9F\xBF", "\uD7FF"},
        {"\xC2", r},
        {"ab\xE2\x82", "ab" + r},
        {"\xFE\xFF", r + r},
        // Long ASCII runs around a bad byte, at every offset of an 8-byte word.
        {std::string(13, 'x') + "\xFF" + std::string(9, 'y'),
         std::string(13, 'x') + r + std::string(9, 'y')},
        {std::string(16, 'x') + "\x80", std::string(16, 'x') + r},
        {std::string(7, 'x') + "\xC3\xA9" + std::string(8, 'x'),
         std::string(7, 'x') + "\u00e9" + std::string(8, 'x')},
    };
}

TEST(Utf8, ReplacesEachMaximalIllFormedSubpart) {
    // Both the string_view and the string overload are checked; an input counts as valid exactly
    // when decoding leaves it unchanged, and decoded output is valid in every row.
    for (const Utf8Case& c : utf8Cases()) {
        SCOPED_TRACE(::testing::PrintToString(c.bytes));
        EXPECT_EQ(decodeUtf8Lossy(std::string_view(c.bytes)), c.decoded);
        EXPECT_EQ(decodeUtf8Lossy(std::string(c.bytes)), c.decoded);
        EXPECT_EQ(isValidUtf8(c.bytes), c.bytes == c.decoded);
        EXPECT_TRUE(isValidUtf8(c.decoded));
    }
}

TEST(Utf8, FindsABadByteAtAnyPlaceInALongText) {
    // A lone lead byte at each of the 41 insertion points makes the text invalid, and inserting
    // the continuation byte right after it completes a two-byte character and makes it valid
    // again.
    const std::string good(40, 'a');
    for (std::size_t at = 0; at <= good.size(); ++at) {
        SCOPED_TRACE(at);
        std::string text = good;
        text.insert(at, "\xC3");
        EXPECT_FALSE(isValidUtf8(text));
        text.insert(at + 1, "\xA9");
        EXPECT_TRUE(isValidUtf8(text));
    }
}

TEST(Utf8, DecodesAndEncodesCodePoints) {
    // Each code point, from NUL through the one- to four-byte limits to U+10FFFF, must encode to
    // valid UTF-8 and decode back from offset 0, with length set to the full encoded size.
    for (char32_t c : {U'\0', U'A', U'\u00e9', U'\u07FF', U'\u0800', U'\uFEFF', U'\uFFFF',
                       U'\U00010000', U'\U0010FFFF'}) {
        SCOPED_TRACE(static_cast<unsigned>(c));
        std::string encoded;
        appendUtf8(encoded, c);
        EXPECT_TRUE(isValidUtf8(encoded));
        std::size_t length = 0;
        EXPECT_EQ(decodeAt(encoded, 0, length), c);
        EXPECT_EQ(length, encoded.size());
    }
}

TEST(TextUtil, ParsesOptionallySignedDecimalWholeNumbers) {
    // Surrounding Unicode white space is allowed, one sign is optional, leading zeros are fine and
    // the range is exactly that of int64_t; anything else yields nullopt, including a second sign
    // or inner space, a fraction, an exponent, a hex prefix or a non-ASCII digit.
    const std::vector<std::pair<std::string, std::optional<std::int64_t>>> cases = {
        {"7", 7},
        {" 7 ", 7},
        {"\t\n7\r\n", 7},
        {"\u00A07\u3000", 7},
        {"+7", 7},
        {"-7", -7},
        {"007", 7},
        {"-0", 0},
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        {"9223372036854775808", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"+-7", std::nullopt},
        {"-+7", std::nullopt},
        {"--7", std::nullopt},
        {"- 7", std::nullopt},
        {"7 7", std::nullopt},
        {"7.0", std::nullopt},
        {"7.5", std::nullopt},
        {"1e3", std::nullopt},
        {"0x10", std::nullopt},
        {"7a", std::nullopt},
        {"seven", std::nullopt},
        {"\u0667", std::nullopt},
    };
    for (const auto& [text, number] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parseWholeNumber(text), number);
    }
}

} // namespace
} // namespace orvanta::text
