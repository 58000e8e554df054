/*
 * Turns one stored detail line into a ResultDetailCard, which the PDF report draws. A line that is
 * not a JSON object becomes a plain row, marked by a substring test. A question object becomes a
 * card with a heading and question text. It then holds either a pair of drag-and-drop mappings, or
 * toned choice lines and an answer line. resultDetailCards maps every line that readDetailLines
 * yields, in order.
 */
#include "app/results/result_detail_card.h"

#include "app/text/json_value.h"
#include "app/text/text_util.h"

#include <algorithm>

namespace orvanta {

namespace {

std::string textOrEmpty(const Json& object, std::string_view key) {
    return json::textOf(object, {key});
}

// The name of a region when the entry has one for its label, else the label.
std::string shown(const LabelMap& names, const std::string& label) {
    // A label with no entry in the map shows as itself, so an unnamed region "S1" stays "S1".
    const auto name = names.find(label);
    return name != names.end() ? name->second : label;
}

// "key → value" pairs of a mapping object, in stored order, each region by its name
// when it has one; anything else shows as nothing.
std::string mappingText(const Json& object, std::string_view key, const RegionNames& names) {
    // A missing key, or a value that is not an object, gives "". Each source key is named from
    // `names.sources`, and its target value, turned into text, from `names.targets`:
    // {"S1":"T2","S2":"T1"} with no names gives "S1 → T2, S2 → T1".
    const auto found = object.find(std::string(key));
    if (found == object.end() || !found->is_object()) {
        return {};
    }
    std::string text;
    for (const auto& [source, target] : found->items()) {
        if (!text.empty()) {
            text += ", ";
        }
        text += shown(names.sources, source) + " → " + shown(names.targets, json::textOf(&target));
    }
    return text;
}

// The upper-cased text form of each member of an array value, in order.
std::vector<std::string> labelList(const Json& object, std::string_view key) {
    std::vector<std::string> labels;
    // A missing or non-array value gives an empty list. Labels are upper-cased, as choice labels
    // are in from(), so "a" in `selected` matches a choice labelled "A".
    const auto found = object.find(std::string(key));
    if (found == object.end() || !found->is_array()) {
        return labels;
    }
    for (const Json& value : *found) {
        labels.push_back(text::toUpper(json::textOf(&value)));
    }
    return labels;
}

bool contains(const std::vector<std::string>& labels, const std::string& label) {
    return std::find(labels.begin(), labels.end(), label) != labels.end();
}

ResultDetailCard plainCard(const std::string& line) {
    ResultDetailCard card;
    card.plain = true;
    card.text = line;
    // A plain substring test, as the lines were written by hand or by older
    // versions: "incorrect" also contains "correct".
    const std::string lower = text::toLowerAscii(line);
    // A line containing neither word keeps Mark::Info.
    if (lower.find("correct") != std::string::npos) {
        card.mark = ResultDetailCard::Mark::Correct;
    } else if (lower.find("wrong") != std::string::npos) {
        card.mark = ResultDetailCard::Mark::Wrong;
    }
    return card;
}

} // namespace

ResultDetailCard ResultDetailCard::from(const DetailLine& line) {
    // Anything but a JSON object, including a line with no parsed object, becomes a plain row.
    if (!line.object || !line.object->is_object()) {
        return plainCard(line.text);
    }
    const Json& entry = *line.object;
    ResultDetailCard card;
    // Only a status reading "correct" in any letter case counts; a missing or other status marks
    // the card Wrong, never Info. Number "3" with status "CORRECT" gives "Question 3 - Correct".
    const bool correct = text::toLowerAscii(textOrEmpty(entry, "status")) == "correct";
    card.mark = correct ? Mark::Correct : Mark::Wrong;
    card.heading =
        "Question " + textOrEmpty(entry, "number") + " - " + (correct ? "Correct" : "Wrong");
    card.text = textOrEmpty(entry, "question");
    card.dragDrop = textOrEmpty(entry, "type") == "dragdrop";
    // Drag-and-drop cards return here with only the two mappings: no choices and no answer line.
    if (card.dragDrop) {
        const RegionNames names = readRegionNames(entry);
        card.selectedMapping = mappingText(entry, "selectedMap", names);
        card.correctMapping = mappingText(entry, "correctMap", names);
        return card;
    }

    const std::vector<std::string> selected = labelList(entry, "selected");
    const std::vector<std::string> right = labelList(entry, "correct");
    const auto choices = entry.find("choices");
    if (choices != entry.end() && choices->is_array()) {
        for (const Json& choice : *choices) {
            // Choices that are not objects produce no line.
            if (!choice.is_object()) {
                continue;
            }
            const std::string label = text::toUpper(textOrEmpty(choice, "label"));
            ChoiceLine lineOut{label + ". " + textOrEmpty(choice, "text"), Tone::Plain};
            // A correct label wins over a selected one, so a chosen right answer is toned Correct;
            // only a chosen label missing from `correct` is toned Wrong.
            if (contains(right, label)) {
                lineOut.tone = Tone::Correct;
            } else if (contains(selected, label)) {
                lineOut.tone = Tone::Wrong;
            }
            card.choices.push_back(std::move(lineOut));
        }
    }
    card.answerLine = "Answer: ";
    // Correct labels ["A","C"] give "Answer: A, C"; with none the line stays "Answer: ".
    for (std::size_t i = 0; i < right.size(); ++i) {
        card.answerLine += (i > 0 ? ", " : "") + right[i];
    }
    return card;
}

std::vector<ResultDetailCard> resultDetailCards(std::string_view details) {
    std::vector<ResultDetailCard> cards;
    for (const DetailLine& line : readDetailLines(details)) {
        cards.push_back(ResultDetailCard::from(line));
    }
    return cards;
}

} // namespace orvanta
