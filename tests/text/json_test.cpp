/*
 * Tests the JSON reader, writer and value helpers against nlohmann's own parse, accept and dump on
 * shared documents. The reader must match nlohmann's value, type and key order, reject the same
 * bad inputs, report where a fault is, keep the first place and last value of a duplicate key,
 * limit nesting and repair lone surrogates. The writer must match dump and dump(2), write floats
 * that read back exactly, and turn non-finite numbers and malformed UTF-8 into valid output. The
 * helpers firstPresent, textOf and wholeNumberFrom are checked for their fallbacks.
 */
#include "app/text/json_reader.h"
#include "app/text/json_value.h"
#include "app/text/json_writer.h"
#include "app/text/text_util.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace orvanta {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Keys in iteration order, so comparing two lists checks order and not just which keys are
// present.
std::vector<std::string> keysOf(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items()) {
        keys.push_back(key);
    }
    return keys;
}

// Documents that nlohmann's own reader and writer agree on byte for byte.
const std::vector<std::string>& wellFormedDocuments() {
    // Built once and shared by the reader, writer and round-trip tests; it covers the int64 and
    // uint64 limits, escapes, surrogate pairs, whitespace and a duplicate key.
    static const std::vector<std::string> docs = {
        "null",
        "true",
        "false",
        "0",
        "-0",
        "42",
        "-17",
        "9223372036854775807",
        "-9223372036854775808",
        "18446744073709551615",
        "1.5",
        "-2.25e3",
        "1E2",
        "0.1",
        "1e300",
        "3.141592653589793",
        "\"\"",
        "\"plain\"",
        R"("quote \" backslash \\ slash \/ controls \b\f\n\r\t")",
        R"("\u0000\u001f\u007f\u00e9\u4E2D")",
        R"("\ud83d\ude00 pair")",
        "\"raw \u00e9\u4e2d\U0001F600\"",
        "[]",
        "{}",
        "[[]]",
        "[{}]",
        "{\"a\":[]}",
        " \t\r\n[ 1 , 2 ,\n3 ] \n",
        R"({"z":1,"a":2,"m":{"y":null,"b":[true,false]}})",
        R"({"a":1,"b":2,"a":3})",
        R"([{"label":"A","coords":[0.25,0.5,10,20]},{"label":"B","coords":[]}])",
        R"({"nested":{"deeper":{"deepest":[1,[2,[3,{}]]]}}})",
    };
    return docs;
}

TEST(JsonReader, AgreesWithNlohmannOnWellFormedDocuments) {
    for (const std::string& doc : wellFormedDocuments()) {
        SCOPED_TRACE(doc);
        const Json ours = parseJson(doc);
        const Json theirs = Json::parse(doc);
        // nlohmann's equality can treat numbers of different kinds as equal (42 and 42.0), so the
        // type is compared as well.
        EXPECT_EQ(ours, theirs);
        EXPECT_EQ(ours.type(), theirs.type());
        if (ours.is_object()) {
            EXPECT_EQ(keysOf(ours), keysOf(theirs));
        }
    }
}

TEST(JsonReader, RejectsWhatIsNotJson) {
    const std::vector<std::string> bad = {
        "",
        "   ",
        "{",
        "[",
        "]",
        "[1,]",
        "[,1]",
        "{\"a\":1,}",
        "{,}",
        "{\"a\" 1}",
        "{\"a\":}",
        "{1:2}",
        "{'a':1}",
        "01",
        "-01",
        "1.",
        ".5",
        "+1",
        "-",
        "1e",
        "1e+",
        "0x10",
        "NaN",
        "Infinity",
        "-Infinity",
        "tru",
        "True",
        "nul",
        "'text'",
        "\"unterminated",
        "\"bad escape \\x\"",
        "\"short \\u12\"",
        "\"bad hex \\u12g4\"",
        "\"raw line\nfeed\"",
        "\"raw tab\t\"",
        "[1 2]",
        "1 2",
        "{} {}",
        "// comment\n1",
        "[1] // comment",
    };
    for (const std::string& doc : bad) {
        SCOPED_TRACE(::testing::PrintToString(doc));
        // Each bad document must also be refused by nlohmann, so the list holds only inputs both
        // readers reject.
        EXPECT_THROW(parseJson(doc), JsonParseError);
        EXPECT_FALSE(Json::accept(doc));
    }
}

TEST(JsonReader, NamesTheLineAndColumnOfTheFault) {
    try {
        parseJson("{\n  \"a\": 1,\n  \"b\": tru\n}");
        FAIL() << "no error";
    } catch (const JsonParseError& e) {
        EXPECT_THAT(e.what(), HasSubstr("line 3, column 8"));
    }
}

TEST(JsonReader, DuplicateKeyKeepsItsFirstPlaceAndItsLastValue) {
    const Json small = parseJson(R"({"a":1,"b":2,"a":3})");
    // "a" keeps its first place, ahead of "b", but takes the later value 3.
    EXPECT_THAT(keysOf(small), ElementsAre("a", "b"));
    EXPECT_EQ(small["a"], 3);

    // Enough keys that the reader indexes them.
    std::string text = "{";
    for (int i = 0; i < 40; ++i) {
        text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    }
    // Forty keys k0 to k39, each holding its own number, are followed by three repeats: the size
    // stays 40, the order stays k0 first and k39 last, and the repeated keys take the late values.
    text += R"("k3":"late","k39":"last","k0":null})";
    const Json big = parseJson(text);
    ASSERT_EQ(big.size(), 40u);
    EXPECT_EQ(keysOf(big).front(), "k0");
    EXPECT_EQ(keysOf(big)[3], "k3");
    EXPECT_EQ(keysOf(big).back(), "k39");
    EXPECT_EQ(big["k3"], "late");
    EXPECT_EQ(big["k39"], "last");
    EXPECT_TRUE(big["k0"].is_null());
    // The indexed path must also agree with nlohmann on the whole value.
    EXPECT_EQ(big, Json::parse(text));
}

TEST(JsonReader, RefusesVeryDeepNestingButReadsReasonableDepth) {
    const auto nested = [](int depth, char open, char close) {
        return std::string(static_cast<std::size_t>(depth), open) +
               std::string(static_cast<std::size_t>(depth), close);
    };
    // Two hundred nested arrays read fine, but a hundred thousand must fail with JsonParseError
    // rather than in some other way.
    EXPECT_NO_THROW(parseJson(nested(200, '[', ']')));
    EXPECT_THROW(parseJson(nested(100000, '[', ']')), JsonParseError);
    std::string objects;
    // A hundred thousand objects, each opened after a key and never closed; the reader must report
    // this as a JsonParseError too.
    for (int i = 0; i < 100000; ++i) {
        objects += "{\"a\":";
    }
    EXPECT_THROW(parseJson(objects), JsonParseError);
}

TEST(JsonReader, TurnsLoneEscapedSurrogatesIntoReplacementCharacters) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"("\ud800")", "\uFFFD"},           {R"("\udc00x")", "\uFFFDx"},
        {R"("\ud800\u0041")", "\uFFFDA"},    {R"("\ud800\ud800\udc00")", "\uFFFD\U00010000"},
        {R"("\udbff\udfff")", "\U0010FFFF"}, {R"("a\udfffb")", "a\uFFFDb"},
    };
    for (const auto& [doc, text] : cases) {
        SCOPED_TRACE(doc);
        const Json value = parseJson(doc);
        ASSERT_TRUE(value.is_string());
        EXPECT_EQ(value.get<std::string>(), text);
    }
}

TEST(JsonReader, KeepsNumberKinds) {
    EXPECT_TRUE(parseJson("7").is_number_integer());
    EXPECT_TRUE(parseJson("-7").is_number_integer());
    EXPECT_TRUE(parseJson("7.0").is_number_float());
    EXPECT_TRUE(parseJson("7e0").is_number_float());
    // One more than the largest uint64 fits no integer kind, so it is read as a float.
    EXPECT_TRUE(parseJson("18446744073709551616").is_number_float());
    EXPECT_EQ(parseJson("1e2").get<double>(), 100.0);
}

TEST(JsonWriter, WritesWhatNlohmannWrites) {
    for (const std::string& doc : wellFormedDocuments()) {
        SCOPED_TRACE(doc);
        const Json value = Json::parse(doc);
        // Compact must match dump() and Indented2 must match dump(2), byte for byte.
        EXPECT_EQ(toJsonText(value, JsonStyle::Compact), value.dump());
        EXPECT_EQ(toJsonText(value, JsonStyle::Indented2), value.dump(2));
    }
}

TEST(JsonWriter, IndentsTwoSpacesAndKeepsEmptyContainersShort) {
    const Json value = Json::parse(R"({"a":[],"b":{},"c":[1,{"d":"e"}]})");
    EXPECT_EQ(toJsonText(value, JsonStyle::Indented2), "{\n"
                                                       "  \"a\": [],\n"
                                                       "  \"b\": {},\n"
                                                       "  \"c\": [\n"
                                                       "    1,\n"
                                                       "    {\n"
                                                       "      \"d\": \"e\"\n"
                                                       "    }\n"
                                                       "  ]\n"
                                                       "}");
    // Empty containers stay on one line as [] and {} in both styles.
    EXPECT_EQ(toJsonText(value, JsonStyle::Compact), R"({"a":[],"b":{},"c":[1,{"d":"e"}]})");
}

TEST(JsonWriter, EscapesEveryControlCharacter) {
    std::string controls;
    for (int c = 0; c < 0x20; ++c) {
        controls.push_back(static_cast<char>(c));
    }
    // All bytes 0x00 to 0x1F, then DEL, quote, backslash and slash; after writing, no byte below
    // 0x20 may remain, so every control character must have been escaped.
    controls += "\x7F\"\\/";
    const Json value = controls;
    const std::string text = toJsonText(value, JsonStyle::Compact);
    EXPECT_EQ(text, value.dump());
    for (char c : text) {
        EXPECT_GE(static_cast<unsigned char>(c), 0x20u);
    }
    EXPECT_EQ(parseJson(text), value);
}

TEST(JsonWriter, WritesFloatsThatReadBackExactlyAndStayFloats) {
    // Whole-valued doubles, the extremes (5e-324 is the smallest subnormal) and values near the
    // switch to exponent form all have to read back as the same float.
    const std::vector<double> values = {0.0,
                                        -0.0,
                                        1.0,
                                        -3.0,
                                        0.5,
                                        0.1,
                                        0.0001,
                                        123456.789,
                                        1e15,
                                        1e16,
                                        1e21,
                                        18446744073709551616.0,
                                        1e-7,
                                        5e-324,
                                        std::numeric_limits<double>::max(),
                                        std::numeric_limits<double>::min()};
    for (double d : values) {
        SCOPED_TRACE(d);
        const std::string text = toJsonText(Json(d), JsonStyle::Compact);
        // The text needs a '.' or an 'e', or the reader would take it as an integer.
        EXPECT_NE(text.find_first_of(".e"), std::string::npos) << text;
        const Json back = parseJson(text);
        ASSERT_TRUE(back.is_number_float()) << text;
        EXPECT_EQ(back.get<double>(), d);
        // -0.0 compares equal to 0.0, so the sign bit is checked on its own.
        EXPECT_EQ(std::signbit(back.get<double>()), std::signbit(d));
    }
    EXPECT_EQ(toJsonText(Json(2.0), JsonStyle::Compact), "2.0");
    EXPECT_EQ(toJsonText(Json(-0.0), JsonStyle::Compact), "-0.0");
}

TEST(JsonWriter, WritesNonFiniteNumbersAsNull) {
    for (double d : {std::nan(""), std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity()}) {
        // NaN and both infinities, which JSON cannot hold, are written as null.
        EXPECT_EQ(toJsonText(Json::array({d}), JsonStyle::Compact), "[null]");
    }
}

TEST(JsonWriter, WritesMalformedUtf8AsReplacementCharacters) {
    const std::vector<std::string> texts = {
        "\xFF",
        "a\xC3",
        "\xC0\xAF",
        "\xED\xA0\x80x",
        "ok \xF4\x90\x80\x80 ok",
        std::string(20, 'x') + "\x80" + std::string(20, 'y'),
    };
    for (const std::string& raw : texts) {
        SCOPED_TRACE(::testing::PrintToString(raw));
        const std::string clean = text::decodeUtf8Lossy(raw);
        Json object = Json::object();
        object[raw] = raw;
        const std::string written = toJsonText(object, JsonStyle::Compact);
        EXPECT_TRUE(text::isValidUtf8(written));
        // The key and the value must each come out exactly as writing the text from
        // decodeUtf8Lossy would, so the writer repairs text the same way that function does.
        EXPECT_EQ(written, "{" + toJsonText(Json(clean), JsonStyle::Compact) + ":" +
                               toJsonText(Json(clean), JsonStyle::Compact) + "}");
        EXPECT_EQ(parseJson(written)[clean], clean);
    }
}

TEST(JsonWriter, WritesNonAsciiTextAsItIs) {
    EXPECT_EQ(toJsonText(Json("\u00e9\u4e2d\U0001F600\u2028"), JsonStyle::Compact),
              "\"\u00e9\u4e2d\U0001F600\u2028\"");
}

TEST(JsonWriter, RoundTripsEveryDocumentInBothStyles) {
    for (const std::string& doc : wellFormedDocuments()) {
        SCOPED_TRACE(doc);
        const Json value = parseJson(doc);
        for (JsonStyle style : {JsonStyle::Compact, JsonStyle::Indented2}) {
            EXPECT_EQ(parseJson(toJsonText(value, style)), value);
        }
    }
}

TEST(JsonValue, FirstPresentSkipsMissingAndNullKeysOnly) {
    const Json object = Json::parse(R"({"a":null,"b":"","c":"late","n":0})");
    // The first key present with a non-null value wins: "x" is missing and "a" is null, so "b"
    // with its empty text is returned. An empty text or a 0 still counts as present, and an array
    // or a string gives nullptr.
    const Json* found = json::firstPresent(object, {"x", "a", "b", "c"});
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(*found, "");
    EXPECT_EQ(json::firstPresent(object, {"a", "x"}), nullptr);
    EXPECT_EQ(*json::firstPresent(object, {"n", "c"}), 0);
    EXPECT_EQ(json::firstPresent(Json::array({1}), {"a"}), nullptr);
    EXPECT_EQ(json::firstPresent(Json("a"), {"a"}), nullptr);
}

TEST(JsonValue, TextOfGivesTextsAsTheyAreAndOtherValuesInTextForm) {
    // Strings come back as they are, with no trimming; numbers, booleans, arrays and objects come
    // back as compact JSON text; a null or missing key gives the fallback.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"v":"  as is  "})", "  as is  "},
        {R"({"v":12})", "12"},
        {R"({"v":-3})", "-3"},
        {R"({"v":1.5})", "1.5"},
        {R"({"v":true})", "true"},
        {R"({"v":false})", "false"},
        {R"({"v":[1,"a"]})", R"([1,"a"])"},
        {R"({"v":{"k":null}})", R"({"k":null})"},
        {R"({"v":null})", "fallback"},
        {R"({})", "fallback"},
    };
    for (const auto& [doc, text] : cases) {
        SCOPED_TRACE(doc);
        EXPECT_EQ(json::textOf(Json::parse(doc), {"v"}, "fallback"), text);
    }
    EXPECT_EQ(json::textOf(nullptr), "");
}

TEST(JsonValue, WholeNumberFromFallsBackWhenTheTextIsNoWholeNumber) {
    // Integers, and texts that hold a signed whole number with surrounding spaces, are read.
    // Floats (even 45.0), the text "45.0", booleans, arrays, null or a missing key give the
    // fallback -1. 18446744073709551615 is over the int64 range, so it also falls back, while
    // INT64_MAX is kept.
    const std::vector<std::pair<std::string, std::int64_t>> cases = {
        {R"({"v":45})", 45},
        {R"({"v":-45})", -45},
        {R"({"v":"45"})", 45},
        {R"({"v":" +45 "})", 45},
        {R"({"v":45.5})", -1},
        {R"({"v":45.0})", -1},
        {R"({"v":"45.0"})", -1},
        {R"({"v":true})", -1},
        {R"({"v":[45]})", -1},
        {R"({"v":null})", -1},
        {R"({})", -1},
        {R"({"v":18446744073709551615})", -1},
        {R"({"v":9223372036854775807})", INT64_MAX},
    };
    for (const auto& [doc, number] : cases) {
        SCOPED_TRACE(doc);
        EXPECT_EQ(json::wholeNumberFrom(Json::parse(doc), {"v"}, -1), number);
    }
}

} // namespace
} // namespace orvanta
