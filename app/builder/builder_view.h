#pragma once

#include "app/builder/builder_commands.h"
#include "app/model/question.h"

#include <QString>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

class QListView;
class QPushButton;
class QUndoStack;

namespace orvanta {

class BuilderQuestionModel;
struct Exam;
class IconButton;
class QuestionRowDelegate;
class TextField;
class Theme;

// The Builder page: the exam's title, its questions as a list with edit and
// delete buttons, adding questions and saving the exam. The page never changes
// the exam itself: it reports each change through a callback, the host applies
// it and then names what changed (questionInserted, ...), on which the list
// updates that row alone. Every change is one step on the page's undo stack.
class BuilderView final : public QWidget {
    Q_OBJECT

public:
    struct Inputs {
        const Theme& theme;
        // The host's exam, read as the page draws; it must outlive the page.
        const Exam& exam;
        bool readOnly = false;
        std::function<void(std::string)> onTitleChanged = {};
        std::function<void(std::size_t index, Question question)> onQuestionInserted = {};
        std::function<void(std::size_t index, Question question)> onQuestionReplaced = {};
        std::function<void(std::size_t index)> onQuestionRemoved = {};
        std::function<void()> onSave = {};
        // Runs the question editor modally on a question; nothing when it was cancelled.
        std::function<std::optional<Question>(const Question&)> editQuestion = {};
        // Failures the page could not act on, as notices.
        std::function<void(const QString&)> onNotice = {};
        // A save started earlier is still running when the page opens.
        bool saving = false;
    };

    explicit BuilderView(Inputs inputs, QWidget* parent = nullptr);
    ~BuilderView() override;

    // The host calls these once it has applied a change to the exam.
    void questionInserted(std::size_t index);
    void questionReplaced(std::size_t index);
    void questionRemoved(std::size_t index);
    // After any other change of the exam: title and list are read anew.
    void refresh();

    // While a save runs both save buttons are disabled and say "Saving…".
    void setSaving(bool saving);
    bool isSaving() const { return saving_; }

    QUndoStack* undoStack() const { return undo_; }
    QListView* questionList() const { return list_; }

    // What "Add Question" and the row buttons do; public for the keyboard and tests.
    void addQuestion();
    void editQuestionAt(std::size_t index);
    void deleteQuestionAt(std::size_t index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void titleTyped(const QString& text);
    void showTitle(const std::string& title);
    void updateSaveButtons();
    // Runs a handler; whatever it throws becomes a notice.
    void guarded(const std::function<void()>& action);

    Inputs inputs_;
    BuilderEdits edits_;
    bool saving_ = false;
    // The title as last reported to the host, and the typing burst it belongs to.
    std::string title_;
    int titleBurst_ = 0;

    QUndoStack* undo_;
    TextField* titleField_ = nullptr;
    IconButton* undoButton_ = nullptr;
    IconButton* redoButton_ = nullptr;
    QPushButton* addButton_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* saveEmbeddedButton_ = nullptr;
    QListView* list_ = nullptr;
    BuilderQuestionModel* model_ = nullptr;
    QuestionRowDelegate* delegate_ = nullptr;
};

} // namespace orvanta
