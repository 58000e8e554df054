/*
 * Reads and writes one JSON object in the preferences store that maps each user id to a text scale
 * factor. Both methods parse the stored string afresh through storedScales on every call. scaleFor
 * falls back to the default and clamps what it finds, while remember rewrites the whole object
 * after setting one entry.
 */
#include "app/exam/exam_text_scales.h"

#include "app/exam/exam_surface.h"
#include "app/platform/preferences_store.h"
#include "app/text/json.h"

#include <optional>

namespace orvanta {

namespace {

// The stored object; none when there is a value that is no JSON object.
std::optional<Json> storedScales(const PreferencesStore& store) {
    const std::optional<std::string> text = store.getString(ExamTextScales::kStoreKey);
    // No stored value at all counts as an empty object, not as an unreadable one.
    if (!text) {
        return Json::object();
    }
    // Parsing with exceptions turned off gives a discarded value on bad text instead of throwing.
    Json parsed = Json::parse(*text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        return std::nullopt;
    }
    return parsed;
}

} // namespace

double ExamTextScales::scaleFor(std::string_view user) const {
    const std::optional<Json> scales = storedScales(store_);
    if (!scales) {
        return ExamTextScale::kDefault;
    }
    const auto found = scales->find(std::string(user));
    if (found == scales->end() || !found->is_number()) {
        return ExamTextScale::kDefault;
    }
    return ExamTextScale::clamped(found->get<double>());
}

bool ExamTextScales::remember(std::string_view user, double scale) {
    std::optional<Json> scales = storedScales(store_);
    if (!scales) {
        const std::optional<std::string> unreadable = store_.getString(kStoreKey);
        // An unreadable value is set aside before it is overwritten; when that fails, nothing is
        // written and false is returned.
        if (unreadable && !keepValueAside(store_, kStoreKey, *unreadable)) {
            return false;
        }
        scales = Json::object();
    }
    (*scales)[std::string(user)] = ExamTextScale::clamped(scale);
    return store_.setString(kStoreKey, scales->dump());
}

} // namespace orvanta
