/*
 * Builds the answer line from a Question. A drag-and-drop question lists its mapping pair by pair
 * through shownRegion, so named regions appear by name and unknown labels as themselves. Any other
 * question lists its correct labels.
 */
#include "app/exam/answer_text.h"

#include "app/dragdrop/drag_drop_regions.h"

namespace orvanta {
std::string answerText(const Question& question) {
    std::string text;
    if (question.qtype == QuestionType::DragDrop) {
        text = "Correct mapping: ";
        // The separator starts empty and becomes ", " after the first entry, so there is no
        // leading comma.
        const char* separator = "";
        for (const auto& [source, target] : question.mapping) {
            text += separator;
            text += dragdrop::shownRegion(question.sources, source);
            text += " \u2192 ";
            text += dragdrop::shownRegion(question.targets, target);
            separator = ", ";
        }
    } else {
        text = "Correct: ";
        const char* separator = "";
        for (const std::string& label : question.correct) {
            text += separator;
            text += label;
            separator = ", ";
        }
    }
    if (!question.explanation.empty()) {
        text += "  \u2022  ";
        text += question.explanation;
    }
    return text;
}

} // namespace orvanta
