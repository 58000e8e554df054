#pragma once

#include "app/model/question.h"

#include <string>

namespace orvanta {

// The line the exam view shows under a question while its answer is shown:
// "Correct mapping: S1 → T1, S2 → T2" for a drag-and-drop question (the mapping in its
// stored order, each region by its name when it has one: "IP → Network"), "Correct: A, C" for the
// others, then "  •  " and the explanation when there is one.
std::string answerText(const Question& question);

} // namespace orvanta
