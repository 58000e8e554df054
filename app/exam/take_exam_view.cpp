#include "app/exam/take_exam_view.h"

#include "app/ui/app_card.h"
#include "app/ui/buttons.h"
#include "app/ui/icons.h"
#include "app/ui/page_parts.h"
#include "app/ui/wrapping_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace orvanta {

namespace {
constexpr int kCardMaxWidth = 520;
} // namespace

TakeExamView::TakeExamView(Inputs inputs, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)) {
    setObjectName(QStringLiteral("takeExamView"));
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(0xF3, 0xF4, 0xF6));
    setPalette(grey);

    const auto exit = [this] {
        if (inputs_.onExit) {
            inputs_.onExit();
        }
    };

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* headingRow = new QHBoxLayout;
    auto* heading = headingLabel(QStringLiteral("Take Exam"), 32, body);
    headingRow->addWidget(heading, 1);
    auto* close = new IconButton(glyphText(glyph::kClose), QStringLiteral("Exit"), body);
    close->setObjectName(QStringLiteral("examCloseButton"));
    connect(close, &QToolButton::clicked, this, exit);
    headingRow->addWidget(close);
    column->addLayout(headingRow);

    auto* summary = new WrappingLabel(
        QString::fromStdString(inputs_.exam.title) + QStringLiteral(" • ") +
            QString::number(inputs_.exam.questions.size()) + QStringLiteral(" questions"),
        body);
    summary->setObjectName(QStringLiteral("examSummary"));
    column->addWidget(summary);
    column->addSpacing(8);

    auto* exitButton = new OutlinedButton(QStringLiteral("Exit"), body);
    exitButton->setObjectName(QStringLiteral("examExitButton"));
    exitButton->setIcon(glyphIcon(glyph::kClose, QPalette::ButtonText));
    exitButton->setMinimumHeight(44);
    connect(exitButton, &QPushButton::clicked, this, exit);
    column->addWidget(exitButton);

    auto* card = new AppCard(body, QMargins(24, 24, 24, 24));
    card->setFixedWidth(kCardMaxWidth);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(24, 24, 24, 24);
    page->addStretch(1);
    page->addWidget(card, 0, Qt::AlignHCenter);
    page->addStretch(1);
}

} // namespace orvanta
