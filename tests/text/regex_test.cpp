/*
 * Exercises the Regex class through gtest tables and single assertions. Each table row builds a
 * fresh Regex from a pattern and flags, calls one member such as test, matchesWhole, replaceAll or
 * split, and compares the result with the expected value, with SCOPED_TRACE naming the row on
 * failure. The suites pin down ECMAScript-style class meanings over UTF-8 and line anchors that
 * honour only line feeds. They also cover group capture, the empty-match stepping of findAll,
 * replacement-string expansion and split, rejection of bad patterns, very long subjects and moves.
 * Two further rules are that malformed UTF-8 subjects never match and that TrustedUtf8 is a
 * scoped, per-thread declaration.
 */
#include "app/text/regex.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace orvanta::text {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Short aliases keep each table row on one line; flags combine with |, as kM | kI does in the
// line-end table.
constexpr RegexFlag kNone = RegexFlag::None;
constexpr RegexFlag kI = RegexFlag::CaseInsensitive;
constexpr RegexFlag kM = RegexFlag::MultiLine;
constexpr RegexFlag kS = RegexFlag::DotAll;

// Builds the trace label, so pattern a$ on a subject a plus line feed shows as /a$/ followed by
// the subject; PrintToString quotes and escapes it so control and non-ASCII bytes stay visible in
// a failure message.
std::string describe(std::string_view pattern, std::string_view subject) {
    return "/" + std::string(pattern) + "/ on " + ::testing::PrintToString(std::string(subject));
}

// One row of a boolean table: matches is the expected result of whichever member the loop calls,
// test in most suites and matchesWhole in one.
struct TestCase {
    std::string pattern;
    RegexFlag flags;
    std::string subject;
    bool matches;
};

// \s covers Unicode white space plus U+FEFF but not U+200B, \d, \w and \b stay ASCII, and dot and
// case folding work on whole code points rather than bytes.
TEST(Regex, ClassesKeepTheirEcmaScriptMeaning) {
    const std::vector<TestCase> cases = {
        // \s is white space in the Unicode sense plus the byte-order mark.
        {"^\\s$", kNone, "\t", true},
        {"^\\s$", kNone, "\v", true},
        {"^\\s$", kNone, "\u00A0", true},
        {"^\\s$", kNone, "\u0085", true},
        {"^\\s$", kNone, "\u2007", true},
        {"^\\s$", kNone, "\u2028", true},
        {"^\\s$", kNone, "\u3000", true},
        {"^\\s$", kNone, "\uFEFF", true},
        {"^\\s$", kNone, "\u200B", false},
        {"^\\s$", kNone, "x", false},
        {"^\\S$", kNone, "\uFEFF", false},
        {"^\\S$", kNone, "\u200B", true},
        {"^[^\\s]+$", kNone, "a\u00A0b", false},
        {"^[\\s,]+$", kNone, " ,\u3000,\uFEFF", true},
        // \d and \w are ASCII only.
        {"^\\d$", kNone, "7", true},
        {"^\\d$", kNone, "\u0663", false},
        {"^\\D$", kNone, "\u0663", true},
        {"^[\\d.]+$", kNone, "1.\u0663", false},
        {"^\\w+$", kNone, "a_Z9", true},
        {"^\\w$", kNone, "\u00e9", false},
        {"^\\W$", kNone, "\u00e9", true},
        {"^\\w$", kI, "\u00e9", false},
        // \b is an ASCII word boundary: an accented letter ends a word.
        {"\\bcaf\\b", kNone, "caf\u00e9", true},
        {"\\bx\\b", kNone, "\u00e9x\u00e9", true},
        {"\\bab\\b", kNone, "cab", false},
        {"a\\Bb", kNone, "ab", true},
        {"a\\B", kNone, "a\u00e9", false},
        // Inside a class \b is a backspace.
        {"^[\\b]$", kNone, "\b", true},
        {"\\v", kNone, "\v", true},
        {"^\\u0041\\x42$", kNone, "AB", true},
        // Case-insensitive matching covers non-ASCII letters too.
        {"^abc$", kI, "ABC", true},
        {"^abc$", kNone, "ABC", false},
        {"^\u00e9t\u00e9$", kI, "\u00c9T\u00c9", true},
        // One dot is one character, however many bytes it takes.
        {"^a.b$", kNone, "a\u00e9b", true},
        {"^.$", kNone, "\u4e2d", true},
    };
    for (const TestCase& c : cases) {
        SCOPED_TRACE(describe(c.pattern, c.subject));
        // test looks for a match anywhere in the subject, so rows that must hold for one character
        // anchor the class with ^ and $.
        EXPECT_EQ(Regex(c.pattern, c.flags).test(c.subject), c.matches);
    }
}

// A carriage return is an ordinary character here: dot matches it, multi-line ^ does not start a
// line after it, and a$ fails on a carriage return followed by a line feed because $ sits only
// before the line feed.
TEST(Regex, LinesEndAtLineFeedsOnly) {
    const std::vector<TestCase> cases = {
        {"^a.b$", kNone, "a\nb", false},
        {"^a.b$", kS, "a\nb", true},
        {"^a.b$", kNone, "a\rb", true},
        // Without the multi-line flag, $ is the very end: not before a final line feed.
        {"a$", kNone, "a\n", false},
        {"a$", kNone, "a", true},
        {"a$", kM, "a\nb", true},
        {"^b", kNone, "a\nb", false},
        {"^b", kM, "a\nb", true},
        {"^b", kM, "a\rb", false},
        {"a$", kM, "a\r\nb", false},
        // The empty line after a final line feed is a line of its own.
        {"^$", kM, "a\n", true},
        {"^$", kM, "a\n\nb", true},
        {"^$", kM, "a\nb", false},
        {"^$", kNone, "", true},
        {"^x$", kM | kI, "a\nX\nb", true},
    };
    for (const TestCase& c : cases) {
        SCOPED_TRACE(describe(c.pattern, c.subject));
        EXPECT_EQ(Regex(c.pattern, c.flags).test(c.subject), c.matches);
    }
}

// matchesWhole must consume the entire subject: a|ab on ab is true because the whole subject can
// be matched, while a alone on ab is false, and .* fails on a subject with a line feed unless kS
// is set.
TEST(Regex, MatchesWholeSubjectOnly) {
    const std::vector<TestCase> cases = {
        {"a|ab", kNone, "ab", true}, {"ab|a", kNone, "ab", true},  {"a", kNone, "ab", false},
        {"b", kNone, "ab", false},   {"\\d+", kNone, "123", true}, {"\\d+", kNone, "12a", false},
        {"a*", kNone, "", true},     {"[a-z]+", kI, "AbC", true},  {".*", kNone, "a\nb", false},
        {".*", kS, "a\nb", true},
    };
    for (const TestCase& c : cases) {
        SCOPED_TRACE(describe(c.pattern, c.subject));
        EXPECT_EQ(Regex(c.pattern, c.flags).matchesWhole(c.subject), c.matches);
    }
}

// Every entry point is checked on each bad subject: the boolean ones report no match, both
// replacements return the subject unchanged, and split returns the subject as its only piece.
TEST(Regex, NeverMatchesMalformedUtf8) {
    const std::vector<std::string> subjects = {"\xFF", "a\xC3", "\xC0\xAF", "abc\xED\xA0\x80"};
    for (const std::string& subject : subjects) {
        SCOPED_TRACE(::testing::PrintToString(subject));
        // The empty pattern and [\s\S]* would match any valid text, so a false result for them can
        // only come from the malformed bytes.
        for (const char* pattern : {"", ".", "a", "[\\s\\S]*"}) {
            SCOPED_TRACE(pattern);
            const Regex re(pattern);
            EXPECT_FALSE(re.test(subject));
            EXPECT_FALSE(re.matchesWhole(subject));
            EXPECT_FALSE(re.find(subject, 0, nullptr));
            EXPECT_THAT(re.findAll(subject), IsEmpty());
            EXPECT_EQ(re.replaceAll(subject, "x"), subject);
            EXPECT_EQ(re.replaceFirst(subject, "x"), subject);
            EXPECT_THAT(re.split(subject), ElementsAre(subject));
        }
    }
}

// Trust covers the declared text and its parts, only while declared and only
// on the thread that declared it; matching on trusted text finds what it finds
// on checked text.
TEST(Regex, TrustedTextIsCoveredOnlyWhileDeclared) {
    // other holds equal bytes in its own buffer, so covers must judge by where the text lies, not
    // by its contents.
    const std::string text = "Q: 1 caf\u00E9?\nA. \u05D0\nAnswer: A\n";
    const std::string other = text;
    // Only the line starting with A and a dot matches; in multi-line mode $ ends group 2 right
    // before that line's line feed.
    const Regex choice(R"(^([A-Z])\.\s*(.*)$)", RegexFlag::MultiLine);
    const std::vector<RegexMatch> checked = choice.findAll(text);
    {
        const TrustedUtf8 trusted(text);
        EXPECT_TRUE(TrustedUtf8::covers(text));
        // A sub-view inside the declared buffer is covered, while a view running one byte past its
        // end is not.
        EXPECT_TRUE(TrustedUtf8::covers(std::string_view(text).substr(5, 6)));
        EXPECT_FALSE(TrustedUtf8::covers(other));
        EXPECT_FALSE(TrustedUtf8::covers(std::string_view(text.data(), text.size() + 1)));
        // A freshly started thread sees no declaration, so trust holds only on the declaring
        // thread.
        std::thread([&] { EXPECT_FALSE(TrustedUtf8::covers(text)); }).join();
        {
            // With false as its second argument the guard declares nothing, so other stays
            // uncovered inside this scope as well.
            const TrustedUtf8 notDeclared(other, false);
            EXPECT_FALSE(TrustedUtf8::covers(other));
        }
        // Matching while the text is trusted must find as many matches as the checked run, and
        // group 2 must hold the two-byte letter whole.
        const std::vector<RegexMatch> trustedMatches = choice.findAll(text);
        ASSERT_EQ(trustedMatches.size(), checked.size());
        EXPECT_EQ(trustedMatches[0].group(2), "\u05D0");
    }
    // Leaving the scope of trusted ends the declaration for text.
    EXPECT_FALSE(TrustedUtf8::covers(text));
}

TEST(Regex, FindsMatchesWithTheirGroups) {
    const Regex re("(\\d+)(?:-(\\w+))?");
    // An empty placeholder that each successful find overwrites.
    RegexMatch m("", {});
    // From byte 0 the search skips "ab " and finds 12-xy at bytes 3 to 8; groupCount includes
    // group 0, so two captures give 3.
    ASSERT_TRUE(re.find("ab 12-xy 7", 0, &m));
    EXPECT_EQ(m.start(), 3u);
    EXPECT_EQ(m.end(), 8u);
    EXPECT_EQ(m.groupCount(), 3u);
    EXPECT_EQ(m.group(), "12-xy");
    EXPECT_EQ(m.group(1), "12");
    EXPECT_EQ(m.group(2), "xy");

    // Starting at byte 4 begins the scan inside 12, so the match is 2-xy.
    ASSERT_TRUE(re.find("ab 12-xy 7", 4, &m));
    EXPECT_EQ(m.group(), "2-xy");

    // From byte 8 the next match is 7; the optional second group took no part, so matched(2) is
    // false and group(2) is empty, and index 3 is past the last group.
    ASSERT_TRUE(re.find("ab 12-xy 7", 8, &m));
    EXPECT_EQ(m.group(), "7");
    EXPECT_TRUE(m.matched(1));
    EXPECT_FALSE(m.matched(2));
    EXPECT_EQ(m.group(2), "");
    EXPECT_FALSE(m.matched(3));

    // A start past the subject's length finds nothing, such as 11 on the 10-byte subject or 3 on
    // 12, while a start equal to the length can still match an empty pattern like $.
    EXPECT_FALSE(re.find("ab 12-xy 7", 11, &m));
    EXPECT_FALSE(re.find("12", 3, &m));
    EXPECT_TRUE(Regex("$").find("12", 2, &m));
    EXPECT_EQ(m.start(), 2u);
}

TEST(Regex, FindAllGoesOnOneCharacterAfterAnEmptyMatch) {
    // Helpers that reduce the matches to their start offsets or their matched texts for the
    // matchers.
    const auto starts = [](const std::vector<RegexMatch>& matches) {
        std::vector<std::size_t> out;
        for (const RegexMatch& m : matches) {
            out.push_back(m.start());
        }
        return out;
    };
    const auto texts = [](const std::vector<RegexMatch>& matches) {
        std::vector<std::string> out;
        for (const RegexMatch& m : matches) {
            out.emplace_back(m.group());
        }
        return out;
    };
    EXPECT_THAT(texts(Regex("\\d+").findAll("a1b22c333")), ElementsAre("1", "22", "333"));
    // "\u00e9" takes two bytes; an empty match never lands inside it.
    EXPECT_THAT(starts(Regex("x*").findAll("a\u00e9")), ElementsAre(0u, 1u, 3u));
    // b* on abc matches empty at 0, b at 1, empty at 2 before c and empty at 3; after the
    // non-empty b the search goes on at 2 without a step.
    EXPECT_THAT(texts(Regex("b*").findAll("abc")), ElementsAre("", "b", "", ""));
    // A look-behind sees the text before where the search goes on.
    EXPECT_THAT(starts(Regex("(?<=a)b").findAll("abab")), ElementsAre(1u, 3u));
    // Multi-line ^ matches at 0, after each line feed at 2, and at 4 on the empty line after the
    // final line feed.
    EXPECT_THAT(starts(Regex("^", kM).findAll("a\nb\n")), ElementsAre(0u, 2u, 4u));
    EXPECT_THAT(Regex("z").findAll("abc"), IsEmpty());
}

// One row: the replacement text given to replaceAll and the full string expected back.
struct ReplaceCase {
    std::string pattern;
    RegexFlag flags;
    std::string subject;
    std::string replacement;
    std::string expected;
};

TEST(Regex, ReplacesEveryMatchExpandingTheReplacementText) {
    // $n takes two digits only when that group exists, so with one group $10 is group 1 then 0 and
    // $01 is group 1, while $0, $00 and $2 stay literal; $$ gives $, $& gives the whole match, a
    // lone $ stays, and an unmatched group expands to nothing.
    const std::vector<ReplaceCase> cases = {
        {"(\\w+)@(\\w+)", kNone, "me@home", "$2 at $1", "home at me"},
        {"o", kNone, "foo", "0", "f00"},
        {"o", kNone, "foo", "[$&]", "f[o][o]"},
        {"o", kNone, "fo", "$$", "f$"},
        {"o", kNone, "fo", "$$1", "f$1"},
        {"(o)", kNone, "fo", "$0", "f$0"},
        {"(o)", kNone, "fo", "$00", "f$00"},
        {"(o)", kNone, "fo", "$10", "fo0"},
        {"(o)", kNone, "fo", "$01", "fo"},
        {"(o)", kNone, "fo", "$2", "f$2"},
        {"(x)?o", kNone, "fo", "[$1]", "f[]"},
        {"o", kNone, "fo", "$", "f$"},
        {"o", kNone, "fo", "a$b", "fa$b"},
        {"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)", kNone, "abcdefghijk", "$11-$10-$1", "k-j-a"},
        {"x*", kNone, "abc", "-", "-a-b-c-"},
        {"b*", kNone, "abc", "-", "-a--c-"},
        {"(?:)", kNone, "\u00e9a", "|", "|\u00e9|a|"},
        {"\\s+", kNone, "a \u00A0 b\u3000c\uFEFF", " ", "a b c "},
        {"^", kM, "a\nb\n", "> ", "> a\n> b\n> "},
        {"^\\s+|\\s+$", kNone, "  x y  ", "", "x y"},
        {"A", kI, "banana", "o", "bonono"},
        {"x", kNone, "abc", "y", "abc"},
    };
    for (const ReplaceCase& c : cases) {
        SCOPED_TRACE(describe(c.pattern, c.subject) + " with " + c.replacement);
        EXPECT_EQ(Regex(c.pattern, c.flags).replaceAll(c.subject, c.replacement), c.expected);
    }
}

TEST(Regex, ReplacesEveryMatchThroughACallback) {
    const Regex re("(\\d+)([a-z])?");
    // The callback receives each match and its return value replaces the matched text; an
    // unmatched group 2 reads as empty.
    const std::string out = re.replaceAll("a1b22 333", [](const RegexMatch& m) {
        return "<" + std::string(m.group(1)) + "|" + std::string(m.group(2)) + ">";
    });
    EXPECT_EQ(out, "a<1|b><22|> <333|>");
    // With no match the callback never contributes, and the subject comes back as it was.
    EXPECT_EQ(Regex("x").replaceAll("abc", [](const RegexMatch&) { return std::string("!"); }),
              "abc");
}

TEST(Regex, ReplacesTheFirstMatchOnly) {
    EXPECT_EQ(Regex("o").replaceFirst("foo", "0"), "f0o");
    EXPECT_EQ(Regex("(o+)").replaceFirst("foo boo", "[$1]"), "f[oo] boo");
    EXPECT_EQ(Regex("z").replaceFirst("foo", "0"), "foo");
    // Multi-line ^ first matches at 0, so only the first line gets the prefix.
    EXPECT_EQ(Regex("^", kM).replaceFirst("a\nb", "> "), "> a\nb");
}

struct SplitCase {
    std::string pattern;
    std::string subject;
    std::vector<std::string> parts;
};

TEST(Regex, SplitsLikeEcmaScript) {
    // Captured groups are spliced between pieces, with an empty string for an unmatched group; an
    // empty match at the very start or end adds no empty piece, so (?:) on the empty subject gives
    // no pieces and b* on abc gives a and c.
    const std::vector<SplitCase> cases = {
        {",", "a,b,,c", {"a", "b", "", "c"}},
        {",", ",a,", {"", "a", ""}},
        {",", "abc", {"abc"}},
        {"x", "xx", {"", "", ""}},
        {",", "", {""}},
        {"(?:)", "", {}},
        {"(?:)", "abc", {"a", "b", "c"}},
        {"(?:)", "\u00e9\u4e2d\U0001F600", {"\u00e9", "\u4e2d", "\U0001F600"}},
        {"(\\d)", "a1b2c", {"a", "1", "b", "2", "c"}},
        {"(,)(\\s)?", "a,b, c", {"a", ",", "", "b", ",", " ", "c"}},
        {"(x)?b", "ab", {"a", "", ""}},
        {"b*", "abc", {"a", "c"}},
        {"\\s*", "a b", {"a", "b"}},
        {"\\b", "ab cd", {"ab", " ", "cd"}},
        {"\\s+", "a \u00A0b\u3000c", {"a", "b", "c"}},
        {"\\n", "a\nb\n", {"a", "b", ""}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(describe(c.pattern, c.subject));
        EXPECT_THAT(Regex(c.pattern).split(c.subject), ElementsAreArray(c.parts));
    }
}

TEST(Regex, RejectsPatternsThatDoNotCompile) {
    // Each pattern must make the constructor throw std::invalid_argument, including a reused group
    // name.
    for (const char* pattern : {"(", "[a", "a{2,1}", "*", "(?<n>a)(?<n>b)"}) {
        SCOPED_TRACE(pattern);
        EXPECT_THROW(Regex{pattern}, std::invalid_argument);
    }
}

TEST(Regex, HandlesLongSubjectsWithoutRunningOutOfStack) {
    // A repeated group over 200001 bytes must still match; 50000 words each followed by a space
    // give 50000 space runs, and splitting on the words gives one leading empty piece plus 50000
    // spaces, 50001 pieces.
    std::string subject(200000, 'a');
    subject += 'c';
    EXPECT_TRUE(Regex("^(?:a|b)*c$").test(subject));
    std::string words;
    for (int i = 0; i < 50000; ++i) {
        words += "word ";
    }
    EXPECT_EQ(Regex("\\s+").findAll(words).size(), 50000u);
    EXPECT_EQ(Regex("\\w+").split(words).size(), 50001u);
}

TEST(Regex, StaysUsableAfterAMove) {
    Regex a("\\d");
    // Move construction and then move assignment carry the compiled \d into b and c; the
    // moved-from objects are not used again.
    Regex b(std::move(a));
    EXPECT_TRUE(b.test("x1"));
    Regex c("x");
    c = std::move(b);
    EXPECT_EQ(c.replaceAll("a1b2", "#"), "a#b#");
}

} // namespace
} // namespace orvanta::text
