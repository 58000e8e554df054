/*
 * Draws a two-state switch and slides its thumb between the two ends. QAbstractButton handles
 * checking, and its toggled signal calls slideTo. slideTo runs a QVariantAnimation whose values
 * are stored in position_, and each value triggers a repaint. paintEvent reads position_ as a
 * fraction from 0 to 1. It uses that fraction to blend the track and thumb colours, to place and
 * size the thumb, and to fade the outline. The hover or press halo comes from StateLayer. The
 * focus ring shows only when keyboardFocus_, updated in focusInEvent, says the focus came from the
 * keyboard.
 */
#include "app/ui/switch.h"

#include "app/theme/color_scheme.h"
#include "app/ui/theme.h"

#include <QFocusEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace orvanta {

namespace {

constexpr int kTrackWidth = 52;
constexpr int kTrackHeight = 32;
// The hover halo around the thumb is 40 px across and may stick out of the track.
constexpr int kHalo = 40;
// The track sits 4 px in from the edges: (40 - 32) / 2. That leaves room for the halo at either
// end. At the left end the thumb's centre is at 4 + 16 = 20, so its 40 px halo spans exactly 0 to
// 40.
constexpr int kInset = (kHalo - kTrackHeight) / 2;
constexpr int kTextGap = 12;

// Blends every channel, alpha included, in a straight line from `a` at t = 0 to `b` at t = 1. At t
// = 0.5 each channel lies halfway between the two.
QColor mix(const QColor& a, const QColor& b, double t) {
    const auto lerp = [t](float x, float y) { return x + (y - x) * static_cast<float>(t); };
    return QColor::fromRgbF(lerp(a.redF(), b.redF()), lerp(a.greenF(), b.greenF()),
                            lerp(a.blueF(), b.blueF()), lerp(a.alphaF(), b.alphaF()));
}

// sizeHint and paintEvent both use this font, so the width reserved for the text matches the text
// as drawn.
QFont textFont() {
    QFont font(QString::fromLatin1(kTextFontFamily));
    font.setPixelSize(14);
    return font;
}

} // namespace

Switch::Switch(const Theme& theme, QWidget* parent) : Switch(theme, QString(), parent) {}

Switch::Switch(const Theme& theme, const QString& text, QWidget* parent)
    : QAbstractButton(parent), theme_(theme), slide_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("switch"));
    setText(text);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Without hover events the widget would not repaint when the mouse enters or leaves, and the
    // halo, which depends on underMouse, would lag behind.
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    slide_->setDuration(static_cast<int>(kSwitchAnimation.count()));
    slide_->setEasingCurve(QEasingCurve::OutCubic);
    // Each step of the slide stores the thumb's position and repaints, so the animation itself
    // draws nothing.
    connect(slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        position_ = value.toDouble();
        update();
    });
    // toggled fires for clicks, the keyboard and setChecked alike, so every change of state moves
    // the thumb.
    connect(this, &QAbstractButton::toggled, this, &Switch::slideTo);
}

void Switch::slideTo(bool on) {
    const double target = on ? 1.0 : 0.0;
    // Stopping first means an earlier slide cannot keep writing position_ after the jump below, or
    // compete with the new slide.
    slide_->stop();
    // A hidden switch has nothing to show moving; it takes its place at once.
    if (!isVisible()) {
        position_ = target;
        update();
        return;
    }
    // The slide starts from wherever the thumb is now. If it is at 0.6 when switched off, it
    // slides from 0.6 to 0, not from 1.
    slide_->setStartValue(position_);
    slide_->setEndValue(target);
    slide_->start();
}

QSize Switch::sizeHint() const {
    int width = kTrackWidth + 2 * kInset;
    if (!text().isEmpty()) {
        // With text, the track ends at 4 + 52 = 56 and the text starts 12 px later, at 68. The
        // width is therefore 60 + 12 - 4 + advance = 68 + advance.
        width += kTextGap - kInset + QFontMetrics(textFont()).horizontalAdvance(text());
    }
    return {width, kHalo};
}

bool Switch::hitButton(const QPoint& pos) const {
    // The whole widget counts, so clicking the text or the margin around the track toggles too.
    return rect().contains(pos);
}

void Switch::focusInEvent(QFocusEvent* event) {
    // The focus reason is recorded before the base handler runs, so it is already known when the
    // focus change causes a repaint.
    keyboardFocus_.focusIn(*event);
    QAbstractButton::focusInEvent(event);
}

void Switch::paintEvent(QPaintEvent*) {
    const ColorScheme& s = theme_.scheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) {
        // A disabled switch draws everything, ring and text included, at 38% opacity.
        painter.setOpacity(0.38);
    }
    const double p = position_;
    const QRectF track(kInset, (height() - kTrackHeight) / 2.0, kTrackWidth, kTrackHeight);
    const double radius = kTrackHeight / 2.0;

    if (keyboardFocus_.isShownOn(*this)) {
        // The ring surrounds the track with a small gap, not the halo that follows the thumb.
        constexpr double kRingOffset = 4;
        // The ring's rectangle is 4 px bigger than the track on every side, with radius 16 + 4 =
        // 20. paintFocusRing then draws the stroke just inside that outline.
        StateLayer::paintFocusRing(
            painter,
            {track.adjusted(-kRingOffset, -kRingOffset, kRingOffset, kRingOffset),
             radius + kRingOffset},
            s);
    }

    // The off track is outlined; the outline fades as the track fills with primary.
    const QColor offTrack = toQColor(s.surfaceContainerHighest);
    const QColor onTrack = toQColor(s.primary);
    painter.setBrush(mix(offTrack, onTrack, p));
    // The 2 px outline is drawn 1 px inside the track so the centred pen stays within it. Its
    // alpha is 1 - p, so at p = 0.25 it is 75% opaque. Once fully on, only the fill is drawn.
    if (p < 1.0) {
        QColor outline = toQColor(s.outline);
        outline.setAlphaF(static_cast<float>(1.0 - p));
        painter.setPen(QPen(outline, 2));
        painter.drawRoundedRect(track.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
    } else {
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(track, radius, radius);
    }

    // The thumb's centre moves between points 16 px inside each end. For the track from 4 to 56
    // that is 20 to 40, so at p = 0.5 the centre is at 30.
    const double left = track.left() + radius;
    const double right = track.right() - radius;
    const QPointF centre(left + (right - left) * p, track.center().y());

    const StateShape halo{QRectF(centre.x() - kHalo / 2.0, centre.y() - kHalo / 2.0, kHalo, kHalo),
                          kHalo / 2.0};
    // The halo's opacity is 0.12 while pressed, 0.08 while hovered, and 0 at rest, in which case
    // paintLayer draws nothing. Its colour moves from onSurface to primary as the switch turns on.
    StateLayer::paintLayer(painter, halo, mix(toQColor(s.onSurface), toQColor(s.primary), p),
                           StateLayer::opacity(*this));

    // The thumb grows from 16 px when off to 24 px when on, 20 px halfway. While pressed it is 28
    // px in either state.
    double diameter = 16 + 8 * p;
    if (isDown()) {
        diameter = 28;
    }
    // Pressing changes the colours at both ends of the blend, so a pressed thumb stands out
    // whether the switch is on or off.
    const QColor offThumb = toQColor(isDown() ? s.onSurfaceVariant : s.outline);
    const QColor onThumb = toQColor(isDown() ? s.primaryContainer : s.onPrimary);
    painter.setPen(Qt::NoPen);
    painter.setBrush(mix(offThumb, onThumb, p));
    painter.drawEllipse(centre, diameter / 2, diameter / 2);

    if (!text().isEmpty()) {
        painter.setFont(textFont());
        painter.setPen(toQColor(s.onSurface));
        // The text fills the space from 12 px past the track to the right edge, centred vertically
        // over the full height.
        const QRectF area(track.right() + kTextGap, 0, width() - track.right() - kTextGap,
                          height());
        painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, text());
    }
}

} // namespace orvanta
