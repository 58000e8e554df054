#pragma once

#include <QDialog>

#include <functional>

class QHBoxLayout;
class QAbstractButton;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace orvanta {

class Theme;

// A Material 3 dialog: a white surface with 28 px corners over a soft shadow, a
// headline title, one content widget and a row of actions at the bottom right.
// Each action closes the dialog, accepting or declining; Esc and closing the window
// decline. The window has no frame of its own; it can be dragged by its surface.
class ModalDialog final : public QDialog {
    Q_OBJECT

public:
    ModalDialog(const Theme& theme, const QString& title, QWidget* parent);

    // The dialog owns the content; a previous content is deleted.
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }

    // A primary action is a filled button, the others text buttons; actions appear in
    // the order they are added.
    QPushButton* addAction(const QString& text, bool accepts, bool primary = false);
    // An action that runs `run` and leaves the dialog open; `run` may close it.
    QPushButton* addAction(const QString& text, std::function<void()> run, bool primary = false);

    // A close (X) button at the right end of the title row; it declines.
    QAbstractButton* addCloseButton();

    // Lets the surface grow beyond its usual width, up to `size` (the height is
    // unlimited otherwise).
    void setMaximumSurfaceSize(QSize size);
    // The window size that gives the surface this size.
    static QSize windowSizeFor(QSize surface);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QRect surfaceRect() const;

    const Theme& theme_;
    QLabel* title_;
    QVBoxLayout* body_;
    QHBoxLayout* header_;
    QHBoxLayout* actions_;
    QWidget* content_ = nullptr;
    QPoint dragOffset_;
    bool dragging_ = false;
};

} // namespace orvanta
