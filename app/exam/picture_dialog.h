#pragma once

#include <QDialog>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <vector>

namespace orvanta {

class Theme;

// Shows one picture fitted to its area and lets the user look closer: the mouse wheel
// (or a pinch) zooms around the pointer between the fitted size and kMaxZoom times
// it, and dragging pans. A press and release that moves no more than kClickSlop
// pixels is a click, reported through the onClicked callback.
class PictureViewer final : public QWidget {
public:
    static constexpr double kMaxZoom = 8.0;
    // The fitted size never enlarges a picture more than this.
    static constexpr double kMaxFitScale = 2.0;
    static constexpr int kClickSlop = 4;

    PictureViewer(QImage picture, QWidget* parent);

    void setOnClicked(std::function<void()> onClicked) { onClicked_ = std::move(onClicked); }

    QSize pictureSize() const { return picture_.size(); }
    // Screen pixels per picture pixel when the whole picture fits.
    double fittedScale() const;
    // 1 when fitted, up to kMaxZoom.
    double zoom() const { return zoom_; }
    // Where the whole picture lies, in this widget's coordinates.
    QRectF pictureRect() const;
    // The picture point shown at a widget point.
    QPointF toPicture(QPointF widgetPoint) const;

    // Zooms by `factor` keeping the picture point under `anchor` (widget coordinates)
    // in place, as far as the picture still covers the widget there.
    void zoomBy(double factor, QPointF anchor);

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    double scale() const { return fittedScale() * zoom_; }
    // Where the picture's top-left corner lies for the current centre, kept so that the
    // picture covers the widget: centred on an axis where it is smaller, otherwise with
    // no gap at either edge.
    QPointF offset() const;
    // Puts `pictureCentre` at the widget's centre, as far as offset() allows.
    void centreOn(QPointF pictureCentre);
    void updateCursor();
    // The picture, or a smaller copy of it when shown much reduced; the copies are
    // made once, when first needed.
    const QImage& levelFor(double scale, double& levelScale);

    QImage picture_;
    std::vector<QImage> levels_; // halves of picture_, then of each other
    double zoom_ = 1.0;
    QPointF centre_; // the picture point shown at the widget's centre
    bool pressed_ = false;
    bool dragging_ = false;
    QPointF pressPos_;
    QPointF pressCentre_;
    std::function<void()> onClicked_;
};

// A frameless dialog over most of its parent window that shows one picture in a
// PictureViewer. A click in the viewer (on the picture or the margin beside it) or
// Esc closes it.
class PictureDialog final : public QDialog {
public:
    PictureDialog(const Theme& theme, QImage picture, QWidget* parent);

    PictureViewer* viewer() const { return viewer_; }

    // The share of the parent window the dialog may cover at most.
    static constexpr double kWindowShare = 0.9;
    static constexpr int kPadding = 12;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const Theme& theme_;
    PictureViewer* viewer_;
};

} // namespace orvanta
