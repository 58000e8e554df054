#include "app/exam/exam_start_screen.h"

#include "app/ui/app_card.h"
#include "app/ui/buttons.h"
#include "app/ui/icons.h"
#include "app/ui/page_parts.h"
#include "app/ui/text_field.h"
#include "app/ui/wrapping_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace orvanta {

ExamStartScreen::ExamStartScreen(Inputs inputs, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)) {
    setObjectName(QStringLiteral("examStartScreen"));
    const auto exit = [this] {
        if (inputs_.onExit) {
            inputs_.onExit();
        }
    };

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    auto* headingRow = new QHBoxLayout;
    headingRow->addWidget(headingLabel(QStringLiteral("Take Exam"), 32, body), 1);
    auto* close = new IconButton(glyphText(glyph::kClose), QStringLiteral("Exit"), body);
    close->setObjectName(QStringLiteral("examCloseButton"));
    connect(close, &QToolButton::clicked, this, exit);
    headingRow->addWidget(close);
    column->addLayout(headingRow);

    auto* summary =
        new WrappingLabel(inputs_.title + QStringLiteral(" • ") +
                              QString::number(inputs_.questionCount) + QStringLiteral(" questions"),
                          body);
    summary->setObjectName(QStringLiteral("examSummary"));
    column->addWidget(summary);

    name_ = new TextField(QStringLiteral("Candidate name"), body);
    name_->setObjectName(QStringLiteral("candidateNameField"));
    column->addWidget(name_);

    auto* start = new FilledButton(QStringLiteral("Start Fullscreen Exam"), body);
    start->setObjectName(QStringLiteral("startExamButton"));
    start->setIcon(glyphIcon(glyph::kPlay, QPalette::HighlightedText));
    start->setIconSize(QSize(20, 20));
    start->setMinimumHeight(48);
    connect(start, &QPushButton::clicked, this, [this] {
        if (inputs_.onStart) {
            inputs_.onStart();
        }
    });
    column->addWidget(start);

    auto* exitButton = new OutlinedButton(QStringLiteral("Exit"), body);
    exitButton->setObjectName(QStringLiteral("examExitButton"));
    exitButton->setIcon(glyphIcon(glyph::kClose, QPalette::ButtonText));
    exitButton->setMinimumHeight(44);
    connect(exitButton, &QPushButton::clicked, this, exit);
    column->addWidget(exitButton);

    auto* card = new AppCard(body, QMargins(24, 24, 24, 24));
    card->setFixedWidth(kCardWidth);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(24, 24, 24, 24);
    page->addStretch(1);
    page->addWidget(card, 0, Qt::AlignHCenter);
    page->addStretch(1);
    setTabOrder(name_, start);
    setTabOrder(start, exitButton);
}

QString ExamStartScreen::candidateName() const {
    return name_->text();
}

void ExamStartScreen::focusName() {
    name_->setFocus(Qt::OtherFocusReason);
}

} // namespace orvanta
