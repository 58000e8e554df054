/*
 * Shows one picture in a modal, frameless dialog where it can be zoomed and panned. PictureViewer
 * keeps the picture point shown at its middle (centre_) and a zoom factor. offset() turns these
 * into where the picture sits, and toPicture, zoomBy and the drag handlers all go through it.
 * Painting draws from a chain of halved copies built on demand, so a much reduced picture is not
 * sampled from the full-size one. PictureDialog sizes itself to the picture within part of its
 * parent window or the screen, paints a rounded panel behind the viewer, and is accepted on a
 * click.
 */
#include "app/exam/picture_dialog.h"

#include "app/theme/color_scheme.h"
#include "app/ui/theme.h"

#include <QGestureEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPinchGesture>
#include <QScreen>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace orvanta {

namespace {

// Each notch of a mouse wheel zooms by this factor.
constexpr double kWheelStep = 1.25;
// Corner radius of the dialog's painted panel, in pixels.
constexpr int kRadius = 28;
// The smallest dialog size asked for; the room available still limits it when the room is smaller.
constexpr QSize kMinDialogSize(320, 240);
// Smaller copies of a picture shown much reduced stop at this many halvings.
constexpr std::size_t kMaxLevels = 12;

// The largest factor at which the picture fits the area, capped at kMaxFitScale; it is 1 when
// either size is empty. Example: a 2000×1000 picture in a 1000×800 area gives min(0.5, 0.8, cap),
// which is 0.5 unless the cap is lower.
double fitScale(QSizeF area, QSizeF picture) {
    if (picture.isEmpty() || area.isEmpty()) {
        return 1.0;
    }
    return std::min({area.width() / picture.width(), area.height() / picture.height(),
                     PictureViewer::kMaxFitScale});
}

// Converts to a 32-bit format, premultiplied when the picture has alpha, which QPainter draws
// without converting again; a null image is passed back as it is.
QImage drawableCopy(QImage picture) {
    if (picture.isNull()) {
        return picture;
    }
    return picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                             : QImage::Format_RGB32);
}

} // namespace

PictureViewer::PictureViewer(QImage picture, QWidget* parent)
    : QWidget(parent), picture_(drawableCopy(std::move(picture))) {
    setObjectName(QStringLiteral("pictureViewer"));
    setAccessibleName(QStringLiteral("Picture"));
    // The view starts on the middle of the picture, in picture pixels.
    centre_ = QPointF(picture_.width() / 2.0, picture_.height() / 2.0);
    // Pinches then arrive as QEvent::Gesture in event().
    grabGesture(Qt::PinchGesture);
    updateCursor();
}

double PictureViewer::fittedScale() const {
    return fitScale(QSizeF(size()), QSizeF(picture_.size()));
}

// Gives the top-left of the drawn picture in widget pixels. On each axis, a picture no larger than
// the widget is centred. Otherwise the position that puts centre_ at the widget's middle is
// clamped to [width − shown, 0], so no empty band shows. Example: in a 400-wide widget with the
// picture shown 1000 wide at scale 1 and centre_.x at 50, at.x is 200 − 50 = 150, clamped to 0.
QPointF PictureViewer::offset() const {
    const double s = scale();
    const QSizeF shown = QSizeF(picture_.size()) * s;
    const QPointF widgetCentre(width() / 2.0, height() / 2.0);
    QPointF at = widgetCentre - centre_ * s;
    if (shown.width() <= width()) {
        at.setX((width() - shown.width()) / 2.0);
    } else {
        at.setX(std::clamp(at.x(), width() - shown.width(), 0.0));
    }
    if (shown.height() <= height()) {
        at.setY((height() - shown.height()) / 2.0);
    } else {
        at.setY(std::clamp(at.y(), height() - shown.height(), 0.0));
    }
    return at;
}

void PictureViewer::centreOn(QPointF pictureCentre) {
    // toPicture reads centre_ through offset(), so centre_ has to be set before the line below.
    centre_ = pictureCentre;
    // Store the centre that is actually shown, so that panning back from beyond an edge
    // moves the picture at once.
    centre_ = toPicture(QPointF(width() / 2.0, height() / 2.0));
}

QRectF PictureViewer::pictureRect() const {
    return QRectF(offset(), QSizeF(picture_.size()) * scale());
}

QPointF PictureViewer::toPicture(QPointF widgetPoint) const {
    return (widgetPoint - offset()) / scale();
}

// Zooms so that the picture point under anchor stays under it. That point is read before zoom_
// changes, and the centre is then placed where it lies at the new scale. A factor that is not
// positive, including NaN, and a null picture do nothing, and zoom_ stays within [1, kMaxZoom].
void PictureViewer::zoomBy(double factor, QPointF anchor) {
    if (picture_.isNull() || !(factor > 0.0)) {
        return;
    }
    const double zoom = std::clamp(zoom_ * factor, 1.0, kMaxZoom);
    // Already at a bound: nothing moves and nothing is repainted.
    if (zoom == zoom_) {
        return;
    }
    const QPointF under = toPicture(anchor);
    zoom_ = zoom;
    const QPointF widgetCentre(width() / 2.0, height() / 2.0);
    // anchor − widgetCentre is the anchor's distance from the middle in widget pixels; dividing by
    // the new scale turns it into picture pixels.
    centreOn(under - (anchor - widgetCentre) / scale());
    updateCursor();
    update();
}

// A closed hand while dragging, an open hand when zoomed in, and a pointing hand otherwise, since
// a click then runs the click handler.
void PictureViewer::updateCursor() {
    if (dragging_) {
        setCursor(Qt::ClosedHandCursor);
    } else if (zoom_ > 1.0) {
        setCursor(Qt::OpenHandCursor);
    } else {
        setCursor(Qt::PointingHandCursor);
    }
}

// Returns the smallest cached copy whose width ratio to the full picture is at least scale, and
// writes that ratio to levelScale; levels_[0] is the full picture. Example: a 4000 px picture
// shown at 0.2 builds copies of 2000 (0.5) and 1000 (0.25), stops because 0.125 < 0.2, and draws
// from the 1000 px copy.
const QImage& PictureViewer::levelFor(double scale, double& levelScale) {
    if (levels_.empty()) {
        levels_.push_back(picture_);
    }
    // Halve until the next copy would be smaller than what is shown: the copy used is
    // then reduced by less than half when drawn, which smooth drawing does well.
    while (levels_.size() < kMaxLevels) {
        const QImage& last = levels_.back();
        const double lastScale = double(last.width()) / picture_.width();
        if (lastScale / 2.0 < scale || last.width() < 2 || last.height() < 2) {
            break;
        }
        QImage half = last.scaled(last.width() / 2, last.height() / 2, Qt::IgnoreAspectRatio,
                                  Qt::SmoothTransformation);
        if (half.isNull()) {
            break; // out of memory: draw from the larger copy
        }
        levels_.push_back(std::move(half));
    }
    for (auto level = levels_.rbegin(); level != levels_.rend(); ++level) {
        const double ratio = double(level->width()) / picture_.width();
        // When no copy is large enough, as when shown above full size, the full picture at the
        // front is used.
        if (ratio >= scale || std::next(level) == levels_.rend()) {
            levelScale = ratio;
            return *level;
        }
    }
    levelScale = 1.0;
    return picture_;
}

void PictureViewer::paintEvent(QPaintEvent* event) {
    if (picture_.isNull()) {
        return;
    }
    const QRectF whole = pictureRect();
    const QRectF visible = whole.intersected(QRectF(event->rect()));
    // Nothing of the picture lies in the damaged area.
    if (visible.isEmpty()) {
        return;
    }
    const double s = scale();
    // Growing the list of copies can throw; the catch below then skips this paint.
    try {
        double levelScale = 1.0;
        // source maps visible from widget pixels to picture pixels (dividing by s), then into the
        // chosen copy (multiplying by levelScale). Example: with s 0.2 and levelScale 0.25, a
        // strip 100 px from the picture's left starts at 100 / 0.2 × 0.25 = 125 in the copy.
        const QImage& level = levelFor(s, levelScale);
        // Only the part of the picture that shows is read and scaled.
        const QRectF source((visible.topLeft() - whole.topLeft()) / s * levelScale,
                            visible.size() / s * levelScale);
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(visible, level, source);
    } catch (const std::exception&) {
        // Out of memory for a smaller copy: nothing is drawn this time.
    }
}

void PictureViewer::wheelEvent(QWheelEvent* event) {
    // A standard notch is 120 units, so one notch zooms by kWheelStep and two by 1.5625; 240
    // touchpad pixels count as one notch, and upward motion zooms in.
    double notches = event->angleDelta().y() / 120.0;
    if (notches == 0.0) {
        notches = event->pixelDelta().y() / 240.0; // touchpads report pixels
    }
    if (notches != 0.0) {
        zoomBy(std::pow(kWheelStep, notches), event->position());
    }
    // Accepted even when nothing changed, so the wheel never reaches what lies behind.
    event->accept();
}

void PictureViewer::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // A press only records where a drag would start; movement decides whether it was a click.
    pressed_ = true;
    dragging_ = false;
    pressPos_ = event->position();
    pressCentre_ = centre_;
    event->accept();
}

void PictureViewer::mouseMoveEvent(QMouseEvent* event) {
    if (!pressed_ || !(event->buttons() & Qt::LeftButton)) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const QPointF moved = event->position() - pressPos_;
    // Movement up to kClickSlop, measured as a Manhattan length, still counts as a click.
    if (!dragging_ && moved.manhattanLength() > kClickSlop) {
        dragging_ = true;
        updateCursor();
    }
    if (dragging_) {
        // Measured from where the press began, so rounding does not build up. The centre moves
        // opposite to the mouse, in picture pixels.
        centreOn(pressCentre_ - moved / scale());
        update();
    }
    event->accept();
}

void PictureViewer::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressed_) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // Read before the flags are reset below.
    const bool click = !dragging_;
    pressed_ = false;
    dragging_ = false;
    updateCursor();
    event->accept();
    // The handler runs last, with the state already reset; in the dialog it accepts and closes it.
    if (click && onClicked_) {
        onClicked_();
    }
}

bool PictureViewer::event(QEvent* event) {
    if (event->type() == QEvent::NativeGesture) {
        // Touchpad pinches: the value is the change of the zoom since the last event.
        const auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            zoomBy(1.0 + gesture->value(), gesture->position());
            return true;
        }
    } else if (event->type() == QEvent::Gesture) {
        auto* gestures = static_cast<QGestureEvent*>(event);
        // The pinch centre is global and is mapped into the widget; the pinch is accepted even
        // without a scale change.
        if (auto* pinch = static_cast<QPinchGesture*>(gestures->gesture(Qt::PinchGesture))) {
            if (pinch->changeFlags() & QPinchGesture::ScaleFactorChanged) {
                zoomBy(pinch->scaleFactor(), mapFromGlobal(pinch->centerPoint()));
            }
            gestures->accept(pinch);
            return true;
        }
    }
    return QWidget::event(event);
}

PictureDialog::PictureDialog(const Theme& theme, QImage picture, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), theme_(theme),
      viewer_(new PictureViewer(std::move(picture), this)) {
    setObjectName(QStringLiteral("pictureDialog"));
    setWindowTitle(QStringLiteral("Picture"));
    setModal(true);
    // A translucent background lets the corners outside the rounded panel show what lies behind.
    setAttribute(Qt::WA_TranslucentBackground);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    layout->addWidget(viewer_);
    // A click on the picture, not a drag, accepts the dialog.
    viewer_->setOnClicked([this] { accept(); });

    // Most of the parent window, or of the screen without one; a small picture is
    // enlarged at most kMaxFitScale times.
    QSize room;
    if (parent != nullptr) {
        room = parent->window()->size();
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        room = screen->availableSize();
    } else {
        // Size used when there is neither a parent nor a screen.
        room = QSize(1024, 768);
    }
    room = (QSizeF(room) * kWindowShare).toSize();
    const QSize margins(2 * kPadding, 2 * kPadding);
    const QSizeF pictureSize(viewer_->pictureSize());
    // The picture is fitted into the room less the margins, and the margins are then added back.
    // Example: a 3000×1000 picture with 960×660 left inside the margins fits at min(0.32, 0.66,
    // cap), which is 0.32 for any cap above that, so 960×320 is shown.
    const QSize shown = (pictureSize * fitScale(QSizeF(room - margins), pictureSize)).toSize();
    const QSize wanted = (shown + margins).expandedTo(kMinDialogSize).boundedTo(room);
    // The last expandedTo keeps at least one pixel for the viewer when the room is smaller than
    // the margins.
    resize(wanted.expandedTo(margins + QSize(1, 1)));
}

void PictureDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(toQColor(theme_.scheme().outlineVariant), 1));
    painter.setBrush(toQColor(theme_.scheme().surfaceContainerHigh));
    // The 1-pixel outline is inset by half a pixel so that it falls on whole pixels.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
}

} // namespace orvanta
