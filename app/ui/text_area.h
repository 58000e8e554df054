#pragma once

#include <QString>
#include <QWidget>

class QTextEdit;

namespace orvanta {

// A filled multi-line field with the look of TextField: the same fill and a label
// that floats above the text. The text is plain and wraps, breaking words longer
// than a line, so it never widens the window. The field is `minLines` lines high and
// grows with its text up to `maxLines`; beyond that it scrolls.
class TextArea final : public QWidget {
    Q_OBJECT

public:
    TextArea(const QString& label, int minLines, int maxLines, QWidget* parent = nullptr);

    QString label() const { return label_; }
    QString text() const;
    // Leaves the cursor at the end of the text.
    void setText(const QString& text);

    bool isLabelFloating() const;
    QTextEdit* editor() const { return edit_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void textChanged(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int heightForLines(int lines) const;
    void fitHeight();

    QString label_;
    int minLines_;
    int maxLines_;
    QTextEdit* edit_;
};

} // namespace orvanta
