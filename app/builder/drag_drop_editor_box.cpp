#include "app/builder/drag_drop_editor_box.h"

#include "app/dragdrop/region_colours.h"
#include "app/model/exam_images.h"
#include "app/model/question.h"
#include "app/model/question_picture.h"
#include "app/platform/file_picker.h"
#include "app/platform/picture_decoder.h"
#include "app/text/json_value.h"
#include "app/text/text_util.h"
#include "app/ui/buttons.h"
#include "app/ui/elided_label.h"
#include "app/ui/icons.h"
#include "app/ui/press_drag.h"
#include "app/ui/segmented_selector.h"
#include "app/ui/theme.h"
#include "app/ui/wrapping_label.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>
#include <exception>
#include <utility>

namespace orvanta {
namespace {

const QString kLoadButton = QStringLiteral("Load drag/drop image");
const QString kNoImage = QStringLiteral("No image selected");
const QString kHint =
    QStringLiteral("Load an image, then drag on the image to draw source and target rectangles.");
const QString kNoneYet = QStringLiteral("None yet");

// Like the region colours, these are fixed: they are drawn over the author's picture.
const QColor kTagBackground(0x11, 0x18, 0x27, 0xE6);
const QColor kAreaBackground(0xF1, 0xF5, 0xF9);

constexpr int kPadding = 12;
constexpr double kStroke = 2.5;
constexpr double kTagInset = 4;
constexpr double kTagSize = 13;
// Pointer travel (pixels) before a press on the picture becomes a drawing drag.
constexpr double kStartDistance = 2;

// The text a value shows as in the region lists: texts as they are, lists as their
// entries separated by ", " in brackets, nothing as "null".
std::string textForm(const Json& value) {
    if (value.is_array()) {
        std::string s = "[";
        for (std::size_t i = 0; i < value.size(); ++i) {
            s += (i == 0 ? "" : ", ") + textForm(value[i]);
        }
        return s + "]";
    }
    if (value.is_object()) {
        std::string s = "{";
        bool first = true;
        for (const auto& [key, member] : value.items()) {
            s += (first ? "" : ", ") + key + ": " + textForm(member);
            first = false;
        }
        return s + "}";
    }
    return json::textOf(&value, "null");
}

const Json& member(const Json& item, const char* key) {
    static const Json kNull;
    if (!item.is_object()) {
        return kNull;
    }
    const auto it = item.find(key);
    return it == item.end() ? kNull : *it;
}

QRectF toQRect(const dragdrop::Rect& r) {
    return QRectF(QPointF(r.left, r.top), QPointF(r.right, r.bottom));
}

// Runs a handler's work; a failure leaves the editor as it was rather than leaving the
// event loop.
template <typename Work> void guarded(Work&& work) {
    try {
        work();
    } catch (const std::exception&) {
    }
}

} // namespace

// The picture with its regions, drawn at the editor scale from the area's top-left
// corner, and the place where the author drags new rectangles.
class RegionPictureArea final : public QWidget {
public:
    explicit RegionPictureArea(DragDropEditorBox& box) : QWidget(&box), box_(box) {
        setObjectName(QStringLiteral("regionPictureArea"));
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setCursor(Qt::CrossCursor);
    }

    double scale() const { return scale_; }

    // The picture or the available width changed.
    void relayout() {
        const QImage& image = box_.image_;
        if (image.isNull()) {
            scale_ = 1;
            return;
        }
        scale_ = dragdrop::editorScale(width(), image.width(), image.height());
        const int height = static_cast<int>(std::lround(image.height() * scale_));
        if (maximumHeight() != height || minimumHeight() != height) {
            setFixedHeight(height);
        }
        update();
    }

    QSize sizeHint() const override { return {820, height()}; }

protected:
    void resizeEvent(QResizeEvent*) override { relayout(); }

    void paintEvent(QPaintEvent*) override {
        const QImage& image = box_.image_;
        if (image.isNull()) {
            return;
        }
        QPainter p(this);
        const QRectF picture(0, 0, image.width() * scale_, image.height() * scale_);
        p.fillRect(picture, kAreaBackground);
        const QSize shown(static_cast<int>(std::lround(picture.width() * devicePixelRatioF())),
                          static_cast<int>(std::lround(picture.height() * devicePixelRatioF())));
        // Scaled once per size, so a frame of a drag blits instead of scaling.
        if (shown_.size() != shown && !shown.isEmpty()) {
            shown_ = image.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        p.drawImage(picture, shown_.isNull() ? image : shown_);
        p.setRenderHint(QPainter::Antialiasing);
        for (const Json& item : box_.sources_) {
            paintRegion(p, toQRect(dragdrop::displayRect(item, scale_)),
                        QString::fromStdString(dragdrop::label(item)), dragdrop::kSourceColour);
        }
        for (const Json& item : box_.targets_) {
            paintRegion(p, toQRect(dragdrop::displayRect(item, scale_)),
                        QString::fromStdString(dragdrop::label(item)), dragdrop::kTargetColour);
        }
        if (dragging_) {
            const bool source = box_.drawSources_;
            paintRegion(p, toQRect(dragdrop::normalisedRect(start_, current_)),
                        source ? QStringLiteral("New Source") : QStringLiteral("New Target"),
                        source ? dragdrop::kSourceColour : dragdrop::kTargetColour);
        }
    }

    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton || box_.image_.isNull()) {
            QWidget::mousePressEvent(event);
            return;
        }
        gesture_.press(event->position());
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        const QPointF at = event->position();
        switch (gesture_.move(at)) {
        case PressDrag::Move::Ignored:
            QWidget::mouseMoveEvent(event);
            return;
        case PressDrag::Move::Started:
            // The rectangle starts where the button went down, not where the travel
            // was enough to tell a drag from a click.
            dragging_ = true;
            start_ = {gesture_.pressedAt().x(), gesture_.pressedAt().y()};
            break;
        case PressDrag::Move::Moved:
            break;
        }
        current_ = {at.x(), at.y()};
        update();
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton || !gesture_.isPressed()) {
            QWidget::mouseReleaseEvent(event);
            return;
        }
        if (!gesture_.release()) {
            return;
        }
        dragging_ = false;
        current_ = {event->position().x(), event->position().y()};
        update();
        const dragdrop::Point start = start_;
        const dragdrop::Point end = current_;
        guarded([&] { box_.finishDraw(start, end, scale_); });
    }

private:
    static void paintRegion(QPainter& p, const QRectF& rect, const QString& label,
                            const QColor& colour) {
        p.setPen(QPen(colour, kStroke));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect);
        if (label.isEmpty()) {
            return;
        }
        QFont font(QString::fromLatin1(kTextFontFamily));
        font.setPixelSize(static_cast<int>(kTagSize));
        font.setWeight(QFont::Bold);
        const QFontMetricsF metrics(font);
        const QRectF tag(rect.left() + kTagInset, rect.top() + kTagInset,
                         metrics.horizontalAdvance(label) + 6, metrics.height() + 2);
        p.setPen(Qt::NoPen);
        p.setBrush(kTagBackground);
        p.drawRect(tag);
        p.setPen(Qt::white);
        p.setFont(font);
        p.drawText(tag, Qt::AlignCenter, label);
    }

    DragDropEditorBox& box_;
    double scale_ = 1;
    QImage shown_;
    PressDrag gesture_{kStartDistance};
    bool dragging_ = false; // a preview shows
    dragdrop::Point start_;
    dragdrop::Point current_;
};

// A heading over one row per region: its label and raw coords, and a delete button.
class RegionList final : public QWidget {
public:
    RegionList(const QString& heading, std::function<void(std::size_t)> onDelete, QWidget* parent)
        : QWidget(parent), onDelete_(std::move(onDelete)) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(4);
        auto* title = new QLabel(heading, this);
        QFont bold = title->font();
        bold.setWeight(QFont::Bold);
        title->setFont(bold);
        layout->addWidget(title);
        empty_ = new QLabel(kNoneYet, this);
        empty_->setObjectName(QStringLiteral("regionListEmpty"));
        layout->addWidget(empty_);
        rows_ = new QVBoxLayout();
        rows_->setSpacing(2);
        layout->addLayout(rows_);
        layout->addStretch(1);
    }

    void showItems(const std::vector<Json>& items) {
        empty_->setVisible(items.empty());
        while (texts_.size() > items.size()) {
            // The row's own button may be the one being clicked: it goes once the
            // click is over.
            QWidget* row = texts_.back()->parentWidget();
            row->hide();
            row->deleteLater();
            texts_.pop_back();
        }
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i == texts_.size()) {
                addRow(i);
            }
            const std::string text =
                textForm(member(items[i], "label")) + "  " + textForm(member(items[i], "coords"));
            texts_[i]->setText(QString::fromStdString(text));
        }
    }

    QStringList rowTexts() const {
        QStringList texts;
        for (const ElidedLabel* label : texts_) {
            texts.push_back(label->text());
        }
        return texts;
    }
    QAbstractButton* deleteButton(std::size_t index) const {
        return index < texts_.size() ? texts_[index]->parentWidget()->findChild<QAbstractButton*>(
                                           QStringLiteral("deleteRegionButton"))
                                     : nullptr;
    }
    bool showsNoneYet() const { return !empty_->isHidden(); }

private:
    void addRow(std::size_t index) {
        auto* row = new QWidget(this);
        row->setObjectName(QStringLiteral("regionRow"));
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* text = new ElidedLabel(QString(), row);
        text->setObjectName(QStringLiteral("regionRowText"));
        layout->addWidget(text, 1);
        auto* remove = new IconButton(glyphText(glyph::kDelete), QStringLiteral("Delete"), row);
        remove->setObjectName(QStringLiteral("deleteRegionButton"));
        QObject::connect(remove, &QAbstractButton::clicked, row,
                         [this, index] { onDelete_(index); });
        layout->addWidget(remove);
        rows_->addWidget(row);
        texts_.push_back(text);
    }

    std::function<void(std::size_t)> onDelete_;
    QLabel* empty_;
    QVBoxLayout* rows_;
    std::vector<ElidedLabel*> texts_;
};

DragDropEditorBox::DragDropEditorBox(Inputs inputs, QWidget* parent)
    : QWidget(parent), theme_(inputs.theme), picker_(inputs.picker),
      onChanged_(std::move(inputs.onChanged)), imagePath_(std::move(inputs.imagePath)),
      imageData_(std::move(inputs.imageData)), sources_(std::move(inputs.sources)),
      targets_(std::move(inputs.targets)) {
    setObjectName(QStringLiteral("dragDropEditorBox"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    layout->setSpacing(10);

    auto* pickRow = new QHBoxLayout();
    loadButton_ = new FilledButton(kLoadButton, this);
    loadButton_->setObjectName(QStringLiteral("loadDragDropImageButton"));
    loadButton_->setIcon(glyphIcon(glyph::kImage, QPalette::HighlightedText));
    connect(loadButton_, &QPushButton::clicked, this, [this] { guarded([this] { pickImage(); }); });
    pickRow->addWidget(loadButton_);
    fileName_ = new ElidedLabel(QString(), this);
    fileName_->setObjectName(QStringLiteral("dragDropImageName"));
    pickRow->addWidget(fileName_, 1);
    layout->addLayout(pickRow);

    modes_ = new SegmentedSelector(
        theme_, {QStringLiteral("Mark Source"), QStringLiteral("Mark Target")}, this);
    modes_->setObjectName(QStringLiteral("regionModeSelector"));
    connect(modes_, &SegmentedSelector::selectionChanged, this, [this](int index) {
        drawSources_ = index == 0;
        rebuild();
    });
    layout->addWidget(modes_, 0, Qt::AlignLeft);

    hint_ = new WrappingLabel(kHint, this);
    hint_->setObjectName(QStringLiteral("regionEditorHint"));
    layout->addWidget(hint_);
    busy_ = new QProgressBar(this);
    busy_->setObjectName(QStringLiteral("regionPictureBusy"));
    busy_->setRange(0, 0);
    busy_->setTextVisible(false);
    busy_->setMaximumHeight(4);
    layout->addWidget(busy_);
    area_ = new RegionPictureArea(*this);
    layout->addWidget(area_);

    auto* lists = new QHBoxLayout();
    lists->setSpacing(kPadding);
    sourceList_ = new RegionList(
        QStringLiteral("Sources"),
        [this](std::size_t i) { guarded([&] { deleteRegion(true, i); }); }, this);
    sourceList_->setObjectName(QStringLiteral("sourceRegionList"));
    targetList_ = new RegionList(
        QStringLiteral("Targets"),
        [this](std::size_t i) { guarded([&] { deleteRegion(false, i); }); }, this);
    targetList_->setObjectName(QStringLiteral("targetRegionList"));
    lists->addWidget(sourceList_, 1);
    lists->addWidget(targetList_, 1);
    layout->addLayout(lists);

    rebuild();
    guarded([this] { loadImage(); });
}

DragDropEditorBox::~DragDropEditorBox() = default;

QStringList DragDropEditorBox::listRows(bool sources) const {
    return (sources ? sourceList_ : targetList_)->rowTexts();
}

QAbstractButton* DragDropEditorBox::deleteButton(bool source, std::size_t index) const {
    return (source ? sourceList_ : targetList_)->deleteButton(index);
}

bool DragDropEditorBox::listShowsNoneYet(bool sources) const {
    return (sources ? sourceList_ : targetList_)->showsNoneYet();
}

QWidget* DragDropEditorBox::pictureArea() const {
    return area_;
}

double DragDropEditorBox::scale() const {
    return area_->scale();
}

void DragDropEditorBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(toQColor(theme_.scheme().outlineVariant), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

void DragDropEditorBox::rebuild() {
    if (imagePath_.empty()) {
        fileName_->setText(kNoImage);
    } else {
        const std::size_t slash = imagePath_.rfind('\\');
        fileName_->setText(QString::fromStdString(
            slash == std::string::npos ? imagePath_ : imagePath_.substr(slash + 1)));
    }
    modes_->setSelectedIndex(drawSources_ ? 0 : 1);
    const bool loaded = !image_.isNull();
    hint_->setVisible(!loaded);
    busy_->setVisible(pendingLoads_ > 0);
    area_->setVisible(loaded);
    area_->relayout();
    area_->update();
    sourceList_->showItems(sources_);
    targetList_->showItems(targets_);
}

void DragDropEditorBox::pickImage() {
    std::optional<PickedFile> file;
    try {
        file = picker_.pickFile({"png", "jpg", "jpeg", "gif", "bmp", "webp"});
    } catch (const FilePickerError&) {
        return;
    }
    if (!file || file->path.empty()) {
        return;
    }
    imagePath_ = file->path;
    imageData_ = imagePathToBase64(imagePath_);
    sources_.clear();
    targets_.clear();
    image_ = QImage();
    rebuild();
    if (onChanged_) {
        const QPointer<DragDropEditorBox> alive(this);
        onChanged_(imagePath_, imageData_, sources_, targets_);
        if (!alive) {
            return;
        }
    }
    loadImage();
}

void DragDropEditorBox::loadImage() {
    std::vector<PictureSource> sources =
        questionPictureSources(imageData_, imagePath_, sources_, targets_);
    if (sources.empty()) {
        return;
    }
    ++pendingLoads_;
    rebuild();
    // The picture the exam page shows for the same question.
    QFuture<QImage> future = QtConcurrent::run([sources = std::move(sources)]() -> QImage {
        try {
            const std::optional<Bytes> bytes = pictureBytes(sources);
            return bytes ? decodePicture(*bytes) : QImage();
        } catch (const std::exception&) {
            return QImage();
        }
    });
    // Only the latest load shows its picture: an earlier one finishing late would bring back
    // the picture the author just replaced.
    const std::uint64_t load = ++loads_;
    whenDecoded(future, this, [this, load](const QImage& image) {
        --pendingLoads_;
        if (load == loads_ && !image.isNull()) {
            image_ = image;
        }
        rebuild();
    });
}

void DragDropEditorBox::finishDraw(dragdrop::Point start, dragdrop::Point end, double scale) {
    if (image_.isNull()) {
        return;
    }
    const std::optional<dragdrop::IntRect> coords = dragdrop::acceptDrawnRect(
        dragdrop::normalisedRect(start, end), scale, image_.width(), image_.height());
    if (!coords) {
        return;
    }
    std::vector<Json>& list = drawSources_ ? sources_ : targets_;
    Json item = Json::object();
    item["label"] = dragdrop::nextLabel(list, drawSources_ ? 'S' : 'T');
    item["coords"] = Json::array({coords->left, coords->top, coords->right, coords->bottom});
    if (!text::trimView(imageData_).empty()) {
        item["parent_image_data"] = questionPictureMarker();
    }
    list.push_back(std::move(item));
    rebuild();
    notify();
}

void DragDropEditorBox::deleteRegion(bool source, std::size_t index) {
    std::vector<Json>& list = source ? sources_ : targets_;
    if (index >= list.size()) {
        return;
    }
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    rebuild();
    notify();
}

void DragDropEditorBox::notify() {
    if (!onChanged_) {
        return;
    }
    const bool withPicture = !text::trimView(imageData_).empty();
    const auto enriched = [&](const std::vector<Json>& items) {
        std::vector<Json> copies = items;
        if (withPicture) {
            for (Json& copy : copies) {
                if (copy.is_object()) {
                    copy["parent_image_data"] = questionPictureMarker();
                }
            }
        }
        return copies;
    };
    onChanged_(imagePath_, imageData_, enriched(sources_), enriched(targets_));
}

} // namespace orvanta
