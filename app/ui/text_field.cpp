/*
 * Shows a single-line filled field: a frameless, transparent QLineEdit in a horizontal row, inside
 * a widget that paints the fill and the floating label with paintFilledField. An optional leading
 * icon label and trailing IconButton join the row. Adding either one resets the row's margins and
 * gives the editor a 14 px top margin, so the text stays below the label while the glyphs stay
 * centred. paintEvent works out the label's left and right limits from these extras, and an event
 * filter repaints on focus changes.
 */
#include "app/ui/text_field.h"

#include "app/ui/buttons.h"
#include "app/ui/filled_field.h"
#include "app/ui/icons.h"
#include "app/ui/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace orvanta {

namespace {

constexpr int kHeight = 56;
constexpr int kSidePadding = 16;

} // namespace

TextField::TextField(const QString& label, QWidget* parent)
    : QWidget(parent), label_(label), edit_(new QLineEdit(this)), row_(new QHBoxLayout(this)) {
    setObjectName(QStringLiteral("textField"));
    // The field is at least 56 px tall and keeps a fixed height in layouts.
    setMinimumHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusProxy(edit_);
    setCursor(Qt::IBeamCursor);

    // Without a frame and with a clear base the editor shows only the text, on the
    // fill this widget paints, whether or not the application style sheet is set.
    edit_->setFrame(false);
    QPalette editPalette = edit_->palette();
    editPalette.setColor(QPalette::Base, Qt::transparent);
    edit_->setPalette(editPalette);
    edit_->setAccessibleName(label);
    edit_->installEventFilter(this);

    // The top margin leaves room for the floating label above the text.
    row_->setContentsMargins(kSidePadding, 22, kSidePadding, 6);
    row_->setSpacing(4);
    row_->addWidget(edit_);

    // Going from empty to non-empty decides whether the label floats, so every text change
    // repaints.
    connect(edit_, &QLineEdit::textChanged, this, [this](const QString& text) {
        update();
        emit textChanged(text);
    });
}

QString TextField::text() const {
    return edit_->text();
}

void TextField::setText(const QString& text) {
    edit_->setText(text);
}

void TextField::setPasswordMode(bool on) {
    edit_->setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal);
}

bool TextField::isPasswordMode() const {
    return edit_->echoMode() == QLineEdit::Password;
}

IconButton* TextField::setTrailingButton(const QString& glyph, const QString& toolTip) {
    // A previous button is deleted here, which also takes it out of the row. On the first call
    // trailing_ is null and the delete does nothing.
    delete trailing_;
    trailing_ = new IconButton(glyph, toolTip, this);
    trailing_->setCursor(Qt::PointingHandCursor);
    // With a button, the right and vertical margins shrink to 8. The left margin is 12 when a
    // leading icon is present, otherwise 16.
    row_->setContentsMargins(leading_ != nullptr ? 12 : kSidePadding, 8, 8, 8);
    row_->addWidget(trailing_, 0, Qt::AlignVCenter);
    // The editor keeps its place below the floating label while the button is centred.
    edit_->setContentsMargins(0, 14, 0, 0);
    return trailing_;
}

void TextField::setLeadingIcon(char16_t glyph) {
    // The label is created once. Later calls only change its glyph.
    if (leading_ == nullptr) {
        leading_ = new QLabel(this);
        leading_->setObjectName(QStringLiteral("textFieldLeadingIcon"));
        QFont iconFont(QString::fromLatin1(kIconFontFamily));
        iconFont.setPixelSize(22);
        leading_->setFont(iconFont);
        leading_->setForegroundRole(QPalette::PlaceholderText);
        leading_->setFixedWidth(28);
        // Inserted at index 0, so the icon comes before the editor and before any trailing button.
        row_->insertWidget(0, leading_, 0, Qt::AlignVCenter);
    }
    leading_->setText(glyphText(glyph));
    // The editor sits below the floating label while the icon stays centred.
    edit_->setContentsMargins(0, 14, 0, 0);
    // The right margin is 8 when a trailing button exists, the same value setTrailingButton uses,
    // so the two settings agree in either order.
    row_->setContentsMargins(12, 8, trailing_ != nullptr ? 8 : kSidePadding, 8);
}

int TextField::labelLeft() const {
    // With an icon, the label lines up 2 px right of the editor's left edge, as the layout last
    // placed it.
    return leading_ != nullptr ? edit_->geometry().left() + 2 : kSidePadding;
}

bool TextField::isLabelFloating() const {
    return edit_->hasFocus() || !edit_->text().isEmpty();
}

QSize TextField::sizeHint() const {
    return {240, kHeight};
}

void TextField::paintEvent(QPaintEvent*) {
    // The label stops 4 px short of a trailing button, so long labels do not run under it.
    const int right =
        trailing_ != nullptr ? trailing_->geometry().left() - 4 : width() - kSidePadding;
    paintFilledField(*this, label_, isLabelFloating(), edit_->hasFocus(), labelLeft(), right,
                     rect());
}

void TextField::mousePressEvent(QMouseEvent* event) {
    // A click anywhere in the field, not only on the editor, gives the editor the focus.
    edit_->setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(event);
}

bool TextField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_ &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        update();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace orvanta
