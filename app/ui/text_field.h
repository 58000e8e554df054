#pragma once

#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QLineEdit;

namespace orvanta {

class IconButton;

// A filled Material text field: a rounded, borderless fill with a label that rests
// inside the field while it is empty and unfocused, and floats above the text
// otherwise.
class TextField final : public QWidget {
    Q_OBJECT

public:
    explicit TextField(const QString& label, QWidget* parent = nullptr);

    QString label() const { return label_; }
    QString text() const;
    void setText(const QString& text);

    // Hides the typed characters; a trailing button can toggle this.
    void setPasswordMode(bool on);
    bool isPasswordMode() const;

    // Adds a glyph button at the end of the field, owned by the field; a second call
    // replaces the first button.
    IconButton* setTrailingButton(const QString& glyph, const QString& toolTip);
    IconButton* trailingButton() const { return trailing_; }

    // Shows a glyph of the icon font in front of the text.
    void setLeadingIcon(char16_t glyph);

    bool isLabelFloating() const;
    QLineEdit* lineEdit() const { return edit_; }

    QSize sizeHint() const override;

signals:
    void textChanged(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int labelLeft() const;

    QString label_;
    QLineEdit* edit_;
    QHBoxLayout* row_;
    IconButton* trailing_ = nullptr;
    QLabel* leading_ = nullptr;
};

} // namespace orvanta
