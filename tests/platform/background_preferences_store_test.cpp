/*
 * Checks a preferences store that wraps a JsonFilePreferencesStore, with getters that see each
 * change as soon as it is set while the file receives the changes in the order they were made.
 * flush() returns whether the pending writes reached the file. Destroying the store still writes
 * what was set after the last flush. A failed write calls the given callback and is reported by
 * the one flush that met it.
 */
#include "app/platform/background_preferences_store.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <atomic>

namespace orvanta {
namespace {

using test_support::TempFolder;

// onFailed defaults to an empty function, which the first test uses because it expects no write to
// fail.
std::unique_ptr<BackgroundPreferencesStore> storeIn(const std::filesystem::path& file,
                                                    std::function<void()> onFailed = {}) {
    return std::make_unique<BackgroundPreferencesStore>(
        std::make_unique<JsonFilePreferencesStore>(file), std::move(onFailed));
}

TEST(BackgroundPreferencesStore, ReadsSeeChangesAtOnceAndTheFileGetsThemInOrder) {
    TempFolder folder;
    const auto file = folder.path() / "preferences.json";
    {
        auto store = storeIn(file);
        EXPECT_TRUE(store->setString("name", "first"));
        EXPECT_TRUE(store->setBool("flag", true));
        EXPECT_TRUE(store->remove("name"));
        EXPECT_TRUE(store->setString("name", "last"));
        // A text where a flag was: the flag is kept aside, as the file store does.
        EXPECT_TRUE(store->setString("flag", "text"));
        EXPECT_EQ(store->getString("name"), "last");
        EXPECT_EQ(store->getString("flag"), "text");
        // Writing text over a boolean moves the boolean to the ".unreadable-1" key rather than
        // losing it.
        EXPECT_EQ(store->getBool("flag.unreadable-1"), true);
        EXPECT_TRUE(store->flush());
        // After a successful flush, the file read afresh holds exactly what the store holds in
        // memory.
        EXPECT_EQ(JsonFilePreferencesStore(file).values(), store->values());
        // There is no flush after this; the reread below proves that leaving the block and
        // destroying the store writes it.
        store->setString("late", "written before the store goes");
    }
    const JsonFilePreferencesStore reread(file);
    EXPECT_EQ(reread.getString("name"), "last");
    EXPECT_EQ(reread.getString("late"), "written before the store goes");
    EXPECT_EQ(reread.getBool("flag.unreadable-1"), true);
}

TEST(BackgroundPreferencesStore, AWriteThatFailsIsReported) {
    TempFolder folder;
    // The file's folder is a file: no write can succeed.
    const auto blocked = std::filesystem::path(folder.write("blocked", "")) / "preferences.json";
    std::atomic<int> failures = 0;
    auto store = storeIn(blocked, [&] { ++failures; });
    EXPECT_TRUE(store->setString("name", "kept in memory"));
    // The write goes to a folder path that is a file, so it fails, the callback runs once, and the
    // value stays readable from memory.
    EXPECT_FALSE(store->flush());
    EXPECT_EQ(failures.load(), 1);
    EXPECT_EQ(store->getString("name"), "kept in memory");
    // With the failure already reported, a second flush has nothing left to report and returns
    // true.
    EXPECT_TRUE(store->flush()) << "a failure is reported once";
}

} // namespace
} // namespace orvanta
