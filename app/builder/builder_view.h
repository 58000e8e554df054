#pragma once

#include "app/model/exam.h"

#include <QString>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

class QListView;
class QPushButton;

namespace orvanta {

class BuilderQuestionModel;
struct ExamChange;
class ExamDocument;
class IconButton;
class QuestionRowDelegate;
class TextField;
class Theme;

// The Builder page: the exam's title, its questions as a list with edit and
// delete buttons, adding questions and saving the exam. Every edit is a
// command on the exam document, and so one step of the document's undo
// history, which outlives the page. The page follows every change of the
// document, whoever made it: the list updates the row that changed.
class BuilderView final : public QWidget {
    Q_OBJECT

public:
    struct Inputs {
        const Theme& theme;
        // The current exam; it must outlive the page.
        ExamDocument& document;
        bool readOnly = false;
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

    // While a save runs both save buttons are disabled and say "Saving…".
    void setSaving(bool saving);
    bool isSaving() const { return saving_; }

    QListView* questionList() const { return list_; }

    // What "Add Question" and the row buttons do; public for the keyboard and tests.
    void addQuestion();
    void editQuestionAt(std::size_t index);
    void deleteQuestionAt(std::size_t index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void titleTyped(const QString& text);
    void examChanged(const ExamChange& change);
    void showTitle(const std::string& title);
    void undo();
    void redo();
    void updateSaveButtons();
    // Runs a handler; whatever it throws becomes a notice.
    void guarded(const std::function<void()>& action);

    Inputs inputs_;
    int subscription_ = 0;
    bool saving_ = false;
    // The typing burst the title's next key belongs to.
    int titleBurst_ = 0;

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
