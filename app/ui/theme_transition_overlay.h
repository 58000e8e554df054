#pragma once

#include <QPixmap>
#include <QWidget>

#include <chrono>

namespace orvanta {

// A picture of a window's old look, laid over the whole window while the new look
// is applied underneath, then faded out and deleted. It lets every click through.
class ThemeTransitionOverlay final : public QWidget {
    Q_OBJECT

public:
    // Covers `window` with `picture` and starts the fade; an overlay the window already
    // has is replaced. The overlay is a child of the window, so closing and deleting the
    // window mid-fade takes the overlay and its animation with it.
    static ThemeTransitionOverlay* cover(QWidget* window, const QPixmap& picture,
                                         std::chrono::milliseconds duration);

    double opacity() const { return opacity_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ThemeTransitionOverlay(QWidget* window, const QPixmap& picture);

    QPixmap picture_;
    double opacity_ = 1.0;
};

} // namespace orvanta
