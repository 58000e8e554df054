#pragma once

#include "app/ui/state_layer.h"

#include <QFont>
#include <QWidget>

class QScrollBar;
class QTextLayout;

namespace orvanta {

class Theme;

// The question's text in a box of a given height that scrolls when the text is longer:
// with the wheel, by dragging the text, with its scroll bar, and from the keyboard (it is
// a stop of the Tab order; the arrows, Page Up/Down, Home and End scroll it). The text is
// plain, wraps (breaking words longer than a line) and never asks for more width.
class QuestionTextBox final : public QWidget {
    Q_OBJECT

public:
    QuestionTextBox(const Theme& theme, const QString& text, QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    void setTextFont(const QFont& font);
    const QFont& textFont() const { return font_; }
    // Lines stand this many times the font's height apart.
    void setLineHeight(double factor);

    // The height the whole text needs at `width` (the box's width), padding included.
    int contentHeightFor(int width) const;
    // The largest height up to `height` that shows whole lines (at least one).
    int wholeLinesHeight(int height) const;
    // The first pixel row of the text shown, 0 at the top.
    int scrollOffset() const;
    int maximumScroll() const;
    void scrollTo(int offset);
    QScrollBar* scrollBar() const { return bar_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Lays the text out at the text width `width` and gives its height.
    qreal layOut(QTextLayout& layout, int width) const;
    int textWidth() const;
    void updateBar();

    const Theme& theme_;
    QString text_;
    QFont font_;
    double lineHeight_ = 1.0;
    QScrollBar* bar_;
    KeyboardFocus keyboardFocus_;
    bool dragging_ = false;
    int dragStartY_ = 0;
    int dragStartOffset_ = 0;
};

} // namespace orvanta
