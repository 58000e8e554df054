/*
 * Builds a vertical navigation rail that switches between a compact and an extended width. The
 * rail owns one button per destination, plus optional leading and trailing widgets, each in a
 * holder hidden until it has a widget. applyMode reapplies the width, the button mode and the
 * alignments after any change. Buttons report clicks through destinationSelected by index, but
 * only setSelectedIndex changes which one shows as selected.
 */
#include "app/ui/navigation_rail.h"

#include "app/theme/color_scheme.h"
#include "app/ui/state_layer.h"
#include "app/ui/theme.h"

#include <QAbstractButton>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QVBoxLayout>

namespace orvanta {

namespace {

constexpr int kPadding = 12;
// The column a compact rail gives its content; leading and trailing widgets centre on
// it in both modes, so the icons do not jump sideways when the rail extends.
constexpr int kColumn = NavigationRail::kCompactWidth - 2 * kPadding;
constexpr int kIconSize = 24;
constexpr int kCompactHeight = 48;
constexpr int kCompactIndicatorHeight = 32;
constexpr int kExtendedHeight = 56;

// Re-polishes after a dynamic property change so that style sheet rules reading that property take
// effect.
void repolish(QWidget* widget) {
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

} // namespace

// One destination: the indicator is painted, the glyph and the label are labels so
// that the application style sheet colours them.
class RailDestinationButton final : public QAbstractButton {
public:
    RailDestinationButton(const Theme& theme, const RailDestination& destination, int index,
                          QWidget* parent)
        : QAbstractButton(parent), theme_(theme), destination_(destination),
          icon_(new QLabel(this)), label_(new QLabel(destination.label, this)),
          row_(new QHBoxLayout(this)) {
        setObjectName(QStringLiteral("railDestination%1").arg(index));
        setAccessibleName(destination.label);
        setToolTip(destination.label);
        setCursor(Qt::PointingHandCursor);
        // A click must not take the focus, or the keyboard ring would follow the mouse.
        setFocusPolicy(Qt::TabFocus);
        setAttribute(Qt::WA_Hover);
        // Checkable so that screen readers hear which page is open; only the rail
        // changes the state (see nextCheckState).
        setCheckable(true);

        icon_->setObjectName(QStringLiteral("railIcon"));
        QFont iconFont(QString::fromLatin1(kIconFontFamily));
        iconFont.setPixelSize(kIconSize);
        icon_->setFont(iconFont);
        icon_->setFixedSize(kIconSize, kIconSize);
        icon_->setAlignment(Qt::AlignCenter);
        label_->setObjectName(QStringLiteral("railLabel"));
        label_->setTextFormat(Qt::PlainText);
        // The labels let mouse events pass through, so clicks and hover reach the button itself.
        for (QLabel* part : {icon_, label_}) {
            part->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        row_->setSpacing(12);
        row_->addWidget(icon_);
        row_->addWidget(label_, 1);
        // Starts unselected, so the outlined glyph and the unselected style apply from the first
        // paint.
        setSelected(false);
    }

    void setSelected(bool selected) {
        setChecked(selected);
        icon_->setText(selected ? destination_.filledGlyph : destination_.outlinedGlyph);
        for (QLabel* part : {icon_, label_}) {
            part->setProperty("selected", selected);
            repolish(part);
        }
        update();
    }

    void setExtended(bool extended) {
        extended_ = extended;
        label_->setVisible(extended);
        if (extended) {
            row_->setContentsMargins(16, 0, 24, 0);
            setMinimumWidth(0);
            setMaximumWidth(QWIDGETSIZE_MAX);
            setFixedHeight(kExtendedHeight);
        } else {
            // In compact mode the 24 px icon centres in a cell kColumn wide and 48 px high, which
            // gives 12 px margins above and below.
            const int side = (kColumn - kIconSize) / 2;
            const int top = (kCompactHeight - kIconSize) / 2;
            row_->setContentsMargins(side, top, side, top);
            setFixedSize(kColumn, kCompactHeight);
        }
        update();
    }

protected:
    // Left empty so that a click never toggles the checked state; only setSelected changes it.
    void nextCheckState() override {}

    void focusInEvent(QFocusEvent* event) override {
        // Hands the focus event to keyboardFocus_, which is later passed to the state layer when
        // painting.
        keyboardFocus_.focusIn(*event);
        QAbstractButton::focusInEvent(event);
    }

    void paintEvent(QPaintEvent*) override {
        const ColorScheme& scheme = theme_.scheme();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QRectF pill = QRectF(rect());
        // When compact, the indicator is a 32 px high pill across the full width, centred
        // vertically in the 48 px button. When extended, it fills the whole button. In both cases
        // the radius is half its height, giving round ends.
        if (!extended_) {
            pill = QRectF(0, (height() - kCompactIndicatorHeight) / 2.0, width(),
                          kCompactIndicatorHeight);
        }
        const StateShape indicator{pill, pill.height() / 2};
        if (isChecked()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(toQColor(scheme.secondaryContainer));
            painter.drawRoundedRect(pill, indicator.radius, indicator.radius);
        }
        // The state layer takes the indicator's content colour while checked, and onSurface
        // otherwise.
        StateLayer::paint(painter, *this, keyboardFocus_, indicator,
                          toQColor(isChecked() ? scheme.onSecondaryContainer : scheme.onSurface),
                          StateLayer::Focus::Ring, scheme);
    }

private:
    const Theme& theme_;
    RailDestination destination_;
    QLabel* icon_;
    QLabel* label_;
    QHBoxLayout* row_;
    bool extended_ = false;
    KeyboardFocus keyboardFocus_;
};

NavigationRail::NavigationRail(const Theme& theme, QWidget* parent)
    : QWidget(parent), theme_(theme), layout_(new QVBoxLayout(this)),
      destinationsLayout_(new QVBoxLayout), leadingHolder_(new QWidget(this)),
      trailingHolder_(new QWidget(this)) {
    setObjectName(QStringLiteral("navigationRail"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    layout_->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    layout_->setSpacing(0);
    destinationsLayout_->setSpacing(4);
    destinationsLayout_->setContentsMargins(0, 0, 0, 0);
    for (QWidget* holder : {leadingHolder_, trailingHolder_}) {
        auto* row = new QVBoxLayout(holder);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        holder->hide();
    }
    leadingHolder_->layout()->setContentsMargins(0, 0, 0, 12);
    layout_->addWidget(leadingHolder_);
    layout_->addLayout(destinationsLayout_);
    layout_->addStretch(1);
    layout_->addWidget(trailingHolder_);
    applyMode();
}

void NavigationRail::setDestinations(const std::vector<RailDestination>& destinations) {
    // Replacing the destinations deletes the old buttons and clears the selection, so nothing
    // shows as selected until setSelectedIndex is called again.
    for (RailDestinationButton* button : buttons_) {
        delete button;
    }
    buttons_.clear();
    selected_ = -1;
    for (std::size_t i = 0; i < destinations.size(); ++i) {
        const int index = static_cast<int>(i);
        auto* button = new RailDestinationButton(theme_, destinations[i], index, this);
        // Each button emits its own position in the list; the whole list is rebuilt on every
        // change, so positions stay in step.
        connect(button, &QAbstractButton::clicked, this,
                [this, index] { emit destinationSelected(index); });
        destinationsLayout_->addWidget(button);
        buttons_.push_back(button);
    }
    applyMode();
}

void NavigationRail::setSelectedIndex(int index) {
    // An index out of range selects nothing: every button is unselected and selected_ becomes -1.
    if (index < 0 || index >= count()) {
        index = -1;
    }
    selected_ = index;
    for (int i = 0; i < count(); ++i) {
        buttons_[static_cast<std::size_t>(i)]->setSelected(i == index);
    }
}

void NavigationRail::setExtended(bool extended) {
    extended_ = extended;
    applyMode();
}

void NavigationRail::setLeading(QWidget* widget) {
    replaceSlot(leading_, leadingHolder_, widget);
}

void NavigationRail::setTrailing(QWidget* widget) {
    replaceSlot(trailing_, trailingHolder_, widget);
}

// Serves both slots: the old widget is deleted, the holder shows only while it has a widget, and
// the alignments are recomputed.
void NavigationRail::replaceSlot(QWidget*& slot, QWidget* holder, QWidget* widget) {
    // For the same pointer it returns early, so the widget is not deleted.
    if (widget == slot) {
        return;
    }
    delete slot;
    slot = widget;
    holder->setVisible(slot != nullptr);
    if (slot != nullptr) {
        holder->layout()->addWidget(slot);
    }
    applyMode();
}

void NavigationRail::applyMode() {
    setFixedWidth(extended_ ? kExtendedWidth : kCompactWidth);
    for (RailDestinationButton* button : buttons_) {
        button->setExtended(extended_);
        // In compact mode each button is fixed to kColumn wide and centred, while extended buttons
        // take the full width.
        destinationsLayout_->setAlignment(button, extended_ ? Qt::Alignment() : Qt::AlignHCenter);
    }
    // A narrow widget (an avatar, a column of icon buttons) centres on the icon column,
    // which is at the same place in both modes; a wide one takes the rail's width.
    const std::pair<QWidget*, QWidget*> holders[] = {{leading_, leadingHolder_},
                                                     {trailing_, trailingHolder_}};
    for (const auto& [slot, holder] : holders) {
        if (slot == nullptr) {
            continue;
        }
        // Narrowness is judged from the size hint only when applyMode runs, so a slot widget whose
        // hint changes later is not re-aligned until the next call.
        const bool narrow = slot->sizeHint().width() <= kColumn;
        if (narrow) {
            holder->setFixedWidth(kColumn);
        } else {
            holder->setMinimumWidth(0);
            holder->setMaximumWidth(QWIDGETSIZE_MAX);
        }
        holder->layout()->setAlignment(slot, narrow ? Qt::AlignHCenter : Qt::Alignment());
        // A narrow holder is pinned left inside the padded rail, which puts it on the same column
        // a compact rail has.
        layout_->setAlignment(holder, narrow ? Qt::AlignLeft : Qt::Alignment());
    }
}

} // namespace orvanta
