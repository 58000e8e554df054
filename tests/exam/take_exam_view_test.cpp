#include "app/exam/attempt_journal_store.h"
#include "app/exam/attempt_journal_writer.h"
#include "app/exam/choice_card.h"
#include "app/exam/exam_fingerprint.h"
#include "app/exam/exam_question_area.h"
#include "app/exam/exam_surface_view.h"
#include "app/exam/picture_view.h"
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
#include <QGraphicsProxyWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace orvanta {
namespace {

class FixedClock final : public Clock {
public:
    TimePoint now() const override { return time; }
    TimePoint time = std::chrono::system_clock::from_time_t(1772600767);
};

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
    Exam exam;
    exam.title = "Networks";
    exam.questions.push_back(choiceQuestion(QuestionType::Single, "Which one?", {"B"}));
    exam.questions[0].choices[1].imageData = test_support::pngBase64({64, 40});
    exam.questions[0].explanation = "B routes.";
    exam.questions.push_back(choiceQuestion(QuestionType::Multiple, "Which two?", {"A", "C"}));
    Question drag(QuestionType::DragDrop, "Match them");
    exam.questions.push_back(drag);
    return exam;
}

class TakeExamViewTest : public ThemedTest {
protected:
    void start(const Exam& e, QSize size = {1600, 900}) {
        startOn(std::make_shared<const Exam>(e), size);
    }
    void startOn(ExamSnapshot snapshot, QSize size = {1600, 900},
                 AttemptJournalStore* journal = nullptr) {
        make(std::move(snapshot), journal);
        show(size);
    }
    void make(ExamSnapshot snapshot, AttemptJournalStore* journal) {
        view.reset();
        view = std::make_unique<TakeExamView>(
            TakeExamView::Inputs{theme, std::move(snapshot), "tom", [this] { ++exits; },
                                 [this](ResultRecord r) { records.push_back(std::move(r)); },
                                 [this](const QString& text) { notices.append(text); }, &clock,
                                 [] { return [] { return std::uint64_t{4}; }; }, journal});
    }
    void show(QSize size = {1600, 900}) {
        view->resize(size);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    template <typename T = QWidget> T* part(const char* name) const {
        return view->findPart<T>(QString::fromLatin1(name));
    }
    template <typename T = QWidget> T* child(const char* name) const {
        return view->findChild<T*>(QString::fromLatin1(name));
    }
    QString bar(const char* which) const {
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
        if (!autoRepeat) {
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
            QApplication::sendEvent(view->surface(), &release);
        }
    }
    ChoiceCard* card(int i) const {
        return view->questionArea()->choiceCards().at(static_cast<std::size_t>(i));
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
    start(empty);
    EXPECT_EQ(child<QLabel>("examSummary")->text(), QStringLiteral("Empty • 0 questions"));
    begin();
    EXPECT_FALSE(view->attempt().isRunning());
    EXPECT_TRUE(notices.isEmpty());

    start(sampleExam());
    EXPECT_EQ(child<QLabel>("examSummary")->text(), QStringLiteral("Networks • 3 questions"));
    begin(QStringLiteral("   "));
    EXPECT_FALSE(view->attempt().isRunning());
    EXPECT_EQ(notices, QStringList{QStringLiteral("Enter candidate name first")});

    // Enter in the name field starts, as the button does.
    child<TextField>("candidateNameField")->setText(QStringLiteral("  Ada  "));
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

    next->click();
    next->click();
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
    for (const Step s : {Step{Qt::Key_Left, false, 0, false}, Step{Qt::Key_A, false, 0, true},
                         Step{Qt::Key_A, true, 0, true}, Step{Qt::Key_A, true, 0, true},
                         Step{Qt::Key_Space, false, 0, false}, Step{Qt::Key_Right, false, 1, false},
                         Step{Qt::Key_Right, true, 1, false}, Step{Qt::Key_Left, false, 0, false},
                         Step{Qt::Key_B, false, 0, false}}) {
        SCOPED_TRACE(testing::Message() << s.key << (s.repeat ? " held" : ""));
        press(s.key, s.repeat);
        EXPECT_EQ(view->attempt().current(), s.current);
        EXPECT_EQ(view->attempt().showAnswer(), s.shown);
        answer = part<QWidget>("answerSlot");
        EXPECT_EQ(answer->isVisibleTo(view->questionArea()), s.shown);
    }
    press(Qt::Key_Right);
    press(Qt::Key_Right);
    EXPECT_TRUE(records.empty());
    press(Qt::Key_Right); // the last question: Right submits
    EXPECT_EQ(records.size(), 1u);
}

// The answer box of every type names the answer and shows the answer picture.
// A held key whose repeats arrive unmarked, as X11 may send them when the program is
// busy: presses without releases, or release and press pairs that share a timestamp.
TEST_F(TakeExamViewTest, AHeldKeyActsOnceWhateverThePlatformSends) {
    Exam exam;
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
    send(QEvent::KeyPress, 100);
    for (quint64 t = 130; t < 400; t += 30) {
        send(QEvent::KeyPress, t); // no release between
    }
    EXPECT_EQ(view->attempt().current(), 1u);
    for (quint64 t = 400; t < 700; t += 30) {
        send(QEvent::KeyRelease, t);
        send(QEvent::KeyPress, t); // the pair of one repeat
    }
    EXPECT_EQ(view->attempt().current(), 1u);
    send(QEvent::KeyRelease, 700);
    send(QEvent::KeyPress, 760); // let go, then pressed again
    send(QEvent::KeyRelease, 800);
    EXPECT_EQ(view->attempt().current(), 2u);
    // A key whose release went to another window counts again once the focus is back.
    send(QEvent::KeyPress, 900);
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
        exam.questions[i].answerImageData = test_support::pngBase64({50, 30 + static_cast<int>(i)});
    }
    start(exam);
    begin();
    int height = 30;
    for (const QString& expected :
         {QStringLiteral("Correct: B  •  B routes."), QStringLiteral("Correct: A, C"),
          QStringLiteral("Correct mapping: "), QStringLiteral("Correct: A")}) {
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
    EXPECT_EQ(card(1)->picture().size(), QSize(64, 40));
    EXPECT_EQ(card(1)->pictureRect().size(), QSizeF(64, 40));
    EXPECT_TRUE(card(0)->pictureRect().isEmpty());
    // The card grows to hold the picture once the layout has run.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return QRectF(card(1)->rect()).contains(card(1)->pictureRect()); }));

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
    ASSERT_TRUE(QTest::qWaitFor([&] { return picture->height() == 420; }, 1000));
    EXPECT_FALSE(card(0)->isChosen() || card(1)->isChosen() || card(2)->isChosen());

    press(Qt::Key_Right);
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
    const auto areas = [&] {
        std::vector<std::pair<QString, double>> shown;
        for (QGraphicsItem* item : view->surface()->scene()->items()) {
            auto* proxy = dynamic_cast<QGraphicsProxyWidget*>(item);
            if (proxy != nullptr && proxy->widget()->objectName() == "examQuestionArea") {
                shown.emplace_back(proxy->widget()->findChild<QLabel*>("questionText")->text(),
                                   proxy->opacity());
            }
        }
        return shown;
    };
    for (const int presses : {1, 3}) {
        for (int i = 0; i < presses; ++i) {
            press(Qt::Key_Right);
        }
        EXPECT_GE(areas().size(), 2u); // fading
        QTest::qWait(ExamQuestionArea::kFadeMs + 150);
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
        EXPECT_EQ(part<QLabel>("questionText")->font().pixelSize(), c.questionText);
        EXPECT_EQ(part<WrappingLabel>("answerText")->maximumLineCount(), c.answerLines);

        // A click on the scaled view at the place where card C is drawn chooses C.
        ChoiceCard* target = card(2);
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
    EXPECT_EQ(bar("timeText"), QStringLiteral("Time Left: 2:00"));
    QWidget* area = view->questionArea();
    clock.time += std::chrono::seconds(15);
    view->tick();
    EXPECT_EQ(bar("timeText"), QStringLiteral("Time Left: 1:45"));
    EXPECT_EQ(view->questionArea(), area);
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
        ASSERT_TRUE(QTest::qWaitFor([&] { return !view->isCheckingJournal(); }));
    }
    void keep(const Exam& exam, AttemptState state, std::string user = "tom") {
        ASSERT_TRUE(store.save(AttemptJournal{examFingerprint(exam), std::move(user), state}));
    }
    std::optional<AttemptJournal> onDisk() const {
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
    EXPECT_EQ(before, halfwayState(clock.time));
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
    clock.time += std::chrono::minutes(10);
    open(exam);
    ASSERT_TRUE(offering());
    EXPECT_EQ(offerText(), QStringLiteral("Candidate: Ada • 2 of 3 answered • 20:00 left"));
    EXPECT_FALSE(child<QWidget>("candidateNameField")->isVisible());
    EXPECT_FALSE(child<QWidget>("startExamButton")->isVisible());
    // The offer's clock runs while it waits.
    clock.time += std::chrono::seconds(5);
    view->tick();
    EXPECT_EQ(offerText(), QStringLiteral("Candidate: Ada • 2 of 3 answered • 19:55 left"));

    auto* resume = child<QPushButton>("resumeAttemptButton");
    auto* discard = child<QPushButton>("discardAttemptButton");
    QApplication::setActiveWindow(view.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    ASSERT_TRUE(resume->hasFocus());
    const QImage focused = resume->grab().toImage();
    key(resume, Qt::Key_Tab);
    ASSERT_TRUE(discard->hasFocus());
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
    EXPECT_FALSE(part<QCheckBox>("flagBox")->isChecked());
    part<QAbstractButton>("previousButton")->click();
    EXPECT_TRUE(part<QCheckBox>("flagBox")->isChecked());

    part<QAbstractButton>("examSubmitButton")->click();
    ASSERT_EQ(records.size(), 1u);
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
    for (const Case c : {Case{"closed too long", std::chrono::hours(5), {}},
                         Case{"ran out on the offer", std::chrono::seconds(29 * 60 + 50),
                              std::chrono::seconds(10)}}) {
        SCOPED_TRACE(c.what);
        records.clear();
        notices.clear();
        keep(exam, halfwayState(clock.time - c.sinceStart));
        open(exam);
        if (c.waitOnOffer.count() > 0) {
            ASSERT_TRUE(offering());
            EXPECT_TRUE(offerText().endsWith(QStringLiteral("0:10 left")));
            clock.time += c.waitOnOffer;
            view->tick();
        }
        ASSERT_EQ(records.size(), 1u);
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
        {"Submit", [&] { part<QAbstractButton>("examSubmitButton")->click(); }, 1, 0},
        {"Next on the last question",
         [&] {
             press(Qt::Key_Right);
             press(Qt::Key_Right);
             press(Qt::Key_Right);
         },
         1, 0},
        {"Exit at the top", [&] { part<QAbstractButton>("examTopExitButton")->click(); }, 0, 1},
        {"Exit at the bottom", [&] { part<QAbstractButton>("examBottomExitButton")->click(); }, 0,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        records.clear();
        exits = 0;
        open(exam);
        begin();
        QTest::mouseClick(card(1), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return onDisk().has_value(); }, 2500));
        // A change still waiting for its write when the attempt ends.
        QTest::mouseClick(card(2), Qt::LeftButton);
        c.end();
        EXPECT_EQ(records.size(), c.records);
        EXPECT_EQ(exits, c.exits);
        EXPECT_FALSE(std::filesystem::exists(store.file()));
        QTest::qWait(static_cast<int>(AttemptJournalWriter::kInterval.count()) + 200);
        EXPECT_FALSE(std::filesystem::exists(store.file()));
    }
}

TEST_F(TakeExamJournalTest, AJournalOfAnotherUserIsKeptAsideAndNotOffered) {
    const Exam exam = sampleExam();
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
    Exam edited = *current;
    edited.questions[0].correct = {"A"};
    edited.questions[0].text = "Edited";
    current = std::make_shared<const Exam>(std::move(edited));

    press(Qt::Key_Right);
    press(Qt::Key_Left);
    EXPECT_EQ(part<QLabel>("questionText")->text(), QStringLiteral("Which one?"));
    EXPECT_TRUE(card(1)->isChosen());
    part<QAbstractButton>("examSubmitButton")->click();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].score, 1);
    EXPECT_NE(records[0].details.find("Which one?"), std::string::npos);
}

} // namespace
} // namespace orvanta
