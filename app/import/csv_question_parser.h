#pragma once

#include "app/import/import_report.h"
#include "app/model/question.h"

#include <string_view>
#include <vector>

namespace orvanta {

// Reads questions from comma-separated text with a header line naming the
// columns (qtype, text, qnum, choices, correct, explanation, tags; any order,
// others ignored). Cells are cut at every comma: there is no quoting. Rows that
// do not make a valid question are skipped, and named in `report` when one is
// given; the rest keep their order.
std::vector<Question> parseCsvQuestions(std::string_view text, ImportReport* report = nullptr);

} // namespace orvanta
