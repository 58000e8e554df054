#pragma once

#include <QLabel>

namespace orvanta {

// One line of plain text that comes from users or files. Too long for its
// width, it is cut with "…" and the whole text shows as a tooltip; its size
// hints never grow with the text, so a long title cannot widen the window.
// text() stays the full text.
class ElidedLabel final : public QLabel {
    Q_OBJECT
    Q_PROPERTY(bool elided READ isElided)

public:
    explicit ElidedLabel(const QString& text = QString(), QWidget* parent = nullptr);

    // The text as drawn at the current width.
    QString displayedText() const;
    bool isElided() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString singleLine() const;
    QRect textRect() const;
    QSize sizeForTextWidth(int width) const;
};

} // namespace orvanta
