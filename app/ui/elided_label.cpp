#include "app/ui/elided_label.h"

#include <QEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

#include <algorithm>

namespace orvanta {

namespace {
// Enough for a label to say something at its smallest, and a generous line as
// its preferred width; beyond that the layout's stretch decides.
constexpr int kMinimumChars = 6;
constexpr int kPreferredChars = 60;
} // namespace

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setText(text);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QString ElidedLabel::singleLine() const {
    // A line break in a title would otherwise start a second line the fixed
    // height has no room for.
    QString line = text();
    for (QChar& c : line) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t') ||
            c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
            c = QLatin1Char(' ');
        }
    }
    return line;
}

QRect ElidedLabel::textRect() const {
    return contentsRect().adjusted(margin(), margin(), -margin(), -margin());
}

QString ElidedLabel::displayedText() const {
    return fontMetrics().elidedText(singleLine(), Qt::ElideRight, std::max(0, textRect().width()));
}

bool ElidedLabel::isElided() const {
    return fontMetrics().horizontalAdvance(singleLine()) > textRect().width();
}

QSize ElidedLabel::sizeForTextWidth(int width) const {
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right() + 2 * margin(),
            fontMetrics().height() + m.top() + m.bottom() + 2 * margin()};
}

QSize ElidedLabel::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    const int natural = metrics.horizontalAdvance(singleLine());
    return sizeForTextWidth(std::min(natural, kPreferredChars * metrics.averageCharWidth()));
}

QSize ElidedLabel::minimumSizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    const int natural = metrics.horizontalAdvance(singleLine());
    return sizeForTextWidth(std::min(natural, kMinimumChars * metrics.averageCharWidth()));
}

bool ElidedLabel::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        // Only a cut text needs its whole self shown on hover.
        auto* help = static_cast<QHelpEvent*>(event);
        if (isElided()) {
            QToolTip::showText(help->globalPos(), text(), this);
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QLabel::event(event);
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawFrame(&painter);
    const int flags =
        static_cast<int>(QStyle::visualAlignment(layoutDirection(), alignment()).toInt()) |
        Qt::TextSingleLine;
    style()->drawItemText(&painter, textRect(), flags, palette(), isEnabled(), displayedText(),
                          foregroundRole());
}

} // namespace orvanta
