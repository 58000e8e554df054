/*
 * Holds preferences in memory as one JSON object and writes the whole object on every change. The
 * constructor reads the file once; content that is not a JSON object leaves the store empty and
 * marks the file unreadable, so the first commit renames it aside. Setters change a copy of
 * values_, and commit adopts that copy only after the write succeeded, so a failed write leaves
 * reads as they were.
 */
#include "app/platform/json_file_preferences_store.h"

#include "app/platform/atomic_file.h"
#include "app/platform/data_locations.h"
#include "app/text/json_reader.h"
#include "app/text/json_writer.h"
#include "app/text/text_util.h"

#include <fstream>
#include <sstream>

namespace orvanta {

JsonFilePreferencesStore::JsonFilePreferencesStore(std::filesystem::path file)
    : file_(std::move(file)) {
    std::error_code ec;
    // A missing file is no error: the store starts as an empty object, and the file appears on the
    // first write.
    if (!std::filesystem::exists(file_, ec)) {
        return;
    }
    std::ifstream in(file_, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (std::optional<Json> parsed = parseContent(bytes.str())) {
        values_ = std::move(*parsed);
        return;
    }
    unreadableOnDisk_ = true;
}

std::filesystem::path JsonFilePreferencesStore::defaultFile() {
    return dataDirectory() / "preferences.json";
}

std::optional<Json> JsonFilePreferencesStore::parseContent(std::string_view bytes) {
    try {
        Json parsed = parseJson(text::decodeUtf8Lossy(bytes));
        if (parsed.is_object()) {
            return parsed;
        }
    } catch (const JsonParseError&) {
    }
    return std::nullopt;
}

std::string JsonFilePreferencesStore::content(const Json& values) {
    return toJsonText(values, JsonStyle::Indented2);
}

std::optional<std::string> JsonFilePreferencesStore::stringIn(const Values& values,
                                                              std::string_view key) {
    const auto it = values.find(key);
    // A value of another kind, such as a number where text is asked for, reads as absent rather
    // than converted.
    if (it == values.end() || !it->is_string()) {
        return std::nullopt;
    }
    return it->get<std::string>();
}

std::optional<bool> JsonFilePreferencesStore::boolIn(const Values& values, std::string_view key) {
    const auto it = values.find(key);
    if (it == values.end() || !it->is_boolean()) {
        return std::nullopt;
    }
    return it->get<bool>();
}

std::optional<std::string> JsonFilePreferencesStore::getString(std::string_view key) const {
    return stringIn(values_, key);
}

std::optional<bool> JsonFilePreferencesStore::getBool(std::string_view key) const {
    return boolIn(values_, key);
}

// A value of another kind under the key (an array where a text belongs, say,
// from a hand-edited file) could never be read back, so it is kept under
// "<key>.unreadable-N" instead of being lost.
void JsonFilePreferencesStore::put(Values& values, std::string_view key, Json value) {
    const std::string name(key);
    const auto it = values.find(name);
    // A null, or a value of the same kind, is simply overwritten. Only a change of kind keeps the
    // old value; for example, an array under "name" that is set to text is first copied to a free
    // aside key.
    if (it != values.end() && !it->is_null() && it->type() != value.type()) {
        Json old = *it;
        const std::string aside = unreadableAsideKey(
            name, [&](const std::string& candidate) { return values.contains(candidate); });
        values[aside] = std::move(old);
    }
    values[name] = std::move(value);
}

bool JsonFilePreferencesStore::setString(std::string_view key, std::string_view value) {
    Json next = values_;
    put(next, key, Json(std::string(value)));
    return commit(std::move(next));
}

bool JsonFilePreferencesStore::setBool(std::string_view key, bool value) {
    Json next = values_;
    put(next, key, Json(value));
    return commit(std::move(next));
}

bool JsonFilePreferencesStore::remove(std::string_view key) {
    Json next = values_;
    next.erase(std::string(key));
    return commit(std::move(next));
}

bool JsonFilePreferencesStore::commit(Json next) {
    if (unreadableOnDisk_) {
        std::error_code ec;
        // When the rename fails nothing is written, so the unreadable file is never overwritten.
        // The flag stays set and the next change tries again.
        std::filesystem::rename(file_, asideName(file_), ec);
        if (ec) {
            return false;
        }
        unreadableOnDisk_ = false;
    }
    if (!writeFileAtomically(file_, content(next))) {
        return false;
    }
    values_ = std::move(next);
    return true;
}

} // namespace orvanta
