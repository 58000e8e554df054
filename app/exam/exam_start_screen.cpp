/*
 * Builds the exam's start page. A fixed-width card is centred on the page and holds a heading with
 * a close button, a summary line, optional practice and extra-time lines, and a hidden resume
 * offer, followed by the name field and the start and exit buttons. Clicks leave only through the
 * Inputs callbacks, and each is called only if it is set. showResumeOffer and hideResumeOffer swap
 * the name field and start button for the offer, and keep keyboard focus in whichever set is
 * showing.
 */
#include "app/exam/exam_start_screen.h"

#include "app/ui/app_card.h"
#include "app/ui/buttons.h"
#include "app/ui/icons.h"
#include "app/ui/page_parts.h"
#include "app/ui/text_field.h"
#include "app/ui/wrapping_label.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace orvanta {

ExamStartScreen::ExamStartScreen(Inputs inputs, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)) {
    setObjectName(QStringLiteral("examStartScreen"));
    // One lambda serves both the close icon and the Exit button, so the two behave the same.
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

    // For example, the title "Biology" with 40 questions reads "Biology • 40 questions".
    auto* summary =
        new WrappingLabel(inputs_.title + QStringLiteral(" • ") +
                              QString::number(inputs_.questionCount) + QStringLiteral(" questions"),
                          body);
    summary->setObjectName(QStringLiteral("examSummary"));
    column->addWidget(summary);
    if (inputs_.practiceCount > 0) {
        auto* practice =
            new WrappingLabel(QStringLiteral("Practice: the %1 questions answered wrong or flagged")
                                  .arg(inputs_.practiceCount),
                              body);
        practice->setObjectName(QStringLiteral("practiceSummary"));
        column->addWidget(practice);
    }
    // At 100 or less no line is shown. The 'g' format with 4 significant digits drops trailing
    // zeros, so 133 shows as "x1.33".
    if (inputs_.extraTimePercent > 100) {
        // "x1.25", "x1.5", "x2"
        auto* extra = new WrappingLabel(
            QStringLiteral("Extra time: x") +
                QString::number(static_cast<double>(inputs_.extraTimePercent) / 100.0, 'g', 4),
            body);
        extra->setObjectName(QStringLiteral("extraTimeSummary"));
        column->addWidget(extra);
    }

    // The offer is built up front and hidden; showResumeOffer swaps it in.
    offer_ = new QWidget(body);
    offer_->setObjectName(QStringLiteral("resumeOffer"));
    auto* offerColumn = new QVBoxLayout(offer_);
    offerColumn->setContentsMargins(0, 0, 0, 0);
    offerColumn->setSpacing(14);
    offerColumn->addWidget(plainTextLabel(QStringLiteral("An attempt was interrupted."), offer_));
    offerSummary_ = new WrappingLabel(QString(), offer_);
    offerSummary_->setObjectName(QStringLiteral("resumeSummary"));
    offerColumn->addWidget(offerSummary_);
    resume_ = new FilledButton(QStringLiteral("Resume"), offer_);
    resume_->setObjectName(QStringLiteral("resumeAttemptButton"));
    resume_->setIcon(glyphIcon(glyph::kPlay, QPalette::HighlightedText));
    resume_->setIconSize(QSize(20, 20));
    resume_->setMinimumHeight(48);
    connect(resume_, &QPushButton::clicked, this, [this] {
        if (inputs_.onResume) {
            inputs_.onResume();
        }
    });
    offerColumn->addWidget(resume_);
    discard_ = new OutlinedButton(QStringLiteral("Discard"), offer_);
    discard_->setObjectName(QStringLiteral("discardAttemptButton"));
    discard_->setMinimumHeight(44);
    connect(discard_, &QPushButton::clicked, this, [this] {
        if (inputs_.onDiscard) {
            inputs_.onDiscard();
        }
    });
    offerColumn->addWidget(discard_);
    offer_->hide();
    column->addWidget(offer_);

    name_ = new TextField(QStringLiteral("Candidate name"), body);
    name_->setObjectName(QStringLiteral("candidateNameField"));
    name_->setText(inputs_.candidateName);
    column->addWidget(name_);

    start_ = new FilledButton(QStringLiteral("Start Fullscreen Exam"), body);
    start_->setObjectName(QStringLiteral("startExamButton"));
    start_->setIcon(glyphIcon(glyph::kPlay, QPalette::HighlightedText));
    start_->setIconSize(QSize(20, 20));
    start_->setMinimumHeight(48);
    connect(start_, &QPushButton::clicked, this, [this] {
        if (inputs_.onStart) {
            inputs_.onStart();
        }
    });
    column->addWidget(start_);
    // Enter in the name field starts, as the button beside it would.
    connect(name_->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        // Enter does nothing while setStartEnabled has turned the button off.
        if (start_->isEnabled()) {
            start_->click();
        }
    });

    auto* exitButton = new OutlinedButton(QStringLiteral("Exit"), body);
    exitButton->setObjectName(QStringLiteral("examExitButton"));
    exitButton->setIcon(glyphIcon(glyph::kClose, QPalette::ButtonText));
    exitButton->setMinimumHeight(44);
    connect(exitButton, &QPushButton::clicked, this, exit);
    column->addWidget(exitButton);

    // The card keeps the fixed width kCardWidth. The stretches above and below it centre it
    // vertically.
    auto* card = new AppCard(body, QMargins(24, 24, 24, 24));
    card->setFixedWidth(kCardWidth);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(24, 24, 24, 24);
    page->addStretch(1);
    page->addWidget(card, 0, Qt::AlignHCenter);
    page->addStretch(1);
    // The order lists the resume and discard buttons even while the offer is hidden; Qt's Tab
    // navigation skips hidden widgets.
    setTabOrder(close, resume_);
    setTabOrder(resume_, discard_);
    setTabOrder(discard_, name_);
    setTabOrder(name_, start_);
    setTabOrder(start_, exitButton);
}

QString ExamStartScreen::candidateName() const {
    return name_->text();
}

void ExamStartScreen::focusName() {
    name_->setFocus(Qt::OtherFocusReason);
}

void ExamStartScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Focus moves only if it is not already inside the page, so a widget chosen before the page
    // was shown keeps it. Otherwise it goes to Resume when the offer shows, else to the name
    // field.
    if (!isAncestorOf(QApplication::focusWidget())) {
        if (isOfferingResume()) {
            resume_->setFocus(Qt::OtherFocusReason);
        } else {
            focusName();
        }
    }
}

void ExamStartScreen::setStartEnabled(bool enabled) {
    start_->setEnabled(enabled);
}

void ExamStartScreen::showResumeOffer(const QString& summary) {
    // The summary is updated on every call. When the offer is already showing, the early return
    // leaves focus where it is.
    offerSummary_->setText(summary);
    if (offer_->isVisibleTo(this)) {
        return;
    }
    name_->hide();
    start_->hide();
    offer_->show();
    resume_->setFocus(Qt::TabFocusReason);
}

void ExamStartScreen::hideResumeOffer() {
    // Whether the offer held the focus is read before hiding it, since hiding takes that focus
    // away. Only in that case is focus moved to the name field.
    const bool hadFocus = offer_->isAncestorOf(focusWidget());
    offer_->hide();
    name_->show();
    start_->show();
    if (hadFocus) {
        focusName();
    }
}

bool ExamStartScreen::isOfferingResume() const {
    // isVisibleTo the page reflects only the offer's own hidden state, so the answer holds even
    // before the page itself is shown.
    return offer_->isVisibleTo(this);
}

} // namespace orvanta
