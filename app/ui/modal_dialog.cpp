/*
 * Builds a frameless modal dialog whose window is larger than its visible surface by a transparent
 * shadow margin on every side. The vertical body layout holds the title row, a spacing, the
 * optional content, another spacing and the action row, and setContent inserts by position into
 * that order. paintEvent draws the shadow and the card surface. The mouse handlers move the whole
 * window while a left-button drag that began on the surface continues.
 */
#include "app/ui/modal_dialog.h"

#include "app/theme/app_theme.h"
#include "app/theme/color_scheme.h"
#include "app/ui/buttons.h"
#include "app/ui/icons.h"
#include "app/ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace orvanta {

namespace {

constexpr int kRadius = 28;
constexpr int kPadding = 24;
// Room around the surface for the shadow; the window itself is transparent there.
constexpr int kShadow = 16;
constexpr int kMinSurfaceWidth = 280;
constexpr int kMaxSurfaceWidth = 560;

} // namespace

ModalDialog::ModalDialog(const Theme& theme, const QString& title, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), theme_(theme),
      title_(new QLabel(title, this)), body_(new QVBoxLayout(this)), header_(new QHBoxLayout),
      actions_(new QHBoxLayout) {
    setObjectName(QStringLiteral("modalDialog"));
    setWindowTitle(title);
    setModal(true);
    setAttribute(Qt::WA_TranslucentBackground);
    // The limits are meant for the surface, so the shadow margin is added on both sides:
    // 280+32=312 to 560+32=592 px.
    setMinimumWidth(kMinSurfaceWidth + 2 * kShadow);
    setMaximumWidth(kMaxSurfaceWidth + 2 * kShadow);

    title_->setObjectName(QStringLiteral("dialogTitle"));
    title_->setWordWrap(true);
    title_->setTextFormat(Qt::PlainText);
    QFont headline(QString::fromLatin1(kTextFontFamily));
    headline.setPixelSize(24);
    title_->setFont(headline);

    // Content starts past both the shadow and the padding, 16+24=40 px from each edge.
    body_->setContentsMargins(kShadow + kPadding, kShadow + kPadding, kShadow + kPadding,
                              kShadow + kPadding);
    body_->setSpacing(0);
    header_->setSpacing(8);
    header_->addWidget(title_, 1);
    body_->addLayout(header_);
    // The gap under the title is at index 1 and the gap above the actions at index 2; setContent
    // relies on this when it inserts at index 2.
    body_->addSpacing(16);
    body_->addSpacing(24);
    actions_->setSpacing(8);
    actions_->addStretch(1);
    body_->addLayout(actions_);
}

void ModalDialog::setContent(QWidget* content) {
    // Setting the same pointer again does nothing, so the current content is neither deleted nor
    // re-added.
    if (content == content_) {
        return;
    }
    delete content_;
    content_ = content;
    if (content_ != nullptr) {
        // Between the spacing under the title and the one above the actions.
        body_->insertWidget(2, content_, 1);
    }
}

QPushButton* ModalDialog::addAction(const QString& text, bool accepts, bool primary) {
    QPushButton* button = primary ? static_cast<QPushButton*>(new FilledButton(text, this))
                                  : static_cast<QPushButton*>(new TextButton(text, this));
    button->setObjectName(QStringLiteral("dialogAction_") + text);
    connect(button, &QPushButton::clicked, this, accepts ? &QDialog::accept : &QDialog::reject);
    actions_->addWidget(button);
    return button;
}

QPushButton* ModalDialog::addAction(const QString& text, std::function<void()> run, bool primary) {
    QPushButton* button = addAction(text, false, primary);
    // The first overload connected clicked to reject; removing that connection keeps the dialog
    // open unless `run` closes it.
    disconnect(button, &QPushButton::clicked, this, &QDialog::reject);
    connect(button, &QPushButton::clicked, this, [run = std::move(run)] { run(); });
    return button;
}

QAbstractButton* ModalDialog::addCloseButton() {
    auto* close = new IconButton(glyphText(glyph::kClose), QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("dialogCloseButton"));
    connect(close, &QAbstractButton::clicked, this, &QDialog::reject);
    header_->addWidget(close, 0, Qt::AlignTop);
    return close;
}

void ModalDialog::setMaximumSurfaceSize(QSize size) {
    setMaximumSize(windowSizeFor(size));
}

QSize ModalDialog::windowSizeFor(QSize surface) {
    return surface + QSize(2 * kShadow, 2 * kShadow);
}

QRect ModalDialog::surfaceRect() const {
    return rect().adjusted(kShadow, kShadow, -kShadow, -kShadow);
}

void ModalDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // A soft shadow from stacked, ever fainter rounded rectangles, a little lower than
    // the surface as if lit from above.
    const QRectF surface(surfaceRect());
    QColor shadow = toQColor(theme_.scheme().shadow);
    // Draws from the widest, faintest ring inward. Ring i grows the surface by i px, shifted 4 px
    // down, with alpha 0.035*(1-i/16): i=16 is fully clear and i=1 about 0.033.
    for (int i = kShadow; i > 0; --i) {
        const double spread = i;
        shadow.setAlphaF(static_cast<float>(0.035 * (1.0 - spread / kShadow)));
        painter.setBrush(shadow);
        const QRectF r = surface.adjusted(-spread, -spread + 4, spread, spread + 4);
        painter.drawRoundedRect(r, kRadius + spread, kRadius + spread);
    }
    painter.setBrush(toQColor(kCardColor));
    painter.drawRoundedRect(surface, kRadius, kRadius);
}

void ModalDialog::mousePressEvent(QMouseEvent* event) {
    dragging_ = event->button() == Qt::LeftButton && surfaceRect().contains(event->pos());
    // The offset is stored even when no drag starts; only dragging_ decides whether later moves
    // shift the window.
    dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
    QDialog::mousePressEvent(event);
}

void ModalDialog::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_ && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPosition().toPoint() - dragOffset_);
    }
    QDialog::mouseMoveEvent(event);
}

} // namespace orvanta
