#pragma once

#include "app/results/item_analysis.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace orvanta {

// How the item analysis reads as text, the same on screen and in the report.

struct AnalysisFigure {
    QString caption;
    QString value; // "—" when undefined
};

// Attempts, mean, median, standard deviation and KR-20.
std::vector<AnalysisFigure> analysisFigures(const ScoreStatistics& exam);

// A number with `decimals` places, or "—" when there is none.
QString figureText(std::optional<double> value, int decimals = 2);

// "A (correct): 45% of all, 80% of the top 27%, 12% of the bottom 27%"
QString optionSharesText(const OptionStatistics& option);

// The first words of a question's text on one line, for a table row.
QString firstWordsOf(const std::string& text, int words = 12);

// The flags of a question, joined.
QString flagsText(const ItemStatistics& item);

} // namespace orvanta
