#pragma once

#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

namespace orvanta {

class Theme;

// Paints one question row of the Builder list: the number badge, the text cut
// to two lines, the detail line, and, unless the page is read-only, the edit
// and delete buttons, which it also hit-tests. Painting lays out only the rows
// in view, so the list costs the same for ten questions or ten thousand.
class QuestionRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    enum class Button { None, Edit, Delete };

    static constexpr int kRowHeight = 88; // the divider's pixel included
    static constexpr int kButtonSize = 40;
    static constexpr int kButtonGap = 6;

    QuestionRowDelegate(const Theme& theme, bool readOnly, QObject* parent = nullptr);

    // Where a row's buttons sit, for a row drawn in `row`.
    static QRect buttonRect(const QRect& row, Button button);
    // The button under `point`, None in read-only mode.
    Button buttonAt(const QRect& row, const QPoint& point) const;

    // The pointer moved to `point` over `index`, drawn in `row` (an invalid
    // index when it left the list). True when a button's hover look changed.
    bool pointerMoved(const QModelIndex& index, const QRect& row, const QPoint& point);

    // The row's title as drawn into `width` pixels: at most two lines, the
    // second cut with "…" when the text goes on.
    static QStringList titleLines(const QString& text, const QFont& font, int width);
    static QFont titleFont();
    static QFont detailFont();

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

signals:
    void editRequested(int row);
    void deleteRequested(int row);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    const Theme& theme_;
    bool readOnly_;
    // The button the pointer is over, and the one pressed, for their state layers.
    QPersistentModelIndex hoverRow_;
    Button hover_ = Button::None;
    QPersistentModelIndex pressedRow_;
    Button pressed_ = Button::None;
};

} // namespace orvanta
