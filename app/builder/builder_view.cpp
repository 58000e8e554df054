/*
 * The Builder page: a title card with undo, redo, add and save, a searchable list of questions
 * painted by a delegate over BuilderQuestionModel, and a row of save and export buttons. Every
 * change goes through the ExamDocument in inputs_. The page subscribes to it, and examChanged
 * hands each change to the model and refreshes the title and the buttons, so edits made here and
 * elsewhere show the same way. Searches run on a worker against a snapshot and apply only if the
 * model still holds that snapshot. Changing actions run through guarded, which reports a failure
 * as a notice.
 */
#include "app/builder/builder_view.h"

#include "app/builder/builder_question_model.h"
#include "app/builder/builder_rows.h"
#include "app/builder/question_row_delegate.h"
#include "app/document/exam_document.h"
#include "app/platform/when_ready.h"
#include "app/ui/app_card.h"
#include "app/ui/buttons.h"
#include "app/ui/guarded.h"
#include "app/ui/icons.h"
#include "app/ui/text_field.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QShortcut>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <exception>
#include <utility>

namespace orvanta {

namespace {

const QString kSaveText = QStringLiteral("Save .exam");
const QString kSaveEmbeddedText = QStringLiteral("Save .exam with embedded images");
const QString kSaveAsText = QStringLiteral("Save as...");
const QString kExportMoodleText = QStringLiteral("Export for Moodle");
const QString kSavingText = QStringLiteral("Saving\u2026");

// QKeyEvent::matches compares against every binding the platform has for the standard key, not one
// fixed combination.
bool isUndoKey(const QKeyEvent* key) {
    return key->matches(QKeySequence::Undo);
}

bool isRedoKey(const QKeyEvent* key) {
    return key->matches(QKeySequence::Redo);
}

IconButton* listButton(char16_t glyph, const QString& tip, const char* name, QWidget* parent) {
    auto* button = new IconButton(glyphText(glyph), tip, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// What a search hands back: the places it found in the version it ran on.
struct SearchResult {
    // The snapshot travels with the result, so the page can tell whether the model has moved on
    // while the worker ran.
    ExamSnapshot exam;
    std::vector<std::size_t> places;
    bool cancelled = false;
};

} // namespace

// titleBurst_ starts as a fresh burst, so the renames typed on this page merge only with each
// other.
BuilderView::BuilderView(Inputs inputs, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)), saving_(inputs_.saving),
      titleBurst_(inputs_.document.newBurst()) {
    setObjectName(QStringLiteral("builderPage"));
    const bool canEdit = !inputs_.readOnly;

    // The title card: title field, undo and redo, "Add Question", "Save .exam".
    auto* titleRow = new QWidget;
    auto* row = new QHBoxLayout(titleRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    titleField_ = new TextField(QStringLiteral("Exam Title"), titleRow);
    titleField_->setObjectName(QStringLiteral("examTitleField"));
    titleField_->setText(QString::fromStdString(inputs_.document.exam().title));
    titleField_->setEnabled(canEdit);
    row->addWidget(titleField_, 1);
    row->addSpacing(12);
    undoButton_ = new IconButton(glyphText(glyph::kUndo), QStringLiteral("Undo"), titleRow);
    undoButton_->setObjectName(QStringLiteral("undoButton"));
    redoButton_ = new IconButton(glyphText(glyph::kRedo), QStringLiteral("Redo"), titleRow);
    redoButton_->setObjectName(QStringLiteral("redoButton"));
    row->addWidget(undoButton_, 0, Qt::AlignVCenter);
    row->addSpacing(4);
    row->addWidget(redoButton_, 0, Qt::AlignVCenter);
    row->addSpacing(12);
    addButton_ = new FilledButton(QStringLiteral("Add Question"), titleRow);
    addButton_->setObjectName(QStringLiteral("addQuestionButton"));
    addButton_->setIcon(glyphIcon(glyph::kPlus, QPalette::HighlightedText));
    addButton_->setIconSize(QSize(20, 20));
    addButton_->setMinimumHeight(44);
    addButton_->setEnabled(canEdit);
    row->addWidget(addButton_, 0, Qt::AlignVCenter);
    row->addSpacing(8);
    saveButton_ = new OutlinedButton(kSaveText, titleRow);
    saveButton_->setObjectName(QStringLiteral("saveExamButton"));
    saveButton_->setIcon(glyphIcon(glyph::kDownload, QPalette::Highlight));
    saveButton_->setIconSize(QSize(20, 20));
    saveButton_->setMinimumHeight(44);
    row->addWidget(saveButton_, 0, Qt::AlignVCenter);

    // The list's tools: search, go to a number, and the current row's moves.
    auto* toolRow = new QWidget;
    auto* tools = new QHBoxLayout(toolRow);
    tools->setContentsMargins(16, 12, 16, 8);
    tools->setSpacing(8);
    searchField_ = new TextField(QStringLiteral("Search questions, tags, types"), toolRow);
    searchField_->setObjectName(QStringLiteral("questionSearchField"));
    searchField_->setLeadingIcon(glyph::kMagnify);
    searchField_->setToolTip(QStringLiteral("Search (Ctrl+F)"));
    tools->addWidget(searchField_, 1);
    goToField_ = new TextField(QStringLiteral("Go to question"), toolRow);
    goToField_->setObjectName(QStringLiteral("goToQuestionField"));
    goToField_->setToolTip(QStringLiteral("Go to question number (Ctrl+G)"));
    // Only whole numbers from 0 to INT_MAX can be typed; the text is parsed again when Return is
    // pressed.
    goToField_->lineEdit()->setValidator(new QIntValidator(0, INT_MAX, goToField_));
    goToField_->setFixedWidth(170);
    tools->addWidget(goToField_);
    duplicateButton_ = listButton(glyph::kContentCopy, QStringLiteral("Duplicate (Ctrl+D)"),
                                  "duplicateButton", toolRow);
    moveUpButton_ =
        listButton(glyph::kArrowUp, QStringLiteral("Move up (Alt+Up)"), "moveUpButton", toolRow);
    moveDownButton_ = listButton(glyph::kArrowDown, QStringLiteral("Move down (Alt+Down)"),
                                 "moveDownButton", toolRow);
    for (IconButton* button : {duplicateButton_, moveUpButton_, moveDownButton_}) {
        button->setVisible(canEdit);
        tools->addWidget(button, 0, Qt::AlignVCenter);
    }

    // The list card: one painted row per question.
    list_ = new QListView;
    list_->setObjectName(QStringLiteral("questionList"));
    list_->setAccessibleName(QStringLiteral("Questions"));
    list_->setFrameShape(QFrame::NoFrame);
    list_->setUniformItemSizes(true);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A read-only page gets no selection and no context menu, so the row actions cannot be reached
    // by mouse.
    list_->setSelectionMode(canEdit ? QAbstractItemView::ExtendedSelection
                                    : QAbstractItemView::NoSelection);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setMouseTracking(true);
    list_->setAutoFillBackground(false);
    list_->viewport()->setAutoFillBackground(false);
    list_->setAttribute(Qt::WA_MacShowFocusRect, false);
    list_->setContextMenuPolicy(canEdit ? Qt::CustomContextMenu : Qt::NoContextMenu);
    model_ = new BuilderQuestionModel(inputs_.document.snapshot(), this);
    delegate_ = new QuestionRowDelegate(inputs_.theme, inputs_.readOnly, this);
    list_->setModel(model_);
    list_->setItemDelegate(delegate_);
    // Queued: the editor runs its own event loop and a deletion removes the
    // row, neither of which may happen inside the list's mouse handling.
    connect(
        delegate_, &QuestionRowDelegate::editRequested, this,
        [this](int row) { editQuestionAt(model_->placeOf(row)); }, Qt::QueuedConnection);
    connect(
        delegate_, &QuestionRowDelegate::deleteRequested, this,
        [this](int row) { deleteQuestionAt(model_->placeOf(row)); }, Qt::QueuedConnection);
    connect(list_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { showContextMenu(at); });
    connect(list_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { updateRowButtons(); });
    // A reset or a move changes the rows around the current one, so the duplicate and move buttons
    // are checked again then too.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { updateRowButtons(); });
    connect(model_, &QAbstractItemModel::rowsMoved, this, [this] { updateRowButtons(); });
    // The model raises this after the exam was replaced under a shown search, which left it with
    // no rows.
    connect(model_, &BuilderQuestionModel::searchOutdated, this, [this] { startSearch(); });

    auto* listColumn = new QWidget;
    auto* listLayout = new QVBoxLayout(listColumn);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(0);
    listLayout->addWidget(toolRow);
    listLayout->addWidget(list_, 1);

    saveAsButton_ = new OutlinedButton(kSaveAsText, this);
    saveAsButton_->setObjectName(QStringLiteral("saveAsButton"));
    saveAsButton_->setToolTip(QStringLiteral("Save the exam to a file you choose"));
    saveAsButton_->setIcon(glyphIcon(glyph::kContentSave, QPalette::Highlight));
    saveAsButton_->setIconSize(QSize(20, 20));
    saveAsButton_->setMinimumHeight(44);
    saveEmbeddedButton_ = new FilledButton(kSaveEmbeddedText, this);
    saveEmbeddedButton_->setObjectName(QStringLiteral("saveEmbeddedButton"));
    saveEmbeddedButton_->setIcon(glyphIcon(glyph::kContentSave, QPalette::HighlightedText));
    saveEmbeddedButton_->setIconSize(QSize(20, 20));
    saveEmbeddedButton_->setMinimumHeight(44);
    auto* saveRow = new QHBoxLayout;
    saveRow->setContentsMargins(0, 0, 0, 0);
    saveRow->setSpacing(8);
    saveRow->addStretch(1);
    // The export button exists only when a handler was given. exportMoodleButton_ otherwise stays
    // null, which updateSaveButtons checks.
    if (inputs_.onExportMoodle) {
        exportMoodleButton_ = new OutlinedButton(kExportMoodleText, this);
        exportMoodleButton_->setObjectName(QStringLiteral("exportMoodleButton"));
        exportMoodleButton_->setToolTip(
            QStringLiteral("Write the exam as a Moodle XML question bank"));
        exportMoodleButton_->setIcon(glyphIcon(glyph::kUpload, QPalette::Highlight));
        exportMoodleButton_->setIconSize(QSize(20, 20));
        exportMoodleButton_->setMinimumHeight(44);
        saveRow->addWidget(exportMoodleButton_);
        connect(exportMoodleButton_, &QPushButton::clicked, this, [this] {
            // Unlike saving, exporting is allowed on a read-only page; it waits only while a save
            // is writing.
            if (!saving_ && inputs_.onExportMoodle) {
                guarded(inputs_.onExportMoodle);
            }
        });
    }
    saveRow->addWidget(saveAsButton_);
    saveRow->addWidget(saveEmbeddedButton_);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);
    column->addWidget(new AppCard(titleRow, QMargins(18, 18, 18, 18), this));
    column->addSpacing(16);
    column->addWidget(new AppCard(listColumn, QMargins(0, 0, 0, 0), this), 1);
    column->addSpacing(12);
    column->addLayout(saveRow);
    updateSaveButtons();

    connect(titleField_, &TextField::textChanged, this, &BuilderView::titleTyped);
    // Leaving the field starts a new burst, so typing after coming back becomes its own undo step.
    connect(titleField_->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { titleBurst_ = inputs_.document.newBurst(); });
    connect(addButton_, &QPushButton::clicked, this, [this] { addQuestion(); });
    for (QPushButton* button : {saveButton_, saveEmbeddedButton_}) {
        connect(button, &QPushButton::clicked, this, [this] { save(); });
    }
    connect(saveAsButton_, &QPushButton::clicked, this, [this] {
        if (editable() && !saving_ && inputs_.onSaveAs) {
            guarded(inputs_.onSaveAs);
        }
    });
    connect(searchField_, &TextField::textChanged, this, [this] { startSearch(); });
    connect(goToField_->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        bool ok = false;
        // A text that does not parse leaves ok false and nothing happens. The focus moves to the
        // list only when the question was found.
        const qint64 number = goToField_->text().trimmed().toLongLong(&ok);
        if (ok && goToQuestion(number)) {
            list_->setFocus(Qt::ShortcutFocusReason);
        }
    });
    connect(duplicateButton_, &QToolButton::clicked, this, [this] { duplicateCurrent(); });
    connect(moveUpButton_, &QToolButton::clicked, this, [this] { moveCurrent(-1); });
    connect(moveDownButton_, &QToolButton::clicked, this, [this] { moveCurrent(+1); });

    // Undo and redo, from the buttons and the keys; the page's other keys.
    connect(undoButton_, &QToolButton::clicked, this, [this] { undo(); });
    connect(redoButton_, &QToolButton::clicked, this, [this] { redo(); });
    // A standard key stands for all of its platform's bindings (Redo is both
    // Ctrl+Y and Ctrl+Shift+Z on some). The keys work wherever the focus is in
    // the window while the page shows, the navigation rail included; a field
    // that has a binding of its own (Undo in a text field) still takes it first.
    const auto pageKey = [this](const QList<QKeySequence>& keys, std::function<void()> action,
                                bool forReaders) {
        auto* shortcut = new QShortcut(this);
        shortcut->setKeys(keys);
        shortcut->setContext(Qt::WindowShortcut);
        shortcut->setEnabled(forReaders || !inputs_.readOnly);
        connect(shortcut, &QShortcut::activated, this, std::move(action));
    };
    const auto standard = [](QKeySequence::StandardKey key) {
        return QKeySequence::keyBindings(key);
    };
    pageKey(
        standard(QKeySequence::Undo), [this] { undo(); }, false);
    pageKey(
        standard(QKeySequence::Redo), [this] { redo(); }, false);
    pageKey(
        standard(QKeySequence::Save), [this] { save(); }, false);
    pageKey(
        {QKeySequence(Qt::CTRL | Qt::Key_D)}, [this] { duplicateCurrent(); }, false);
    pageKey(
        {QKeySequence(Qt::ALT | Qt::Key_Up)}, [this] { moveCurrent(-1); }, false);
    pageKey(
        {QKeySequence(Qt::ALT | Qt::Key_Down)}, [this] { moveCurrent(+1); }, false);
    // Find and Ctrl+G only move the focus, so readers keep them.
    pageKey(
        standard(QKeySequence::Find),
        [this] { searchField_->lineEdit()->setFocus(Qt::ShortcutFocusReason); }, true);
    pageKey(
        {QKeySequence(Qt::CTRL | Qt::Key_G)},
        [this] {
            goToField_->lineEdit()->setFocus(Qt::ShortcutFocusReason);
            goToField_->lineEdit()->selectAll();
        },
        true);
    // The id is kept so the destructor can unsubscribe.
    subscription_ =
        inputs_.document.subscribe([this](const ExamChange& change) { examChanged(change); });
    // A made-up title change brings the title, the undo and redo buttons and the row buttons into
    // line with the document. For this kind the model only takes the snapshot.
    examChanged({ExamChange::Kind::TitleChanged, 0});

    // Keys of the title field and the list, and the pointer over the rows.
    titleField_->lineEdit()->installEventFilter(this);
    list_->installEventFilter(this);
    list_->viewport()->installEventFilter(this);
}

// A search still running is told to stop before the page goes.
BuilderView::~BuilderView() {
    if (searchCancel_) {
        searchCancel_->store(true);
    }
    inputs_.document.unsubscribe(subscription_);
}

bool BuilderView::editable() const {
    return !inputs_.readOnly;
}

// Whoever changed the exam, the page shows it as it is now.
void BuilderView::examChanged(const ExamChange& change) {
    // The model follows first, so the row buttons below are judged on the new rows.
    model_->follow(inputs_.document.snapshot(), change);
    showTitle(inputs_.document.exam().title);
    undoButton_->setEnabled(editable() && inputs_.document.canUndo());
    redoButton_->setEnabled(editable() && inputs_.document.canRedo());
    updateRowButtons();
}

// A new burst of title typing starts after either.
void BuilderView::undo() {
    if (inputs_.readOnly) {
        return;
    }
    // Without a new burst, typing after an undo could merge with a rename step that lies before
    // it.
    titleBurst_ = inputs_.document.newBurst();
    guarded([this] { inputs_.document.undo(); });
}

void BuilderView::redo() {
    if (inputs_.readOnly) {
        return;
    }
    titleBurst_ = inputs_.document.newBurst();
    guarded([this] { inputs_.document.redo(); });
}

void BuilderView::setSaving(bool saving) {
    saving_ = saving;
    updateSaveButtons();
}

void BuilderView::updateSaveButtons() {
    for (QPushButton* button : {saveButton_, saveEmbeddedButton_, saveAsButton_}) {
        // Read-only or a save in progress disables every save button.
        button->setEnabled(editable() && !saving_);
    }
    if (exportMoodleButton_ != nullptr) {
        // Exporting reads the exam only; it waits for a save that is writing it.
        exportMoodleButton_->setEnabled(!saving_);
    }
    saveButton_->setText(saving_ ? kSavingText : kSaveText);
    saveEmbeddedButton_->setText(saving_ ? kSavingText : kSaveEmbeddedText);
}

void BuilderView::updateRowButtons() {
    const std::optional<std::size_t> place = currentPlace();
    const int row = list_->currentIndex().row();
    duplicateButton_->setEnabled(editable() && place.has_value());
    // Judged on the list as shown: Move up needs a shown row above the current one, Move down one
    // below.
    moveUpButton_->setEnabled(editable() && place && row > 0);
    moveDownButton_->setEnabled(editable() && place && row + 1 < model_->rowCount());
}

void BuilderView::save() {
    if (editable() && !saving_ && inputs_.onSave) {
        guarded(inputs_.onSave);
    }
}

void BuilderView::addQuestion() {
    if (inputs_.readOnly || !inputs_.editQuestion) {
        return;
    }
    guarded([this] {
        // The editor opens on the template with no index; no result means it was cancelled. An
        // accepted question is appended at the end, then selected.
        std::optional<Question> added = inputs_.editQuestion(newBuilderQuestion(), std::nullopt);
        if (added) {
            ExamDocument& document = inputs_.document;
            const std::size_t place = document.exam().questions.size();
            if (document.insertQuestion(place, std::move(*added))) {
                showQuestion(place);
            }
        }
    });
}

void BuilderView::editQuestionAt(std::size_t index) {
    if (inputs_.readOnly || !inputs_.editQuestion ||
        index >= inputs_.document.exam().questions.size()) {
        return;
    }
    guarded([this, index] {
        // The version the editor opened on: the question is found in the exam
        // by its identity afterwards, wherever other changes moved it.
        const ExamSnapshot opened = inputs_.document.snapshot();
        // The shared pointer is the question's identity: a later edit elsewhere puts a different
        // pointer at that place.
        const std::shared_ptr<const Question> before = opened->questions.shared(index);
        std::optional<Question> after = inputs_.editQuestion(*before, index);
        // An edit that changes nothing makes no undo step.
        if (!after || *after == *before) {
            return;
        }
        const QuestionList& now = inputs_.document.exam().questions;
        for (std::size_t i = 0; i < now.size(); ++i) {
            // Pointers are compared, so an equal question that was edited elsewhere does not
            // count. If none matches, the edit is dropped with a notice.
            if (now.shared(i) == before) {
                inputs_.document.replaceQuestion(i, std::move(*after));
                return;
            }
        }
        if (inputs_.onNotice) {
            inputs_.onNotice(
                QStringLiteral("The question was changed or deleted elsewhere while it was edited; "
                               "the edit was not saved."));
        }
    });
}

void BuilderView::deleteQuestionAt(std::size_t index) {
    deleteQuestions({index});
}

void BuilderView::deleteQuestions(std::vector<std::size_t> indexes) {
    if (inputs_.readOnly) {
        return;
    }
    guarded([this, &indexes] {
        ExamDocument& document = inputs_.document;
        // lastStep is handed to the notice so that it can offer to undo this deletion.
        const std::size_t removed = document.removeQuestions(std::move(indexes));
        if (removed == 0 || !inputs_.onUndoableNotice) {
            return;
        }
        inputs_.onUndoableNotice(
            removed == 1
                ? QStringLiteral("Question deleted")
                : QStringLiteral("%1 questions deleted").arg(static_cast<qulonglong>(removed)),
            document.lastStep());
    });
}

std::vector<std::size_t> BuilderView::selectedQuestions() const {
    std::vector<std::size_t> places;
    // Selected rows become exam places, sorted ascending whatever order they were selected in.
    for (const QModelIndex& selected : list_->selectionModel()->selectedRows()) {
        places.push_back(model_->placeOf(selected.row()));
    }
    std::sort(places.begin(), places.end());
    return places;
}

std::optional<std::size_t> BuilderView::currentPlace() const {
    const QModelIndex current = list_->currentIndex();
    // SIZE_MAX stands for no current row; the size check also rejects a row past the listed
    // places.
    const std::size_t place = current.isValid() ? model_->placeOf(current.row()) : SIZE_MAX;
    if (place >= model_->exam()->questions.size()) {
        return std::nullopt;
    }
    return place;
}

void BuilderView::deleteSelected() {
    std::vector<std::size_t> places = selectedQuestions();
    if (places.empty()) {
        // With nothing selected, the current row is deleted.
        if (const std::optional<std::size_t> current = currentPlace()) {
            places.push_back(*current);
        }
    }
    if (places.empty()) {
        return;
    }
    // Read before deleting, while the place still has its row. Deleting rows 3 and 4 of 10 leaves
    // 8 rows, and row 3 becomes current; deleting the last rows moves to the new last row.
    const int firstRow = model_->rowOf(places.front());
    deleteQuestions(std::move(places));
    // The keyboard goes on from where the deleted rows were.
    const int rows = model_->rowCount();
    if (firstRow >= 0 && rows > 0) {
        const QModelIndex next = model_->index(std::min(firstRow, rows - 1));
        list_->selectionModel()->setCurrentIndex(next, QItemSelectionModel::ClearAndSelect);
    }
}

void BuilderView::duplicateCurrent() {
    const std::optional<std::size_t> place = currentPlace();
    if (inputs_.readOnly || !place) {
        return;
    }
    guarded([this, place] {
        // The copy goes right after the original, and undoing removes it there.
        Question copy = inputs_.document.exam().questions[*place];
        if (inputs_.document.insertQuestion(*place + 1, std::move(copy))) {
            showQuestion(*place + 1);
        }
    });
}

void BuilderView::moveCurrent(int direction) {
    const std::optional<std::size_t> from = currentPlace();
    if (inputs_.readOnly || !from || direction == 0) {
        return;
    }
    // The neighbour in the list as shown, which a search may have thinned out.
    const int neighbour = list_->currentIndex().row() + (direction < 0 ? -1 : 1);
    if (neighbour < 0 || neighbour >= model_->rowCount()) {
        return;
    }
    const std::size_t to = model_->placeOf(neighbour);
    guarded([this, from, to] {
        if (inputs_.document.moveQuestion(*from, to)) {
            showQuestion(to);
        }
    });
}

bool BuilderView::goToQuestion(std::int64_t number) {
    // Looked up in the whole exam, not only in the rows a search shows.
    const std::optional<std::size_t> place =
        questionNumbered(inputs_.document.exam().questions, number);
    if (!place) {
        if (inputs_.onNotice) {
            inputs_.onNotice(QStringLiteral("There is no question %1").arg(number));
        }
        return false;
    }
    // A question the search hides is shown by ending the search.
    if (model_->rowOf(*place) < 0) {
        // Clearing the text starts a search with an empty query, which lists every question again.
        searchField_->setText(QString());
    }
    showQuestion(*place);
    return true;
}

// The question at `place` becomes the one selected row, in view.
void BuilderView::showQuestion(std::size_t place) {
    const int row = model_->rowOf(place);
    // A question with no row gets nothing selected.
    if (row < 0) {
        return;
    }
    const QModelIndex index = model_->index(row);
    list_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    list_->scrollTo(index);
    updateRowButtons();
}

// Each text is searched on a worker on the exam as it is; a search that comes
// back after the exam changed runs again on the new version.
void BuilderView::startSearch() {
    const BuilderRowQuery query(searchField_->text().toStdString());
    // One search at a time: a newer request cancels the running one, which runs again when it
    // returns, with the text the field holds then.
    if (searching_) {
        searchCancel_->store(true);
        searchAgain_ = true;
        return;
    }
    // An empty query lists every question again without a worker.
    if (query.empty()) {
        if (model_->filtered()) {
            model_->showOnly(model_->exam(), std::nullopt);
        }
        return;
    }
    searching_ = true;
    searchCancel_ = std::make_shared<std::atomic<bool>>(false);
    whenReady(
        QtConcurrent::run([exam = model_->exam(), query, cancel = searchCancel_] {
            SearchResult result{exam, matchingQuestions(exam->questions, query, cancel.get())};
            result.cancelled = cancel->load();
            return result;
        }),
        this, [this](SearchResult result) {
            searching_ = false;
            // The search runs again when newer text waits, when it was cancelled, or when the
            // model refused the result as stale.
            if (std::exchange(searchAgain_, false) || result.cancelled ||
                !model_->showOnly(result.exam, std::move(result.places))) {
                startSearch();
            }
        });
}

void BuilderView::showContextMenu(const QPoint& at) {
    const QModelIndex index = list_->indexAt(at);
    if (inputs_.readOnly || !index.isValid()) {
        return;
    }
    // Right-clicking an unselected row selects only it. On a selected row the selection is kept,
    // so Delete acts on every selected question.
    if (!list_->selectionModel()->isSelected(index)) {
        list_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    } else {
        list_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    }
    // The place is taken now, so Edit opens the question that was clicked on.
    const std::size_t place = model_->placeOf(index.row());
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("questionMenu"));
    menu.addAction(QStringLiteral("Edit"), this, [this, place] { editQuestionAt(place); });
    menu.addAction(QStringLiteral("Duplicate"), this, [this] { duplicateCurrent(); });
    // Enabled by the row's position in the list as shown, like the move buttons.
    menu.addAction(QStringLiteral("Move up"), this, [this] { moveCurrent(-1); })
        ->setEnabled(index.row() > 0);
    menu.addAction(QStringLiteral("Move down"), this, [this] { moveCurrent(+1); })
        ->setEnabled(index.row() + 1 < model_->rowCount());
    menu.addSeparator();
    menu.addAction(QStringLiteral("Delete"), this, [this] { deleteSelected(); });
    menu.exec(list_->viewport()->mapToGlobal(at));
}

void BuilderView::titleTyped(const QString& text) {
    if (inputs_.readOnly) {
        return;
    }
    std::string typed = text.toStdString();
    // A text equal to the title makes no rename and no undo step.
    if (typed == inputs_.document.exam().title) {
        return;
    }
    // The burst number lets the keys of one burst merge into a single undo step.
    guarded([this, &typed] { inputs_.document.rename(std::move(typed), titleBurst_); });
}

// Shows a title that came from undo or redo, without reporting it as typed.
void BuilderView::showTitle(const std::string& title) {
    const QString text = QString::fromStdString(title);
    if (titleField_->text() != text) {
        // Blocking the field's signals keeps titleTyped from turning a title set by undo into a
        // new rename.
        const QSignalBlocker blocker(titleField_);
        titleField_->setText(text);
    }
}

void BuilderView::guarded(const std::function<void()>& action) {
    orvanta::guarded(action, [this](const QString& reason) {
        if (inputs_.onNotice) {
            inputs_.onNotice(QStringLiteral("Could not change the exam: %1").arg(reason));
        }
    });
}

bool BuilderView::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    // On Leave, an invalid index and a null point tell the delegate to clear its hover state.
    if (watched == list_->viewport() && (type == QEvent::MouseMove || type == QEvent::Leave)) {
        // The row buttons light up under the pointer.
        QModelIndex index;
        QPoint point;
        if (type == QEvent::MouseMove) {
            point = static_cast<QMouseEvent*>(event)->position().toPoint();
            index = list_->indexAt(point);
        }
        if (delegate_->pointerMoved(index, list_->visualRect(index), point)) {
            list_->viewport()->update();
        }
        // False leaves the event to the view as well.
        return false;
    }
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) {
        return QWidget::eventFilter(watched, event);
    }
    auto* key = static_cast<QKeyEvent*>(event);
    // The title field would undo its own typing; the page's steps go first.
    if (watched == titleField_->lineEdit() && (isUndoKey(key) || isRedoKey(key))) {
        // Accepting the override makes Qt deliver the key as a key press instead of firing a
        // shortcut; the press then comes back here and runs undo or redo.
        if (type == QEvent::ShortcutOverride) {
            // Taken as a key press here, so that no shortcut fires as well.
            event->accept();
            return true;
        }
        isUndoKey(key) ? undo() : redo();
        return true;
    }
    // Return, Enter and F2 edit, Delete deletes; every other key goes on to the list.
    if (watched == list_ && type == QEvent::KeyPress && !inputs_.readOnly) {
        const std::optional<std::size_t> place = currentPlace();
        if (!place) {
            // With no current question, the list handles the key itself.
            return false;
        }
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_F2:
            editQuestionAt(*place);
            return true;
        case Qt::Key_Delete:
            deleteSelected();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace orvanta
