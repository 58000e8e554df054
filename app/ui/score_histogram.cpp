/*
 * Puts the histogram routines of chart_painting into a widget: setData keeps a copy, refreshes the
 * accessible description and repaints, and layout, painting and size hints all measure with
 * chartFont of the widget's font.
 */
#include "app/ui/score_histogram.h"

#include "app/ui/theme.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

namespace orvanta {

ScoreHistogram::ScoreHistogram(const Theme& theme, QWidget* parent)
    : QWidget(parent), theme_(theme) {
    setObjectName(QStringLiteral("scoreHistogram"));
    setAccessibleName(QStringLiteral("Score histogram"));
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Even an empty chart gets its accessible description here.
    setData({});
}

void ScoreHistogram::setData(const HistogramData& data) {
    data_ = data;
    setAccessibleDescription(describeHistogram(data_));
    update();
}

HistogramLayout ScoreHistogram::chartLayout() const {
    return layoutHistogram(QRectF(rect()), data_, chartFont(font()));
}

// Sizes scale with the chart font's line height: at a 16 px line the hint is 384 by 208.
QSize ScoreHistogram::sizeHint() const {
    const int h = QFontMetrics(chartFont(font())).height();
    return {h * 24, h * 13};
}

QSize ScoreHistogram::minimumSizeHint() const {
    const int h = QFontMetrics(chartFont(font())).height();
    return {h * 14, h * 9};
}

void ScoreHistogram::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintHistogram(painter, QRectF(rect()), data_,
                   ChartStyle::from(theme_.scheme(), chartFont(font())));
}

void ScoreHistogram::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        // Size hints depend on the font, so the layout must ask for them again.
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

} // namespace orvanta
