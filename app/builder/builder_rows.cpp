#include "app/builder/builder_rows.h"

#include "app/text/text_util.h"

namespace orvanta {

Question newBuilderQuestion() {
    Question question(QuestionType::Single, "");
    question.choices = {Choice{"A", "", "", ""}, Choice{"B", "", "", ""}};
    question.correct = {"A"};
    return question;
}

std::int64_t builderBadgeNumber(const Question& question, std::size_t index) {
    return question.qnum.value_or(static_cast<std::int64_t>(index) + 1);
}

std::string builderRowDetail(const Question& question) {
    std::string detail = text::toUpper(question.typeText());
    detail += " • ";
    detail += std::to_string(question.choices.size());
    detail += " choices • Correct: ";
    for (std::size_t i = 0; i < question.correct.size(); ++i) {
        if (i > 0) {
            detail += ", ";
        }
        detail += question.correct[i];
    }
    return detail;
}

} // namespace orvanta
