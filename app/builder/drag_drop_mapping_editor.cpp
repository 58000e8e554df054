/*
 * Builds a two-column editor for a mapping from source labels to target labels. The left column
 * holds one draggable box per listed source, and the right column holds one entry per listed
 * target, with chips for the sources mapped onto it. rebuild() recomputes the listed regions from
 * the stored JSON lists and reuses the existing widgets by position, growing or trimming them, so
 * it runs after every region or mapping change. A drag goes from MapBox's mouse handlers into
 * beginDrag, dragTo and endDrag on the editor, which show a floating copy, highlight the target
 * under the pointer and, on drop, edit the mapping through changeMapping. changeMapping edits
 * mapping_, rebuilds, then hands a copy to onChanged_.
 */
#include "app/builder/drag_drop_mapping_editor.h"

#include "app/dragdrop/drag_drop_regions.h"
#include "app/dragdrop/region_colours.h"
#include "app/ui/buttons.h"
#include "app/ui/elided_label.h"
#include "app/ui/flow_layout.h"
#include "app/ui/icons.h"
#include "app/ui/press_drag.h"
#include "app/ui/theme.h"
#include "app/ui/wrapping_label.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

namespace orvanta {
namespace {

// Shown in place of the whole frame whenever either list has no labelled region.
const QString kEmptyText =
    QStringLiteral("Create source and target blocks first, then drag sources onto targets to "
                   "save the correct mapping.");
const QString kHeading = QStringLiteral("Correct Answer Mapping - drag sources onto target boxes");
const QString kDropHint = QStringLiteral("Drop source here");
// Joins a source box's own text to its target's text, e.g. "Dog" mapped to a target shown as "Box
// 1" reads "Dog → Box 1".
const QString kArrow = QStringLiteral(" \u2192 ");

// The same blue and amber as the regions on the picture, whatever the theme.
const QColor kRestingBox(0xEF, 0xF6, 0xFF);
// Fill of the copy that follows the pointer, a shade darker than the resting box fill.
const QColor kFloatingBox(0xDB, 0xEA, 0xFE);
// Fill of the target entry currently under the pointer during a drag.
const QColor kHoverYellow(0xFE, 0xF9, 0xC3);
// Fill of a chip whose source is listed.
const QColor kChip(0xFE, 0xF3, 0xC7);
// Text colour of a source box unless it is broken, when the error colour replaces it.
const QColor kInk(0x0F, 0x17, 0x2A);

// Horizontal spacing between the source column and the target column.
constexpr int kColumnGap = 12;
// Vertical spacing between entries within one column.
constexpr int kEntryGap = 8;
// Used for both the horizontal and the vertical gap of the chip FlowLayout.
constexpr int kChipGap = 6;
// Lower bound on a target entry's height, including when it shows only the drop hint.
constexpr int kTargetMinHeight = 54;
// Inner space between a source box's border and its text on the left and right; it also sets the
// box height, as font line height plus twice this.
constexpr double kBoxPadding = 10;
// Opacity of a resting source box while its copy is being dragged.
constexpr double kFadedOpacity = 0.35;
// Pointer travel (pixels) before a press on a source becomes a drag.
constexpr double kStartDistance = 3;

// Returns a bold copy; the font passed in is left as it was.
QFont heavyFont(const QFont& base) {
    QFont font = base;
    font.setWeight(QFont::Bold);
    return font;
}

// A listed region: its label, and the name it shows in its place when it has one.
struct Listed {
    std::string label;
    std::string name;
    // Name when it is non-empty, otherwise the label.
    QString shown() const { return QString::fromStdString(name.empty() ? label : name); }
};

// Only items whose label is not empty are listed; a label of spaces counts.
std::vector<Listed> listedRegions(const std::vector<Json>& items) {
    // Keeps the input order, so index i of the result is the i-th labelled item, not the i-th
    // item; rebuild relies on this to pair listed regions with widgets by position.
    std::vector<Listed> listed;
    for (const Json& item : items) {
        std::string label = dragdrop::label(item);
        if (!label.empty()) {
            listed.push_back({std::move(label), dragdrop::regionName(item)});
        }
    }
    return listed;
}

// The first listed region with `label`, or nullptr: lookups by label take the first.
const Listed* findListed(const std::vector<Listed>& listed, const std::string& label) {
    const auto it = std::find_if(listed.begin(), listed.end(),
                                 [&](const Listed& l) { return l.label == label; });
    // The pointer points into `listed` and is valid only while that vector lives and is unchanged.
    return it == listed.end() ? nullptr : &*it;
}

// Tooltip for a label that no listed region carries, e.g. label "t9" gives "No region t9".
QString missingRegionText(const std::string& label) {
    return QStringLiteral("No region %1").arg(QString::fromStdString(label));
}

// What a mapped region shows: its name, or its label; a label that no listed region
// carries shows as it is, marked broken with the reason.
struct Shown {
    QString text;
    QString toolTip; // the label behind a name, or what is missing
    bool broken = false;
};

// Example: with a listed region {label "t1", name "Box"}, label "t1" gives text "Box", tooltip
// "t1" and not broken; a listed region without a name gives its label and an empty tooltip; label
// "t9", not listed, gives text "t9", tooltip "No region t9" and broken.
Shown shownRegion(const std::vector<Listed>& listed, const std::string& label) {
    const Listed* region = findListed(listed, label);
    if (region == nullptr) {
        return {QString::fromStdString(label), missingRegionText(label), true};
    }
    return {region->shown(), region->name.empty() ? QString() : QString::fromStdString(label),
            false};
}

} // namespace

// `_mapBox`: the box that stands for a source, resting in the list or following the
// pointer as the lifted copy.
class MapBox final : public QWidget {
public:
    // A floating box lets mouse events pass through to what lies beneath. Moves during a drag keep
    // arriving at the resting box that took the press, through Qt's implicit mouse grab, so only
    // resting boxes get a cursor, an object name and gesture handling.
    MapBox(DragDropMappingEditor* editor, bool floating, QWidget* parent)
        : QWidget(parent), editor_(editor), floating_(floating) {
        setFont(heavyFont(font()));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Height is the font line height plus padding above and below, e.g. an 18 px line gives 38
        // px; width follows the layout.
        setFixedHeight(static_cast<int>(QFontMetricsF(font()).height() + 2 * kBoxPadding));
        if (floating_) {
            setAttribute(Qt::WA_TransparentForMouseEvents);
        } else {
            setObjectName(QStringLiteral("mappingSourceBox"));
            setCursor(Qt::OpenHandCursor);
        }
    }

    // The label is always stored, but a repaint happens only when the visible text changes.
    void setContent(std::string label, QString text) {
        label_ = std::move(label);
        if (text != text_) {
            text_ = std::move(text);
            update();
        }
    }
    const std::string& label() const { return label_; }
    const QString& text() const { return text_; }
    // Drawn in the error colour: its mapping names a target that is not listed.
    void setBroken(std::optional<QColor> error) {
        // Optional comparison: two empties are equal, and two colours are equal only if the
        // colours match, so switching between error colours also repaints.
        if (error != broken_) {
            broken_ = error;
            update();
        }
    }
    std::optional<QColor> broken() const { return broken_; }
    void setFaded(bool faded) {
        if (faded != faded_) {
            faded_ = faded;
            update();
        }
    }

    // A width hint of 160 with a minimum of 0 lets the column shrink the box; paintEvent then
    // elides the text instead of widening the column.
    QSize sizeHint() const override { return {160, height()}; }
    QSize minimumSizeHint() const override { return {0, height()}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (faded_) {
            p.setOpacity(kFadedOpacity);
        }
        // Inset by one pixel so the 1.5 or 2 px pen stays inside the widget.
        QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        if (floating_) {
            // The floating copy's box is drawn slightly smaller, with a faint translucent rounded
            // rectangle offset below it as a shadow, drawn first so the box covers its top.
            box.adjust(2, 0, -2, -4);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(15, 23, 42, 26));
            p.drawRoundedRect(box.adjusted(-2, 1, 2, 4), 10, 10);
        }
        // Broken boxes get the error colour at 2 px; other boxes get the shared source colour at
        // 1.5 px, the same blue as the regions on the picture.
        p.setPen(QPen(broken_.value_or(dragdrop::kSourceColour), broken_ ? 2 : 1.5));
        p.setBrush(floating_ ? kFloatingBox : kRestingBox);
        p.drawRoundedRect(box, 8, 8);
        p.setPen(broken_.value_or(kInk));
        const QRectF line = box.adjusted(kBoxPadding, 0, -kBoxPadding, 0);
        // The text is elided at the right to the width between the paddings, so a long "source →
        // target" line ends in an ellipsis.
        p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(font()).elidedText(text_, Qt::ElideRight, line.width()));
    }

    void mousePressEvent(QMouseEvent* event) override {
        // Only a left press on a resting box can start a drag; anything else goes to QWidget.
        if (floating_ || event->button() != Qt::LeftButton) {
            QWidget::mousePressEvent(event);
            return;
        }
        // Only the press position is recorded here; the drag starts later, once the pointer has
        // travelled kStartDistance pixels.
        gesture_.press(event->position());
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        // Ignored means no press is pending, so the event goes to QWidget. Started comes on the
        // first move past the threshold: the editor gets the press point as the grab offset, and
        // execution falls through to dragTo so the copy is placed at once, not on the next move.
        switch (gesture_.move(event->position())) {
        case PressDrag::Move::Ignored:
            QWidget::mouseMoveEvent(event);
            return;
        case PressDrag::Move::Started:
            editor_->beginDrag(this, gesture_.pressedAt());
            break;
        case PressDrag::Move::Moved:
            break;
        }
        // Converted into editor coordinates, the space that both targetAt and the floating copy's
        // move use. Example: pressed at (20, 10) in the box, with the pointer at (300, 150) in the
        // editor, the copy's top-left lands at (280, 140).
        editor_->dragTo(mapTo(editor_, event->position()));
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        // A release without a pending left press is passed on untouched.
        if (!gesture_.isPressed() || event->button() != Qt::LeftButton) {
            QWidget::mouseReleaseEvent(event);
            return;
        }
        // Only when release() returns true does the drop reach the editor; otherwise the press
        // ends with no mapping change.
        if (gesture_.release()) {
            editor_->endDrag(mapTo(editor_, event->position()));
        }
    }

private:
    DragDropMappingEditor* editor_;
    bool floating_;
    bool faded_ = false;
    std::optional<QColor> broken_;
    std::string label_;
    QString text_;
    // Gesture state for this box, with the start threshold given at construction.
    PressDrag gesture_{kStartDistance};
};

// A source mapped onto a target, with its delete control. One whose source is not
// listed is drawn in the theme's error colours.
class MappingChip final : public QWidget {
public:
    // The delete button calls onRemove. A broken chip also gets the theme's on-error-container
    // text colour, so its text stays readable on the error-container fill drawn in paintEvent.
    MappingChip(const Theme& theme, const Shown& shown, std::function<void()> onRemove,
                QWidget* parent)
        : QWidget(parent), theme_(theme), broken_(shown.broken) {
        setObjectName(QStringLiteral("mappingChip"));
        setToolTip(shown.toolTip);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(8, 2, 2, 2);
        layout->setSpacing(2);
        text_ = new ElidedLabel(shown.text, this);
        text_->setObjectName(QStringLiteral("mappingChipText"));
        text_->setFont(heavyFont(text_->font()));
        if (broken_) {
            QPalette palette = text_->palette();
            palette.setColor(QPalette::WindowText, toQColor(theme_.scheme().onErrorContainer));
            text_->setPalette(palette);
        }
        layout->addWidget(text_);
        auto* remove = new IconButton(glyphText(glyph::kClose), QStringLiteral("Delete"), this);
        remove->setObjectName(QStringLiteral("deleteMappingChip"));
        // The chip is the connection context, so the connection ends when the chip is destroyed.
        QObject::connect(remove, &QAbstractButton::clicked, this, std::move(onRemove));
        layout->addWidget(remove);
    }

protected:
    // A normal chip is a flat kChip rectangle. A broken one is filled with the error colour and
    // then the error-container colour inset by 2 px, leaving a 2 px error border.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        if (!broken_) {
            p.fillRect(rect(), kChip);
            return;
        }
        // A plain 2-pixel frame: the error colour shows exactly, without blending.
        p.fillRect(rect(), toQColor(theme_.scheme().error));
        p.fillRect(rect().adjusted(2, 2, -2, -2), toQColor(theme_.scheme().errorContainer));
    }

private:
    // Held by reference: the theme must outlive the chip.
    const Theme& theme_;
    bool broken_;
    ElidedLabel* text_;
};

// One target: its name or label, and the chips of the sources mapped onto it.
class MappingTargetEntry final : public QWidget {
public:
    // Compared field by field, so setContent can tell whether anything shown has changed and keep
    // the chip widgets when nothing has.
    struct Chip {
        std::string source;
        Shown shown;
        bool operator==(const Chip& other) const {
            return source == other.source && shown.text == other.shown.text &&
                   shown.toolTip == other.shown.toolTip && shown.broken == other.shown.broken;
        }
    };

    // Stacks the title, a chip area laid out by FlowLayout, and the "Drop source here" hint.
    // onRemove gets the source label of the chip whose delete button was clicked.
    MappingTargetEntry(const Theme& theme, std::function<void(const std::string&)> onRemove,
                       QWidget* parent)
        : QWidget(parent), theme_(theme), onRemove_(std::move(onRemove)) {
        setObjectName(QStringLiteral("mappingTargetBox"));
        setMinimumHeight(kTargetMinHeight);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(10, 8, 10, 8);
        layout->setSpacing(6);
        title_ = new ElidedLabel(QString(), this);
        title_->setObjectName(QStringLiteral("mappingTargetTitle"));
        title_->setFont(heavyFont(title_->font()));
        layout->addWidget(title_);
        chipArea_ = new QWidget(this);
        chips_ = new FlowLayout(kChipGap, kChipGap, chipArea_);
        chips_->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(chipArea_);
        dropHint_ = new QLabel(kDropHint, this);
        dropHint_->setObjectName(QStringLiteral("mappingDropHint"));
        layout->addWidget(dropHint_);
    }

    const std::string& label() const { return label_; }

    // The title and tooltip are refreshed on every call. Chip widgets are recreated only when the
    // chip list differs from the last one, so calling again with equal chips keeps the same
    // widgets.
    void setContent(const Listed& target, const std::vector<Chip>& chips) {
        label_ = target.label;
        title_->setText(target.shown());
        setToolTip(target.name.empty() ? QString() : QString::fromStdString(target.label));
        if (chips != chipContent_) {
            for (QWidget* chip : chipWidgets_) {
                // The chip's own button may be the one being clicked: it goes once the
                // click is over.
                chip->hide();
                chip->deleteLater();
            }
            // chipWidgets_ and chipContent_ are rebuilt together and stay index-aligned; chip()
            // depends on that.
            chipWidgets_.clear();
            chipContent_ = chips;
            for (const Chip& chip : chips) {
                // The source label is captured by value, so the callback does not depend on
                // `chips` after this call.
                auto* widget = new MappingChip(
                    theme_, chip.shown, [this, source = chip.source] { onRemove_(source); },
                    chipArea_);
                chips_->addWidget(widget);
                widget->show();
                chipWidgets_.push_back(widget);
            }
        }
        // Exactly one of the chip area and the drop hint is visible: chips when there are any, the
        // hint otherwise.
        chipArea_->setVisible(!chips.empty());
        dropHint_->setVisible(chips.empty());
    }

    void setHovered(bool hovered) {
        if (hovered != hovered_) {
            hovered_ = hovered;
            update();
        }
    }

    // Returns source labels, not the displayed texts, in the order the chips were given.
    QStringList chipTexts() const {
        QStringList texts;
        for (const Chip& chip : chipContent_) {
            texts.push_back(QString::fromStdString(chip.source));
        }
        return texts;
    }
    // Uses isHidden rather than isVisible, so the answer does not depend on whether the editor
    // itself is on screen.
    bool showsDropHint() const { return !dropHint_->isHidden(); }
    // Finds the first chip with that source; the same index in chipWidgets_ gives its widget, or
    // nullptr when there is none.
    QWidget* chip(const std::string& source) const {
        for (std::size_t i = 0; i < chipContent_.size(); ++i) {
            if (chipContent_[i].source == source) {
                return chipWidgets_[i];
            }
        }
        return nullptr;
    }
    QAbstractButton* deleteButton(const std::string& source) const {
        const QWidget* found = chip(source);
        return found != nullptr
                   ? found->findChild<QAbstractButton*>(QStringLiteral("deleteMappingChip"))
                   : nullptr;
    }

protected:
    // A 2 px border in the shared target colour, with a yellow fill while a drag hovers over it
    // and white otherwise.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(dragdrop::kTargetColour, 2));
        p.setBrush(hovered_ ? kHoverYellow : QColor(Qt::white));
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
    }

private:
    const Theme& theme_;
    std::function<void(const std::string&)> onRemove_;
    std::string label_;
    ElidedLabel* title_;
    QWidget* chipArea_;
    FlowLayout* chips_;
    QLabel* dropHint_;
    std::vector<Chip> chipContent_;
    std::vector<QWidget*> chipWidgets_;
    bool hovered_ = false;
};

namespace {

// The rounded, lightly bordered box around the two columns.
class OutlinedFrame final : public QWidget {
public:
    OutlinedFrame(const Theme& theme, QWidget* parent) : QWidget(parent), theme_(theme) {}

protected:
    // Offsetting by half a pixel puts the 1 px antialiased line on pixel centres.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(toQColor(theme_.scheme().outlineVariant), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    }

private:
    const Theme& theme_;
};

} // namespace

// Builds the empty-state text and the outlined frame with its heading and two columns, then calls
// rebuild to fill them from the inputs.
DragDropMappingEditor::DragDropMappingEditor(Inputs inputs, QWidget* parent)
    : QWidget(parent), theme_(inputs.theme), sources_(std::move(inputs.sources)),
      targets_(std::move(inputs.targets)), mapping_(std::move(inputs.mapping)),
      onChanged_(std::move(inputs.onChanged)) {
    setObjectName(QStringLiteral("dragDropMappingEditor"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    emptyText_ = new WrappingLabel(kEmptyText, this);
    emptyText_->setObjectName(QStringLiteral("mappingEditorEmpty"));
    layout->addWidget(emptyText_);

    frame_ = new OutlinedFrame(theme_, this);
    auto* frameLayout = new QVBoxLayout(frame_);
    frameLayout->setContentsMargins(12, 12, 12, 12);
    frameLayout->setSpacing(10);
    auto* heading = new WrappingLabel(kHeading, frame_);
    heading->setFont(heavyFont(heading->font()));
    frameLayout->addWidget(heading);
    auto* columns = new QHBoxLayout();
    columns->setSpacing(kColumnGap);
    // Both columns are set up the same way. Each ends in a stretch, and rebuild inserts entries
    // before it, so they stack at the top.
    for (QWidget** column : {&sourceColumn_, &targetColumn_}) {
        *column = new QWidget(frame_);
        auto* entries = new QVBoxLayout(*column);
        entries->setContentsMargins(0, 0, 0, 0);
        entries->setSpacing(kEntryGap);
        entries->addStretch(1);
        columns->addWidget(*column, 1);
    }
    frameLayout->addLayout(columns);
    layout->addWidget(frame_);
    // The first fill; it also chooses between the empty text and the frame.
    rebuild();
}

DragDropMappingEditor::~DragDropMappingEditor() = default;

// The mapping is kept as it is; entries that now name vanished labels are shown as broken on the
// next rebuild.
void DragDropMappingEditor::setRegions(std::vector<Json> sources, std::vector<Json> targets) {
    sources_ = std::move(sources);
    targets_ = std::move(targets);
    rebuild();
}

// Widgets are matched to listed regions by position: box i always shows listed source i and entry
// i shows listed target i. Surplus widgets are removed from the end, missing ones are appended,
// and each one gets fresh content.
void DragDropMappingEditor::rebuild() {
    const std::vector<Listed> sources = listedRegions(sources_);
    const std::vector<Listed> targets = listedRegions(targets_);
    // Empty when either side has no labelled region. The frame is then hidden, which also makes
    // targetAt return -1.
    const bool empty = sources.empty() || targets.empty();
    emptyText_->setVisible(empty);
    frame_->setVisible(!empty);

    // A box that goes away takes its drag with it.
    if (dragged_ != nullptr) {
        // This runs before the trim below, while the dragged box is still in sourceBoxes_. Because
        // boxes are reused by position, the drag survives only if the same position still holds
        // the same label. For example, if the dragged box 2 showed "b" and a new source is listed
        // before it, box 2 now shows another label, so the drag is cancelled.
        const auto at = std::find(sourceBoxes_.begin(), sourceBoxes_.end(), dragged_);
        const std::size_t index = static_cast<std::size_t>(at - sourceBoxes_.begin());
        if (empty || index >= sources.size() || sources[index].label != dragged_->label()) {
            cancelDrag();
        }
    }

    const QColor error = toQColor(theme_.scheme().error);
    auto* sourceLayout = static_cast<QVBoxLayout*>(sourceColumn_->layout());
    // Surplus boxes are hidden at once and deleted later from the event loop, so a box whose own
    // handler led here is not destroyed under it.
    while (sourceBoxes_.size() > sources.size()) {
        sourceBoxes_.back()->hide();
        sourceBoxes_.back()->deleteLater();
        sourceBoxes_.pop_back();
    }
    for (std::size_t i = 0; i < sources.size(); ++i) {
        // The vector grows by one each time, so i equals its size exactly when box i is missing.
        // Inserting at index i places the box ahead of the stretch.
        if (i == sourceBoxes_.size()) {
            auto* box = new MapBox(this, false, sourceColumn_);
            sourceLayout->insertWidget(static_cast<int>(i), box);
            sourceBoxes_.push_back(box);
        }
        // Two listed sources with the same label each get a box, and both show the same mapping.
        const Listed& source = sources[i];
        QString text = source.shown();
        QString toolTip = source.name.empty() ? QString() : QString::fromStdString(source.label);
        bool broken = false;
        // Example: a source labelled "s1" and named "Dog", mapped to "t9" with no listed target
        // "t9", reads "Dog → t9". It is drawn in the error colour, with the tooltip "No region t9"
        // replacing the "s1" tooltip. A source with no mapping shows only its own text.
        const auto entry = mapping_.find(source.label);
        if (entry != mapping_.end()) {
            const Shown target = shownRegion(targets, entry->second);
            text += kArrow + target.text;
            if (target.broken) {
                broken = true;
                toolTip = target.toolTip;
            }
        }
        sourceBoxes_[i]->setContent(source.label, text);
        sourceBoxes_[i]->setToolTip(toolTip);
        sourceBoxes_[i]->setBroken(broken ? std::optional<QColor>(error) : std::nullopt);
    }

    auto* targetLayout = static_cast<QVBoxLayout*>(targetColumn_->layout());
    while (targetEntries_.size() > targets.size()) {
        targetEntries_.back()->hide();
        targetEntries_.back()->deleteLater();
        targetEntries_.pop_back();
    }
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (i == targetEntries_.size()) {
            auto* entry = new MappingTargetEntry(
                theme_,
                [this](const std::string& source) {
                    // Removes the given source's mapping through changeMapping, so the widgets are
                    // rebuilt and onChanged_ fires. The by-reference capture is fine because
                    // change runs before changeMapping returns.
                    changeMapping([&](LabelMap& m) { dragdrop::removeSource(m, source); });
                },
                targetColumn_);
            targetLayout->insertWidget(static_cast<int>(i), entry);
            targetEntries_.push_back(entry);
        }
        std::vector<MappingTargetEntry::Chip> placed;
        // Chips follow mapping_'s iteration order. A mapping whose source is not listed shows here
        // as a broken chip that can still be deleted; one whose target is not listed gets no chip.
        for (const auto& [source, target] : mapping_) {
            if (target == targets[i].label) {
                placed.push_back({source, shownRegion(sources, source)});
            }
        }
        targetEntries_[i]->setContent(targets[i], placed);
    }
}

// The order is: apply the change, rebuild, then notify. The callback gets its own copy, so later
// edits to mapping_ do not alter what it was handed. An exception from any step ends the sequence
// without reaching the caller.
void DragDropMappingEditor::changeMapping(const std::function<void(LabelMap&)>& change) {
    try {
        change(mapping_);
        rebuild();
        if (onChanged_) {
            const LabelMap copy = mapping_;
            onChanged_(copy);
        }
    } catch (const std::exception&) {
        // Nothing leaves an event handler; the editor shows what it holds.
    }
}

// Any earlier drag is cancelled first, so at most one floating copy exists. The copy is a child of
// the editor itself, not of a column, so it can move over both columns. It is raised above its
// siblings and takes the box's size, label, text and error state.
void DragDropMappingEditor::beginDrag(MapBox* box, QPointF grabOffset) {
    cancelDrag();
    dragged_ = box;
    grabOffset_ = grabOffset;
    box->setFaded(true);
    floating_ = new MapBox(this, true, this);
    floating_->setObjectName(QStringLiteral("mappingFloatingBox"));
    floating_->setContent(box->label(), box->text());
    floating_->setBroken(box->broken());
    floating_->setFixedSize(box->size());
    floating_->raise();
    floating_->show();
}

void DragDropMappingEditor::dragTo(QPointF at) {
    if (floating_ == nullptr) {
        return;
    }
    // Subtracting the grab offset keeps the point where the box was pressed under the pointer.
    floating_->move((at - grabOffset_).toPoint());
    // A pointer outside every target gives -1, which clears all highlights.
    setHovered(targetAt(at));
}

// The source label and target index are read before cancelDrag, which clears dragged_ and deletes
// the copy. A drop outside every target changes nothing.
void DragDropMappingEditor::endDrag(QPointF at) {
    if (dragged_ == nullptr) {
        return;
    }
    const std::string source = dragged_->label();
    const int target = targetAt(at);
    cancelDrag();
    if (target < 0) {
        return;
    }
    // The target label comes from the entry itself, the one the pointer was over when it was read.
    const std::string targetLabel = targetEntries_[static_cast<std::size_t>(target)]->label();
    changeMapping([&](LabelMap& m) { dragdrop::placeSource(m, source, targetLabel); });
}

// With no drag in progress, this only clears the target highlights.
void DragDropMappingEditor::cancelDrag() {
    if (dragged_ != nullptr) {
        dragged_->setFaded(false);
        dragged_ = nullptr;
    }
    if (floating_ != nullptr) {
        delete floating_;
        floating_ = nullptr;
    }
    setHovered(-1);
}

// Returns the index of the first target entry whose rectangle, mapped into editor coordinates,
// contains the point, or -1 when none does or the frame is hidden.
int DragDropMappingEditor::targetAt(QPointF at) const {
    if (frame_->isHidden()) {
        return -1;
    }
    for (std::size_t i = 0; i < targetEntries_.size(); ++i) {
        const MappingTargetEntry* entry = targetEntries_[i];
        const QRectF area(entry->mapTo(this, QPoint(0, 0)), entry->size());
        if (area.contains(at)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Highlights only the entry at that index. Passing -1 or an out-of-range index clears every
// highlight.
void DragDropMappingEditor::setHovered(int target) {
    for (std::size_t i = 0; i < targetEntries_.size(); ++i) {
        targetEntries_[i]->setHovered(static_cast<int>(i) == target);
    }
}

QWidget* DragDropMappingEditor::floatingBox() const {
    return floating_;
}

bool DragDropMappingEditor::showsEmptyText() const {
    return !emptyText_->isHidden();
}

// Returns the first box with that label when labels repeat, or nullptr when none matches.
QWidget* DragDropMappingEditor::sourceBox(const std::string& label) const {
    for (MapBox* box : sourceBoxes_) {
        if (box->label() == label) {
            return box;
        }
    }
    return nullptr;
}

QWidget* DragDropMappingEditor::targetBox(const std::string& label) const {
    for (MappingTargetEntry* entry : targetEntries_) {
        if (entry->label() == label) {
            return entry;
        }
    }
    return nullptr;
}

// Returns an empty string when no box carries the label.
QString DragDropMappingEditor::sourceText(const std::string& label) const {
    for (const MapBox* box : sourceBoxes_) {
        if (box->label() == label) {
            return box->text();
        }
    }
    return {};
}

// An empty list can mean either an unknown target or a target with no chips.
QStringList DragDropMappingEditor::chipsOf(const std::string& target) const {
    for (const MappingTargetEntry* entry : targetEntries_) {
        if (entry->label() == target) {
            return entry->chipTexts();
        }
    }
    return {};
}

// Returns false for an unknown target.
bool DragDropMappingEditor::showsDropHint(const std::string& target) const {
    for (const MappingTargetEntry* entry : targetEntries_) {
        if (entry->label() == target) {
            return entry->showsDropHint();
        }
    }
    return false;
}

// Looks only in the first entry with that target label; returns nullptr when the target or the
// source chip is missing.
QWidget* DragDropMappingEditor::chip(const std::string& target, const std::string& source) const {
    for (const MappingTargetEntry* entry : targetEntries_) {
        if (entry->label() == target) {
            return entry->chip(source);
        }
    }
    return nullptr;
}

// Returns nullptr when the target, the chip or its delete button is not found.
QAbstractButton* DragDropMappingEditor::chipDeleteButton(const std::string& target,
                                                         const std::string& source) const {
    for (const MappingTargetEntry* entry : targetEntries_) {
        if (entry->label() == target) {
            return entry->deleteButton(source);
        }
    }
    return nullptr;
}

} // namespace orvanta
