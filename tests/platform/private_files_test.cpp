#include "app/platform/atomic_file.h"
#include "app/platform/json_file_preferences_store.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace orvanta {
namespace {

namespace fs = std::filesystem;
using test_support::TempFolder;

// The permission bits as `ls -l` would show them.
unsigned modeOf(const fs::path& path) {
    return static_cast<unsigned>(fs::status(path).permissions() & fs::perms::mask);
}

// Stored results and logins must not be readable by other local users, whatever
// the umask says.
TEST(PrivateFiles, TheStoreCreatesItsFolderAndFilesForTheOwnerOnly) {
    const mode_t previous = ::umask(022);
    TempFolder root;
    const fs::path data = root.path() / "share" / "Orvanta";
    JsonFilePreferencesStore store(data / "preferences.json");
    ASSERT_TRUE(store.setString("results", "[]"));
    ::umask(previous);

    EXPECT_EQ(modeOf(data), 0700u);
    EXPECT_EQ(modeOf(data / "preferences.json"), 0600u);
    // The folders above the data folder are the system's business.
    EXPECT_EQ(modeOf(root.path() / "share"), 0755u);
}

TEST(PrivateFiles, ExistingFoldersAndFilesAreTightenedAtStart) {
    TempFolder data;
    const fs::path preferences = data.write("preferences.json", "{}");
    const fs::path aside = data.write("preferences.unreadable-1.json", "x");
    fs::permissions(data.path(), fs::perms(0755), fs::perm_options::replace);
    fs::permissions(preferences, fs::perms(0644), fs::perm_options::replace);
    fs::permissions(aside, fs::perms(0666), fs::perm_options::replace);

    makePrivate(data.path());
    EXPECT_EQ(modeOf(data.path()), 0700u);
    EXPECT_EQ(modeOf(preferences), 0600u);
    EXPECT_EQ(modeOf(aside), 0600u);

    // A rewrite keeps it so, even over a leftover temporary file that was not.
    const fs::path leftover = data.write("preferences.json.tmp", "old");
    fs::permissions(leftover, fs::perms(0644), fs::perm_options::replace);
    ASSERT_TRUE(writeFileAtomically(preferences, "{\"a\":1}"));
    EXPECT_EQ(modeOf(preferences), 0600u);
}

TEST(PrivateFiles, ASharedFolderSetAsTheDataFolderIsLeftAlone) {
    TempFolder shared;
    const fs::path other = shared.write("someone-elses.txt", "x");
    fs::permissions(shared.path(), fs::perms(01777), fs::perm_options::replace);
    fs::permissions(other, fs::perms(0644), fs::perm_options::replace);
    makePrivate(shared.path());
    EXPECT_EQ(modeOf(shared.path()), 01777u);
    EXPECT_EQ(modeOf(other), 0644u);
}

} // namespace
} // namespace orvanta

namespace orvanta {
namespace {

// An exam saved for others to open takes the user's usual permissions, and replaces
// a private leftover of an interrupted save without keeping its mode.
TEST(PrivateFiles, AFileSavedForSharingFollowsTheUserMask) {
    const mode_t previous = ::umask(022);
    TempFolder root;
    const fs::path file = root.path() / "Downloads" / "Networks.exam";
    fs::create_directories(file.parent_path());
    const std::string leftover = root.write("Downloads/Networks.exam.tmp", "half");
    fs::permissions(leftover, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(writeFileAtomically(file, "{}", FileAccess::AsUserDefault));
    ASSERT_TRUE(writeFileAtomically(root.path() / "private.json", "{}"));
    ::umask(previous);
    EXPECT_EQ(modeOf(file), 0644u);
    EXPECT_EQ(modeOf(root.path() / "private.json"), 0600u);
    EXPECT_EQ(test_support::readFile(file), "{}");
}

} // namespace
} // namespace orvanta
