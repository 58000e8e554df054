/*
 * Finds a free aside key by trying numbered suffixes, and keeps an unreadable value there.
 */
#include "app/platform/preferences_store.h"

namespace orvanta {

std::string unreadableAsideKey(std::string_view key,
                               const std::function<bool(const std::string&)>& isTaken) {
    // Counts up without bound; for key "user" with "-1" taken, the result is "user.unreadable-2".
    for (int n = 1;; ++n) {
        std::string aside = std::string(key) + ".unreadable-" + std::to_string(n);
        if (!isTaken(aside)) {
            return aside;
        }
    }
}

bool keepValueAside(PreferencesStore& store, std::string_view key, std::string_view value) {
    const std::string aside = unreadableAsideKey(
        key, [&](const std::string& candidate) { return store.getString(candidate).has_value(); });
    return store.setString(aside, value);
}

} // namespace orvanta
