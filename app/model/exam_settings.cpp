/*
 * Copies the Settings page's fields between an Exam and an ExamSettings in both directions, and
 * reads the two number fields from typed text.
 */
#include "app/model/exam_settings.h"

#include "app/model/exam.h"
#include "app/text/text_util.h"

namespace orvanta {

ExamSettings ExamSettings::of(const Exam& exam) {
    // Aggregate initialization fills the fields by position, so this order must follow the
    // struct's declaration.
    return ExamSettings{exam.description,     exam.timeLimitMinutes, exam.passingScorePercent,
                        exam.questionRange,   exam.shuffleQuestions, exam.shuffleChoices,
                        exam.randomQuestions, exam.examMode};
}

void ExamSettings::applyTo(Exam& exam) const {
    exam.description = description;
    exam.timeLimitMinutes = timeLimitMinutes;
    exam.passingScorePercent = passingScorePercent;
    exam.questionRange = questionRange;
    exam.shuffleQuestions = shuffleQuestions;
    exam.shuffleChoices = shuffleChoices;
    exam.randomQuestions = randomQuestions;
    exam.examMode = examMode;
}

std::int64_t timeLimitFromText(std::string_view text) {
    return text::parseWholeNumber(text).value_or(0);
}

std::int64_t passingScoreFromText(std::string_view text) {
    // Text with no whole number, such as "abc", gives the pass mark 70, while the time limit falls
    // back to 0.
    return text::parseWholeNumber(text).value_or(70);
}

} // namespace orvanta
