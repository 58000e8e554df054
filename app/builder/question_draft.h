#pragma once

#include "app/model/choice.h"
#include "app/model/label_map.h"
#include "app/model/question.h"
#include "app/text/json.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta {

// Separates the tags in the editor's one-line tags field.
inline constexpr char kTagSeparator = '|';

// The question editor's working copies of one question. Every edit lands here;
// the question it was made from is never touched, and toQuestion builds a new
// one from the copies.
struct QuestionDraft {
    static QuestionDraft of(const Question& question);

    QuestionType qtype = QuestionType::Single;
    // The text of a type this program does not know, kept until another type is chosen.
    std::string otherType;
    std::string text;
    std::string explanation;
    std::string tags;
    // The picture of the non-drag-and-drop types; the region editor has its own.
    std::string qImagePath;
    SharedText qImageData;
    std::vector<Choice> choices;
    // Upper-case labels in the order they were marked, each once.
    std::vector<std::string> correct;
    std::string dragImagePath;
    SharedText dragImageData;
    // The answer picture, shown with the answer whatever the type.
    std::string answerImagePath;
    SharedText answerImageData;
    std::vector<Json> dragSources;
    std::vector<Json> dragTargets;
    LabelMap dragMapping;

    // Choosing true/false puts in its two choices with A correct; no other change
    // of type touches the choices or the correct labels.
    void setType(QuestionType type);
    // The label as typed, in upper case; the correct labels keep the old one.
    void setChoiceLabel(std::size_t index, std::string_view typed);
    bool isMarkedCorrect(std::size_t index) const;
    // For a single-answer question a tick first clears every other mark.
    void setMarkedCorrect(std::size_t index, bool ticked);
    // Appends an empty choice with the first free letter; false, adding nothing,
    // when every letter is taken.
    bool addChoice();
    // Whether another choice the check sees carries this choice's label, compared
    // upper-cased: the exam could not tell the two apart.
    bool labelClashes(std::size_t index) const;
    void removeChoice(std::size_t index);
    // "A" (true) or "B" (false) becomes the one correct label.
    void setTrueFalseAnswer(std::string value);

    // The edited question. Members the current type does not edit come from
    // `original`; a drag-and-drop question has no choices, and no result has a
    // number.
    Question toQuestion(const Question& original) const;
};

// The first letter A to Z that no choice carries as its exact label; nothing when
// all are taken.
std::optional<std::string> nextChoiceLabel(const std::vector<Choice>& choices);

std::string joinTags(const std::vector<std::string>& tags);
// Each piece between separators trimmed; empty pieces dropped.
std::vector<std::string> splitTags(std::string_view text);

} // namespace orvanta
