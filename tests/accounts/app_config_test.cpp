/*
 * Tests AppConfig against a real temporary folder. The first loadOrCreate writes a new file with
 * values from generate, and later loads read that file back without changing it. A hand-edited
 * file is accepted. A malformed, incomplete or unreadable file raises AppConfigError, leaves the
 * file as it was, and keeps the secret text out of the message. The writeFile and namesIn helpers
 * let each test check the exact bytes on disk and that no other file appears beside the config.
 * ScopedEnv sets and restores environment variables for the default-path test.
 */
#include "app/accounts/app_config.h"
#include "tests/support/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace orvanta {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

namespace fs = std::filesystem;

using test_support::TempFolder;

using test_support::readFile;

// Binary mode prevents newline translation, so the file holds exactly these bytes. The temporary
// stream is flushed and closed at the end of the statement, before the code under test reads the
// file.
void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Directory iteration order is unspecified, so callers compare against a single name or only count
// the entries.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

// Sets an environment variable for one test and restores it afterwards.
class ScopedEnv {
public:
    // Saves any earlier value before overwriting it so the destructor can put it back; if the
    // variable was unset, old_ stays empty.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        set(value);
    }
    // Puts back the saved value, or unsets the variable if none existed, so nested scopes unwind
    // in reverse order.
    ~ScopedEnv() { set(old_ ? old_->c_str() : nullptr); }

private:
    void set(const char* value) {
#ifdef _WIN32
        // On Windows, setting a variable to an empty value removes it, so a null value is passed
        // as "".
        _putenv_s(name_, value != nullptr ? value : "");
#else
        value != nullptr ? ::setenv(name_, value, 1) : ::unsetenv(name_);
#endif
    }
    // Points at the caller's string, which must outlive this object; the tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(AppConfig, FirstStartCreatesAPrivateFileWithFreshValuesThatLaterStartsRead) {
    TempFolder folder;
    // The "nested" folder does not exist yet, so the first load must create parent folders too.
    const fs::path path = folder.path() / "nested" / "orvanta.conf";

    const AppConfig::Loaded first = AppConfig::loadOrCreate(path);
    EXPECT_TRUE(first.created);
    EXPECT_EQ(first.path, path);
    // A password of 14 characters and a key of 30 characters, every key character printable ASCII
    // other than space.
    EXPECT_EQ(first.config.ownerAccountPassword.size(), 14u);
    ASSERT_EQ(first.config.localUsersKey.size(), 30u);
    for (char c : first.config.localUsersKey) {
        EXPECT_TRUE(c > ' ' && c <= '~') << int(c);
    }
    EXPECT_THAT(namesIn(path.parent_path()), ::testing::ElementsAre("orvanta.conf"));
#ifndef _WIN32
    // Masking with perms::all drops the special bits, so the file must be exactly owner
    // read/write.
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
#endif
    // A person can read and edit it.
    const std::string text = readFile(path);
    EXPECT_THAT(text, HasSubstr("\"owner_account_password\": \"" +
                                first.config.ownerAccountPassword + "\""));
    EXPECT_THAT(text, HasSubstr("\"local_users_key\""));

    // The second load reports it did not create the file, returns the same values and leaves the
    // bytes as they were.
    const AppConfig::Loaded second = AppConfig::loadOrCreate(path);
    EXPECT_FALSE(second.created);
    EXPECT_EQ(second.config.ownerAccountPassword, first.config.ownerAccountPassword);
    EXPECT_EQ(second.config.localUsersKey, first.config.localUsersKey);
    EXPECT_EQ(readFile(path), text);

    // Every installation gets its own values.
    const AppConfig other = AppConfig::generate();
    EXPECT_NE(other.ownerAccountPassword, first.config.ownerAccountPassword);
    EXPECT_NE(other.localUsersKey, first.config.localUsersKey);
}

TEST(AppConfig, AcceptsAHandEditedFile) {
    TempFolder folder;
    const fs::path path = folder.path() / "orvanta.conf";
    // A different member order, an unknown "comment" member, a key with spaces longer than 30
    // characters, and a non-ASCII UTF-8 password are all accepted as written.
    writeFile(path, "{\n  \"local_users_key\": \"a key with spaces, longer than thirty chars\",\n"
                    "  \"comment\": \"ignored\",\n"
                    "  \"owner_account_password\": \"p\u00e4ss w\u00f6rd\"\n}\n");
    const AppConfig::Loaded loaded = AppConfig::loadOrCreate(path);
    EXPECT_FALSE(loaded.created);
    EXPECT_EQ(loaded.config.ownerAccountPassword, "p\u00e4ss w\u00f6rd");
    EXPECT_EQ(loaded.config.localUsersKey, "a key with spaces, longer than thirty chars");
}

TEST(AppConfig, RefusesAnUnusableFileAndLeavesItAlone) {
    // Each entry fails for its own reason: empty, not JSON, truncated, an array, a missing member,
    // an empty value, a number, a non-ASCII key, a JSON-escaped tab in the key, or a byte that is
    // not valid UTF-8.
    const std::vector<std::string> contents = {
        "",
        "owner_account_password=TopSecretValue",
        "{\"owner_account_password\": \"TopSecretValue\",",
        "[\"TopSecretValue\"]",
        "{\"local_users_key\": \"key\"}",
        "{\"owner_account_password\": \"TopSecretValue\"}",
        "{\"owner_account_password\": \"\", \"local_users_key\": \"key\"}",
        "{\"owner_account_password\": \"TopSecretValue\", \"local_users_key\": \"\"}",
        "{\"owner_account_password\": \"TopSecretValue\", \"local_users_key\": 12345}",
        "{\"owner_account_password\": \"TopSecretValue\", \"local_users_key\": \"k\u00e9y\"}",
        "{\"owner_account_password\": \"TopSecretValue\", \"local_users_key\": \"k\\ty\"}",
        "{\"owner_account_password\": \"TopSecretValue\xFF\", \"local_users_key\": \"key\"}",
    };
    TempFolder folder;
    const fs::path path = folder.path() / "orvanta.conf";
    for (const std::string& content : contents) {
        SCOPED_TRACE(content);
        writeFile(path, content);
        try {
            AppConfig::loadOrCreate(path);
            ADD_FAILURE() << "accepted";
        } catch (const AppConfigError& error) {
            // The message names the file but never repeats the secret value it contains.
            EXPECT_THAT(error.what(), HasSubstr(path.string()));
            EXPECT_THAT(error.what(), Not(HasSubstr("TopSecret")));
        }
        EXPECT_EQ(readFile(path), content);
        EXPECT_EQ(namesIn(folder.path()).size(), 1u);
    }
}

#ifndef _WIN32
TEST(AppConfig, RefusesAFileItCannotRead) {
    // Root ignores permission bits, so the read would succeed and the test could not fail.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads every file";
    }
    TempFolder folder;
    const fs::path path = folder.path() / "orvanta.conf";
    writeFile(path, "{\"owner_account_password\": \"x\", \"local_users_key\": \"y\"}");
    fs::permissions(path, fs::perms::none);
    EXPECT_THROW(AppConfig::loadOrCreate(path), AppConfigError);
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
}

// Precedence: ORVANTA_CONFIG names the whole path; otherwise XDG_CONFIG_HOME/orvanta.conf;
// otherwise HOME/.config/orvanta.conf.
TEST(AppConfig, DefaultPathHonoursTheEnvironment) {
    {
        ScopedEnv config("ORVANTA_CONFIG", "/somewhere/else.conf");
        EXPECT_EQ(AppConfig::defaultPath(), fs::path("/somewhere/else.conf"));
    }
    // Unsetting it in the outer scope keeps it out of the way for the lower-precedence checks that
    // follow.
    ScopedEnv config("ORVANTA_CONFIG", nullptr);
    {
        ScopedEnv xdg("XDG_CONFIG_HOME", "/home/ann/.cfg");
        EXPECT_EQ(AppConfig::defaultPath(), fs::path("/home/ann/.cfg/orvanta.conf"));
    }
    ScopedEnv xdg("XDG_CONFIG_HOME", nullptr);
    ScopedEnv home("HOME", "/home/ann");
    EXPECT_EQ(AppConfig::defaultPath(), fs::path("/home/ann/.config/orvanta.conf"));
}
#endif

} // namespace
} // namespace orvanta
