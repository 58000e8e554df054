/*
 * Writes one question's result as a single compact JSON line and reads a details text back into
 * lines. toLine writes drag-and-drop entries as label maps and other entries as selected, correct
 * and choice lists. Region names are added last, and only when there are any. readDetailLines
 * splits at line feeds and keeps each non-blank line's text, along with its parsed object when the
 * line is one. joinDetailLines puts lines back together, and readRegionNames takes the optional
 * names off a parsed line.
 */
#include "app/model/detail_entry.h"

#include "app/model/label_map_json.h"
#include "app/text/json_reader.h"
#include "app/text/json_writer.h"
#include "app/text/text_util.h"

namespace orvanta {

std::string DetailEntry::toLine() const {
    Json j = Json::object();
    j["number"] = number;
    j["type"] = type;
    j["status"] = correct ? "correct" : "wrong";
    j["question"] = question;
    if (isDragDrop()) {
        j["selectedMap"] = labelMapJson(selectedMap);
        j["correctMap"] = labelMapJson(correctMap);
    } else {
        j["selected"] = selected;
        j["correct"] = correctLabels;
        Json choiceArray = Json::array();
        for (const ChoiceText& c : choices) {
            Json item = Json::object();
            item["label"] = c.label;
            item["text"] = c.text;
            choiceArray.push_back(std::move(item));
        }
        j["choices"] = std::move(choiceArray);
    }
    j["explanation"] = explanation;
    // Last, so the lines without names read exactly as they always have.
    if (isDragDrop() && !regionNames.empty()) {
        Json names = Json::object();
        names["sources"] = labelMapJson(regionNames.sources);
        names["targets"] = labelMapJson(regionNames.targets);
        j["regionNames"] = std::move(names);
    }
    return toJsonText(j, JsonStyle::Compact);
}

RegionNames readRegionNames(const Json& entry) {
    RegionNames names;
    if (!entry.is_object()) {
        return names;
    }
    const auto found = entry.find("regionNames");
    if (found == entry.end() || !found->is_object()) {
        return names;
    }
    const auto read = [&](const char* key, LabelMap& into) {
        const auto list = found->find(key);
        if (list == found->end() || !list->is_object()) {
            return;
        }
        for (const auto& [label, name] : list->items()) {
            if (name.is_string()) {
                into[label] = name.get<std::string>();
            }
        }
    };
    read("sources", names.sources);
    read("targets", names.targets);
    return names;
}

std::vector<DetailLine> readDetailLines(std::string_view details) {
    std::vector<DetailLine> lines;
    // Entries are separated by line feeds only; JSON keeps its own line breaks escaped.
    std::size_t start = 0;
    // The <= allows one last pass after a trailing line feed, where substr yields an empty line
    // that is skipped. For "a\nb" the passes read "a", then "b", and stop with start at 4.
    while (start <= details.size()) {
        std::size_t end = details.find('\n', start);
        if (end == std::string_view::npos) {
            end = details.size();
        }
        std::string line(details.substr(start, end - start));
        start = end + 1;
        if (text::trimView(line).empty()) {
            continue;
        }
        DetailLine entry;
        // A line that is not JSON, or is JSON but not an object, leaves object empty and still
        // keeps its text.
        try {
            Json parsed = parseJson(line);
            if (parsed.is_object()) {
                entry.object = std::move(parsed);
            }
        } catch (const JsonParseError&) {
        }
        entry.text = std::move(line);
        lines.push_back(std::move(entry));
    }
    return lines;
}

std::string joinDetailLines(const std::vector<std::string>& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The separator goes only between lines, so the result never ends with a line feed.
        if (i > 0) {
            out.push_back('\n');
        }
        out += lines[i];
    }
    return out;
}

} // namespace orvanta
