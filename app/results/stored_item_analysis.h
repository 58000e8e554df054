#pragma once

#include "app/results/item_analysis.h"

#include <functional>

namespace orvanta {

class ResultDatabase;

// Item analysis of the stored attempts of `options.examTitle`: the attempts are
// chosen from their rows, and only the chosen ones' details are read, one
// attempt at a time, so memory holds the figures rather than the answers.
// `progress` as for analyseItems.
ItemAnalysis analyseStoredItems(const ResultDatabase& database, const ItemAnalysisOptions& options,
                                const std::function<bool(double)>& progress = {});

} // namespace orvanta
