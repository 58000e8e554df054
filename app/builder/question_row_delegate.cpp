/*
 * Paints each row of the question list: a number badge, up to two title lines with a detail line
 * below them, and, unless read-only, edit and delete icon buttons at the right end. Button
 * geometry comes only from buttonRect, so painting, hit tests, tooltips and clicks all agree on
 * where a button is. pointerMoved keeps the hovered button and row, editorEvent keeps the pressed
 * ones, and paint reads both to shade the circle behind a button. A click counts only when press
 * and release land on the same button of the same row, and it then emits editRequested or
 * deleteRequested with that row number.
 */
#include "app/builder/question_row_delegate.h"

#include "app/builder/builder_question_model.h"
#include "app/ui/icons.h"
#include "app/ui/theme.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>
#include <QToolTip>

#include <algorithm>

namespace orvanta {

namespace {

constexpr int kSidePadding = 20;
constexpr int kBadgeSize = 36;
// Wide enough for a five-digit number in the badge's font.
constexpr int kBadgeColumn = 60;
constexpr int kBadgeGap = 12;
constexpr int kTextGap = 12;
constexpr int kTitleLineHeight = 21;
constexpr int kDetailGap = 4;
constexpr int kDetailHeight = 18;
// Two lines of text never need more than this many characters, however wide
// the row; longer texts are laid out from their start only.
constexpr int kTitleScanLimit = 1500;
constexpr QChar kEllipsis(0x2026);

// Keeps the theme colour but replaces its alpha, for the translucent tints.
QColor withAlpha(std::uint32_t argb, qreal alpha) {
    QColor color = toQColor(argb);
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

// titleLines turns every line break into a line separator; a single painted line shows them as
// spaces.
QString oneLine(QString text) {
    text.replace(QChar::LineSeparator, QLatin1Char(' '));
    return text;
}

} // namespace

QuestionRowDelegate::QuestionRowDelegate(const Theme& theme, bool readOnly, QObject* parent)
    : QStyledItemDelegate(parent), theme_(theme), readOnly_(readOnly) {}

QFont QuestionRowDelegate::titleFont() {
    QFont font(QString::fromLatin1(kTextFontFamily));
    font.setPixelSize(15);
    font.setWeight(QFont::Medium);
    return font;
}

QFont QuestionRowDelegate::detailFont() {
    QFont font(QString::fromLatin1(kTextFontFamily));
    font.setPixelSize(13);
    return font;
}

// Both buttons are kButtonSize squares, centred on the row's height less its one-pixel divider.
// Delete's right edge sits 16 pixels in from the row's right edge, and Edit sits kButtonGap to its
// left.
QRect QuestionRowDelegate::buttonRect(const QRect& row, Button button) {
    const int top = row.top() + (row.height() - 1 - kButtonSize) / 2;
    const int deleteLeft = row.right() - 16 - kButtonSize + 1;
    switch (button) {
    case Button::Delete:
        return {deleteLeft, top, kButtonSize, kButtonSize};
    case Button::Edit:
        return {deleteLeft - kButtonGap - kButtonSize, top, kButtonSize, kButtonSize};
    case Button::None:
        break;
    }
    // Button::None has no area: an empty rect, which contains no point.
    return {};
}

QuestionRowDelegate::Button QuestionRowDelegate::buttonAt(const QRect& row,
                                                          const QPoint& point) const {
    // Read-only rows have no buttons, so nothing can be hit.
    if (readOnly_) {
        return Button::None;
    }
    for (const Button button : {Button::Edit, Button::Delete}) {
        if (buttonRect(row, button).contains(point)) {
            return button;
        }
    }
    return Button::None;
}

bool QuestionRowDelegate::pointerMoved(const QModelIndex& index, const QRect& row,
                                       const QPoint& point) {
    // Hover is kept only over a button; anywhere else the row stays a null index. Moving across a
    // row away from the buttons therefore reports no change. The result is true only when the
    // hovered button or row changed, telling the caller a repaint is due.
    const Button over = index.isValid() ? buttonAt(row, point) : Button::None;
    const QPersistentModelIndex overRow =
        over == Button::None ? QPersistentModelIndex() : QPersistentModelIndex(index);
    if (over == hover_ && overRow == hoverRow_) {
        return false;
    }
    hover_ = over;
    hoverRow_ = overRow;
    return true;
}

QStringList QuestionRowDelegate::titleLines(const QString& text, const QFont& font, int width) {
    if (width <= 0 || text.isEmpty()) {
        return {};
    }
    // Only the first kTitleScanLimit characters are laid out; cutShort remembers the dropped rest
    // so the title still ends in an ellipsis.
    QString shown = text.left(kTitleScanLimit);
    const bool cutShort = shown.size() < text.size();
    // "\r\n" must be replaced first so it becomes one break rather than two; line separators make
    // QTextLayout break the line there.
    shown.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    shown.replace(QLatin1Char('\r'), QChar::LineSeparator);

    QTextLayout layout(shown, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    int secondStart = 0;
    // At most two lines are made, each wrapped to the width; secondStart records where the second
    // one begins.
    for (int i = 0; i < 2; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(width);
        if (i == 1) {
            secondStart = line.textStart();
        }
        lines << oneLine(shown.mid(line.textStart(), line.textLength())).trimmed();
    }
    // More text exists when the scan limit cut it off or when a third line can still be made.
    const bool more = cutShort || layout.createLine().isValid();
    layout.endLayout();

    if (more && lines.size() == 2) {
        // The second line runs on into the rest of the text, cut where it no longer fits.
        const QFontMetrics metrics(font);
        // The second line is redone from its start through the rest of the text, joined onto one
        // line and elided. If that rest happens to fit, there is no ellipsis, so one is added to
        // the line. Example: "Alpha\nBeta\nGamma" on a wide row gives "Alpha", then "Beta Gamma",
        // which fits, so the line becomes "Beta…".
        QString rest =
            metrics.elidedText(oneLine(shown.mid(secondStart)).trimmed(), Qt::ElideRight, width);
        if (!rest.endsWith(kEllipsis)) {
            rest = metrics.elidedText(lines[1] + kEllipsis, Qt::ElideRight, width);
        }
        lines[1] = rest;
    }
    return lines;
}

void QuestionRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    const ColorScheme& scheme = theme_.scheme();
    const QRect row = option.rect;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    // The bottom pixel of the row is left out; the divider goes there.
    const QRect body(row.left(), row.top(), row.width(), row.height() - 1);
    // A selected row shows the selection tint instead of the hover tint.
    if (option.state & QStyle::State_Selected) {
        painter->fillRect(body, withAlpha(scheme.primary, 0.14));
    } else if (option.state & QStyle::State_MouseOver) {
        painter->fillRect(body, withAlpha(scheme.onSurface, 0.04));
    }
    // The keyboard's row keeps a ring, selected or not.
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(toQColor(scheme.primary), 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(body.adjusted(1, 1, -1, -1));
    }

    // The number badge: a circle for short numbers, a pill up to five digits.
    QFont badgeFont(QString::fromLatin1(kTextFontFamily));
    badgeFont.setPixelSize(14);
    badgeFont.setWeight(QFont::Bold);
    const QFontMetrics badgeMetrics(badgeFont);
    const QString number =
        QString::number(index.data(BuilderQuestionModel::BadgeRole).toLongLong());
    // The text width plus 16 pixels, kept between kBadgeSize and kBadgeColumn. A number 14 pixels
    // wide gives 30, raised to 36 for a circle; a very wide one stops at 60.
    const int pillWidth =
        std::clamp(badgeMetrics.horizontalAdvance(number) + 16, kBadgeSize, kBadgeColumn);
    const QRect column(row.left() + kSidePadding, body.top() + (body.height() - kBadgeSize) / 2,
                       kBadgeColumn, kBadgeSize);
    // The badge is centred in a fixed column, so titles line up however many digits the number
    // has.
    const QRect badge(column.left() + (kBadgeColumn - pillWidth) / 2, column.top(), pillWidth,
                      kBadgeSize);
    painter->setPen(Qt::NoPen);
    painter->setBrush(toQColor(scheme.primaryContainer));
    // A corner radius of half the height gives round ends: a circle at the smallest width, a pill
    // beyond it.
    painter->drawRoundedRect(badge, kBadgeSize / 2.0, kBadgeSize / 2.0);
    painter->setFont(badgeFont);
    painter->setPen(toQColor(scheme.onPrimaryContainer));
    // Four pixels are kept clear on each side; numbers too wide for the pill end in an ellipsis.
    painter->drawText(badge, Qt::AlignCenter,
                      badgeMetrics.elidedText(number, Qt::ElideRight, badge.width() - 8));

    // Title and detail line, between the badge and the buttons.
    const int textLeft = column.right() + 1 + kBadgeGap;
    // Text stops kTextGap short of the Edit button, or kSidePadding from the edge when read-only.
    const int textRight =
        readOnly_ ? row.right() - kSidePadding : buttonRect(row, Button::Edit).left() - kTextGap;
    const int textWidth = textRight - textLeft;
    // On rows too narrow for text, only the badge and buttons are painted.
    if (textWidth > 0) {
        const QFont title = titleFont();
        const QStringList lines =
            titleLines(index.data(Qt::DisplayRole).toString(), title, textWidth);
        // The title and the detail line sit together in the middle of the row.
        const auto titleLineCount = static_cast<int>(lines.size());
        // With two title lines the block is 2 × 21 + 4 + 18 = 64 pixels tall; with one, 43.
        const int blockHeight = titleLineCount * kTitleLineHeight + kDetailGap + kDetailHeight;
        int y = body.top() + (body.height() - blockHeight) / 2;
        painter->setFont(title);
        painter->setPen(toQColor(scheme.onSurface));
        for (const QString& line : lines) {
            painter->drawText(QRect(textLeft, y, textWidth, kTitleLineHeight),
                              Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
            y += kTitleLineHeight;
        }
        y += kDetailGap;
        const QFont detail = detailFont();
        painter->setFont(detail);
        painter->setPen(toQColor(scheme.onSurfaceVariant));
        // The detail is cut to one line with an ellipsis at the right.
        const QString detailText = QFontMetrics(detail).elidedText(
            index.data(BuilderQuestionModel::DetailRole).toString(), Qt::ElideRight, textWidth);
        painter->drawText(QRect(textLeft, y, textWidth, kDetailHeight),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, detailText);
    }

    if (!readOnly_) {
        QFont iconFont(QString::fromLatin1(kIconFontFamily));
        iconFont.setPixelSize(22);
        painter->setFont(iconFont);
        for (const auto& [button, code] :
             {std::pair{Button::Edit, glyph::kPencil}, std::pair{Button::Delete, glyph::kDelete}}) {
            const QRect rect = buttonRect(row, button);
            // The press and hover shading apply only to the row they were recorded on; a press
            // shades darker than a hover.
            const bool pressed = pressed_ == button && pressedRow_ == index;
            const bool hovered = hover_ == button && hoverRow_ == index;
            if (pressed || hovered) {
                painter->setPen(Qt::NoPen);
                painter->setBrush(withAlpha(scheme.onSurfaceVariant, pressed ? 0.12 : 0.08));
                painter->drawEllipse(rect);
            }
            painter->setPen(toQColor(scheme.onSurfaceVariant));
            painter->drawText(rect, Qt::AlignCenter, glyphText(code));
        }
    }

    // A thin divider under every row but the last.
    if (index.row() + 1 < index.model()->rowCount()) {
        painter->fillRect(QRect(row.left(), row.bottom(), row.width(), 1),
                          toQColor(scheme.outlineVariant));
    }
    painter->restore();
}

QSize QuestionRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    // Every row has the same height; width 0 leaves the width to the view.
    return {0, kRowHeight};
}

bool QuestionRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                    const QStyleOptionViewItem& option, const QModelIndex& index) {
    // Over a button the tooltip names it and is tied to the button's rect. Anywhere else any open
    // tooltip is hidden, and the event is still taken, so the base class never shows a tooltip for
    // the row.
    if (event->type() == QEvent::ToolTip) {
        switch (buttonAt(option.rect, event->pos())) {
        case Button::Edit:
            QToolTip::showText(event->globalPos(), QStringLiteral("Edit"), view->viewport(),
                               buttonRect(option.rect, Button::Edit));
            return true;
        case Button::Delete:
            QToolTip::showText(event->globalPos(), QStringLiteral("Delete"), view->viewport(),
                               buttonRect(option.rect, Button::Delete));
            return true;
        case Button::None:
            QToolTip::hideText();
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

bool QuestionRowDelegate::editorEvent(QEvent* event, QAbstractItemModel*,
                                      const QStyleOptionViewItem& option,
                                      const QModelIndex& index) {
    // A press or double click on a button is taken and recorded; anywhere else it is left to the
    // view.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const Button over = buttonAt(option.rect, mouse->pos());
        if (mouse->button() != Qt::LeftButton || over == Button::None) {
            return false;
        }
        pressed_ = over;
        pressedRow_ = index;
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The press is cleared before anything else, so a release always ends it. A release away
        // from the pressed button, or on another row, emits nothing but is still taken when a
        // press was held, so the abandoned click does not reach the view.
        const Button was = pressed_;
        const bool sameRow = pressedRow_ == index;
        pressed_ = Button::None;
        pressedRow_ = QPersistentModelIndex();
        if (was == Button::None || !sameRow || buttonAt(option.rect, mouse->pos()) != was) {
            return was != Button::None;
        }
        if (was == Button::Edit) {
            emit editRequested(index.row());
        } else {
            emit deleteRequested(index.row());
        }
        return true;
    }
    default:
        return false;
    }
}

} // namespace orvanta
