#pragma once

#include "app/ui/chart_painting.h"
#include "app/ui/held_keys.h"
#include "app/ui/state_layer.h"

#include <QWidget>

#include <cstdint>
#include <optional>
#include <vector>

namespace orvanta {

class Theme;

// A bar per question with its facility (0..1). Flagged bars are hatched and
// marked above. However many bars there are, the chart keeps its size: bars get
// thinner and only every n-th is numbered, and the line above the chart names
// the bar under the pointer or the keyboard. A click, or Return on the bar the
// arrow keys chose, reports that bar's question.
class FacilityChart final : public QWidget {
    Q_OBJECT

public:
    explicit FacilityChart(const Theme& theme, QWidget* parent = nullptr);

    void setBars(std::vector<FacilityBar> bars);
    const std::vector<FacilityBar>& bars() const { return bars_; }
    // Where the bars are drawn, in the widget's coordinates.
    FacilityLayout chartLayout() const;
    std::optional<std::size_t> currentBar() const { return current_; }
    // The text of the line above the chart.
    QString caption() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void questionActivated(std::int64_t number);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QRectF chartRect() const;
    void setCurrent(std::optional<std::size_t> index);
    void updateAccessibleName();

    const Theme& theme_;
    std::vector<FacilityBar> bars_;
    std::optional<std::size_t> current_;
    std::optional<std::size_t> hovered_;
    std::optional<std::size_t> pressed_;
    KeyboardFocus keyboardFocus_;
    HeldKeys heldKeys_;
};

} // namespace orvanta
