/*
 * Tests TakeExamView end to end, from the start screen through submission. The tests cover the
 * status bars, keyboard handling (including held keys and platform repeats), the answer box,
 * picture dialogs and enlargement, the cross-fade between questions, scaling to the window, clock
 * ticks, text scaling, accessibility and the high-contrast theme. TakeExamViewTest builds the page
 * with callbacks that count exits and collect records and notices, plus a clock that moves only by
 * hand. `make` and `show` are separate so a test can inspect the page before it appears.
 * TakeExamJournalTest adds a journal store in a temp folder, and helpers that write a journal or
 * read it back, to test resuming after a crash.
 */
#include "app/exam/attempt_journal_store.h"
#include "app/exam/attempt_journal_writer.h"
#include "app/exam/choice_card.h"
#include "app/exam/exam_fingerprint.h"
#include "app/exam/exam_question_area.h"
#include "app/exam/exam_surface_view.h"
#include "app/exam/picture_dialog.h"
#include "app/exam/picture_view.h"
#include "app/exam/question_text_box.h"
#include "app/exam/take_exam_view.h"
#include "app/text/base64.h"
#include "app/ui/text_field.h"
#include "app/ui/wrapping_label.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_pictures.h"
#include "tests/support/themed_test.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDialog>
#include <QFontMetricsF>
#include <QGraphicsProxyWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace orvanta {
namespace {

// view->tick() reads this clock, so time passes only when a test adds to `time`.
class FixedClock final : public Clock {
public:
    TimePoint now() const override { return time; }
    TimePoint time = std::chrono::system_clock::from_time_t(1772600767);
};

// Three choices, A to C, and `correct` lists the labels that make a right answer.
Question choiceQuestion(QuestionType qtype, const std::string& text,
                        std::vector<std::string> correct) {
    Question q(qtype, text);
    for (const char* label : {"A", "B", "C"}) {
        q.choices.push_back({label, std::string("Choice ") + label, "", ""});
    }
    q.correct = std::move(correct);
    return q;
}

// Three questions: single (with a picture on choice B), multiple, drag-and-drop.
Exam sampleExam() {
    // Choice B of the first question gets a 64×40 picture, which the picture and Tab-order tests
    // rely on.
    Exam exam;
    exam.title = "Networks";
    exam.questions.push_back(choiceQuestion(QuestionType::Single, "Which one?", {"B"}));
    exam.questions[0].choices[1].imageData = test_support::pngBase64({64, 40});
    exam.questions[0].explanation = "B routes.";
    exam.questions.push_back(choiceQuestion(QuestionType::Multiple, "Which two?", {"A", "C"}));
    // The drag-and-drop question has no choices or correct labels, so in these tests it only ever
    // counts as unanswered.
    Question drag(QuestionType::DragDrop, "Match them");
    exam.questions.push_back(drag);
    return exam;
}

class TakeExamViewTest : public ThemedTest {
protected:
    // Each start builds a new page from a fresh snapshot and shows it at `size`.
    void start(const Exam& e, QSize size = {1600, 900}) {
        startOn(std::make_shared<const Exam>(e), size);
    }
    void startOn(ExamSnapshot snapshot, QSize size = {1600, 900},
                 AttemptJournalStore* journal = nullptr) {
        make(std::move(snapshot), journal);
        show(size);
    }
    void make(ExamSnapshot snapshot, AttemptJournalStore* journal) {
        // The old page is destroyed first, so its widgets and dialogs are gone before the new one
        // is built.
        view.reset();
        // The journal store may be null, and then no journal is read or written. The factory
        // argument is passed as it stands.
        view = std::make_unique<TakeExamView>(
            TakeExamView::Inputs{theme, std::move(snapshot), "tom", [this] { ++exits; },
                                 [this](ResultRecord r) { records.push_back(std::move(r)); },
                                 [this](const QString& text) { notices.append(text); }, &clock,
                                 [] { return [] { return std::uint64_t{4}; }; }, journal});
    }
    void show(QSize size = {1600, 900}) {
        view->resize(size);
        view->show();
        // Key and focus tests need the window both exposed and active, so show waits for both.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    }

    template <typename T = QWidget> T* part(const char* name) const {
        return view->findPart<T>(QString::fromLatin1(name));
    }
    template <typename T = QWidget> T* child(const char* name) const {
        return view->findChild<T*>(QString::fromLatin1(name));
    }
    QString bar(const char* which) const {
        // The bar labels are told apart by their "part" property, not by object name. An empty
        // string means no label has that part.
        for (QLabel* label : view->findPart<QWidget>("examFrame")->findChildren<QLabel*>()) {
            if (label->property("part").toString() == QLatin1String(which)) {
                return label->text();
            }
        }
        return {};
    }
    void begin(const QString& name = QStringLiteral("Ada")) {
        child<TextField>("candidateNameField")->setText(name);
        child<QAbstractButton>("startExamButton")->click();
        QTest::qWait(5);
    }
    // A key pressed and released; a marked repeat is a press alone.
    void press(int key, bool autoRepeat = false) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, QString(), autoRepeat);
        QApplication::sendEvent(view->surface(), &event);
        // A marked repeat sends only a press, as a held key does, so the page must not act on it
        // again.
        if (!autoRepeat) {
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
            QApplication::sendEvent(view->surface(), &release);
        }
    }
    void pressWith(int key, Qt::KeyboardModifiers modifiers) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(view->surface(), &event);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers);
        QApplication::sendEvent(view->surface(), &release);
    }
    ChoiceCard* card(int i) const {
        return view->questionArea()->choiceCards().at(static_cast<std::size_t>(i));
    }
    // Presses `action` on the open dialog named `name`: the review summary before a
    // submission with gaps, the question before answers are thrown away.
    void confirm(const char* name, const char* action) {
        for (QDialog* dialog : view->findChildren<QDialog*>(QString::fromLatin1(name))) {
            for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
                // Hidden dialogs from earlier attempts are skipped, and only the first matching
                // button is clicked.
                if (dialog->isVisible() && button->text() == QLatin1String(action)) {
                    button->click();
                    QTest::qWait(5);
                    return;
                }
            }
        }
        // Reports a failure without ending the test, so later checks still run.
        ADD_FAILURE() << "no " << name << " offering " << action;
    }

    FixedClock clock;
    std::unique_ptr<TakeExamView> view;
    int exits = 0;
    std::vector<ResultRecord> records;
    QStringList notices;
};

TEST_F(TakeExamViewTest, StartScreenNamesTheExamAndStartsOnlyWithQuestionsAndAName) {
    Exam empty;
    empty.title = "Empty";
    // An exam with no questions cannot start and raises no notice.
    start(empty);
    EXPECT_EQ(child<QLabel>("examSummary")->text(), QStringLiteral("Empty • 0 questions"));
    begin();
    EXPECT_FALSE(view->attempt().isRunning());
    EXPECT_TRUE(notices.isEmpty());

    start(sampleExam());
    EXPECT_EQ(child<QLabel>("examSummary")->text(), QStringLiteral("Networks • 3 questions"));
    // A name of spaces only is refused, with a notice.
    begin(QStringLiteral("   "));
    EXPECT_FALSE(view->attempt().isRunning());
    EXPECT_EQ(notices, QStringList{QStringLiteral("Enter candidate name first")});

    // Enter in the name field starts, as the button does.
    child<TextField>("candidateNameField")->setText(QStringLiteral("  Ada  "));
    // The name is trimmed on the bar, but the field keeps its spaces for the next start.
    QTest::keyClick(child<TextField>("candidateNameField")->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(view->attempt().isRunning());
    EXPECT_TRUE(view->surface()->isVisible());
    EXPECT_EQ(bar("candidate"), QStringLiteral("Candidate: Ada"));
    // Exit leaves the page without a record; the name is still there for the next start.
    part<QAbstractButton>("examBottomExitButton")->click();
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(records.empty());
    EXPECT_TRUE(child<QWidget>("examStartScreen")->isVisible());
    EXPECT_EQ(child<TextField>("candidateNameField")->text(), QStringLiteral("  Ada  "));
    // The start screen's close button leaves the page too, so the exit count reaches 2.
    child<QAbstractButton>("examCloseButton")->click();
    EXPECT_EQ(exits, 2);
}

TEST_F(TakeExamViewTest, BarsFollowTheAnswersAndTheLastQuestionSubmits) {
    start(sampleExam());
    begin();
    auto* previous = part<QPushButton>("previousButton");
    auto* next = part<QPushButton>("nextButton");
    struct Step {
        std::function<void()> act;
        QString progress, answered, position, nextText;
        bool previousEnabled;
    };
    // Each step acts and then checks all four bars and the Previous button. Two clicks on card C
    // first replace A and then clear the answer, so the count goes 1, 1, 0.
    const std::vector<Step> steps = {
        {[] {}, "Q:1", "0/3 answered", "Q 1/3", "Next", false},
        {[&] { QTest::mouseClick(card(0), Qt::LeftButton); }, "Q:1", "1/3 answered", "Q 1/3",
         "Next", false},
        // A single choice: another replaces it, the chosen one again clears it.
        {[&] { QTest::mouseClick(card(2), Qt::LeftButton); }, "Q:1", "1/3 answered", "Q 1/3",
         "Next", false},
        {[&] { QTest::mouseClick(card(2), Qt::LeftButton); }, "Q:1", "0/3 answered", "Q 1/3",
         "Next", false},
        {[&] { next->click(); }, "Q:2", "0/3 answered", "Q 2/3", "Next", true},
        {[&] {
             QTest::mouseClick(card(0), Qt::LeftButton);
             QTest::mouseClick(card(2), Qt::LeftButton);
         },
         "Q:2", "1/3 answered", "Q 2/3", "Next", true},
        {[&] { next->click(); }, "Q:3", "1/3 answered", "Q 3/3", "Submit", true},
        {[&] { previous->click(); }, "Q:2", "1/3 answered", "Q 2/3", "Next", true},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        steps[i].act();
        EXPECT_EQ(bar("progress"), steps[i].progress);
        EXPECT_EQ(bar("answered"), steps[i].answered);
        EXPECT_EQ(bar("position"), steps[i].position);
        EXPECT_EQ(next->text(), steps[i].nextText);
        EXPECT_EQ(previous->isEnabled(), steps[i].previousEnabled);
    }
    // Both cards of the multiple-choice question stay chosen.
    EXPECT_TRUE(card(0)->isChosen());
    EXPECT_FALSE(card(1)->isChosen());
    EXPECT_TRUE(card(2)->isChosen());

    // Question 3 and then Next on the last question. Questions 1 and 3 are unanswered, so the
    // summary comes first. Only question 2's A, C matches its answer, so the score is 1 of 3.
    next->click();
    next->click();
    // The first and last questions are unanswered: the review summary comes first.
    EXPECT_TRUE(records.empty());
    confirm("submitSummaryDialog", "Submit anyway");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].username, "tom");
    EXPECT_EQ(records[0].score, 1);
    EXPECT_EQ(records[0].total, 3);
    EXPECT_TRUE(child<QWidget>("examStartScreen")->isVisible());
}

TEST_F(TakeExamViewTest, FourKeysDriveTheAttemptAndHeldKeysCountOnce) {
    start(sampleExam());
    begin();
    auto* answer = part<QWidget>("answerSlot");
    struct Step {
        int key;
        bool repeat;
        std::size_t current;
        bool shown;
    };
    // Left on the first question stays, A shows the answer and held A repeats keep it shown, Space
    // hides it, Right moves on and hides it, a held Right does not move twice, and B does nothing.
    for (const Step s : {Step{Qt::Key_Left, false, 0, false}, Step{Qt::Key_A, false, 0, true},
                         Step{Qt::Key_A, true, 0, true}, Step{Qt::Key_A, true, 0, true},
                         Step{Qt::Key_Space, false, 0, false}, Step{Qt::Key_Right, false, 1, false},
                         Step{Qt::Key_Right, true, 1, false}, Step{Qt::Key_Left, false, 0, false},
                         Step{Qt::Key_B, false, 0, false}}) {
        SCOPED_TRACE(testing::Message() << s.key << (s.repeat ? " held" : ""));
        press(s.key, s.repeat);
        EXPECT_EQ(view->attempt().current(), s.current);
        EXPECT_EQ(view->attempt().showAnswer(), s.shown);
        // Looked up again each step because a move may put a new question area on the surface.
        answer = part<QWidget>("answerSlot");
        EXPECT_EQ(answer->isVisibleTo(view->questionArea()), s.shown);
    }
    // From the first question two Rights reach the third, and a third Right on the last question
    // goes to the summary instead of submitting.
    press(Qt::Key_Right);
    press(Qt::Key_Right);
    EXPECT_TRUE(records.empty());
    press(Qt::Key_Right); // the last question: Right submits, after the review summary
    confirm("submitSummaryDialog", "Submit anyway");
    EXPECT_EQ(records.size(), 1u);
}

// The answer box of every type names the answer and shows the answer picture.
// A held key whose repeats arrive unmarked, as X11 may send them when the program is
// busy: presses without releases, or release and press pairs that share a timestamp.
TEST_F(TakeExamViewTest, AHeldKeyActsOnceWhateverThePlatformSends) {
    Exam exam;
    // Twelve questions, so a wrongly counted repeat would show in `current` without reaching the
    // end.
    for (int i = 0; i < 12; ++i) {
        exam.questions.push_back(choiceQuestion(QuestionType::Single, "Q", {"A"}));
    }
    start(exam);
    begin();
    const auto send = [&](QEvent::Type type, quint64 time) {
        QKeyEvent event(type, Qt::Key_Right, Qt::NoModifier);
        event.setTimestamp(time);
        QApplication::sendEvent(view->surface(), &event);
    };
    // The first press moves to index 1. The nine presses that follow every 30 ms with no release
    // are repeats.
    send(QEvent::KeyPress, 100);
    for (quint64 t = 130; t < 400; t += 30) {
        send(QEvent::KeyPress, t); // no release between
    }
    EXPECT_EQ(view->attempt().current(), 1u);
    // A release and a press with the same timestamp are one repeat, so the attempt stays at 1.
    for (quint64 t = 400; t < 700; t += 30) {
        send(QEvent::KeyRelease, t);
        send(QEvent::KeyPress, t); // the pair of one repeat
    }
    EXPECT_EQ(view->attempt().current(), 1u);
    send(QEvent::KeyRelease, 700);
    // The release at 700 comes before a press at a later time, so the key counts as pressed again,
    // giving 2.
    send(QEvent::KeyPress, 760); // let go, then pressed again
    send(QEvent::KeyRelease, 800);
    EXPECT_EQ(view->attempt().current(), 2u);
    // A key whose release went to another window counts again once the focus is back.
    send(QEvent::KeyPress, 900);
    // The press at 900 moves to 3. Its release never comes, but after the focus-out the press at
    // 2000 counts again, giving 4.
    QFocusEvent focusOut(QEvent::FocusOut);
    QApplication::sendEvent(view->surface(), &focusOut);
    send(QEvent::KeyPress, 2000);
    EXPECT_EQ(view->attempt().current(), 4u);
    EXPECT_TRUE(records.empty());
}

TEST_F(TakeExamViewTest, AnswerBoxNamesTheCorrectAnswerForEachKindOfQuestion) {
    Exam exam = sampleExam();
    Question trueFalse(QuestionType::TrueFalse, "Is it?");
    trueFalse.choices = {{"A", "True", "", ""}, {"B", "False", "", ""}};
    trueFalse.correct = {"A"};
    exam.questions.push_back(trueFalse);
    for (std::size_t i = 0; i < exam.questions.size(); ++i) {
        // Answer pictures are 50 wide and 30, 31, 32 and 33 high, so the height shows that the
        // picture belongs to the current question.
        exam.questions[i].answerImageData = test_support::pngBase64({50, 30 + static_cast<int>(i)});
    }
    start(exam);
    begin();
    int height = 30;
    for (const QString& expected :
         {QStringLiteral("Correct: B  •  B routes."), QStringLiteral("Correct: A, C"),
          QStringLiteral("Correct mapping: "), QStringLiteral("Correct: A")}) {
        // Every question opens with the answer hidden, so each click shows it and the button then
        // reads Hide Answer.
        part<QPushButton>("answerButton")->click();
        EXPECT_EQ(part<QPushButton>("answerButton")->text(), QStringLiteral("Hide Answer"));
        EXPECT_EQ(part<WrappingLabel>("answerText")->text(), expected);
        auto* picture = part<PictureView>("answerPicture");
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return picture->isVisible(); }))
            << expected.toStdString();
        EXPECT_EQ(picture->picture().height(), height++) << expected.toStdString();
        press(Qt::Key_Right);
        QTest::qWait(5);
    }
}

TEST_F(TakeExamViewTest, AChoicePictureOpensItsDialogWithoutChangingTheAnswer) {
    start(sampleExam());
    begin();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !card(1)->picture().isNull(); }));
    // The picture is drawn at its own 64×40 size. Card A has no picture, so its rectangle is
    // empty.
    EXPECT_EQ(card(1)->picture().size(), QSize(64, 40));
    EXPECT_EQ(card(1)->pictureRect().size(), QSizeF(64, 40));
    EXPECT_TRUE(card(0)->pictureRect().isEmpty());
    // The card grows to hold the picture once the layout has run.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return QRectF(card(1)->rect()).contains(card(1)->pictureRect()); }));

    // A click on the picture opens the picture dialog and leaves the answer alone. A click on the
    // card's text then chooses B.
    QTest::mouseClick(card(1), Qt::LeftButton, {}, card(1)->pictureRect().center().toPoint());
    EXPECT_FALSE(card(1)->isChosen());
    auto* dialog = view->window()->findChild<QDialog*>(QStringLiteral("pictureDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    dialog->close();

    QTest::mouseClick(card(1), Qt::LeftButton, {}, card(1)->textRect().center());
    EXPECT_TRUE(card(1)->isChosen());
}

TEST_F(TakeExamViewTest, AClickOnTheQuestionPictureEnlargesItUntilTheQuestionChanges) {
    Exam pictured = sampleExam();
    pictured.questions[0].imageData =
        "data:image/png;base64," + test_support::pngBase64({1800, 900});
    pictured.questions[1].imageData = test_support::pngBase64({300, 100});
    start(pictured);
    begin();
    auto* picture = part<PictureView>("questionPicture");
    ASSERT_TRUE(QTest::qWaitFor([&] { return picture->isVisible(); }));
    // Fitted into 900 × 180, then into 900 × 420.
    EXPECT_EQ(picture->height(), 180);
    QTest::mouseClick(picture, Qt::LeftButton, {}, picture->pictureRect().center().toPoint());
    EXPECT_TRUE(view->attempt().imageExpanded());
    // The enlarged height is polled for up to a second, not checked at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return picture->height() == 420; }, 1000));
    // Enlarging the picture must not choose a card.
    EXPECT_FALSE(card(0)->isChosen() || card(1)->isChosen() || card(2)->isChosen());

    press(Qt::Key_Right);
    // Moving to another question ends the enlargement.
    EXPECT_FALSE(view->attempt().imageExpanded());
    auto* small = part<PictureView>("questionPicture");
    ASSERT_TRUE(QTest::qWaitFor([&] { return small->isVisible(); }));
    // A small picture is never enlarged.
    EXPECT_EQ(small->height(), 100);
}

// Each move cross-fades; a move during a fade ends that fade where it is, so however
// fast the keys come, one question is left on the surface.
TEST_F(TakeExamViewTest, QuickMovesLeaveOnlyTheQuestionOnScreen) {
    Exam five = sampleExam();
    five.questions.push_back(choiceQuestion(QuestionType::Single, "Four", {"A"}));
    five.questions.push_back(choiceQuestion(QuestionType::Single, "Five", {"A"}));
    start(five);
    begin();
    // Each entry is the question text and opacity of one question area in the scene. During a fade
    // there are at least two.
    const auto areas = [&] {
        std::vector<std::pair<QString, double>> shown;
        for (QGraphicsItem* item : view->surface()->scene()->items()) {
            auto* proxy = dynamic_cast<QGraphicsProxyWidget*>(item);
            if (proxy != nullptr && proxy->widget()->objectName() == "examQuestionArea") {
                shown.emplace_back(
                    proxy->widget()->findChild<QuestionTextBox*>("questionText")->text(),
                    proxy->opacity());
            }
        }
        return shown;
    };
    // One press goes from index 0 to 1 ("Which two?"). Three more go from 1 to 4, the fifth
    // question.
    for (const int presses : {1, 3}) {
        for (int i = 0; i < presses; ++i) {
            press(Qt::Key_Right);
        }
        EXPECT_GE(areas().size(), 2u); // fading
        QTest::qWait(ExamQuestionArea::kFadeMs + 150);
        // Faded-out areas may be scheduled for deletion, so deferred deletions are run before the
        // scene is counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const auto shown = areas();
        ASSERT_EQ(shown.size(), 1u) << presses;
        EXPECT_EQ(shown[0].first,
                  presses == 1 ? QStringLiteral("Which two?") : QStringLiteral("Five"));
        EXPECT_DOUBLE_EQ(shown[0].second, 1.0);
    }
}

TEST_F(TakeExamViewTest, SizesFollowTheWindowAndClicksLandWhereTheyAreDrawn) {
    struct Case {
        QSize window;
        bool compact;
        int questionText;
        int answerLines;
        double scale;
    };
    for (const Case c :
         {Case{{1366, 768}, true, 24, 4, 768.0 / 900}, Case{{1920, 1080}, false, 26, 6, 1.2}}) {
        SCOPED_TRACE(c.window.width());
        start(sampleExam(), c.window);
        begin();
        EXPECT_EQ(view->isCompact(), c.compact);
        EXPECT_DOUBLE_EQ(view->surface()->surfaceScale(), c.scale);
        EXPECT_EQ(part<QuestionTextBox>("questionText")->textFont().pixelSize(), c.questionText);
        // At most the answer's line count, fewer where whole lines of the font do not fit
        // the box's largest height (96 compact, 150 otherwise, less the margins).
        auto* answer = part<WrappingLabel>("answerText");
        EXPECT_LE(answer->maximumLineCount(), c.answerLines);
        EXPECT_GE(answer->maximumLineCount(), c.answerLines - 1);
        // 96 − 20 and 150 − 28 are the heights left for text in the compact and normal answer
        // boxes.
        EXPECT_LE(answer->maximumLineCount() * QFontMetricsF(answer->font()).height(),
                  c.compact ? 96 - 20 : 150 - 28);

        // A click on the scaled view at the place where card C is drawn chooses C.
        ChoiceCard* target = card(2);
        // The centre of card C is mapped to scene coordinates through the question area's proxy,
        // then to viewport pixels through the surface's scale. The click therefore tests that
        // mapping in reverse.
        const QPointF onSurface = view->questionArea()->graphicsProxyWidget()->mapToScene(
            QPointF(target->mapTo(view->questionArea(), target->rect().center())));
        const QPoint atView = view->surface()->mapFromSurface(onSurface);
        QTest::mouseClick(view->surface()->viewport(), Qt::LeftButton, {}, atView);
        EXPECT_TRUE(card(2)->isChosen());
        EXPECT_FALSE(card(0)->isChosen());
    }
}

TEST_F(TakeExamViewTest, TheClockTickChangesOnlyTheTimeText) {
    Exam timed = sampleExam();
    timed.timeLimitMinutes = 2;
    start(timed);
    begin();
    // 2:00 at the start, and 1:45 after 15 seconds.
    EXPECT_EQ(bar("timeText"), QStringLiteral("Time Left: 2:00"));
    QWidget* area = view->questionArea();
    clock.time += std::chrono::seconds(15);
    view->tick();
    EXPECT_EQ(bar("timeText"), QStringLiteral("Time Left: 1:45"));
    // The same question area pointer shows that the tick did not rebuild the question.
    EXPECT_EQ(view->questionArea(), area);
    // Two more minutes pass the limit, so the tick submits and ends the attempt.
    clock.time += std::chrono::minutes(2);
    view->tick();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_FALSE(view->attempt().isRunning());
}

// ---- The journal: resuming after a crash ------------------------------------

class TakeExamJournalTest : public TakeExamViewTest {
protected:
    // The page's journal writer goes before the store it writes to.
    void TearDown() override { view.reset(); }

    void open(const Exam& exam) {
        snapshot = std::make_shared<const Exam>(exam);
        startOn(snapshot, {1600, 900}, &store);
        // Reading the journal happens in the background, so each open waits until the check is
        // done.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !view->isCheckingJournal(); }));
    }
    void keep(const Exam& exam, AttemptState state, std::string user = "tom") {
        // Writes a journal directly, as a crashed run would leave one, with the exam's fingerprint
        // and the given user.
        ASSERT_TRUE(store.save(AttemptJournal{examFingerprint(exam), std::move(user), state}));
    }
    std::optional<AttemptJournal> onDisk() const {
        // No file means no journal. A file that is there must parse, or the test fails.
        if (!std::filesystem::exists(store.file())) {
            return std::nullopt;
        }
        JournalReading read = readAttemptJournal(test_support::readFile(store.file()));
        EXPECT_TRUE(std::holds_alternative<AttemptJournal>(read));
        return std::get<AttemptJournal>(std::move(read));
    }
    bool offering() const { return child<QWidget>("resumeOffer")->isVisible(); }
    QString offerText() const { return child<QLabel>("resumeSummary")->text(); }
    void key(QWidget* target, int k) {
        QTest::keyClick(target, static_cast<Qt::Key>(k));
        QTest::qWait(5);
    }

    test_support::TempFolder folder;
    AttemptJournalStore store{folder.path() / "attempt.journal.json"};
    ExamSnapshot snapshot;
};

Exam timedExam() {
    Exam exam = sampleExam();
    exam.timeLimitMinutes = 30;
    return exam;
}

// Two questions answered, the first flagged, the second on screen.
AttemptState halfwayState(TimePoint startedAt) {
    AttemptState state;
    // Matches what the resume test does by hand: A on question 1, flagged, then A and C on
    // question 2, which stays on screen.
    state.candidate = "Ada";
    state.startedAt = startedAt;
    state.timeLimitMinutes = 30;
    state.order = {0, 1, 2};
    state.current = 1;
    state.answers = {{0, {"A"}}, {1, {"A", "C"}}};
    state.flagged = {0};
    return state;
}

// The attempt goes to disk within about a second of each change; after a crash
// the same user is offered it, and Resume brings back exactly that state, with
// the clock still running from the first start.
TEST_F(TakeExamJournalTest, ResumeBringsBackTheJournalledAttempt) {
    const Exam exam = timedExam();
    snapshot = std::make_shared<const Exam>(exam);
    make(snapshot, &store);
    // Before the journal check is done the start button is disabled, so no fresh attempt can begin
    // ahead of a possible resume.
    EXPECT_TRUE(view->isCheckingJournal());
    EXPECT_FALSE(child<QAbstractButton>("startExamButton")->isEnabled());
    show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->isCheckingJournal(); }));
    EXPECT_FALSE(offering());
    begin();
    QTest::mouseClick(card(0), Qt::LeftButton);
    part<QCheckBox>("flagBox")->click();
    part<QAbstractButton>("nextButton")->click();
    QTest::mouseClick(card(0), Qt::LeftButton);
    QTest::mouseClick(card(2), Qt::LeftButton);
    const AttemptState before = view->attempt().state();
    // The start time equals the clock time, since the clock has not moved since begin.
    EXPECT_EQ(before, halfwayState(clock.time));
    // The writer saves within about a second of a change, so the test polls for up to 2.5 seconds.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const auto journal = onDisk();
            return journal && journal->attempt == before;
        },
        2500));
    EXPECT_EQ(onDisk()->user, "tom");
    EXPECT_EQ(onDisk()->examFingerprint, examFingerprint(exam));

    // Ten minutes later, after a restart.
    view.reset();
    // The attempt is 10 minutes into its 30, so the offer shows 20:00 left.
    clock.time += std::chrono::minutes(10);
    open(exam);
    ASSERT_TRUE(offering());
    EXPECT_EQ(offerText(), QStringLiteral("Candidate: Ada • 2 of 3 answered • 20:00 left"));
    EXPECT_FALSE(child<QWidget>("candidateNameField")->isVisible());
    EXPECT_FALSE(child<QWidget>("startExamButton")->isVisible());
    // The offer's clock runs while it waits.
    clock.time += std::chrono::seconds(5);
    // The offer counts down from the stored start: five seconds later it reads 19:55.
    view->tick();
    EXPECT_EQ(offerText(), QStringLiteral("Candidate: Ada • 2 of 3 answered • 19:55 left"));

    auto* resume = child<QPushButton>("resumeAttemptButton");
    auto* discard = child<QPushButton>("discardAttemptButton");
    // The focus checks need the window active. Resume has the focus first, Tab moves it to
    // Discard, Backtab moves it back and Return resumes.
    QApplication::setActiveWindow(view.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    ASSERT_TRUE(resume->hasFocus());
    const QImage focused = resume->grab().toImage();
    key(resume, Qt::Key_Tab);
    ASSERT_TRUE(discard->hasFocus());
    // The grab of Resume changes when it loses focus, so the focus is drawn.
    EXPECT_NE(resume->grab().toImage(), focused) << "the focus shows";
    key(discard, Qt::Key_Backtab);
    ASSERT_TRUE(resume->hasFocus());
    key(resume, Qt::Key_Return);

    ASSERT_TRUE(view->attempt().isRunning());
    EXPECT_EQ(view->attempt().state(), before);
    EXPECT_EQ(bar("candidate"), QStringLiteral("Candidate: Ada"));
    EXPECT_EQ(bar("progress"), QStringLiteral("Q:2"));
    EXPECT_EQ(bar("answered"), QStringLiteral("2/3 answered"));
    EXPECT_EQ(bar("timeText"), QStringLiteral("Time Left: 19:55"));
    EXPECT_TRUE(card(0)->isChosen());
    EXPECT_FALSE(card(1)->isChosen());
    EXPECT_TRUE(card(2)->isChosen());
    // The attempt resumes on question 2, which is not flagged. Previous shows question 1 with its
    // flag.
    EXPECT_FALSE(part<QCheckBox>("flagBox")->isChecked());
    part<QAbstractButton>("previousButton")->click();
    EXPECT_TRUE(part<QCheckBox>("flagBox")->isChecked());

    part<QAbstractButton>("examSubmitButton")->click();
    confirm("submitSummaryDialog", "Submit anyway");
    ASSERT_EQ(records.size(), 1u);
    // Question 1's A is wrong (B is correct) and question 2's A, C is right: a score of 1.
    // Submitting removes the journal file.
    EXPECT_EQ(records[0].score, 1);
    EXPECT_FALSE(std::filesystem::exists(store.file()));
}

TEST_F(TakeExamJournalTest, DiscardRemovesTheJournalAndOffersANewStart) {
    const Exam exam = timedExam();
    keep(exam, halfwayState(clock.time));
    open(exam);
    ASSERT_TRUE(offering());
    QApplication::setActiveWindow(view.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    auto* discard = child<QPushButton>("discardAttemptButton");
    key(child<QPushButton>("resumeAttemptButton"), Qt::Key_Tab);
    ASSERT_TRUE(discard->hasFocus());
    // Space on the focused Discard button removes the file and returns to a name field for a fresh
    // start.
    key(discard, Qt::Key_Space);

    EXPECT_FALSE(offering());
    EXPECT_FALSE(view->attempt().isRunning());
    EXPECT_FALSE(std::filesystem::exists(store.file()));
    EXPECT_TRUE(child<QWidget>("candidateNameField")->isVisible());
    begin(QStringLiteral("Bo"));
    EXPECT_EQ(view->attempt().answeredCount(), 0u);
    EXPECT_EQ(view->attempt().candidate(), "Bo");
    EXPECT_TRUE(records.empty());
}

// The limit counts on the wall clock from the stored start: an attempt whose time
// ran out while the program was closed, or while its offer waited, is submitted
// with what was answered.
TEST_F(TakeExamJournalTest, TimeThatRanOutWhileClosedSubmitsTheAttemptAsAnswered) {
    const Exam exam = timedExam();
    struct Case {
        const char* what;
        std::chrono::seconds sinceStart;
        std::chrono::seconds waitOnOffer;
    };
    // Five hours exceeds the 30-minute limit. At 29:50 since the start, 0:10 is left, and 10
    // seconds on the offer use it up.
    for (const Case c : {Case{"closed too long", std::chrono::hours(5), {}},
                         Case{"ran out on the offer", std::chrono::seconds(29 * 60 + 50),
                              std::chrono::seconds(10)}}) {
        SCOPED_TRACE(c.what);
        records.clear();
        notices.clear();
        // Moving the stored start back by `sinceStart` makes the attempt look that old.
        keep(exam, halfwayState(clock.time - c.sinceStart));
        open(exam);
        if (c.waitOnOffer.count() > 0) {
            ASSERT_TRUE(offering());
            EXPECT_TRUE(offerText().endsWith(QStringLiteral("0:10 left")));
            clock.time += c.waitOnOffer;
            view->tick();
        }
        ASSERT_EQ(records.size(), 1u);
        // The submission uses the stored answers: A on question 1 is wrong, and A, C on question 2
        // is right.
        EXPECT_EQ(records[0].score, 1) << "the multiple-choice answer A, C is right";
        EXPECT_EQ(records[0].total, 3);
        EXPECT_EQ(notices,
                  QStringList{QString::fromLatin1(TakeExamView::kTimeRanOutWhileClosedNotice)});
        EXPECT_FALSE(offering());
        EXPECT_FALSE(view->attempt().isRunning());
        EXPECT_FALSE(std::filesystem::exists(store.file()));
    }
}

// However an attempt ends, its journal goes at once, and no write that was
// still due brings it back.
TEST_F(TakeExamJournalTest, EndingTheAttemptRemovesTheJournal) {
    const Exam exam = sampleExam();
    struct Case {
        const char* how;
        std::function<void()> end;
        std::size_t records;
        int exits;
    };
    const std::vector<Case> cases = {
        {"Submit",
         [&] {
             part<QAbstractButton>("examSubmitButton")->click();
             confirm("submitSummaryDialog", "Submit anyway");
         },
         1, 0},
        {"Next on the last question",
         [&] {
             // From the first question, two Rights reach the last, and a third opens the summary.
             press(Qt::Key_Right);
             press(Qt::Key_Right);
             press(Qt::Key_Right);
             confirm("submitSummaryDialog", "Submit anyway");
         },
         1, 0},
        {"Exit at the top",
         [&] {
             part<QAbstractButton>("examTopExitButton")->click();
             confirm("discardAnswersDialog", "Exit");
         },
         0, 1},
        {"Exit at the bottom",
         [&] {
             part<QAbstractButton>("examBottomExitButton")->click();
             confirm("discardAnswersDialog", "Exit");
         },
         0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        records.clear();
        exits = 0;
        open(exam);
        begin();
        QTest::mouseClick(card(1), Qt::LeftButton);
        // Waits for the first write, so a journal file exists before the attempt ends.
        ASSERT_TRUE(QTest::qWaitFor([&] { return onDisk().has_value(); }, 2500));
        // A change still waiting for its write when the attempt ends.
        QTest::mouseClick(card(2), Qt::LeftButton);
        c.end();
        EXPECT_EQ(records.size(), c.records);
        EXPECT_EQ(exits, c.exits);
        EXPECT_FALSE(std::filesystem::exists(store.file()));
        // Waiting a whole write interval and a little more shows that the pending change did not
        // write the journal back.
        QTest::qWait(static_cast<int>(AttemptJournalWriter::kInterval.count()) + 200);
        EXPECT_FALSE(std::filesystem::exists(store.file()));
    }
}

TEST_F(TakeExamJournalTest, AJournalOfAnotherUserIsKeptAsideAndNotOffered) {
    const Exam exam = sampleExam();
    // The journal belongs to another user, so it is renamed aside with a notice, not offered, and
    // a new attempt can start.
    keep(exam, halfwayState(clock.time), "ann");
    open(exam);
    EXPECT_FALSE(offering());
    EXPECT_EQ(notices, QStringList{QStringLiteral("An interrupted attempt of another user was "
                                                  "kept as attempt.journal.unreadable-1.json")});
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "attempt.journal.unreadable-1.json"));
    begin();
    EXPECT_TRUE(view->attempt().isRunning());
}

// The page holds the version of the exam it opened with: the exam replaced
// elsewhere, its old version held by nobody else, the attempt still scores the
// questions it showed.
TEST_F(TakeExamViewTest, AnExamReplacedElsewhereDoesNotChangeTheRunningAttempt) {
    auto current = std::make_shared<const Exam>(sampleExam());
    startOn(current);
    begin();
    QTest::mouseClick(card(1), Qt::LeftButton);
    // The edit makes A correct and changes the text. The test's pointer then moves to the new
    // exam, so only the page still holds the old one.
    Exam edited = *current;
    edited.questions[0].correct = {"A"};
    edited.questions[0].text = "Edited";
    current = std::make_shared<const Exam>(std::move(edited));

    press(Qt::Key_Right);
    press(Qt::Key_Left);
    // Going away and back redraws the first question from the page's own snapshot, not from the
    // edit.
    EXPECT_EQ(part<QuestionTextBox>("questionText")->text(), QStringLiteral("Which one?"));
    EXPECT_TRUE(card(1)->isChosen());
    part<QAbstractButton>("examSubmitButton")->click();
    confirm("submitSummaryDialog", "Submit anyway");
    ASSERT_EQ(records.size(), 1u);
    // B still scores under the snapshot's answer, and the record's details quote the original
    // text.
    EXPECT_EQ(records[0].score, 1);
    EXPECT_NE(records[0].details.find("Which one?"), std::string::npos);
}

// ---- The keyboard, long texts and what the attempt opens ------------------------------

// Where the focus is decides whose key it is: on the view itself Space and A show the
// answer; on a card or the flag box Space and Return press it; Esc hands the keys back.
// Digits and F work from anywhere; Left and Right still move.
TEST_F(TakeExamViewTest, KeysActWhereTheFocusIs) {
    start(sampleExam());
    begin();
    const ExamAttempt& a = view->attempt();
    EXPECT_EQ(view->focusedControl(), nullptr);

    // Digit 3 chooses the third card. Digit 9 has no card and leaves C chosen. F toggles the flag
    // on and off.
    press(Qt::Key_3);
    EXPECT_TRUE(card(2)->isChosen());
    press(Qt::Key_9); // there is no ninth choice
    EXPECT_TRUE(card(2)->isChosen());
    press(Qt::Key_F);
    EXPECT_TRUE(a.isFlagged());
    EXPECT_TRUE(part<QCheckBox>("flagBox")->isChecked());
    press(Qt::Key_F);
    EXPECT_FALSE(a.isFlagged());

    // A card reached by Tab: Space and Return choose it, and the answer stays hidden.
    card(0)->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(view->focusedControl(), card(0));
    EXPECT_EQ(card(0)->focusPolicy(), Qt::TabFocus);
    struct Step {
        int key;
        bool chosen;
    };
    // With a card focused, each key toggles it: Space chooses, Return clears and Enter chooses
    // again, and the answer stays hidden.
    for (const Step step :
         {Step{Qt::Key_Space, true}, Step{Qt::Key_Return, false}, Step{Qt::Key_Enter, true}}) {
        press(step.key);
        EXPECT_EQ(card(0)->isChosen(), step.chosen) << step.key;
        EXPECT_FALSE(a.showAnswer());
        EXPECT_EQ(view->focusedControl(), card(0)); // the focus (and its ring) stays
    }
    press(Qt::Key_A);
    EXPECT_FALSE(a.showAnswer());
    // A held Space chooses once.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    QApplication::sendEvent(view->surface(), &down);
    QApplication::sendEvent(view->surface(), &down);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier);
    QApplication::sendEvent(view->surface(), &up);
    EXPECT_FALSE(card(0)->isChosen());

    // The flag box: Space and Return toggle it.
    auto* flag = part<QCheckBox>("flagBox");
    // On the flag box, Space sets the flag and Return clears it, and neither key reveals the
    // answer.
    flag->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Space);
    EXPECT_TRUE(a.isFlagged());
    press(Qt::Key_Return);
    EXPECT_FALSE(a.isFlagged());
    EXPECT_FALSE(a.showAnswer());

    // Esc: the view has the keys again.
    press(Qt::Key_Escape);
    EXPECT_EQ(view->focusedControl(), nullptr);
    // After Esc, Space shows the answer and A hides it again.
    press(Qt::Key_Space);
    EXPECT_TRUE(a.showAnswer());
    press(Qt::Key_A);
    EXPECT_FALSE(a.showAnswer());

    // Moving on from inside the question keeps the keyboard in the question.
    card(1)->setFocus(Qt::TabFocusReason);
    // Right from a card moves to question 2 and puts the focus on its text box.
    press(Qt::Key_Right);
    EXPECT_EQ(a.current(), 1u);
    ASSERT_NE(view->focusedControl(), nullptr);
    EXPECT_EQ(view->focusedControl(), view->questionArea()->textBox());
}

// The cards and the pictures are stops of the Tab order in reading order.
TEST_F(TakeExamViewTest, TabReachesTheTextEveryCardAndEveryPicture) {
    start(sampleExam());
    begin();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !card(1)->picture().isNull(); }));
    std::vector<QString> stops;
    // Tabs until five stops inside the question area are collected, or until the focus leaves the
    // area after entering it. The cap of 40 guards against a loop.
    for (int i = 0; i < 40 && stops.size() < 5; ++i) {
        pressWith(Qt::Key_Tab, Qt::NoModifier);
        QWidget* focused = view->focusedControl();
        if (focused != nullptr && view->questionArea()->isAncestorOf(focused)) {
            stops.push_back(focused->objectName());
        } else if (!stops.empty()) {
            break;
        }
    }
    EXPECT_EQ(stops, (std::vector<QString>{"questionText", "choiceCard0", "choiceCard1",
                                           "choicePicture", "choiceCard2"}));
    // Backwards from the view itself: the last card first.
    press(Qt::Key_Escape);
    ASSERT_EQ(view->focusedControl(), nullptr);
    std::vector<QString> back;
    for (int i = 0; i < 5; ++i) {
        // Backtab from the view itself starts at the last card and walks back to the text.
        pressWith(Qt::Key_Backtab, Qt::ShiftModifier);
        back.push_back(view->focusedControl() != nullptr ? view->focusedControl()->objectName()
                                                         : QString());
    }
    EXPECT_EQ(back, (std::vector<QString>{"choiceCard2", "choicePicture", "choiceCard1",
                                          "choiceCard0", "questionText"}));
    // Return on the focused picture opens it.
    auto* picture = card(1)->findChild<PictureView*>("choicePicture");
    // Return on the focused picture opens its dialog and does not choose card B.
    picture->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Return);
    auto* dialog = view->window()->findChild<QDialog*>(QStringLiteral("pictureDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(card(1)->isChosen());
    dialog->close();
}

Exam longExam(int characters, const std::string& explanation = "B routes.") {
    Exam exam = sampleExam();
    std::string text;
    // Appends numbered sentences until the text reaches at least `characters`, then ends it with
    // LASTWORD so the end can be found.
    for (int i = 1; static_cast<int>(text.size()) < characters; ++i) {
        text += "Sentence " + std::to_string(i) + " of a long question. ";
    }
    text += "LASTWORD";
    exam.questions[0].text = text;
    exam.questions[0].explanation = explanation;
    return exam;
}

// The question text takes the room the choices leave; what still does not fit scrolls to
// its last line with the wheel, a drag, the scroll bar and the keyboard.
TEST_F(TakeExamViewTest, ALongQuestionScrollsToItsLastWord) {
    struct Case {
        QSize window;
        int characters;
        bool scrolls;
    };
    // 800 characters fit at both window sizes. 8000 do not, and they scroll.
    for (const Case c : {Case{{1366, 768}, 800, false}, Case{{1920, 1080}, 800, false},
                         Case{{1366, 768}, 8000, true}, Case{{1920, 1080}, 8000, true}}) {
        SCOPED_TRACE(testing::Message() << c.window.width() << " " << c.characters);
        start(longExam(c.characters), c.window);
        begin();
        auto* box = part<QuestionTextBox>("questionText");
        ASSERT_TRUE(QTest::qWaitFor([&] { return box->height() > 100; }));
        // The height the whole text needs at the box's current width.
        const int needs = box->contentHeightFor(box->width());
        // The choices below stay whole on screen.
        QWidget* body = part<QWidget>("questionBody");
        // However long the text, card C's bottom lies within the body, so the choices are never
        // cut off.
        EXPECT_GE(body->height(), card(2)->geometry().bottom());
        if (!c.scrolls) {
            EXPECT_EQ(box->height(), needs);
            EXPECT_EQ(box->maximumScroll(), 0);
            continue;
        }
        EXPECT_LT(box->height(), needs);
        EXPECT_EQ(box->maximumScroll(), needs - box->height());
        EXPECT_TRUE(box->scrollBar()->isVisible());
        // The wheel.
        QWheelEvent wheel(QPointF(50, 50), box->mapToGlobal(QPointF(50, 50)), QPoint(),
                          QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(box, &wheel);
        EXPECT_GT(box->scrollOffset(), 0);
        // A drag upwards scrolls on.
        const int afterWheel = box->scrollOffset();
        // Dragging up by 60 pixels, from y 80 to y 20, scrolls 60 further.
        QTest::mousePress(box, Qt::LeftButton, {}, QPoint(200, 80));
        QTest::mouseMove(box, QPoint(200, 20));
        QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(200, 20));
        EXPECT_EQ(box->scrollOffset(), afterWheel + 60);
        // The keyboard: End shows the last line, Home the first.
        box->setFocus(Qt::TabFocusReason);
        press(Qt::Key_End);
        EXPECT_EQ(box->scrollOffset(), box->maximumScroll());
        press(Qt::Key_Home);
        EXPECT_EQ(box->scrollOffset(), 0);
        press(Qt::Key_PageDown);
        EXPECT_GT(box->scrollOffset(), 0);
        // The scroll bar's maximum corresponds to the text's last line.
        box->scrollBar()->setValue(box->scrollBar()->maximum());
        EXPECT_EQ(box->scrollOffset(), needs - box->height());
    }
}

// The answer box shows whole lines, the last one cut with an ellipsis, and offers the rest.
TEST_F(TakeExamViewTest, TheAnswerBoxCutsAtALineAndOffersTheWholeAnswer) {
    struct Case {
        QSize window;
        std::string explanation;
        bool cut;
    };
    // 1500 letters with no space, then " END", so the end of the text cannot fit in the box.
    const std::string longText(1500, 'w');
    for (const Case& c : {Case{{1366, 768}, "Short.", false}, Case{{1920, 1080}, "Short.", false},
                          Case{{1366, 768}, longText + " END", true},
                          Case{{1920, 1080}, longText + " END", true}}) {
        SCOPED_TRACE(testing::Message() << c.window.width() << " " << c.cut);
        start(longExam(100, c.explanation), c.window);
        begin();
        press(Qt::Key_A);
        auto* text = part<WrappingLabel>("answerText");
        auto* box = part<QWidget>("answerBox");
        QTest::qWait(20);
        // Every line shown is whole: the label has the height its lines need.
        EXPECT_GE(text->height(), text->heightForWidth(text->width()));
        EXPECT_LE(box->height(), view->isCompact() ? 96 : 150);
        EXPECT_EQ(text->isElided(), c.cut);
        auto* more = part<QAbstractButton>("answerMoreButton");
        EXPECT_EQ(more->isVisible(), c.cut);
        if (!c.cut) {
            continue;
        }
        more->click();
        auto* dialog = view->window()->findChild<QDialog*>(QStringLiteral("answerDialog"));
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(dialog->findChild<QLabel*>("answerDialogText")->text().endsWith("END"));
        dialog->close();
        // The closed dialog is deleted before the next case so that findChild cannot return it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(TakeExamViewTest, TheAnswerPictureOpensInTheViewer) {
    Exam exam = sampleExam();
    // A wide answer picture, 1000×300, which the viewer must show at its full size.
    exam.questions[0].answerImageData = test_support::pngBase64({1000, 300});
    start(exam);
    begin();
    press(Qt::Key_A);
    auto* picture = part<PictureView>("answerPicture");
    ASSERT_TRUE(QTest::qWaitFor([&] { return picture->isVisible(); }));
    // Larger than the old sliver of 36 pixels: as high as the box allows.
    EXPECT_GE(picture->height(), 100);
    QTest::mouseClick(picture, Qt::LeftButton, {}, picture->rect().center());
    auto* dialog = view->window()->findChild<QDialog*>(QStringLiteral("pictureDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(static_cast<PictureDialog*>(dialog)->viewer()->pictureSize(), QSize(1000, 300));
}

// However the attempt ends, the pictures and dialogs it opened close with it.
TEST_F(TakeExamViewTest, EverythingTheAttemptOpenedClosesWhenItEnds) {
    struct Case {
        const char* how;
        std::function<void()> end;
    };
    const std::vector<Case> cases = {
        {"time-out",
         [this] {
             clock.time += std::chrono::minutes(5);
             view->tick();
         }},
        {"submit",
         [this] {
             part<QAbstractButton>("examSubmitButton")->click();
             confirm("submitSummaryDialog", "Submit anyway");
         }},
        {"exit", [this] { part<QAbstractButton>("examTopExitButton")->click(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // The long explanation makes the More button appear, and card B's picture opens the
        // picture dialog, so both dialogs are open when the attempt ends.
        Exam timed = longExam(100, std::string(1500, 'w'));
        // A one-minute limit, so the time-out case's five minutes certainly run out.
        timed.timeLimitMinutes = 1;
        start(timed);
        begin();
        // The card has grown to hold its picture before the click.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return !card(1)->picture().isNull() &&
                   QRectF(card(1)->rect()).contains(card(1)->pictureRect());
        }));
        QTest::mouseClick(card(1), Qt::LeftButton, {}, card(1)->pictureRect().center().toPoint());
        press(Qt::Key_A);
        part<QAbstractButton>("answerMoreButton")->click();
        // QPointer, since ending the attempt may delete the dialogs, and the checks accept either
        // deleted or hidden.
        QPointer<QDialog> picture =
            view->window()->findChild<QDialog*>(QStringLiteral("pictureDialog"));
        QPointer<QDialog> answer =
            view->window()->findChild<QDialog*>(QStringLiteral("answerDialog"));
        ASSERT_TRUE(picture);
        ASSERT_TRUE(answer);
        ASSERT_TRUE(picture->isVisible() && answer->isVisible());
        c.end();
        EXPECT_FALSE(view->attempt().isRunning());
        EXPECT_TRUE(!picture || !picture->isVisible());
        EXPECT_TRUE(!answer || !answer->isVisible());
        // Deferred deletions are run so the next case cannot find these dialogs.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Ctrl+plus, Ctrl+minus and Ctrl+0 scale the question, the choices and the answer, in
// steps and within limits; the window keeps its width, and the owner hears of each step.
TEST_F(TakeExamViewTest, CtrlPlusAndMinusScaleTheTextWithinLimits) {
    std::vector<double> told;
    // Built directly to pass a stored text scale of 1.15 and a callback that records each scale
    // change.
    view = std::make_unique<TakeExamView>(TakeExamView::Inputs{
        theme, std::make_shared<const Exam>(longExam(3000)), "tom", [] {}, [](ResultRecord) {},
        [](const QString&) {}, &clock, [] { return [] { return std::uint64_t{4}; }; }, nullptr,
        1.15, [&](double scale) { told.push_back(scale); }});
    show({1366, 768});
    begin();
    auto* text = part<QuestionTextBox>("questionText");
    // 24 × 1.15 = 27.6, which rounds to 28.
    EXPECT_EQ(text->textFont().pixelSize(), 28); // 24 × 1.15, from the owner's stored factor
    const int width = view->width();
    // A step up from 1.15 lands on 1.3. Of the six steps after it, only two move (to 1.5, then
    // 1.75), and the rest stop at the limit.
    pressWith(Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(view->textScale(), 1.3);
    for (int i = 0; i < 6; ++i) {
        pressWith(Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier);
    }
    EXPECT_DOUBLE_EQ(view->textScale(), 1.75);
    // 24 × 1.75 = 42.
    EXPECT_EQ(text->textFont().pixelSize(), 42);
    EXPECT_GT(part<WrappingLabel>("answerText")->font().pixelSize(), 16);
    EXPECT_EQ(view->width(), width);
    EXPECT_LE(view->questionArea()->width(), 1600);
    pressWith(Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(view->textScale(), 1.5);
    pressWith(Qt::Key_0, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(view->textScale(), 1.0);
    EXPECT_EQ(text->textFont().pixelSize(), 24);
    // Told once per change, never for a step past the limit.
    EXPECT_EQ(told, (std::vector<double>{1.3, 1.5, 1.75, 1.5, 1.0}));
    // The scale outlives the question.
    pressWith(Qt::Key_Minus, Qt::ControlModifier);
    press(Qt::Key_Right);
    // A step below 1.0 gives 20 pixels on the next question, so the scale carries over past the
    // question change.
    EXPECT_EQ(part<QuestionTextBox>("questionText")->textFont().pixelSize(), 20);
}

TEST_F(TakeExamViewTest, AMultipleAnswerQuestionSaysChooseAllAndACardSaysChosenInWords) {
    start(sampleExam());
    begin();
    // The first question is single-choice, so it has no hint.
    EXPECT_EQ(part<QWidget>("chooseAllHint"), nullptr);
    EXPECT_EQ(card(0)->accessibleDescription(), QStringLiteral("Not chosen"));
    press(Qt::Key_1);
    EXPECT_EQ(card(0)->accessibleDescription(), QStringLiteral("Chosen"));
    // The tick is drawn, not only the colour: the card's right end differs in grey.
    const auto greyAtMark = [&] {
        // Counts pixels darker than grey 200 in a 26×34 area near the card's top right. Choosing
        // and unchoosing the card must change that count.
        const QImage shot = card(0)->grab().toImage().convertToFormat(QImage::Format_Grayscale8);
        const QRect mark(card(0)->width() - 40, 14, 26, 34);
        int dark = 0;
        for (int y = mark.top(); y <= mark.bottom(); ++y) {
            for (int x = mark.left(); x <= mark.right(); ++x) {
                dark += qGray(shot.pixel(x, y)) < 200 ? 1 : 0;
            }
        }
        return dark;
    };
    const int chosenDark = greyAtMark();
    press(Qt::Key_1);
    EXPECT_NE(greyAtMark(), chosenDark);
    // Question 2 accepts several answers, so its hint appears.
    press(Qt::Key_Right);
    auto* hint = part<QLabel>("chooseAllHint");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->text(), QStringLiteral("Choose all that apply"));
    EXPECT_TRUE(hint->isVisible());
}

TEST_F(TakeExamViewTest, TheHighContrastThemeDrawsCardsAndTheAnswerBlackOnWhite) {
    struct Case {
        const char* theme;
        bool blackEdge;
    };
    for (const Case c : {Case{"normal", false}, Case{"highContrast", true}}) {
        // The theme is set before start so that the page is built with it.
        theme.choice().set(c.theme);
        start(sampleExam());
        begin();
        // Half way down the card's left edge, inside its rounded corners.
        const QImage shot = card(1)->grab().toImage();
        // x = 1 at half the height lies on the left edge, clear of the rounded corners. A grey
        // value under 60 counts as black.
        const QColor edge = shot.pixelColor(1, shot.height() / 2);
        EXPECT_EQ(qGray(edge.rgb()) < 60, c.blackEdge)
            << c.theme << " " << edge.name().toStdString();
        press(Qt::Key_A);
        auto* answer = part<QLabel>("answerText");
        ASSERT_NE(answer, nullptr);
        const QColor ink = answer->palette().color(QPalette::WindowText);
        EXPECT_EQ(ink == QColor(Qt::black), c.blackEdge) << c.theme;
    }
}

} // namespace
} // namespace orvanta
