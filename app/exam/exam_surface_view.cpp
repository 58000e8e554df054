#include "app/exam/exam_surface_view.h"

#include "app/exam/exam_surface.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QResizeEvent>

namespace orvanta {

ExamSurfaceView::ExamSurfaceView(const QColor& background, QWidget* parent)
    : QGraphicsView(parent), scene_(new QGraphicsScene(this)) {
    setObjectName(QStringLiteral("examSurface"));
    scene_->setSceneRect(0, 0, ExamSurface::kWidth, ExamSurface::kHeight);
    scene_->setBackgroundBrush(background);
    setScene(scene_);
    setBackgroundBrush(background);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                   QPainter::SmoothPixmapTransform);
    setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
    setFocusPolicy(Qt::StrongFocus);
    fit();
}

QGraphicsProxyWidget* ExamSurfaceView::addLayer(QWidget* widget, const QRectF& rect) {
    QGraphicsProxyWidget* proxy = scene_->addWidget(widget);
    // Painted straight through the scaled painter every time: no cached picture
    // of the widget is ever stretched.
    proxy->setCacheMode(QGraphicsItem::NoCache);
    // A click on the surface gives no layer the focus: the controls inside take it from
    // the keyboard only, and a layer focused by a click would have no control in focus,
    // leaving Tab to start from nowhere in particular.
    proxy->setFocusPolicy(Qt::TabFocus);
    proxy->setGeometry(rect);
    return proxy;
}

QPoint ExamSurfaceView::mapFromSurface(const QPointF& point) const {
    return mapFromScene(point);
}

void ExamSurfaceView::resizeEvent(QResizeEvent* event) {
    QGraphicsView::resizeEvent(event);
    fit();
}

void ExamSurfaceView::fit() {
    scale_ = ExamSurface::scaleFor(viewport()->width(), viewport()->height());
    setTransform(QTransform::fromScale(scale_, scale_));
}

} // namespace orvanta
