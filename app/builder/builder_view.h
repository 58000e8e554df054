#pragma once

#include "app/model/exam.h"

#include <QString>
#include <QWidget>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
//
// The list can be searched (the search runs on a worker, so typing stays quick
// on a very long exam), jumped in by number, and its rows duplicated, moved and
// deleted several at a time, from buttons, a context menu and the keyboard.
class BuilderView final : public QWidget {
    Q_OBJECT

public:
    struct Inputs {
        const Theme& theme;
        // The current exam; it must outlive the page.
        ExamDocument& document;
        bool readOnly = false;
        std::function<void()> onSave = {};
        // Runs the question editor modally on a question, the one at `place` or,
        // without a place, a new one; nothing when it was cancelled.
        std::function<std::optional<Question>(const Question&, std::optional<std::size_t> place)>
            editQuestion = {};
        // Failures the page could not act on, as notices.
        std::function<void(const QString&)> onNotice = {};
        // A save started earlier is still running when the page opens.
        bool saving = false;
        // A notice whose "Undo" takes back the document's step `step`.
        std::function<void(const QString& text, std::uint64_t step)> onUndoableNotice = {};
        // Saves the exam to a file the user chooses.
        std::function<void()> onSaveAs = {};
        // Writes the exam as a Moodle XML bank; the page shows "Export for Moodle"
        // only when it is given.
        std::function<void()> onExportMoodle = {};
    };

    explicit BuilderView(Inputs inputs, QWidget* parent = nullptr);
    ~BuilderView() override;

    // While a save runs the save buttons are disabled and say "Saving…".
    void setSaving(bool saving);
    bool isSaving() const { return saving_; }
    // True while a search is running on the worker.
    bool isSearching() const { return searching_; }

    QListView* questionList() const { return list_; }

    // What the buttons and keys do; public for the keyboard and tests. Places
    // are positions in the exam, whatever the search shows.
    void addQuestion();
    void editQuestionAt(std::size_t index);
    void deleteQuestionAt(std::size_t index);
    // Deletes the questions at these places as one undo step.
    void deleteQuestions(std::vector<std::size_t> indexes);
    // The selected rows, or the current one when none is selected.
    void deleteSelected();
    // The places of the selected rows, in list order.
    std::vector<std::size_t> selectedQuestions() const;
    // A copy of the current row's question goes in right after it.
    void duplicateCurrent();
    // The current row's question swaps places with the row above (-1) or below (+1).
    void moveCurrent(int direction);
    // Shows, selects and scrolls to the question whose badge shows `number`.
    bool goToQuestion(std::int64_t number);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool editable() const;
    void titleTyped(const QString& text);
    void examChanged(const ExamChange& change);
    void showTitle(const std::string& title);
    void undo();
    void redo();
    void updateSaveButtons();
    void updateRowButtons();
    void save();
    void startSearch();
    void showQuestion(std::size_t place);
    std::optional<std::size_t> currentPlace() const;
    void showContextMenu(const QPoint& at);
    // Runs a handler; whatever it throws becomes a notice.
    void guarded(const std::function<void()>& action);

    Inputs inputs_;
    int subscription_ = 0;
    bool saving_ = false;
    // The typing burst the title's next key belongs to.
    int titleBurst_ = 0;
    // The search on the worker: at most one runs; typing meanwhile stops it
    // and runs the newest text once it has ended.
    bool searching_ = false;
    bool searchAgain_ = false;
    std::shared_ptr<std::atomic<bool>> searchCancel_;

    TextField* titleField_ = nullptr;
    IconButton* undoButton_ = nullptr;
    IconButton* redoButton_ = nullptr;
    QPushButton* addButton_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* saveAsButton_ = nullptr;
    QPushButton* saveEmbeddedButton_ = nullptr;
    QPushButton* exportMoodleButton_ = nullptr;
    TextField* searchField_ = nullptr;
    TextField* goToField_ = nullptr;
    IconButton* duplicateButton_ = nullptr;
    IconButton* moveUpButton_ = nullptr;
    IconButton* moveDownButton_ = nullptr;
    QListView* list_ = nullptr;
    BuilderQuestionModel* model_ = nullptr;
    QuestionRowDelegate* delegate_ = nullptr;
};

} // namespace orvanta
