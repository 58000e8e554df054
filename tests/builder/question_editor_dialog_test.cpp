/*
 * Tests the question editor dialog by finding its widgets by object name and working them as a
 * user would, with a fake file picker standing in for the file dialog. `open` builds a dialog that
 * shows without blocking and attaches a signal spy to its notice bar. `save` clicks the save
 * action and returns either the notice that saving raised or the question the dialog closed with.
 * The tests cover the order of validation notices, choice labels and their clashes, tags,
 * switching question type, picture checks (asynchronous, so they are awaited), edit reporting,
 * preview, the discard confirmation and the blocking `editQuestion` entry point, which is driven
 * from single-shot timers.
 */
#include "app/builder/builder_rows.h"
#include "app/builder/picture_field.h"
#include "app/builder/question_editor_dialog.h"
#include "app/builder/question_preview.h"
#include "app/exam/choice_card.h"
#include "app/platform/picture_check.h"
#include "app/text/base64.h"
#include "app/ui/check_box.h"
#include "app/ui/drop_down.h"
#include "app/ui/elided_label.h"
#include "app/ui/modal_dialog.h"
#include "app/ui/segmented_selector.h"
#include "app/ui/text_area.h"
#include "app/ui/text_field.h"
#include "tests/support/fake_file_picker.h"
#include "tests/support/picture_bytes.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_pictures.h"
#include "tests/support/themed_test.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvanta {
namespace {

using namespace std::chrono_literals;

// Makes a question with two choices: A "one" and B "two". Neither choice has a picture path or
// picture data, and the caller chooses which labels are correct.
Question choiceQuestion(QuestionType qtype, std::vector<std::string> correct) {
    Question q(qtype, "Which one?");
    q.choices = {{"A", "one", "", ""}, {"B", "two", "", ""}};
    q.correct = std::move(correct);
    return q;
}

// The dialog shown without waiting, driven through its widgets as a user would.
class QuestionEditorDialogTest : public ThemedTest {
protected:
    void open(Question question) {
        // Each call replaces the previous dialog. The spy is rebuilt on the new notice bar, so
        // notice counts always start from zero for the current dialog.
        editor = std::make_unique<QuestionEditorDialog>(theme, picker, std::move(question), nullptr,
                                                        1ms);
        notices = std::make_unique<QSignalSpy>(editor->notices(), &NoticeBar::noticeShown);
        editor->window()->show();
        QCoreApplication::processEvents();
    }

    template <typename T> T* find(const char* name) const {
        // When the widget is missing, the failure is recorded without stopping the test, and a
        // null pointer is returned.
        auto* widget = editor->window()->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    void click(const char* name) { find<QAbstractButton>(name)->click(); }

    // The choice rows on screen, top to bottom.
    QWidget* row(int index) const {
        // A rebuild deletes its old rows with deferred deletion. Those deletions are run first, so
        // a row with the same object name that is about to go cannot be found in place of the live
        // one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return editor->window()->findChild<QWidget*>(QStringLiteral("choiceRow_%1").arg(index));
    }
    int rowCount() const {
        // Counts rows from index 0 up to the first missing index, which assumes the rows are
        // numbered without gaps.
        int count = 0;
        while (row(count) != nullptr) {
            ++count;
        }
        return count;
    }
    TextField* labelField(int index) const {
        return row(index)->findChild<TextField*>(QStringLiteral("choiceLabelField"));
    }
    TextField* textField(int index) const {
        return row(index)->findChild<TextField*>(QStringLiteral("choiceTextField"));
    }
    CheckBox* correctBox(int index) const {
        return row(index)->findChild<CheckBox*>(QStringLiteral("choiceCorrectBox"));
    }
    void typeInto(TextField* field, const QString& text) {
        // Selecting all first makes the key clicks replace the whole text, and each keystroke goes
        // through the line edit as typed input.
        field->lineEdit()->selectAll();
        QTest::keyClicks(field->lineEdit(), text);
    }
    void chooseType(const QString& title) {
        auto* selector = find<DropDown>("questionTypeSelector");
        const int index = selector->findText(title);
        ASSERT_GE(index, 0) << title.toStdString();
        // Besides setting the index, `activated` is emitted by hand so the dialog reacts to a
        // user's choice, not just to a changed index.
        selector->setCurrentIndex(index);
        emit selector->activated(index);
    }

    // "Save Question": the notice it showed, or the question it closed with.
    std::optional<Question> save(QString* notice = nullptr) {
        // A notice shown during the click has already raised the count; for example, a count of 2
        // before the click and 3 after. Otherwise the spy waits up to 500 ms, and with no notice
        // the result is an empty string.
        const qsizetype before = notices->count();
        click("dialogAction_Save Question");
        if (notice != nullptr) {
            *notice = notices->count() > before || notices->wait(500)
                          ? notices->last().at(0).toString()
                          : QString();
        }
        // Present only when saving closed the dialog with a question.
        return editor->savedQuestion();
    }

    // Waits until the picture field named by `prefix` has checked its picture.
    void waitForCheck(const char* prefix) {
        // The field is named by the prefix plus "Row", so "questionImage" finds
        // "questionImageRow". The check may take up to 60 seconds.
        auto* field = find<PictureField>((std::string(prefix) + "Row").c_str());
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !field->isChecking(); }, 60000));
    }

    // One colour compresses to a few kilobytes, whatever the size.
    static Bytes onePngOfOneColour(QSize size) {
        // A grayscale image filled with the value 180 is encoded to PNG in memory and its bytes
        // are copied into a Bytes.
        QImage image(size, QImage::Format_Grayscale8);
        image.fill(180);
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return Bytes(data.begin(), data.end());
    }

    FakeFilePicker picker;
    std::unique_ptr<QuestionEditorDialog> editor;
    std::unique_ptr<QSignalSpy> notices;
};

// A new question opens as single choice, with rows A and B, A ticked and a question picture row
// shown. Saving then reports one problem at a time, in a fixed order.
TEST_F(QuestionEditorDialogTest, NewQuestionShowsItsDefaultsAndSaveNamesEachProblemInTurn) {
    open(newBuilderQuestion());
    EXPECT_EQ(find<DropDown>("questionTypeSelector")->currentText(), "Single choice");
    ASSERT_EQ(rowCount(), 2);
    EXPECT_EQ(labelField(0)->text(), "A");
    EXPECT_EQ(labelField(1)->text(), "B");
    EXPECT_EQ(textField(0)->text(), "");
    EXPECT_TRUE(correctBox(0)->isChecked());
    EXPECT_FALSE(correctBox(1)->isChecked());
    EXPECT_TRUE(find<QWidget>("questionImageRow")->isVisible());
    EXPECT_EQ(find<ElidedLabel>("questionImageName")->text(), "No question image selected");
    EXPECT_FALSE(find<QWidget>("trueFalseSelector")->isVisible());

    // Each step mends the previous problem and reveals the next one.
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* notice;
    };
    const std::vector<Step> steps = {
        {"nothing typed", [] {}, "Question text empty"},
        {"blank question text", [&] { find<TextArea>("questionTextField")->setText("  \n "); },
         "Question text empty"},
        {"question text", [&] { find<TextArea>("questionTextField")->setText("What is 2 + 2?"); },
         "No choices"},
        // A stays ticked but is dropped for its blank text.
        {"text for B only", [&] { typeInto(textField(1), "four"); },
         "Correct answer not in choices"},
        {"A unticked", [&] { correctBox(0)->click(); }, "Single must have one correct answer"},
        {"multiple, none ticked", [&] { chooseType("Multiple choice"); },
         "Multiple must have at least one correct answer"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        QString notice;
        EXPECT_FALSE(save(&notice).has_value());
        EXPECT_EQ(notice, step.notice);
        EXPECT_TRUE(editor->window()->isVisible());
    }

    // Ticking B makes the multiple-choice question valid. A is left out because its text is blank,
    // so only B is saved and B is the only correct answer.
    correctBox(1)->click();
    const std::optional<Question> saved = save();
    ASSERT_TRUE(saved.has_value());
    EXPECT_FALSE(editor->window()->isVisible());
    EXPECT_EQ(saved->qtype, QuestionType::Multiple);
    EXPECT_EQ(saved->text, "What is 2 + 2?");
    ASSERT_EQ(saved->choices.size(), 1u);
    EXPECT_EQ(saved->choices[0].label, "B");
    EXPECT_EQ(saved->correct, std::vector<std::string>{"B"});
}

TEST_F(QuestionEditorDialogTest, TrueFalseWithoutAnswerShowsNoPartChosenAndIsRefused) {
    // The selector starts with no part chosen (index -1), and the choice rows are hidden.
    Question q(QuestionType::TrueFalse, "The sky is green.");
    q.choices = {{"A", "True", "", ""}, {"B", "False", "", ""}};
    open(q);
    auto* selector = find<SegmentedSelector>("trueFalseSelector");
    EXPECT_TRUE(selector->isVisible());
    EXPECT_EQ(selector->selectedIndex(), -1);
    EXPECT_FALSE(find<QWidget>("choicesBox")->isVisible());
    QString notice;
    EXPECT_FALSE(save(&notice));
    EXPECT_EQ(notice, "True/False answer invalid");

    // Choosing part 1, False, saves "B" as the correct label.
    selector->setSelectedIndex(1);
    const std::optional<Question> saved = save();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->correct, std::vector<std::string>{"B"});
}

// A ticked choice relabelled keeps its old label among the correct ones.
TEST_F(QuestionEditorDialogTest, RelabellingTheTickedChoiceLeavesTheOldLabelCorrect) {
    struct Case {
        QuestionType qtype;
        std::vector<std::string> correctAfterTickingA;
        const char* noticeAfterTickingA;
    };
    const Case cases[] = {
        // Ticking in a single-choice question first empties the correct labels.
        {QuestionType::Single, {"A"}, ""},
        {QuestionType::Multiple, {"B", "A"}, "Correct answer not in choices"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(questionTypeText(c.qtype));
        open(choiceQuestion(c.qtype, {"B"}));
        // Relabels B to "c" while the correct list still holds "B", so saving is refused.
        typeInto(labelField(1), "c");
        QString notice;
        EXPECT_FALSE(save(&notice));
        EXPECT_EQ(notice, "Correct answer not in choices");
        // The rebuild after a tick shows the typed label in upper case.
        correctBox(0)->click();
        EXPECT_EQ(labelField(1)->text(), "C");
        // In single choice, the tick replaces the correct list with {"A"}. In multiple choice, A
        // is appended to the stale "B", which keeps saving refused.
        EXPECT_EQ(editor->draft().correct, c.correctAfterTickingA);
        notice.clear();
        const std::optional<Question> saved = save(&notice);
        EXPECT_EQ(notice, c.noticeAfterTickingA);
        if (c.qtype == QuestionType::Multiple) {
            ASSERT_FALSE(saved);
            // Labelling a choice B again makes the stale label good.
            typeInto(labelField(1), "b");
            // After the relabel back to "B", the stale correct entry matches a choice again, and
            // the saved correct list is {"B", "A"}.
            ASSERT_TRUE(save());
            EXPECT_EQ(editor->savedQuestion()->correct, c.correctAfterTickingA);
        } else {
            ASSERT_TRUE(saved);
            EXPECT_EQ(saved->choices[1].label, "C");
        }
    }
}

// Add Choice takes the first letter from A to Z that is not already a label, compared exactly, so
// "a" does not use up "A".
TEST_F(QuestionEditorDialogTest, AddChoiceTakesTheFirstFreeLetter) {
    struct Case {
        std::vector<std::string> labels;
        const char* added;
    };
    std::vector<std::string> all;
    // Holds the 26 one-letter labels from A to Z, in order.
    for (char c = 'A'; c <= 'Z'; ++c) {
        all.emplace_back(1, c);
    }
    const Case cases[] = {
        {{"A", "B", "D"}, "C"},
        // Labels are compared exactly as stored.
        {{"a"}, "A"},
        {{}, "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.added);
        Question q(QuestionType::Multiple, "Q");
        for (const std::string& label : c.labels) {
            q.choices.push_back({label, "x", "", ""});
        }
        open(q);
        click("addChoiceButton");
        // The new row's index equals the number of starting choices, since rows count from 0.
        const int last = static_cast<int>(c.labels.size());
        ASSERT_EQ(rowCount(), last + 1);
        EXPECT_EQ(labelField(last)->text(), c.added);
        EXPECT_EQ(textField(last)->text(), "");
        EXPECT_FALSE(correctBox(last)->isChecked());
    }

    // With every letter taken nothing is added: a second "A" could not be told apart.
    Question full(QuestionType::Multiple, "Q");
    for (const std::string& label : all) {
        full.choices.push_back({label, "x", "", ""});
    }
    open(full);
    click("addChoiceButton");
    // The draft and the rows stay at 26, and a notice explains why nothing was added.
    ASSERT_TRUE(notices->count() > 0 || notices->wait(500));
    EXPECT_EQ(notices->last().at(0).toString(), "Every label from A to Z is in use");
    EXPECT_EQ(rowCount(), 26);
    EXPECT_EQ(editor->draft().choices.size(), 26u);
}

// Two choices that end up with one label are both marked while they clash, and
// saving names the label.
TEST_F(QuestionEditorDialogTest, ChoicesSharingALabelAreMarkedAndRefused) {
    const auto marked = [&](int index) {
        // A clash is shown through the dynamic property "labelClash" on the label field.
        return labelField(index)->property("labelClash").toBool();
    };
    Question q = choiceQuestion(QuestionType::Single, {"A"});
    q.choices.push_back({"C", "three", "", ""});
    open(q);
    EXPECT_FALSE(marked(0) || marked(1) || marked(2));

    // The typed "a" is treated as "A", both for marking the clash and in the save notice; the
    // third choice, C, stays unmarked.
    typeInto(labelField(1), "a");
    EXPECT_TRUE(marked(0));
    EXPECT_TRUE(marked(1));
    EXPECT_FALSE(marked(2));
    // A clash also gives the line edit a style sheet, and the sheet is cleared again once the
    // clash ends.
    EXPECT_NE(labelField(0)->lineEdit()->styleSheet(), QString());
    QString notice;
    EXPECT_FALSE(save(&notice));
    EXPECT_EQ(notice, "Choice label A is used twice");

    // A choice with blank text is dropped on saving, so its label clashes with nothing.
    textField(1)->setText(QString());
    EXPECT_FALSE(marked(0));
    EXPECT_FALSE(marked(1));
    typeInto(textField(1), "two");
    EXPECT_TRUE(marked(0));

    typeInto(labelField(1), "B");
    EXPECT_FALSE(marked(0));
    EXPECT_FALSE(marked(1));
    EXPECT_EQ(labelField(0)->lineEdit()->styleSheet(), QString());
    ASSERT_TRUE(save());
}

// Tags are typed as one line: split at "|", trimmed, with empty pieces dropped. For example, " x|
// |y " splits into " x", "  " and "y ", which becomes {"x", "y"}.
TEST_F(QuestionEditorDialogTest, TagsAreSplitAtBarsTrimmedAndEmptyPiecesDropped) {
    struct Case {
        const char* typed;
        std::vector<std::string> tags;
    };
    const Case cases[] = {
        {" x|  |y ", {"x", "y"}},
        {"", {}},
        {"|||", {}},
        {"algebra | two words|", {"algebra", "two words"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        open(choiceQuestion(QuestionType::Single, {"A"}));
        find<TextField>("tagsField")->setText(QString::fromUtf8(c.typed));
        const std::optional<Question> saved = save();
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->tags, c.tags);
    }

    Question tagged = choiceQuestion(QuestionType::Single, {"A"});
    tagged.tags = {"x", "y z"};
    open(tagged);
    // Existing tags are joined with a bare "|", and spaces inside a tag are kept.
    EXPECT_EQ(find<TextField>("tagsField")->text(), "x|y z");
}

TEST_F(QuestionEditorDialogTest, TrueFalseReplacesTheChoicesAndSwitchingBackKeepsThem) {
    // Switching to True/False always selects part 0, whatever the choices' correct label was. The
    // choices become True and False, labelled A and B, and they stay when switching back.
    struct Case {
        const char* what;
        int chosenPart; // -1: left as it came
        std::vector<std::string> correct;
    };
    const Case cases[] = {{"straight back", -1, {"A"}}, {"False chosen", 1, {"B"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(choiceQuestion(QuestionType::Single, {"B"}));
        chooseType("True / False");
        auto* selector = find<SegmentedSelector>("trueFalseSelector");
        EXPECT_TRUE(selector->isVisible());
        EXPECT_FALSE(find<QWidget>("choicesBox")->isVisible());
        EXPECT_EQ(selector->selectedIndex(), 0);
        if (c.chosenPart >= 0) {
            selector->setSelectedIndex(c.chosenPart);
        }

        chooseType("Single choice");
        EXPECT_FALSE(selector->isVisible());
        ASSERT_EQ(rowCount(), 2);
        EXPECT_EQ(labelField(0)->text(), "A");
        EXPECT_EQ(textField(0)->text(), "True");
        EXPECT_EQ(labelField(1)->text(), "B");
        EXPECT_EQ(textField(1)->text(), "False");
        // Exactly one box is ticked: A when nothing was chosen, B when False was chosen.
        EXPECT_EQ(correctBox(0)->isChecked(), c.correct == std::vector<std::string>{"A"});
        EXPECT_EQ(correctBox(1)->isChecked(), c.correct == std::vector<std::string>{"B"});
        const std::optional<Question> saved = save();
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->correct, c.correct);
        ASSERT_EQ(saved->choices.size(), 2u);
        EXPECT_EQ(saved->choices[0].text, "True");
    }
}

TEST_F(QuestionEditorDialogTest, DragAndDropQuestionIsSavedWithItsRegionsAndWithoutChoices) {
    Question q = choiceQuestion(QuestionType::Single, {"A"});
    q.imagePath = "C:\\pictures\\map.png";
    q.imageData = test_support::kPngBase64;
    q.answerImagePath = "C:\\pictures\\answer.png";
    q.sources = {Json{{"label", "1"}, {"coords", {1, 2, 3, 4}}}};
    q.targets = {Json{{"label", "A"}}};
    q.mapping = {{"1", "A"}};
    open(q);
    // Drag & Drop hides the question picture row and the choices and shows the drag-and-drop
    // section instead. The answer picture's name is the last part of its Windows path.
    chooseType("Drag & Drop");
    EXPECT_TRUE(find<QWidget>("dragDropSection")->isVisible());
    EXPECT_FALSE(find<QWidget>("questionImageRow")->isVisible());
    EXPECT_FALSE(find<QWidget>("choicesBox")->isVisible());
    EXPECT_EQ(find<ElidedLabel>("answerImageName")->text(), "answer.png");

    const std::optional<Question> saved = save();
    ASSERT_TRUE(saved);
    // Saving drops the choices and the correct labels but keeps the regions, the mapping and both
    // picture paths.
    EXPECT_EQ(saved->qtype, QuestionType::DragDrop);
    EXPECT_TRUE(saved->choices.empty());
    EXPECT_TRUE(saved->correct.empty());
    EXPECT_EQ(saved->imagePath, q.imagePath);
    EXPECT_EQ(saved->answerImagePath, q.answerImagePath);
    EXPECT_EQ(saved->mapping, q.mapping);
    // Every region carries the picture it was drawn on.
    ASSERT_EQ(saved->sources.size(), 1u);
    EXPECT_EQ(saved->sources[0]["coords"], q.sources[0]["coords"]);
    // `writtenRegionItem` fills "parent_image_data" from the saved question's picture data, which
    // must match the picture the dialog was opened with.
    EXPECT_EQ(writtenRegionItem(saved->sources[0], saved->imageData)["parent_image_data"],
              test_support::kPngBase64);
    EXPECT_EQ(writtenRegionItem(saved->targets[0], saved->imageData)["parent_image_data"],
              test_support::kPngBase64);
}

// A drag-and-drop question that could not be answered correctly stays in the dialog.
TEST_F(QuestionEditorDialogTest, UnusableDragAndDropQuestionIsRefusedWithItsProblem) {
    // Without a question picture, saving is refused first. Once a picture is given, the next
    // refusal names the source S2, which has no target.
    Question q(QuestionType::DragDrop, "Match them");
    q.sources = {Json{{"label", "S1"}, {"coords", {0, 0, 20, 20}}},
                 Json{{"label", "S2"}, {"coords", {0, 30, 20, 50}}}};
    q.targets = {Json{{"label", "T1"}, {"coords", {40, 0, 60, 20}}}};
    q.mapping = {{"S1", "T1"}};
    open(q);
    QString notice;
    EXPECT_FALSE(save(&notice));
    EXPECT_EQ(notice, "No question picture");
    EXPECT_TRUE(editor->window()->isVisible());

    q.imageData = test_support::kPngBase64;
    open(q);
    EXPECT_FALSE(save(&notice));
    EXPECT_EQ(notice, "Source S2 is not mapped to a target");
}

TEST_F(QuestionEditorDialogTest, SavedQuestionHasNoNumberAndKeepsWhatItsTypeDoesNotEdit) {
    // The question number is always cleared on saving. For each type text, the type, the answer
    // picture data and the mapping all come back unchanged.
    struct Case {
        const char* qtype;
    };
    for (const Case& c : {Case{"single"}, Case{"dragdrop"}, Case{"essay"}}) {
        SCOPED_TRACE(c.qtype);
        Question q = choiceQuestion(QuestionType::Single, {"A"});
        q.setTypeText(c.qtype);
        q.qnum = 12;
        // Choice C has picture data but only blank text.
        q.choices.push_back({"C", "   ", "", test_support::kPngBase64});
        q.answerImagePath = "answer.png";
        q.answerImageData = test_support::kJpegBase64;
        q.imageData = test_support::kPngBase64;
        q.sources = {Json{{"label", "1"}}};
        q.targets = {Json{{"label", "A"}}};
        q.mapping = {{"1", "A"}};
        open(q);
        const std::optional<Question> saved = save();
        ASSERT_TRUE(saved);
        EXPECT_FALSE(saved->qnum.has_value());
        EXPECT_EQ(saved->qtype, q.qtype);
        EXPECT_EQ(saved->typeText(), c.qtype);
        EXPECT_EQ(saved->answerImageData, q.answerImageData);
        EXPECT_EQ(saved->mapping, q.mapping);
        // For the types that edit choices, C is dropped, leaving 2 choices, and the regions are
        // kept exactly as they came.
        if (q.qtype != QuestionType::DragDrop) {
            // A choice with a picture but blank text is dropped.
            EXPECT_EQ(saved->choices.size(), 2u);
            EXPECT_EQ(saved->sources, q.sources);
        }
    }
}

TEST_F(QuestionEditorDialogTest, UnknownTypeShowsOnlyTheTextPictureAndNotes) {
    // A type the selector does not list leaves it at index -1. Only the text, the picture row and
    // notes are shown, and the "essay" type text survives saving.
    Question q(QuestionType::Other, "Describe a cloud.");
    q.otherType = "essay";
    open(q);
    EXPECT_EQ(find<DropDown>("questionTypeSelector")->currentIndex(), -1);
    EXPECT_TRUE(find<QWidget>("questionImageRow")->isVisible());
    EXPECT_FALSE(find<QWidget>("choicesBox")->isVisible());
    EXPECT_FALSE(find<QWidget>("trueFalseSelector")->isVisible());
    EXPECT_FALSE(find<QWidget>("dragDropSection")->isVisible());
    ASSERT_TRUE(save());
    EXPECT_EQ(editor->savedQuestion()->qtype, QuestionType::Other);
    EXPECT_EQ(editor->savedQuestion()->typeText(), "essay");
}

// Every picture is checked before it is taken: a usable one shows a preview and
// the green check; a refused one shows its reason and leaves the question as it was.
TEST_F(QuestionEditorDialogTest, PicturesAreCheckedBeforeTheyAreTaken) {
    test_support::TempFolder folder;
    // One 80 by 40 PNG is written to a temporary folder. Each case loads a path and checks the
    // draft, the labels, the preview and the problem text shown.
    const Bytes png = test_support::pngBytes(QSize(80, 40));
    const std::string pngBase64 = base64Encode(png.data(), png.size());
    const std::string picture = folder.write("flag.png", std::string(png.begin(), png.end()));
    struct Case {
        const char* what;
        std::string path;
        std::string data;    // the question's picture afterwards
        const char* problem; // the reason shown, or nothing
    };
    const Case cases[] = {
        {"a picture file", picture, pngBase64, ""},
        {"a missing file", (folder.path() / "gone.png").string(), "", "cannot be read"},
        {"a text file named .png", folder.write("notes.png", "just text"), "", "not a picture"},
        {"an empty file", folder.write("empty.png", ""), "", "empty file"},
        {"a cut-off picture", folder.write("cut.png", test_support::kPng), "", "not a picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(choiceQuestion(QuestionType::Single, {"A"}));
        // Each case picks by path, without handing over any content, so the bytes come from
        // whatever is at that path.
        picker.pickWithoutContent("flag.png");
        picker.setPath(c.path);
        click("loadQuestionImageButton");
        EXPECT_EQ(picker.lastExtensions,
                  (std::vector<std::string>{"bmp", "gif", "jpeg", "jpg", "png"}));
        waitForCheck("questionImage");
        EXPECT_EQ(editor->draft().qImageData, c.data);
        EXPECT_EQ(editor->draft().qImagePath, c.data.empty() ? "" : c.path);
        // Only the part after the last '/' is kept. When there is no '/', `find_last_of` returns
        // npos, npos plus 1 wraps to 0, and the whole path is kept.
        const std::string name = c.path.substr(c.path.find_last_of('/') + 1);
        EXPECT_EQ(find<ElidedLabel>("questionImageName")->text().toStdString(), name);
        EXPECT_EQ(find<QLabel>("questionImageLoaded")->isVisible(), !c.data.empty());
        EXPECT_EQ(find<QLabel>("questionImagePreview")->isVisible(), !c.data.empty());
        auto* problem = find<QLabel>("questionImageProblem");
        // An empty problem string means no problem label may be shown.
        EXPECT_EQ(problem->isVisible(), *c.problem != '\0');
        if (problem->isVisible()) {
            EXPECT_EQ(problem->text(), c.problem);
        }

        // A choice picture gets the same check; a refused one is a notice.
        const qsizetype before = notices->count();
        // Row 1's picture button loads the same path through the same fake picker.
        row(1)->findChild<QAbstractButton*>("choiceImageButton")->click();
        if (c.data.empty()) {
            ASSERT_TRUE(notices->count() > before || notices->wait(5000));
            // The notice is the file name and the reason, for example "notes.png: not a picture".
            EXPECT_EQ(notices->last().at(0).toString().toStdString(), name + ": " + c.problem);
            EXPECT_EQ(editor->draft().choices[1].imagePath, "");
        } else {
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return !editor->draft().choices[1].imageData.empty(); }, 5000));
            EXPECT_EQ(editor->draft().choices[1].imageData, c.data);
        }
        EXPECT_EQ(editor->draft().choices[1].imageData, c.data);
        const std::optional<Question> saved = save();
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->imageData, c.data);
    }

    // A cancelled picker changes nothing.
    open(choiceQuestion(QuestionType::Single, {"A"}));
    picker.cancelNext();
    // After a cancelled pick, no check starts and the row keeps its empty-state text.
    click("loadQuestionImageButton");
    EXPECT_FALSE(find<PictureField>("questionImageRow")->isChecking());
    EXPECT_EQ(find<ElidedLabel>("questionImageName")->text(), "No question image selected");
}

// A picture far beyond the limit is refused before it is decoded, and can be
// scaled down into one that fits.
TEST_F(QuestionEditorDialogTest, HugePictureIsRefusedAndCanBeScaledDown) {
    // 10000 by 10000 is 100 million pixels, yet a single colour keeps the file small. The refusal
    // comes from the stated size, not the file length.
    const Bytes huge = onePngOfOneColour(QSize(10000, 10000));
    open(choiceQuestion(QuestionType::Single, {"A"}));
    picker.pickBytes("huge.png", std::string(huge.begin(), huge.end()));
    picker.setPath("/pictures/huge.png");
    click("loadAnswerImageButton");
    waitForCheck("answerImage");
    EXPECT_TRUE(find<QLabel>("answerImageProblem")
                    ->text()
                    .startsWith(QStringLiteral("too large: 10000 x 10000, at most ")));
    EXPECT_FALSE(find<QLabel>("answerImageLoaded")->isVisible());
    EXPECT_TRUE(editor->draft().answerImageData.empty());
    auto* scaleDown = find<QAbstractButton>("answerImageScaleDownButton");
    ASSERT_TRUE(scaleDown->isVisible());

    // Scaling down keeps the picture square and within kPictureMaxPixels, is at least 4000 pixels
    // wide, and keeps the original path.
    scaleDown->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor->draft().answerImageData.empty(); }, 60000));
    EXPECT_TRUE(find<QLabel>("answerImageLoaded")->isVisible());
    EXPECT_FALSE(scaleDown->isVisible());
    EXPECT_EQ(editor->draft().answerImagePath, "/pictures/huge.png");
    const std::optional<Bytes> scaled = base64Decode(editor->draft().answerImageData.str());
    ASSERT_TRUE(scaled);
    QImage decoded;
    ASSERT_TRUE(decoded.loadFromData(scaled->data(), static_cast<int>(scaled->size())));
    EXPECT_EQ(decoded.width(), decoded.height());
    EXPECT_LE(qint64(decoded.width()) * decoded.height(), kPictureMaxPixels);
    EXPECT_GE(decoded.width(), 4000);

    // The answer picture is saved for a single-choice question too.
    const std::optional<Question> saved = save();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->answerImageData, editor->draft().answerImageData);
    EXPECT_EQ(saved->answerImagePath, "/pictures/huge.png");
}

TEST_F(QuestionEditorDialogTest, PicturesCanBeRemovedPastedAndDropped) {
    Question q = choiceQuestion(QuestionType::Single, {"A"});
    q.imagePath = "C:\\pictures\\map.png";
    q.imageData = test_support::pngBase64(QSize(30, 20));
    q.choices[0].imagePath = "a.png";
    q.choices[0].imageData = test_support::pngBase64(QSize(10, 10));
    open(q);
    // A picture given with the question is still checked when the dialog opens, so the test waits
    // before looking at its row.
    waitForCheck("questionImage");
    EXPECT_EQ(find<ElidedLabel>("questionImageName")->text(), "map.png");
    EXPECT_TRUE(find<QLabel>("questionImageLoaded")->isVisible());
    auto* remove = find<QAbstractButton>("questionImageRemoveButton");
    EXPECT_EQ(remove->toolTip(), "Remove picture");
    EXPECT_EQ(remove->accessibleName(), "Remove picture");
    remove->click();
    EXPECT_EQ(editor->draft().qImagePath, "");
    EXPECT_TRUE(editor->draft().qImageData.empty());
    EXPECT_EQ(find<ElidedLabel>("questionImageName")->text(), "No question image selected");
    // Once the picture is gone, its remove button hides.
    EXPECT_FALSE(remove->isVisible());

    auto* removeChoicePicture = row(0)->findChild<QAbstractButton*>("choiceImageRemoveButton");
    ASSERT_NE(removeChoicePicture, nullptr);
    // Row 1 has no picture, so its remove button is hidden from the start.
    EXPECT_FALSE(row(1)->findChild<QAbstractButton*>("choiceImageRemoveButton")->isVisible());
    removeChoicePicture->click();
    EXPECT_EQ(editor->draft().choices[0].imagePath, "");
    EXPECT_TRUE(editor->draft().choices[0].imageData.empty());

    // Ctrl+V on the field takes the picture from the clipboard.
    QImage copied(24, 12, QImage::Format_RGB32);
    copied.fill(Qt::red);
    QGuiApplication::clipboard()->setImage(copied);
    auto* load = find<QAbstractButton>("loadQuestionImageButton");
    load->setFocus();
    QTest::keyClick(load, Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor->draft().qImageData.empty(); }, 5000));
    const std::optional<Bytes> pasted = base64Decode(editor->draft().qImageData.str());
    ASSERT_TRUE(pasted);
    QImage decoded;
    ASSERT_TRUE(decoded.loadFromData(pasted->data(), static_cast<int>(pasted->size())));
    // The pasted picture keeps its size of 24 by 12 and is named "Pasted picture", since there is
    // no path.
    EXPECT_EQ(decoded.size(), QSize(24, 12));
    EXPECT_EQ(find<ElidedLabel>("questionImageName")->text(), "Pasted picture");

    // Text on the clipboard is no picture.
    QGuiApplication::clipboard()->setText("words");
    const qsizetype before = notices->count();
    QTest::keyClick(load, Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(notices->count() > before || notices->wait(500));
    EXPECT_EQ(notices->last().at(0).toString(), "There is no picture to paste");

    // A file dropped from the file manager.
    test_support::TempFolder folder;
    const Bytes png = test_support::pngBytes(QSize(8, 8));
    const std::string path = folder.write("dropped.png", std::string(png.begin(), png.end()));
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
    auto* field = find<PictureField>("answerImageRow");
    // The enter event must be accepted for the drop to count. The dropped file's local path and
    // its encoded bytes become the answer picture.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &drop);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor->draft().answerImageData.empty(); }, 5000));
    EXPECT_EQ(editor->draft().answerImagePath, path);
    EXPECT_EQ(editor->draft().answerImageData, base64Encode(png.data(), png.size()));
}

TEST_F(QuestionEditorDialogTest, ChoicePictureTakesThePickedBytesAndShowsAThumbnail) {
    open(choiceQuestion(QuestionType::Single, {"A"}));
    const Bytes png = test_support::pngBytes(QSize(80, 40));
    // The picked bytes are stored encoded, with the picker's Windows path.
    picker.pickBytes("pic.png", std::string(png.begin(), png.end()));
    picker.setPath("C:\\pictures\\pic.png");
    auto* button = row(0)->findChild<QAbstractButton*>("choiceImageButton");
    EXPECT_EQ(button->toolTip(), "Add answer image");
    EXPECT_EQ(button->accessibleName(), "Add answer image");
    // The button's glyph changes once the choice has a picture.
    const QString emptyGlyph = button->text();
    button->click();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !editor->draft().choices[0].imageData.empty(); }, 5000));
    EXPECT_EQ(editor->draft().choices[0].imagePath, "C:\\pictures\\pic.png");
    EXPECT_EQ(editor->draft().choices[0].imageData, base64Encode(png.data(), png.size()));
    EXPECT_NE(button->text(), emptyGlyph);
    auto* thumbnail = row(0)->findChild<QLabel*>("choiceThumbnail");
    ASSERT_TRUE(QTest::qWaitFor([&] { return thumbnail->isVisible(); }, 5000));
    // The 80 by 40 picture shows as a 40 by 20 thumbnail.
    EXPECT_EQ(thumbnail->pixmap().size(), QSize(40, 20));
}

TEST_F(QuestionEditorDialogTest, DeletingAChoiceShiftsTheRowsAndKeepsItsLabelCorrect) {
    Question q = choiceQuestion(QuestionType::Multiple, {"A", "B"});
    q.choices.push_back({"C", "three", "", ""});
    open(q);
    // Deleting row 1, choice B, moves C up into row 1. "B" stays in the correct list, so saving is
    // refused.
    row(1)->findChild<QAbstractButton*>("choiceDeleteButton")->click();
    ASSERT_EQ(rowCount(), 2);
    EXPECT_EQ(labelField(1)->text(), "C");
    EXPECT_EQ(textField(1)->text(), "three");
    QString notice;
    EXPECT_FALSE(save(&notice));
    EXPECT_EQ(notice, "Correct answer not in choices");
}

// A host keeps the unsaved work: every change is reported, and the working
// question is built even when the check would refuse it.
TEST_F(QuestionEditorDialogTest, EveryEditIsReportedAndTheWorkingQuestionFollowsIt) {
    open(choiceQuestion(QuestionType::Single, {"A"}));
    int edits = 0;
    // Counts edit reports from here on; each step below must raise the count at least once.
    editor->setOnEdited([&] { ++edits; });
    EXPECT_EQ(editor->workingQuestion().text, "Which one?");

    struct Step {
        const char* what;
        std::function<void()> act;
    };
    const std::vector<Step> steps = {
        {"question text", [&] { find<TextArea>("questionTextField")->setText("  "); }},
        {"choice text", [&] { typeInto(textField(1), "zwei"); }},
        {"tick", [&] { correctBox(1)->click(); }},
        {"add choice", [&] { click("addChoiceButton"); }},
        {"tags", [&] { find<TextField>("tagsField")->setText("t"); }},
        {"type", [&] { chooseType("Multiple choice"); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const int before = edits;
        step.act();
        EXPECT_GT(edits, before);
    }
    // The working question is built even though its blank text would be refused. The added choice
    // has blank text, so it is left out, leaving 2 choices; the tick on B replaced A and survived
    // the switch to multiple choice.
    const Question working = editor->workingQuestion();
    EXPECT_EQ(working.qtype, QuestionType::Multiple);
    EXPECT_EQ(working.text, "");
    ASSERT_EQ(working.choices.size(), 2u);
    EXPECT_EQ(working.choices[1].text, "zwei");
    EXPECT_EQ(working.correct, std::vector<std::string>{"B"});
    EXPECT_EQ(working.tags, std::vector<std::string>{"t"});
    EXPECT_FALSE(editor->savedQuestion());
}

// The preview shows the working question, unsaved edits included, and its answer
// on request; choosing there changes nothing.
TEST_F(QuestionEditorDialogTest, PreviewShowsTheWorkingQuestionWithItsAnswer) {
    Question q = choiceQuestion(QuestionType::Single, {"A"});
    q.choices.push_back({"C", "   ", "", ""});
    open(q);
    typeInto(textField(1), "zwei");
    bool shown = false;
    // The click below blocks until the preview closes. A zero timer runs inside the preview's
    // modal loop, where the preview is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* preview = qobject_cast<QuestionPreview*>(QApplication::activeModalWidget());
        ASSERT_NE(preview, nullptr);
        shown = true;
        // As saving builds it: the choice without text is left out.
        const std::vector<ChoiceCard*>& cards = preview->area()->choiceCards();
        ASSERT_EQ(cards.size(), 2u);
        // Choosing a card in the preview leaves it unchosen.
        cards[1]->onChosen();
        EXPECT_FALSE(cards[1]->isChosen());
        // The page's parts sit on the exam surface, not among the window's children.
        QWidget* page = preview->area()->parentWidget();
        auto* answer = page->findChild<QAbstractButton*>("previewAnswerButton");
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(answer->text(), "Show Answer");
        answer->click();
        EXPECT_TRUE(preview->isAnswerShown());
        EXPECT_EQ(answer->text(), "Hide Answer");
        page->findChild<QAbstractButton*>("previewCloseButton")->click();
    });
    click("dialogAction_Preview");
    EXPECT_TRUE(shown);
    EXPECT_TRUE(editor->window()->isVisible());
    EXPECT_FALSE(editor->savedQuestion());
    EXPECT_EQ(editor->workingQuestion().choices[1].text, "zwei");
}

// Answers the "Discard changes?" question that the next step opens, and reports
// whether it was asked.
void answerDiscard(const char* action, bool* asked) {
    *asked = false;
    QTimer::singleShot(0, [action, asked] {
        auto* dialog = qobject_cast<ModalDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || dialog->objectName() != "discardChangesDialog") {
            return;
        }
        *asked = true;
        EXPECT_EQ(dialog->findChild<QLabel*>("dialogTitle")->text(), "Discard changes?");
        dialog->findChild<QAbstractButton*>(QString::fromLatin1(action))->click();
    });
}

// Cancel, the close button and Esc close at once when nothing changed, and ask
// before throwing work away.
TEST_F(QuestionEditorDialogTest, LeavingWithChangesAsksFirst) {
    struct Way {
        const char* what;
        std::function<void()> leave;
    };
    const std::vector<Way> ways = {
        {"Cancel", [&] { click("dialogAction_Cancel"); }},
        {"close button", [&] { click("dialogCloseButton"); }},
        {"Esc", [&] { QTest::keyClick(editor->window(), Qt::Key_Escape); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        bool asked = false;
        open(choiceQuestion(QuestionType::Single, {"A"}));
        // Typing and taking it back is no change.
        typeInto(textField(0), "uno");
        // Typing back the original text counts as no change, so leaving closes the dialog without
        // asking.
        typeInto(textField(0), "one");
        answerDiscard("dialogAction_Discard", &asked);
        way.leave();
        QCoreApplication::processEvents();
        EXPECT_FALSE(asked);
        EXPECT_FALSE(editor->window()->isVisible());

        open(choiceQuestion(QuestionType::Single, {"A"}));
        correctBox(1)->click();
        // "Keep editing" returns to the dialog with the tick on B still in the draft.
        answerDiscard("dialogAction_Keep editing", &asked);
        way.leave();
        EXPECT_TRUE(asked);
        EXPECT_TRUE(editor->window()->isVisible());
        EXPECT_EQ(editor->draft().correct, std::vector<std::string>{"B"});

        answerDiscard("dialogAction_Discard", &asked);
        way.leave();
        EXPECT_TRUE(asked);
        EXPECT_FALSE(editor->window()->isVisible());
        EXPECT_FALSE(editor->savedQuestion());
    }
}

// Whatever happens in the dialog, cancelling hands nothing back and leaves the
// question as it was.
TEST_F(QuestionEditorDialogTest, CancellingLeavesTheQuestionUnchanged) {
    // `editQuestion` blocks until the dialog closes, so each interaction is scheduled on a zero
    // timer and runs inside its modal loop.
    Question original = choiceQuestion(QuestionType::Single, {"A"});
    original.qnum = 3;
    original.tags = {"t"};
    const Question copy = original;
    for (const char* closeWith : {"dialogAction_Cancel", "dialogCloseButton"}) {
        SCOPED_TRACE(closeWith);
        bool edited = false;
        bool asked = false;
        QTimer::singleShot(0, [&, closeWith] {
            auto* dialog = qobject_cast<ModalDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->findChild<TextArea*>("questionTextField")->setText("Changed");
            dialog->findChild<QAbstractButton*>("addChoiceButton")->click();
            dialog->findChild<TextField*>("tagsField")->setText("u|v");
            dialog->findChild<CheckBox*>("choiceCorrectBox")->click();
            // The discard answer is scheduled before the close click, so it fires once the
            // confirmation that the click opens is running.
            answerDiscard("dialogAction_Discard", &asked);
            dialog->findChild<QAbstractButton*>(closeWith)->click();
            edited = true;
        });
        EXPECT_FALSE(editQuestion(theme, picker, original, nullptr).has_value());
        EXPECT_TRUE(edited);
        EXPECT_TRUE(asked);
        // After every edit and the cancellation, the caller's question still equals its copy.
        EXPECT_EQ(original, copy);
    }

    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<ModalDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // Saving trims the text, so "  Changed  " is saved as "Changed".
        dialog->findChild<TextArea*>("questionTextField")->setText("  Changed  ");
        dialog->findChild<QAbstractButton*>("dialogAction_Save Question")->click();
    });
    const std::optional<Question> saved = editQuestion(theme, picker, original, nullptr);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->text, "Changed");
    EXPECT_EQ(original, copy);
}

} // namespace
} // namespace orvanta
