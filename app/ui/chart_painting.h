#pragma once

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class QPainter;

namespace orvanta {

struct ColorScheme;

// The colours and type of a chart. Every colour is a role of the scheme, so a
// chart follows the theme (high contrast included); the sizes of a chart all
// follow from the font, so a larger font gives a larger chart.
struct ChartStyle {
    QColor background;
    QColor ink;      // labels, counts
    QColor quietInk; // axis labels
    QColor axis;
    QColor grid;
    QColor bar;
    QColor flagged; // outline, hatching and marker of a flagged bar
    QColor flaggedFill;
    QColor passLine;
    QColor focus;
    QFont font;

    static ChartStyle from(const ColorScheme& scheme, const QFont& font);
};

// The kit's text font at the given font's size.
QFont chartFont(const QFont& base);

// Scores in ten bins of percent (0-9, ..., 80-89, 90-100) with the pass mark.
struct HistogramData {
    std::array<std::size_t, 10> bins{};
    std::optional<double> passMark; // percent
};

struct HistogramLayout {
    QRectF plot; // inside the axes; x runs from 0 % to 100 %
    std::array<QRectF, 10> bars;
    std::optional<double> passMarkX;
    std::size_t axisMaximum = 0; // the count at the top of the plot
    std::size_t axisStep = 1;    // between two grid lines
};

HistogramLayout layoutHistogram(const QRectF& rect, const HistogramData& data, const QFont& font);
void paintHistogram(QPainter& painter, const QRectF& rect, const HistogramData& data,
                    const ChartStyle& style);
// Says what the chart shows, for screen readers.
QString describeHistogram(const HistogramData& data);

// One bar per question: its facility (0..1), flagged ones drawn hatched with a
// marker above, so they stand out without colour.
struct FacilityBar {
    std::int64_t number = 0;
    double facility = 0.0;
    bool flagged = false;
};

struct FacilityLayout {
    QRectF plot;
    std::vector<QRectF> bars;
    // The full-height column of each bar: where a click counts for it.
    std::vector<QRectF> columns;
    // Question numbers are written under every labelEvery-th bar, as many as fit
    // side by side, and under the first when it has room.
    std::size_t labelEvery = 1;
    bool labelFirst = true;
};

FacilityLayout layoutFacility(const QRectF& rect, const std::vector<FacilityBar>& bars,
                              const QFont& font);
// The bar whose column holds `point`; none outside every column.
std::optional<std::size_t> facilityBarAt(const FacilityLayout& layout, const QPointF& point);
// `focused` gets a ring: the bar the keyboard is on.
void paintFacility(QPainter& painter, const QRectF& rect, const std::vector<FacilityBar>& bars,
                   const ChartStyle& style, std::optional<std::size_t> focused = std::nullopt);
QString describeFacility(const std::vector<FacilityBar>& bars);
// "Question 7: facility 0.42, flagged"
QString facilityBarText(const FacilityBar& bar);

// One login's scores over time.
struct ScorePoint {
    QDateTime when;
    double percent = 0.0;
};

struct TimelineData {
    std::vector<ScorePoint> points; // in time order
    std::optional<double> passMark;
};

struct TimelineLayout {
    QRectF plot;
    std::vector<QPointF> points;
    std::optional<double> passMarkY;
};

TimelineLayout layoutTimeline(const QRectF& rect, const TimelineData& data, const QFont& font);
void paintTimeline(QPainter& painter, const QRectF& rect, const TimelineData& data,
                   const ChartStyle& style);
QString describeTimeline(const TimelineData& data);

} // namespace orvanta
