#pragma once

#include <QLabel>

class QTextLayout;

namespace orvanta {

// Plain text from users or files over as many lines as its width needs. Unlike
// a word-wrapped QLabel it also breaks a word longer than the line, so neither
// its minimum width nor the window's grows with the text. text() stays the
// text as set.
class WrappingLabel final : public QLabel {
    Q_OBJECT

public:
    explicit WrappingLabel(const QString& text = QString(), QWidget* parent = nullptr);

    // The text's lines at the given width of the text itself.
    int lineCount(int textWidth) const;

    // At most this many lines show; the last one ends in "…" when text is left
    // over. 0 (the default) shows every line.
    void setMaximumLineCount(int lines);
    int maximumLineCount() const { return maximumLines_; }
    // Whether the text is cut at the current width.
    bool isElided() const;

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Lays out the text at `textWidth` and returns its height.
    qreal layOut(QTextLayout& layout, int textWidth) const;
    QMargins textMargins() const;

    // A layout pass asks for the height at the same width many times; laying
    // out a long text for each answer is the expensive part.
    struct HeightCache {
        QString text;
        QFont font;
        QMargins margins;
        int width = -1;
        int height = 0;
    };
    mutable HeightCache heightCache_;
    int maximumLines_ = 0;
};

} // namespace orvanta
