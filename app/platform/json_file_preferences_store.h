#pragma once

#include "app/platform/preferences_store.h"
#include "app/text/json.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace orvanta {

// Preferences kept in one JSON object file ("preferences.json" in the data folder).
// A file that cannot be read as such an object is moved aside under a new name
// before the first write replaces it, so nothing a user had is lost. Likewise a
// value that a write of another kind replaces is kept under "<key>.unreadable-N".
class JsonFilePreferencesStore final : public PreferencesStore {
public:
    explicit JsonFilePreferencesStore(std::filesystem::path file);
    // The store in the data folder.
    static std::filesystem::path defaultFile();

    // The values a file's bytes hold (read as UTF-8, each malformed sequence
    // as U+FFFD); nothing when they are not one JSON object.
    static std::optional<Json> parseContent(std::string_view bytes);
    // The bytes a write puts in the file for `values`.
    static std::string content(const Json& values);

    // What the store holds, and the rules by which a change alters it, for a
    // store that keeps a copy of its own.
    using Values = Json;
    const Values& values() const { return values_; }
    static std::optional<std::string> stringIn(const Values& values, std::string_view key);
    static std::optional<bool> boolIn(const Values& values, std::string_view key);
    static void put(Values& values, std::string_view key, Json value);

    std::optional<std::string> getString(std::string_view key) const override;
    std::optional<bool> getBool(std::string_view key) const override;
    bool setString(std::string_view key, std::string_view value) override;
    bool setBool(std::string_view key, bool value) override;
    bool remove(std::string_view key) override;

    const std::filesystem::path& file() const { return file_; }

private:
    bool commit(Json next);

    std::filesystem::path file_;
    Json values_ = Json::object();
    bool unreadableOnDisk_ = false;
};

} // namespace orvanta
