#include "app/ui/segmented_selector.h"

#include "app/theme/color_scheme.h"
#include "app/ui/state_layer.h"
#include "app/ui/theme.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <algorithm>

namespace orvanta {

namespace {

constexpr int kHeight = 40;
constexpr int kCheckSize = 18;
constexpr int kCheckGap = 8;
constexpr int kSidePadding = 12;
const QChar kCheckGlyph(0xF12C);

QFont labelFont() {
    QFont font(QString::fromLatin1(kTextFontFamily));
    font.setPixelSize(14);
    font.setWeight(QFont::Medium);
    return font;
}

QFont checkFont() {
    QFont font(QString::fromLatin1(kIconFontFamily));
    font.setPixelSize(kCheckSize);
    return font;
}

} // namespace

// One segment. It paints its fill clipped to the selector's pill, so that only the
// outer ends are rounded; the selector draws the outline and the dividers.
class SegmentButton final : public QAbstractButton {
public:
    SegmentButton(const QString& text, int index, SegmentedSelector* selector)
        : QAbstractButton(selector), selector_(selector) {
        setObjectName(QStringLiteral("segment%1").arg(index));
        setText(text);
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_Hover);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

    QSize sizeHint() const override {
        // Room for the check is kept on every segment, so selecting one does not
        // shift the others.
        // Rounded up as the painting measures it, with a pixel to spare for the
        // dividers, so that the check of a chosen segment always fits.
        const int text = qCeil(QFontMetricsF(labelFont()).horizontalAdvance(this->text())) + 1;
        return {2 * kSidePadding + kCheckSize + kCheckGap + text, kHeight};
    }

protected:
    void focusInEvent(QFocusEvent* event) override {
        keyboardFocus_.focusIn(*event);
        QAbstractButton::focusInEvent(event);
    }

    void paintEvent(QPaintEvent*) override {
        const ColorScheme& s = selector_->theme_.scheme();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setClipPath(selector_->outlinePath().translated(-QPointF(pos())));
        painter.setPen(Qt::NoPen);
        if (isChecked()) {
            painter.fillRect(rect(), toQColor(s.secondaryContainer));
        }
        const QColor ink = toQColor(isChecked() ? s.onSecondaryContainer : s.onSurface);
        StateLayer::paint(painter, *this, keyboardFocus_, {QRectF(rect())}, ink,
                          StateLayer::Focus::Layer, s);
        painter.setClipping(false);

        // Fractional widths: a text rounded down to fit would lose its last letter.
        const QFontMetricsF metrics(labelFont());
        const double full = metrics.horizontalAdvance(text());
        // In a squeezed segment the text matters more than the check: the fill alone
        // still marks the selection.
        const bool fits = full <= width() - 2 * kSidePadding - kCheckSize - kCheckGap;
        const bool showCheck = isChecked() && fits;
        const int check = showCheck ? kCheckSize + kCheckGap : 0;
        const double room = std::max(0, width() - 2 * kSidePadding - check);
        const QString shown =
            full <= room ? text() : metrics.elidedText(text(), Qt::ElideRight, room);
        const int textWidth = qCeil(std::min(metrics.horizontalAdvance(shown), room));
        int x = (width() - textWidth - check) / 2;
        painter.setPen(ink);
        if (showCheck) {
            painter.setFont(checkFont());
            painter.drawText(QRect(x, 0, kCheckSize, height()), Qt::AlignCenter, kCheckGlyph);
            x += check;
        }
        painter.setFont(labelFont());
        // The rectangle may run past the text: rounding must not cut its last letter.
        painter.drawText(QRect(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter,
                         shown);
    }

private:
    SegmentedSelector* selector_;
    KeyboardFocus keyboardFocus_;
};

SegmentedSelector::SegmentedSelector(const Theme& theme, const QStringList& segments,
                                     QWidget* parent)
    : QWidget(parent), theme_(theme), group_(new QButtonGroup(this)) {
    setObjectName(QStringLiteral("segmentedSelector"));
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    group_->setExclusive(true);
    auto* row = new QHBoxLayout(this);
    // The segments sit inside the 1 px outline, one pixel apart for the dividers.
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(1);
    for (int i = 0; i < segments.size(); ++i) {
        auto* segment = new SegmentButton(segments[i], i, this);
        group_->addButton(segment, i);
        row->addWidget(segment, 1);
        segments_.push_back(segment);
    }
    connect(group_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked && id != selected_) {
            selected_ = id;
            update();
            emit selectionChanged(id);
        }
    });
    if (!segments_.empty()) {
        segments_.front()->setChecked(true);
    }
}

void SegmentedSelector::setSelectedIndex(int index) {
    if (index < 0 || index >= count()) {
        return;
    }
    segments_[static_cast<std::size_t>(index)]->setChecked(true);
}

void SegmentedSelector::clearSelection() {
    if (selected_ < 0) {
        return;
    }
    // An exclusive group keeps one button checked; it has to let go for a moment.
    group_->setExclusive(false);
    segments_[static_cast<std::size_t>(selected_)]->setChecked(false);
    group_->setExclusive(true);
    selected_ = -1;
    update();
}

QSize SegmentedSelector::sizeHint() const {
    int widest = 0;
    for (const SegmentButton* segment : segments_) {
        widest = std::max(widest, segment->sizeHint().width());
    }
    return {count() * (widest + 1) + 1, kHeight};
}

QPainterPath SegmentedSelector::outlinePath() const {
    QPainterPath path;
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    path.addRoundedRect(area, area.height() / 2, area.height() / 2);
    return path;
}

void SegmentedSelector::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(toQColor(theme_.scheme().outline), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outlinePath());
    for (std::size_t i = 1; i < segments_.size(); ++i) {
        const double x = segments_[i]->geometry().left() - 0.5;
        painter.drawLine(QPointF(x, 0), QPointF(x, height()));
    }
}

} // namespace orvanta
