/*
 * Drives the Builder page through a real window with mouse clicks, keys and the row delegate's
 * painted buttons, then checks both the exam document and the list model's rows. The fixture
 * builds an ExamDocument, counts each change it publishes, and opens a BuilderView whose callbacks
 * record saves, exports, notices and undoable notices. Editor requests are answered from a queue,
 * where nullopt stands for a cancelled editor, and a one-shot hook can change the document while
 * the editor is open. The undo history lives in the document, so a page can be rebuilt with
 * openPage while the history stays.
 */
#include "app/builder/builder_question_model.h"
#include "app/builder/builder_rows.h"
#include "app/builder/builder_view.h"
#include "app/builder/question_row_delegate.h"
#include "app/document/exam_document.h"
#include "app/ui/buttons.h"
#include "app/ui/text_field.h"
#include "tests/support/themed_test.h"

#include <QAbstractButton>
#include <QHelpEvent>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orvanta {
namespace {

using Button = QuestionRowDelegate::Button;

// Builds a Single question with choices A and B and A as the default correct label; with no qnum
// its badge falls back to its position plus one.
Question question(std::string text, std::optional<std::int64_t> qnum = std::nullopt,
                  std::vector<std::string> correct = {"A"}) {
    Question q(QuestionType::Single, std::move(text));
    q.qnum = qnum;
    q.choices = {{"A", "one", "", ""}, {"B", "two", "", ""}};
    q.correct = std::move(correct);
    return q;
}

// The page on an exam document, as the shell opens it.
class BuilderViewTest : public ThemedTest {
protected:
    // Subscribes before the page exists, so every change the document publishes is counted,
    // whether it comes from the page or from a direct call on state.
    void open(Exam exam, bool readOnly = false) {
        state = std::make_unique<ExamDocument>(std::move(exam));
        state->subscribe([this](const ExamChange&) { ++changes; });
        openPage(readOnly);
    }

    // A page on the document as it is, as the shell makes one each time the
    // Builder is shown.
    void openPage(bool readOnly = false) {
        // Destroys the old page before building the new one, so only one page is on screen and the
        // new page has to take its undo state from the document alone.
        view.reset();
        BuilderView::Inputs inputs{theme, *state, readOnly};
        inputs.onSave = [this] { ++saves; };
        // The export callback is set only when withExport is true; without it the page builds no
        // export button at all.
        if (withExport) {
            inputs.onExportMoodle = [this] { ++exports; };
        }
        inputs.onNotice = [this](const QString& text) { notices.push_back(text); };
        inputs.onUndoableNotice = [this](const QString& text, std::uint64_t step) {
            undoable.emplace_back(text, step);
        };
        // Stands in for the modal editor. It records the question and place it was given, runs the
        // one-shot hook, then returns the next queued answer. An empty queue fails the test,
        // because it means the page opened an editor where none was expected.
        inputs.editQuestion = [this](const Question& q,
                                     std::optional<std::size_t> place) -> std::optional<Question> {
            handedToEditor.push_back(q);
            editorPlaces.push_back(place);
            if (whileEditing) {
                // Clears the hook before calling it, so it runs for a single editor opening and
                // cannot fire again if the hook itself leads to another edit.
                std::exchange(whileEditing, nullptr)();
            }
            if (editorAnswers.empty()) {
                ADD_FAILURE() << "the editor was not expected to open";
                return std::nullopt;
            }
            std::optional<Question> answer = editorAnswers.front();
            editorAnswers.pop_front();
            return answer;
        };
        view = std::make_unique<BuilderView>(std::move(inputs));
        view->resize(1000, 700);
        view->show();
        // Key clicks and focus checks only reach an active window; the ASSERT ends only this
        // helper, so a failure here is reported but the calling test keeps running.
        QApplication::setActiveWindow(view.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    }

    // Finds a widget by object name. It returns null when the page has no such child, which the
    // export test relies on.
    template <typename T = QWidget> T* find(const char* name) const {
        return view->findChild<T*>(QString::fromLatin1(name));
    }
    QListView* list() const { return view->questionList(); }
    int rows() const { return list()->model()->rowCount(); }
    QVariant rowData(int row, int role) const {
        return list()->model()->data(list()->model()->index(row, 0), role);
    }
    qint64 badge(int row) const {
        // The badge is read from the model rather than from the document, so it reflects whatever
        // filter and numbering the page applies.
        return rowData(row, BuilderQuestionModel::BadgeRole).toLongLong();
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const Question& q : state->exam().questions) {
            out.push_back(q.text);
        }
        return out;
    }

    // A click on a painted row button, as the user makes it.
    void clickRowButton(int row, Button button) {
        // The row buttons are painted by the delegate and are not widgets, so the row is scrolled
        // into view first and the click lands at the centre of the delegate's own button
        // rectangle.
        list()->scrollTo(list()->model()->index(row, 0));
        const QRect rowRect = list()->visualRect(list()->model()->index(row, 0));
        const QPoint centre = QuestionRowDelegate::buttonRect(rowRect, button).center();
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
        settle();
    }
    // A 1 ms wait runs events that were queued, such as selection updates after an action.
    static void settle() { QTest::qWait(1); }

    // Types into the search field and waits for the worker's answer.
    void search(const QString& text) {
        find<TextField>("questionSearchField")->setText(text);
        // The search runs off the UI thread, so the test waits, for at most ten seconds, until the
        // page reports it idle before reading rows.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !view->isSearching(); }, 10000));
        settle();
    }
    std::vector<QString> shownTexts() const {
        std::vector<QString> out;
        for (int row = 0; row < rows(); ++row) {
            out.push_back(rowData(row, Qt::DisplayRole).toString());
        }
        return out;
    }
    int currentRow() const { return list()->currentIndex().row(); }
    // True only when the whole row rectangle lies inside the viewport, not just part of it.
    bool rowInView(int row) const {
        return list()->viewport()->rect().contains(
            list()->visualRect(list()->model()->index(row, 0)));
    }
    // The questions carry no qnum, so "Question i" shows badge i, for example "Question 300" at
    // index 299.
    static Exam numbered(int count) {
        Exam exam;
        for (int i = 1; i <= count; ++i) {
            exam.questions.push_back(question("Question " + std::to_string(i)));
        }
        return exam;
    }

    void typeTitle(const QString& keys) {
        // Focusing first puts the cursor at the end, so keyClicks appends to the current title one
        // key at a time, and each key is a separate edit.
        find<TextField>("examTitleField")->lineEdit()->setFocus();
        QTest::keyClicks(find<TextField>("examTitleField")->lineEdit(), keys);
    }
    void press(QWidget* target, QKeySequence::StandardKey key) {
        const QKeySequence sequence(key);
        // Uses the first key combination of the platform's standard sequence, so Save and Undo are
        // sent as whatever the platform binds them to.
        const QKeyCombination combination = sequence[0];
        QTest::keyClick(target, combination.key(), combination.keyboardModifiers());
        settle();
    }
    QString shownTitle() const { return find<TextField>("examTitleField")->text(); }

    std::unique_ptr<ExamDocument> state;
    std::unique_ptr<BuilderView> view;
    // Answers for editQuestion, used front first; nullopt means the user cancelled.
    std::deque<std::optional<Question>> editorAnswers;
    std::vector<Question> handedToEditor;
    std::vector<std::optional<std::size_t>> editorPlaces;
    // Runs once while the editor is open, standing in for a change that lands meanwhile.
    std::function<void()> whileEditing;
    std::vector<QString> notices;
    // Each undoable notice's text and the document step it can undo through.
    std::vector<std::pair<QString, std::uint64_t>> undoable;
    // Counts every change published by the document, including undos and redos.
    int changes = 0;
    int saves = 0;
    bool withExport = false;
    int exports = 0;
};

TEST_F(BuilderViewTest, RowsShowBadgeTextAndDetail) {
    Exam exam;
    Question multiple = question("Pick two", std::nullopt, {"A", "C"});
    multiple.qtype = QuestionType::Multiple;
    multiple.choices.resize(5);
    // The unnumbered rows at indices 1 to 3 show badges 2 to 4, their positions plus one, beside
    // the numbered row's 12.
    exam.questions = {question("Numbered", 12), question("Unnumbered"), multiple,
                      question("No answer", std::nullopt, {})};
    open(exam);

    struct Row {
        qint64 badge;
        QString text;
        QString detail;
    };
    const std::vector<Row> expected = {
        {12, "Numbered", "SINGLE • 2 choices • Correct: A"},
        {2, "Unnumbered", "SINGLE • 2 choices • Correct: A"},
        {3, "Pick two", "MULTIPLE • 5 choices • Correct: A, C"},
        {4, "No answer", "SINGLE • 2 choices • Correct: "},
    };
    ASSERT_EQ(rows(), static_cast<int>(expected.size()));
    for (int i = 0; i < rows(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(badge(i), expected[static_cast<std::size_t>(i)].badge);
        EXPECT_EQ(rowData(i, Qt::DisplayRole).toString(),
                  expected[static_cast<std::size_t>(i)].text);
        EXPECT_EQ(rowData(i, BuilderQuestionModel::DetailRole).toString(),
                  expected[static_cast<std::size_t>(i)].detail);
    }
    // An exam made with no title shows "Untitled Exam" in the title field.
    EXPECT_EQ(shownTitle(), "Untitled Exam");
    const QRect firstRow = list()->visualRect(list()->model()->index(0, 0));
    EXPECT_EQ(firstRow.height(), QuestionRowDelegate::kRowHeight);

    // The painted buttons name themselves under the pointer, as icon buttons do.
    for (const auto& [button, tip] :
         {std::pair{Button::Edit, "Edit"}, {Button::Delete, "Delete"}}) {
        const QPoint at = QuestionRowDelegate::buttonRect(firstRow, button).center();
        // Sends a tooltip event to the viewport at the button centre, as a hovering pointer would,
        // so the delegate's tooltip handling answers it.
        QHelpEvent help(QEvent::ToolTip, at, list()->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list()->viewport(), &help);
        EXPECT_EQ(QToolTip::text(), QString::fromLatin1(tip));
    }
    // Hides the tooltip so it cannot leak into the next test's checks.
    QToolTip::hideText();
}

TEST_F(BuilderViewTest, TitlesAreCutToTwoLinesWithAnEllipsis) {
    const QFont font = QuestionRowDelegate::titleFont();
    const QString longText = QString(QStringLiteral("word ")).repeated(200);
    const struct {
        QString text;
        int lines;
        bool ellipsis;
    } cases[] = {
        {QStringLiteral("Short"), 1, false},
        {longText, 2, true},
        {QStringLiteral("First\nSecond"), 2, false},
        {QStringLiteral("First\r\nSecond\nThird"), 2, true},
        {QString(100000, QLatin1Char('x')), 2, true},
        {QString(), 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.left(40).toStdString());
        const QStringList lines = QuestionRowDelegate::titleLines(c.text, font, 300);
        ASSERT_EQ(lines.size(), c.lines);
        if (c.lines == 2) {
            EXPECT_EQ(lines[1].endsWith(QChar(0x2026)), c.ellipsis);
        }
        for (const QString& line : lines) {
            // Every line, including one that ends in an ellipsis, fits the 300 pixels it was
            // given.
            EXPECT_LE(QFontMetrics(font).horizontalAdvance(line), 300);
        }
    }
    // Explicit line breaks split the text exactly, with no ellipsis and no trailing break
    // characters.
    EXPECT_EQ(QuestionRowDelegate::titleLines(QStringLiteral("First\nSecond"), font, 300),
              (QStringList{"First", "Second"}));
}

TEST_F(BuilderViewTest, LongTextsNeverWidenThePage) {
    Exam exam;
    exam.title = std::string(5000, 'T');
    exam.questions = {question(std::string(20000, 'Q'))};
    open(exam);
    // A 5000-character title and a 20000-character question must not raise the page's minimum
    // width above the 1000-pixel window.
    EXPECT_LT(view->minimumSizeHint().width(), 900);
    EXPECT_EQ(view->width(), 1000);
}

TEST_F(BuilderViewTest, AddAppendsWhatTheEditorReturnsAndCancelAddsNothing) {
    Exam exam;
    exam.questions = {question("First", 7)};
    open(exam);

    editorAnswers = {std::nullopt};
    QTest::mouseClick(find<QAbstractButton>("addQuestionButton"), Qt::LeftButton);
    ASSERT_EQ(handedToEditor.size(), 1u);
    // Add hands the editor a fresh default question, with no place given.
    EXPECT_EQ(handedToEditor[0], newBuilderQuestion());
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(changes, 0);
    // Cancelling records no step, so there is nothing to undo.
    EXPECT_FALSE(find<QAbstractButton>("undoButton")->isEnabled());

    editorAnswers = {question("Added")};
    QTest::mouseClick(find<QAbstractButton>("addQuestionButton"), Qt::LeftButton);
    EXPECT_EQ(texts(), (std::vector<std::string>{"First", "Added"}));
    EXPECT_EQ(rows(), 2);
    // The editor's answer has no number, so the new last row shows 2.
    EXPECT_EQ(badge(1), 2); // no number of its own: its position
    EXPECT_EQ(changes, 1);
}

TEST_F(BuilderViewTest, EditReplacesTheRowsQuestionAndCancelLeavesIt) {
    Exam exam;
    exam.questions = {question("First", 12), question("Second", 13)};
    open(exam);

    editorAnswers = {std::nullopt};
    clickRowButton(1, Button::Edit);
    ASSERT_EQ(handedToEditor.size(), 1u);
    // Edit hands the editor the row's question exactly as it is stored.
    EXPECT_EQ(handedToEditor[0], exam.questions[1]);
    EXPECT_EQ(state->exam(), exam);

    // The editor hands back questions without a number: the badge shows the position.
    // Only the edited row is told to change; the list is not reloaded.
    QSignalSpy changedRows(list()->model(), &QAbstractItemModel::dataChanged);
    QSignalSpy reloads(list()->model(), &QAbstractItemModel::modelReset);
    editorAnswers = {question("Second, edited", std::nullopt, {"B"})};
    clickRowButton(1, Button::Edit);
    ASSERT_EQ(changedRows.size(), 1);
    // Both the first and last index of dataChanged are row 1, so the update covers only the edited
    // row.
    EXPECT_EQ(changedRows[0][0].toModelIndex().row(), 1);
    EXPECT_EQ(changedRows[0][1].toModelIndex().row(), 1);
    EXPECT_EQ(reloads.size(), 0);
    EXPECT_EQ(texts(), (std::vector<std::string>{"First", "Second, edited"}));
    EXPECT_EQ(rowData(1, Qt::DisplayRole).toString(), "Second, edited");
    EXPECT_EQ(rowData(1, BuilderQuestionModel::DetailRole).toString(),
              "SINGLE • 2 choices • Correct: B");
    // The answer dropped the old qnum 13, so the badge falls back to position plus one.
    EXPECT_EQ(badge(1), 2);
    EXPECT_EQ(changes, 1);

    // The keyboard reaches the same actions: Enter edits and Delete deletes the current row.
    list()->setFocus();
    list()->setCurrentIndex(list()->model()->index(0, 0));
    editorAnswers = {question("First, by key")};
    // Return edits the current row, taking the next queued answer just as the Edit button does.
    QTest::keyClick(list(), Qt::Key_Return);
    EXPECT_EQ(texts(), (std::vector<std::string>{"First, by key", "Second, edited"}));
    QTest::keyClick(list(), Qt::Key_Delete);
    EXPECT_EQ(texts(), (std::vector<std::string>{"Second, edited"}));
}

TEST_F(BuilderViewTest, DeleteRemovesAtOnceAndOthersKeepTheirNumbers) {
    const struct {
        std::optional<std::int64_t> first, second, third;
        qint64 secondBadge, thirdBadge;
    } cases[] = {
        {4, 5, 6, 5, 6},
        {std::nullopt, std::nullopt, std::nullopt, 1, 2},
    };
    for (const auto& c : cases) {
        Exam exam;
        exam.questions = {question("a", c.first), question("b", c.second), question("c", c.third)};
        open(exam);
        // Delete takes effect at once, without asking the editor anything.
        clickRowButton(0, Button::Delete);
        EXPECT_TRUE(handedToEditor.empty());
        EXPECT_EQ(texts(), (std::vector<std::string>{"b", "c"}));
        ASSERT_EQ(rows(), 2);
        EXPECT_EQ(badge(0), c.secondBadge);
        EXPECT_EQ(badge(1), c.thirdBadge);
        // The remaining questions keep their own qnum; only unnumbered rows renumber by their new
        // positions, 1 and 2.
        EXPECT_EQ(state->exam().questions[0].qnum, c.second);
    }
}

// Rows picked with Ctrl and Shift go with one Delete key, as one step whose
// notice can take them back.
TEST_F(BuilderViewTest, DeleteKeyRemovesTheSelectedRowsAsOneUndoableStep) {
    Exam exam;
    exam.questions = {question("a", 1), question("b", 2), question("c", 3), question("d", 4),
                      question("e", 5)};
    open(exam);
    const auto rect = [this](int row) {
        return list()->visualRect(list()->model()->index(row, 0));
    };
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier, rect(0).center());
    // Ctrl adds row 2 to the selection, then Shift extends it from row 2 to row 3, giving rows 0,
    // 2 and 3.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::ControlModifier, rect(2).center());
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::ShiftModifier, rect(3).center());
    EXPECT_EQ(view->selectedQuestions(), (std::vector<std::size_t>{0, 2, 3}));
    const int before = changes;

    QTest::keyClick(list(), Qt::Key_Delete);
    settle();
    EXPECT_EQ(texts(), (std::vector<std::string>{"b", "e"}));
    // Three questions go in a single document change.
    EXPECT_EQ(changes - before, 1);
    ASSERT_EQ(undoable.size(), 1u);
    EXPECT_EQ(undoable[0].first, "3 questions deleted");
    // The notice carries the id of the step it made, so undoing through it reverses that deletion.
    EXPECT_EQ(undoable[0].second, state->lastStep());
    // The keyboard stays in the list, on the row that took the first one's place.
    EXPECT_EQ(list()->currentIndex().row(), 0);

    // A row's own delete button takes that row only.
    clickRowButton(1, Button::Delete);
    EXPECT_EQ(texts(), (std::vector<std::string>{"b"}));
    ASSERT_EQ(undoable.size(), 2u);
    // A single deletion uses a singular notice text, not a count.
    EXPECT_EQ(undoable[1].first, "Question deleted");

    // Undoing the first notice's step undoes everything after it too.
    ASSERT_TRUE(state->undoThrough(undoable[0].second));
    EXPECT_EQ(state->exam(), exam);
    EXPECT_EQ(rows(), 5);
}

TEST_F(BuilderViewTest, CtrlSSavesUnlessReadOnlyOrSaving) {
    open(Exam{});
    list()->setFocus();
    press(list(), QKeySequence::Save);
    EXPECT_EQ(saves, 1);
    // While a save is running the Save key is ignored, so a save cannot start twice.
    view->setSaving(true);
    press(list(), QKeySequence::Save);
    EXPECT_EQ(saves, 1);

    // Reopening gives a fresh document and page; saves keeps its count from before.
    open(Exam{}, /*readOnly=*/true);
    list()->setFocus();
    press(list(), QKeySequence::Save);
    EXPECT_EQ(saves, 1);
}

TEST_F(BuilderViewTest, ReadOnlyListsEverythingAndChangesNothing) {
    Exam exam;
    exam.questions = {question("First", 3, {"A", "B"}), question("Second")};
    open(exam, /*readOnly=*/true);

    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(rowData(0, BuilderQuestionModel::DetailRole).toString(),
              "SINGLE • 2 choices • Correct: A, B");
    // Every control that would change or save the document is disabled, undo and redo included.
    for (const char* name : {"addQuestionButton", "saveExamButton", "saveEmbeddedButton",
                             "undoButton", "redoButton"}) {
        EXPECT_FALSE(find<QAbstractButton>(name)->isEnabled()) << name;
    }
    EXPECT_FALSE(find<TextField>("examTitleField")->isEnabled());

    clickRowButton(0, Button::Edit);
    clickRowButton(0, Button::Delete);
    list()->setFocus();
    list()->setCurrentIndex(list()->model()->index(0, 0));
    QTest::keyClick(list(), Qt::Key_Delete);
    QTest::keyClick(list(), Qt::Key_Return);
    // Direct calls are ignored too, not just the disabled controls.
    view->addQuestion();
    view->deleteQuestionAt(0);
    EXPECT_EQ(state->exam(), exam);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(saves, 0);
    EXPECT_TRUE(handedToEditor.empty());
}

TEST_F(BuilderViewTest, EveryTitleKeyReportsTheWholeTextAndEmptyIsAllowed) {
    open(Exam{});
    typeTitle(QStringLiteral("  Net"));
    // Each of the five typed characters is its own change, and the text is appended to the default
    // title.
    EXPECT_EQ(state->exam().title, "Untitled Exam  Net");
    EXPECT_EQ(changes, 5);

    find<TextField>("examTitleField")->setText(QString());
    // Clearing the field stores an empty title; the default is not put back.
    EXPECT_EQ(state->exam().title, "");
}

TEST_F(BuilderViewTest, OneUndoTakesBackATypedBurst) {
    open(Exam{});
    QLineEdit* field = find<TextField>("examTitleField")->lineEdit();
    field->selectAll();
    // Typing replaces the selected default title, and the whole burst counts as one undo step.
    typeTitle(QStringLiteral("Networking"));
    EXPECT_EQ(state->exam().title, "Networking");
    // Leaving the field ends the burst; what is typed next is a step of its own.
    QTest::keyClick(field, Qt::Key_Return);
    typeTitle(QStringLiteral(" 2"));
    EXPECT_EQ(state->exam().title, "Networking 2");

    press(field, QKeySequence::Undo);
    EXPECT_EQ(state->exam().title, "Networking");
    // Undo updates the field as well as the document.
    EXPECT_EQ(shownTitle(), "Networking");
    press(field, QKeySequence::Undo);
    EXPECT_EQ(state->exam().title, "Untitled Exam");
    EXPECT_EQ(shownTitle(), "Untitled Exam");
    // Both bursts are undone, so the history is empty.
    EXPECT_FALSE(find<QAbstractButton>("undoButton")->isEnabled());

    press(field, QKeySequence::Redo);
    EXPECT_EQ(state->exam().title, "Networking");
    EXPECT_EQ(shownTitle(), "Networking");

    // Typing after an undo starts anew: the redo is gone.
    typeTitle(QStringLiteral("!"));
    EXPECT_EQ(state->exam().title, "Networking!");
    // A new edit after an undo drops the redo history.
    EXPECT_FALSE(find<QAbstractButton>("redoButton")->isEnabled());
}

TEST_F(BuilderViewTest, UndoAndRedoTakeBackAddEditAndDelete) {
    Exam exam;
    exam.questions = {question("a", 1), question("b", 7), question("c", 9)};
    open(exam);
    auto* undo = find<QAbstractButton>("undoButton");
    auto* redo = find<QAbstractButton>("redoButton");
    // The icon buttons have a tooltip and an accessible name with the same text.
    EXPECT_EQ(undo->toolTip(), "Undo");
    EXPECT_EQ(undo->accessibleName(), "Undo");
    EXPECT_EQ(redo->toolTip(), "Redo");
    EXPECT_EQ(redo->accessibleName(), "Redo");

    editorAnswers = {question("added")};
    view->addQuestion();
    editorAnswers = {question("b edited")};
    clickRowButton(1, Button::Edit);
    // After the edit, row 1 is "b edited" again, so this Delete removes the edited question.
    clickRowButton(1, Button::Delete);
    EXPECT_EQ(texts(), (std::vector<std::string>{"a", "c", "added"}));
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());

    // The list has the focus: the page's keys undo.
    list()->setFocus();
    press(list(), QKeySequence::Undo);
    EXPECT_EQ(texts(), (std::vector<std::string>{"a", "b edited", "c", "added"}));
    // The restored question is the edited answer, which has no number, so it shows its position.
    EXPECT_EQ(badge(1), 2);
    QTest::mouseClick(undo, Qt::LeftButton);
    EXPECT_EQ(texts(), (std::vector<std::string>{"a", "b", "c", "added"}));
    // Back in place with its own number.
    EXPECT_EQ(state->exam().questions[1], exam.questions[1]);
    EXPECT_EQ(badge(1), 7);
    QTest::mouseClick(undo, Qt::LeftButton);
    EXPECT_EQ(state->exam(), exam);
    EXPECT_EQ(rows(), 3);
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_TRUE(redo->isEnabled());

    press(list(), QKeySequence::Redo);
    // One redo by key and two by button reapply the add, the edit and the delete, in that order.
    QTest::mouseClick(redo, Qt::LeftButton);
    QTest::mouseClick(redo, Qt::LeftButton);
    EXPECT_EQ(texts(), (std::vector<std::string>{"a", "c", "added"}));
    EXPECT_EQ(rows(), 3);
    EXPECT_FALSE(redo->isEnabled());
    // Each step went through the host: three changes and three undone and redone.
    EXPECT_EQ(changes, 9);
}

TEST_F(BuilderViewTest, SaveButtonsCallTheHostAndShowABusyState) {
    open(Exam{});
    auto* save = find<QAbstractButton>("saveExamButton");
    auto* saveEmbedded = find<QAbstractButton>("saveEmbeddedButton");
    EXPECT_EQ(save->text(), "Save .exam");
    EXPECT_EQ(saveEmbedded->text(), "Save .exam with embedded images");
    QTest::mouseClick(save, Qt::LeftButton);
    QTest::mouseClick(saveEmbedded, Qt::LeftButton);
    // Both save buttons go through the same onSave callback.
    EXPECT_EQ(saves, 2);

    view->setSaving(true);
    for (QAbstractButton* button : {save, saveEmbedded}) {
        EXPECT_FALSE(button->isEnabled());
        // While saving, both buttons are disabled and show "Saving…" in place of their labels.
        EXPECT_EQ(button->text(), QStringLiteral("Saving\u2026"));
    }
    view->setSaving(false);
    EXPECT_TRUE(save->isEnabled());
    // Ending the save puts the original label back.
    EXPECT_EQ(saveEmbedded->text(), "Save .exam with embedded images");
}

TEST_F(BuilderViewTest, ExportForMoodleShowsOnlyWithItsCallbackAndWorksFromTheKeyboard) {
    open(numbered(2));
    // With no export callback the button is not built at all, so findChild returns null.
    EXPECT_EQ(find("exportMoodleButton"), nullptr);

    withExport = true;
    // Rebuilds the page on the same document, now with an export callback.
    openPage();
    auto* exportButton = find<QAbstractButton>("exportMoodleButton");
    ASSERT_NE(exportButton, nullptr);
    EXPECT_EQ(exportButton->text(), "Export for Moodle");
    // The button accepts Tab focus, so the keyboard can reach it.
    EXPECT_NE(exportButton->focusPolicy() & Qt::TabFocus, 0);
    QTest::mouseClick(exportButton, Qt::LeftButton);
    exportButton->setFocus(Qt::TabFocusReason);
    QTest::keyClick(exportButton, Qt::Key_Space);
    // The mouse click and the Space key each call the export callback once.
    EXPECT_EQ(exports, 2);
    EXPECT_EQ(saves, 0);

    view->setSaving(true);
    // Export is disabled while a save is running.
    EXPECT_FALSE(exportButton->isEnabled());
    view->setSaving(false);
    EXPECT_TRUE(exportButton->isEnabled());
}

// The history belongs to the document: a deletion made on one page is undone
// on the page made when the Builder is shown again.
TEST_F(BuilderViewTest, UndoOutlivesThePageThatMadeTheStep) {
    Exam exam;
    exam.questions = {question("a", 1), question("b", 2)};
    open(exam);
    clickRowButton(0, Button::Delete);
    EXPECT_EQ(texts(), (std::vector<std::string>{"b"}));

    // A new page on the same document offers the undo of a step made on the page it replaced.
    openPage();
    auto* undo = find<QAbstractButton>("undoButton");
    ASSERT_TRUE(undo->isEnabled());
    QTest::mouseClick(undo, Qt::LeftButton);
    EXPECT_EQ(state->exam(), exam);
    EXPECT_EQ(rows(), 2);
    // The restored "a" is back in the first row of the new page's list.
    EXPECT_EQ(rowData(0, Qt::DisplayRole).toString(), "a");
}

// Changes made elsewhere (an import, the notice's undo) reach the open list
// and the title, and the undo buttons follow the document's history.
TEST_F(BuilderViewTest, TheListFollowsChangesMadeElsewhere) {
    Exam exam;
    exam.questions = {question("a", 1)};
    open(exam);
    EXPECT_FALSE(find<QAbstractButton>("undoButton")->isEnabled());

    // A change made straight on the document reaches the page's list and enables undo.
    state->insertQuestion(0, question("front"));
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(rowData(0, Qt::DisplayRole).toString(), "front");
    EXPECT_TRUE(find<QAbstractButton>("undoButton")->isEnabled());

    state->mergeImport(ImportResult(std::vector<Question>{question("x"), question("y")}));
    EXPECT_EQ(rows(), 4);
    // An import of questions alone appends them; the last, "y" with no number, shows badge 4.
    EXPECT_EQ(badge(3), 4);
    // An import of a whole exam replaces everything, list and title alike.
    state->mergeImport(ImportResult(Exam{}));
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(shownTitle(), "Untitled Exam");
    state->undo();
    // One undo brings back the four rows from before the whole-exam import.
    EXPECT_EQ(rows(), 4);
    EXPECT_EQ(rowData(2, Qt::DisplayRole).toString(), "x");
}

// The editor is modal, and an import can land while it is open: the edit goes
// to the question it was made on, wherever that question is now, and never
// onto another question that took its row.
TEST_F(BuilderViewTest, AnEditLandsOnItsQuestionWhateverMovedMeanwhile) {
    Exam exam;
    exam.questions = {question("a", 1), question("b", 2)};
    open(exam);

    editorAnswers = {question("b edited")};
    whileEditing = [this] { state->insertQuestion(0, question("front")); };
    // The hook inserts at the front while the editor is open, so "b" moves from index 1 to 2, and
    // the edit still lands on "b".
    view->editQuestionAt(1);
    EXPECT_EQ(texts(), (std::vector<std::string>{"front", "a", "b edited"}));

    // Deleted while it was edited: nothing else is overwritten, and a notice says so.
    editorAnswers = {question("a edited")};
    // The hook removes index 1, which is the question being edited.
    whileEditing = [this] { state->removeQuestion(1); };
    view->editQuestionAt(1);
    // "b edited" moved up into index 1 but is not overwritten.
    EXPECT_EQ(texts(), (std::vector<std::string>{"front", "b edited"}));
    ASSERT_EQ(notices.size(), 1u);
    // The lost edit is reported through onNotice, with no undoable step.
    EXPECT_TRUE(notices[0].contains("was not saved"));
}

// The search narrows the list as it is typed; the rows it leaves act on their
// own questions, and an empty search lists everything again.
TEST_F(BuilderViewTest, SearchNarrowsTheListAndItsRowsActOnTheirQuestions) {
    Exam exam;
    Question tagged = question("Which port does HTTPS use?", 4);
    tagged.tags = {"Security"};
    Question drag(QuestionType::DragDrop, "Match the layers");
    exam.questions = {question("Which layer routes?", 1), question("What is DNS?", 2),
                      question("Which cable?", 3), tagged, drag};
    open(exam);

    search(QStringLiteral("which"));
    // Matches keep document order: indices 0, 2 and 3.
    EXPECT_EQ(shownTexts(), (std::vector<QString>{"Which layer routes?", "Which cable?",
                                                  "Which port does HTTPS use?"}));
    // Badges keep the questions' own numbers, not the rows' places.
    EXPECT_EQ(badge(1), 3);
    // Tags are searched without regard to case.
    search(QStringLiteral("SECURITY"));
    EXPECT_EQ(shownTexts(), (std::vector<QString>{"Which port does HTTPS use?"}));
    search(QStringLiteral("dragdrop"));
    EXPECT_EQ(shownTexts(), (std::vector<QString>{"Match the layers"}));
    // The drag question has no number; its badge is its document position plus one, not its row in
    // the filter.
    EXPECT_EQ(rowData(0, BuilderQuestionModel::BadgeRole).toLongLong(), 5);

    search(QStringLiteral("which c"));
    editorAnswers = {question("Which cable, edited?")};
    clickRowButton(0, Button::Edit);
    EXPECT_EQ(handedToEditor.back().text, "Which cable?");
    // The first filtered row's edit goes to document index 2, the question it shows.
    EXPECT_EQ(state->exam().questions[2].text, "Which cable, edited?");
    // The edited text still contains "which c", so it stays listed.
    EXPECT_EQ(shownTexts(), (std::vector<QString>{"Which cable, edited?"}));
    clickRowButton(0, Button::Delete);
    EXPECT_EQ(texts(),
              (std::vector<std::string>{"Which layer routes?", "What is DNS?",
                                        "Which port does HTTPS use?", "Match the layers"}));
    // Nothing else matches "which c", so the filtered list is empty after the delete.
    EXPECT_EQ(rows(), 0);

    // A change made elsewhere under the search keeps the rows in step.
    state->undo();
    search(QStringLiteral("which"));
    state->removeQuestion(0);
    // The removal narrows the filtered rows without a new search.
    EXPECT_EQ(shownTexts(),
              (std::vector<QString>{"Which cable, edited?", "Which port does HTTPS use?"}));
    // The edited question has no number of its own: its badge is its place.
    EXPECT_EQ(badge(0), 2);

    // An empty search lists all four questions again.
    search(QString());
    EXPECT_EQ(rows(), 4);
}

// Typing a burst of keys on a long list leaves the list showing the last text.
TEST_F(BuilderViewTest, TheLastTypedSearchWinsOnALongList) {
    Exam exam = numbered(20000);
    exam.questions[12345].text = "The needle";
    open(exam);
    // Each key starts a new search; only the result for the whole word must be shown.
    QTest::keyClicks(find<TextField>("questionSearchField")->lineEdit(), QStringLiteral("needle"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !view->isSearching(); }, 10000));
    EXPECT_EQ(shownTexts(), (std::vector<QString>{"The needle"}));
    // The needle is at index 12345, so its badge is 12346.
    EXPECT_EQ(badge(0), 12346);
}

// Duplicate and both moves, from their keys and buttons: each is one undo
// step, and the question it made or moved is the selected row.
TEST_F(BuilderViewTest, DuplicateAndMoveAreOneStepEachAndKeepTheRowSelected) {
    Exam exam;
    exam.questions = {question("a"), question("b"), question("c")};
    open(exam);
    auto* moveUp = find<QAbstractButton>("moveUpButton");
    auto* moveDown = find<QAbstractButton>("moveDownButton");
    auto* duplicate = find<QAbstractButton>("duplicateButton");
    // Duplicate needs a current row and there is none yet.
    EXPECT_FALSE(duplicate->isEnabled()) << "nothing is current yet";
    list()->setFocus();
    list()->setCurrentIndex(list()->model()->index(1, 0));
    EXPECT_TRUE(moveUp->isEnabled());

    QTest::keyClick(list(), Qt::Key_D, Qt::ControlModifier);
    settle();
    // Ctrl+D places the copy right after the current question.
    EXPECT_EQ(texts(), (std::vector<std::string>{"a", "b", "b", "c"}));
    // The copy becomes the current row.
    EXPECT_EQ(currentRow(), 2);
    QTest::keyClick(list(), Qt::Key_Down, Qt::AltModifier);
    settle();
    EXPECT_EQ(texts(), (std::vector<std::string>{"a", "b", "c", "b"}));
    EXPECT_EQ(currentRow(), 3);
    // The moved row is now last, so it cannot move down.
    EXPECT_FALSE(moveDown->isEnabled()) << "the last row cannot go down";
    QTest::mouseClick(moveUp, Qt::LeftButton);
    QTest::mouseClick(moveUp, Qt::LeftButton);
    QTest::mouseClick(moveUp, Qt::LeftButton);
    // Three moves take the copy from row 3 up to row 0.
    EXPECT_EQ(texts(), (std::vector<std::string>{"b", "a", "b", "c"}));
    EXPECT_EQ(currentRow(), 0);
    EXPECT_FALSE(moveUp->isEnabled());
    QTest::keyClick(list(), Qt::Key_Up, Qt::AltModifier);
    // Alt+Up on the first row does nothing, and no step is recorded; the five undos below would
    // fail otherwise.
    EXPECT_EQ(texts(), (std::vector<std::string>{"b", "a", "b", "c"}));
    EXPECT_EQ(badge(0), 1);
    EXPECT_EQ(badge(1), 2);

    // One undo per step: three moves up, one down, the duplicate.
    for (int step = 0; step < 5; ++step) {
        // Steps to undo: three moves up, one move down, one duplicate; after them no history is
        // left.
        ASSERT_TRUE(state->undo());
    }
    EXPECT_EQ(state->exam(), exam);
    EXPECT_FALSE(state->canUndo());
}

// A question that arrives by "Add Question" or "Duplicate" at the end of a
// long list is scrolled into view and selected.
TEST_F(BuilderViewTest, ANewOrDuplicatedQuestionIsSelectedInView) {
    open(numbered(300));
    editorAnswers = {question("Added last")};
    QTest::mouseClick(find<QAbstractButton>("addQuestionButton"), Qt::LeftButton);
    settle();
    EXPECT_EQ(currentRow(), 300);
    EXPECT_EQ(view->selectedQuestions(), std::vector<std::size_t>{300});
    // The appended question at index 300 becomes current, is the only selection and is scrolled
    // into full view.
    EXPECT_TRUE(rowInView(300));

    list()->scrollToTop();
    list()->setCurrentIndex(list()->model()->index(299, 0));
    // The list is scrolled away from row 299 so the check below proves that duplicating scrolls
    // the new row into view.
    list()->scrollToTop();
    QTest::mouseClick(find<QAbstractButton>("duplicateButton"), Qt::LeftButton);
    settle();
    EXPECT_EQ(currentRow(), 300);
    // The copy of "Question 300" goes right after it, at index 300.
    EXPECT_EQ(rowData(300, Qt::DisplayRole).toString(), "Question 300");
    EXPECT_TRUE(rowInView(300));
}

TEST_F(BuilderViewTest, GoToQuestionSelectsItsRowAndEndsASearchThatHidesIt) {
    Exam exam = numbered(500);
    exam.questions[9].qnum = 4000;
    open(exam);
    auto* goTo = find<TextField>("goToQuestionField");
    list()->setFocus();
    QTest::keyClick(list(), Qt::Key_G, Qt::ControlModifier);
    // Ctrl+G moves focus to the go-to field.
    EXPECT_TRUE(goTo->lineEdit()->hasFocus());
    QTest::keyClicks(goTo->lineEdit(), QStringLiteral("4000"));
    QTest::keyClick(goTo->lineEdit(), Qt::Key_Return);
    // Number 4000 is found by index 9's own number, and focus goes back to the list.
    EXPECT_EQ(currentRow(), 9);
    EXPECT_TRUE(list()->hasFocus());

    search(QStringLiteral("Question 1"));
    ASSERT_LT(rows(), 500);
    EXPECT_TRUE(view->goToQuestion(420));
    // Question 420 does not match the search, so the search is ended and all 500 rows come back.
    EXPECT_EQ(rows(), 500);
    // "Question 420" is at index 419 and has no number of its own.
    EXPECT_EQ(currentRow(), 419);
    EXPECT_TRUE(rowInView(419));

    // Index 9 would show 10, but its own number 4000 takes its place, so no badge shows 10.
    EXPECT_FALSE(view->goToQuestion(10)) << "question 10's badge shows 4000";
    EXPECT_EQ(notices.back(), "There is no question 10");
}

// Every control can be found, is named when it shows only an icon, and the
// Tab key reaches the list's tools.
TEST_F(BuilderViewTest, ListToolsAreNamedAndReachableFromTheKeyboard) {
    open(numbered(3));
    for (const char* name : {"duplicateButton", "moveUpButton", "moveDownButton"}) {
        auto* button = find<QAbstractButton>(name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_FALSE(button->toolTip().isEmpty()) << name;
        // The accessible name equals the tooltip, so an icon-only button is named both ways.
        EXPECT_EQ(button->accessibleName(), button->toolTip()) << name;
        EXPECT_NE(button->focusPolicy() & Qt::TabFocus, 0) << name;
    }
    for (const char* name : {"questionSearchField", "goToQuestionField", "saveAsButton"}) {
        EXPECT_NE(find(name), nullptr) << name;
    }
    find<TextField>("questionSearchField")->lineEdit()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Tab goes from the search field straight to the go-to field.
    EXPECT_EQ(QApplication::focusWidget(), find<TextField>("goToQuestionField")->lineEdit());
}

} // namespace
} // namespace orvanta
