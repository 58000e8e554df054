#pragma once

#include "app/builder/question_draft.h"
#include "app/model/question.h"
#include "app/ui/notice_bar.h"

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class QAbstractButton;
class QImage;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace orvanta {

class CheckBox;
class DragDropEditorBox;
class DragDropMappingEditor;
class DropDown;
class ElidedLabel;
class FilePicker;
class IconButton;
class ModalDialog;
class PictureField;
class SegmentedSelector;
class TextArea;
class TextField;
class Theme;

// The modal editor of one question. It edits working copies only: the question
// handed in is never changed, and the dialog ends with a new question (after a
// passing check) or with nothing.
class QuestionEditorDialog final : public QObject {
    Q_OBJECT

public:
    // `parent` is the window the dialog opens over; its size bounds the dialog's.
    QuestionEditorDialog(const Theme& theme, FilePicker& picker, Question question, QWidget* parent,
                         std::chrono::milliseconds noticeDuration = kNoticeDuration);
    ~QuestionEditorDialog() override;

    // Shows the dialog and waits until it closes.
    std::optional<Question> exec();

    // The dialog window itself, for showing it without waiting.
    ModalDialog* window() const;
    // The question "Save Question" ended with; nothing before that or after a cancel.
    const std::optional<Question>& savedQuestion() const { return saved_; }
    const QuestionDraft& draft() const { return draft_; }
    // Where the check's messages show.
    NoticeBar* notices() const { return notices_; }

    // The working copies as a question, built as "Save Question" builds it but
    // without the check, so a host can keep unsaved work.
    Question workingQuestion() const;
    // Called after every change of the working copies.
    void setOnEdited(std::function<void()> onEdited);

protected:
    // Esc and closing the window leave like "Cancel".
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Closes without a question, after asking when the working copies differ from
    // the question as it came.
    void leave();
    // The working question as the candidate will see it.
    void showPreview();
    // "Discard changes?": true when the user chose to discard.
    bool confirmDiscard();
    // Runs the work of a handler; what it throws becomes a notice.
    void guard(const std::function<void()>& action);
    struct ChoiceRow {
        QWidget* row = nullptr;
        TextField* label = nullptr;
        TextField* text = nullptr;
        CheckBox* correct = nullptr;
        IconButton* picture = nullptr;
        QLabel* thumbnail = nullptr;
        std::size_t thumbnailKey = 0;
        IconButton* removePicture = nullptr;
        IconButton* remove = nullptr;
    };

    QWidget* buildBody();
    PictureField* pictureField(const QString& text, char16_t glyph, const QString& emptyText,
                               const QString& buttonName, const QString& prefix,
                               std::string QuestionDraft::*path, SharedText QuestionDraft::*data);
    QWidget* buildChoicesHeader();
    QWidget* buildTrueFalse();
    void buildDragDrop();
    ChoiceRow makeChoiceRow(std::size_t index);

    // Tells the host that the working copies changed.
    void edited();
    // Brings every widget up to date with the working copies.
    void rebuild();
    void rebuildChoices();
    // Colours the label fields of choices that share a label as errors.
    void markLabelClashes();
    void showThumbnail(ChoiceRow& row, const std::string& imageData);
    void thumbnailDecoded(std::size_t key, const QImage& image);

    void typeChosen(int index);
    void _save();
    void _addChoice();
    void _pickChoiceImage(std::size_t index);

    const Theme& theme_;
    FilePicker& picker_;
    const Question question_;
    QuestionDraft draft_;
    // The working copies as they came, built into a question: what "no changes" means.
    const Question unchanged_;
    // Set while the dialog closes itself, so that its own closing is let through.
    bool leaving_ = false;
    std::optional<Question> saved_;
    std::function<void()> onEdited_;
    // Set while rebuild fills the fields, so that filling is not taken for typing.
    bool filling_ = false;

    QPointer<ModalDialog> dialog_;
    NoticeBar* notices_ = nullptr;
    QVBoxLayout* bodyColumn_ = nullptr;
    DropDown* typeSelector_ = nullptr;
    TextArea* textField_ = nullptr;
    PictureField* questionPicture_ = nullptr;
    QWidget* choicesHeader_ = nullptr;
    QWidget* choicesBox_ = nullptr;
    QVBoxLayout* choicesColumn_ = nullptr;
    std::vector<ChoiceRow> choiceRows_;
    SegmentedSelector* trueFalse_ = nullptr;
    QWidget* dragBox_ = nullptr;
    DragDropEditorBox* regionEditor_ = nullptr;
    DragDropMappingEditor* mappingEditor_ = nullptr;
    PictureField* answerPicture_ = nullptr;
    TextArea* explanationField_ = nullptr;
    TextField* tagsField_ = nullptr;

    // Choice thumbnails by a hash of their picture data, each decoded once, off the
    // UI thread; a null picture while decoding or when the data holds none.
    std::unordered_map<std::size_t, QPixmap> thumbnails_;
    // Counts added and removed choices: a choice picture checked meanwhile may
    // belong to another row by then, and is dropped.
    std::uint64_t choiceListChanges_ = 0;
};

// Runs the question editor modally over `parent`: the saved question, or nothing
// when the user cancelled.
std::optional<Question> editQuestion(const Theme& theme, FilePicker& picker,
                                     const Question& question, QWidget* parent);

} // namespace orvanta
