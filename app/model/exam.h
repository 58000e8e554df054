#pragma once

#include "app/model/question.h"
#include "app/model/question_list.h"
#include "app/text/json.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orvanta {

struct Exam {
    std::string title = "Untitled Exam";
    std::string description;
    std::int64_t timeLimitMinutes = 0;
    bool shuffleQuestions = false;
    bool shuffleChoices = false;
    std::int64_t passingScorePercent = 70;
    std::string questionRange;
    bool randomQuestions = false;
    // An exam that counts: no answers shown, no restart. Written only when on, so
    // the files of exams without it stay as they were.
    bool examMode = false;
    QuestionList questions;

    // Throws FormatError when the value is not an object or a key holds the wrong kind.
    static Exam fromJson(const Json& json);
    static Exam fromJson(Json&& json);
    Json toJson() const;

    bool operator==(const Exam&) const = default;
};

// One version of the exam, never changed once made; pages, saves and attempts
// hold it for as long as they need it, whatever the exam becomes meanwhile.
using ExamSnapshot = std::shared_ptr<const Exam>;

} // namespace orvanta
