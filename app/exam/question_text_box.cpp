/*
 * Shows a read-only text wrapped to the widget's width at a set line height, scrolled by a
 * vertical bar whose value is the text's offset in pixels. layOut is the one place where lines are
 * placed, and it serves both measuring (contentHeightFor, and through it updateBar and sizeHint)
 * and painting. updateBar has to run whenever the font, line height or size changes, because it
 * sets the bar's range to the overflow. The wheel, left-button dragging and the arrow, page, Home
 * and End keys all move the bar, and its valueChanged repaints.
 */
#include "app/exam/question_text_box.h"

#include "app/theme/color_scheme.h"
#include "app/ui/theme.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace orvanta {

namespace {
// Room for the focus ring around the text, and for the scroll bar beside it.
constexpr int kPadding = 6;
// The bar sits at the right inside the padding, with kBarGap between it and the text.
constexpr int kBarWidth = 12;
constexpr int kBarGap = 6;
// One notch of the wheel scrolls this many lines.
constexpr int kLinesPerNotch = 3;
} // namespace

QuestionTextBox::QuestionTextBox(const Theme& theme, const QString& text, QWidget* parent)
    : QWidget(parent), theme_(theme), text_(text), font_(font()),
      bar_(new QScrollBar(Qt::Vertical, this)) {
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(text_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::OpenHandCursor);
    bar_->setObjectName(QStringLiteral("questionTextScrollBar"));
    bar_->setFocusPolicy(Qt::NoFocus);
    bar_->setCursor(Qt::ArrowCursor);
    connect(bar_, &QScrollBar::valueChanged, this, [this] { update(); });
    updateBar();
}

void QuestionTextBox::setTextFont(const QFont& font) {
    font_ = font;
    updateBar();
    update();
}

void QuestionTextBox::setLineHeight(double factor) {
    // Factors below 1 are raised to 1, so lines never overlap.
    lineHeight_ = std::max(1.0, factor);
    updateBar();
    update();
}

// Room for the bar is kept even while it is hidden, so showing the bar never rewraps the text.
int QuestionTextBox::textWidth() const {
    return std::max(1, width() - 2 * kPadding - kBarWidth - kBarGap);
}

qreal QuestionTextBox::layOut(QTextLayout& layout, int width) const {
    QString shown = text_;
    // Newlines become Unicode line separators, so QTextLayout breaks there within one paragraph.
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    layout.setText(shown);
    layout.setFont(font_);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    // Each line takes the font height times lineHeight_. Example: a 20 px font at 1.5 gives 30 px
    // steps, with a 20 px line placed 5 px down in its step.
    const qreal step = QFontMetricsF(font_).height() * lineHeight_;
    qreal y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(1, width));
        // The extra height of the line is shared above and below its glyphs.
        line.setPosition(QPointF(0, y + (step - line.height()) / 2));
        y += step;
    }
    layout.endLayout();
    // Lines × step: the text's height without the padding.
    return y;
}

int QuestionTextBox::contentHeightFor(int width) const {
    QTextLayout layout;
    // The same sum as textWidth, but for any width rather than the current one.
    const int w = std::max(1, width - 2 * kPadding - kBarWidth - kBarGap);
    return static_cast<int>(std::ceil(layOut(layout, w))) + 2 * kPadding;
}

// Rounds a height down to whole lines plus padding, with at least one line. Example: with a 30 px
// step and 6 px padding, 100 gives floor(88 / 30) = 2 lines, so 60 + 12 = 72.
int QuestionTextBox::wholeLinesHeight(int height) const {
    const double step = QFontMetricsF(font_).height() * lineHeight_;
    const int lines = std::max(1, static_cast<int>(std::floor((height - 2 * kPadding) / step)));
    return static_cast<int>(std::ceil(lines * step)) + 2 * kPadding;
}

int QuestionTextBox::scrollOffset() const {
    return bar_->value();
}

int QuestionTextBox::maximumScroll() const {
    return bar_->maximum();
}

void QuestionTextBox::scrollTo(int offset) {
    bar_->setValue(offset);
}

QSize QuestionTextBox::sizeHint() const {
    // The full text's height at a nominal width of 400.
    return {400, contentHeightFor(400)};
}

QSize QuestionTextBox::minimumSizeHint() const {
    // Wide enough for the padding, bar, gap and 40 px of text, and tall enough for one line of the
    // font.
    return {2 * kPadding + kBarWidth + kBarGap + 40, QFontMetrics(font_).height() + 2 * kPadding};
}

void QuestionTextBox::updateBar() {
    // The range is how much taller the text is than the box. It is 0 when the text fits, which
    // hides the bar and drops the grab cursor.
    const int overflow = std::max(0, contentHeightFor(width()) - height());
    bar_->setRange(0, overflow);
    // A page is the visible text height, and a single step is one line.
    bar_->setPageStep(std::max(1, height() - 2 * kPadding));
    bar_->setSingleStep(std::max(1, static_cast<int>(QFontMetricsF(font_).height() * lineHeight_)));
    bar_->setGeometry(width() - kPadding - kBarWidth, kPadding, kBarWidth,
                      std::max(0, height() - 2 * kPadding));
    bar_->setVisible(overflow > 0);
    setCursor(overflow > 0 ? Qt::OpenHandCursor : Qt::ArrowCursor);
}

void QuestionTextBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateBar();
}

void QuestionTextBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect inside = rect().adjusted(kPadding, kPadding, -kPadding, -kPadding);
    painter.save();
    painter.setClipRect(inside);
    QTextLayout layout;
    layOut(layout, textWidth());
    painter.setPen(palette().color(QPalette::WindowText));
    // The text is drawn shifted up by the bar's value, clipped to the inside of the padding.
    layout.draw(&painter, QPointF(kPadding, kPadding - bar_->value()));
    painter.restore();
    // Drawn after restore so that the text clip does not cut the ring.
    if (keyboardFocus_.isShownOn(*this)) {
        StateLayer::paintFocusRing(painter, StateShape{QRectF(rect()), 8}, theme_.scheme());
    }
}

void QuestionTextBox::wheelEvent(QWheelEvent* event) {
    // With nothing to scroll, the wheel is ignored so that whatever lies behind gets it.
    if (bar_->maximum() == 0) {
        event->ignore();
        return;
    }
    const QPoint pixels = event->pixelDelta();
    int delta = 0;
    if (!pixels.isNull()) {
        delta = -pixels.y();
    } else {
        // One notch of 120 moves kLinesPerNotch single steps, while touchpad pixels are used as
        // they are; the sign is flipped so that rolling up moves toward the top.
        delta = -event->angleDelta().y() * kLinesPerNotch * bar_->singleStep() / 120;
    }
    const int before = bar_->value();
    bar_->setValue(before + delta);
    // At either end the wheel goes on to whatever lies behind.
    event->setAccepted(bar_->value() != before);
}

void QuestionTextBox::mousePressEvent(QMouseEvent* event) {
    // Drag-scrolling starts only when the text overflows.
    if (event->button() != Qt::LeftButton || bar_->maximum() == 0) {
        QWidget::mousePressEvent(event);
        return;
    }
    dragging_ = true;
    dragStartY_ = static_cast<int>(event->position().y());
    dragStartOffset_ = bar_->value();
    setCursor(Qt::ClosedHandCursor);
    event->accept();
}

void QuestionTextBox::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    // The text follows the pointer: moving down 40 px lowers the offset by 40, and setValue clamps
    // it to the range.
    bar_->setValue(dragStartOffset_ - (static_cast<int>(event->position().y()) - dragStartY_));
    event->accept();
}

void QuestionTextBox::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging_) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    dragging_ = false;
    setCursor(Qt::OpenHandCursor);
    event->accept();
}

void QuestionTextBox::keyPressEvent(QKeyEvent* event) {
    // Any modifier but the keypad's passes the key on, so keys such as Ctrl+Home reach other
    // handlers.
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Up:
        bar_->triggerAction(QAbstractSlider::SliderSingleStepSub);
        break;
    case Qt::Key_Down:
        bar_->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        break;
    case Qt::Key_PageUp:
        bar_->triggerAction(QAbstractSlider::SliderPageStepSub);
        break;
    case Qt::Key_PageDown:
        bar_->triggerAction(QAbstractSlider::SliderPageStepAdd);
        break;
    case Qt::Key_Home:
        bar_->triggerAction(QAbstractSlider::SliderToMinimum);
        break;
    case Qt::Key_End:
        bar_->triggerAction(QAbstractSlider::SliderToMaximum);
        break;
    // Other keys, Tab among them, go to the base class.
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void QuestionTextBox::focusInEvent(QFocusEvent* event) {
    keyboardFocus_.focusIn(*event);
    QWidget::focusInEvent(event);
    update();
}

void QuestionTextBox::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

} // namespace orvanta
