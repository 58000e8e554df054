#pragma once

#include "app/ui/chart_painting.h"

#include <QWidget>

namespace orvanta {

class Theme;

// One login's scores against the date of each attempt: a line through marked
// points (hollow below the pass mark) and the pass mark as a labelled line.
class ScoreTimeline final : public QWidget {
    Q_OBJECT

public:
    explicit ScoreTimeline(const Theme& theme, QWidget* parent = nullptr);

    // Points are put in time order; undated ones are left out.
    void setData(TimelineData data);
    const TimelineData& data() const { return data_; }
    TimelineLayout chartLayout() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    const Theme& theme_;
    TimelineData data_;
};

} // namespace orvanta
