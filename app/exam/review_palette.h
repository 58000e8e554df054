#pragma once

#include <QWidget>

#include <cstddef>
#include <functional>
#include <vector>

namespace orvanta {

class ModalDialog;
class Theme;

// One cell per question of the attempt, showing which are answered, flagged and
// on screen; a click, or Return/Space on the keyboard cursor, jumps there. The
// cells are painted in one widget, and only those in view, so an attempt of
// thousands of questions opens at once.
class ReviewPalette final : public QWidget {
    Q_OBJECT

public:
    struct Cell {
        bool answered = false;
        bool flagged = false;
    };
    struct Inputs {
        const Theme& theme;
        std::vector<Cell> cells;
        std::size_t current = 0;
        std::function<void(std::size_t)> onJump;
    };

    static constexpr int kCellWidth = 52;
    static constexpr int kCellHeight = 44;
    static constexpr int kGap = 8;

    explicit ReviewPalette(Inputs inputs, QWidget* parent = nullptr);

    std::size_t cursor() const { return cursor_; }
    int columns() const;
    // The cell under a point of the widget, or the count when there is none.
    std::size_t cellAt(QPoint point) const;
    QRect cellRect(std::size_t index) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void moveCursor(std::ptrdiff_t to);
    void jump(std::size_t index);
    void describeCursor();

    Inputs inputs_;
    std::size_t cursor_ = 0;
};

// The review dialog of a running attempt: a count of what is answered and
// flagged, a legend, and the palette; jumping closes it.
ModalDialog* makeReviewDialog(ReviewPalette::Inputs inputs, QWidget* parent);

} // namespace orvanta
