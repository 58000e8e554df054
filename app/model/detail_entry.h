#pragma once

#include "app/model/label_map.h"
#include "app/text/json.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta {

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
    std::string explanation;

    bool isDragDrop() const { return type == "dragdrop"; }
    // The entry as one compact JSON line, keys in their fixed order.
    std::string toLine() const;
};

// One line of a details text: a JSON object, or anything else kept as plain text.
struct DetailLine {
    std::optional<Json> object;
    std::string text;
};

// The lines of a details text, split at line feeds; blank lines are skipped.
std::vector<DetailLine> readDetailLines(std::string_view details);
std::string joinDetailLines(const std::vector<std::string>& lines);

} // namespace orvanta
