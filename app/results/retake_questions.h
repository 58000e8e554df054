#pragma once

#include "app/model/exam.h"
#include "app/model/result_record.h"

#include <cstddef>
#include <vector>

namespace orvanta {

// The questions of `exam` to practise after `record`: those the attempt got
// wrong or flagged for review, in attempt order, as indexes into the exam's
// questions. A question is found by the number the record kept when the exam
// still has that question there (same text), else by its text, so a record of
// an exam edited since still finds the questions it can; the ones it cannot
// find are left out.
std::vector<std::size_t> retakeQuestions(const ResultRecord& record, const Exam& exam);

// How many questions of the record were wrong or flagged, whatever the exam now holds.
std::size_t retakeCount(const ResultRecord& record);

} // namespace orvanta
