// A write killed between creating its temporary file and renaming it leaves
// "<file>.tmp" behind. The next write reuses that name, so at most one such
// file exists per target and none is left once a write completes (what
// tests/crash/store_kill_harness relies on and checks under SIGKILL).
#include "app/platform/atomic_file.h"
#include "app/platform/json_file_preferences_store.h"
#include "tests/support/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace orvanta {
namespace {

using test_support::readFile;
using test_support::TempFolder;
using ::testing::ElementsAre;

TEST(AtomicFile, TakesOverTheTemporaryFileAKilledWriteLeftBehind) {
    const TempFolder folder;
    const auto file = folder.path() / "preferences.json";
    ASSERT_TRUE(writeFileAtomically(file, "{\"a\":\"before\"}"));
    // What a write killed half-way leaves: a longer, torn temporary file.
    folder.write("preferences.json.tmp", std::string(10000, 'x') + "{\"a\":");

    // The reader never looks at it.
    EXPECT_EQ(JsonFilePreferencesStore(file).getString("a"), "before");

    ASSERT_TRUE(writeFileAtomically(file, "{\"a\":\"after\"}"));
    EXPECT_EQ(readFile(file), "{\"a\":\"after\"}");
    EXPECT_THAT(folder.names(), ElementsAre("preferences.json"));
}

} // namespace
} // namespace orvanta
