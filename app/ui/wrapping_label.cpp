/*
 * Draws plain text wrapped to the label's width, breaking inside a word when the word is longer
 * than the line, and can cap the text at a number of lines with the last one elided. layOut is the
 * one place that turns the text and a width into a QTextLayout and a height. heightForWidth,
 * lineCount, isElided and paintEvent all call it, so their line breaks agree, and heightForWidth
 * keeps its last answer keyed on text, font, margins and width.
 */
#include "app/ui/wrapping_label.h"

#include <QPainter>
#include <QStyle>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace orvanta {

namespace {
// The narrowest the label asks for, and the line length it prefers.
constexpr int kMinimumChars = 8;
// sizeHint caps its width here; with an average character width of 7 px a long line asks for 420
// px plus margins.
constexpr int kPreferredChars = 60;
} // namespace

WrappingLabel::WrappingLabel(const QString& text, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setText(text);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QMargins WrappingLabel::textMargins() const {
    // QLabel's margin() is added on every side, the same inset that paintEvent and isElided take
    // off contentsRect().
    return contentsMargins() + QMargins(margin(), margin(), margin(), margin());
}

qreal WrappingLabel::layOut(QTextLayout& layout, int textWidth) const {
    QString shown = text();
    // QTextLayout breaks lines only at its own separator.
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    layout.setText(shown);
    layout.setFont(font());
    QTextOption option(QStyle::visualAlignment(layoutDirection(), alignment()));
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    const qreal leading = fontMetrics().leading();
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // A zero or negative width from a squeezed layout is clamped to 1 before it reaches
        // setLineWidth.
        line.setLineWidth(std::max(1, textWidth));
        // Each line sits below the previous one by the leading plus that line's height; with
        // height 15 and leading 1, lines start at y 1, 17 and 33.
        height += leading;
        line.setPosition(QPointF(0, height));
        // Lines past the last shown one are laid out (so that lineCount() knows of
        // them) but take no height.
        if (maximumLines_ == 0 || layout.lineCount() <= maximumLines_) {
            height += line.height();
        }
    }
    layout.endLayout();
    // The answer is never below one line of the font, even when no line took any height.
    return std::max(height, static_cast<qreal>(fontMetrics().height()));
}

int WrappingLabel::lineCount(int textWidth) const {
    QTextLayout layout;
    layOut(layout, textWidth);
    return layout.lineCount();
}

void WrappingLabel::setMaximumLineCount(int lines) {
    maximumLines_ = std::max(0, lines);
    // No real width is -1, so the next heightForWidth lays out again; the cap changes the height
    // but is not one of the cache's keys.
    heightCache_.width = -1;
    updateGeometry();
    update();
}

bool WrappingLabel::isElided() const {
    const QRect area =
        contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
    return maximumLines_ > 0 && lineCount(area.width()) > maximumLines_;
}

bool WrappingLabel::hasHeightForWidth() const {
    return true;
}

int WrappingLabel::heightForWidth(int width) const {
    HeightCache& cache = heightCache_;
    const QMargins m = textMargins();
    if (cache.width != width || cache.margins != m || cache.font != font() ||
        cache.text != text()) {
        QTextLayout layout;
        // The height is rounded up before the margins are added; width 300 with 4 px margins lays
        // out at 292, and 47.2 becomes 48 + 8 = 56.
        cache = {text(), font(), m, width,
                 static_cast<int>(std::ceil(layOut(layout, width - m.left() - m.right()))) +
                     m.top() + m.bottom()};
    }
    return cache.height;
}

QSize WrappingLabel::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    const QMargins m = textMargins();
    int natural = 0;
    // The natural width is the widest hard line left unwrapped.
    for (const QString& line : text().split(QLatin1Char('\n'))) {
        natural = std::max(natural, metrics.horizontalAdvance(line));
    }
    const int width =
        std::min(natural, kPreferredChars * metrics.averageCharWidth()) + m.left() + m.right();
    return {width, heightForWidth(width)};
}

QSize WrappingLabel::minimumSizeHint() const {
    const QMargins m = textMargins();
    const int width = kMinimumChars * fontMetrics().averageCharWidth() + m.left() + m.right();
    // A short text such as "OK" asks for no more than its own width; the minimum height is one
    // line.
    return {std::min(width, sizeHint().width()), fontMetrics().height() + m.top() + m.bottom()};
}

void WrappingLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area =
        contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
    QTextLayout layout;
    layOut(layout, area.width());
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    // Without a cap, or when the text fits within it, the layout is drawn whole.
    if (maximumLines_ == 0 || layout.lineCount() <= maximumLines_) {
        layout.draw(&painter, area.topLeft());
        return;
    }
    // Every line before the last shown one is drawn as laid out.
    for (int i = 0; i + 1 < maximumLines_; ++i) {
        layout.lineAt(i).draw(&painter, area.topLeft());
    }
    // The last shown line holds the rest of the text on one line, cut with "…".
    const QTextLine last = layout.lineAt(maximumLines_ - 1);
    QString rest = layout.text().mid(last.textStart());
    rest.replace(QChar::LineSeparator, QLatin1Char(' '));
    // The elided text is drawn on the last line's baseline, its y plus its ascent.
    const QString shown = fontMetrics().elidedText(rest, Qt::ElideRight, area.width());
    painter.drawText(QPointF(area.left(), area.top() + last.y() + last.ascent()), shown);
}

} // namespace orvanta
