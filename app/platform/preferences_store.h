#pragma once

#include <functional>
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

// The first of "<key>.unreadable-1", "-2", ... that `isTaken` does not claim: where
// a stored value this program cannot read is kept instead of being overwritten.
std::string unreadableAsideKey(std::string_view key,
                               const std::function<bool(const std::string&)>& isTaken);

// Copies `value` under the first free aside key of `key`; false when the store
// could not write it.
bool keepValueAside(PreferencesStore& store, std::string_view key, std::string_view value);

} // namespace orvanta
