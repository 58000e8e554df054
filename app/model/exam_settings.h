#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orvanta {

struct Exam;

// Everything about an exam that the Settings page edits: all but the title and
// the questions. The page hands the shell a new value; the shell applies it.
struct ExamSettings {
    std::string description;
    std::int64_t timeLimitMinutes = 0;
    std::int64_t passingScorePercent = 70;
    std::string questionRange;
    bool shuffleQuestions = false;
    bool shuffleChoices = false;
    bool randomQuestions = false;
    bool examMode = false;

    static ExamSettings of(const Exam& exam);
    void applyTo(Exam& exam) const;

    bool operator==(const ExamSettings&) const = default;
};

// What typed text means in the two number fields: a whole number (optional
// sign, white space around it), else 0 for the time limit and 70 for the pass
// mark. Nothing is range-checked; an attempt reads the values as they are.
std::int64_t timeLimitFromText(std::string_view text);
std::int64_t passingScoreFromText(std::string_view text);

} // namespace orvanta
