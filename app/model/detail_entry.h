#pragma once

#include "app/model/label_map.h"
#include "app/text/json.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta {

// The names of a drag-and-drop question's regions that have one, by label as the maps
// of its entry hold them, so a card can show "IP → Network" where the maps say S1 → T1.
struct RegionNames {
    LabelMap sources;
    LabelMap targets;

    bool empty() const { return sources.empty() && targets.empty(); }
    bool operator==(const RegionNames&) const = default;
};

// One question of a finished attempt, as one line of ResultRecord::details.
struct DetailEntry {
    struct ChoiceText {
        std::string label;
        std::string text;
    };

    int number = 0;
    std::string type;
    bool correct = false;
    std::string question;
    // Choice questions.
    std::vector<std::string> selected;
    std::vector<std::string> correctLabels;
    std::vector<ChoiceText> choices;
    // Drag-and-drop questions.
    LabelMap selectedMap;
    LabelMap correctMap;
    RegionNames regionNames; // written only when there are any
    std::string explanation;

    bool isDragDrop() const { return type == "dragdrop"; }
    // The entry as one compact JSON line, keys in their fixed order.
    std::string toLine() const;
};

// The "regionNames" of a detail line's object; none when absent (lines written before
// regions had names) or of another shape. Names that are not texts are skipped.
RegionNames readRegionNames(const Json& entry);

// One line of a details text: a JSON object, or anything else kept as plain text.
struct DetailLine {
    std::optional<Json> object;
    std::string text;
};

// The lines of a details text, split at line feeds; blank lines are skipped.
std::vector<DetailLine> readDetailLines(std::string_view details);
std::string joinDetailLines(const std::vector<std::string>& lines);

} // namespace orvanta
