#pragma once

#include "app/model/question.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace orvanta {

// What "Add Question" hands the editor: a single-answer question with the empty
// choices A and B, A correct, and no number.
Question newBuilderQuestion();

// The number in a row's badge: the question's own number, else its position
// counted from 1.
std::int64_t builderBadgeNumber(const Question& question, std::size_t index);

// The line under a row's title, e.g. "SINGLE • 4 choices • Correct: B".
std::string builderRowDetail(const Question& question);

} // namespace orvanta
