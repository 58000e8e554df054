/*
 * Implements a wrapping row layout on QLayout that owns its items in insertion order. One routine,
 * arrange, both measures and places them: heightForWidth calls it on a zero-height rectangle only
 * to measure, and setGeometry calls it to place each item at its size hint. sizeHint assumes a
 * single row, and minimumSize the largest single item.
 */
#include "app/ui/flow_layout.h"

#include <QWidget>

#include <algorithm>

namespace orvanta {

FlowLayout::FlowLayout(int horizontalSpacing, int verticalSpacing, QWidget* parent)
    : QLayout(parent), horizontalSpacing_(horizontalSpacing), verticalSpacing_(verticalSpacing) {
    setContentsMargins(0, 0, 0, 0);
}

// The layout owns its items; takeAt returns null once the list is empty, which ends the loop.
FlowLayout::~FlowLayout() {
    while (QLayoutItem* item = takeAt(0)) {
        delete item;
    }
}

void FlowLayout::addItem(QLayoutItem* item) {
    items_.append(item);
}

QLayoutItem* FlowLayout::itemAt(int index) const {
    return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index) {
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

int FlowLayout::heightForWidth(int width) const {
    return arrange(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::sizeHint() const {
    // Preferred: everything on one row.
    int width = 0;
    int height = 0;
    for (const QLayoutItem* item : items_) {
        const QSize hint = item->sizeHint();
        width += hint.width() + (width > 0 ? horizontalSpacing_ : 0);
        height = std::max(height, hint.height());
    }
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

// The smallest size is the largest minimum of any one item, since a row may hold a single item.
QSize FlowLayout::minimumSize() const {
    QSize size;
    for (const QLayoutItem* item : items_) {
        size = size.expandedTo(item->minimumSize());
    }
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

// Returns the height used, bottom margin included. The first item of a row is always taken even if
// wider than the area, so the loop always advances. Example: width 100, spacing 8, hints 40, 40,
// 40 give a first row of 40+8+40=88; the third would need 136, so it wraps.
int FlowLayout::arrange(const QRect& rect, bool apply) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    int y = area.y();
    int index = 0;
    const int total = static_cast<int>(items_.size());
    while (index < total) {
        // Gather one row, then place it centred.
        int rowWidth = 0;
        int rowHeight = 0;
        int end = index;
        while (end < total) {
            const QSize hint = items_.at(end)->sizeHint();
            const int next = rowWidth + (end > index ? horizontalSpacing_ : 0) + hint.width();
            if (end > index && next > area.width()) {
                break;
            }
            rowWidth = next;
            rowHeight = std::max(rowHeight, hint.height());
            ++end;
        }
        if (apply) {
            int x = area.x() + std::max(0, (area.width() - rowWidth) / 2);
            for (int i = index; i < end; ++i) {
                QLayoutItem* item = items_.at(i);
                const QSize hint = item->sizeHint();
                item->setGeometry(QRect(QPoint(x, y + (rowHeight - hint.height()) / 2), hint));
                x += hint.width() + horizontalSpacing_;
            }
        }
        // Vertical spacing goes only between rows, never after the last.
        y += rowHeight + (end < total ? verticalSpacing_ : 0);
        index = end;
    }
    return y - rect.y() + contentsMargins().bottom();
}

} // namespace orvanta
