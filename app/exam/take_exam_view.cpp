/*
 * Runs one exam attempt: a start screen and an ExamSurfaceView sit in a QStackedLayout, while
 * ExamAttempt holds the attempt's state and this view mirrors it. Buttons, keys and the question
 * area change the attempt and then call rebuild(), which refreshes the bars, swaps in a new
 * ExamQuestionArea when the position or compactness changed (fading between the two) and hands any
 * change to the journal writer. A one-second timer drives the clock, the time-out and the resume
 * offer; finish() ends the attempt and gives the result to the owner. With a journal store, the
 * exam's fingerprint and any saved attempt are read off the UI thread first, and Start waits for
 * that.
 */
#include "app/exam/take_exam_view.h"

#include "app/dragdrop/drag_drop_exam_question.h"
#include "app/exam/attempt_journal_store.h"
#include "app/exam/attempt_journal_writer.h"
#include "app/exam/exam_fingerprint.h"
#include "app/exam/exam_question_area.h"
#include "app/exam/exam_start_screen.h"
#include "app/exam/exam_surface.h"
#include "app/exam/exam_surface_view.h"
#include "app/exam/picture_dialog.h"
#include "app/exam/question_pictures.h"
#include "app/exam/review_palette.h"
#include "app/ui/buttons.h"
#include "app/ui/check_box.h"
#include "app/ui/elided_label.h"
#include "app/ui/modal_dialog.h"
#include "app/ui/page_parts.h"
#include "app/ui/wrapping_label.h"

#include <QFutureWatcher>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <exception>

namespace orvanta {

namespace {

// Shift is allowed, since Shift+Tab steps backwards; Ctrl or Alt with Tab are left to other
// handlers.
bool isTab(const QKeyEvent& event) {
    return (event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab) &&
           (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == Qt::NoModifier;
}

const QColor kSurfaceGrey(0xF3, 0xF4, 0xF6);
constexpr int kSideMargin = 28;
constexpr int kTopBarHeight = 50;
constexpr int kProgressHeight = 40;
constexpr int kGapAboveBottomBar = 28;
constexpr int kBottomBarHeight = 64;
// A question fading in starts just above transparent: the scene skips fully transparent
// items when it looks for the one under the mouse, and the new question must take clicks
// from its first frame on.
constexpr double kFirstOpacity = 0.01;

// The texts and buttons of both bars, in design pixels.
const char* const kFrameStyle = R"(
#examFrame { background: #F3F4F6; }
#examFrame QLabel#examBarText { font-size: 22px; font-weight: bold; color: #000000; }
#examFrame orvanta--FilledButton[topBar="true"] { font-size: 16px; font-weight: bold;
    min-height: 40px; max-height: 40px; padding: 0 20px; }
#examFrame orvanta--FilledButton[topBar="true"]:focus { padding: 0 18px; }
#examFrame orvanta--FilledButton, #examFrame orvanta--OutlinedButton { font-size: 16px;
    font-weight: bold; }
#examFrame QWidget#examProgress { background: #FFFFFF; border-radius: 12px; }
#examFrame QLabel#examTimeWarning { font-size: 18px; font-weight: bold; color: #B71C1C;
    background: #FFEBEE; border: 2px solid #B71C1C; border-radius: 8px; padding: 2px 10px; }
)";

// All bar texts share one object name so the frame's style sheet styles them alike; the "part"
// property tells them apart.
QLabel* barText(const QString& text, const char* name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(QStringLiteral("examBarText"));
    label->setProperty("part", QString::fromLatin1(name));
    label->setAccessibleName(QString::fromLatin1(name));
    return label;
}

// A bottom-bar button of a fixed size, added to `row`, that runs `action`.
template <typename Button, typename Action>
Button* barButton(QHBoxLayout* row, const QString& text, const char* name, QSize size,
                  Action action) {
    // Created without a parent; adding it to `row` gives it one. The connection uses `row` as its
    // context, so it ends with the layout.
    auto* button = new Button(text);
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedSize(size);
    QObject::connect(button, &QPushButton::clicked, row, action);
    row->addWidget(button);
    return button;
}

// "10 minutes left", "1 minute left".
QString minutesLeftText(std::int64_t minutes) {
    // Only exactly 1 takes the singular; 0 reads "0 minutes left".
    return minutes == 1 ? QStringLiteral("1 minute left")
                        : QStringLiteral("%1 minutes left").arg(minutes);
}

// "3 unanswered, 2 flagged", leaving out a part that is 0.
QString reviewSummaryText(std::size_t unanswered, std::size_t flagged) {
    QStringList parts;
    if (unanswered > 0) {
        parts << QStringLiteral("%1 unanswered").arg(unanswered);
    }
    if (flagged > 0) {
        parts << QStringLiteral("%1 flagged").arg(flagged);
    }
    // Gives an empty string when both counts are 0; requestSubmit asks only when at least one is
    // not.
    return parts.join(QStringLiteral(", "));
}

// What a journal kept aside says to the candidate.
QString keptAsideNotice(AttemptJournalStore::Found found, const std::filesystem::path& aside) {
    // Only the file name of the kept-aside journal is shown, not its folder.
    const QString name = QString::fromStdString(aside.filename().string());
    switch (found) {
    case AttemptJournalStore::Found::OtherUser:
        return QStringLiteral("An interrupted attempt of another user was kept as %1").arg(name);
    case AttemptJournalStore::Found::OtherExam:
        return QStringLiteral(
                   "The interrupted attempt ran on another version of this exam and was kept as %1")
            .arg(name);
    // Every other Found value is treated as unreadable.
    default:
        return QStringLiteral("The interrupted attempt could not be read and was kept as %1")
            .arg(name);
    }
}

} // namespace

// What the worker hands back to the UI thread: the fingerprint it computed and what the store
// loaded with it.
struct TakeExamView::JournalCheck {
    std::uint64_t fingerprint = 0;
    AttemptJournalStore::Loaded loaded;
};

TakeExamView::TakeExamView(Inputs inputs, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)),
      attempt_(
          std::make_unique<ExamAttempt>(inputs_.exam, inputs_.username, clock(), inputs_.random)),
      pictures_(new QuestionPictureCache(4, this)), stack_(new QStackedLayout(this)),
      start_(new ExamStartScreen(
          ExamStartScreen::Inputs{
              QString::fromStdString(exam().title), exam().questions.size(), [this] { _start(); },
              [this] {
                  if (inputs_.onExit) {
                      inputs_.onExit();
                  }
              },
              [this] { _resume(); }, [this] { _discard(); }, inputs_.candidateName,
              inputs_.extraTimePercent, inputs_.practice.size()},
          this)),
      surface_(new ExamSurfaceView(kSurfaceGrey, this)), timer_(new QTimer(this)),
      textScale_(ExamTextScale::clamped(inputs_.textScale)) {
    setObjectName(QStringLiteral("takeExamView"));
    // Set before any start, since the attempt's time limit depends on it.
    attempt_->setExtraTimePercent(inputs_.extraTimePercent);
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, kSurfaceGrey);
    setPalette(grey);

    frame_ = buildFrame();
    // The frame fills the surface's whole design rectangle; question areas are added later as
    // further layers over its slot.
    surface_->addLayer(frame_, QRectF(0, 0, ExamSurface::kWidth, ExamSurface::kHeight));
    // The surface's key, focus and shortcut events go through eventFilter first.
    surface_->installEventFilter(this);
    stack_->addWidget(start_);
    stack_->addWidget(surface_);
    stack_->setCurrentWidget(start_);

    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, &TakeExamView::tick);
    // Without a store no writer exists and no fingerprint is made, so journalChange never writes.
    if (inputs_.journal != nullptr) {
        journal_ = new AttemptJournalWriter(*inputs_.journal, this);
        checkJournal();
    }
}

// The journal's worker and a check under way use the store, which outlives the page.
TakeExamView::~TakeExamView() {
    timer_->stop();
    closeOpened();
    if (checking_ != nullptr) {
        // Disconnected first so a check finishing now cannot call journalChecked on a view being
        // destroyed; waiting keeps the worker's use of the store inside the page's lifetime.
        checking_->disconnect(this);
        checking_->waitForFinished();
    }
    delete journal_;
}

// The exam's fingerprint takes a while for an exam with many pictures, so it is
// made off the UI thread together with the reading of the journal; a new
// attempt cannot start until both are done.
void TakeExamView::checkJournal() {
    // journalChecked enables Start again; until then _start also refuses because `checking_` is
    // set.
    start_->setStartEnabled(false);
    checking_ = new QFutureWatcher<JournalCheck>(this);
    connect(checking_, &QFutureWatcher<JournalCheck>::finished, this, [this] {
        // `checking_` is cleared before the result is handled, which lifts _start's guard; the
        // watcher is deleted later because this runs inside its own signal.
        QFutureWatcher<JournalCheck>* watcher = std::exchange(checking_, nullptr);
        watcher->deleteLater();
        journalChecked(watcher->future().takeResult());
    });
    checking_->setFuture(QtConcurrent::run(
        [store = inputs_.journal, snapshot = attempt_->exam(), user = inputs_.username] {
            JournalCheck check;
            check.fingerprint = examFingerprint(*snapshot);
            // The store is given the fingerprint and the question count so that it can keep apart
            // journals that do not fit this exam.
            check.loaded = store->load(user, check.fingerprint, snapshot->questions.size());
            return check;
        }));
}

void TakeExamView::journalChecked(JournalCheck check) {
    // Kept even when no journal was found: journalChange writes nothing until it is set.
    fingerprint_ = check.fingerprint;
    start_->setStartEnabled(true);
    AttemptJournalStore::Loaded& loaded = check.loaded;
    if (loaded.journal) {
        offer_ = std::move(loaded.journal->attempt);
        refreshOffer();
        return;
    }
    // A kept-aside journal is reported only when nothing could be offered.
    if (!loaded.keptAside.empty() && inputs_.onNotice) {
        inputs_.onNotice(keptAsideNotice(loaded.found, loaded.keptAside));
    }
}

// The offer shows the time left while it waits; an attempt whose time ran out,
// before the page opened or while the offer showed, is submitted as it stands.
void TakeExamView::refreshOffer() {
    if (!offer_) {
        return;
    }
    const std::optional<std::chrono::microseconds> left =
        timeLeft(*offer_, clock().now(), attempt_->extraTimePercent());
    // With no time limit `left` is empty and the offer never runs out; at 0 seconds or below,
    // _resume runs, and its tick() submits the attempt.
    if (left && std::chrono::duration_cast<std::chrono::seconds>(*left).count() <= 0) {
        _resume();
        return;
    }
    QString summary = QStringLiteral("Candidate: %1 • %2 of %3 answered")
                          .arg(QString::fromStdString(offer_->candidate))
                          .arg(offer_->answeredCount())
                          .arg(offer_->order.size());
    if (left) {
        summary += QStringLiteral(" • %1 left").arg(QString::fromStdString(human(*left)));
        // The running timer calls tick(), which refreshes the offer every second while no attempt
        // runs, so the time left counts down and a run-out is caught.
        if (!timer_->isActive()) {
            timer_->start();
        }
    }
    start_->showResumeOffer(summary);
}

void TakeExamView::_resume() {
    if (!offer_) {
        return;
    }
    // Moved out and reset before anything else, so a second call finds no offer.
    const AttemptState state = std::move(*offer_);
    offer_.reset();
    start_->hideResumeOffer();
    if (!attempt_->resume(state)) {
        return; // the store let only fitting states through
    }
    // The resumed state already matches the journal, so the rebuild below does not write it again.
    journalledRevision_ = attempt_->revision();
    // The time ran out while the program was closed: what was answered counts.
    if (std::optional<ResultRecord> record = attempt_->tick()) {
        if (inputs_.onNotice) {
            inputs_.onNotice(QString::fromLatin1(kTimeRanOutWhileClosedNotice));
        }
        finish(std::move(record));
        return;
    }
    enterExam();
}

void TakeExamView::_discard() {
    if (!offer_) {
        return;
    }
    // `journal_` exists here, since an offer only comes from journalChecked, which runs only with
    // a store; the timer was started for the offer's countdown.
    offer_.reset();
    timer_->stop();
    journal_->remove();
    start_->hideResumeOffer();
}

// Only the attempt's small state is copied here; the text is made and written
// on the journal's worker.
void TakeExamView::journalChange() {
    // Skips when there is no writer, the fingerprint is not known yet, no attempt runs, or the
    // revision has not changed since the last write; that last check lets every rebuild call this
    // cheaply.
    if (journal_ == nullptr || !fingerprint_ || !attempt_->isRunning() ||
        attempt_->revision() == journalledRevision_) {
        return;
    }
    journalledRevision_ = attempt_->revision();
    journal_->changed(AttemptJournal{*fingerprint_, inputs_.username, attempt_->state()});
}

QWidget* TakeExamView::buildFrame() {
    auto* frame = new QWidget;
    frame->setObjectName(QStringLiteral("examFrame"));
    frame->setAttribute(Qt::WA_StyledBackground);
    // Every rule of the sheet is scoped to `#examFrame`, so it styles nothing outside the frame.
    frame->setStyleSheet(QString::fromLatin1(kFrameStyle));
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(kSideMargin, 8, kSideMargin, 14);
    column->setSpacing(8);

    auto* topBar = new QWidget(frame);
    topBar->setFixedHeight(kTopBarHeight);
    auto* top = new QHBoxLayout(topBar);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(14);
    // Placeholder texts; rebuild sets the real ones when an attempt runs.
    timeLabel_ = barText(QStringLiteral("Time Left: 0:00"), "timeText", topBar);
    top->addWidget(timeLabel_);
    // The warning says itself in words, beside the clock that turns red.
    timeWarningLabel_ = new QLabel(topBar);
    timeWarningLabel_->setObjectName(QStringLiteral("examTimeWarning"));
    timeWarningLabel_->setTextFormat(Qt::PlainText);
    timeWarningLabel_->hide();
    top->addWidget(timeWarningLabel_);
    candidateLabel_ = new ElidedLabel(QStringLiteral("Candidate: -"), topBar);
    candidateLabel_->setObjectName(QStringLiteral("examBarText"));
    candidateLabel_->setProperty("part", QStringLiteral("candidate"));
    top->addWidget(candidateLabel_, 1);
    const auto topButton = [&](const QString& text, const char* name, auto action) {
        auto* button = new FilledButton(text, topBar);
        button->setObjectName(QString::fromLatin1(name));
        button->setProperty("topBar", true);
        button->setAccessibleName(text);
        connect(button, &QPushButton::clicked, this, action);
        return button;
    };
    top->addWidget(
        topButton(QStringLiteral("Review"), "examReviewButton", [this] { openReview(); }));
    top->addWidget(topButton(QStringLiteral("Submit"), "examSubmitButton", [this] { _submit(); }));
    topAnswerButton_ = topButton(QStringLiteral("Show Answer"), "examTopAnswerButton",
                                 [this] { _toggleAnswer(); });
    top->addWidget(topAnswerButton_);
    resetButton_ =
        topButton(QStringLiteral("Reset Exam"), "examResetButton", [this] { _resetExam(); });
    top->addWidget(resetButton_);
    // Exam mode: nothing shows the answer and nothing starts the attempt over.
    if (exam().examMode) {
        topAnswerButton_->hide();
        resetButton_->hide();
    }
    top->addSpacing(24);
    top->addWidget(topButton(QStringLiteral("Exit"), "examTopExitButton", [this] { _exitExam(); }));
    column->addWidget(topBar);

    auto* progress = new QWidget(frame);
    progress->setObjectName(QStringLiteral("examProgress"));
    progress->setAttribute(Qt::WA_StyledBackground);
    progress->setFixedHeight(kProgressHeight);
    auto* progressRow = new QHBoxLayout(progress);
    progressRow->setContentsMargins(16, 0, 16, 0);
    progressLabel_ = barText(QStringLiteral("Q:1"), "progress", progress);
    answeredLabel_ = barText(QStringLiteral("0/0 answered"), "answered", progress);
    progressRow->addWidget(progressLabel_);
    progressRow->addStretch(1);
    progressRow->addWidget(answeredLabel_);
    column->addWidget(progress);

    questionSlot_ = new QWidget(frame);
    questionSlot_->setObjectName(QStringLiteral("questionSlot"));
    // Only a placeholder whose geometry showQuestionArea reads; the question itself is a separate
    // layer on the surface above it, so the slot must not take its clicks.
    questionSlot_->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(questionSlot_, 1);
    column->addSpacing(kGapAboveBottomBar);

    auto* bottomBar = new QWidget(frame);
    bottomBar->setObjectName(QStringLiteral("examBottomBar"));
    bottomBar->setFixedHeight(kBottomBarHeight);
    auto* bottom = new QHBoxLayout(bottomBar);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(14);
    positionLabel_ = barText(QStringLiteral("Q 1/1"), "position", bottomBar);
    bottom->addWidget(positionLabel_);
    bottom->addStretch(1);
    previousButton_ =
        barButton<OutlinedButton>(bottom, QStringLiteral("Previous"), "previousButton", {148, 44},
                                  [this] { _previousQuestion(); });
    nextButton_ = barButton<FilledButton>(bottom, QStringLiteral("Next"), "nextButton", {148, 44},
                                          [this] { _nextQuestionOrSubmit(); });
    answerButton_ = barButton<OutlinedButton>(bottom, QStringLiteral("Show Answer"), "answerButton",
                                              {176, 44}, [this] { _toggleAnswer(); });
    answerButton_->setVisible(!exam().examMode);
    flagBox_ = new CheckBox(inputs_.theme, QStringLiteral("Flag for review"), bottomBar);
    flagBox_->setObjectName(QStringLiteral("flagBox"));
    QFont flagFont = flagBox_->font();
    flagFont.setPixelSize(16);
    flagBox_->setFont(flagFont);
    connect(flagBox_, &QCheckBox::toggled, this, [this](bool on) {
        // The check stops a change the attempt already has from flipping it again; no rebuild is
        // needed, since the box already shows the new state.
        if (attempt_->isRunning() && attempt_->isFlagged() != on) {
            attempt_->setFlagged(on);
            journalChange();
        }
    });
    bottom->addWidget(flagBox_);
    barButton<FilledButton>(bottom, QStringLiteral("Exit"), "examBottomExitButton", {110, 44},
                            [this] { _exitExam(); });
    column->addWidget(bottomBar);
    return frame;
}

void TakeExamView::_start() {
    // No start while the journal check runs or an attempt is offered for resume.
    if (checking_ != nullptr || offer_) {
        return;
    }
    const std::string name = start_->candidateName().toStdString();
    // A non-empty practice list starts an attempt over just those questions.
    const ExamAttempt::StartResult started = inputs_.practice.empty()
                                                 ? attempt_->start(name)
                                                 : attempt_->startWith(name, inputs_.practice);
    switch (started) {
    case ExamAttempt::StartResult::NoCandidateName:
        if (inputs_.onNotice) {
            inputs_.onNotice(QString::fromLatin1(ExamAttempt::kEnterCandidateNameNotice));
        }
        return;
    // These results start nothing and give no notice from here.
    case ExamAttempt::StartResult::NoQuestions:
    case ExamAttempt::StartResult::UnreadableRange:
        return;
    case ExamAttempt::StartResult::Started:
        break;
    }
    enterExam();
}

void TakeExamView::enterExam() {
    candidate_ = QString::fromStdString(attempt_->candidate());
    pictures_->clear();
    // With no previous position, rebuild builds a fresh area without a fade.
    areaPosition_.reset();
    timer_->start();
    stack_->setCurrentWidget(surface_);
    rebuild();
    // The surface takes the focus so exam keys reach eventFilter at once.
    surface_->setFocus(Qt::OtherFocusReason);
}

void TakeExamView::tick() {
    // Without a running attempt the timer still runs only for a resume offer.
    if (!attempt_->isRunning()) {
        refreshOffer();
        return;
    }
    std::optional<ResultRecord> record = attempt_->tick();
    if (record) {
        // Said before the record goes: the owner may replace this page with it.
        if (inputs_.onNotice) {
            inputs_.onNotice(QString::fromLatin1(kTimeUpNotice));
        }
        finish(std::move(record));
        return;
    }
    // A warning notice is given only when takeTimeWarning returns a value, so not on every tick.
    if (const std::optional<std::int64_t> warning = attempt_->takeTimeWarning()) {
        if (inputs_.onNotice) {
            inputs_.onNotice(minutesLeftText(*warning));
        }
    }
    refreshClock();
}

void TakeExamView::_submit() {
    requestSubmit();
}

void TakeExamView::requestSubmit() {
    if (!attempt_->isRunning()) {
        return;
    }
    // For 40 questions with 37 answered and 2 flagged the dialog reads "3 unanswered, 2 flagged";
    // with none of either it submits at once.
    const std::size_t unanswered = attempt_->order().size() - attempt_->answeredCount();
    const std::size_t flagged = attempt_->flagged().size();
    if (unanswered == 0 && flagged == 0) {
        finish(attempt_->submit());
        return;
    }
    auto* dialog = new ModalDialog(inputs_.theme, QStringLiteral("Submit the exam?"), window());
    dialog->setObjectName(QStringLiteral("submitSummaryDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QLabel* text = plainTextLabel(reviewSummaryText(unanswered, flagged), dialog);
    text->setObjectName(QStringLiteral("submitSummaryText"));
    dialog->setContent(text);
    // Each choice acts once the dialog is gone; a time-out meanwhile closes it unchosen.
    QPointer<TakeExamView> self(this);
    QPushButton* review = dialog->addAction(QStringLiteral("Review"), [dialog, self] {
        dialog->accept();
        // The action runs once the dialog has closed, and not at all if the view is gone by then,
        // because `self` is the timer's context.
        QTimer::singleShot(0, self, [self] { self->openReview(); });
    });
    dialog->addAction(
        QStringLiteral("Submit anyway"),
        [dialog, self] {
            dialog->accept();
            QTimer::singleShot(0, self, [self] { self->finish(self->attempt_->submit()); });
        },
        true);
    // A time-out or exit while the dialog shows closes it through closeOpened.
    keepWithAttempt(dialog);
    dialog->open();
    // Return on a submission by mistake reviews rather than submits.
    review->setFocus(Qt::OtherFocusReason);
}

void TakeExamView::openReview() {
    if (!attempt_->isRunning()) {
        return;
    }
    const ExamAttempt& a = *attempt_;
    std::vector<ReviewPalette::Cell> cells(a.order().size());
    // Cells are indexed by position in the attempt's order, as are answers, drag answers and
    // flags; either kind of answer marks a cell answered.
    for (const auto& [position, labels] : a.answers()) {
        cells[position].answered = true;
    }
    for (const auto& [position, mapping] : a.dragAnswers()) {
        cells[position].answered = true;
    }
    for (const std::size_t position : a.flagged()) {
        cells[position].flagged = true;
    }
    QPointer<TakeExamView> self(this);
    ModalDialog* dialog =
        makeReviewDialog(ReviewPalette::Inputs{inputs_.theme, std::move(cells), a.current(),
                                               [self](std::size_t position) {
                                                   // The dialog can outlive the view or the attempt, so
                                                   // both are checked before moving.
                                                   if (self && self->attempt_->isRunning()) {
                                                       self->attempt_->goTo(position);
                                                       self->rebuild();
                                                   }
                                               }},
                         window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    keepWithAttempt(dialog);
    dialog->open();
}

void TakeExamView::confirmDiscard(const QString& title, const QString& text, const QString& verb,
                                  std::function<void()> action) {
    // With nothing answered there is nothing to lose, so the action runs without asking.
    if (attempt_->answeredCount() == 0) {
        action();
        return;
    }
    auto* dialog = new ModalDialog(inputs_.theme, title, window());
    dialog->setObjectName(QStringLiteral("discardAnswersDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QLabel* label = plainTextLabel(text, dialog);
    label->setWordWrap(true);
    dialog->setContent(label);
    QPushButton* cancel = dialog->addAction(QStringLiteral("Cancel"), false);
    QPointer<TakeExamView> self(this);
    dialog->addAction(
        verb,
        [dialog, self, action = std::move(action)] {
            dialog->accept();
            QTimer::singleShot(0, self, [self, action] {
                // Checked again after the deferral: the attempt may have timed out while the
                // dialog was up.
                if (self && self->attempt_->isRunning()) {
                    action();
                }
            });
        },
        true);
    keepWithAttempt(dialog);
    dialog->open();
    // Return keeps the answers unless the candidate moves on to the verb.
    cancel->setFocus(Qt::OtherFocusReason);
}

void TakeExamView::_previousQuestion() {
    // The Previous button is disabled on the first question; the attempt's own method sees the
    // other callers.
    attempt_->previousQuestion();
    rebuild();
}

void TakeExamView::_nextQuestionOrSubmit() {
    // On the last question Next goes through the summary dialog like Submit; elsewhere the attempt
    // moves on, and a missing record makes finish only rebuild.
    if (attempt_->isRunning() && attempt_->current() + 1 >= attempt_->order().size()) {
        requestSubmit();
        return;
    }
    finish(attempt_->nextQuestionOrSubmit());
}

void TakeExamView::_toggleAnswer() {
    attempt_->toggleAnswer();
    rebuild();
}

void TakeExamView::_resetExam() {
    // Exam mode never resets, whatever calls this.
    if (attempt_->examMode()) {
        return;
    }
    confirmDiscard(QStringLiteral("Reset the exam?"),
                   QStringLiteral("Your answers and flags are cleared and the clock starts again."),
                   QStringLiteral("Reset"), [this] {
                       attempt_->resetExam();
                       rebuild();
                   });
}

void TakeExamView::_exitExam() {
    confirmDiscard(QStringLiteral("Exit the exam?"),
                   QStringLiteral("Your answers are discarded and no result is kept."),
                   QStringLiteral("Exit"), [this] { leaveExam(); });
}

void TakeExamView::leaveExam() {
    attempt_->exitExam();
    timer_->stop();
    if (journal_ != nullptr) {
        // The journal goes so an exited attempt is not offered for resume later; onExit comes
        // last, after the page has gone back to its start screen.
        journal_->remove();
    }
    rebuild();
    if (inputs_.onExit) {
        inputs_.onExit();
    }
}

// After the last step of an attempt the page is back on its start screen; the
// owner may then replace the page, so nothing of it is touched afterwards.
void TakeExamView::finish(std::optional<ResultRecord> record) {
    if (!record) {
        rebuild();
        return;
    }
    timer_->stop();
    // The order matters: the journal is removed and the page rebuilt before onFinished, which may
    // replace the page.
    if (journal_ != nullptr) {
        journal_->remove();
    }
    rebuild();
    if (inputs_.onFinished) {
        inputs_.onFinished(std::move(*record));
    }
}

void TakeExamView::rebuild() {
    if (!attempt_->isRunning()) {
        // The timer keeps running while a resume offer counts down.
        if (!offer_) {
            timer_->stop();
        }
        // Whatever the attempt opened goes with it: a picture must not stay over the
        // results after a time-out.
        closeOpened();
        endFade();
        // The area's layer is deleted later, as this may run from inside one of the area's own
        // callbacks.
        if (areaLayer_ != nullptr) {
            areaLayer_->deleteLater();
            areaLayer_ = nullptr;
            area_ = nullptr;
        }
        areaPosition_.reset();
        stack_->setCurrentWidget(start_);
        return;
    }
    const ExamAttempt& a = *attempt_;
    const std::size_t count = a.order().size();
    const QString number = QString::number(a.current() + 1);
    refreshClock();
    candidateLabel_->setText(QStringLiteral("Candidate: ") +
                             (candidate_.isEmpty() ? QStringLiteral("-") : candidate_));
    const QString answerText =
        a.showAnswer() ? QStringLiteral("Hide Answer") : QStringLiteral("Show Answer");
    topAnswerButton_->setText(answerText);
    answerButton_->setText(answerText);
    progressLabel_->setText(QStringLiteral("Q:") + number);
    answeredLabel_->setText(QStringLiteral("%1/%2 answered").arg(a.answeredCount()).arg(count));
    positionLabel_->setText(QStringLiteral("Q %1/%2").arg(number).arg(count));
    previousButton_->setEnabled(a.current() >= 1);
    nextButton_->setText(a.current() + 1 == count ? QStringLiteral("Submit")
                                                  : QStringLiteral("Next"));
    {
        // Blocked so that setting the box does not run its toggled handler.
        const QSignalBlocker quiet(flagBox_);
        flagBox_->setChecked(a.isFlagged());
    }
    if (areaPosition_ != a.current() || areaCompact_ != compact_ || area_ == nullptr) {
        // A new area is built when the position or compactness changed or none exists; it fades in
        // only when moving from one position to another, so Q3 to Q4 fades while a resize on Q4
        // swaps at once.
        showQuestionArea(areaPosition_.has_value() && areaPosition_ != a.current());
    }
    refreshArea();
    // Last, so every action that ends in a rebuild reaches the journal.
    journalChange();
}

void TakeExamView::refreshClock() {
    timeLabel_->setText(QStringLiteral("Time Left: ") +
                        QString::fromStdString(attempt_->timeText()));
    refreshTimeWarning();
}

void TakeExamView::refreshTimeWarning() {
    // No warning is shown once the attempt stops.
    const std::int64_t warning = attempt_->isRunning() ? attempt_->timeWarning() : 0;
    // Compared with what is shown, so the clock's style sheet is only touched when the warning
    // changes, not every second.
    if (warning == shownWarning_) {
        return;
    }
    shownWarning_ = warning;
    // The widget's own sheet wins over the frame's black bar text.
    timeLabel_->setStyleSheet(warning > 0 ? QStringLiteral("color: #B71C1C;") : QString());
    timeWarningLabel_->setText(QStringLiteral("\u26A0 ") + minutesLeftText(warning));
    timeWarningLabel_->setVisible(warning > 0);
}

void TakeExamView::showQuestionArea(bool fade) {
    // Ends any fade first, so at most one old layer ever fades out.
    endFade();
    const std::size_t position = attempt_->current();
    const std::size_t index = attempt_->order()[position];
    const Question& question = exam().questions[index];
    // A keyboard user moving on from inside the question goes on reading the next one.
    QWidget* focused = focusedControl();
    const bool focusInArea = area_ != nullptr && focused != nullptr && area_->isAncestorOf(focused);
    auto* area = new ExamQuestionArea(
        ExamQuestionArea::Inputs{inputs_.theme, question, compact_,
                                 [this](const std::string& label) {
                                     attempt_->chooseChoice(label);
                                     rebuild();
                                 },
                                 [this](const LabelMap& mapping) {
                                     attempt_->recordDragAnswer(mapping);
                                     rebuild();
                                 },
                                 [this] {
                                     attempt_->toggleImageExpanded();
                                     rebuild();
                                 },
                                 [this](const QImage& picture) { openPicture(picture); },
                                 [this](const QString& text) { openAnswer(text); }, textScale_});
    area->setAttribute(Qt::WA_TranslucentBackground);
    // Activated so the slot's geometry is up to date before it is mapped into the frame.
    frame_->layout()->activate();
    const QRectF slot(questionSlot_->mapTo(frame_, QPoint(0, 0)), questionSlot_->size());
    QGraphicsProxyWidget* layer = surface_->addLayer(area, slot);

    QGraphicsProxyWidget* old = areaLayer_;
    area_ = area;
    areaLayer_ = layer;
    areaPosition_ = position;
    areaCompact_ = compact_;
    if (focusInArea) {
        area->firstStop()->setFocus(Qt::TabFocusReason);
    }

    QPointer<ExamQuestionArea> target = area;
    // The area may be replaced before its pictures are decoded, so the callback checks it still
    // exists.
    pictures_->request(index, question, area, [target](const QuestionPictures& pictures) {
        if (target) {
            target->setPictures(pictures);
        }
    });
    // The next question's pictures are decoded while this one is read.
    if (position + 1 < attempt_->order().size()) {
        const std::size_t next = attempt_->order()[position + 1];
        // A prefetch without a callback, so moving on finds the pictures ready.
        pictures_->request(next, exam().questions[next]);
    }

    if (old == nullptr) {
        return;
    }
    if (!fade) {
        old->deleteLater();
        return;
    }
    // The old question fades out as the new one fades in: one animation drives both,
    // so a quick second move simply ends the first fade where it is.
    fadingOut_ = old;
    old->setEnabled(false);
    // The new layer starts nearly transparent so it takes clicks from its first frame, as
    // kFirstOpacity explains.
    layer->setOpacity(kFirstOpacity);
    fade_ = new QVariantAnimation(this);
    fade_->setDuration(ExamQuestionArea::kFadeMs);
    fade_->setStartValue(0.0);
    fade_->setEndValue(1.0);
    connect(fade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        const double t = value.toDouble();
        if (areaLayer_ != nullptr) {
            // Halfway, at t = 0.5, OutCubic gives 0.875 for the new layer and InCubic 0.125, so
            // the old one is still at 0.875; both are mostly visible mid-fade.
            areaLayer_->setOpacity(
                std::max(kFirstOpacity, QEasingCurve(QEasingCurve::OutCubic).valueForProgress(t)));
        }
        if (fadingOut_ != nullptr) {
            fadingOut_->setOpacity(1.0 - QEasingCurve(QEasingCurve::InCubic).valueForProgress(t));
        }
    });
    connect(fade_, &QAbstractAnimation::finished, this, [this] { endFade(); });
    fade_->start();
}

void TakeExamView::endFade() {
    if (fade_ != nullptr) {
        // Disconnected so no further value reaches the layers; the outgoing layer is deleted and
        // the current one made fully opaque, whether the fade ended or was cut short.
        fade_->disconnect(this);
        fade_->stop();
        fade_->deleteLater();
        fade_ = nullptr;
    }
    if (fadingOut_ != nullptr) {
        fadingOut_->deleteLater();
        fadingOut_ = nullptr;
    }
    if (areaLayer_ != nullptr) {
        areaLayer_->setOpacity(1.0);
    }
}

void TakeExamView::refreshArea() {
    if (area_ == nullptr) {
        return;
    }
    const ExamAttempt& a = *attempt_;
    ExamQuestionArea::State state;
    if (const Question* q = a.currentQuestion()) {
        // `chosen` runs parallel to the question's choices, one flag each; it stays empty when
        // there is no current question.
        for (const Choice& choice : q->choices) {
            state.chosen.push_back(a.isChosen(choice.label));
        }
    }
    state.dragAnswer = a.currentDragAnswer();
    state.showAnswer = a.showAnswer();
    state.imageExpanded = a.imageExpanded();
    area_->setState(state);
}

void TakeExamView::openPicture(const QImage& picture) {
    auto* dialog = new PictureDialog(inputs_.theme, picture, window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    keepWithAttempt(dialog);
    dialog->open();
}

// The whole answer and explanation, for an answer box that shows only their beginning.
void TakeExamView::openAnswer(const QString& text) {
    auto* dialog = new ModalDialog(inputs_.theme, QStringLiteral("Answer"), window());
    dialog->setObjectName(QStringLiteral("answerDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* label = new WrappingLabel(text);
    label->setObjectName(QStringLiteral("answerDialogText"));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QScrollArea* scroll = transparentScrollArea(label, nullptr);
    scroll->setFocusPolicy(Qt::StrongFocus);
    scroll->setMinimumSize(520, 120);
    // At most half the window's height, but never under 200 px.
    scroll->setMaximumHeight(std::max(200, window()->height() / 2));
    dialog->setContent(scroll);
    dialog->addAction(QStringLiteral("Close"), false, true);
    keepWithAttempt(dialog);
    dialog->open();
}

void TakeExamView::keepWithAttempt(QWidget* window) {
    // Closed windows delete themselves, leaving null pointers that are dropped here so the list
    // does not grow.
    std::erase_if(opened_, [](const QPointer<QWidget>& w) { return w.isNull(); });
    opened_.emplace_back(window);
}

void TakeExamView::closeOpened() {
    // The list is taken over before closing, so a window closing can never change the list being
    // walked.
    const std::vector<QPointer<QWidget>> opened = std::exchange(opened_, {});
    for (const QPointer<QWidget>& window : opened) {
        if (window) {
            window->close();
        }
    }
}

QWidget* TakeExamView::focusedControl() const {
    QGraphicsItem* item = surface_->scene() != nullptr ? surface_->scene()->focusItem() : nullptr;
    // Without a focus item, a null result means the surface itself has the focus; examKeyFor
    // relies on this.
    if (item == nullptr || !item->isWidget()) {
        return nullptr;
    }
    auto* proxy = qgraphicsitem_cast<QGraphicsProxyWidget*>(item);
    if (proxy == nullptr || proxy->widget() == nullptr) {
        return nullptr;
    }
    return proxy->widget()->focusWidget();
}

void TakeExamView::setTextScale(double scale) {
    scale = ExamTextScale::clamped(scale);
    // The clamp and the equality check keep the area and the owner's callback from hearing of a
    // scale that did not change.
    if (scale == textScale_) {
        return;
    }
    textScale_ = scale;
    if (area_ != nullptr) {
        area_->setTextScale(scale);
    }
    if (inputs_.onTextScaleChanged) {
        inputs_.onTextScaleChanged(scale);
    }
}

void TakeExamView::toggleFlag() {
    attempt_->setFlagged(!attempt_->isFlagged());
    // rebuild also calls journalChange, but the revision check lets only one write through.
    journalChange();
    rebuild();
}

void TakeExamView::chooseNth(int n) {
    const Question* q = attempt_->currentQuestion();
    // `n` is one-based: key 3 chooses `choices[2]`.
    if (q == nullptr || n < 1 || static_cast<std::size_t>(n) > q->choices.size()) {
        return;
    }
    attempt_->chooseChoice(q->choices[static_cast<std::size_t>(n - 1)].label);
    rebuild();
}

// Which of the exam's keys `event` is where the focus is now. The letter and Space belong
// to the view only while it has the focus itself: on a button or a card they press it. The
// arrows belong to the drag-and-drop canvas while it has the focus.
TakeExamView::ExamKey TakeExamView::examKeyFor(const QKeyEvent& event) const {
    if (!attempt_->isRunning()) {
        return ExamKey::None;
    }
    const int key = event.key();
    // The keypad modifier is ignored so keypad digits, plus and minus act like the main keys.
    const Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
    // Ctrl with Shift is also accepted, so a plus typed with Shift still enlarges the text.
    if (mods == Qt::ControlModifier || mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
        switch (key) {
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            return ExamKey::TextLarger;
        case Qt::Key_Minus:
            return ExamKey::TextSmaller;
        case Qt::Key_0:
            return ExamKey::TextReset;
        default:
            return ExamKey::None;
        }
    }
    if (mods != Qt::NoModifier) {
        return ExamKey::None;
    }
    QWidget* focused = focusedControl();
    const auto* canvas = qobject_cast<const DragDropExamQuestion*>(focused);
    switch (key) {
    case Qt::Key_Left:
        return canvas != nullptr ? ExamKey::None : ExamKey::Previous;
    case Qt::Key_Right:
        return canvas != nullptr ? ExamKey::None : ExamKey::Next;
    case Qt::Key_Space:
    case Qt::Key_A:
        // Space and A would otherwise press a focused button, so they show the answer only while
        // no control has the focus, and never in exam mode.
        return focused == nullptr && !attempt_->examMode() ? ExamKey::ToggleAnswer : ExamKey::None;
    case Qt::Key_F:
        return ExamKey::ToggleFlag;
    case Qt::Key_Escape:
        // While the canvas carries something, Escape is left to it rather than leaving the
        // control.
        return focused != nullptr && (canvas == nullptr || !canvas->carrying())
                   ? ExamKey::LeaveControl
                   : ExamKey::None;
    default:
        break;
    }
    // Only 1 to 9, up to the number of choices, and never on a drag-and-drop question.
    if (key >= Qt::Key_1 && key <= Qt::Key_9) {
        const Question* q = attempt_->currentQuestion();
        const auto n = static_cast<std::size_t>(key - Qt::Key_0);
        if (q != nullptr && q->qtype != QuestionType::DragDrop && n <= q->choices.size()) {
            return ExamKey::Choose;
        }
    }
    return ExamKey::None;
}

bool TakeExamView::_handleExamKey(const QKeyEvent& event) {
    const ExamKey action = examKeyFor(event);
    if (action == ExamKey::None) {
        return false;
    }
    // Held keys repeat; only the first press counts.
    if (event.isAutoRepeat()) {
        return true;
    }
    switch (action) {
    case ExamKey::Previous:
        _previousQuestion();
        break;
    case ExamKey::Next:
        _nextQuestionOrSubmit();
        break;
    case ExamKey::ToggleAnswer:
        _toggleAnswer();
        break;
    case ExamKey::Choose:
        // The key's offset from Key_0 is the digit, from 1 to 9.
        chooseNth(event.key() - Qt::Key_0);
        break;
    case ExamKey::ToggleFlag:
        toggleFlag();
        break;
    case ExamKey::TextLarger:
        setTextScale(ExamTextScale::larger(textScale_));
        break;
    case ExamKey::TextSmaller:
        setTextScale(ExamTextScale::smaller(textScale_));
        break;
    case ExamKey::TextReset:
        setTextScale(ExamTextScale::kDefault);
        break;
    case ExamKey::LeaveControl:
        // Back to the view itself, where Space and A show the answer again.
        surface_->scene()->setFocusItem(nullptr);
        surface_->setFocus(Qt::OtherFocusReason);
        break;
    case ExamKey::None:
        break;
    }
    return true;
}

bool TakeExamView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == surface_) {
        if (event->type() == QEvent::KeyPress) {
            const auto& key = static_cast<const QKeyEvent&>(*event);
            // Every press is tracked, so a repeat of a held key can be told from a new press.
            const bool first = heldKeys_.firstPress(key);
            // Tab steps through the canvas's sources before the scene moves the focus on.
            if (isTab(key)) {
                auto* canvas = qobject_cast<DragDropExamQuestion*>(focusedControl());
                const bool back = key.key() == Qt::Key_Backtab ||
                                  (key.modifiers() & Qt::ShiftModifier) != Qt::NoModifier;
                // Swallowed only when the canvas moved within its own sources; otherwise the scene
                // moves the focus on as usual.
                return canvas != nullptr && canvas->tabWithin(!back);
            }
            if (!first && examKeyFor(key) != ExamKey::None) {
                return true; // a held key acts once
            }
            return _handleExamKey(key);
        }
        if (event->type() == QEvent::KeyRelease) {
            heldKeys_.release(static_cast<const QKeyEvent&>(*event));
        }
        if (event->type() == QEvent::FocusOut) {
            // Keys released while the focus was elsewhere would otherwise count as still held.
            heldKeys_.clear();
        }
        if (event->type() == QEvent::ShortcutOverride) {
            // The exam's keys belong to the exam, not to a shortcut elsewhere in the window.
            if (examKeyFor(*static_cast<const QKeyEvent*>(event)) != ExamKey::None) {
                // Accepting the override makes Qt send the key as a normal press to this filter
                // instead of firing a window shortcut.
                event->accept();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TakeExamView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QScreen* screen = this->screen();
    // With no screen, a 1920 by 1080 screen is assumed.
    const QSize screenSize = screen != nullptr ? screen->size() : QSize(1920, 1080);
    const bool compact =
        ExamSurface::isCompact(width(), height(), screenSize.width(), screenSize.height());
    if (compact != compact_) {
        compact_ = compact;
        if (attempt_->isRunning()) {
            // The rebuild replaces the area, since its compactness no longer matches; with no
            // attempt running, the flag is only stored for the next one.
            rebuild();
        }
    }
}

} // namespace orvanta
