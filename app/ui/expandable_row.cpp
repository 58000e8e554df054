/*
 * Builds a collapsible list row. ExpandableRowHeader is a checkable button that holds the header
 * layout, and its toggled signal drives ExpandableRow::setExpanded. On the first open, setExpanded
 * builds the body through the factory; after that it shows or hides the body's holder, sets the
 * header's checked state without a second signal, swaps the chevron glyph and emits
 * expandedChanged. Leading and trailing widgets go into the header row through replace, which
 * deletes whatever they displace. setBodyFactory throws away a body that has already been built.
 */
#include "app/ui/expandable_row.h"

#include "app/theme/color_scheme.h"
#include "app/ui/elided_label.h"
#include "app/ui/state_layer.h"
#include "app/ui/theme.h"

#include <QAbstractButton>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace orvanta {

namespace {

const QChar kChevronDown(0xF140);
const QChar kChevronUp(0xF143);
// The header's minimum height; sizeHint also uses it as a floor.
constexpr int kHeaderHeight = 72;
constexpr int kRadius = 12;

} // namespace

// The clickable header. Children that are only text let the clicks through to it;
// leading and trailing widgets (a button, say) keep their own clicks.
class ExpandableRowHeader final : public QAbstractButton {
public:
    ExpandableRowHeader(const Theme& theme, QWidget* parent)
        : QAbstractButton(parent), theme_(theme) {
        setObjectName(QStringLiteral("expandableRowHeader"));
        // Checkable, so the button's checked state can mirror whether the row is open.
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_Hover);
        setMinimumHeight(kHeaderHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override {
        // With a layout, the hint is the layout's own, made at least 72 px tall; without one it is
        // 240 by 72.
        return layout() != nullptr ? layout()->sizeHint().expandedTo({0, kHeaderHeight})
                                   : QSize(240, kHeaderHeight);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // Space is the button's own key; Enter opens rows too, as in list views.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            click();
            return;
        }
        QAbstractButton::keyPressEvent(event);
    }

    void focusInEvent(QFocusEvent* event) override {
        keyboardFocus_.focusIn(*event);
        QAbstractButton::focusInEvent(event);
    }

    void paintEvent(QPaintEvent*) override {
        const ColorScheme& s = theme_.scheme();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Only the state layer is painted here; the texts and chevron are child labels drawn on
        // top of it.
        StateLayer::paint(painter, *this, keyboardFocus_, {QRectF(rect()), kRadius},
                          toQColor(s.onSurface), StateLayer::Focus::Ring, s);
    }

private:
    const Theme& theme_;
    KeyboardFocus keyboardFocus_;
};

// Members are initialised in declaration order, and header_ comes first, so headerRow_ and the
// labels have a parent when they are created.
ExpandableRow::ExpandableRow(const Theme& theme, QWidget* parent)
    : QWidget(parent), header_(new ExpandableRowHeader(theme, this)),
      headerRow_(new QHBoxLayout(header_)), title_(new ElidedLabel(QString(), header_)),
      subtitle_(new ElidedLabel(QString(), header_)),
      chevron_(new QLabel(QString(kChevronDown), header_)), layout_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("expandableRow"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    title_->setObjectName(QStringLiteral("expandableRowTitle"));
    subtitle_->setObjectName(QStringLiteral("expandableRowSubtitle"));
    chevron_->setObjectName(QStringLiteral("expandableRowChevron"));
    QFont iconFont(QString::fromLatin1(kIconFontFamily));
    iconFont.setPixelSize(24);
    chevron_->setFont(iconFont);
    chevron_->setFixedSize(24, 24);
    chevron_->setAlignment(Qt::AlignCenter);
    for (QLabel* label : {title_, subtitle_, chevron_}) {
        // Clicks on the labels fall through to the header; leading and trailing widgets get no
        // such attribute and keep their clicks.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setTextFormat(Qt::PlainText);
    }
    // Stays hidden until setSubtitle gives it non-empty text.
    subtitle_->hide();

    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(2);
    // Stretches above and below keep the title and subtitle vertically centred in the 72 px
    // header.
    texts->addStretch(1);
    texts->addWidget(title_);
    texts->addWidget(subtitle_);
    texts->addStretch(1);

    headerRow_->setContentsMargins(16, 8, 16, 8);
    headerRow_->setSpacing(16);
    // The texts take all spare width, so the chevron stays pinned at the right edge.
    headerRow_->addLayout(texts, 1);
    headerRow_->addWidget(chevron_, 0, Qt::AlignVCenter);

    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    layout_->addWidget(header_);

    // setExpanded sets the header's checked state under a signal blocker, so this connection
    // cannot loop.
    connect(header_, &QAbstractButton::toggled, this, &ExpandableRow::setExpanded);
}

void ExpandableRow::setLeading(QWidget* widget) {
    // Index 0 puts the leading widget before the texts.
    replace(leading_, widget, 0);
}

void ExpandableRow::setTrailing(QWidget* widget) {
    // Before the chevron, which always ends the header.
    replace(trailing_, widget, -1);
}

void ExpandableRow::replace(QWidget*& slot, QWidget* widget, int position) {
    // Passing the widget that is already set does nothing; otherwise it would be deleted and then
    // inserted.
    if (widget == slot) {
        return;
    }
    // The previous widget is deleted; passing null simply empties the slot.
    delete slot;
    slot = widget;
    if (slot == nullptr) {
        return;
    }
    const int index = position >= 0 ? position : headerRow_->indexOf(chevron_);
    headerRow_->insertWidget(index, slot, 0, Qt::AlignVCenter);
}

void ExpandableRow::setTitle(const QString& title) {
    title_->setText(title);
    // The header is the focusable part, so the title becomes its accessible name.
    header_->setAccessibleName(title);
}

void ExpandableRow::setSubtitle(const QString& subtitle) {
    subtitle_->setText(subtitle);
    subtitle_->setVisible(!subtitle.isEmpty());
    header_->setAccessibleDescription(subtitle);
}

QString ExpandableRow::title() const {
    return title_->text();
}

QString ExpandableRow::subtitle() const {
    return subtitle_->text();
}

void ExpandableRow::setBodyFactory(std::function<QWidget*()> factory) {
    factory_ = std::move(factory);
    // Deleting the holder also deletes the body, which the holder's layout made its child.
    delete bodyHolder_;
    bodyHolder_ = nullptr;
    body_ = nullptr;
    bodyBuilt_ = false;
    // If the row is open now, the new body is built at once; otherwise the next open builds it.
    if (expanded_) {
        buildBody();
    }
}

void ExpandableRow::buildBody() {
    // The flag is set even when the factory is empty or returns null, so nothing is retried until
    // a new factory arrives.
    if (bodyBuilt_) {
        return;
    }
    bodyBuilt_ = true;
    if (factory_) {
        body_ = factory_();
    }
    if (body_ != nullptr) {
        // The body lines up with the header's content, not with the row's edge.
        bodyHolder_ = new QWidget(this);
        auto* holderLayout = new QVBoxLayout(bodyHolder_);
        // The 16 px side margins match the header row's, so the body lines up with the header's
        // content.
        holderLayout->setContentsMargins(16, 0, 16, 16);
        holderLayout->addWidget(body_);
        layout_->addWidget(bodyHolder_);
    }
}

void ExpandableRow::setExpanded(bool expanded) {
    // Repeated values return early, so expandedChanged fires only on a real change.
    if (expanded == expanded_) {
        return;
    }
    expanded_ = expanded;
    if (expanded) {
        buildBody();
    }
    // Null when the factory gave no body; then only the header and chevron change.
    if (bodyHolder_ != nullptr) {
        bodyHolder_->setVisible(expanded);
    }
    {
        // Blocks toggled while the header is synced, for calls that come from code rather than
        // from a header click.
        const QSignalBlocker quiet(header_);
        header_->setChecked(expanded);
    }
    chevron_->setText(QString(expanded ? kChevronUp : kChevronDown));
    emit expandedChanged(expanded);
}

} // namespace orvanta
