/*
 * Holds the question editor's working copies and turns them back into a question. `of` copies
 * every member of a question, upper-casing the correct labels and keeping each only once, and
 * seeds both the question picture and the drag-and-drop picture from its one image. `toQuestion`
 * then takes one of those copies by type. Edits to choices go through setters that ignore an index
 * past the end and compare labels upper-cased. Tags travel as one separator-joined text, which
 * joinTags and splitTags convert to and from a list.
 */
#include "app/builder/question_draft.h"

#include "app/text/text_util.h"

#include <algorithm>
#include <utility>

namespace orvanta {

namespace {

// Appends only when the label is absent, so the first marking keeps its place: with {"A", "C"},
// adding "A" leaves the list as it was, while adding "B" gives {"A", "C", "B"}.
void addOnce(std::vector<std::string>& labels, std::string label) {
    if (std::find(labels.begin(), labels.end(), label) == labels.end()) {
        labels.push_back(std::move(label));
    }
}

} // namespace

QuestionDraft QuestionDraft::of(const Question& question) {
    QuestionDraft draft;
    draft.qtype = question.qtype;
    draft.otherType = question.otherType;
    draft.text = question.text;
    draft.explanation = question.explanation;
    draft.tags = joinTags(question.tags);
    draft.qImagePath = question.imagePath;
    draft.qImageData = question.imageData;
    draft.choices = question.choices;
    for (const std::string& label : question.correct) {
        // Upper-casing before adding merges a question that lists both "a" and "A" into the one
        // label "A".
        addOnce(draft.correct, text::toUpper(label));
    }
    // Both picture copies start from the same image, so whichever type the user ends on,
    // toQuestion finds the question's picture in the copy that type reads.
    draft.dragImagePath = question.imagePath;
    draft.dragImageData = question.imageData;
    draft.answerImagePath = question.answerImagePath;
    draft.answerImageData = question.answerImageData;
    draft.dragSources = question.sources;
    draft.dragTargets = question.targets;
    draft.dragMapping = question.mapping;
    return draft;
}

void QuestionDraft::setType(QuestionType type) {
    qtype = type;
    otherType.clear();
    // Only true/false replaces the choices and the correct labels; switching to any other type
    // keeps whatever they held.
    if (qtype == QuestionType::TrueFalse) {
        choices = {Choice{"A", "True", "", ""}, Choice{"B", "False", "", ""}};
        correct = {"A"};
    }
}

void QuestionDraft::setChoiceLabel(std::size_t index, std::string_view typed) {
    if (index < choices.size()) {
        choices[index].label = text::toUpper(typed);
    }
}

bool QuestionDraft::isMarkedCorrect(std::size_t index) const {
    if (index >= choices.size()) {
        return false;
    }
    // The correct labels are stored upper-cased, so the choice's label must be upper-cased too: a
    // choice labelled "b" counts as marked when correct holds "B".
    const std::string label = text::toUpper(choices[index].label);
    return std::find(correct.begin(), correct.end(), label) != correct.end();
}

void QuestionDraft::setMarkedCorrect(std::size_t index, bool ticked) {
    if (index >= choices.size()) {
        return;
    }
    if (qtype == QuestionType::Single) {
        // Clearing comes first even when unticking, so for a single-answer question unticking any
        // box leaves no label marked at all.
        correct.clear();
    }
    std::string label = text::toUpper(choices[index].label);
    if (ticked) {
        addOnce(correct, std::move(label));
    } else {
        // Removes every entry equal to the label; addOnce keeps it to one entry anyway.
        std::erase(correct, label);
    }
}

bool QuestionDraft::addChoice() {
    // With choices labelled A, B and D the new choice gets C; past Z nothing is added and the
    // caller is told so.
    std::optional<std::string> label = nextChoiceLabel(choices);
    if (!label) {
        return false;
    }
    choices.push_back(Choice{std::move(*label), "", "", ""});
    return true;
}

bool QuestionDraft::labelClashes(std::size_t index) const {
    // Saving drops the choices with blank text; the check never sees them.
    const auto seen = [](const Choice& choice) { return !text::trimView(choice.text).empty(); };
    if (index >= choices.size() || !seen(choices[index])) {
        return false;
    }
    const std::string label = text::toUpper(choices[index].label);
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if (i != index && seen(choices[i]) && text::toUpper(choices[i].label) == label) {
            return true;
        }
    }
    return false;
}

void QuestionDraft::removeChoice(std::size_t index) {
    if (index < choices.size()) {
        // The cast gives iterator arithmetic the signed difference type it expects.
        choices.erase(choices.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

void QuestionDraft::setTrueFalseAnswer(std::string value) {
    correct = {std::move(value)};
}

Question QuestionDraft::toQuestion(const Question& original) const {
    Question question(qtype, text::trim(text));
    question.otherType = otherType;
    question.answerImagePath = answerImagePath;
    question.answerImageData = answerImageData;
    question.explanation = text::trim(explanation);
    question.tags = splitTags(tags);
    if (qtype == QuestionType::DragDrop) {
        question.imagePath = dragImagePath;
        question.imageData = dragImageData;
        question.sources = dragSources;
        question.targets = dragTargets;
        question.mapping = dragMapping;
        // The regions carry the picture they were drawn on, held once.
        if (!question.imageData.empty()) {
            for (auto* items : {&question.sources, &question.targets}) {
                for (Json& item : *items) {
                    if (item.is_object()) {
                        item["parent_image_data"] = questionPictureMarker();
                    }
                }
            }
        }
        return question;
    }
    // Choices whose text is blank or only spaces are left out of the result; `correct` is copied
    // as it stands.
    for (const Choice& choice : choices) {
        if (!text::trimView(choice.text).empty()) {
            question.choices.push_back(choice);
        }
    }
    question.correct = correct;
    question.imagePath = qImagePath;
    question.imageData = qImageData;
    // Types other than drag-and-drop do not edit regions or mapping, so these come unchanged from
    // the question being edited.
    question.sources = original.sources;
    question.targets = original.targets;
    question.mapping = original.mapping;
    return question;
}

std::optional<std::string> nextChoiceLabel(const std::vector<Choice>& choices) {
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string label(1, letter);
        const bool taken = std::any_of(choices.begin(), choices.end(),
                                       [&](const Choice& choice) { return choice.label == label; });
        if (!taken) {
            return label;
        }
    }
    return std::nullopt;
}

std::string joinTags(const std::vector<std::string>& tags) {
    std::string text;
    for (std::size_t i = 0; i < tags.size(); ++i) {
        if (i > 0) {
            text += kTagSeparator;
        }
        text += tags[i];
    }
    return text;
}

std::vector<std::string> splitTags(std::string_view text) {
    std::vector<std::string> tags;
    std::size_t start = 0;
    // The test is `<=`, not `<`, so the piece after the last separator is read too. "a| b" gives
    // "a" (start 0, end 1) and then "b" (start 2, end 4). For "a|" the last piece is empty and
    // dropped, and an empty text gives no tags.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(kTagSeparator, start), text.size());
        std::string tag = text::trim(text.substr(start, end - start));
        if (!tag.empty()) {
            tags.push_back(std::move(tag));
        }
        start = end + 1;
    }
    return tags;
}

} // namespace orvanta
