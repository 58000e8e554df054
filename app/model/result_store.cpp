/*
 * Keeps the list of attempt records as one compact JSON array under a single preferences key. load
 * reads and parses it, remembering the raw text when it cannot be read as such a list. save writes
 * the whole list back, but first sets any remembered text aside with keepValueAside so that it is
 * not lost. save calls load itself when load has not run yet, so the check happens whatever the
 * call order.
 */
#include "app/model/result_store.h"

#include "app/platform/preferences_store.h"
#include "app/text/json_reader.h"
#include "app/text/json_writer.h"

#include <string>

namespace orvanta {

namespace {

// One element that is no object rejects the whole text instead of being dropped, as a parse error
// does.
std::optional<std::vector<ResultRecord>> readRecords(std::string_view text) {
    try {
        const Json parsed = parseJson(text);
        if (!parsed.is_array()) {
            return std::nullopt;
        }
        std::vector<ResultRecord> records;
        records.reserve(parsed.size());
        for (const Json& item : parsed) {
            if (!item.is_object()) {
                return std::nullopt;
            }
            records.push_back(ResultRecord::fromJson(item));
        }
        return records;
    } catch (const JsonParseError&) {
        return std::nullopt;
    }
}

} // namespace

ResultStore::ResultStore(PreferencesStore& store) : store_(store) {}

std::optional<std::vector<ResultRecord>> ResultStore::parse(std::string_view text) {
    return readRecords(text);
}

std::vector<ResultRecord> ResultStore::load() {
    // Marked even when nothing is stored, so save does not load again.
    loaded_ = true;
    unreadable_.reset();
    const auto text = store_.getString(kKey);
    // No stored value: no records and nothing to set aside.
    if (!text) {
        return {};
    }
    auto records = readRecords(*text);
    if (!records) {
        // The text is kept until save has set it aside.
        unreadable_ = *text;
        return {};
    }
    return std::move(*records);
}

bool ResultStore::save(const std::vector<ResultRecord>& results) {
    // What is stored now may be a list this program could not read; it is
    // kept under a new key rather than overwritten.
    if (!loaded_) {
        load();
    }
    if (unreadable_) {
        // When setting it aside fails, the list is not written, so the stored text stays in place.
        if (!keepValueAside(store_, kKey, *unreadable_)) {
            return false;
        }
        // Cleared so the next save does not set the same text aside again.
        unreadable_.reset();
    }
    Json array = Json::array();
    for (const ResultRecord& r : results) {
        array.push_back(r.toJson());
    }
    return store_.setString(kKey, toJsonText(array, JsonStyle::Compact));
}

} // namespace orvanta
