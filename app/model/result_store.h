#pragma once

#include "app/model/result_record.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta {

class PreferencesStore;

// The list of results, newest first, stored under the preferences key "results"
// as one compact JSON array.
class ResultStore {
public:
    static constexpr const char* kKey = "results";

    explicit ResultStore(PreferencesStore& store);

    // The records of a stored text; none when it is not a JSON array of objects.
    static std::optional<std::vector<ResultRecord>> parse(std::string_view text);

    // The stored list; empty when nothing is stored or the stored text is not a
    // JSON array of objects. Such a text is kept aside under a key of its own
    // before the next save replaces it.
    std::vector<ResultRecord> load();
    // Writes the whole list; false when the store could not write it.
    bool save(const std::vector<ResultRecord>& results);

private:
    PreferencesStore& store_;
    bool loaded_ = false;
    std::optional<std::string> unreadable_;
};

} // namespace orvanta
