/*
 * Makes the facility chart interactive. It keeps the bars plus three optional indices: hovered_
 * follows the mouse, pressed_ remembers the bar under a left press, and current_ is the bar chosen
 * by keyboard or click. paintEvent draws a caption strip and then the bars, ringing current_ only
 * while keyboard focus is shown. Mouse events compute the layout again from chartRect and the
 * chart font. Clicks and Return, Enter or Space emit questionActivated with the question's number.
 */
#include "app/ui/facility_chart.h"

#include "app/ui/theme.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace orvanta {

FacilityChart::FacilityChart(const Theme& theme, QWidget* parent) : QWidget(parent), theme_(theme) {
    setObjectName(QStringLiteral("facilityChart"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Goes through setBars so even an empty chart gets its accessible description and name.
    setBars({});
}

void FacilityChart::setBars(std::vector<FacilityBar> bars) {
    bars_ = std::move(bars);
    // Hover and press indices refer to the old bars and are dropped; current_ survives only while
    // it is still in range.
    hovered_.reset();
    pressed_.reset();
    if (current_ && *current_ >= bars_.size()) {
        current_.reset();
    }
    setAccessibleDescription(describeFacility(bars_));
    updateAccessibleName();
    update();
}

QRectF FacilityChart::chartRect() const {
    const int h = QFontMetrics(chartFont(font())).height();
    // The caption strip is 1.4 line heights tall; with h = 20 the bars start 28 px down.
    return QRectF(rect()).adjusted(0, h * 1.4, 0, 0);
}

FacilityLayout FacilityChart::chartLayout() const {
    // Uses the same rect and font that paintEvent paints with, so hit tests match what is drawn.
    return layoutFacility(chartRect(), bars_, chartFont(font()));
}

QString FacilityChart::caption() const {
    // The hovered bar wins over the current one; the index is checked against bars_ before it is
    // used.
    const std::optional<std::size_t> shown = hovered_ ? hovered_ : current_;
    if (shown && *shown < bars_.size()) {
        return facilityBarText(bars_[*shown]);
    }
    if (bars_.empty()) {
        return QStringLiteral("No questions");
    }
    return QStringLiteral("Click a bar to open its question");
}

QSize FacilityChart::sizeHint() const {
    // The same for any number of bars, so many questions never widen the window.
    const int h = QFontMetrics(chartFont(font())).height();
    // With h = 20 this is 720 by 280, whatever the number of bars.
    return {h * 36, h * 14};
}

QSize FacilityChart::minimumSizeHint() const {
    const int h = QFontMetrics(chartFont(font())).height();
    return {h * 14, h * 10};
}

void FacilityChart::setCurrent(std::optional<std::size_t> index) {
    // Setting the same index again neither renames nor repaints.
    if (index != current_) {
        current_ = index;
        updateAccessibleName();
        update();
    }
}

void FacilityChart::updateAccessibleName() {
    // A screen reader says the name of the focused widget again when it
    // changes, so the bar the arrows chose is read out.
    QString name = QStringLiteral("Facility by question");
    if (current_ && *current_ < bars_.size()) {
        name += QStringLiteral(": ") + facilityBarText(bars_[*current_]);
    }
    setAccessibleName(name);
}

void FacilityChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const ChartStyle style = ChartStyle::from(theme_.scheme(), chartFont(font()));
    painter.fillRect(rect(), style.background);
    const QRectF chart = chartRect();
    painter.setFont(style.font);
    painter.setPen(style.ink);
    // The caption is indented half a line and cut with an ellipsis to fit the strip.
    const QRectF captionBox(chart.left() + QFontMetrics(style.font).height() * 0.5, 0,
                            chart.width(), chart.top());
    painter.drawText(
        captionBox, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(style.font)
            .elidedText(caption(), Qt::ElideRight, static_cast<int>(captionBox.width())));
    // The ring appears only when keyboardFocus_ reports focus as shown, so focus from a mouse
    // click draws none.
    const bool ring = keyboardFocus_.isShownOn(*this);
    paintFacility(painter, chart, bars_, style, ring ? current_ : std::nullopt);
}

void FacilityChart::keyPressEvent(QKeyEvent* event) {
    if (bars_.empty()) {
        // With no bars every key goes on to QWidget, so a parent can handle it.
        QWidget::keyPressEvent(event);
        return;
    }
    const std::size_t last = bars_.size() - 1;
    // With no current bar, Left and Right both select the first one. With 5 bars and bar 4
    // current, Right gives min(5, 4) = 4, and Left at 0 stays at 0.
    const std::size_t at = current_.value_or(0);
    switch (event->key()) {
    case Qt::Key_Left:
        setCurrent(current_ ? (at > 0 ? at - 1 : 0) : 0);
        break;
    case Qt::Key_Right:
        setCurrent(current_ ? std::min(at + 1, last) : 0);
        break;
    case Qt::Key_Home:
        setCurrent(0);
        break;
    case Qt::Key_End:
        setCurrent(last);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // A held key activates once, and only when a bar is current.
        if (heldKeys_.firstPress(*event) && current_) {
            emit questionActivated(bars_[*current_].number);
        }
        break;
    default:
        QWidget::keyPressEvent(event);
        // Returns without accepting, so unhandled keys propagate.
        return;
    }
    event->accept();
}

void FacilityChart::keyReleaseEvent(QKeyEvent* event) {
    heldKeys_.release(*event);
    QWidget::keyReleaseEvent(event);
}

void FacilityChart::mouseMoveEvent(QMouseEvent* event) {
    const auto bar = facilityBarAt(chartLayout(), event->position());
    if (bar != hovered_) {
        hovered_ = bar;
        setCursor(bar ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
}

void FacilityChart::mousePressEvent(QMouseEvent* event) {
    // Only a left press over a bar selects it; any other button clears pressed_.
    pressed_ = event->button() == Qt::LeftButton ? facilityBarAt(chartLayout(), event->position())
                                                 : std::nullopt;
    if (pressed_) {
        setCurrent(pressed_);
    }
    QWidget::mousePressEvent(event);
}

void FacilityChart::mouseReleaseEvent(QMouseEvent* event) {
    const auto bar = facilityBarAt(chartLayout(), event->position());
    // Activation needs both the press and the release on the same bar; releasing elsewhere only
    // clears pressed_.
    if (event->button() == Qt::LeftButton && pressed_ && bar == pressed_) {
        pressed_.reset();
        emit questionActivated(bars_[*bar].number);
        return;
    }
    pressed_.reset();
    QWidget::mouseReleaseEvent(event);
}

void FacilityChart::leaveEvent(QEvent* event) {
    if (hovered_) {
        // Clearing hover lets the caption fall back to the current bar or the hint text.
        hovered_.reset();
        update();
    }
    QWidget::leaveEvent(event);
}

void FacilityChart::focusInEvent(QFocusEvent* event) {
    keyboardFocus_.focusIn(*event);
    // Focus selects the first bar if none is current, so the arrows and Enter have a target.
    if (!current_ && !bars_.empty()) {
        setCurrent(0);
    }
    update();
    QWidget::focusInEvent(event);
}

void FacilityChart::focusOutEvent(QFocusEvent* event) {
    // Forgets held keys, whose release this widget will not see once focus has gone.
    heldKeys_.clear();
    update();
    QWidget::focusOutEvent(event);
}

} // namespace orvanta
