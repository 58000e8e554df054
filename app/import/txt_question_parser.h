#pragma once

#include "app/model/question.h"

#include <string_view>
#include <vector>

namespace orvanta {

// Reads a question bank laid out one item per line ("Q:"/"Question" lines,
// lettered choices, "Answer:", "Explanation:") and returns the questions that
// pass validation, ordered by number; unnumbered ones go last. Never fails:
// lines it cannot place are dropped.
std::vector<Question> parseTxtQuestions(std::string_view text);

} // namespace orvanta
