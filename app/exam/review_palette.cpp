/*
 * Draws one rounded cell per question inside a single widget, in as many columns of fixed-size
 * cells as the width allows, and jumps to a question on a click or on Return/Space at the keyboard
 * cursor by calling `onJump`. columns(), cellRect() and cellAt() share one grid arithmetic, so
 * painting, hit testing and the cursor's repaint rectangles always agree. heightForWidth() tells
 * layouts the height, and resizeEvent pins it as the minimum height, so a surrounding scroll area
 * scrolls rather than squeezing the grid. makeReviewDialog puts the palette under a count line and
 * a legend in a ModalDialog, and wraps `onJump` so that the dialog is accepted before the jump.
 */
#include "app/exam/review_palette.h"

#include "app/ui/flow_layout.h"
#include "app/ui/modal_dialog.h"
#include "app/ui/page_parts.h"
#include "app/ui/theme.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace orvanta {

namespace {

// Space around the grid on all four sides; every grid formula subtracts it before dividing by a
// cell's pitch.
constexpr int kMargin = 4;
// Rows of cells the dialog shows before it scrolls.
constexpr int kVisibleRows = 8;

// One cell. Answered cells are filled and carry a check mark, flagged ones a
// flag in their corner, the current one a thick frame and a bar under its
// number: each state has a shape of its own besides its colour.
void paintCell(QPainter& p, const QRectF& r, const QString& number, ReviewPalette::Cell cell,
               bool current, const ColorScheme& scheme) {
    const QColor primary = toQColor(scheme.primary);
    const QColor onPrimary = toQColor(scheme.onPrimary);
    const QColor outline = toQColor(scheme.outline);
    const QColor flag(0xE6, 0x51, 0x00);
    // The current cell gets a 3 px frame in the text colour, the others a 1 px outline.
    p.setPen(QPen(current ? toQColor(scheme.onSurface) : outline, current ? 3.0 : 1.0));
    p.setBrush(cell.answered ? primary : QColor(Qt::white));
    // Inset by half the thickest pen (3 / 2 = 1.5) so the current cell's frame stays inside `r`
    // and is not clipped where cells or the widget's edge meet.
    const QRectF box = r.adjusted(1.5, 1.5, -1.5, -1.5);
    p.drawRoundedRect(box, 8, 8);

    // On a filled (answered) cell the number and the bar use the colour meant for text on the
    // primary fill.
    const QColor ink = cell.answered ? onPrimary : toQColor(scheme.onSurface);
    p.setPen(ink);
    QFont font = p.font();
    font.setPixelSize(14);
    font.setBold(current);
    p.setFont(font);
    p.drawText(box, Qt::AlignCenter, number);
    if (current) {
        const QFontMetricsF metrics(font);
        const double width = metrics.horizontalAdvance(number);
        // Half the ascent below the centre lies near the baseline of the centred number, so the
        // bar sits 3 px under the digits and is exactly as wide as they are.
        const double y = box.center().y() + metrics.ascent() / 2 + 3;
        p.fillRect(QRectF(box.center().x() - width / 2, y, width, 2), ink);
    }
    if (cell.answered) {
        // A check mark in the lower left corner.
        QPainterPath tick;
        // The tick's points are fixed offsets from the box's lower left corner, so it keeps its
        // size on the smaller legend swatches too.
        tick.moveTo(box.left() + 5, box.bottom() - 9);
        tick.lineTo(box.left() + 8, box.bottom() - 6);
        tick.lineTo(box.left() + 14, box.bottom() - 13);
        p.setPen(QPen(onPrimary, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
    }
    if (cell.flagged) {
        // A pennant on a pole in the upper right corner, with a white edge so it
        // shows on a filled cell too.
        const double x = box.right() - 14;
        const double y = box.top() + 4;
        QPainterPath pennant;
        pennant.moveTo(x, y);
        pennant.lineTo(x + 10, y + 4);
        pennant.lineTo(x, y + 8);
        pennant.closeSubpath();
        p.setPen(QPen(Qt::white, 1.0));
        p.setBrush(flag);
        p.drawPath(pennant);
        p.setPen(QPen(flag, 1.5));
        p.drawLine(QPointF(x, y), QPointF(x, y + 13));
    }
}

// A sample cell beside its meaning, for the legend.
class LegendSwatch final : public QWidget {
public:
    LegendSwatch(const Theme& theme, ReviewPalette::Cell cell, bool current)
        : theme_(theme), cell_(cell), current_(current) {
        // 40 by 34 px, smaller than a palette cell; paintCell fills `rect()`, so only the box
        // shrinks while the marks keep their pixel offsets.
        setFixedSize(ReviewPalette::kCellWidth - 12, ReviewPalette::kCellHeight - 10);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Any sample number would do; each swatch shows the same one so that only the state
        // differs between them.
        paintCell(p, rect(), QStringLiteral("7"), cell_, current_, theme_.scheme());
    }

private:
    const Theme& theme_;
    ReviewPalette::Cell cell_;
    bool current_;
};

// The index is zero-based and shown one-based: index 4, answered and flagged, gives "Question 5:
// answered, flagged".
QString cellDescription(std::size_t index, ReviewPalette::Cell cell, bool current) {
    QString text =
        QStringLiteral("Question %1: %2")
            .arg(index + 1)
            .arg(cell.answered ? QStringLiteral("answered") : QStringLiteral("not answered"));
    if (cell.flagged) {
        text += QStringLiteral(", flagged");
    }
    if (current) {
        text += QStringLiteral(", current");
    }
    return text;
}

} // namespace

ReviewPalette::ReviewPalette(Inputs inputs, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)) {
    setObjectName(QStringLiteral("reviewPalette"));
    setAccessibleName(QStringLiteral("Question palette"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // An out-of-range `current` is clamped to the last cell; the ternary keeps `size() - 1` from
    // wrapping round on an empty list, which leaves the cursor at 0, equal to the size, so nothing
    // is described or ringed.
    cursor_ = std::min(inputs_.current, inputs_.cells.empty() ? 0 : inputs_.cells.size() - 1);
    describeCursor();
}

int ReviewPalette::columns() const {
    // One gap is added back because the last column has none after it: at 608 px, (608 - 8 + 8) /
    // 60 = 10 columns. A widget narrower than one cell still gets one column.
    return std::max(1, (width() - 2 * kMargin + kGap) / (kCellWidth + kGap));
}

int ReviewPalette::heightForWidth(int width) const {
    // The same column formula as columns(), but for a width the widget may not have yet.
    const int columns = std::max(1, (width - 2 * kMargin + kGap) / (kCellWidth + kGap));
    const auto count = static_cast<int>(inputs_.cells.size());
    // Ceiling division: 23 cells in 10 columns need 3 rows.
    const int rows = (count + columns - 1) / columns;
    // The trailing gap under the last row is dropped; with no cells, max keeps the height at just
    // the two margins, 8 px.
    return 2 * kMargin + std::max(0, rows * (kCellHeight + kGap) - kGap);
}

QSize ReviewPalette::sizeHint() const {
    // Ten columns: 8 + 10 * 60 - 8 = 600 px.
    const int width = 2 * kMargin + 10 * (kCellWidth + kGap) - kGap;
    return {width, heightForWidth(width)};
}

QRect ReviewPalette::cellRect(std::size_t index) const {
    const auto i = static_cast<int>(index);
    const int n = columns();
    // Cells run row by row: with 10 columns, index 13 is column 3 of row 1, at x = 4 + 3 * 60 =
    // 184, y = 4 + 52 = 56.
    return {kMargin + (i % n) * (kCellWidth + kGap), kMargin + (i / n) * (kCellHeight + kGap),
            kCellWidth, kCellHeight};
}

std::size_t ReviewPalette::cellAt(QPoint point) const {
    const int x = point.x() - kMargin;
    const int y = point.y() - kMargin;
    // Negative coordinates are rejected before `%`, which would give a negative remainder for
    // them; points in a gap or a margin hit no cell.
    if (x < 0 || y < 0 || x % (kCellWidth + kGap) >= kCellWidth ||
        y % (kCellHeight + kGap) >= kCellHeight) {
        return inputs_.cells.size();
    }
    const int column = x / (kCellWidth + kGap);
    // Without this check a point right of the last column would count as a cell of the next row.
    if (column >= columns()) {
        return inputs_.cells.size();
    }
    const auto index = static_cast<std::size_t>((y / (kCellHeight + kGap)) * columns() + column);
    // A point in an empty place of the last, partial row gives an index past the end and is
    // clamped to the count: 23 cells, row 2, column 5 gives 25, returned as 23.
    return std::min(index, inputs_.cells.size());
}

void ReviewPalette::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& scheme = inputs_.theme.scheme();
    const int n = columns();
    const int rowHeight = kCellHeight + kGap;
    const QRect dirty = event->rect();
    // Only the rows the dirty rectangle touches are painted, which keeps thousands of cells cheap:
    // a dirty top of 120 gives (120 - 4) / 52 = row 2.
    const int firstRow = std::max(0, (dirty.top() - kMargin) / rowHeight);
    const int lastRow = std::max(0, (dirty.bottom() - kMargin) / rowHeight);
    const std::size_t begin = static_cast<std::size_t>(firstRow) * static_cast<std::size_t>(n);
    const std::size_t end = std::min(inputs_.cells.size(), static_cast<std::size_t>(lastRow + 1) *
                                                               static_cast<std::size_t>(n));
    for (std::size_t i = begin; i < end; ++i) {
        const QRect r = cellRect(i);
        paintCell(p, r, QString::number(i + 1), inputs_.cells[i], i == inputs_.current, scheme);
    }
    // The focus ring shows only while the palette has the focus and the cursor is on a real cell.
    if (hasFocus() && cursor_ < inputs_.cells.size()) {
        // The keyboard cursor: a ring outside the cell, apart from the current frame.
        p.setPen(QPen(toQColor(scheme.primary), 2.0, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        // The ring is 3 px outside the cell with a 2 px pen, so it reaches 4 px out, the amount
        // moveCursor and the focus handlers repaint around a cell.
        p.drawRoundedRect(QRectF(cellRect(cursor_)).adjusted(-3, -3, 3, 3), 10, 10);
    }
}

void ReviewPalette::mousePressEvent(QMouseEvent* event) {
    // Other buttons go to the base class so a parent can still see them.
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const std::size_t index = cellAt(event->position().toPoint());
    if (index < inputs_.cells.size()) {
        // The cursor moves to the clicked cell without a repaint of its own before the jump.
        cursor_ = index;
        jump(index);
    }
}

void ReviewPalette::keyPressEvent(QKeyEvent* event) {
    // Signed, so that moving left or up from the first cells can go below zero and be clamped in
    // moveCursor.
    const auto at = static_cast<std::ptrdiff_t>(cursor_);
    const std::ptrdiff_t n = columns();
    // Inside a scroll area a page is what its viewport shows.
    const int shown = parentWidget() != nullptr ? parentWidget()->height() : height();
    // A page is whole rows that fit in the visible height, at least one: a 420 px viewport holds
    // 420 / 52 = 8 rows, so 80 cells at 10 columns.
    const std::ptrdiff_t page = n * std::max(1, shown / (kCellHeight + kGap));
    switch (event->key()) {
    case Qt::Key_Left:
        moveCursor(at - 1);
        break;
    case Qt::Key_Right:
        moveCursor(at + 1);
        break;
    case Qt::Key_Up:
        moveCursor(at - n);
        break;
    case Qt::Key_Down:
        moveCursor(at + n);
        break;
    case Qt::Key_PageUp:
        moveCursor(at - page);
        break;
    case Qt::Key_PageDown:
        moveCursor(at + page);
        break;
    case Qt::Key_Home:
        moveCursor(0);
        break;
    case Qt::Key_End:
        moveCursor(static_cast<std::ptrdiff_t>(inputs_.cells.size()) - 1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // A held Return or Space jumps only once.
        if (!event->isAutoRepeat()) {
            jump(cursor_);
        }
        break;
    default:
        // Unhandled keys return before `accept()` so they can still reach a parent.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void ReviewPalette::moveCursor(std::ptrdiff_t to) {
    if (inputs_.cells.empty()) {
        return;
    }
    const auto last = static_cast<std::ptrdiff_t>(inputs_.cells.size()) - 1;
    const auto next = static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(to, 0, last));
    // Moving to the cell the cursor is already on repaints and announces nothing.
    if (next == cursor_) {
        return;
    }
    // The old rectangle is taken before the cursor changes, so both the old and the new ring areas
    // get repainted.
    const QRect old = cellRect(cursor_).adjusted(-4, -4, 4, 4);
    cursor_ = next;
    update(old);
    update(cellRect(cursor_).adjusted(-4, -4, 4, 4));
    // Inside a scroll area the cursor stays in view.
    if (parentWidget() != nullptr) {
        // When the palette is a scroll area's widget, its parent is the viewport and the
        // viewport's parent is the QScrollArea.
        if (auto* scroll = qobject_cast<QScrollArea*>(parentWidget()->parentWidget())) {
            const QRect r = cellRect(cursor_);
            scroll->ensureVisible(r.center().x(), r.center().y(), r.width() / 2 + kGap,
                                  r.height() / 2 + kGap);
        }
    }
    describeCursor();
}

// Out-of-range indexes and an empty callback do nothing, so a click on an empty palette cannot
// reach `onJump`.
void ReviewPalette::jump(std::size_t index) {
    if (index < inputs_.cells.size() && inputs_.onJump) {
        inputs_.onJump(index);
    }
}

void ReviewPalette::describeCursor() {
    if (cursor_ < inputs_.cells.size()) {
        setAccessibleDescription(
            cellDescription(cursor_, inputs_.cells[cursor_], cursor_ == inputs_.current));
        // The tooltip repeats the accessible description of the cell under the cursor.
        setToolTip(accessibleDescription());
    }
}

void ReviewPalette::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The minimum height follows the width, so when fewer columns fit, the grid grows taller and a
    // scroll area scrolls it; it is only set when it changes, to avoid needless relayouts.
    const int wanted = heightForWidth(width());
    if (minimumHeight() != wanted) {
        setMinimumHeight(wanted);
    }
}

void ReviewPalette::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // Repaints just around the cursor so the focus ring appears; focusOutEvent does the same to
    // remove it.
    update(cellRect(cursor_).adjusted(-4, -4, 4, 4));
}

void ReviewPalette::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update(cellRect(cursor_).adjusted(-4, -4, 4, 4));
}

ModalDialog* makeReviewDialog(ReviewPalette::Inputs inputs, QWidget* parent) {
    const Theme& theme = inputs.theme;
    auto* dialog = new ModalDialog(theme, QStringLiteral("Review questions"), parent);
    dialog->setObjectName(QStringLiteral("reviewDialog"));
    dialog->addCloseButton();

    std::size_t answered = 0;
    std::size_t flagged = 0;
    // Counted before `inputs` is moved into the palette; `answered` can never exceed `total`, so
    // the unanswered count cannot wrap.
    for (const ReviewPalette::Cell& cell : inputs.cells) {
        answered += cell.answered ? 1 : 0;
        flagged += cell.flagged ? 1 : 0;
    }
    const std::size_t total = inputs.cells.size();

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // For example 23 questions, 15 answered and 2 flagged read "15 of 23 answered • 8 unanswered •
    // 2 flagged".
    QLabel* counts = plainTextLabel(QStringLiteral("%1 of %2 answered • %3 unanswered • %4 flagged")
                                        .arg(answered)
                                        .arg(total)
                                        .arg(total - answered)
                                        .arg(flagged),
                                    content);
    counts->setObjectName(QStringLiteral("reviewCounts"));
    counts->setWordWrap(true);
    column->addWidget(counts);

    // The legend wraps rather than widening the dialog.
    auto* legendBox = new QWidget(content);
    auto* legend = new FlowLayout(16, 8, legendBox);
    legend->setContentsMargins(0, 0, 0, 0);
    // Captures by reference; it is only called right below, while those locals live.
    const auto addLegend = [&](ReviewPalette::Cell cell, bool current, const QString& text) {
        auto* item = new QWidget(legendBox);
        auto* row = new QHBoxLayout(item);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        row->addWidget(new LegendSwatch(theme, cell, current));
        row->addWidget(plainTextLabel(text, item));
        legend->addWidget(item);
    };
    // Each swatch shows exactly one state, the last one only the current frame.
    addLegend({true, false}, false, QStringLiteral("Answered"));
    addLegend({false, false}, false, QStringLiteral("Not answered"));
    addLegend({false, true}, false, QStringLiteral("Flagged"));
    addLegend({false, false}, true, QStringLiteral("Current"));
    column->addWidget(legendBox);

    // The caller's callback is taken out first, because `inputs` is moved into the palette; the
    // wrapper closes the dialog before the jump runs.
    const std::function<void(std::size_t)> onJump = std::move(inputs.onJump);
    inputs.onJump = [dialog, onJump](std::size_t index) {
        dialog->accept();
        if (onJump) {
            onJump(index);
        }
    };
    auto* palette = new ReviewPalette(std::move(inputs));
    QScrollArea* scroll = transparentScrollArea(palette, nullptr);
    scroll->setObjectName(QStringLiteral("reviewScroll"));
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Assumes the 10 columns of the palette's size hint: 23 questions give 3 rows, 500 give the
    // cap of 8, and an empty exam still gets a row.
    const int rowsShown = std::min<int>(kVisibleRows, static_cast<int>((total + 9) / 10));
    scroll->setFixedHeight(2 * kMargin + std::max(1, rowsShown) *
                                             (ReviewPalette::kCellHeight + ReviewPalette::kGap));
    column->addWidget(scroll);
    dialog->setMaximumSurfaceSize(QSize(720, 4000));
    dialog->setContent(content);
    // Focus given to the dialog lands on the palette, so the arrows work at once.
    dialog->setFocusProxy(palette);
    palette->setFocus(Qt::OtherFocusReason);
    // The current question is in view when the dialog opens.
    QMetaObject::invokeMethod(
        scroll,
        [scroll, palette] {
            const QRect r = palette->cellRect(palette->cursor());
            scroll->ensureVisible(r.center().x(), r.center().y(), 0, r.height());
        },
        Qt::QueuedConnection);
    return dialog;
}

} // namespace orvanta
