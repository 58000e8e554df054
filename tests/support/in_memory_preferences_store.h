#pragma once

#include "app/platform/preferences_store.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace orvanta {

// A preferences store held in memory. Writes can be made to fail, for every key
// or for chosen keys, to show how callers behave when the disk refuses them.
class InMemoryPreferencesStore final : public PreferencesStore {
public:
    using Value = std::variant<std::string, bool>;

    std::optional<std::string> getString(std::string_view key) const override {
        const auto it = values_.find(key);
        if (it == values_.end() || !std::holds_alternative<std::string>(it->second)) {
            return std::nullopt;
        }
        return std::get<std::string>(it->second);
    }

    std::optional<bool> getBool(std::string_view key) const override {
        const auto it = values_.find(key);
        if (it == values_.end() || !std::holds_alternative<bool>(it->second)) {
            return std::nullopt;
        }
        return std::get<bool>(it->second);
    }

    bool setString(std::string_view key, std::string_view value) override {
        return write(key, Value(std::string(value)));
    }

    bool setBool(std::string_view key, bool value) override { return write(key, Value(value)); }

    bool remove(std::string_view key) override {
        if (refuses(key)) {
            return false;
        }
        const auto it = values_.find(key);
        if (it != values_.end()) {
            values_.erase(it);
        }
        return true;
    }

    // Every later write (set or remove) fails until this is called with false.
    void failAllWrites(bool fail = true) { failAll_ = fail; }
    // Later writes to `key` fail.
    void failWritesTo(std::string key) { failingKeys_.insert(std::move(key)); }

    // What is held, for checking writes without going through the interface.
    const std::map<std::string, Value, std::less<>>& values() const { return values_; }

private:
    bool refuses(std::string_view key) const {
        return failAll_ || failingKeys_.find(key) != failingKeys_.end();
    }

    bool write(std::string_view key, Value value) {
        if (refuses(key)) {
            return false;
        }
        values_.insert_or_assign(std::string(key), std::move(value));
        return true;
    }

    std::map<std::string, Value, std::less<>> values_;
    std::set<std::string, std::less<>> failingKeys_;
    bool failAll_ = false;
};

} // namespace orvanta
