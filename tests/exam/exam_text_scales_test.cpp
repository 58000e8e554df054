#include "app/exam/exam_text_scales.h"
#include "tests/support/in_memory_preferences_store.h"

#include <gtest/gtest.h>

namespace orvanta {
namespace {

// Each login keeps its own size; a factor is always one of the scale's steps.
TEST(ExamTextScales, EachLoginKeepsItsOwnStep) {
    InMemoryPreferencesStore store;
    ExamTextScales scales(store);
    EXPECT_EQ(scales.scaleFor("ann"), 1.0);
    ASSERT_TRUE(scales.remember("ann", 1.3));
    ASSERT_TRUE(scales.remember("tom", 0.85));
    ASSERT_TRUE(scales.remember("ann", 1.5));
    EXPECT_EQ(ExamTextScales(store).scaleFor("ann"), 1.5);
    EXPECT_EQ(ExamTextScales(store).scaleFor("tom"), 0.85);
    EXPECT_EQ(ExamTextScales(store).scaleFor("Ann"), 1.0) << "user ids are case-sensitive";
    ASSERT_TRUE(scales.remember("tim", 9.0));
    EXPECT_EQ(scales.scaleFor("tim"), 1.75);
}

// A stored value that cannot be read gives the default and is kept aside, not lost,
// when a size is next remembered.
TEST(ExamTextScales, AnUnreadableValueIsKeptAside) {
    for (const char* stored : {"not json", "[1, 2]", R"({"ann": "big"})"}) {
        SCOPED_TRACE(stored);
        InMemoryPreferencesStore store;
        ASSERT_TRUE(store.setString(ExamTextScales::kStoreKey, stored));
        ExamTextScales scales(store);
        EXPECT_EQ(scales.scaleFor("ann"), 1.0);
        ASSERT_TRUE(scales.remember("ann", 1.15));
        EXPECT_EQ(scales.scaleFor("ann"), 1.15);
        const bool unreadable = std::string(stored) != R"({"ann": "big"})";
        EXPECT_EQ(store.getString(std::string(ExamTextScales::kStoreKey) + ".unreadable-1"),
                  unreadable ? std::optional<std::string>(stored) : std::nullopt);
    }
}

} // namespace
} // namespace orvanta
