/*
 * Puts the timeline routines of chart_painting into a widget: setData drops undated points and
 * sorts the rest by time before storing them, and the tooltip handler finds the hovered attempt by
 * reading data_.points at the index of the hit layout point. Painting, layout and size hints all
 * measure with chartFont of the widget's font.
 */
#include "app/ui/score_timeline.h"

#include "app/ui/theme.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace orvanta {

ScoreTimeline::ScoreTimeline(const Theme& theme, QWidget* parent) : QWidget(parent), theme_(theme) {
    setObjectName(QStringLiteral("scoreTimeline"));
    setAccessibleName(QStringLiteral("Scores over time"));
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setData({});
}

void ScoreTimeline::setData(TimelineData data) {
    // Undated points are removed first, so the sort only compares valid times.
    std::erase_if(data.points, [](const ScorePoint& point) { return !point.when.isValid(); });
    // The stable sort keeps attempts with the same time in the order they were given.
    std::stable_sort(data.points.begin(), data.points.end(),
                     [](const ScorePoint& a, const ScorePoint& b) { return a.when < b.when; });
    data_ = std::move(data);
    setAccessibleDescription(describeTimeline(data_));
    update();
}

TimelineLayout ScoreTimeline::chartLayout() const {
    return layoutTimeline(QRectF(rect()), data_, chartFont(font()));
}

QSize ScoreTimeline::sizeHint() const {
    const int h = QFontMetrics(chartFont(font())).height();
    return {h * 30, h * 12};
}

QSize ScoreTimeline::minimumSizeHint() const {
    const int h = QFontMetrics(chartFont(font())).height();
    return {h * 14, h * 9};
}

bool ScoreTimeline::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        // The date and score of the point under the pointer.
        const auto* help = static_cast<QHelpEvent*>(event);
        const TimelineLayout layout = chartLayout();
        // A point counts as hit within 0.6 of a text line: at a 20 px line that is a 12 px radius,
        // compared squared so no square root is needed.
        const double reach = QFontMetrics(chartFont(font())).height() * 0.6;
        for (std::size_t i = 0; i < layout.points.size(); ++i) {
            const QPointF d = layout.points[i] - QPointF(help->pos());
            if (d.x() * d.x() + d.y() * d.y() <= reach * reach) {
                const ScorePoint& point = data_.points[i];
                QToolTip::showText(help->globalPos(),
                                   point.when.toString(QStringLiteral("yyyy-MM-dd HH:mm")) +
                                       QStringLiteral(": ") + QString::number(point.percent) +
                                       QLatin1Char('%'),
                                   this);
                return true;
            }
        }
        // With no point in reach any shown tip is hidden; returning true keeps QWidget::event from
        // handling this tooltip.
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QWidget::event(event);
}

void ScoreTimeline::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintTimeline(painter, QRectF(rect()), data_,
                  ChartStyle::from(theme_.scheme(), chartFont(font())));
}

} // namespace orvanta
