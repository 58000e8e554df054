#pragma once

#include "app/model/result_record.h"
#include "app/results/item_analysis.h"

#include <QByteArray>

namespace orvanta {

// PDF reports on A4, with page numbers. Both are drawn with no widget into
// memory, so they can be made off the UI thread; the caller saves the bytes.

// The candidate's sheet of one attempt: exam, login, candidate, date and outcome,
// then each question with the answer given, the correct answer and whether it
// was right.
QByteArray resultSheetPdf(const ResultRecord& record);

// The item analysis: the exam's figures, the score histogram and the facility
// chart (the same drawing as on screen), the table of questions with their
// option shares, and the facility per tag.
QByteArray itemAnalysisPdf(const ItemAnalysis& analysis, const ItemAnalysisOptions& options);

} // namespace orvanta
