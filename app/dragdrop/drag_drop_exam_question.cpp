#include "app/dragdrop/drag_drop_exam_question.h"

#include "app/dragdrop/answer_canvas_layout.h"
#include "app/dragdrop/region_colours.h"
#include "app/model/exam_images.h"
#include "app/model/question.h"
#include "app/platform/picture_decoder.h"
#include "app/text/text_util.h"
#include "app/ui/theme.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextOption>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <unordered_map>
#include <utility>

namespace orvanta {
namespace {

using dragdrop::IntRect;

const QString kPlaceholderText = QStringLiteral(
    "This Drag & Drop question has no source/target mapping yet. Import a Python-created .exam "
    "file or edit the mapping in JSON.");
const QString kSourcesHeading = QStringLiteral("Sources - drag these boxes");
const QString kTargetsHeading = QStringLiteral("Targets - drop onto the correct box");
const QString kDropHere = QStringLiteral("Drop here");

// The canvas keeps one look (white cards, amber targets, slate boxes) whatever the theme:
// the question picture's colours do not follow the theme either.
const QColor kHoverTint(0xFE, 0xF0, 0x8A, 0x8C);
const QColor kPlaceholderBackground(0xFF, 0xF8, 0xE1);
const QColor kPlaceholderInk(0x78, 0x35, 0x0F);
const QColor kSlate(0x33, 0x41, 0x55);
const QColor kInk(0x0F, 0x17, 0x2A);
const QColor kRestingBox(0xF8, 0xFA, 0xFC);
const QColor kLiftedBox(0xDB, 0xEA, 0xFE);
const QColor kCardBorder(0xE2, 0xE8, 0xF0);
const QColor kInnerBox(0xFF, 0xFB, 0xEB);
const QColor kInnerBorder(0xFD, 0xE6, 0x8A);
const QColor kDropHereText(0x92, 0x40, 0x0E);
const QColor kCloseBackground(0x0F, 0x17, 0x2A, 0xB8);

// Panel layout spacing, in design pixels.
constexpr double kPanelPadding = 12;
constexpr double kHeadingSize = 13;
constexpr double kHeadingHeight = 18;
constexpr double kHeadingGap = 10;
constexpr double kEntryPadding = 8;
constexpr double kTitleGap = 6;
constexpr double kInnerPadding = 6;
constexpr double kInnerMinHeight = 36;
constexpr double kCloseSize = 18;
constexpr double kBoxTextInset = 6;
// Pointer travel (widget pixels) before a press on a source becomes a drag.
constexpr double kStartDistance = 3;

QFont textFont(double pixelSize, bool heavy) {
    QFont font(QString::fromLatin1(kTextFontFamily));
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
    font.setWeight(heavy ? QFont::Bold : QFont::Normal);
    return font;
}

double titleHeight(bool compact) {
    return dragdrop::boxTextSize(compact) * 1.4;
}

QString oneLine(const std::string& text) {
    QString s = QString::fromStdString(text);
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return s;
}

// `_loadQuestionUiImage`, on a worker thread: the picture file alone when it exists, else
// the first Base64 candidate that decodes to a picture. Any failure gives no picture.
QImage loadQuestionPicture(const dragdrop::PictureCandidates& candidates) {
    try {
        if (candidates.filePath) {
            std::error_code ec;
            if (std::filesystem::is_regular_file(*candidates.filePath, ec)) {
                // Only a file whose bytes look like a picture is read: a crafted document
                // must not pull other local files in.
                const std::optional<Bytes> bytes = readPictureFile(*candidates.filePath);
                return bytes ? decodePicture(*bytes) : QImage();
            }
        }
        for (const std::string& text : candidates.base64Texts) {
            const std::optional<Bytes> bytes = imageBytesFromBase64(text);
            if (!bytes || bytes->empty()) {
                continue;
            }
            QImage image = decodePicture(*bytes);
            if (!image.isNull()) {
                // Drawn often: in the format the painter blits fastest.
                image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                        : QImage::Format_RGB32);
                return image;
            }
        }
    } catch (const std::exception&) {
        // Out of memory on a huge picture: no picture, like any other failure.
    }
    return QImage();
}

// Rounding errors of an inverted transform would make the painter take its scaling path for
// what is a plain copy: values within a hair of a whole number are taken as that number.
QTransform snapped(const QTransform& t) {
    const auto snap = [](double v) {
        const double whole = std::round(v);
        return std::abs(v - whole) < 1e-6 ? whole : v;
    };
    return QTransform(snap(t.m11()), snap(t.m12()), snap(t.m13()), snap(t.m21()), snap(t.m22()),
                      snap(t.m23()), snap(t.m31()), snap(t.m32()), snap(t.m33()));
}

QRectF toQRect(const dragdrop::Rect& r) {
    return QRectF(QPointF(r.left, r.top), QPointF(r.right, r.bottom));
}

} // namespace

DragDropExamQuestion::DragDropExamQuestion(Inputs inputs, QWidget* parent)
    : QWidget(parent), theme_(inputs.theme), argument_(inputs.mapping),
      mapping_(std::move(inputs.mapping)), onChanged_(std::move(inputs.onChanged)) {
    setObjectName(QStringLiteral("dragDropExamQuestion"));
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    adoptQuestion(inputs.question);
    if (question_ != nullptr) {
        startPictureLoad();
    }
    relayout();
}

DragDropExamQuestion::~DragDropExamQuestion() = default;

void DragDropExamQuestion::setArguments(const Question* question, const LabelMap& mapping) {
    bool changed = false;
    if (question != question_) {
        adoptQuestion(question);
        changed = true;
    }
    // A new question object with the same picture source keeps its picture.
    if (question_ != nullptr && (loadGeneration_ == 0 || question_->imagePath != loadedImagePath_ ||
                                 question_->imageData != loadedImageData_)) {
        startPictureLoad();
        changed = true;
    }
    if (!mapEquals(mapping, argument_)) {
        argument_ = mapping;
        mapping_ = mapping;
        changed = true;
    }
    if (changed) {
        relayout();
        update();
    }
}

void DragDropExamQuestion::setScale(double scale) {
    if (!std::isfinite(scale) || scale <= 0 || scale == scale_) {
        return;
    }
    scale_ = scale;
    relayout();
    update();
}

bool DragDropExamQuestion::usesPictureLayout() const {
    return mode_ == Mode::Picture;
}

bool DragDropExamQuestion::showsPlaceholder() const {
    return mode_ == Mode::Placeholder;
}

bool DragDropExamQuestion::isCompact() const {
    return compact_;
}

void DragDropExamQuestion::adoptQuestion(const Question* question) {
    question_ = question;
    usableSources_.clear();
    usableTargets_.clear();
    if (question_ == nullptr) {
        regionPictures_.clear();
        return;
    }
    for (std::size_t i = 0; i < question_->sources.size(); ++i) {
        if (dragdrop::hasUsableLabel(question_->sources[i])) {
            usableSources_.push_back(static_cast<int>(i));
        }
    }
    for (std::size_t i = 0; i < question_->targets.size(); ++i) {
        if (dragdrop::hasUsableLabel(question_->targets[i])) {
            usableTargets_.push_back(static_cast<int>(i));
        }
    }
    // Region pictures already decoded for an unchanged text are kept.
    regionPictures_.resize(question_->sources.size());
    for (std::size_t i = 0; i < question_->sources.size(); ++i) {
        std::string text = dragdrop::regionPictureText(question_->sources[i]).value_or("");
        RegionPicture& slot = regionPictures_[i];
        if (slot.text != text || slot.generation == 0) {
            slot = RegionPicture{std::move(text), QImage(), false, ++regionGeneration_};
        }
    }
}

void DragDropExamQuestion::startPictureLoad() {
    const std::uint64_t generation = ++loadGeneration_;
    picture_ = QImage();
    shownPicture_ = QImage();
    pictureLoading_ = true;
    loadedImagePath_ = question_->imagePath;
    loadedImageData_ = question_->imageData;
    QFuture<QImage> future =
        QtConcurrent::run([candidates = dragdrop::wholePictureCandidates(*question_)] {
            return loadQuestionPicture(candidates);
        });
    whenDecoded(future, this, [this, generation](const QImage& image) {
        if (generation != loadGeneration_) {
            return; // replaced by a newer load
        }
        pictureLoading_ = false;
        picture_ = image;
        shownPicture_ = QImage();
        relayout();
        update();
    });
}

void DragDropExamQuestion::requestRegionPicture(int source) {
    if (source < 0 || static_cast<std::size_t>(source) >= regionPictures_.size()) {
        return;
    }
    RegionPicture& slot = regionPictures_[static_cast<std::size_t>(source)];
    if (slot.requested || text::trimView(slot.text).empty()) {
        return;
    }
    slot.requested = true;
    const std::uint64_t generation = slot.generation;
    whenDecoded(
        decodeUiImageFromBase64(slot.text), this, [this, source, generation](const QImage& image) {
            const auto at = static_cast<std::size_t>(source);
            if (at < regionPictures_.size() && regionPictures_[at].generation == generation) {
                regionPictures_[at].image = image;
                update();
            }
        });
}

// ---- Layout ---------------------------------------------------------------------------

std::optional<IntRect> DragDropExamQuestion::shownCoords(int source) const {
    const std::optional<IntRect> c =
        dragdrop::coords(question_->sources[static_cast<std::size_t>(source)]);
    return c ? std::optional<IntRect>(dragdrop::normalised(*c)) : std::nullopt;
}

DragDropExamQuestion::Box DragDropExamQuestion::makeBox(int source, const std::string& label,
                                                        const QRectF& rect, QString note) {
    Box box;
    box.rect = rect;
    box.source = source;
    box.label = label;
    box.note = std::move(note);
    QString text;
    if (source >= 0) {
        const Json& item = question_->sources[static_cast<std::size_t>(source)];
        const std::optional<IntRect> c = shownCoords(source);
        if (!picture_.isNull() && c && c->hasArea()) {
            box.crop = dragdrop::cropRect(*c, picture_.width(), picture_.height());
        } else {
            requestRegionPicture(source);
        }
        text = oneLine(dragdrop::fallbackText(item));
    } else {
        text = oneLine(label);
    }
    const QFontMetricsF metrics(textFont(dragdrop::boxTextSize(compact_), true));
    box.text =
        metrics.elidedText(text, Qt::ElideRight, std::max(0.0, rect.width() - 2 * kBoxTextInset));
    return box;
}

void DragDropExamQuestion::relayout() {
    const std::string dragged = drag_.active || drag_.pressed ? drag_.label : std::string();
    const int draggedFrom =
        drag_.inTarget >= 0 && static_cast<std::size_t>(drag_.inTarget) < targets_.size()
            ? drag_.inTarget
            : -1;
    // A press on a close control does not outlive the boxes it was made on.
    drag_.pressedClose = -1;
    boxes_.clear();
    targets_.clear();
    pictureArea_ = sourcesPanel_ = targetsPanel_ = QRectF();
    fit_ = 1;
    offset_ = QPointF();

    const double width = std::max(0, this->width()) / scale_;
    const double height = std::max(0, this->height()) / scale_;
    if (question_ == nullptr || usableSources_.empty() || usableTargets_.empty()) {
        mode_ = Mode::Placeholder;
        compact_ = dragdrop::isCompact(width, height);
        const QFontMetricsF metrics(textFont(14, false));
        const QRectF text =
            metrics.boundingRect(QRectF(0, 0, std::max(1.0, width - 32), 1e6),
                                 Qt::TextWordWrap | Qt::AlignLeft, kPlaceholderText);
        placeholderHeight_ = text.height() + 32;
        drag_ = Drag{};
        return;
    }
    compact_ = dragdrop::isCompact(width, height);
    bool everyRect = !picture_.isNull();
    for (const int s : usableSources_) {
        everyRect = everyRect && dragdrop::coords(question_->sources[static_cast<std::size_t>(s)]);
    }
    for (const int t : usableTargets_) {
        everyRect = everyRect && dragdrop::coords(question_->targets[static_cast<std::size_t>(t)]);
    }
    if (everyRect) {
        mode_ = Mode::Picture;
        layoutPicture(width, height);
    } else {
        mode_ = Mode::Panels;
        layoutPanels(width, height);
    }

    // A drag survives a rebuild when its box is still shown where it was grabbed.
    if (!dragged.empty()) {
        drag_.box = -1;
        for (std::size_t i = 0; i < boxes_.size(); ++i) {
            if (boxes_[i].label == dragged && boxes_[i].inTarget == draggedFrom &&
                boxes_[i].source >= 0) {
                drag_.box = static_cast<int>(i);
                break;
            }
        }
        if (drag_.box < 0) {
            drag_ = Drag{};
        } else {
            drag_.hoverTarget = drag_.active ? targetAt(drag_.pointer) : -1;
        }
    } else {
        drag_.box = -1;
        drag_.hoverTarget = -1;
    }
}

void DragDropExamQuestion::layoutPicture(double width, double height) {
    const dragdrop::PictureArea area =
        dragdrop::pictureArea(width, height, picture_.width(), picture_.height());
    pictureScale_ = area.scale;
    fit_ = area.fit;
    offset_ = QPointF(area.left, area.top);
    pictureArea_ = QRectF(0, 0, area.width, area.height);

    const double s = area.scale;
    const auto rectOf = [s](const Json& item) -> std::optional<dragdrop::Rect> {
        const std::optional<IntRect> c = dragdrop::coords(item);
        return c ? std::optional<dragdrop::Rect>(dragdrop::scaledRect(dragdrop::normalised(*c), s))
                 : std::nullopt;
    };
    std::vector<const Json*> targetItems;
    targetItems.reserve(usableTargets_.size());
    for (const int t : usableTargets_) {
        const Json& item = question_->targets[static_cast<std::size_t>(t)];
        targetItems.push_back(&item);
        Target target;
        target.rect = toQRect(*rectOf(item));
        target.label = dragdrop::label(item);
        targets_.push_back(std::move(target));
    }
    for (const int source : usableSources_) {
        const Json& item = question_->sources[static_cast<std::size_t>(source)];
        const dragdrop::Rect own = *rectOf(item);
        const std::string label = dragdrop::label(item);
        const dragdrop::Point at =
            dragdrop::positionForSource(own, label, mapping_, targetItems, rectOf);
        boxes_.push_back(
            makeBox(source, label, QRectF(at.x, at.y, own.width(), own.height()), QString()));
    }
}

void DragDropExamQuestion::layoutPanels(double width, double height) {
    const dragdrop::PanelSizes sizes = dragdrop::panelSizes(width, height, compact_);
    const double heading = kHeadingHeight + kHeadingGap;

    // Sources panel, in its own coordinates.
    std::unordered_map<std::string, int> firstSource;
    std::vector<Box> sourceBoxes;
    double y = kPanelPadding + heading;
    for (const int source : usableSources_) {
        std::string label = dragdrop::label(question_->sources[static_cast<std::size_t>(source)]);
        firstSource.emplace(label, source);
        const auto size = dragdrop::sourceMoveBoxSize(
            picture_.isNull() ? std::nullopt : shownCoords(source), compact_);
        const auto placed = mapping_.find(label);
        QString note = placed == mapping_.end()
                           ? QString()
                           : QStringLiteral("→ ") + QString::fromStdString(placed->second);
        sourceBoxes.push_back(makeBox(
            source, label, QRectF(kPanelPadding, y, size.width, size.height), std::move(note)));
        y += size.height + dragdrop::kEntryGap;
    }
    const double sourcesHeight = y - dragdrop::kEntryGap + kPanelPadding;

    // Targets panel: entries share the column's height, each at least as high as it needs.
    std::unordered_map<std::string, std::vector<const std::string*>> placedOn;
    for (const auto& [source, target] : mapping_) {
        placedOn[target].push_back(&source);
    }
    const double entryWidth = sizes.targetsWidth - 2 * kPanelPadding;
    const double innerWidth = entryWidth - 2 * kEntryPadding;
    const double count = static_cast<double>(usableTargets_.size());
    const double share =
        (sizes.targetsHeight - 2 * kPanelPadding - heading - dragdrop::kEntryGap * (count - 1)) /
        count;
    const QFontMetricsF titleMetrics(textFont(dragdrop::boxTextSize(compact_), true));
    std::vector<Box> placedBoxes;
    y = kPanelPadding + heading;
    for (const int t : usableTargets_) {
        const Json& item = question_->targets[static_cast<std::size_t>(t)];
        Target target;
        target.label = dragdrop::label(item);
        target.title = titleMetrics.elidedText(oneLine(dragdrop::fallbackText(item)),
                                               Qt::ElideRight, std::max(0.0, innerWidth));
        const int index = static_cast<int>(targets_.size());
        const double innerTop = y + kEntryPadding + titleHeight(compact_) + kTitleGap;
        // The placed boxes flow in rows inside the inner box.
        const double rowLeft = kPanelPadding + kEntryPadding + kInnerPadding;
        const double rowRight = kPanelPadding + kEntryPadding + innerWidth - kInnerPadding;
        double x = rowLeft;
        double rowTop = innerTop + kInnerPadding;
        double rowHeight = 0;
        const auto placed = placedOn.find(target.label);
        if (placed != placedOn.end()) {
            for (const std::string* label : placed->second) {
                const auto found = firstSource.find(*label);
                const int source = found == firstSource.end() ? -1 : found->second;
                const auto size = dragdrop::sourceMoveBoxSize(
                    source >= 0 && !picture_.isNull() ? shownCoords(source) : std::nullopt,
                    compact_);
                if (x > rowLeft && x + size.width > rowRight) {
                    x = rowLeft;
                    rowTop += rowHeight + dragdrop::kPlacedGap;
                    rowHeight = 0;
                }
                Box box =
                    makeBox(source, *label, QRectF(x, rowTop, size.width, size.height), QString());
                box.inTarget = index;
                box.close = QRectF(box.rect.right() - kCloseSize - 3, box.rect.top() + 3,
                                   kCloseSize, kCloseSize);
                placedBoxes.push_back(std::move(box));
                x += size.width + dragdrop::kPlacedGap;
                rowHeight = std::max(rowHeight, size.height);
            }
            target.holdsAny = !placed->second.empty();
        }
        const double innerNeeded =
            std::max(kInnerMinHeight, rowTop + rowHeight + kInnerPadding - innerTop);
        const double needed = innerTop - y + innerNeeded + kEntryPadding;
        const double entryHeight = std::max(share, needed);
        target.rect = QRectF(kPanelPadding, y, entryWidth, entryHeight);
        target.inner = QRectF(kPanelPadding + kEntryPadding, innerTop, innerWidth,
                              y + entryHeight - kEntryPadding - innerTop);
        targets_.push_back(std::move(target));
        y += entryHeight + dragdrop::kEntryGap;
    }
    const double targetsHeight =
        std::max(sizes.targetsHeight, y - dragdrop::kEntryGap + kPanelPadding);

    // The flow: side by side when both fit on one line, else stacked; each line centred.
    QPointF sourcesAt;
    QPointF targetsAt;
    double contentHeight = 0;
    if (sizes.sourcesWidth + sizes.gap + sizes.targetsWidth <= width + 1e-9) {
        const double left = (width - sizes.sourcesWidth - sizes.gap - sizes.targetsWidth) / 2;
        sourcesAt = QPointF(left, 0);
        targetsAt = QPointF(left + sizes.sourcesWidth + sizes.gap, 0);
        contentHeight = std::max(sourcesHeight, targetsHeight);
    } else {
        sourcesAt = QPointF((width - sizes.sourcesWidth) / 2, 0);
        targetsAt = QPointF((width - sizes.targetsWidth) / 2, sourcesHeight + sizes.lineGap);
        contentHeight = sourcesHeight + sizes.lineGap + targetsHeight;
    }
    sourcesPanel_ = QRectF(sourcesAt, QSizeF(sizes.sourcesWidth, sourcesHeight));
    targetsPanel_ = QRectF(targetsAt, QSizeF(sizes.targetsWidth, targetsHeight));
    for (Box& box : sourceBoxes) {
        box.rect.translate(sourcesAt);
        boxes_.push_back(std::move(box));
    }
    for (Box& box : placedBoxes) {
        box.rect.translate(targetsAt);
        box.close.translate(targetsAt);
        boxes_.push_back(std::move(box));
    }
    for (Target& target : targets_) {
        target.rect.translate(targetsAt);
        target.inner.translate(targetsAt);
    }
    // Shrunk as a whole, anchored at the top centre, rather than cut off: the canvas has no
    // scroll area of its own.
    fit_ = dragdrop::fitDown(width, contentHeight, width, height);
    offset_ = QPointF((width - width * fit_) / 2, 0);
}

// ---- Geometry ---------------------------------------------------------------------------

QPointF DragDropExamQuestion::toContent(const QPointF& widgetPoint) const {
    const QPointF design = widgetPoint / scale_;
    return fit_ > 0 ? (design - offset_) / fit_ : QPointF(-1e9, -1e9);
}

QRectF DragDropExamQuestion::toWidget(const QRectF& r) const {
    if (r.isNull()) {
        return QRectF();
    }
    return QRectF((offset_ + r.topLeft() * fit_) * scale_, r.size() * fit_ * scale_);
}

int DragDropExamQuestion::targetAt(const QPointF& c) const {
    // Later targets lie over earlier ones.
    for (std::size_t i = targets_.size(); i-- > 0;) {
        if (targets_[i].rect.contains(c)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int DragDropExamQuestion::boxAt(const QPointF& c) const {
    for (std::size_t i = boxes_.size(); i-- > 0;) {
        // A stand-alone label names no source: nothing to drag.
        if (boxes_[i].source >= 0 && boxes_[i].rect.contains(c)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int DragDropExamQuestion::closeAt(const QPointF& c) const {
    for (std::size_t i = boxes_.size(); i-- > 0;) {
        if (!boxes_[i].close.isEmpty() && boxes_[i].close.contains(c)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

QRectF DragDropExamQuestion::sourceRect(const std::string& label) const {
    for (const Box& box : boxes_) {
        if (box.inTarget < 0 && box.label == label) {
            return toWidget(box.rect);
        }
    }
    return QRectF();
}

QRectF DragDropExamQuestion::targetRect(const std::string& label) const {
    for (const Target& target : targets_) {
        if (target.label == label) {
            return toWidget(target.rect);
        }
    }
    return QRectF();
}

QRectF DragDropExamQuestion::placedRect(const std::string& target,
                                        const std::string& source) const {
    for (const Box& box : boxes_) {
        if (box.inTarget >= 0 && box.label == source &&
            targets_[static_cast<std::size_t>(box.inTarget)].label == target) {
            return toWidget(box.rect);
        }
    }
    return QRectF();
}

QRectF DragDropExamQuestion::closeRect(const std::string& target, const std::string& source) const {
    for (const Box& box : boxes_) {
        if (box.inTarget >= 0 && box.label == source &&
            targets_[static_cast<std::size_t>(box.inTarget)].label == target) {
            return toWidget(box.close);
        }
    }
    return QRectF();
}

QString DragDropExamQuestion::noteOf(const std::string& source) const {
    for (const Box& box : boxes_) {
        if (box.inTarget < 0 && box.label == source) {
            return box.note;
        }
    }
    return QString();
}

QRectF DragDropExamQuestion::pictureAreaRect() const {
    return toWidget(pictureArea_);
}

QRectF DragDropExamQuestion::sourcesPanelRect() const {
    return toWidget(sourcesPanel_);
}

QRectF DragDropExamQuestion::targetsPanelRect() const {
    return toWidget(targetsPanel_);
}

std::string DragDropExamQuestion::draggedLabel() const {
    return drag_.active ? drag_.label : std::string();
}

// ---- Events -----------------------------------------------------------------------------

void DragDropExamQuestion::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

void DragDropExamQuestion::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || mode_ == Mode::Placeholder) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPointF at = toContent(event->position());
    drag_ = Drag{};
    if (const int close = closeAt(at); close >= 0) {
        drag_.pressedClose = close;
        event->accept();
        return;
    }
    const int box = boxAt(at);
    if (box < 0) {
        QWidget::mousePressEvent(event);
        return;
    }
    const Box& grabbed = boxes_[static_cast<std::size_t>(box)];
    drag_.pressed = true;
    drag_.box = box;
    drag_.label = grabbed.label;
    drag_.inTarget = grabbed.inTarget;
    drag_.grabOffset = at - grabbed.rect.topLeft();
    drag_.pressAt = event->position();
    drag_.pointer = at;
    event->accept();
}

void DragDropExamQuestion::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = toContent(event->position());
    if (!drag_.pressed) {
        if (mode_ != Mode::Placeholder) {
            setCursor(boxAt(at) >= 0 ? Qt::OpenHandCursor : Qt::ArrowCursor);
        }
        QWidget::mouseMoveEvent(event);
        return;
    }
    if (!drag_.active) {
        if ((event->position() - drag_.pressAt).manhattanLength() < kStartDistance) {
            return;
        }
        drag_.active = true;
        setCursor(Qt::ClosedHandCursor);
    }
    drag_.pointer = at;
    drag_.hoverTarget = targetAt(at);
    update();
    event->accept();
}

void DragDropExamQuestion::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const QPointF at = toContent(event->position());
    const Drag ended = drag_;
    endDrag();
    if (ended.pressedClose >= 0 && closeAt(at) == ended.pressedClose) {
        const std::string source = boxes_[static_cast<std::size_t>(ended.pressedClose)].label;
        changeMapping([&](LabelMap& m) { dragdrop::removeSource(m, source); });
    } else if (ended.active) {
        // Released outside every target: the box goes back, nothing changes.
        if (const int target = targetAt(at); target >= 0) {
            const std::string onto = targets_[static_cast<std::size_t>(target)].label;
            changeMapping([&](LabelMap& m) { dragdrop::placeSource(m, ended.label, onto); });
        }
    }
    event->accept();
}

void DragDropExamQuestion::endDrag() {
    const bool wasActive = drag_.active;
    drag_ = Drag{};
    unsetCursor();
    if (wasActive) {
        update();
    }
}

void DragDropExamQuestion::changeMapping(const std::function<void(LabelMap&)>& change) {
    change(mapping_);
    relayout();
    update();
    // Last: the host may rebuild this widget from inside the call.
    const auto report = onChanged_;
    if (report) {
        try {
            report(LabelMap(mapping_));
        } catch (const std::exception& e) {
            qWarning("Drag-and-drop answer not stored: %s", e.what());
        }
    }
}

// ---- Painting ---------------------------------------------------------------------------

void DragDropExamQuestion::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.scale(scale_, scale_);
    if (mode_ == Mode::Placeholder) {
        paintPlaceholder(p);
        return;
    }
    p.translate(offset_);
    p.scale(fit_, fit_);
    if (mode_ == Mode::Picture) {
        paintPicture(p);
    } else {
        paintPanels(p);
    }
    if (drag_.active && drag_.box >= 0) {
        Box lifted = boxes_[static_cast<std::size_t>(drag_.box)];
        lifted.rect.moveTopLeft(drag_.pointer - drag_.grabOffset);
        lifted.note.clear();
        lifted.close = QRectF();
        paintBox(p, lifted, true, false);
    }
}

void DragDropExamQuestion::paintPlaceholder(QPainter& p) const {
    const double width = std::max(0, this->width()) / scale_;
    const QRectF box(0.5, 0.5, std::max(0.0, width - 1), placeholderHeight_);
    p.setPen(QPen(dragdrop::kTargetColour, 1.5));
    p.setBrush(kPlaceholderBackground);
    p.drawRoundedRect(box, 10, 10);
    p.setPen(kPlaceholderInk);
    p.setFont(textFont(14, false));
    p.drawText(box.adjusted(16, 16, -16, -16), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
               kPlaceholderText);
}

void DragDropExamQuestion::drawCrop(QPainter& p, const QRectF& rect, const IntRect& crop) const {
    // An empty source rectangle would make Qt draw the rest of the picture.
    if (!crop.hasArea() || picture_.isNull()) {
        return;
    }
    const QRectF source(static_cast<double>(crop.left), static_cast<double>(crop.top),
                        static_cast<double>(crop.width()), static_cast<double>(crop.height()));
    if (mode_ == Mode::Picture && !shownPicture_.isNull()) {
        // The picture already shown at the canvas's size: a small, nearly unscaled copy.
        const double kx = shownPicture_.width() / static_cast<double>(picture_.width());
        const double ky = shownPicture_.height() / static_cast<double>(picture_.height());
        p.drawImage(
            rect, shownPicture_,
            QRectF(source.x() * kx, source.y() * ky, source.width() * kx, source.height() * ky));
        return;
    }
    p.drawImage(rect, picture_, source);
}

void DragDropExamQuestion::paintPicture(QPainter& p) {
    // The whole picture is scaled once per size into a copy of the size it has on the
    // device and then blitted unscaled, so a frame of a drag costs no scaling of a large
    // picture. The device transform includes every scale above this widget (a scaled
    // graphics view, a high-density screen).
    const QTransform world = p.worldTransform();
    const QTransform device = p.deviceTransform();
    const QRectF shown = device.mapRect(pictureArea_);
    const QSize deviceSize(static_cast<int>(std::lround(shown.width())),
                           static_cast<int>(std::lround(shown.height())));
    bool invertible = false;
    const QTransform fromDevice = snapped(device.inverted(&invertible) * world);
    if (!invertible || device.isRotating() || deviceSize.isEmpty() ||
        deviceSize.width() > picture_.width() || deviceSize.height() > picture_.height()) {
        shownPicture_ = QImage();
        p.drawImage(pictureArea_, picture_);
    } else {
        if (shownPicture_.size() != deviceSize) {
            shownPicture_ =
                picture_.scaled(deviceSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        p.save();
        p.setWorldTransform(fromDevice);
        p.drawImage(QPointF(std::round(shown.left()), std::round(shown.top())), shownPicture_);
        p.restore();
    }

    const double outline = std::max(3 * pictureScale_, 2.0);
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        const QRectF& r = targets_[i].rect;
        if (drag_.active && drag_.hoverTarget == static_cast<int>(i)) {
            p.fillRect(r, kHoverTint);
        }
        p.setPen(QPen(dragdrop::kTargetColour, outline));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
    }
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        paintBox(p, boxes_[i], false, drag_.active && drag_.box == static_cast<int>(i));
    }
}

void DragDropExamQuestion::paintPanels(QPainter& p) const {
    const QFont heading = textFont(kHeadingSize, true);
    const QFontMetricsF headingMetrics(heading);
    for (const auto& [panel, title] :
         {std::pair{sourcesPanel_, kSourcesHeading}, std::pair{targetsPanel_, kTargetsHeading}}) {
        p.setPen(QPen(kCardBorder, 1));
        p.setBrush(Qt::white);
        p.drawRoundedRect(panel.adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        p.setPen(kSlate);
        p.setFont(heading);
        const QRectF line(panel.left() + kPanelPadding, panel.top() + kPanelPadding,
                          panel.width() - 2 * kPanelPadding, kHeadingHeight);
        p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                   headingMetrics.elidedText(title, Qt::ElideRight, line.width()));
    }
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        paintTargetEntry(p, targets_[i], drag_.active && drag_.hoverTarget == static_cast<int>(i));
    }
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        paintBox(p, boxes_[i], false, drag_.active && drag_.box == static_cast<int>(i));
    }
}

void DragDropExamQuestion::paintTargetEntry(QPainter& p, const Target& target, bool hovered) const {
    p.setPen(QPen(dragdrop::kTargetColour, 2));
    p.setBrush(Qt::white);
    p.drawRoundedRect(target.rect.adjusted(1, 1, -1, -1), 10, 10);
    if (hovered) {
        QPainterPath path;
        path.addRoundedRect(target.rect.adjusted(1, 1, -1, -1), 10, 10);
        p.fillPath(path, kHoverTint);
    }
    p.setPen(kInk);
    p.setFont(textFont(dragdrop::boxTextSize(compact_), true));
    p.drawText(QRectF(target.inner.left(), target.rect.top() + kEntryPadding, target.inner.width(),
                      titleHeight(compact_)),
               Qt::AlignLeft | Qt::AlignVCenter, target.title);
    p.setPen(QPen(kInnerBorder, 1));
    p.setBrush(kInnerBox);
    p.drawRoundedRect(target.inner, 8, 8);
    if (!target.holdsAny) {
        p.setPen(kDropHereText);
        p.setFont(textFont(dragdrop::boxTextSize(compact_), false));
        p.drawText(target.inner, Qt::AlignCenter, kDropHere);
    }
}

void DragDropExamQuestion::paintBox(QPainter& p, const Box& box, bool lifted, bool faded) const {
    p.save();
    if (faded) {
        p.setOpacity(0.25);
    }
    const QRectF& r = box.rect;
    if (lifted) {
        // A soft shadow: two translucent layers below and around the box.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(15, 23, 42, 22));
        p.drawRoundedRect(r.adjusted(-3, 0, 3, 7), 6, 6);
        p.setBrush(QColor(15, 23, 42, 34));
        p.drawRoundedRect(r.adjusted(-1, 1, 1, 4), 4, 4);
    }
    p.fillRect(r, lifted ? kLiftedBox : kRestingBox);
    const QImage* regionPicture = nullptr;
    if (!box.crop && box.source >= 0) {
        const QImage& image = regionPictures_[static_cast<std::size_t>(box.source)].image;
        regionPicture = image.isNull() ? nullptr : &image;
    }
    if (box.crop) {
        drawCrop(p, r, *box.crop);
    } else if (regionPicture != nullptr) {
        p.drawImage(r, *regionPicture);
    } else {
        p.setPen(kInk);
        p.setFont(textFont(dragdrop::boxTextSize(compact_), true));
        p.drawText(r.adjusted(kBoxTextInset, 0, -kBoxTextInset, 0), Qt::AlignCenter, box.text);
    }
    p.setPen(QPen(kSlate, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
    if (!box.note.isEmpty()) {
        const QFont small = textFont(11, true);
        const QFontMetricsF metrics(small);
        const double w = metrics.horizontalAdvance(box.note) + 8;
        const double h = metrics.height() + 2;
        const QRectF pill(r.right() - w - 3, r.bottom() - h - 3, w, h);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 225));
        p.drawRoundedRect(pill, 4, 4);
        p.setPen(kSlate);
        p.setFont(small);
        p.drawText(pill, Qt::AlignCenter, box.note);
    }
    if (!box.close.isEmpty()) {
        p.setPen(Qt::NoPen);
        p.setBrush(kCloseBackground);
        p.drawRoundedRect(box.close, 4, 4);
        p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
        const QRectF cross = box.close.adjusted(5, 5, -5, -5);
        p.drawLine(cross.topLeft(), cross.bottomRight());
        p.drawLine(cross.topRight(), cross.bottomLeft());
    }
    p.restore();
}

} // namespace orvanta
