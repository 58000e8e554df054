/*
 * Lays out and paints three charts with QPainter: a ten-bin score histogram, a bar per question of
 * its facility, and a timeline of attempt scores. Each also gets a plain-text description. Each
 * chart has a layout function that turns the rectangle, data and font into plot and shape
 * geometry, and a paint function that calls it and draws from the result. facilityBarAt works on
 * the same layout, so hit testing matches the drawing when it is given the same rectangle and
 * font. All spacing is measured in em, the font's line height, so the charts scale with the text.
 * Paint functions save the painter first and restore it before returning.
 */
#include "app/ui/chart_painting.h"

#include "app/theme/color_scheme.h"
#include "app/ui/theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <functional>

namespace orvanta {

namespace {

// The unit for every margin, gap and label box below.
double em(const QFont& font) {
    return QFontMetricsF(font).height();
}

double textWidth(const QFont& font, const QString& text) {
    return QFontMetricsF(font).horizontalAdvance(text);
}

// The smallest 1, 2 or 5 times a power of ten that is at least `value`.
double niceStep(double value) {
    if (value <= 1.0) {
        return 1.0;
    }
    // For 37: power is 10; 10 and 20 fall short and 50 is returned. For 200 the power is 100 and 2
    // times 100 is returned exactly.
    const double power = std::pow(10.0, std::floor(std::log10(value)));
    for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
        if (factor * power >= value) {
            return factor * power;
        }
    }
    return 10.0 * power;
}

QString percentText(double percent) {
    // Rounds to one decimal, and QString::number drops a zero fraction: 66.666 gives "66.7%", 70.0
    // gives "70%".
    return QString::number(std::round(percent * 10.0) / 10.0) + QLatin1Char('%');
}

void drawText(QPainter& painter, const QRectF& box, int flags, const QString& text,
              const QColor& color) {
    painter.setPen(color);
    painter.drawText(box, flags, text);
}

// A label on a filled box, so that a line or bar behind it does not cross it.
void drawBoxedText(QPainter& painter, const QPointF& anchor, bool rightOfAnchor,
                   const QString& text, const ChartStyle& style, const QRectF& bounds) {
    const QFontMetricsF metrics(style.font);
    const double pad = metrics.height() * 0.25;
    const double width = metrics.horizontalAdvance(text) + 2 * pad;
    // The box sits a quarter line away from the anchor on the chosen side, with its top at the
    // anchor's height.
    double left = rightOfAnchor ? anchor.x() + pad : anchor.x() - pad - width;
    // Pulled back inside bounds; when the box is wider than bounds, the max makes it start at the
    // left edge.
    left = std::clamp(left, bounds.left(), std::max(bounds.left(), bounds.right() - width));
    const QRectF box(left, anchor.y(), width, metrics.height());
    painter.fillRect(box, style.background);
    drawText(painter, box, Qt::AlignCenter, text, style.ink);
}

QPen linePen(const QColor& color, double width, Qt::PenStyle penStyle = Qt::SolidLine) {
    QPen pen(color, width, penStyle);
    // Lines end exactly at their end points instead of reaching half a pen width past them.
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

void paintFrame(QPainter& painter, const QRectF& rect, const ChartStyle& style) {
    painter.setFont(style.font);
    painter.fillRect(rect, style.background);
}

// The horizontal grid with its labels left of the plot.
void paintValueAxis(QPainter& painter, const QRectF& plot, double maximum, double step,
                    const ChartStyle& style, const std::function<QString(double)>& label) {
    const double h = em(style.font);
    // The epsilon admits the top value when adding the step drifts, as adding 0.2 five times need
    // not give exactly 1.0.
    for (double value = 0.0; value <= maximum + 1e-9; value += step) {
        const double y = plot.bottom() - plot.height() * value / maximum;
        // The zero line is the solid axis; every other value is a dotted grid line.
        painter.setPen(linePen(value == 0.0 ? style.axis : style.grid, 1.0,
                               value == 0.0 ? Qt::SolidLine : Qt::DotLine));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        // Labels fill the margin from x 0 to 0.3 em short of the plot, right-aligned against it.
        drawText(painter, QRectF(0, y - h / 2, plot.left() - h * 0.3, h),
                 Qt::AlignRight | Qt::AlignVCenter, label(value), style.quietInk);
    }
}

void paintPassLine(QPainter& painter, double x, const QRectF& plot, const QRectF& rect,
                   double passMark, const ChartStyle& style) {
    const double h = em(style.font);
    // An eighth of an em, but never thinner than 2 pixels.
    const double width = std::max(2.0, h / 8);
    // A margin of the background on either side keeps the line visible where it
    // crosses a bar of a similar colour.
    painter.setPen(linePen(style.background, width * 3));
    // Starts 0.2 em above the plot so the line reaches up to its label row.
    painter.drawLine(QPointF(x, plot.top() - h * 0.2), QPointF(x, plot.bottom()));
    painter.setPen(linePen(style.passLine, width, Qt::DashLine));
    painter.drawLine(QPointF(x, plot.top() - h * 0.2), QPointF(x, plot.bottom()));
    const QString label = QStringLiteral("Pass ") + percentText(passMark);
    // The label goes right of the line when it fits with an em to spare, else left of it.
    const bool right = x + textWidth(style.font, label) + h < rect.right();
    drawBoxedText(painter, QPointF(x, rect.top()), right, label, style, rect);
}

} // namespace

// Maps scheme roles to chart colours: bars in primary, flagged bars in error colours, the pass
// line in tertiary, the focus ring in secondary.
ChartStyle ChartStyle::from(const ColorScheme& s, const QFont& font) {
    ChartStyle style;
    style.background = toQColor(s.surfaceContainerLowest);
    style.ink = toQColor(s.onSurface);
    style.quietInk = toQColor(s.onSurfaceVariant);
    style.axis = toQColor(s.outline);
    style.grid = toQColor(s.outlineVariant);
    style.bar = toQColor(s.primary);
    style.flagged = toQColor(s.error);
    style.flaggedFill = toQColor(s.errorContainer);
    style.passLine = toQColor(s.tertiary);
    style.focus = toQColor(s.secondary);
    style.font = font;
    return style;
}

QFont chartFont(const QFont& base) {
    QFont font(QString::fromLatin1(kTextFontFamily));
    // pixelSize is positive only when the base font was sized in pixels; otherwise its point size
    // is carried over.
    if (base.pixelSize() > 0) {
        font.setPixelSize(base.pixelSize());
    } else {
        font.setPointSizeF(base.pointSizeF());
    }
    return font;
}

// Histogram -------------------------------------------------------------------

HistogramLayout layoutHistogram(const QRectF& rect, const HistogramData& data, const QFont& font) {
    HistogramLayout layout;
    const std::size_t highest = *std::max_element(data.bins.begin(), data.bins.end());
    // Aims for about four grid steps: a highest bin of 37 gives 9.25, rounded up to 10. All-empty
    // bins count as 1 and give a step of 1.
    const double step = niceStep(std::max<double>(1.0, static_cast<double>(highest)) / 4.0);
    layout.axisStep = static_cast<std::size_t>(step);
    // The axis top is the highest count rounded up to a whole step: 37 with step 10 gives 40,
    // drawn as 0 to 40.
    layout.axisMaximum = static_cast<std::size_t>(
        step * std::ceil(std::max<double>(1.0, static_cast<double>(highest)) / step));
    const double h = em(font);
    // Room for the widest label, the axis maximum, plus 0.6 em.
    const double left = textWidth(font, QString::number(layout.axisMaximum)) + h * 0.6;
    // A line for the pass mark's label and one for the counts above the bars;
    // below, the percent labels and the axis title.
    layout.plot = rect.adjusted(left, h * 2.3, -h * 1.0, -h * 2.5);
    const double slot = layout.plot.width() / 10.0;
    // Each side of a bar loses 12% of its slot, but never more than 0.4 em.
    const double gap = std::min(slot * 0.12, h * 0.4);
    for (std::size_t i = 0; i < 10; ++i) {
        // Heights scale to the axis maximum, not the highest bin, so with 37 against 40 the
        // tallest bar stops short of the top.
        const double height = layout.plot.height() * static_cast<double>(data.bins[i]) /
                              static_cast<double>(layout.axisMaximum);
        layout.bars[i] = QRectF(layout.plot.left() + static_cast<double>(i) * slot + gap,
                                layout.plot.bottom() - height, slot - 2 * gap, height);
    }
    if (data.passMark) {
        layout.passMarkX =
            layout.plot.left() + layout.plot.width() * std::clamp(*data.passMark, 0.0, 100.0) / 100;
    }
    return layout;
}

void paintHistogram(QPainter& painter, const QRectF& rect, const HistogramData& data,
                    const ChartStyle& style) {
    painter.save();
    paintFrame(painter, rect, style);
    const HistogramLayout layout = layoutHistogram(rect, data, style.font);
    const QRectF& plot = layout.plot;
    const double h = em(style.font);
    const double maximum = static_cast<double>(layout.axisMaximum);
    paintValueAxis(painter, plot, maximum, static_cast<double>(layout.axisStep), style,
                   [](double v) { return QString::number(std::llround(v)); });

    const double slot = plot.width() / 10.0;
    // Eleven ticks mark the bin boundaries, labelled 0 to 100.
    for (std::size_t i = 0; i <= 10; ++i) {
        const double x = plot.left() + static_cast<double>(i) * slot;
        painter.setPen(linePen(style.axis, 1.0));
        painter.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + h * 0.25));
        drawText(painter, QRectF(x - slot / 2, plot.bottom() + h * 0.25, slot, h),
                 Qt::AlignHCenter | Qt::AlignTop, QString::number(i * 10), style.quietInk);
    }
    drawText(painter, QRectF(plot.left(), plot.bottom() + h * 1.3, plot.width(), h),
             Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("Score (%)"), style.ink);

    // Bars are filled without antialiasing so their fractional edges come out crisp instead of
    // blurred.
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (std::size_t i = 0; i < 10; ++i) {
        painter.fillRect(layout.bars[i], style.bar);
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (layout.passMarkX) {
        paintPassLine(painter, *layout.passMarkX, plot, rect, *data.passMark, style);
    }
    // The counts last, on the background, so the pass line never crosses one.
    const QFontMetricsF metrics(style.font);
    for (std::size_t i = 0; i < 10; ++i) {
        // Empty bins get no count label.
        if (data.bins[i] == 0) {
            continue;
        }
        const QString count = QString::number(data.bins[i]);
        const double width = metrics.horizontalAdvance(count) + h * 0.3;
        // Centred over the bar, its top 1.05 em above the bar's top.
        const QRectF box(layout.bars[i].center().x() - width / 2, layout.bars[i].top() - h * 1.05,
                         width, h);
        painter.fillRect(box, style.background);
        drawText(painter, box, Qt::AlignCenter, count, style.ink);
    }
    painter.restore();
}

QString describeHistogram(const HistogramData& data) {
    std::size_t total = 0;
    for (const std::size_t count : data.bins) {
        total += count;
    }
    QString text = QStringLiteral("Scores of %1 attempts.").arg(total);
    for (std::size_t i = 0; i < 10; ++i) {
        // The last bin reads "90 to 100%" so that a full score is covered.
        text += QStringLiteral(" %1 to %2%: %3;")
                    .arg(i * 10)
                    .arg(i == 9 ? 100 : i * 10 + 9)
                    .arg(data.bins[i]);
    }
    // Drops the last semicolon so the list ends with a period.
    text.chop(1);
    text += QLatin1Char('.');
    if (data.passMark) {
        text += QStringLiteral(" Pass mark ") + percentText(*data.passMark) + QLatin1Char('.');
    }
    return text;
}

// Facility --------------------------------------------------------------------

FacilityLayout layoutFacility(const QRectF& rect, const std::vector<FacilityBar>& bars,
                              const QFont& font) {
    FacilityLayout layout;
    const double h = em(font);
    // "0.8" stands in for the width of the axis labels.
    const double left = textWidth(font, QStringLiteral("0.8")) + h * 0.6;
    // A row for the markers of flagged bars above; the numbers and the axis
    // title below.
    layout.plot = rect.adjusted(left, h * 1.2, -h * 0.6, -h * 2.5);
    const std::size_t n = bars.size();
    // With no bars only the plot is set; painting then draws the axes and the title alone.
    if (n == 0) {
        return layout;
    }
    const double slot = layout.plot.width() / static_cast<double>(n);
    // Thin bars lose their gap before they lose their width.
    const double gap = slot >= 6.0 ? std::min(slot * 0.15, h * 0.3) : 0.0;
    // The largest question number is taken as the widest label.
    std::int64_t widest = 0;
    for (const FacilityBar& bar : bars) {
        widest = std::max(widest, bar.number);
    }
    const double labelWidth = textWidth(font, QString::number(widest)) + h * 0.6;
    // How many slots one label spans: a 30-pixel label over 8-pixel slots needs 3.75.
    const double needed = labelWidth / std::max(slot, 1e-6);
    // The first spacing that covers the need is kept: 3.75 picks 5. When none does, the loop ends
    // on 1000.
    for (const std::size_t every : {1, 2, 5, 10, 20, 25, 50, 100, 200, 250, 500, 1000}) {
        layout.labelEvery = every;
        if (static_cast<double>(every) >= needed) {
            break;
        }
    }
    // With every 5 and a need of 3.75, the 4 free slots before bar 5 leave room for a label on bar
    // 1 too.
    layout.labelFirst = static_cast<double>(layout.labelEvery - 1) >= needed;
    for (std::size_t i = 0; i < n; ++i) {
        const double x = layout.plot.left() + static_cast<double>(i) * slot;
        const double height = layout.plot.height() * std::clamp(bars[i].facility, 0.0, 1.0);
        layout.bars.emplace_back(x + gap, layout.plot.bottom() - height, slot - 2 * gap, height);
        // Columns run from the top of the chart, marker row included, down to the axis; hit
        // testing and the focus ring use them.
        layout.columns.emplace_back(x, rect.top(), slot, layout.plot.bottom() - rect.top());
    }
    return layout;
}

std::optional<std::size_t> facilityBarAt(const FacilityLayout& layout, const QPointF& point) {
    if (layout.columns.empty() || !layout.plot.isValid()) {
        return std::nullopt;
    }
    const QRectF& first = layout.columns.front();
    // The left test comes before the cast, so the offset divided below is never negative.
    if (point.y() < first.top() || point.y() > first.bottom() || point.x() < first.left()) {
        return std::nullopt;
    }
    // All columns share one width, so the index is the offset divided by it; a point right of the
    // last column fails the next test.
    const auto index = static_cast<std::size_t>((point.x() - first.left()) / first.width());
    if (index >= layout.columns.size()) {
        return std::nullopt;
    }
    return index;
}

void paintFacility(QPainter& painter, const QRectF& rect, const std::vector<FacilityBar>& bars,
                   const ChartStyle& style, std::optional<std::size_t> focused) {
    painter.save();
    paintFrame(painter, rect, style);
    const FacilityLayout layout = layoutFacility(rect, bars, style.font);
    const QRectF& plot = layout.plot;
    const double h = em(style.font);
    paintValueAxis(painter, plot, 1.0, 0.2, style, [](double v) {
        // Labels read 0, 0.2 to 0.8 with one decimal, and 1 without. 0.999 catches a top value
        // that drifted below 1.
        return v == 0.0 ? QStringLiteral("0") : QString::number(v, 'f', v >= 0.999 ? 0 : 1);
    });
    drawText(painter, QRectF(plot.left(), plot.bottom() + h * 1.3, plot.width(), h),
             Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("Question"), style.ink);

    // Diagonal lines in the flagged colour, laid over the flagged fill.
    QBrush hatch(style.flagged, Qt::BDiagPattern);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const QRectF& bar = layout.bars[i];
        const QRectF& column = layout.columns[i];
        // A bar at 0 still shows as a line on the axis.
        const QRectF shown =
            bar.height() >= 1.0 ? bar : QRectF(bar.left(), plot.bottom() - 1.0, bar.width(), 1.0);
        if (bars[i].flagged) {
            painter.setRenderHint(QPainter::Antialiasing, false);
            // Hatching needs at least 6 pixels of width to be seen.
            if (shown.width() >= 6.0) {
                painter.fillRect(shown, style.flaggedFill);
                painter.fillRect(shown, hatch);
                painter.setPen(linePen(style.flagged, 1.0));
                painter.setBrush(Qt::NoBrush);
                // Pulled in half a pixel so the 1-pixel outline falls inside the bar, not across
                // its edge.
                painter.drawRect(shown.adjusted(0.5, 0.5, -0.5, -0.5));
            } else {
                // Too thin for a hatching to show: solid, with the marker above.
                painter.fillRect(shown, style.flagged);
            }
            painter.setRenderHint(QPainter::Antialiasing, true);
            // A downward triangle above the plot: the flag by shape as well.
            const double size = std::clamp(column.width() * 0.9, 4.0, h * 0.6);
            const double cx = column.center().x();
            // The triangle's tip points down, 0.2 em above the plot.
            const double top = plot.top() - h * 0.2 - size;
            const QPolygonF marker({QPointF(cx - size / 2, top), QPointF(cx + size / 2, top),
                                    QPointF(cx, top + size)});
            painter.setPen(Qt::NoPen);
            painter.setBrush(style.flagged);
            painter.drawPolygon(marker);
        } else {
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.fillRect(shown, style.bar);
            painter.setRenderHint(QPainter::Antialiasing, true);
        }
        // Counting from 1: with every 5, bars at positions 5, 10, 15 are labelled, plus the first
        // when labelFirst is set.
        if ((i == 0 && layout.labelFirst) || (i + 1) % layout.labelEvery == 0) {
            const double cx = column.center().x();
            painter.setPen(linePen(style.axis, 1.0));
            painter.drawLine(QPointF(cx, plot.bottom()), QPointF(cx, plot.bottom() + h * 0.2));
            // The box is wider than the slot; labelEvery is what keeps neighbouring labels apart.
            const double width = h * 4;
            drawText(painter, QRectF(cx - width / 2, plot.bottom() + h * 0.2, width, h),
                     Qt::AlignHCenter | Qt::AlignTop, QString::number(bars[i].number),
                     style.quietInk);
        }
    }
    // A focus index past the last bar draws no ring.
    if (focused && *focused < bars.size()) {
        const double ring = std::max(2.0, h / 8);
        painter.setPen(linePen(style.focus, ring));
        painter.setBrush(Qt::NoBrush);
        const QRectF column = layout.columns[*focused];
        // The ring wraps the whole column height and reaches a ring width beyond it. Columns under
        // 2 pixels are widened so the ring stays visible.
        painter.drawRect(QRectF(column.left() - ring / 2, plot.top() - ring,
                                std::max(column.width(), 2.0) + ring, plot.height() + 2 * ring));
    }
    painter.restore();
}

QString facilityBarText(const FacilityBar& bar) {
    // Facility shown with two decimals, as in "Question 7: facility 0.45".
    QString text = QStringLiteral("Question %1: facility %2")
                       .arg(bar.number)
                       .arg(QString::number(bar.facility, 'f', 2));
    if (bar.flagged) {
        text += QStringLiteral(", flagged");
    }
    return text;
}

QString describeFacility(const std::vector<FacilityBar>& bars) {
    const auto flagged =
        std::count_if(bars.begin(), bars.end(), [](const FacilityBar& bar) { return bar.flagged; });
    QString text = QStringLiteral("Facility of %1 questions, from 0 (nobody right) to 1 "
                                  "(everybody right); %2 flagged.")
                       .arg(bars.size())
                       .arg(flagged);
    for (const FacilityBar& bar : bars) {
        text += QLatin1Char(' ') + facilityBarText(bar) + QLatin1Char('.');
    }
    return text;
}

// Timeline --------------------------------------------------------------------

TimelineLayout layoutTimeline(const QRectF& rect, const TimelineData& data, const QFont& font) {
    TimelineLayout layout;
    const double h = em(font);
    // "100%" is the widest axis label.
    const double left = textWidth(font, QStringLiteral("100%")) + h * 0.6;
    layout.plot = rect.adjusted(left, h * 1.6, -h * 0.8, -h * 2.5);
    const QRectF& plot = layout.plot;
    // The first and last points sit 0.8 em inside the plot, so their dots stay clear of the axis
    // and the edge.
    const double pad = h * 0.8;
    if (!data.points.empty()) {
        // The x scale runs from the front point's time to the back point's, so points are expected
        // in time order.
        const qint64 first = data.points.front().when.toMSecsSinceEpoch();
        const qint64 last = data.points.back().when.toMSecsSinceEpoch();
        for (const ScorePoint& point : data.points) {
            // Points keep their time spacing: attempts on days 0, 1 and 4 over 400 pixels land at
            // 0, 100 and 400. When every point shares one time, they all sit at the centre.
            const double x =
                last == first
                    ? plot.center().x()
                    : plot.left() + pad +
                          (plot.width() - 2 * pad) *
                              static_cast<double>(point.when.toMSecsSinceEpoch() - first) /
                              static_cast<double>(last - first);
            const double y =
                plot.bottom() - plot.height() * std::clamp(point.percent, 0.0, 100.0) / 100.0;
            layout.points.emplace_back(x, y);
        }
    }
    if (data.passMark) {
        layout.passMarkY =
            plot.bottom() - plot.height() * std::clamp(*data.passMark, 0.0, 100.0) / 100.0;
    }
    return layout;
}

void paintTimeline(QPainter& painter, const QRectF& rect, const TimelineData& data,
                   const ChartStyle& style) {
    painter.save();
    paintFrame(painter, rect, style);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const TimelineLayout layout = layoutTimeline(rect, data, style.font);
    const QRectF& plot = layout.plot;
    const double h = em(style.font);
    paintValueAxis(painter, plot, 100.0, 25.0, style,
                   [](double v) { return QString::number(std::llround(v)) + QLatin1Char('%'); });

    // The value axis is drawn even with no points, behind the message.
    if (data.points.empty()) {
        drawText(painter, plot, Qt::AlignCenter, QStringLiteral("No attempts yet"), style.ink);
        painter.restore();
        return;
    }
    // Dates under the axis, as many as fit, evenly spread over the time covered.
    const QString format = QStringLiteral("yyyy-MM-dd");
    const double labelWidth = textWidth(style.font, QStringLiteral("0000-00-00")) + h;
    const qint64 first = data.points.front().when.toMSecsSinceEpoch();
    const qint64 last = data.points.back().when.toMSecsSinceEpoch();
    const double spanX = layout.points.back().x() - layout.points.front().x();
    // As many labels as fit the span between the outer points, from 2 to 6. A span of 300 with
    // 80-pixel labels gives 4; one shared time gives a single tick.
    const int ticks =
        last == first ? 1 : std::clamp(static_cast<int>(spanX / labelWidth) + 1, 2, 6);
    for (int i = 0; i < ticks; ++i) {
        const double share = ticks == 1 ? 0.0 : static_cast<double>(i) / (ticks - 1);
        const double x = layout.points.front().x() + spanX * share;
        // Tick dates are spread evenly in time between the first and last attempt, so they need
        // not fall on an attempt's date. They are shown in the first point's time zone.
        const QDateTime when = QDateTime::fromMSecsSinceEpoch(
            first + static_cast<qint64>(static_cast<double>(last - first) * share),
            data.points.front().when.timeZone());
        painter.setPen(linePen(style.axis, 1.0));
        painter.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + h * 0.25));
        // Kept inside the chart so the outermost dates are not cut off.
        const double boxLeft =
            std::clamp(x - labelWidth / 2, rect.left(), rect.right() - labelWidth);
        drawText(painter, QRectF(boxLeft, plot.bottom() + h * 0.25, labelWidth, h),
                 Qt::AlignHCenter | Qt::AlignTop, when.toString(format), style.quietInk);
    }
    drawText(painter, QRectF(plot.left(), plot.bottom() + h * 1.3, plot.width(), h),
             Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("Attempt date"), style.ink);

    if (layout.passMarkY) {
        painter.setPen(linePen(style.passLine, std::max(2.0, h / 8), Qt::DashLine));
        painter.drawLine(QPointF(plot.left(), *layout.passMarkY),
                         QPointF(plot.right(), *layout.passMarkY));
        const QString label = QStringLiteral("Pass ") + percentText(*data.passMark);
        // The label sits above the line at its right end, growing leftward.
        drawBoxedText(painter, QPointF(plot.right(), *layout.passMarkY - h * 1.1), false, label,
                      style, rect);
    }
    painter.setPen(linePen(style.bar, std::max(2.0, h / 8)));
    painter.setBrush(Qt::NoBrush);
    // A line needs at least two points; a single attempt shows only its dot.
    if (layout.points.size() > 1) {
        painter.drawPolyline(layout.points.data(), static_cast<int>(layout.points.size()));
    }
    // Points below the pass mark are hollow, so passing shows without colour.
    const double radius = h * 0.3;
    for (std::size_t i = 0; i < layout.points.size(); ++i) {
        // With no pass mark every point counts as passed and is filled.
        const bool passed = !data.passMark || data.points[i].percent >= *data.passMark;
        painter.setPen(linePen(style.bar, std::max(2.0, h / 8)));
        // A failed attempt is filled with the background, leaving a ring in the bar colour.
        painter.setBrush(passed ? QBrush(style.bar) : QBrush(style.background));
        painter.drawEllipse(layout.points[i], radius, radius);
    }
    painter.restore();
}

QString describeTimeline(const TimelineData& data) {
    if (data.points.empty()) {
        return QStringLiteral("No attempts yet.");
    }
    // The range uses the first and last points' dates; each point below adds its time.
    QString text = QStringLiteral("%1 attempts from %2 to %3.")
                       .arg(data.points.size())
                       .arg(data.points.front().when.toString(QStringLiteral("yyyy-MM-dd")),
                            data.points.back().when.toString(QStringLiteral("yyyy-MM-dd")));
    for (const ScorePoint& point : data.points) {
        text += QLatin1Char(' ') + point.when.toString(QStringLiteral("yyyy-MM-dd HH:mm")) +
                QStringLiteral(": ") + percentText(point.percent) + QLatin1Char(';');
    }
    // Replaces the last point's semicolon with a period.
    text.chop(1);
    text += QLatin1Char('.');
    if (data.passMark) {
        text += QStringLiteral(" Pass mark ") + percentText(*data.passMark) + QLatin1Char('.');
    }
    return text;
}

} // namespace orvanta
