#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace orvanta {

// Raised for a configuration file that exists but cannot be used. The message
// names the file and the problem, never a value from it. Such a file is left
// exactly as it is: its key may be the only way to read the stored logins.
class AppConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The two values fixed before the program starts: the password of the built-in
// owner account and the key of the stored user table. They live in a small
// JSON file readable by the current user only:
//   {
//     "owner_account_password": "...",
//     "local_users_key": "..."
//   }
struct AppConfig {
    static constexpr std::size_t kOwnerPasswordLength = 14;
    static constexpr std::size_t kLocalUsersKeyLength = 30;

    std::string ownerAccountPassword;
    std::string localUsersKey;

    // $ORVANTA_CONFIG when set, else "orvanta.conf" in the per-user
    // configuration folder.
    static std::filesystem::path defaultPath();
    // Fresh random values of the shipped lengths.
    static AppConfig generate();

    struct Loaded;
    // Reads the file, or creates it with generate()'s values when it does not
    // exist. Throws AppConfigError.
    static Loaded loadOrCreate(const std::filesystem::path& path);
    // Throws AppConfigError; `path` only names the file in the message.
    static AppConfig parse(const std::string& content, const std::filesystem::path& path);
    std::string toText() const;
};

struct AppConfig::Loaded {
    AppConfig config;
    // Where the values came from, for the program to tell the user.
    std::filesystem::path path;
    bool created = false;
};

} // namespace orvanta
