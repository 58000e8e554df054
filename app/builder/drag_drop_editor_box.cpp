/*
 * Edits the regions of a drag-and-drop question over its picture: the author loads a picture, then
 * draws, selects, moves, resizes, renames and deletes source and target rectangles.
 * DragDropEditorBox holds the state (picture path and data, the decoded image, the source and
 * target lists as JSON items, the drawing mode and the selected region), and RegionPictureArea and
 * the two RegionList widgets read that state directly and call back into the box to change it. A
 * change to the lists is followed by rebuild, which refreshes every view from the state, and then
 * usually by notify, which passes copies of the lists to onChanged. The picture is decoded on a
 * worker, and a load counter lets only the latest load replace the image.
 */
#include "app/builder/drag_drop_editor_box.h"

#include "app/builder/picture_field.h"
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
#include "app/ui/held_keys.h"
#include "app/ui/icons.h"
#include "app/ui/press_drag.h"
#include "app/ui/segmented_selector.h"
#include "app/ui/state_layer.h"
#include "app/ui/theme.h"
#include "app/ui/wrapping_label.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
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

// Texts the editor shows: kNoneYet fills a region list that has no rows, and kNamePlaceholder is
// both a name field's placeholder and its accessible name.
const QString kLoadButton = QStringLiteral("Load drag/drop image");
const QString kNoImage = QStringLiteral("No image selected");
const QString kHint =
    QStringLiteral("Load an image, then drag on the image to draw source and target rectangles.");
const QString kNoneYet = QStringLiteral("None yet");
const QString kNamePlaceholder = QStringLiteral("Name");

// Like the region colours, these are fixed: they are drawn over the author's picture.
const QColor kTagBackground(0x11, 0x18, 0x27, 0xE6);
// Fills the picture's rectangle before the image is drawn, so transparent parts of the picture
// show over this colour.
const QColor kAreaBackground(0xF1, 0xF5, 0xF9);

// Margin around the box's contents and the gap between the Sources and Targets lists.
constexpr int kPadding = 12;
constexpr double kStroke = 2.5;
// A region's label tag starts this far inside the rectangle's top-left corner; kTagSize is the tag
// font's pixel size.
constexpr double kTagInset = 4;
constexpr double kTagSize = 13;
// Pointer travel (pixels) before a press on the picture becomes a drawing drag.
constexpr double kStartDistance = 2;
// The selected region's handles as drawn, and the square a press on one may land in.
constexpr double kHandleSize = 8;
// The hit square (12) is wider than the drawn handle (8).
constexpr double kHandleHit = 12;

// The text a value shows as in the region lists: texts as they are, lists as their
// entries separated by ", " in brackets, nothing as "null".
std::string textForm(const Json& value) {
    // Arrays recurse entry by entry: an array of two entries a and b becomes "[" + a + ", " + b +
    // "]", and an empty array becomes "[]".
    if (value.is_array()) {
        std::string s = "[";
        for (std::size_t i = 0; i < value.size(); ++i) {
            s += (i == 0 ? "" : ", ") + textForm(value[i]);
        }
        return s + "]";
    }
    // Objects show as "{key: value, …}" in the order items() yields their members, each value
    // through the same recursion.
    if (value.is_object()) {
        std::string s = "{";
        bool first = true;
        for (const auto& [key, member] : value.items()) {
            s += (first ? "" : ", ") + key + ": " + textForm(member);
            first = false;
        }
        return s + "}";
    }
    // Any other value goes to json::textOf, with "null" as the text it falls back on.
    return json::textOf(&value, "null");
}

// Returns the value at key, or a static null Json when the item is not an object or has no such
// key; the null is static, so the returned reference stays valid after the call.
const Json& member(const Json& item, const char* key) {
    static const Json kNull;
    if (!item.is_object()) {
        return kNull;
    }
    const auto it = item.find(key);
    return it == item.end() ? kNull : *it;
}

// The Rect's edges become the QRectF's corners, so its width is right minus left, negative if the
// edges are swapped.
QRectF toQRect(const dragdrop::Rect& r) {
    return QRectF(QPointF(r.left, r.top), QPointF(r.right, r.bottom));
}

// Runs a handler's work; a failure leaves the editor as it was rather than leaving the
// event loop.
template <typename Work> void guarded(Work&& work) {
    // Catches std::exception and types derived from it; anything else thrown still leaves the
    // handler.
    try {
        work();
    } catch (const std::exception&) {
    }
}

} // namespace

// The picture with its regions, drawn at the editor scale from the area's top-left
// corner. A drag that starts outside every region draws a new one; a press on a region
// selects it, and dragging it or one of its handles moves or resizes it. From the
// keyboard, Page Down and Page Up select, the arrow keys move (Shift: by 10) and Delete
// removes the selected region.
class RegionPictureArea final : public QWidget {
public:
    // Horizontally Ignored and vertically Fixed: the layout sets the width, and relayout sets the
    // height from the picture. Mouse tracking lets the cursor follow handles and regions with no
    // button held.
    explicit RegionPictureArea(DragDropEditorBox& box) : QWidget(&box), box_(box) {
        setObjectName(QStringLiteral("regionPictureArea"));
        setAccessibleName(QStringLiteral("Regions on the picture"));
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setFocusPolicy(Qt::StrongFocus);
        setMouseTracking(true);
        setCursor(Qt::CrossCursor);
    }

    // Widget pixels per picture pixel; 1 while there is no picture.
    double scale() const { return scale_; }

    // The picture or the available width changed.
    void relayout() {
        // Reads the box's image directly. The height is the picture's height times the scale,
        // rounded: a 1000×500 picture at a scale of 0.82 gets a height of 410.
        const QImage& image = box_.image_;
        if (image.isNull()) {
            scale_ = 1;
            return;
        }
        scale_ = dragdrop::editorScale(width(), image.width(), image.height());
        const int height = static_cast<int>(std::lround(image.height() * scale_));
        // setFixedHeight resizes the widget, which calls relayout again through resizeEvent;
        // setting it only when it differs ends that round.
        if (maximumHeight() != height || minimumHeight() != height) {
            setFixedHeight(height);
        }
        update();
    }

    // The region lists changed under a gesture: it is dropped.
    void cancelGestures() {
        // Called when the region indexes may have shifted: both trackers, the preview and the
        // edited rectangle are dropped, so a later release cannot commit to a region at a stale
        // index.
        if (gesture_.isPressed() || edit_.isPressed()) {
            gesture_.cancel();
            edit_.cancel();
            dragging_ = false;
            editing_.reset();
            update();
        }
    }

    // Asks for 820 pixels of width and keeps whatever height relayout gave.
    QSize sizeHint() const override { return {820, height()}; }

protected:
    void resizeEvent(QResizeEvent*) override { relayout(); }

    void focusInEvent(QFocusEvent* event) override {
        QWidget::focusInEvent(event);
        update();
    }
    void focusOutEvent(QFocusEvent* event) override {
        QWidget::focusOutEvent(event);
        // Held keys are forgotten, because a release that happens while focus is elsewhere never
        // reaches keyReleaseEvent; otherwise the next press of that key would be taken for a
        // repeat.
        keys_.clear();
        update();
    }

    // Layers in order: background, picture, sources, targets, the new-region preview, the
    // selection, and the focus ring, so each layer is drawn over the ones before it.
    void paintEvent(QPaintEvent*) override {
        const QImage& image = box_.image_;
        if (image.isNull()) {
            return;
        }
        QPainter p(this);
        const QRectF picture(0, 0, image.width() * scale_, image.height() * scale_);
        p.fillRect(picture, kAreaBackground);
        // The picture's size in device pixels: 410×205 at a device pixel ratio of 2 needs an
        // 820×410 copy.
        const QSize shown(static_cast<int>(std::lround(picture.width() * devicePixelRatioF())),
                          static_cast<int>(std::lround(picture.height() * devicePixelRatioF())));
        // Scaled once per size, so a frame of a drag blits instead of scaling.
        if (shown_.size() != shown && !shown.isEmpty()) {
            shown_ = image.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        // Until a scaled copy exists, the painter scales the full image itself.
        p.drawImage(picture, shown_.isNull() ? image : shown_);
        p.setRenderHint(QPainter::Antialiasing);
        // Sources are painted before targets, so targets lie on top; regionUnder searches in the
        // reverse order to match.
        for (const bool source : {true, false}) {
            const std::vector<Json>& items = source ? box_.sources_ : box_.targets_;
            for (std::size_t i = 0; i < items.size(); ++i) {
                paintRegion(p, toQRect(shownRect({source, i})),
                            QString::fromStdString(dragdrop::label(items[i])),
                            source ? dragdrop::kSourceColour : dragdrop::kTargetColour);
            }
        }
        // The preview is in widget coordinates, from the press point to the pointer, and is
        // labelled and coloured for the current drawing mode.
        if (dragging_) {
            const bool source = box_.drawSources_;
            paintRegion(p, toQRect(dragdrop::normalisedRect(start_, current_)),
                        source ? QStringLiteral("New Source") : QStringLiteral("New Target"),
                        source ? dragdrop::kSourceColour : dragdrop::kTargetColour);
        }
        // The selection is outlined only while its region still exists in the box's lists.
        if (box_.selected_ && box_.regionAt(*box_.selected_) != nullptr) {
            paintSelection(p, toQRect(dragdrop::normalised(shownRect(*box_.selected_))));
        }
        if (hasFocus()) {
            StateLayer::paintFocusRing(p, {picture, 0}, box_.theme_.scheme());
        }
    }

    // grabAt decides what a left press does: a handle or region starts an edit of it, and empty
    // picture starts drawing after clearing the selection. Other buttons, or a press with no
    // picture, go to QWidget.
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton || box_.image_.isNull()) {
            QWidget::mousePressEvent(event);
            return;
        }
        const auto [region, handle] = grabAt({event->position().x(), event->position().y()});
        if (region) {
            box_.select(*region);
            editHandle_ = handle;
            edit_.press(event->position());
            return;
        }
        box_.select(std::nullopt);
        gesture_.press(event->position());
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        const QPointF at = event->position();
        // An edit drag takes the mouse first; moves the tracker reports as Ignored leave the
        // edited rectangle as it is.
        if (edit_.isPressed()) {
            if (edit_.move(at) != PressDrag::Move::Ignored) {
                dragEdit(at);
            }
            return;
        }
        switch (gesture_.move(at)) {
        case PressDrag::Move::Ignored:
            // Hovering with no button held only updates the cursor for what lies under it.
            if (!gesture_.isPressed()) {
                showCursorFor({at.x(), at.y()});
            }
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
        // Both Started and Moved reach here: the preview's free corner follows the pointer.
        current_ = {at.x(), at.y()};
        update();
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) {
            QWidget::mouseReleaseEvent(event);
            return;
        }
        // A press on a region that never became a drag leaves editing_ empty, so finishEdit
        // commits nothing and the click only selects.
        if (edit_.isPressed()) {
            const bool dragged = edit_.release();
            if (dragged) {
                dragEdit(event->position());
            }
            finishEdit();
            return;
        }
        if (!gesture_.isPressed()) {
            QWidget::mouseReleaseEvent(event);
            return;
        }
        // A press released before it became a drag draws nothing; the selection it cleared stays
        // cleared.
        if (!gesture_.release()) {
            return;
        }
        dragging_ = false;
        current_ = {event->position().x(), event->position().y()};
        update();
        const dragdrop::Point start = start_;
        const dragdrop::Point end = current_;
        // finishDraw turns the widget-pixel rectangle into picture pixels with this scale and may
        // reject it, in which case no region is added.
        guarded([&] { box_.finishDraw(start, end, scale_); });
    }

    void keyPressEvent(QKeyEvent* event) override {
        const int key = event->key();
        // Only these keys are handled here; Tab and any other key pass on. Escape with nothing
        // selected also passes on, so the parent widget receives it.
        const bool ours = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up ||
                          key == Qt::Key_Down || key == Qt::Key_PageDown || key == Qt::Key_PageUp ||
                          key == Qt::Key_Delete || key == Qt::Key_Escape;
        if (!ours || box_.image_.isNull() || (key == Qt::Key_Escape && !box_.selected_)) {
            QWidget::keyPressEvent(event);
            return;
        }
        // Accepted before the repeat check, so auto-repeated presses are swallowed here too rather
        // than reaching the parent.
        event->accept();
        // A key held down acts once until it is released.
        if (!keys_.firstPress(*event)) {
            return;
        }
        guarded([&] { actOnKey(key, event->modifiers().testFlag(Qt::ShiftModifier)); });
    }

    void keyReleaseEvent(QKeyEvent* event) override {
        // Telling keys_ of the release lets the next press of the key count as a first press
        // again.
        keys_.release(*event);
        QWidget::keyReleaseEvent(event);
    }

private:
    using RegionRef = DragDropEditorBox::RegionRef;

    // Where a region shows: its rectangle at the editor scale, or the edited rectangle
    // while it is being dragged.
    dragdrop::Rect shownRect(RegionRef region) const {
        // During an edit drag the selected region shows the edited rectangle at the editor scale;
        // a reference to a region that no longer exists gives an empty Rect.
        if (editing_ && box_.selected_ && *box_.selected_ == region) {
            return dragdrop::scaledRect(*editing_, scale_);
        }
        const Json* item = box_.regionAt(region);
        return item != nullptr ? dragdrop::displayRect(*item, scale_) : dragdrop::Rect{};
    }

    // Only a region with a rectangle can be moved; one without is outlined at the corner.
    bool editable(RegionRef region) const {
        // A region counts as editable when coords yields a value for its item; regionUnder and
        // grabAt skip the others, so a press on one starts drawing instead.
        const Json* item = box_.regionAt(region);
        return item != nullptr && dragdrop::coords(*item).has_value();
    }

    // The region drawn on top under the point: targets are painted over sources, later
    // ones over earlier ones.
    std::optional<RegionRef> regionUnder(dragdrop::Point at) const {
        // Targets first, each list from its last item back to its first: the reverse of the paint
        // order, so the region drawn on top is found first.
        for (const bool source : {false, true}) {
            const std::vector<Json>& items = source ? box_.sources_ : box_.targets_;
            for (std::size_t i = items.size(); i-- > 0;) {
                if (editable({source, i}) &&
                    dragdrop::normalised(shownRect({source, i})).contains(at)) {
                    return RegionRef{source, i};
                }
            }
        }
        return std::nullopt;
    }

    // What a press at the point takes hold of: the selected region's handles first (they
    // reach a little outside it), else the region on top there, else nothing.
    std::pair<std::optional<RegionRef>, dragdrop::RectHandle> grabAt(dragdrop::Point at) const {
        // Handles are checked only on an editable selected region; a press on another region's
        // handle area selects that region and moves it as a whole (Inside).
        if (box_.selected_ && editable(*box_.selected_)) {
            const dragdrop::RectHandle handle =
                dragdrop::handleAt(shownRect(*box_.selected_), at, kHandleHit);
            if (handle != dragdrop::RectHandle::None) {
                return {box_.selected_, handle};
            }
        }
        const std::optional<RegionRef> region = regionUnder(at);
        return {region, region ? dragdrop::RectHandle::Inside : dragdrop::RectHandle::None};
    }

    void showCursorFor(dragdrop::Point at) {
        using H = dragdrop::RectHandle;
        // Diagonal handles get diagonal cursors, edge handles vertical or horizontal ones, a
        // region's inside the move cursor, and empty picture the cross.
        const H handle = grabAt(at).second;
        Qt::CursorShape shape = Qt::CrossCursor;
        switch (handle) {
        case H::TopLeft:
        case H::BottomRight:
            shape = Qt::SizeFDiagCursor;
            break;
        case H::TopRight:
        case H::BottomLeft:
            shape = Qt::SizeBDiagCursor;
            break;
        case H::Top:
        case H::Bottom:
            shape = Qt::SizeVerCursor;
            break;
        case H::Left:
        case H::Right:
            shape = Qt::SizeHorCursor;
            break;
        case H::Inside:
            shape = Qt::SizeAllCursor;
            break;
        case H::None:
            break;
        }
        // The cursor is replaced only when its shape changes, since this runs on every hover move.
        if (cursor().shape() != shape) {
            setCursor(shape);
        }
    }

    // The rectangle the pointer's travel since the press makes, in whole picture pixels.
    void dragEdit(QPointF at) {
        // The travel is measured in picture pixels and applied to the stored coords rather than
        // the previous edited rectangle: 41 widget pixels at a scale of 0.82 is 50 picture pixels.
        // resizedRect gets the picture's size and a minimum side for the current scale.
        const Json* item = box_.selected_ ? box_.regionAt(*box_.selected_) : nullptr;
        const std::optional<dragdrop::IntRect> start =
            item != nullptr ? dragdrop::coords(*item) : std::nullopt;
        // Written as !(scale_ > 0) so a NaN scale also stops the edit, as well as zero or a
        // negative one.
        if (!start || !(scale_ > 0)) {
            return;
        }
        const QPointF travel = (at - edit_.pressedAt()) / scale_;
        editing_ = dragdrop::resizedRect(*start, editHandle_, std::llround(travel.x()),
                                         std::llround(travel.y()), box_.image_.width(),
                                         box_.image_.height(), dragdrop::minimumRegionSide(scale_));
        update();
    }

    void finishEdit() {
        // editing_ is cleared before the commit, so the rebuild and repaint that setRegionRect
        // causes show the stored coords rather than the drag preview.
        const std::optional<dragdrop::IntRect> edited = editing_;
        editing_.reset();
        update();
        if (edited && box_.selected_) {
            const RegionRef region = *box_.selected_;
            guarded([&] { box_.setRegionRect(region, *edited); });
        }
    }

    // Page Down and Page Up cycle the selection, Escape clears it and Delete removes the selected
    // region; the arrows then move an editable selected region. Shift+Left gives dx = -10 and dy =
    // 0.
    void actOnKey(int key, bool shift) {
        switch (key) {
        case Qt::Key_PageDown:
        case Qt::Key_PageUp:
            box_.selectNext(key == Qt::Key_PageDown);
            return;
        case Qt::Key_Escape:
            box_.select(std::nullopt);
            return;
        case Qt::Key_Delete:
            if (box_.selected_) {
                box_.deleteRegion(box_.selected_->source, box_.selected_->index);
            }
            return;
        default:
            break;
        }
        if (!box_.selected_ || !editable(*box_.selected_)) {
            return;
        }
        const std::int64_t step = shift ? 10 : 1;
        const std::int64_t dx = key == Qt::Key_Left ? -step : key == Qt::Key_Right ? step : 0;
        const std::int64_t dy = key == Qt::Key_Up ? -step : key == Qt::Key_Down ? step : 0;
        const RegionRef region = *box_.selected_;
        // The dereference relies on the editable check above, which guarantees the region exists
        // and has coords; movedRect gets the picture's size as its bounds.
        const dragdrop::IntRect moved =
            dragdrop::movedRect(*dragdrop::coords(*box_.regionAt(region)), dx, dy,
                                box_.image_.width(), box_.image_.height());
        box_.setRegionRect(region, moved);
    }

    static void paintRegion(QPainter& p, const QRectF& rect, const QString& label,
                            const QColor& colour) {
        // The outline comes first, then a dark tag with white text at the top-left corner. The tag
        // is the label's advance plus 6 wide and the line height plus 2 tall.
        p.setPen(QPen(colour, kStroke));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect);
        if (label.isEmpty()) {
            return;
        }
        // The tag font is built on every call, from kTextFontFamily, in bold, at kTagSize pixels.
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

    // A dashed outline that shows on light and dark pictures, and the eight handles.
    static void paintSelection(QPainter& p, const QRectF& rect) {
        // The same rectangle, 3 pixels outside the region, is stroked solid white and then dashed
        // dark, so one of the two contrasts with whatever picture lies under it.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::white, 1.5));
        p.drawRect(rect.adjusted(-3, -3, 3, 3));
        p.setPen(QPen(kTagBackground, 1.5, Qt::DashLine));
        p.drawRect(rect.adjusted(-3, -3, 3, 3));
        const dragdrop::Rect r{rect.left(), rect.top(), rect.right(), rect.bottom()};
        p.setPen(QPen(kTagBackground, 1));
        p.setBrush(Qt::white);
        for (const auto handle : {dragdrop::RectHandle::TopLeft, dragdrop::RectHandle::Top,
                                  dragdrop::RectHandle::TopRight, dragdrop::RectHandle::Right,
                                  dragdrop::RectHandle::BottomRight, dragdrop::RectHandle::Bottom,
                                  dragdrop::RectHandle::BottomLeft, dragdrop::RectHandle::Left}) {
            p.drawRect(toQRect(dragdrop::handleRect(r, handle, kHandleSize)));
        }
    }

    DragDropEditorBox& box_;
    double scale_ = 1;
    // The picture scaled to device pixels, remade in paintEvent whenever the needed size changes.
    QImage shown_;
    PressDrag gesture_{kStartDistance}; // drawing a new region
    bool dragging_ = false;             // a preview shows
    dragdrop::Point start_;
    dragdrop::Point current_;
    PressDrag edit_{kStartDistance}; // moving or resizing the selected region
    dragdrop::RectHandle editHandle_ = dragdrop::RectHandle::None;
    std::optional<dragdrop::IntRect> editing_; // the edited rectangle while it is dragged
    HeldKeys keys_;
};

// A heading over one row per region: its label and raw coords, a field for its name,
// and a delete button.
class RegionList final : public QWidget {
public:
    // Each callback gets a row's index in its list; namePrefix plus that index names the row's
    // name field.
    RegionList(const QString& heading, QString namePrefix,
               std::function<void(std::size_t)> onDelete,
               std::function<void(std::size_t, const QString&)> onRename,
               std::function<void(std::size_t)> onFocus, QWidget* parent)
        : QWidget(parent), namePrefix_(std::move(namePrefix)), onDelete_(std::move(onDelete)),
          onRename_(std::move(onRename)), onFocus_(std::move(onFocus)) {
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

    // Row widgets are matched to items by position: extra rows are taken off the end and missing
    // rows appended, then every row is given its item's text. With 3 rows and 2 items, row 2 is
    // removed and rows 0 and 1 are refreshed.
    void showItems(const std::vector<Json>& items) {
        empty_->setVisible(items.empty());
        while (rowWidgets_.size() > items.size()) {
            // The row's own button may be the one being clicked: it goes once the
            // click is over.
            Row& row = rowWidgets_.back();
            row.widget->hide();
            row.widget->deleteLater();
            rowWidgets_.pop_back();
        }
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i == rowWidgets_.size()) {
                addRow(i);
            }
            const Row& row = rowWidgets_[i];
            const std::string text =
                textForm(member(items[i], "label")) + "  " + textForm(member(items[i], "coords"));
            row.text->setText(QString::fromStdString(text));
            // The field keeps what is being typed: a blank name is stored as none.
            const QString name = QString::fromStdString(json::textOf(items[i], {"text"}));
            if (row.name->text() != name &&
                !(name.isEmpty() && row.name->text().trimmed().isEmpty())) {
                row.name->setText(name);
                row.name->setCursorPosition(0); // a long name shows its beginning
            }
        }
    }

    // The focusable controls of the rows, in reading order.
    std::vector<QWidget*> focusChain() const {
        // Each row contributes its name field, then its delete button.
        std::vector<QWidget*> chain;
        for (const Row& row : rowWidgets_) {
            chain.push_back(row.name);
            chain.push_back(row.remove);
        }
        return chain;
    }

    QStringList rowTexts() const {
        QStringList texts;
        for (const Row& row : rowWidgets_) {
            texts.push_back(row.text->text());
        }
        return texts;
    }
    QAbstractButton* deleteButton(std::size_t index) const {
        return index < rowWidgets_.size() ? rowWidgets_[index].remove : nullptr;
    }
    QLineEdit* nameField(std::size_t index) const {
        return index < rowWidgets_.size() ? rowWidgets_[index].name : nullptr;
    }
    bool showsNoneYet() const { return !empty_->isHidden(); }

protected:
    // Focus entering a name field selects that row's region in the picture; the event still goes
    // on to QWidget.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) {
            for (std::size_t i = 0; i < rowWidgets_.size(); ++i) {
                if (rowWidgets_[i].name == watched) {
                    onFocus_(i);
                }
            }
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    struct Row {
        QWidget* widget;
        ElidedLabel* text;
        QLineEdit* name;
        QAbstractButton* remove;
    };

    // The index captured by the handlers stays right because rows are only added and removed at
    // the end of the list, so a row keeps its position.
    void addRow(std::size_t index) {
        auto* row = new QWidget(this);
        row->setObjectName(QStringLiteral("regionRow"));
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* text = new ElidedLabel(QString(), row);
        text->setObjectName(QStringLiteral("regionRowText"));
        layout->addWidget(text, 1);
        auto* name = new QLineEdit(row);
        name->setObjectName(namePrefix_ + QString::number(index));
        name->setPlaceholderText(kNamePlaceholder);
        name->setAccessibleName(kNamePlaceholder);
        name->setClearButtonEnabled(false);
        // Fixed hints: a long name scrolls inside the field and never widens the dialog.
        name->setMinimumWidth(60);
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        // The list watches the field's focus through eventFilter.
        name->installEventFilter(this);
        // textEdited fires only for the user's own typing, not for setText, so the refresh in
        // showItems does not call onRename back.
        QObject::connect(name, &QLineEdit::textEdited, row,
                         [this, index](const QString& typed) { onRename_(index, typed); });
        layout->addWidget(name, 1);
        auto* remove = new IconButton(glyphText(glyph::kDelete), QStringLiteral("Delete"), row);
        remove->setObjectName(QStringLiteral("deleteRegionButton"));
        QObject::connect(remove, &QAbstractButton::clicked, row,
                         [this, index] { onDelete_(index); });
        layout->addWidget(remove);
        rows_->addWidget(row);
        rowWidgets_.push_back({row, text, name, remove});
    }

    QString namePrefix_;
    std::function<void(std::size_t)> onDelete_;
    std::function<void(std::size_t, const QString&)> onRename_;
    std::function<void(std::size_t)> onFocus_;
    QLabel* empty_;
    QVBoxLayout* rows_;
    std::vector<Row> rowWidgets_;
};

// Builds, from the top: the picture field, the Source/Target mode selector, the hint, the busy
// bar, the picture area and the two lists, then shows the given regions and starts decoding the
// given picture.
DragDropEditorBox::DragDropEditorBox(Inputs inputs, QWidget* parent)
    : QWidget(parent), theme_(inputs.theme), picker_(inputs.picker),
      onChanged_(std::move(inputs.onChanged)), imagePath_(std::move(inputs.imagePath)),
      imageData_(std::move(inputs.imageData)), sources_(std::move(inputs.sources)),
      targets_(std::move(inputs.targets)) {
    setObjectName(QStringLiteral("dragDropEditorBox"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    layout->setSpacing(10);

    // The picture is checked before it is taken: a file that is no picture, or one too
    // large to show, shows its reason and never replaces the picture or the regions.
    picture_ = new PictureField(
        PictureField::Inputs{theme_, picker_, kLoadButton, glyph::kImage, kNoImage,
                             QStringLiteral("loadDragDropImageButton"),
                             QStringLiteral("dragDropImage"), imagePath_,
                             text::trimView(imageData_).empty() ? SharedText() : imageData_,
                             [this](const std::string& path, const SharedText& data) {
                                 // The chosen file reaches pictureChosen inside guarded, so a
                                 // std::exception ends the handler rather than the event loop.
                                 guarded([&] { pictureChosen(path, data); });
                             },
                             std::move(inputs.onNotice)},
        this);
    layout->addWidget(picture_);

    modes_ = new SegmentedSelector(
        theme_, {QStringLiteral("Mark Source"), QStringLiteral("Mark Target")}, this);
    modes_->setObjectName(QStringLiteral("regionModeSelector"));
    // Index 0 draws sources, 1 targets; rebuild then selects the same index again in the selector.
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
    // A range of 0 to 0 makes the QProgressBar show busy activity without a percentage.
    busy_->setRange(0, 0);
    busy_->setTextVisible(false);
    busy_->setMaximumHeight(4);
    layout->addWidget(busy_);
    area_ = new RegionPictureArea(*this);
    layout->addWidget(area_);

    auto* lists = new QHBoxLayout();
    lists->setSpacing(kPadding);
    // One loop builds both lists; each callback captures source, so a row's delete, rename and
    // focus go to its own list in the box.
    for (const bool source : {true, false}) {
        auto* list = new RegionList(
            source ? QStringLiteral("Sources") : QStringLiteral("Targets"),
            source ? QStringLiteral("sourceRegionName") : QStringLiteral("targetRegionName"),
            [this, source](std::size_t i) { guarded([&] { deleteRegion(source, i); }); },
            [this, source](std::size_t i, const QString& name) {
                guarded([&] { renameRegion(source, i, name.toStdString()); });
            },
            [this, source](std::size_t i) {
                select(RegionRef{source, i});
            },
            this);
        list->setObjectName(source ? QStringLiteral("sourceRegionList")
                                   : QStringLiteral("targetRegionList"));
        (source ? sourceList_ : targetList_) = list;
    }
    lists->addWidget(sourceList_, 1);
    lists->addWidget(targetList_, 1);
    layout->addLayout(lists);

    // rebuild first, so the views match the given lists before loadImage, which may call rebuild
    // again when it starts a decode.
    rebuild();
    guarded([this] { loadImage(); });
}

DragDropEditorBox::~DragDropEditorBox() = default;

// True while a decode is pending here or while the picture field is still checking a chosen file.
bool DragDropEditorBox::pictureLoading() const {
    return pendingLoads_ > 0 || picture_->isChecking();
}

QStringList DragDropEditorBox::listRows(bool sources) const {
    return (sources ? sourceList_ : targetList_)->rowTexts();
}

// The list's delete button at index, or nullptr when there is no such row.
QAbstractButton* DragDropEditorBox::deleteButton(bool source, std::size_t index) const {
    return (source ? sourceList_ : targetList_)->deleteButton(index);
}

QLineEdit* DragDropEditorBox::nameField(bool source, std::size_t index) const {
    return (source ? sourceList_ : targetList_)->nameField(index);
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

// The outline is inset by half a pixel so the 1-pixel pen falls on whole pixels.
void DragDropEditorBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(toQColor(theme_.scheme().outlineVariant), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

// Refreshes every view from the box's state: mode, hint, busy bar, picture area, both lists, the
// selection's validity and the Tab order.
void DragDropEditorBox::rebuild() {
    modes_->setSelectedIndex(drawSources_ ? 0 : 1);
    const bool loaded = !image_.isNull();
    hint_->setVisible(!loaded);
    busy_->setVisible(pendingLoads_ > 0);
    area_->setVisible(loaded);
    area_->relayout();
    area_->update();
    sourceList_->showItems(sources_);
    targetList_->showItems(targets_);
    // Checked after the lists change: a selection whose index is past the end of its list is
    // dropped.
    if (selected_ && regionAt(*selected_) == nullptr) {
        selected_.reset();
    }
    // Rows made later than the rest of the dialog would come last in the Tab order; they
    // are put in reading order after the picture.
    QWidget* previous = area_;
    for (const RegionList* list : {sourceList_, targetList_}) {
        for (QWidget* next : list->focusChain()) {
            // The order is set only where it differs, so a refresh with the same rows leaves the
            // focus chain alone.
            if (previous->nextInFocusChain() != next) {
                setTabOrder(previous, next);
            }
            previous = next;
        }
    }
}

// nullptr when the index is past the end of its list; callers use this as the test for whether a
// region exists.
const Json* DragDropEditorBox::regionAt(RegionRef region) const {
    const std::vector<Json>& list = region.source ? sources_ : targets_;
    return region.index < list.size() ? &list[region.index] : nullptr;
}

// A reference to a missing region becomes no selection; the picture repaints only when the
// selection actually changes.
void DragDropEditorBox::select(std::optional<RegionRef> region) {
    if (region && regionAt(*region) == nullptr) {
        region.reset();
    }
    if (region != selected_) {
        selected_ = region;
        area_->update();
    }
}

// Regions are numbered across both lists and the selection wraps. With 2 sources and 1 target,
// forward from the target selects the first source, and backward with nothing selected selects the
// target.
void DragDropEditorBox::selectNext(bool forward) {
    // Sources, then targets, as the lists read.
    std::vector<RegionRef> all;
    for (const bool source : {true, false}) {
        const std::vector<Json>& list = source ? sources_ : targets_;
        for (std::size_t i = 0; i < list.size(); ++i) {
            all.push_back({source, i});
        }
    }
    if (all.empty()) {
        return;
    }
    const auto at = selected_ ? std::find(all.begin(), all.end(), *selected_) : all.end();
    std::size_t index = 0;
    if (at == all.end()) {
        index = forward ? 0 : all.size() - 1;
    } else {
        const std::size_t current = static_cast<std::size_t>(at - all.begin());
        index = forward ? (current + 1) % all.size() : (current + all.size() - 1) % all.size();
    }
    select(all[index]);
}

// Out-of-range indexes and items that are not objects are ignored, and coords equal to the stored
// ones cause no rebuild and no change notice.
void DragDropEditorBox::setRegionRect(RegionRef region, const dragdrop::IntRect& rect) {
    std::vector<Json>& list = region.source ? sources_ : targets_;
    if (region.index >= list.size() || !list[region.index].is_object()) {
        return;
    }
    Json coords = Json::array({rect.left, rect.top, rect.right, rect.bottom});
    Json& item = list[region.index];
    const auto old = item.find("coords");
    if (old != item.end() && *old == coords) {
        return;
    }
    // Set in place: the item keeps its key order.
    item["coords"] = std::move(coords);
    rebuild();
    notify();
}

void DragDropEditorBox::renameRegion(bool source, std::size_t index, const std::string& name) {
    std::vector<Json>& list = source ? sources_ : targets_;
    if (index >= list.size()) {
        return;
    }
    // The item is compared before and after setRegionName, so a name that leaves it unchanged
    // causes no rebuild and no change notice.
    const Json before = list[index];
    dragdrop::setRegionName(list[index], name);
    if (list[index] == before) {
        return;
    }
    rebuild();
    notify();
}

// A new picture drops every region, the selection, any gesture and the old image, then tells the
// owner with empty lists before decoding the new picture.
void DragDropEditorBox::pictureChosen(const std::string& path, const SharedText& data) {
    imagePath_ = path;
    imageData_ = data;
    sources_.clear();
    targets_.clear();
    selected_.reset();
    area_->cancelGestures();
    image_ = QImage();
    rebuild();
    if (onChanged_) {
        // onChanged may destroy this box; the QPointer turns null if it does, and the method
        // returns rather than touching destroyed members.
        const QPointer<DragDropEditorBox> alive(this);
        onChanged_(imagePath_, imageData_, sources_, targets_);
        if (!alive) {
            return;
        }
    }
    loadImage();
}

// Does nothing when questionPictureSources yields no source; otherwise it counts the load as
// pending, so rebuild shows the busy bar.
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
        // The worker uses only the moved-in sources, not the box; any std::exception, or no bytes,
        // gives a null image.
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
        // Every finished load is uncounted, stale ones included, so the busy bar hides once all
        // have ended; a null image leaves the current picture in place.
        --pendingLoads_;
        if (load == loads_ && !image.isNull()) {
            image_ = image;
        }
        rebuild();
    });
}

// start and end are in widget pixels; acceptDrawnRect converts them with scale and may reject the
// rectangle, and then no region is added.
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
    // nextLabel picks the next label for the list, given 'S' for sources or 'T' for targets.
    item["label"] = dragdrop::nextLabel(list, drawSources_ ? 'S' : 'T');
    item["coords"] = Json::array({coords->left, coords->top, coords->right, coords->bottom});
    // When the picture is stored as data, the new item is also marked with questionPictureMarker.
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
    // Later items in the same list move up one, so the selection follows its region: with source 3
    // selected, deleting source 1 makes the selection source 2.
    if (selected_ && selected_->source == source) {
        if (selected_->index == index) {
            selected_.reset();
        } else if (selected_->index > index) {
            --selected_->index;
        }
    }
    // An edit under way would address the shifted indexes, so it is dropped.
    area_->cancelGestures();
    rebuild();
    notify();
}

void DragDropEditorBox::notify() {
    if (!onChanged_) {
        return;
    }
    // The owner gets copies: when the picture is stored as data, every object item in them carries
    // the picture marker, and the box's own lists are left as they are.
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
