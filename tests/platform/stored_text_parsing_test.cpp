// The pure readers the stores use (and the fuzz targets call): the decoded user
// table text and the preferences file content.
#include "app/accounts/user_table.h"
#include "app/platform/json_file_preferences_store.h"
#include "app/text/json_reader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace orvanta {
namespace {

// Of the four stored entries only "b" and "a" come back, in stored order; the string-valued one
// and "Admin" are left out. Values that are not strings come back as compact JSON text: null, 5
// and [1,"x"].
TEST(UserTableText, ReadsLoginsInStoredOrderAsTexts) {
    const auto users = UserTable::parseTable(
        R"({"b":{"password_hash":"h","role":"admin"},"Admin":{"role":"student"},)"
        R"("not an object":"x","a":{"n":null,"k":5,"l":[1,"x"],"role":"student"}})");
    ASSERT_TRUE(users.has_value());
    ASSERT_EQ(users->size(), 2u);
    EXPECT_EQ((*users)[0].first, "b");
    EXPECT_EQ((*users)[0].second.fields(),
              (std::vector<UserEntry::Field>{{"password_hash", "h"}, {"role", "admin"}}));
    EXPECT_EQ((*users)[1].first, "a");
    EXPECT_EQ((*users)[1].second.fields(),
              (std::vector<UserEntry::Field>{
                  {"n", "null"}, {"k", "5"}, {"l", R"([1,"x"])"}, {"role", "student"}}));
}

TEST(UserTableText, IsNothingUnlessAJsonObject) {
    // Blank text, an array, a JSON string, a cut-off object and null give nullopt; "{}" gives an
    // empty table, so no table and an empty one stay apart.
    for (const std::string text : {"", "  ", "[]", "\"{}\"", "{", "null"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(UserTable::parseTable(text), std::nullopt);
    }
    EXPECT_EQ(UserTable::parseTable("{}").value().size(), 0u);
}

TEST(PreferencesContent, ReadsAnObjectLossilyAndNothingElse) {
    // The lone 0xFF byte is not valid UTF-8 and reads as U+FFFD instead of failing the file.
    const auto values = JsonFilePreferencesStore::parseContent("{\"k\":\"a\xFF\x62\",\"b\":true}");
    ASSERT_TRUE(values.has_value());
    EXPECT_EQ((*values)["k"], "a\uFFFD"
                              "b");
    EXPECT_EQ((*values)["b"], true);
    for (const std::string bytes : {"", "[]", "\"text\"", "garbage {"}) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(JsonFilePreferencesStore::parseContent(bytes), std::nullopt);
    }
}

TEST(PreferencesContent, WritesIndentedTextThatReadsBackTheSame) {
    const Json values = parseJson(R"({"z":"1","a":[true,null],"n":-0.5,"o":{}})");
    // Two-space indents, keys in stored order (z before a), an empty object as {} on one line, and
    // the text parses back to an equal value.
    const std::string content = JsonFilePreferencesStore::content(values);
    EXPECT_EQ(content, "{\n  \"z\": \"1\",\n  \"a\": [\n    true,\n    null\n  ],\n"
                       "  \"n\": -0.5,\n  \"o\": {}\n}");
    EXPECT_EQ(JsonFilePreferencesStore::parseContent(content), values);
}

} // namespace
} // namespace orvanta
