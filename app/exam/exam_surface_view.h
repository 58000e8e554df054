#pragma once

#include <QGraphicsView>

class QGraphicsProxyWidget;
class QGraphicsScene;

namespace orvanta {

// Shows widgets laid out on the exam's 1600 × 900 design surface, scaled
// uniformly to fit the view and anchored at its top centre. The scaling is the
// painter's: text and pictures are drawn at the scaled size, never stretched
// from a smaller picture, and mouse positions map back exactly.
class ExamSurfaceView final : public QGraphicsView {
    Q_OBJECT

public:
    ExamSurfaceView(const QColor& background, QWidget* parent = nullptr);

    // Places `widget` (without a parent) on the surface at `rect`, in design
    // pixels; later layers lie over earlier ones.
    QGraphicsProxyWidget* addLayer(QWidget* widget, const QRectF& rect);
    // The factor from design pixels to the view's pixels.
    double surfaceScale() const { return scale_; }
    // A point on the surface in the view's coordinates, for tests and tooltips.
    QPoint mapFromSurface(const QPointF& point) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fit();

    QGraphicsScene* scene_;
    double scale_ = 1.0;
};

} // namespace orvanta
