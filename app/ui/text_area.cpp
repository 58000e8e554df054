/*
 * Shows a multi-line filled field: a borderless, transparent QTextEdit inside a widget that paints
 * the fill and the label with paintFilledField. The widget's own height is fixed and is recomputed
 * by fitHeight. fitHeight runs when the text changes, when the width changes (which rewraps the
 * text), and when the editor's font changes. It measures the laid-out document, rounds the height
 * to whole lines within minLines_ and maxLines_, and sets the height from that. An event filter on
 * the editor repaints on focus changes so the label can float or rest.
 */
#include "app/ui/text_area.h"

#include "app/ui/filled_field.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace orvanta {

namespace {

constexpr int kSidePadding = 16;
constexpr int kTopPadding = 24;
constexpr int kBottomPadding = 8;

} // namespace

// minLines becomes at least 1, and maxLines at least minLines. So (0, 0) gives 1 and 1, and (3, 2)
// gives 3 and 3. This relies on minLines_ being initialised before maxLines_.
TextArea::TextArea(const QString& label, int minLines, int maxLines, QWidget* parent)
    : QWidget(parent), label_(label), minLines_(std::max(1, minLines)),
      maxLines_(std::max(minLines_, maxLines)), edit_(new QTextEdit(this)) {
    setObjectName(QStringLiteral("textArea"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusProxy(edit_);
    setCursor(Qt::IBeamCursor);

    edit_->setAcceptRichText(false);
    edit_->setFrameShape(QFrame::NoFrame);
    // Tab moves the focus on instead of typing a tab character.
    edit_->setTabChangesFocus(true);
    edit_->setLineWrapMode(QTextEdit::WidgetWidth);
    edit_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    edit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With no document margin, the document's height is just its lines, which fitHeight divides
    // into whole lines.
    edit_->document()->setDocumentMargin(0);
    QPalette editPalette = edit_->palette();
    editPalette.setColor(QPalette::Base, Qt::transparent);
    edit_->setPalette(editPalette);
    edit_->setAccessibleName(label);
    edit_->installEventFilter(this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kSidePadding, kTopPadding, kSidePadding, kBottomPadding);
    column->addWidget(edit_);

    // The height is fitted before the repaint and the signal, so listeners see the field at its
    // new size.
    connect(edit_, &QTextEdit::textChanged, this, [this] {
        fitHeight();
        update();
        emit textChanged(edit_->toPlainText());
    });
    setFixedHeight(heightForLines(minLines_));
}

QString TextArea::text() const {
    return edit_->toPlainText();
}

void TextArea::setText(const QString& text) {
    edit_->setPlainText(text);
    edit_->moveCursor(QTextCursor::End);
}

bool TextArea::isLabelFloating() const {
    return edit_->hasFocus() || !edit_->document()->isEmpty();
}

// Each line is one line spacing, plus the paddings and 4 px. With a spacing of 20, three lines
// give 24 + 60 + 8 + 4 = 96.
int TextArea::heightForLines(int lines) const {
    return kTopPadding + lines * edit_->fontMetrics().lineSpacing() + kBottomPadding + 4;
}

// The text's height at the editor's width, in whole lines within the limits.
void TextArea::fitHeight() {
    const double textHeight = edit_->document()->documentLayout()->documentSize().height();
    const int lineSpacing = std::max(1, edit_->fontMetrics().lineSpacing());
    // The 0.05 lets a document slightly taller than whole lines round down. With a spacing of 20,
    // a height of 61 gives 3.05 - 0.05 = 3, so 3 lines, while 62 gives ceil(3.05) = 4. Past
    // maxLines the height stops growing and the editor scrolls.
    const int lines = std::clamp(static_cast<int>(std::ceil(textHeight / lineSpacing - 0.05)),
                                 minLines_, maxLines_);
    // setFixedHeight resizes the widget, and resizeEvent calls fitHeight again. This check makes
    // that second call stop.
    if (height() != heightForLines(lines)) {
        setFixedHeight(heightForLines(lines));
    }
}

QSize TextArea::sizeHint() const {
    // The height is whatever fitHeight last set; only the width is a preference.
    return {240, height()};
}

QSize TextArea::minimumSizeHint() const {
    return {80, height()};
}

void TextArea::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitHeight();
}

void TextArea::paintEvent(QPaintEvent*) {
    // At rest the label stands where the first line of text goes.
    const QRect firstLine(0, kTopPadding, width(), edit_->fontMetrics().lineSpacing());
    paintFilledField(*this, label_, isLabelFloating(), edit_->hasFocus(), kSidePadding,
                     width() - kSidePadding, firstLine);
}

void TextArea::mousePressEvent(QMouseEvent* event) {
    // A click on the padding focuses the editor with the mouse reason.
    edit_->setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(event);
}

bool TextArea::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_) {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            // A focus change can make the label float or rest, so the field repaints.
            update();
        } else if (event->type() == QEvent::FontChange) {
            // The style sheet sets the font once the field is polished.
            fitHeight();
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace orvanta
