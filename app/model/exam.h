#pragma once

#include "app/model/question.h"
#include "app/text/json.h"

#include <cstdint>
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
    std::vector<Question> questions;

    // Throws FormatError when the value is not an object or a key holds the wrong kind.
    static Exam fromJson(const Json& json);
    static Exam fromJson(Json&& json);
    Json toJson() const;

    bool operator==(const Exam&) const = default;
};

} // namespace orvanta
