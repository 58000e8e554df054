#pragma once

#include "app/ui/chart_painting.h"

#include <QWidget>

namespace orvanta {

class Theme;

// The scores of many attempts in ten bins of percent, with the count on each bar
// and the pass mark as a labelled line. Its accessible description reads the bins.
class ScoreHistogram final : public QWidget {
    Q_OBJECT

public:
    explicit ScoreHistogram(const Theme& theme, QWidget* parent = nullptr);

    void setData(const HistogramData& data);
    const HistogramData& data() const { return data_; }
    HistogramLayout chartLayout() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    const Theme& theme_;
    HistogramData data_;
};

} // namespace orvanta
