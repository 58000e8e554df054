/*
 * Computes where the answer canvas shows its source boxes and targets, and turns pointer and
 * keyboard input into changes to the source-to-target mapping. setQuestion, setMapping, setPicture
 * and setSpace only store inputs; relayout picks a mode and rebuilds boxes_ and targets_ from
 * them, so it must run before any hit test, gesture or keyboard call uses them. The hit tests and
 * gesture methods read those vectors in content coordinates, and drag_ and keys_ keep indices into
 * them. release, dropCarried and takeBack change mapping_ through placeSource or removeSource and
 * then call relayout themselves, so those indices follow the new layout.
 */
#include "app/dragdrop/answer_canvas_scene.h"

#include "app/dragdrop/answer_canvas_layout.h"
#include "app/model/question.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace orvanta::dragdrop {
namespace {

// Turns each line break into a space, so "a\r\nb" becomes "a  b" with two spaces; the painter then
// only has to cut the text to the box width.
std::string oneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::replace(text.begin(), text.end(), '\r', ' ');
    return text;
}

// draggedLabel returns a reference, so the empty answer needs an object that outlives the call.
const std::string kNoLabel;

} // namespace

// Keeps indices into the question's lists, not copies, and only for items that pass
// hasUsableLabel. Layout, keyboard stops and stopLabel all index through these two lists. Nothing
// is laid out until relayout.
void AnswerCanvasScene::setQuestion(const Question* question) {
    question_ = question;
    usableSources_.clear();
    usableTargets_.clear();
    if (question_ == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < question_->sources.size(); ++i) {
        if (hasUsableLabel(question_->sources[i])) {
            usableSources_.push_back(static_cast<int>(i));
        }
    }
    for (std::size_t i = 0; i < question_->targets.size(); ++i) {
        if (hasUsableLabel(question_->targets[i])) {
            usableTargets_.push_back(static_cast<int>(i));
        }
    }
}

// A negative size counts as zero, so a width of -5 is stored as 0.
void AnswerCanvasScene::setSpace(double width, double height) {
    width_ = std::max(0.0, width);
    height_ = std::max(0.0, height);
}

void AnswerCanvasScene::relayout() {
    // The new question may have fewer usable sources than the cursor's stop, so the whole keyboard
    // state is dropped, including any carry.
    if (keys_.stop >= keyboardStopCount()) {
        keys_ = Keys{};
    }
    // Captured before boxes_ and targets_ are cleared, because drag_.box indexes the old boxes_.
    // draggedFrom is checked against the old targets_ size.
    const std::string dragged = drag_.active || drag_.pressed ? drag_.label : std::string();
    const int draggedFrom =
        drag_.inTarget >= 0 && static_cast<std::size_t>(drag_.inTarget) < targets_.size()
            ? drag_.inTarget
            : -1;
    // A press on a close control does not outlive the boxes it was made on.
    drag_.pressedClose = -1;
    boxes_.clear();
    targets_.clear();
    pictureArea_ = sourcesPanel_ = targetsPanel_ = Rect{};
    fit_ = 1;
    offset_ = Point{};
    compact_ = isCompact(width_, height_);

    // Without a question, or with no usable source or no usable target, nothing can be answered:
    // the gesture and the keyboard state are dropped too.
    if (question_ == nullptr || usableSources_.empty() || usableTargets_.empty()) {
        mode_ = Mode::Placeholder;
        drag_ = Drag{};
        keys_ = Keys{};
        return;
    }
    // The picture layout needs a picture and coords on every usable source and target. A single
    // item without coords sends the whole question to the panel layout.
    bool everyRect = picture_.has_value();
    for (const int s : usableSources_) {
        everyRect = everyRect && coords(question_->sources[static_cast<std::size_t>(s)]);
    }
    for (const int t : usableTargets_) {
        everyRect = everyRect && coords(question_->targets[static_cast<std::size_t>(t)]);
    }
    if (everyRect) {
        mode_ = Mode::Picture;
        layoutPicture();
    } else {
        mode_ = Mode::Panels;
        layoutPanels();
    }

    if (dragged.empty()) {
        drag_.box = -1;
        drag_.hoverTarget = -1;
        return;
    }
    // The gesture survives only if a draggable box with the same label still sits in the same
    // target index. If the source now sits on another target, the box is not found and the gesture
    // ends.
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
        // The targets may have moved, so the hovered target is looked up again at the last pointer
        // position.
        drag_.hoverTarget = drag_.active ? targetAt(drag_.pointer) : -1;
    }
}

// Needs a question and a valid source index; the result is the normalised coords, or none.
std::optional<IntRect> AnswerCanvasScene::shownCoords(int source) const {
    const std::optional<IntRect> c = coords(question_->sources[static_cast<std::size_t>(source)]);
    return c ? std::optional<IntRect>(normalised(*c)) : std::nullopt;
}

// A crop is set only when a picture is loaded and the coords have area. A box with source -1 shows
// its own label as its text.
AnswerCanvasScene::Box AnswerCanvasScene::makeBox(int source, const std::string& label,
                                                  const Rect& rect, std::string note) const {
    Box box;
    box.rect = rect;
    box.source = source;
    box.label = label;
    box.note = std::move(note);
    if (source >= 0) {
        const std::optional<IntRect> c = shownCoords(source);
        if (picture_ && c && c->hasArea()) {
            box.crop = cropRect(*c, picture_->width, picture_->height);
        }
        box.text = oneLine(fallbackText(question_->sources[static_cast<std::size_t>(source)]));
    } else {
        box.text = oneLine(label);
    }
    return box;
}

// relayout calls this only when a picture exists and every usable item has coords, so each *rectOf
// below finds a value. Targets sit at their scaled coords. Each source keeps its own scaled size
// at the point positionForSource returns.
void AnswerCanvasScene::layoutPicture() {
    const PictureArea area =
        dragdrop::pictureArea(width_, height_, static_cast<double>(picture_->width),
                              static_cast<double>(picture_->height));
    pictureScale_ = area.scale;
    fit_ = area.fit;
    offset_ = Point{area.left, area.top};
    pictureArea_ = rectAt(0, 0, area.width, area.height);

    const double s = area.scale;
    // Normalises, then scales by s: with s = 0.5, coords spanning 10..50 give 5..25.
    const auto rectOf = [s](const Json& item) -> std::optional<Rect> {
        const std::optional<IntRect> c = coords(item);
        return c ? std::optional<Rect>(scaledRect(normalised(*c), s)) : std::nullopt;
    };
    // Pointers into question_->targets, handed to positionForSource alongside rectOf.
    std::vector<const Json*> targetItems;
    targetItems.reserve(usableTargets_.size());
    for (const int t : usableTargets_) {
        const Json& item = question_->targets[static_cast<std::size_t>(t)];
        targetItems.push_back(&item);
        Target target;
        target.rect = *rectOf(item);
        target.label = label(item);
        targets_.push_back(std::move(target));
    }
    for (const int source : usableSources_) {
        const Json& item = question_->sources[static_cast<std::size_t>(source)];
        const Rect own = *rectOf(item);
        const std::string name = label(item);
        const Point at = positionForSource(own, name, mapping_, targetItems, rectOf);
        Box box = makeBox(source, name, rectAt(at.x, at.y, own.width(), own.height()), {});
        // A source sitting on a target can be taken back off it: a close control in its
        // corner, shrunk on a small box so that the box itself can still be grabbed.
        const auto placed = mapping_.find(name);
        if (placed != mapping_.end() && target(placed->second) != nullptr) {
            // The control is 18 at most and 0.45 of the box's shorter side: a 30 × 20 box gets 9.
            // A box whose shorter side is 12 would get 5.4, which is below 6, so it gets no
            // control.
            const double size =
                std::min(kCloseSize, 0.45 * std::min(box.rect.width(), box.rect.height()));
            if (size >= 6) {
                box.close = rectAt(box.rect.right - size - kCloseInset, box.rect.top + kCloseInset,
                                   size, size);
            }
        }
        boxes_.push_back(std::move(box));
    }
}

// Each panel is laid out from its own origin, then moved into place once the flow decides where
// the panels go.
void AnswerCanvasScene::layoutPanels() {
    const PanelSizes sizes = panelSizes(width_, height_, compact_);
    const double heading = kHeadingHeight + kHeadingGap;

    // Sources panel, in its own coordinates.
    std::unordered_map<std::string, int> firstSource;
    std::vector<Box> sourceBoxes;
    // The first entry starts below the padding and the heading: 12 + 28 = 40.
    double y = kPanelPadding + heading;
    for (const int source : usableSources_) {
        std::string name = label(question_->sources[static_cast<std::size_t>(source)]);
        // emplace keeps the first source for a label, so placed boxes with a duplicated label take
        // their size and crop from that first source.
        firstSource.emplace(name, source);
        const MoveBoxSize size =
            sourceMoveBoxSize(picture_ ? shownCoords(source) : std::nullopt, compact_);
        const auto placed = mapping_.find(name);
        std::string note = placed == mapping_.end() ? std::string() : "\u2192 " + placed->second;
        sourceBoxes.push_back(makeBox(
            source, name, rectAt(kPanelPadding, y, size.width, size.height), std::move(note)));
        y += size.height + kEntryGap;
    }
    // Drops the gap after the last entry and adds the bottom padding: two 40-high boxes give y =
    // 136, so the height is 136 - 8 + 12 = 140.
    const double sourcesHeight = y - kEntryGap + kPanelPadding;

    // Targets panel: entries share the column's height, each at least as high as it needs.
    std::unordered_map<std::string, std::vector<const std::string*>> placedOn;
    // Groups the mapped source labels by target label, in the mapping's iteration order. The
    // pointers point at mapping_'s keys, which do not change during this function.
    for (const auto& [source, target] : mapping_) {
        placedOn[target].push_back(&source);
    }
    const double entryWidth = sizes.targetsWidth - 2 * kPanelPadding;
    const double innerWidth = entryWidth - 2 * kEntryPadding;
    const double count = static_cast<double>(usableTargets_.size());
    // The column height left after padding, heading and gaps, split evenly. With a height of 400
    // and 3 targets: (400 - 24 - 28 - 16) / 3 ≈ 110.7. relayout keeps count at one or more.
    const double share =
        (sizes.targetsHeight - 2 * kPanelPadding - heading - kEntryGap * (count - 1)) / count;
    std::vector<Box> placedBoxes;
    y = kPanelPadding + heading;
    for (const int t : usableTargets_) {
        const Json& item = question_->targets[static_cast<std::size_t>(t)];
        Target target;
        target.label = label(item);
        target.title = oneLine(fallbackText(item));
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
            for (const std::string* name : placed->second) {
                const auto found = firstSource.find(*name);
                // A mapped label that no usable source carries gets source -1: it is shown with
                // its label as text, but boxAt never returns it.
                const int source = found == firstSource.end() ? -1 : found->second;
                const MoveBoxSize size = sourceMoveBoxSize(
                    source >= 0 && picture_ ? shownCoords(source) : std::nullopt, compact_);
                // Wraps only when the row already holds a box, so a box wider than the row sits
                // alone on its row and sticks out.
                if (x > rowLeft && x + size.width > rowRight) {
                    x = rowLeft;
                    rowTop += rowHeight + kPlacedGap;
                    rowHeight = 0;
                }
                Box box = makeBox(source, *name, rectAt(x, rowTop, size.width, size.height), {});
                box.inTarget = index;
                // Unlike the picture layout, each placed box gets a full-size close control.
                box.close = rectAt(box.rect.right - kCloseSize - kCloseInset,
                                   box.rect.top + kCloseInset, kCloseSize, kCloseSize);
                placedBoxes.push_back(std::move(box));
                x += size.width + kPlacedGap;
                rowHeight = std::max(rowHeight, size.height);
            }
            target.holdsAny = !placed->second.empty();
        }
        // The inner box fits its rows plus padding, and is at least 36 high even when empty.
        const double innerNeeded =
            std::max(kInnerMinHeight, rowTop + rowHeight + kInnerPadding - innerTop);
        const double needed = innerTop - y + innerNeeded + kEntryPadding;
        // An entry takes its share, or more when its placed boxes need it; the column then grows
        // past sizes.targetsHeight.
        const double entryHeight = std::max(share, needed);
        target.rect = rectAt(kPanelPadding, y, entryWidth, entryHeight);
        // The inner box reaches down to the entry's bottom padding, so it also takes any extra
        // height from the share.
        target.inner = rectAt(kPanelPadding + kEntryPadding, innerTop, innerWidth,
                              y + entryHeight - kEntryPadding - innerTop);
        targets_.push_back(std::move(target));
        y += entryHeight + kEntryGap;
    }
    const double targetsHeight = std::max(sizes.targetsHeight, y - kEntryGap + kPanelPadding);

    // The flow: side by side when both fit on one line, else stacked; each line centred.
    Point sourcesAt;
    Point targetsAt;
    double contentHeight = 0;
    // The small tolerance lets panels that fill the width exactly stay side by side despite
    // rounding.
    if (sizes.sourcesWidth + sizes.gap + sizes.targetsWidth <= width_ + 1e-9) {
        // The pair is centred: a width of 1000 with panels of 300 + 20 + 500 gives left = 90.
        const double left = (width_ - sizes.sourcesWidth - sizes.gap - sizes.targetsWidth) / 2;
        sourcesAt = Point{left, 0};
        targetsAt = Point{left + sizes.sourcesWidth + sizes.gap, 0};
        contentHeight = std::max(sourcesHeight, targetsHeight);
    } else {
        sourcesAt = Point{(width_ - sizes.sourcesWidth) / 2, 0};
        targetsAt = Point{(width_ - sizes.targetsWidth) / 2, sourcesHeight + sizes.lineGap};
        contentHeight = sourcesHeight + sizes.lineGap + targetsHeight;
    }
    sourcesPanel_ = rectAt(sourcesAt.x, sourcesAt.y, sizes.sourcesWidth, sourcesHeight);
    targetsPanel_ = rectAt(targetsAt.x, targetsAt.y, sizes.targetsWidth, targetsHeight);
    for (Box& box : sourceBoxes) {
        box.rect = box.rect.translated(sourcesAt.x, sourcesAt.y);
        boxes_.push_back(std::move(box));
    }
    for (Box& box : placedBoxes) {
        box.rect = box.rect.translated(targetsAt.x, targetsAt.y);
        box.close = box.close.translated(targetsAt.x, targetsAt.y);
        boxes_.push_back(std::move(box));
    }
    for (Target& target : targets_) {
        target.rect = target.rect.translated(targetsAt.x, targetsAt.y);
        target.inner = target.inner.translated(targetsAt.x, targetsAt.y);
    }
    // Shrunk as a whole, anchored at the top centre, rather than cut off: the canvas has no
    // scroll area of its own.
    fit_ = fitDown(width_, contentHeight, width_, height_);
    offset_ = Point{(width_ - width_ * fit_) / 2, 0};
}

// ---- Geometry --------------------------------------------------------------------------

Point AnswerCanvasScene::toContent(Point design) const {
    // With no positive fit (zero or NaN), the point is sent far off the laid-out content rather
    // than divided by it.
    if (!(fit_ > 0)) {
        return Point{-1e9, -1e9};
    }
    return Point{(design.x - offset_.x) / fit_, (design.y - offset_.y) / fit_};
}

// With offset (10, 0) and fit 0.5, a 60 × 20 rect at (100, 40) becomes a 30 × 10 rect at (60, 20).
Rect AnswerCanvasScene::toDesign(const Rect& r) const {
    if (r.isNull()) {
        return Rect{};
    }
    return rectAt(offset_.x + r.left * fit_, offset_.y + r.top * fit_, r.width() * fit_,
                  r.height() * fit_);
}

int AnswerCanvasScene::targetAt(Point c) const {
    // Scans from the end, because later entries are painted over earlier ones.
    for (std::size_t i = targets_.size(); i-- > 0;) {
        if (targets_[i].rect.contains(c)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int AnswerCanvasScene::boxAt(Point c) const {
    for (std::size_t i = boxes_.size(); i-- > 0;) {
        if (boxes_[i].source >= 0 && boxes_[i].rect.contains(c)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int AnswerCanvasScene::closeAt(Point c) const {
    for (std::size_t i = boxes_.size(); i-- > 0;) {
        // Every box with a close control counts here, including panel boxes whose source is -1, so
        // their placement can still be removed.
        if (boxes_[i].close.contains(c)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// In the picture layout no box has inTarget set, so this finds the source's one box.
const AnswerCanvasScene::Box* AnswerCanvasScene::sourceBox(std::string_view name) const {
    for (const Box& box : boxes_) {
        if (box.inTarget < 0 && box.label == name) {
            return &box;
        }
    }
    return nullptr;
}

const AnswerCanvasScene::Box* AnswerCanvasScene::placedBox(std::string_view target,
                                                           std::string_view source) const {
    for (const Box& box : boxes_) {
        if (box.inTarget >= 0 && box.label == source &&
            targets_[static_cast<std::size_t>(box.inTarget)].label == target) {
            return &box;
        }
    }
    return nullptr;
}

const AnswerCanvasScene::Target* AnswerCanvasScene::target(std::string_view name) const {
    for (const Target& t : targets_) {
        if (t.label == name) {
            return &t;
        }
    }
    return nullptr;
}

// ---- The gesture -----------------------------------------------------------------------

AnswerCanvasScene::Press AnswerCanvasScene::press(Point at) {
    // A new press ends any earlier gesture and any keyboard carry; the keyboard cursor keeps its
    // stop.
    drag_ = Drag{};
    keys_.carrying = false;
    if (mode_ == Mode::Placeholder) {
        return Press::Nothing;
    }
    // Close controls are tested before boxes, so a press in a box's corner control removes rather
    // than lifts.
    if (const int close = closeAt(at); close >= 0) {
        drag_.pressedClose = close;
        return Press::Close;
    }
    const int box = boxAt(at);
    if (box < 0) {
        return Press::Nothing;
    }
    const Box& grabbed = boxes_[static_cast<std::size_t>(box)];
    drag_.pressed = true;
    drag_.box = box;
    drag_.label = grabbed.label;
    drag_.inTarget = grabbed.inTarget;
    // Keeps the lifted box under the pointer at the spot where it was grabbed.
    drag_.grabOffset = Point{at.x - grabbed.rect.left, at.y - grabbed.rect.top};
    drag_.pointer = at;
    return Press::Box;
}

void AnswerCanvasScene::startDrag() {
    // Only a press on a box can become a drag; a press on a close control cannot.
    if (drag_.pressed && drag_.box >= 0) {
        drag_.active = true;
    }
}

void AnswerCanvasScene::dragTo(Point at) {
    if (!drag_.active) {
        return;
    }
    drag_.pointer = at;
    drag_.hoverTarget = targetAt(at);
}

bool AnswerCanvasScene::release(Point at) {
    // The gesture is cleared before relayout runs below, so relayout does not try to restore it.
    const Drag ended = std::move(drag_);
    drag_ = Drag{};
    // Removal needs the release on the same control, by box index. pressedClose indexes the boxes
    // of the press; relayout sets it back to -1, so it never outlives them.
    if (ended.pressedClose >= 0 && closeAt(at) == ended.pressedClose) {
        removeSource(mapping_, boxes_[static_cast<std::size_t>(ended.pressedClose)].label);
        relayout();
        return true;
    }
    if (!ended.active) {
        return false;
    }
    // Released outside every target: the box goes back, nothing changes.
    const int onto = targetAt(at);
    if (onto < 0) {
        return false;
    }
    // Places even when the target is the one the source already sat on, and still reports a
    // change.
    placeSource(mapping_, ended.label, targets_[static_cast<std::size_t>(onto)].label);
    relayout();
    return true;
}

const std::string& AnswerCanvasScene::draggedLabel() const {
    return drag_.active ? drag_.label : kNoLabel;
}

// The pointer minus the grab offset: pointer (200, 150) with grab offset (10, 5) puts the top-left
// corner at (190, 145), at the box's own size.
Rect AnswerCanvasScene::liftedRect() const {
    if (!drag_.active || drag_.box < 0) {
        return Rect{};
    }
    const Rect& r = boxes_[static_cast<std::size_t>(drag_.box)].rect;
    return rectAt(drag_.pointer.x - drag_.grabOffset.x, drag_.pointer.y - drag_.grabOffset.y,
                  r.width(), r.height());
}

// ---- The keyboard ----------------------------------------------------------------------

int AnswerCanvasScene::boxOfStop(int stop) const {
    // A stop is an index into usableSources_, not into boxes_.
    if (stop < 0 || stop >= keyboardStopCount()) {
        return -1;
    }
    const int source = usableSources_[static_cast<std::size_t>(stop)];
    // The first box of that source outside every target. In the panel layout this is its
    // sources-panel box; a placed copy is skipped.
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        if (boxes_[i].source == source && boxes_[i].inTarget < 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::string AnswerCanvasScene::stopLabel(int stop) const {
    if (stop < 0 || stop >= keyboardStopCount() || question_ == nullptr) {
        return {};
    }
    return label(
        question_
            ->sources[static_cast<std::size_t>(usableSources_[static_cast<std::size_t>(stop)])]);
}

int AnswerCanvasScene::keyboardBox() const {
    return boxOfStop(keys_.stop);
}

bool AnswerCanvasScene::stepKeyboard(int step) {
    if (mode_ == Mode::Placeholder || step == 0) {
        return false;
    }
    if (keys_.carrying) {
        const int count = static_cast<int>(targets_.size());
        // Wraps around both ways: with 3 targets, target 2 plus 1 gives 0, and target 0 minus 1
        // gives ((-1 % 3) + 3) % 3 = 2.
        keys_.target = ((keys_.target + step) % count + count) % count;
        return true;
    }
    const int count = keyboardStopCount();
    // Entering with no stop: +1 gives 0, +2 gives 1, and -1 gives count - 1. Any step out of range
    // leaves the cursor where it was.
    const int next = keys_.stop < 0 ? (step > 0 ? step - 1 : count + step) : keys_.stop + step;
    if (next < 0 || next >= count) {
        return false;
    }
    keys_.stop = next;
    return true;
}

void AnswerCanvasScene::leaveKeyboard() {
    keys_ = Keys{};
}

bool AnswerCanvasScene::pickUp() {
    const std::string name = stopLabel(keys_.stop);
    if (name.empty() || mode_ == Mode::Placeholder) {
        return false;
    }
    keys_.carrying = true;
    keys_.target = 0;
    // A source that is already placed starts on its own target, so an immediate drop changes
    // nothing visible.
    if (const auto placed = mapping_.find(name); placed != mapping_.end()) {
        for (std::size_t i = 0; i < targets_.size(); ++i) {
            if (targets_[i].label == placed->second) {
                keys_.target = static_cast<int>(i);
                break;
            }
        }
    }
    return true;
}

Rect AnswerCanvasScene::carriedRect() const {
    const int box = keyboardBox();
    if (!keys_.carrying || box < 0 || keys_.target < 0 ||
        static_cast<std::size_t>(keys_.target) >= targets_.size()) {
        return Rect{};
    }
    const Rect& own = boxes_[static_cast<std::size_t>(box)].rect;
    const Target& onto = targets_[static_cast<std::size_t>(keys_.target)];
    // The panel layout centres on the inner box. In the picture layout inner is empty, so the
    // whole target is used.
    const Rect& area = onto.inner.isNull() ? onto.rect : onto.inner;
    const double cx = (area.left + area.right) / 2;
    const double cy = (area.top + area.bottom) / 2;
    // An inner box spanning 100..300 × 50..150 and an 80 × 30 box give a top-left corner of (160,
    // 85).
    return rectAt(cx - own.width() / 2, cy - own.height() / 2, own.width(), own.height());
}

bool AnswerCanvasScene::dropCarried() {
    const std::string name = stopLabel(keys_.stop);
    if (!keys_.carrying || name.empty() || keys_.target < 0 ||
        static_cast<std::size_t>(keys_.target) >= targets_.size()) {
        // A failed drop still ends the carry.
        keys_.carrying = false;
        return false;
    }
    keys_.carrying = false;
    // The stop count is unchanged by a placement, so relayout keeps the cursor on the same source.
    placeSource(mapping_, name, targets_[static_cast<std::size_t>(keys_.target)].label);
    relayout();
    return true;
}

// Works with or without a carry, and ends any carry that was in progress.
bool AnswerCanvasScene::takeBack() {
    const std::string name = stopLabel(keys_.stop);
    if (name.empty() || mapping_.find(name) == mapping_.end()) {
        return false;
    }
    keys_.carrying = false;
    removeSource(mapping_, name);
    relayout();
    return true;
}

} // namespace orvanta::dragdrop
