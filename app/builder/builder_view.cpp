#include "app/builder/builder_view.h"

#include "app/builder/builder_question_model.h"
#include "app/builder/builder_rows.h"
#include "app/builder/question_row_delegate.h"
#include "app/document/exam_document.h"
#include "app/ui/app_card.h"
#include "app/ui/buttons.h"
#include "app/ui/guarded.h"
#include "app/ui/icons.h"
#include "app/ui/text_field.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QShortcut>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <exception>
#include <utility>

namespace orvanta {

namespace {

const QString kSaveText = QStringLiteral("Save .exam");
const QString kSaveEmbeddedText = QStringLiteral("Save .exam with embedded images");
const QString kSavingText = QStringLiteral("Saving\u2026");

bool isUndoKey(const QKeyEvent* key) {
    return key->matches(QKeySequence::Undo);
}

bool isRedoKey(const QKeyEvent* key) {
    return key->matches(QKeySequence::Redo);
}

} // namespace

BuilderView::BuilderView(Inputs inputs, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)), saving_(inputs_.saving),
      titleBurst_(inputs_.document.newBurst()) {
    setObjectName(QStringLiteral("builderPage"));

    // The title card: title field, undo and redo, "Add Question", "Save .exam".
    auto* titleRow = new QWidget;
    auto* row = new QHBoxLayout(titleRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    titleField_ = new TextField(QStringLiteral("Exam Title"), titleRow);
    titleField_->setObjectName(QStringLiteral("examTitleField"));
    titleField_->setText(QString::fromStdString(inputs_.document.exam().title));
    titleField_->setEnabled(!inputs_.readOnly);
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
    addButton_->setEnabled(!inputs_.readOnly);
    row->addWidget(addButton_, 0, Qt::AlignVCenter);
    row->addSpacing(8);
    saveButton_ = new OutlinedButton(kSaveText, titleRow);
    saveButton_->setObjectName(QStringLiteral("saveExamButton"));
    saveButton_->setIcon(glyphIcon(glyph::kDownload, QPalette::Highlight));
    saveButton_->setIconSize(QSize(20, 20));
    saveButton_->setMinimumHeight(44);
    row->addWidget(saveButton_, 0, Qt::AlignVCenter);

    // The list card: one painted row per question.
    list_ = new QListView;
    list_->setObjectName(QStringLiteral("questionList"));
    list_->setFrameShape(QFrame::NoFrame);
    list_->setUniformItemSizes(true);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setMouseTracking(true);
    list_->setAutoFillBackground(false);
    list_->viewport()->setAutoFillBackground(false);
    list_->setAttribute(Qt::WA_MacShowFocusRect, false);
    model_ = new BuilderQuestionModel(inputs_.document.snapshot(), this);
    delegate_ = new QuestionRowDelegate(inputs_.theme, inputs_.readOnly, this);
    list_->setModel(model_);
    list_->setItemDelegate(delegate_);
    // Queued: the editor runs its own event loop and a deletion removes the
    // row, neither of which may happen inside the list's mouse handling.
    connect(
        delegate_, &QuestionRowDelegate::editRequested, this,
        [this](int row) { editQuestionAt(static_cast<std::size_t>(row)); }, Qt::QueuedConnection);
    connect(
        delegate_, &QuestionRowDelegate::deleteRequested, this,
        [this](int row) { deleteQuestionAt(static_cast<std::size_t>(row)); }, Qt::QueuedConnection);

    saveEmbeddedButton_ = new FilledButton(kSaveEmbeddedText, this);
    saveEmbeddedButton_->setObjectName(QStringLiteral("saveEmbeddedButton"));
    saveEmbeddedButton_->setIcon(glyphIcon(glyph::kContentSave, QPalette::HighlightedText));
    saveEmbeddedButton_->setIconSize(QSize(20, 20));
    saveEmbeddedButton_->setMinimumHeight(44);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);
    column->addWidget(new AppCard(titleRow, QMargins(18, 18, 18, 18), this));
    column->addSpacing(16);
    column->addWidget(new AppCard(list_, QMargins(0, 0, 0, 0), this), 1);
    column->addSpacing(12);
    column->addWidget(saveEmbeddedButton_, 0, Qt::AlignRight);
    updateSaveButtons();

    connect(titleField_, &TextField::textChanged, this, &BuilderView::titleTyped);
    connect(titleField_->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { titleBurst_ = inputs_.document.newBurst(); });
    connect(addButton_, &QPushButton::clicked, this, [this] { addQuestion(); });
    for (QPushButton* save : {saveButton_, saveEmbeddedButton_}) {
        connect(save, &QPushButton::clicked, this, [this] {
            if (!inputs_.readOnly && !saving_ && inputs_.onSave) {
                guarded(inputs_.onSave);
            }
        });
    }

    // Undo and redo, from the buttons and the keys.
    connect(undoButton_, &QToolButton::clicked, this, [this] { undo(); });
    connect(redoButton_, &QToolButton::clicked, this, [this] { redo(); });
    auto* undoKeys = new QShortcut(QKeySequence::Undo, this, [this] { undo(); });
    auto* redoKeys = new QShortcut(QKeySequence::Redo, this, [this] { redo(); });
    for (QShortcut* keys : {undoKeys, redoKeys}) {
        keys->setContext(Qt::WidgetWithChildrenShortcut);
        keys->setEnabled(!inputs_.readOnly);
    }
    subscription_ =
        inputs_.document.subscribe([this](const ExamChange& change) { examChanged(change); });
    examChanged({ExamChange::Kind::TitleChanged, 0});

    // Keys of the title field and the list, and the pointer over the rows.
    titleField_->lineEdit()->installEventFilter(this);
    list_->installEventFilter(this);
    list_->viewport()->installEventFilter(this);
}

BuilderView::~BuilderView() {
    inputs_.document.unsubscribe(subscription_);
}

// Whoever changed the exam, the page shows it as it is now.
void BuilderView::examChanged(const ExamChange& change) {
    model_->follow(inputs_.document.snapshot(), change);
    showTitle(inputs_.document.exam().title);
    const bool editable = !inputs_.readOnly;
    undoButton_->setEnabled(editable && inputs_.document.canUndo());
    redoButton_->setEnabled(editable && inputs_.document.canRedo());
}

// A new burst of title typing starts after either.
void BuilderView::undo() {
    if (inputs_.readOnly) {
        return;
    }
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
    for (QPushButton* save : {saveButton_, saveEmbeddedButton_}) {
        save->setEnabled(!inputs_.readOnly && !saving_);
    }
    saveButton_->setText(saving_ ? kSavingText : kSaveText);
    saveEmbeddedButton_->setText(saving_ ? kSavingText : kSaveEmbeddedText);
}

void BuilderView::addQuestion() {
    if (inputs_.readOnly || !inputs_.editQuestion) {
        return;
    }
    guarded([this] {
        std::optional<Question> added = inputs_.editQuestion(newBuilderQuestion());
        if (added) {
            ExamDocument& document = inputs_.document;
            document.insertQuestion(document.exam().questions.size(), std::move(*added));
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
        const std::shared_ptr<const Question> before = opened->questions.shared(index);
        std::optional<Question> after = inputs_.editQuestion(*before);
        if (!after || *after == *before) {
            return;
        }
        const QuestionList& now = inputs_.document.exam().questions;
        for (std::size_t i = 0; i < now.size(); ++i) {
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
    if (inputs_.readOnly || index >= inputs_.document.exam().questions.size()) {
        return;
    }
    guarded([this, index] { inputs_.document.removeQuestion(index); });
}

void BuilderView::titleTyped(const QString& text) {
    if (inputs_.readOnly) {
        return;
    }
    std::string typed = text.toStdString();
    if (typed == inputs_.document.exam().title) {
        return;
    }
    guarded([this, &typed] { inputs_.document.rename(std::move(typed), titleBurst_); });
}

// Shows a title that came from undo or redo, without reporting it as typed.
void BuilderView::showTitle(const std::string& title) {
    const QString text = QString::fromStdString(title);
    if (titleField_->text() != text) {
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
        return false;
    }
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) {
        return QWidget::eventFilter(watched, event);
    }
    auto* key = static_cast<QKeyEvent*>(event);
    // The title field would undo its own typing; the page's steps go first.
    if (watched == titleField_->lineEdit() && (isUndoKey(key) || isRedoKey(key))) {
        if (type == QEvent::ShortcutOverride) {
            // Taken as a key press here, so that no shortcut fires as well.
            event->accept();
            return true;
        }
        isUndoKey(key) ? undo() : redo();
        return true;
    }
    if (watched == list_ && type == QEvent::KeyPress && !inputs_.readOnly) {
        const QModelIndex current = list_->currentIndex();
        if (!current.isValid()) {
            return false;
        }
        const auto row = static_cast<std::size_t>(current.row());
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_F2:
            editQuestionAt(row);
            return true;
        case Qt::Key_Delete:
            deleteQuestionAt(row);
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace orvanta
