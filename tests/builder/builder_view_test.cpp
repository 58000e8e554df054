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
    void open(Exam exam, bool readOnly = false) {
        state = std::make_unique<ExamDocument>(std::move(exam));
        state->subscribe([this](const ExamChange&) { ++changes; });
        openPage(readOnly);
    }

    // A page on the document as it is, as the shell makes one each time the
    // Builder is shown.
    void openPage(bool readOnly = false) {
        view.reset();
        BuilderView::Inputs inputs{theme, *state, readOnly};
        inputs.onSave = [this] { ++saves; };
        inputs.onNotice = [this](const QString& text) { notices.push_back(text); };
        inputs.editQuestion = [this](const Question& q) -> std::optional<Question> {
            handedToEditor.push_back(q);
            if (whileEditing) {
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
        QApplication::setActiveWindow(view.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    }

    template <typename T = QWidget> T* find(const char* name) const {
        return view->findChild<T*>(QString::fromLatin1(name));
    }
    QListView* list() const { return view->questionList(); }
    int rows() const { return list()->model()->rowCount(); }
    QVariant rowData(int row, int role) const {
        return list()->model()->data(list()->model()->index(row, 0), role);
    }
    qint64 badge(int row) const {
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
        list()->scrollTo(list()->model()->index(row, 0));
        const QRect rowRect = list()->visualRect(list()->model()->index(row, 0));
        const QPoint centre = QuestionRowDelegate::buttonRect(rowRect, button).center();
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
        settle();
    }
    static void settle() { QTest::qWait(1); }

    void typeTitle(const QString& keys) {
        find<TextField>("examTitleField")->lineEdit()->setFocus();
        QTest::keyClicks(find<TextField>("examTitleField")->lineEdit(), keys);
    }
    void press(QWidget* target, QKeySequence::StandardKey key) {
        const QKeySequence sequence(key);
        const QKeyCombination combination = sequence[0];
        QTest::keyClick(target, combination.key(), combination.keyboardModifiers());
        settle();
    }
    QString shownTitle() const { return find<TextField>("examTitleField")->text(); }

    std::unique_ptr<ExamDocument> state;
    std::unique_ptr<BuilderView> view;
    std::deque<std::optional<Question>> editorAnswers;
    std::vector<Question> handedToEditor;
    std::function<void()> whileEditing;
    std::vector<QString> notices;
    int changes = 0;
    int saves = 0;
};

TEST_F(BuilderViewTest, RowsShowBadgeTextAndDetail) {
    Exam exam;
    Question multiple = question("Pick two", std::nullopt, {"A", "C"});
    multiple.qtype = QuestionType::Multiple;
    multiple.choices.resize(5);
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
    EXPECT_EQ(shownTitle(), "Untitled Exam");
    const QRect firstRow = list()->visualRect(list()->model()->index(0, 0));
    EXPECT_EQ(firstRow.height(), QuestionRowDelegate::kRowHeight);

    // The painted buttons name themselves under the pointer, as icon buttons do.
    for (const auto& [button, tip] :
         {std::pair{Button::Edit, "Edit"}, {Button::Delete, "Delete"}}) {
        const QPoint at = QuestionRowDelegate::buttonRect(firstRow, button).center();
        QHelpEvent help(QEvent::ToolTip, at, list()->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list()->viewport(), &help);
        EXPECT_EQ(QToolTip::text(), QString::fromLatin1(tip));
    }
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
            EXPECT_LE(QFontMetrics(font).horizontalAdvance(line), 300);
        }
    }
    EXPECT_EQ(QuestionRowDelegate::titleLines(QStringLiteral("First\nSecond"), font, 300),
              (QStringList{"First", "Second"}));
}

TEST_F(BuilderViewTest, LongTextsNeverWidenThePage) {
    Exam exam;
    exam.title = std::string(5000, 'T');
    exam.questions = {question(std::string(20000, 'Q'))};
    open(exam);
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
    EXPECT_EQ(handedToEditor[0], newBuilderQuestion());
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(find<QAbstractButton>("undoButton")->isEnabled());

    editorAnswers = {question("Added")};
    QTest::mouseClick(find<QAbstractButton>("addQuestionButton"), Qt::LeftButton);
    EXPECT_EQ(texts(), (std::vector<std::string>{"First", "Added"}));
    EXPECT_EQ(rows(), 2);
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
    EXPECT_EQ(handedToEditor[0], exam.questions[1]);
    EXPECT_EQ(state->exam(), exam);

    // The editor hands back questions without a number: the badge shows the position.
    // Only the edited row is told to change; the list is not reloaded.
    QSignalSpy changedRows(list()->model(), &QAbstractItemModel::dataChanged);
    QSignalSpy reloads(list()->model(), &QAbstractItemModel::modelReset);
    editorAnswers = {question("Second, edited", std::nullopt, {"B"})};
    clickRowButton(1, Button::Edit);
    ASSERT_EQ(changedRows.size(), 1);
    EXPECT_EQ(changedRows[0][0].toModelIndex().row(), 1);
    EXPECT_EQ(changedRows[0][1].toModelIndex().row(), 1);
    EXPECT_EQ(reloads.size(), 0);
    EXPECT_EQ(texts(), (std::vector<std::string>{"First", "Second, edited"}));
    EXPECT_EQ(rowData(1, Qt::DisplayRole).toString(), "Second, edited");
    EXPECT_EQ(rowData(1, BuilderQuestionModel::DetailRole).toString(),
              "SINGLE • 2 choices • Correct: B");
    EXPECT_EQ(badge(1), 2);
    EXPECT_EQ(changes, 1);

    // The keyboard reaches the same actions: Enter edits and Delete deletes the current row.
    list()->setFocus();
    list()->setCurrentIndex(list()->model()->index(0, 0));
    editorAnswers = {question("First, by key")};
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
        clickRowButton(0, Button::Delete);
        EXPECT_TRUE(handedToEditor.empty());
        EXPECT_EQ(texts(), (std::vector<std::string>{"b", "c"}));
        ASSERT_EQ(rows(), 2);
        EXPECT_EQ(badge(0), c.secondBadge);
        EXPECT_EQ(badge(1), c.thirdBadge);
        EXPECT_EQ(state->exam().questions[0].qnum, c.second);
    }
}

TEST_F(BuilderViewTest, ReadOnlyListsEverythingAndChangesNothing) {
    Exam exam;
    exam.questions = {question("First", 3, {"A", "B"}), question("Second")};
    open(exam, /*readOnly=*/true);

    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(rowData(0, BuilderQuestionModel::DetailRole).toString(),
              "SINGLE • 2 choices • Correct: A, B");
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
    EXPECT_EQ(state->exam().title, "Untitled Exam  Net");
    EXPECT_EQ(changes, 5);

    find<TextField>("examTitleField")->setText(QString());
    EXPECT_EQ(state->exam().title, "");
}

TEST_F(BuilderViewTest, OneUndoTakesBackATypedBurst) {
    open(Exam{});
    QLineEdit* field = find<TextField>("examTitleField")->lineEdit();
    field->selectAll();
    typeTitle(QStringLiteral("Networking"));
    EXPECT_EQ(state->exam().title, "Networking");
    // Leaving the field ends the burst; what is typed next is a step of its own.
    QTest::keyClick(field, Qt::Key_Return);
    typeTitle(QStringLiteral(" 2"));
    EXPECT_EQ(state->exam().title, "Networking 2");

    press(field, QKeySequence::Undo);
    EXPECT_EQ(state->exam().title, "Networking");
    EXPECT_EQ(shownTitle(), "Networking");
    press(field, QKeySequence::Undo);
    EXPECT_EQ(state->exam().title, "Untitled Exam");
    EXPECT_EQ(shownTitle(), "Untitled Exam");
    EXPECT_FALSE(find<QAbstractButton>("undoButton")->isEnabled());

    press(field, QKeySequence::Redo);
    EXPECT_EQ(state->exam().title, "Networking");
    EXPECT_EQ(shownTitle(), "Networking");

    // Typing after an undo starts anew: the redo is gone.
    typeTitle(QStringLiteral("!"));
    EXPECT_EQ(state->exam().title, "Networking!");
    EXPECT_FALSE(find<QAbstractButton>("redoButton")->isEnabled());
}

TEST_F(BuilderViewTest, UndoAndRedoTakeBackAddEditAndDelete) {
    Exam exam;
    exam.questions = {question("a", 1), question("b", 7), question("c", 9)};
    open(exam);
    auto* undo = find<QAbstractButton>("undoButton");
    auto* redo = find<QAbstractButton>("redoButton");
    EXPECT_EQ(undo->toolTip(), "Undo");
    EXPECT_EQ(undo->accessibleName(), "Undo");
    EXPECT_EQ(redo->toolTip(), "Redo");
    EXPECT_EQ(redo->accessibleName(), "Redo");

    editorAnswers = {question("added")};
    view->addQuestion();
    editorAnswers = {question("b edited")};
    clickRowButton(1, Button::Edit);
    clickRowButton(1, Button::Delete);
    EXPECT_EQ(texts(), (std::vector<std::string>{"a", "c", "added"}));
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());

    // The list has the focus: the page's keys undo.
    list()->setFocus();
    press(list(), QKeySequence::Undo);
    EXPECT_EQ(texts(), (std::vector<std::string>{"a", "b edited", "c", "added"}));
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
    EXPECT_EQ(saves, 2);

    view->setSaving(true);
    for (QAbstractButton* button : {save, saveEmbedded}) {
        EXPECT_FALSE(button->isEnabled());
        EXPECT_EQ(button->text(), QStringLiteral("Saving\u2026"));
    }
    view->setSaving(false);
    EXPECT_TRUE(save->isEnabled());
    EXPECT_EQ(saveEmbedded->text(), "Save .exam with embedded images");
}

// The history belongs to the document: a deletion made on one page is undone
// on the page made when the Builder is shown again.
TEST_F(BuilderViewTest, UndoOutlivesThePageThatMadeTheStep) {
    Exam exam;
    exam.questions = {question("a", 1), question("b", 2)};
    open(exam);
    clickRowButton(0, Button::Delete);
    EXPECT_EQ(texts(), (std::vector<std::string>{"b"}));

    openPage();
    auto* undo = find<QAbstractButton>("undoButton");
    ASSERT_TRUE(undo->isEnabled());
    QTest::mouseClick(undo, Qt::LeftButton);
    EXPECT_EQ(state->exam(), exam);
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(rowData(0, Qt::DisplayRole).toString(), "a");
}

// Changes made elsewhere (an import, the notice's undo) reach the open list
// and the title, and the undo buttons follow the document's history.
TEST_F(BuilderViewTest, TheListFollowsChangesMadeElsewhere) {
    Exam exam;
    exam.questions = {question("a", 1)};
    open(exam);
    EXPECT_FALSE(find<QAbstractButton>("undoButton")->isEnabled());

    state->insertQuestion(0, question("front"));
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(rowData(0, Qt::DisplayRole).toString(), "front");
    EXPECT_TRUE(find<QAbstractButton>("undoButton")->isEnabled());

    state->mergeImport(ImportResult(std::vector<Question>{question("x"), question("y")}));
    EXPECT_EQ(rows(), 4);
    EXPECT_EQ(badge(3), 4);
    state->mergeImport(ImportResult(Exam{}));
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(shownTitle(), "Untitled Exam");
    state->undo();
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
    view->editQuestionAt(1);
    EXPECT_EQ(texts(), (std::vector<std::string>{"front", "a", "b edited"}));

    // Deleted while it was edited: nothing else is overwritten, and a notice says so.
    editorAnswers = {question("a edited")};
    whileEditing = [this] { state->removeQuestion(1); };
    view->editQuestionAt(1);
    EXPECT_EQ(texts(), (std::vector<std::string>{"front", "b edited"}));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_TRUE(notices[0].contains("was not saved"));
}

} // namespace
} // namespace orvanta
