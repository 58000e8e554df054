/*
 * Runs a modal editor for one question on top of a QuestionDraft. Each widget writes its change
 * into `draft_` and calls `edited`, and most handlers then call `rebuild`. `rebuild` sets the
 * widgets back from the draft while `filling_` is raised, and the handlers that check that flag
 * ignore the signals this causes. Leaving without saving compares the working question with
 * `unchanged_` and asks before throwing edits away, while saving validates and stores the result
 * that `exec` returns. Pictures are checked on workers, and decoded choice thumbnails are cached
 * under a hash of their Base64 text.
 */
#include "app/builder/question_editor_dialog.h"

#include "app/builder/drag_drop_editor_box.h"
#include "app/builder/drag_drop_mapping_editor.h"
#include "app/builder/picture_field.h"
#include "app/builder/question_preview.h"
#include "app/platform/file_picker.h"
#include "app/platform/when_ready.h"
#include "app/theme/app_theme.h"
#include "app/ui/buttons.h"
#include "app/ui/check_box.h"
#include "app/ui/drop_down.h"
#include "app/ui/elided_label.h"
#include "app/ui/guarded.h"
#include "app/ui/icons.h"
#include "app/ui/keyboard_auto_scroll.h"
#include "app/ui/modal_dialog.h"
#include "app/ui/notice_bar.h"
#include "app/ui/page_parts.h"
#include "app/ui/segmented_selector.h"
#include "app/ui/text_area.h"
#include "app/ui/text_field.h"
#include "app/ui/theme.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <array>
#include <exception>
#include <functional>
#include <string_view>
#include <utility>

namespace orvanta {

namespace {

// Items are matched by position: the order of kTypes is the order of the type selector's items,
// and typeIndex and typeChosen convert between the two.
struct TypeEntry {
    QuestionType qtype;
    const char* title;
};
constexpr std::array<TypeEntry, 4> kTypes{{{QuestionType::Single, "Single choice"},
                                           {QuestionType::Multiple, "Multiple choice"},
                                           {QuestionType::TrueFalse, "True / False"},
                                           {QuestionType::DragDrop, "Drag & Drop"}}};

// The upper bound for the dialog's surface; the constructor shrinks it further to fit inside the
// window the dialog opens over.
constexpr QSize kLargestSurface{900, 760};
constexpr int kWindowMargin = 28;
constexpr int kGap = 12;
constexpr int kChoiceGap = 10;
constexpr int kLabelFieldWidth = 72;
constexpr int kThumbnailSize = 40;
// Fields that take the focus keep this much room below them in view, for an
// on-screen keyboard.
constexpr int kFieldScrollMargin = 180;

// Gives -1 for a type not in kTypes, such as one this program does not know. A combo box shown at
// index -1 has no item selected.
int typeIndex(QuestionType qtype) {
    for (std::size_t i = 0; i < kTypes.size(); ++i) {
        if (qtype == kTypes[i].qtype) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// A picture path names its file after the last separator; Windows paths use
// backslashes, Qt's file dialog forward slashes.
QString fileNameOf(const std::string& path) {
    // Cuts after the last slash of either kind: "C:\pics/cat.png" gives "cat.png", and a path with
    // no separator is returned whole.
    const std::size_t cut = path.find_last_of("\\/");
    return QString::fromStdString(cut == std::string::npos ? path : path.substr(cut + 1));
}

// Reparents each widget into a new row. The widget at position `stretchAt` takes the spare width,
// and when there is none a trailing stretch packs the widgets to the left. buildChoicesHeader
// passes 0, which stretches the heading and pushes the button to the right edge.
QWidget* rowOf(std::initializer_list<QWidget*> widgets, QWidget* parent, int stretchAt = -1) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kGap);
    int i = 0;
    for (QWidget* widget : widgets) {
        widget->setParent(row);
        layout->addWidget(widget, i == stretchAt ? 1 : 0);
        ++i;
    }
    if (stretchAt < 0) {
        layout->addStretch(1);
    }
    return row;
}

} // namespace

// `unchanged_` is built with toQuestion, just like each later working question. Trimming and
// dropping blank choices are therefore applied to both sides, so the comparison in leave only sees
// edits the user actually made.
QuestionEditorDialog::QuestionEditorDialog(const Theme& theme, FilePicker& picker,
                                           Question question, QWidget* parent,
                                           std::chrono::milliseconds noticeDuration)
    : theme_(theme), picker_(picker), question_(std::move(question)),
      draft_(QuestionDraft::of(question_)), unchanged_(draft_.toQuestion(question_)),
      dialog_(new ModalDialog(theme, QStringLiteral("Question Editor"), parent)) {
    dialog_->setObjectName(QStringLiteral("questionEditorDialog"));
    if (auto* title = dialog_->findChild<QLabel*>(QStringLiteral("dialogTitle"))) {
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
    }
    // Every way out without saving asks first when there is work to lose.
    QAbstractButton* close = dialog_->addCloseButton();
    // The close button's own link to the dialog is cut, so a click has to go through leave and its
    // confirmation instead of closing at once.
    disconnect(close, nullptr, dialog_, nullptr);
    connect(close, &QAbstractButton::clicked, this, [this] { guard([this] { leave(); }); });
    // The filter takes Escape and Close events on the dialog and passes them to leave; see
    // eventFilter.
    dialog_->installEventFilter(this);
    dialog_->setMaximumSurfaceSize(kLargestSurface);

    QScrollArea* scroll = transparentScrollArea(buildBody());
    scroll->setObjectName(QStringLiteral("questionEditorScroll"));
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    dialog_->setContent(scroll);
    dialog_->addAction(
        QStringLiteral("Preview"), [this] { guard([this] { showPreview(); }); }, false);
    dialog_->addAction(
        QStringLiteral("Cancel"), [this] { guard([this] { leave(); }); }, false);
    dialog_->addAction(
        QStringLiteral("Save Question"), [this] { guard([this] { _save(); }); }, true);
    notices_ = new NoticeBar(dialog_, noticeDuration);

    // At most the largest size, and never closer than the margin to the window's edges.
    QSize room = kLargestSurface;
    // Example: a parent window of 1000×700 with margins of 28 bounds the room to 944×644, so
    // 900×760 becomes 900×644. Without a parent the screen's available size is used, and without a
    // screen the full size plus margins is used, so nothing is cut.
    const QWidget* over = parent != nullptr ? parent->window() : nullptr;
    const QSize bounds = over != nullptr ? over->size()
                         : dialog_->screen() != nullptr
                             ? dialog_->screen()->availableSize()
                             : QSize(kLargestSurface.width() + 2 * kWindowMargin,
                                     kLargestSurface.height() + 2 * kWindowMargin);
    room = room.boundedTo(bounds - QSize(2 * kWindowMargin, 2 * kWindowMargin));
    const QSize windowSize = ModalDialog::windowSizeFor(room);
    // The window never gets smaller than the dialog's own minimum, even when the room would call
    // for less.
    dialog_->resize(windowSize.expandedTo(dialog_->minimumSize()));
    if (over != nullptr) {
        const QPoint centre = over->mapToGlobal(over->rect().center());
        dialog_->move(centre - QPoint(dialog_->width() / 2, dialog_->height() / 2));
    }

    // rebuild shows only the sections for the question's type and fills them in before the dialog
    // appears.
    rebuild();
    textField_->setFocus();
}

QuestionEditorDialog::~QuestionEditorDialog() {
    delete dialog_;
}

ModalDialog* QuestionEditorDialog::window() const {
    return dialog_;
}

std::optional<Question> QuestionEditorDialog::exec() {
    // Cleared first, so a run that ends without saving returns nothing, even after an earlier run
    // of exec did save.
    saved_.reset();
    dialog_->exec();
    return saved_;
}

QWidget* QuestionEditorDialog::buildBody() {
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("questionEditorBody"));
    bodyColumn_ = new QVBoxLayout(body);
    bodyColumn_->setContentsMargins(0, 0, 0, 0);
    bodyColumn_->setSpacing(kGap);

    typeSelector_ = new DropDown(theme_, QStringLiteral("Question Type"), body);
    typeSelector_->setObjectName(QStringLiteral("questionTypeSelector"));
    QStringList titles;
    for (const TypeEntry& entry : kTypes) {
        titles << QString::fromLatin1(entry.title);
    }
    typeSelector_->setItems(titles);
    // activated is sent only on a user's choice, so rebuild's setCurrentIndex does not come back
    // here as a change of type.
    connect(typeSelector_, &QComboBox::activated, this,
            [this](int index) { guard([&] { typeChosen(index); }); });
    bodyColumn_->addWidget(typeSelector_);

    // A multi-line field that writes every change into one text of the working copies.
    const auto textArea = [&](const QString& label, int minLines, int maxLines, const QString& name,
                              std::string QuestionDraft::*into) {
        auto* area = new TextArea(label, minLines, maxLines, body);
        area->setObjectName(name);
        area->setText(QString::fromStdString(draft_.*into));
        setScrollBottomMargin(area, kFieldScrollMargin);
        connect(area, &TextArea::textChanged, this, [this, into](const QString& text) {
            draft_.*into = text.toStdString();
            edited();
        });
        return area;
    };
    textField_ = textArea(QStringLiteral("Question Text"), 3, 6,
                          QStringLiteral("questionTextField"), &QuestionDraft::text);
    bodyColumn_->addWidget(textField_);

    questionPicture_ = pictureField(
        QStringLiteral("Load question .jpg/.png"), glyph::kImage,
        QStringLiteral("No question image selected"), QStringLiteral("loadQuestionImageButton"),
        QStringLiteral("questionImage"), &QuestionDraft::qImagePath, &QuestionDraft::qImageData);
    bodyColumn_->addWidget(questionPicture_);

    choicesHeader_ = buildChoicesHeader();
    bodyColumn_->addWidget(choicesHeader_);
    choicesBox_ = new QWidget(body);
    choicesBox_->setObjectName(QStringLiteral("choicesBox"));
    choicesColumn_ = new QVBoxLayout(choicesBox_);
    choicesColumn_->setContentsMargins(0, 0, 0, 0);
    choicesColumn_->setSpacing(kChoiceGap);
    bodyColumn_->addWidget(choicesBox_);

    trueFalse_ =
        new SegmentedSelector(theme_, {QStringLiteral("True"), QStringLiteral("False")}, body);
    trueFalse_->setObjectName(QStringLiteral("trueFalseSelector"));
    connect(trueFalse_, &SegmentedSelector::selectionChanged, this, [this](int index) {
        // Changes of selection made by rebuild are ignored, and so is a cleared selection, which
        // sends a negative index.
        if (filling_ || index < 0) {
            return;
        }
        guard([&] {
            // Segment 0 is "True", which becomes label "A", the first choice that setType creates
            // for true/false.
            draft_.setTrueFalseAnswer(index == 0 ? "A" : "B");
            edited();
            rebuild();
        });
    });
    bodyColumn_->addWidget(trueFalse_);

    dragBox_ = new QWidget(body);
    dragBox_->setObjectName(QStringLiteral("dragDropSection"));
    bodyColumn_->addWidget(dragBox_);

    // Every type can show a picture with its answer.
    answerPicture_ =
        pictureField(QStringLiteral("Load answer .jpg/.png"), glyph::kImageFilterCenterFocus,
                     QStringLiteral("No answer image selected"),
                     QStringLiteral("loadAnswerImageButton"), QStringLiteral("answerImage"),
                     &QuestionDraft::answerImagePath, &QuestionDraft::answerImageData);
    bodyColumn_->addWidget(answerPicture_);

    explanationField_ = textArea(QStringLiteral("Explanation"), 2, 4,
                                 QStringLiteral("explanationField"), &QuestionDraft::explanation);
    bodyColumn_->addWidget(explanationField_);

    tagsField_ = new TextField(QStringLiteral("Tags, separated with |"), body);
    tagsField_->setObjectName(QStringLiteral("tagsField"));
    tagsField_->setText(QString::fromStdString(draft_.tags));
    setScrollBottomMargin(tagsField_, kFieldScrollMargin);
    connect(tagsField_, &TextField::textChanged, this, [this](const QString& text) {
        draft_.tags = text.toStdString();
        edited();
    });
    bodyColumn_->addWidget(tagsField_);
    bodyColumn_->addStretch(1);
    return body;
}

PictureField* QuestionEditorDialog::pictureField(const QString& text, char16_t glyph,
                                                 const QString& emptyText,
                                                 const QString& buttonName, const QString& prefix,
                                                 std::string QuestionDraft::*path,
                                                 SharedText QuestionDraft::*data) {
    return new PictureField(PictureField::Inputs{
        theme_, picker_, text, glyph, emptyText, buttonName, prefix, draft_.*path, draft_.*data,
        [this, path, data](const std::string& newPath, const SharedText& newData) {
            guard([&] {
                draft_.*path = newPath;
                draft_.*data = newData;
                edited();
                rebuild();
            });
        },
        [this](const QString& notice) { notices_->post(notice); }});
}

QWidget* QuestionEditorDialog::buildChoicesHeader() {
    QLabel* heading = headingLabel(QStringLiteral("Choices"), 16, nullptr);
    auto* add = new OutlinedButton(QStringLiteral("Add choice"));
    add->setObjectName(QStringLiteral("addChoiceButton"));
    add->setIcon(glyphIcon(glyph::kPlus, QPalette::Highlight));
    add->setIconSize(QSize(20, 20));
    connect(add, &QPushButton::clicked, this, [this] { guard([this] { _addChoice(); }); });
    // Stretch index 0 lets the heading take the spare width, which puts the add button at the
    // row's right end.
    QWidget* row = rowOf({heading, add}, nullptr, 0);
    row->setObjectName(QStringLiteral("choicesHeader"));
    return row;
}

void QuestionEditorDialog::buildDragDrop() {
    // The editors are built the first time the type is drag-and-drop; later calls return at once,
    // so switching away and back reuses the same two editors.
    if (regionEditor_ != nullptr) {
        return;
    }
    auto* column = new QVBoxLayout(dragBox_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    regionEditor_ = new DragDropEditorBox(
        DragDropEditorBox::Inputs{
            theme_, picker_, draft_.dragImagePath, draft_.dragImageData, draft_.dragSources,
            draft_.dragTargets,
            [this](const std::string& path, const SharedText& data,
                   const std::vector<Json>& sources, const std::vector<Json>& targets) {
                guard([&] {
                    draft_.dragImagePath = path;
                    draft_.dragImageData = data;
                    draft_.dragSources = sources;
                    draft_.dragTargets = targets;
                    // The mapping editor gets the new regions so that what it offers follows the
                    // region editor.
                    if (mappingEditor_ != nullptr) {
                        mappingEditor_->setRegions(draft_.dragSources, draft_.dragTargets);
                    }
                    edited();
                    rebuild();
                });
            },
            [this](const QString& notice) { notices_->post(notice); }},
        dragBox_);
    column->addWidget(regionEditor_);
    column->addSpacing(10);

    mappingEditor_ = new DragDropMappingEditor(
        DragDropMappingEditor::Inputs{theme_, draft_.dragSources, draft_.dragTargets,
                                      draft_.dragMapping,
                                      [this](const LabelMap& mapping) {
                                          guard([&] {
                                              draft_.dragMapping = mapping;
                                              edited();
                                              rebuild();
                                          });
                                      }},
        dragBox_);
    column->addWidget(mappingEditor_);
}

// Each handler captures the row's position rather than a choice. rebuildChoices reuses rows by
// position, so after a choice is deleted a row acts on whichever choice now sits at its index.
QuestionEditorDialog::ChoiceRow QuestionEditorDialog::makeChoiceRow(std::size_t index) {
    ChoiceRow row;
    row.row = new QWidget(choicesBox_);
    row.row->setObjectName(QStringLiteral("choiceRow_%1").arg(index));
    auto* layout = new QHBoxLayout(row.row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    row.label = new TextField(QStringLiteral("Label"), row.row);
    row.label->setObjectName(QStringLiteral("choiceLabelField"));
    row.label->setFixedWidth(kLabelFieldWidth);
    // Typing a label does not call rebuild; only the clash colouring is refreshed. The correct
    // labels keep the old text, as setChoiceLabel leaves them.
    connect(row.label, &TextField::textChanged, this, [this, index](const QString& text) {
        if (!filling_) {
            draft_.setChoiceLabel(index, text.toStdString());
            markLabelClashes();
            edited();
        }
    });

    row.text = new TextField(QStringLiteral("Answer text"), row.row);
    row.text->setObjectName(QStringLiteral("choiceTextField"));
    setScrollBottomMargin(row.text, kFieldScrollMargin);
    connect(row.text, &TextField::textChanged, this, [this, index](const QString& text) {
        // The text counts toward clashes, because labelClashes ignores choices with blank text, so
        // clashes are marked again here too.
        if (!filling_ && index < draft_.choices.size()) {
            draft_.choices[index].text = text.toStdString();
            markLabelClashes();
            edited();
        }
    });

    row.correct = new CheckBox(theme_, row.row);
    row.correct->setObjectName(QStringLiteral("choiceCorrectBox"));
    row.correct->setAccessibleName(QStringLiteral("Correct"));
    // clicked is sent only for user clicks, not for rebuild's setChecked. The rebuild that follows
    // ticks every box again from the draft, which unticks the others for a single-answer question.
    connect(row.correct, &QCheckBox::clicked, this, [this, index](bool ticked) {
        guard([&] {
            draft_.setMarkedCorrect(index, ticked);
            edited();
            rebuild();
        });
    });

    row.picture = new IconButton(glyphText(glyph::kImageFilterNone),
                                 QStringLiteral("Add answer image"), row.row);
    row.picture->setObjectName(QStringLiteral("choiceImageButton"));
    connect(row.picture, &QAbstractButton::clicked, this,
            [this, index] { guard([&] { _pickChoiceImage(index); }); });

    row.thumbnail = new QLabel(row.row);
    row.thumbnail->setObjectName(QStringLiteral("choiceThumbnail"));
    row.thumbnail->setFixedSize(kThumbnailSize, kThumbnailSize);
    row.thumbnail->setAlignment(Qt::AlignCenter);
    // Rows with and without a picture keep their fields equally wide.
    QSizePolicy keepRoom = row.thumbnail->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    row.thumbnail->setSizePolicy(keepRoom);
    row.thumbnail->hide();

    row.removePicture =
        new IconButton(glyphText(glyph::kClose), QStringLiteral("Remove picture"), row.row);
    row.removePicture->setObjectName(QStringLiteral("choiceImageRemoveButton"));
    QSizePolicy keepButtonRoom = row.removePicture->sizePolicy();
    keepButtonRoom.setRetainSizeWhenHidden(true);
    row.removePicture->setSizePolicy(keepButtonRoom);
    connect(row.removePicture, &QAbstractButton::clicked, this, [this, index] {
        guard([&] {
            if (index < draft_.choices.size()) {
                draft_.choices[index].imagePath.clear();
                draft_.choices[index].imageData.clear();
                edited();
                rebuild();
            }
        });
    });

    row.remove =
        new IconButton(glyphText(glyph::kDelete), QStringLiteral("Delete choice"), row.row);
    row.remove->setObjectName(QStringLiteral("choiceDeleteButton"));
    // Deleting shifts the index of every later choice. Raising the count makes any picture check
    // still running for a choice drop its result; see _pickChoiceImage.
    connect(row.remove, &QAbstractButton::clicked, this, [this, index] {
        guard([&] {
            draft_.removeChoice(index);
            ++choiceListChanges_;
            edited();
            rebuild();
        });
    });

    layout->addWidget(row.label);
    layout->addWidget(row.text, 1);
    layout->addWidget(row.correct);
    layout->addWidget(row.picture);
    layout->addWidget(row.thumbnail);
    layout->addWidget(row.removePicture);
    layout->addWidget(row.remove);
    choicesColumn_->addWidget(row.row);
    return row;
}

void QuestionEditorDialog::rebuild() {
    filling_ = true;
    const QuestionType qtype = draft_.qtype;
    const bool dragDrop = qtype == QuestionType::DragDrop;
    const bool withChoices = qtype == QuestionType::Single || qtype == QuestionType::Multiple;
    const bool trueFalse = qtype == QuestionType::TrueFalse;

    // Follows the draft when the type was changed some other way than through the selector, or
    // when typeChosen rejected an index.
    typeSelector_->setCurrentIndex(typeIndex(qtype));

    questionPicture_->setVisible(!dragDrop);
    // Both pictures are passed on at every rebuild; PictureField checks one again only when it has
    // changed.
    questionPicture_->setPicture(draft_.qImagePath, draft_.qImageData);
    answerPicture_->setPicture(draft_.answerImagePath, draft_.answerImageData);

    choicesHeader_->setVisible(withChoices);
    choicesBox_->setVisible(withChoices);
    if (withChoices) {
        rebuildChoices();
    }

    trueFalse_->setVisible(trueFalse);
    if (trueFalse) {
        // "A" wins when both labels are marked; with neither, no segment is selected.
        const auto has = [&](const char* value) {
            return std::find(draft_.correct.begin(), draft_.correct.end(), value) !=
                   draft_.correct.end();
        };
        if (has("A")) {
            trueFalse_->setSelectedIndex(0);
        } else if (has("B")) {
            trueFalse_->setSelectedIndex(1);
        } else {
            trueFalse_->clearSelection();
        }
    }

    dragBox_->setVisible(dragDrop);
    if (dragDrop) {
        buildDragDrop();
    }
    filling_ = false;
}

void QuestionEditorDialog::rebuildChoices() {
    // Existing rows are reused and only the count is adjusted, so the fields keep their place in
    // the layout between rebuilds.
    while (choiceRows_.size() < draft_.choices.size()) {
        choiceRows_.push_back(makeChoiceRow(choiceRows_.size()));
    }
    while (choiceRows_.size() > draft_.choices.size()) {
        // The row may hold the button whose click got us here.
        QWidget* gone = choiceRows_.back().row;
        // Hiding takes the row off the screen now, and deleteLater frees it only after the current
        // click handler has returned.
        gone->hide();
        gone->deleteLater();
        choiceRows_.pop_back();
    }
    for (std::size_t i = 0; i < choiceRows_.size(); ++i) {
        ChoiceRow& row = choiceRows_[i];
        const Choice& choice = draft_.choices[i];
        row.label->setText(QString::fromStdString(choice.label));
        row.text->setText(QString::fromStdString(choice.text));
        row.correct->setChecked(draft_.isMarkedCorrect(i));
        const bool hasPicture = !choice.imageData.empty();
        // The style is polished again only when the property really changes, not on every rebuild.
        if (row.picture->property("pictureLoaded").toBool() != hasPicture) {
            row.picture->setProperty("pictureLoaded", hasPicture);
            row.picture->setText(glyphText(hasPicture ? glyph::kImage : glyph::kImageFilterNone));
            // The style sheet colours the button by that property.
            row.picture->style()->unpolish(row.picture);
            row.picture->style()->polish(row.picture);
        }
        showThumbnail(row, choice.imageData);
        // The remove button also shows for a path with no data, so such a leftover path can be
        // cleared.
        row.removePicture->setVisible(hasPicture || !choice.imagePath.empty());
    }
    markLabelClashes();
}

// Fields whose clash state has not changed are skipped, so the palette and style sheet are touched
// only when the state flips.
void QuestionEditorDialog::markLabelClashes() {
    const QColor error = toQColor(theme_.scheme().error);
    for (std::size_t i = 0; i < choiceRows_.size(); ++i) {
        TextField* field = choiceRows_[i].label;
        const bool clash = draft_.labelClashes(i);
        if (field->property("labelClash").toBool() == clash) {
            continue;
        }
        field->setProperty("labelClash", clash);
        // The field paints its label in these roles; the text inside follows its own
        // style sheet, which outranks the application's.
        // Only the roles set here are resolved; the rest keep following the theme.
        QPalette palette;
        if (clash) {
            palette.setColor(QPalette::PlaceholderText, error);
            palette.setColor(QPalette::Highlight, error);
        }
        field->setPalette(palette);
        field->lineEdit()->setStyleSheet(clash ? QStringLiteral("color: %1;").arg(error.name())
                                               : QString());
        field->update();
    }
}

// Keys thumbnails by a hash of the Base64 text. A row that already shows the key does nothing. An
// unknown key gets an empty placeholder at once, so a second row with the same picture does not
// start another decode, and the row stays hidden until thumbnailDecoded fills it in. A known but
// empty pixmap keeps the row hidden.
void QuestionEditorDialog::showThumbnail(ChoiceRow& row, const std::string& imageData) {
    if (imageData.empty()) {
        row.thumbnailKey = 0;
        row.thumbnail->hide();
        return;
    }
    const std::size_t key = std::hash<std::string>{}(imageData);
    if (row.thumbnailKey == key) {
        return;
    }
    row.thumbnailKey = key;
    const auto known = thumbnails_.find(key);
    if (known == thumbnails_.end()) {
        thumbnails_.emplace(key, QPixmap());
        whenReady(
            PictureField::checkAsync({}, nullptr, imageData, QSize(kThumbnailSize, kThumbnailSize)),
            this, [this, key](const PictureField::Checked& checked) {
                thumbnailDecoded(key, checked.preview);
            });
        row.thumbnail->hide();
        return;
    }
    row.thumbnail->setPixmap(known->second);
    row.thumbnail->setVisible(!known->second.isNull());
}

// Fills every row that still carries this key; a row that has moved to another picture since then
// is left alone. An image that could not be decoded gives an empty pixmap, which keeps those rows
// hidden.
void QuestionEditorDialog::thumbnailDecoded(std::size_t key, const QImage& image) {
    const QPixmap pixmap = QPixmap::fromImage(image);
    thumbnails_[key] = pixmap;
    for (ChoiceRow& row : choiceRows_) {
        if (row.thumbnailKey == key) {
            row.thumbnail->setPixmap(pixmap);
            row.thumbnail->setVisible(!pixmap.isNull());
        }
    }
}

void QuestionEditorDialog::typeChosen(int index) {
    // Indexes outside kTypes, including the -1 of no selection, change nothing.
    if (index < 0 || index >= static_cast<int>(kTypes.size())) {
        return;
    }
    draft_.setType(kTypes[static_cast<std::size_t>(index)].qtype);
    edited();
    rebuild();
}

bool QuestionEditorDialog::eventFilter(QObject* watched, QEvent* event) {
    // leaving_ is raised only while leave closes the dialog, so events during that close pass
    // through instead of calling leave again.
    if (watched != dialog_ || leaving_) {
        return false;
    }
    // Escape counts only with no modifier held; other key combinations go through untouched.
    const bool escape = event->type() == QEvent::KeyPress &&
                        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
                        static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier;
    if (escape || event->type() == QEvent::Close) {
        // Ignoring the event keeps the dialog open; leave decides whether to close it.
        event->ignore();
        guard([this] { leave(); });
        return true;
    }
    return false;
}

void QuestionEditorDialog::leave() {
    // Nothing is asked when the working question still equals the one built at the start, for
    // example after an edit that was typed and then undone.
    if (workingQuestion() != unchanged_ && !confirmDiscard()) {
        return;
    }
    leaving_ = true;
    dialog_->reject();
    leaving_ = false;
}

void QuestionEditorDialog::showPreview() {
    // Sized like the exam page in the window the dialog opened over.
    QuestionPreview preview(theme_, workingQuestion(), dialog_->parentWidget());
    preview.exec();
}

bool QuestionEditorDialog::confirmDiscard() {
    ModalDialog confirm(theme_, QStringLiteral("Discard changes?"), dialog_);
    confirm.setObjectName(QStringLiteral("discardChangesDialog"));
    auto* text = new QLabel(QStringLiteral("The changes to this question will be lost."));
    text->setWordWrap(true);
    confirm.setContent(text);
    confirm.addAction(QStringLiteral("Keep editing"), false);
    confirm.addAction(QStringLiteral("Discard"), true, true);
    // Only the "Discard" action accepts; "Keep editing" or closing the confirmation keeps the
    // editor open with the edits intact.
    return confirm.exec() == QDialog::Accepted;
}

Question QuestionEditorDialog::workingQuestion() const {
    return draft_.toQuestion(question_);
}

void QuestionEditorDialog::setOnEdited(std::function<void()> onEdited) {
    onEdited_ = std::move(onEdited);
}

void QuestionEditorDialog::edited() {
    if (onEdited_) {
        onEdited_();
    }
}

void QuestionEditorDialog::_save() {
    Question question = draft_.toQuestion(question_);
    // A question that fails validation is not stored; its problem is posted and the dialog stays
    // open for more editing.
    if (const std::optional<std::string> problem = question.validate()) {
        notices_->post(QString::fromStdString(*problem));
        return;
    }
    saved_ = std::move(question);
    dialog_->accept();
}

void QuestionEditorDialog::_addChoice() {
    if (!draft_.addChoice()) {
        notices_->post(QStringLiteral("Every label from A to Z is in use"));
        return;
    }
    // Adding a choice counts as a change to the list, so picture checks still running for choices
    // drop their results.
    ++choiceListChanges_;
    edited();
    rebuild();
}

void QuestionEditorDialog::_pickChoiceImage(std::size_t index) {
    std::optional<PictureField::PickedPicture> picked = PictureField::pickPicture(picker_);
    if (!picked) {
        return;
    }
    std::string path = picked->path;
    std::shared_ptr<const Bytes> bytes = std::move(picked->bytes);
    // The name is used only in notices; it is taken from the path, or from the picker's name when
    // the platform gives no path.
    const QString name = fileNameOf(path.empty() ? picked->name : path);
    // The check finishes later, so the count of list changes is taken now. If a choice is added or
    // deleted meanwhile, or the index no longer exists, the result is dropped rather than written
    // into whichever choice now holds that index.
    const std::uint64_t changes = choiceListChanges_;
    whenReady(
        PictureField::checkAsync(path, std::move(bytes), {}, QSize(kThumbnailSize, kThumbnailSize)),
        this, [this, index, changes, path, name](const PictureField::Checked& checked) {
            guard([&] {
                if (changes != choiceListChanges_ || index >= draft_.choices.size()) {
                    return;
                }
                if (!checked.problem.isEmpty()) {
                    notices_->post(QStringLiteral("%1: %2").arg(name, checked.problem));
                    return;
                }
                draft_.choices[index].imagePath = path;
                draft_.choices[index].imageData = checked.data;
                // The preview is cached under the same hash showThumbnail computes, so the rebuild
                // that follows shows it without a second decode. emplace leaves an existing entry
                // for that key as it is.
                thumbnails_.emplace(std::hash<std::string>{}(checked.data),
                                    QPixmap::fromImage(checked.preview));
                edited();
                rebuild();
            });
        });
}

std::optional<Question> editQuestion(const Theme& theme, FilePicker& picker,
                                     const Question& question, QWidget* parent) {
    // The dialog lives only for this call; whatever exec returns is the saved question, or
    // nothing.
    QuestionEditorDialog dialog(theme, picker, question, parent);
    return dialog.exec();
}

// A failure of a handler leaves the working copies as they were and says why.
void QuestionEditorDialog::guard(const std::function<void()>& action) {
    // Each failure is posted as a notice with the reason after a fixed prefix.
    guarded(action, [this](const QString& reason) {
        notices_->post(QStringLiteral("Could not change the question: %1").arg(reason));
    });
}

} // namespace orvanta
