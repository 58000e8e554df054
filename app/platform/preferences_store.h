#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvanta {

// The key-value store that keeps what must survive a restart (results, the user
// table, the biometric sign-in flags).
class PreferencesStore {
public:
    virtual ~PreferencesStore() = default;

    virtual std::optional<std::string> getString(std::string_view key) const = 0;
    virtual std::optional<bool> getBool(std::string_view key) const = 0;
    // Each write is durable when it returns true.
    virtual bool setString(std::string_view key, std::string_view value) = 0;
    virtual bool setBool(std::string_view key, bool value) = 0;
    virtual bool remove(std::string_view key) = 0;
};

} // namespace orvanta
