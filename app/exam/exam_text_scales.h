#pragma once

#include <string>
#include <string_view>

namespace orvanta {

class PreferencesStore;

// The size of the exam's text each login chose (Ctrl+plus, Ctrl+minus, Ctrl+0),
// kept in the preferences store as one JSON object of user id -> factor.
class ExamTextScales {
public:
    static constexpr std::string_view kStoreKey = "exam_text_scales";

    explicit ExamTextScales(PreferencesStore& store) : store_(store) {}

    // The login's factor, on a step of the scale; the default when it has none or the
    // stored value cannot be read.
    double scaleFor(std::string_view user) const;
    // Keeps the login's factor; a stored value that cannot be read is kept aside first.
    // False when the store could not write it.
    bool remember(std::string_view user, double scale);

private:
    PreferencesStore& store_;
};

} // namespace orvanta
