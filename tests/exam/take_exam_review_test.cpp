/*
 * Tests the confirmations and review tools around a running attempt in TakeExamView. These are the
 * summary shown before a submission with unanswered or flagged questions, and the question asked
 * before an exit or reset throws answers away. The tests also cover the review palette, exam mode,
 * the time warnings and time-out, and a practice selection with extra time. The fixture builds the
 * view with callbacks that count exits and collect result records and notices, plus a clock that
 * moves only when a test moves it. Helpers find the visible dialog with a given object name and
 * press its button by its text, then wait briefly so the effects run.
 */
#include "app/exam/choice_card.h"
#include "app/exam/exam_question_area.h"
#include "app/exam/exam_surface_view.h"
#include "app/exam/review_palette.h"
#include "app/exam/take_exam_view.h"
#include "app/ui/modal_dialog.h"
#include "app/ui/text_field.h"
#include "tests/support/themed_test.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace orvanta {
namespace {

using namespace std::chrono_literals;

// view->tick() reads this clock, so time passes only when a test adds to `time`, and each warning
// can be triggered exactly.
class MovableClock final : public Clock {
public:
    TimePoint now() const override { return time; }
    TimePoint time = std::chrono::system_clock::from_time_t(1772600767);
};

// Each question is single-choice with choices A and B, and A is correct, so the score equals the
// number of questions answered with the first card.
Exam examOf(int count) {
    Exam exam;
    exam.title = "Networks";
    for (int i = 0; i < count; ++i) {
        Question q(QuestionType::Single, "Question " + std::to_string(i + 1));
        for (const char* label : {"A", "B"}) {
            q.choices.push_back({label, std::string("Choice ") + label, "", ""});
        }
        q.correct = {"A"};
        exam.questions.push_back(std::move(q));
    }
    return exam;
}

// The asks before submitting, leaving and restarting; the review palette; exam
// mode; the time warnings; and the practice attempt.
class TakeExamReviewTest : public ThemedTest {
protected:
    // `extra` gives the login's extra time, last name and a practice selection.
    void start(const Exam& exam, const TakeExamView::Inputs* extra = nullptr) {
        // The old view goes first, so a test that calls start twice never has two pages alive at
        // once.
        view.reset();
        // The callbacks count exits, collect submitted records and collect spoken notices, which
        // are the three outcomes the tests check.
        TakeExamView::Inputs inputs{theme,
                                    std::make_shared<const Exam>(exam),
                                    "tom",
                                    [this] { ++exits; },
                                    [this](ResultRecord r) { records.push_back(std::move(r)); },
                                    [this](const QString& text) { notices.append(text); },
                                    &clock};
        // Only the extra time, the name and the practice selection are copied from `extra`, so
        // callers may leave its other fields empty.
        if (extra != nullptr) {
            inputs.extraTimePercent = extra->extraTimePercent;
            inputs.candidateName = extra->candidateName;
            inputs.practice = extra->practice;
        }
        view = std::make_unique<TakeExamView>(std::move(inputs));
        view->resize(1600, 900);
        view->show();
        // An ASSERT in a void helper only returns from the helper, so a failure here is reported
        // but the test body keeps running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    void begin(const QString& name = QStringLiteral("Ada")) {
        // An empty name leaves the field alone, which keeps a name filled in from the login.
        if (!name.isEmpty()) {
            view->findChild<TextField*>(QStringLiteral("candidateNameField"))->setText(name);
        }
        view->findChild<QAbstractButton*>(QStringLiteral("startExamButton"))->click();
        // A short wait lets the queued work of starting the attempt run before the test checks
        // anything.
        QTest::qWait(5);
    }
    QPushButton* part(const char* name) const {
        return view->findPart<QPushButton>(QString::fromLatin1(name));
    }
    void choose(int choice) {
        QTest::mouseClick(view->questionArea()->choiceCards().at(static_cast<std::size_t>(choice)),
                          Qt::LeftButton);
    }
    ModalDialog* dialog(const char* name) const {
        // Earlier dialogs with the same name may still exist while hidden, so only a visible one
        // counts. The result is null when none is open.
        for (ModalDialog* d : view->findChildren<ModalDialog*>(QString::fromLatin1(name))) {
            if (d->isVisible()) {
                return d;
            }
        }
        return nullptr;
    }
    // Presses the dialog's action and lets it take effect.
    void act(ModalDialog* d, const QString& action) {
        ASSERT_NE(d, nullptr);
        QPushButton* found = nullptr;
        // No break: if several buttons carry the text, the last one found is pressed.
        for (QPushButton* button : d->findChildren<QPushButton*>()) {
            if (button->text() == action) {
                found = button;
            }
        }
        ASSERT_NE(found, nullptr) << action.toStdString();
        found->click();
        QTest::qWait(5);
    }
    void press(int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        // Keys go straight to the view's surface, where the attempt's key handling listens, as a
        // press followed by a release.
        QApplication::sendEvent(view->surface(), &event);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(view->surface(), &release);
    }

    MovableClock clock;
    std::unique_ptr<TakeExamView> view;
    int exits = 0;
    std::vector<ResultRecord> records;
    QStringList notices;
};

TEST_F(TakeExamReviewTest, SubmittingWithGapsShowsTheSummaryFirst) {
    start(examOf(5));
    begin();
    // The first question is answered, then the second and third are flagged without answers. That
    // leaves 1 answered, 4 unanswered and 2 flagged out of 5.
    choose(0);
    part("nextButton")->click();
    view->findPart<QAbstractButton>(QStringLiteral("flagBox"))->click();
    part("nextButton")->click();
    view->findPart<QAbstractButton>(QStringLiteral("flagBox"))->click();

    part("examSubmitButton")->click();
    ModalDialog* summary = dialog("submitSummaryDialog");
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->findChild<QLabel*>(QStringLiteral("submitSummaryText"))->text(),
              QStringLiteral("4 unanswered, 2 flagged"));
    EXPECT_TRUE(records.empty());
    // The default button is Review, so a stray Return opens the palette instead of submitting.
    auto* focused = qobject_cast<QPushButton*>(summary->focusWidget());
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->text(), QStringLiteral("Review")) << "Return reviews rather than submits";

    // "Review" opens the palette in place of submitting.
    act(summary, QStringLiteral("Review"));
    EXPECT_TRUE(records.empty());
    ModalDialog* review = dialog("reviewDialog");
    ASSERT_NE(review, nullptr);
    EXPECT_EQ(review->findChild<QLabel*>(QStringLiteral("reviewCounts"))->text(),
              QStringLiteral("1 of 5 answered • 4 unanswered • 2 flagged"));
    // Closing the palette leaves the attempt on the third question, so two Nexts reach the fifth,
    // whose Next reads Submit.
    review->reject();

    // The last question's Next and the Right key ask the same; "Submit anyway" submits.
    for (int i = 0; i < 2; ++i) {
        part("nextButton")->click();
    }
    EXPECT_EQ(part("nextButton")->text(), QStringLiteral("Submit"));
    press(Qt::Key_Right);
    summary = dialog("submitSummaryDialog");
    ASSERT_NE(summary, nullptr);
    act(summary, QStringLiteral("Submit anyway"));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].candidate, "Ada");
    // The record numbers flagged questions from 1: the second and third questions, which sit at
    // indices 1 and 2 in the attempt.
    EXPECT_EQ(records[0].flagged, (std::vector<std::int64_t>{2, 3}));
}

TEST_F(TakeExamReviewTest, EverythingAnsweredAndNothingFlaggedSubmitsAtOnce) {
    start(examOf(2));
    begin();
    // Card A on question 1 is right and card B on question 2 is wrong, so the immediate submission
    // scores 1.
    choose(0);
    part("nextButton")->click();
    choose(1);
    // The flag set and cleared again leaves nothing to review.
    view->findPart<QAbstractButton>(QStringLiteral("flagBox"))->click();
    view->findPart<QAbstractButton>(QStringLiteral("flagBox"))->click();
    part("nextButton")->click();
    EXPECT_EQ(dialog("submitSummaryDialog"), nullptr);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].score, 1);

    // With everything answered but one question flagged, the summary still appears, showing only
    // the flagged count.
    const Exam exam = examOf(1);
    start(exam);
    begin();
    choose(0);
    view->findPart<QAbstractButton>(QStringLiteral("flagBox"))->click();
    part("examSubmitButton")->click();
    ModalDialog* summary = dialog("submitSummaryDialog");
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->findChild<QLabel*>(QStringLiteral("submitSummaryText"))->text(),
              QStringLiteral("1 flagged"));
}

TEST_F(TakeExamReviewTest, ExitAndResetAskOnlyWhenAnswersWouldBeLost) {
    start(examOf(3));
    begin();
    // Nothing has been answered, so the exit callback runs directly with no dialog.
    part("examTopExitButton")->click();
    EXPECT_EQ(exits, 1) << "nothing answered: no question asked";
    EXPECT_EQ(dialog("discardAnswersDialog"), nullptr);

    // The exit returned to the start screen, so this begins a fresh attempt.
    begin();
    choose(0);
    part("nextButton")->click();
    part("examResetButton")->click();
    ModalDialog* ask = dialog("discardAnswersDialog");
    ASSERT_NE(ask, nullptr);
    // Cancel holds the focus, so Return keeps the answers.
    ASSERT_NE(qobject_cast<QPushButton*>(ask->focusWidget()), nullptr);
    EXPECT_EQ(qobject_cast<QPushButton*>(ask->focusWidget())->text(), QStringLiteral("Cancel"));
    act(ask, QStringLiteral("Cancel"));
    EXPECT_EQ(view->attempt().answeredCount(), 1u);
    EXPECT_EQ(view->attempt().current(), 1u);

    part("examResetButton")->click();
    act(dialog("discardAnswersDialog"), QStringLiteral("Reset"));
    // Reset clears the answers and returns to the first question, but the attempt keeps running.
    EXPECT_EQ(view->attempt().answeredCount(), 0u);
    EXPECT_EQ(view->attempt().current(), 0u);
    EXPECT_TRUE(view->attempt().isRunning());

    choose(1);
    part("examBottomExitButton")->click();
    // Cancel on the bottom exit keeps the attempt, and the exit count stays at the one from the
    // first exit.
    act(dialog("discardAnswersDialog"), QStringLiteral("Cancel"));
    EXPECT_TRUE(view->attempt().isRunning());
    EXPECT_EQ(exits, 1);
    part("examBottomExitButton")->click();
    act(dialog("discardAnswersDialog"), QStringLiteral("Exit"));
    EXPECT_FALSE(view->attempt().isRunning());
    EXPECT_EQ(exits, 2);
    EXPECT_TRUE(records.empty());
}

// A time-out submits without asking, closes an open question, and says so.
TEST_F(TakeExamReviewTest, TimeWarningsAndTheTimeOut) {
    Exam exam = examOf(3);
    // An 11-minute limit: after one minute 10 are left, which is the first warning, and after nine
    // more, 1 is left.
    exam.timeLimitMinutes = 11;
    start(exam);
    begin();
    auto* warning = view->findPart<QLabel>(QStringLiteral("examTimeWarning"));
    ASSERT_NE(warning, nullptr);
    EXPECT_FALSE(warning->isVisibleTo(view.get()));

    clock.time += 1min;
    view->tick();
    EXPECT_EQ(notices, QStringList{QStringLiteral("10 minutes left")});
    EXPECT_TRUE(warning->isVisibleTo(view.get()));
    EXPECT_TRUE(warning->text().endsWith(QStringLiteral("10 minutes left")));
    clock.time += 9min;
    view->tick();
    EXPECT_EQ(notices.last(), QStringLiteral("1 minute left"));
    EXPECT_TRUE(warning->text().endsWith(QStringLiteral("1 minute left")));

    // The summary dialog is open when the time runs out. The time-out submits anyway, and the
    // dialog is expected to close once events have run.
    part("examSubmitButton")->click();
    ASSERT_NE(dialog("submitSummaryDialog"), nullptr);
    clock.time += 1min;
    view->tick();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(notices.last(), QString::fromLatin1(TakeExamView::kTimeUpNotice));
    QTest::qWait(5);
    EXPECT_EQ(dialog("submitSummaryDialog"), nullptr);
}

TEST_F(TakeExamReviewTest, ExamModeHidesTheAnswerAndTheRestart) {
    Exam exam = examOf(2);
    exam.examMode = true;
    start(exam);
    begin();
    EXPECT_FALSE(part("examTopAnswerButton")->isVisibleTo(view.get()));
    EXPECT_FALSE(part("answerButton")->isVisibleTo(view.get()));
    EXPECT_FALSE(part("examResetButton")->isVisibleTo(view.get()));
    // In exam mode neither Space nor A may reveal the answer.
    for (int key : {Qt::Key_Space, Qt::Key_A}) {
        press(key);
        EXPECT_FALSE(view->attempt().showAnswer());
    }
    press(Qt::Key_Right);
    EXPECT_EQ(view->attempt().current(), 1u) << "the other keys still work";

    // The same keys on an exam without exam mode: A shows the answer and reset is offered.
    start(examOf(2));
    begin();
    EXPECT_TRUE(part("examResetButton")->isVisibleTo(view.get()));
    press(Qt::Key_A);
    EXPECT_TRUE(view->attempt().showAnswer());
}

TEST_F(TakeExamReviewTest, ThePaletteJumpsByClickAndByKeyboard) {
    // Thirty questions, so the palette fills more than one row and Down has somewhere to go.
    start(examOf(30));
    begin();
    choose(0);
    part("examReviewButton")->click();
    // A QPointer, because picking a cell may close and delete the dialog.
    QPointer<ModalDialog> review = dialog("reviewDialog");
    ASSERT_NE(review, nullptr);
    auto* palette = review->findChild<ReviewPalette*>();
    ASSERT_NE(palette, nullptr);
    QTest::qWait(5);
    EXPECT_EQ(palette->cursor(), 0u);
    // Clicking cell 12 moves the attempt to index 12 and closes the palette.
    QTest::mouseClick(palette, Qt::LeftButton, {}, palette->cellRect(12).center());
    QTest::qWait(5);
    EXPECT_EQ(view->attempt().current(), 12u);
    EXPECT_TRUE(review.isNull() || !review->isVisible());

    part("examReviewButton")->click();
    review = dialog("reviewDialog");
    palette = review->findChild<ReviewPalette*>();
    EXPECT_EQ(palette->cursor(), 12u) << "the cursor starts on the current question";
    const int columns = palette->columns();
    QTest::keyClick(palette, Qt::Key_Down);
    QTest::keyClick(palette, Qt::Key_Right);
    // Down moves one row, which is `columns` cells, and Right moves one cell, giving 12 + columns
    // + 1.
    EXPECT_EQ(palette->cursor(), 12u + static_cast<std::size_t>(columns) + 1);
    // The description counts from 1, so cursor 13 + columns reads as question 14 + columns.
    EXPECT_TRUE(palette->accessibleDescription().startsWith(
        QStringLiteral("Question %1: not answered").arg(14 + columns)));
    // End goes to the last index, 29. Right there has no cell to move to, so the cursor stays.
    QTest::keyClick(palette, Qt::Key_End);
    EXPECT_EQ(palette->cursor(), 29u);
    QTest::keyClick(palette, Qt::Key_Right);
    EXPECT_EQ(palette->cursor(), 29u) << "the cursor stays inside";
    QTest::keyClick(palette, Qt::Key_Home);
    // Home returns to index 0, the question answered at the start.
    EXPECT_TRUE(
        palette->accessibleDescription().startsWith(QStringLiteral("Question 1: answered")));
    QTest::keyClick(palette, Qt::Key_Return);
    QTest::qWait(5);
    EXPECT_EQ(view->attempt().current(), 0u);
    // A point in the palette's margin maps to 30, one past the last index, which stands for no
    // cell.
    EXPECT_EQ(palette->cellAt(QPoint(1, 1)), 30u) << "the margin is no cell";
}

// The practice attempt runs only its questions; the start screen says so,
// opens with the login's last name and shows the extra time, which counts.
TEST_F(TakeExamReviewTest, PracticeNameAndExtraTimeOnTheStartScreen) {
    Exam exam = examOf(6);
    // A 2-minute limit at 150 percent extra time shows as x1.5 and runs for 3:00.
    exam.timeLimitMinutes = 2;
    // Only the three fields that start() copies matter, so the rest stay empty.
    TakeExamView::Inputs extra{theme, nullptr, "", {}, {}, {}};
    extra.extraTimePercent = 150;
    extra.candidateName = QStringLiteral("Ann Lee");
    // The practice runs these two questions, in this order, out of the six.
    extra.practice = {4, 1};
    start(exam, &extra);
    EXPECT_EQ(view->findChild<TextField*>(QStringLiteral("candidateNameField"))->text(),
              QStringLiteral("Ann Lee"));
    EXPECT_EQ(view->findChild<QLabel*>(QStringLiteral("extraTimeSummary"))->text(),
              QStringLiteral("Extra time: x1.5"));
    EXPECT_TRUE(view->findChild<QLabel*>(QStringLiteral("practiceSummary"))
                    ->text()
                    .contains(QStringLiteral("2 questions")));
    // An empty name keeps the name filled in from the login, and the start still succeeds.
    begin(QString());
    ASSERT_TRUE(view->attempt().isRunning());
    EXPECT_EQ(view->attempt().order(), (std::vector<std::size_t>{4, 1}));
    EXPECT_EQ(view->attempt().timeText(), "3:00");
}

} // namespace
} // namespace orvanta
