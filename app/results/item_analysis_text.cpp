/*
 * Turns item-analysis figures into display strings, the same on screen and in the report. An
 * undefined optional becomes an em dash, shares become whole percents, and question text is cut to
 * the length of a table row. Each function stands alone and keeps no state.
 */
#include "app/results/item_analysis_text.h"

#include <QStringList>

#include <cmath>

namespace orvanta {

namespace {

// A fraction becomes a rounded whole percent. For example, 0.455 gives llround(45.5) = 46, shown
// as "46%". A missing share shows the dash.
QString share(std::optional<double> value) {
    return value ? QString::number(std::llround(*value * 100.0)) + QLatin1Char('%')
                 : QStringLiteral("—");
}

} // namespace

QString figureText(std::optional<double> value, int decimals) {
    return value ? QString::number(*value, 'f', decimals) : QStringLiteral("—");
}

std::vector<AnalysisFigure> analysisFigures(const ScoreStatistics& exam) {
    QString mean = figureText(exam.meanScore, 1);
    if (exam.meanPercent) {
        // The mean percent is appended with no decimals. For example, a mean of 12.3 with a
        // percent of 61.7 reads "12.3 (62%)".
        mean += QStringLiteral(" (") + QString::number(*exam.meanPercent, 'f', 0) +
                QStringLiteral("%)");
    }
    // The order matches the five value labels the view fills by index: attempts, mean, median,
    // deviation, KR-20.
    return {
        {QStringLiteral("Attempts"), QString::number(exam.attempts)},
        {QStringLiteral("Mean score"), mean},
        {QStringLiteral("Median"), figureText(exam.medianScore, 1)},
        {QStringLiteral("Standard deviation"), figureText(exam.standardDeviation, 2)},
        {QStringLiteral("KR-20"), figureText(exam.kr20, 2)},
    };
}

QString optionSharesText(const OptionStatistics& option) {
    return QString::fromStdString(option.label) +
           (option.correct ? QStringLiteral(" (correct)") : QString()) + QStringLiteral(": ") +
           share(option.share) + QStringLiteral(" of all, ") + share(option.topShare) +
           QStringLiteral(" of the top 27%, ") + share(option.bottomShare) +
           QStringLiteral(" of the bottom 27%");
}

QString firstWordsOf(const std::string& text, int words) {
    // simplified() collapses runs of whitespace, newlines included, into single spaces, so the
    // split yields only words.
    const QStringList all =
        QString::fromStdString(text).simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (all.size() <= words) {
        return all.join(QLatin1Char(' '));
    }
    // A longer text keeps its first `words` words and ends with an ellipsis to mark the cut.
    return all.mid(0, words).join(QLatin1Char(' ')) + QStringLiteral(" …");
}

QString flagsText(const ItemStatistics& item) {
    QStringList flags;
    for (const std::string& flag : item.flags) {
        flags << QString::fromStdString(flag);
    }
    return flags.join(QStringLiteral("; "));
}

} // namespace orvanta
