/*
 * Lays out a page title over a subtitle, both as elided labels in a fixed-height column, and lets
 * the subtitle's colour be changed later. The setters and getters pass straight through to the two
 * labels.
 */
#include "app/shell/header_bar.h"

#include "app/ui/elided_label.h"

#include <QVBoxLayout>

namespace orvanta {

namespace {
// Material's medium headline.
constexpr int kTitleSize = 28;
constexpr int kSubtitleSize = 14;
} // namespace

HeaderBar::HeaderBar(const QString& title, const QString& subtitle, QWidget* parent)
    : QWidget(parent), title_(new ElidedLabel(title, this)),
      subtitle_(new ElidedLabel(subtitle, this)) {
    setObjectName(QStringLiteral("headerBar"));
    title_->setObjectName(QStringLiteral("headerTitle"));
    subtitle_->setObjectName(QStringLiteral("headerSubtitle"));

    QFont titleFont = title_->font();
    titleFont.setPixelSize(kTitleSize);
    titleFont.setWeight(QFont::ExtraBold);
    title_->setFont(titleFont);

    QFont subtitleFont = subtitle_->font();
    subtitleFont.setPixelSize(kSubtitleSize);
    subtitle_->setFont(subtitleFont);
    setSubtitleInk(QColor(0, 0, 0, 138)); // black at 54 %

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(28, 22, 28, 14);
    column->setSpacing(4);
    column->addWidget(title_);
    column->addWidget(subtitle_);
    // The fixed vertical policy keeps the header at its content height while its width follows the
    // window.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void HeaderBar::setSubtitleInk(const QColor& ink) {
    QPalette muted = subtitle_->palette();
    muted.setColor(QPalette::WindowText, ink);
    subtitle_->setPalette(muted);
    // The same ink is also written as a style-sheet rule, since a style sheet applied to a widget
    // overrides its palette colours. Alpha goes in as 0 to 255, the range Qt's rgba() accepts.
    subtitle_->setStyleSheet(QStringLiteral("color: rgba(%1, %2, %3, %4);")
                                 .arg(ink.red())
                                 .arg(ink.green())
                                 .arg(ink.blue())
                                 .arg(ink.alpha()));
}

void HeaderBar::setTitle(const QString& title) {
    title_->setText(title);
}
void HeaderBar::setSubtitle(const QString& subtitle) {
    subtitle_->setText(subtitle);
}
QString HeaderBar::title() const {
    return title_->text();
}
QString HeaderBar::subtitle() const {
    return subtitle_->text();
}

} // namespace orvanta
