#pragma once

#include "app/model/label_map.h"
#include "app/text/json.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Drag-and-drop region data in one place: items, labels, rectangles and mappings, shared by the
// answer canvas and the region and mapping editors. Pure functions; no Qt.
namespace orvanta::dragdrop {

struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};

// A rectangle by its edges, in screen (logical) pixels or picture pixels.
struct Rect {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    double width() const { return right - left; }
    double height() const { return bottom - top; }
    // No area: width or height zero or below.
    bool isEmpty() const { return !(width() > 0) || !(height() > 0); }
    bool isNull() const { return width() == 0 && height() == 0; }
    // Edges included; a rectangle without width or height contains nothing.
    bool contains(Point p) const {
        return left < right && top < bottom && p.x >= left && p.x <= right && p.y >= top &&
               p.y <= bottom;
    }
    Rect translated(double dx, double dy) const {
        return {left + dx, top + dy, right + dx, bottom + dy};
    }
    bool operator==(const Rect&) const = default;
};

// The rectangle of `width` × `height` whose top-left corner is (x, y).
inline Rect rectAt(double x, double y, double width, double height) {
    return {x, y, x + width, y + height};
}

// A rectangle in whole picture pixels, as "coords" are read and written.
struct IntRect {
    std::int64_t left = 0;
    std::int64_t top = 0;
    std::int64_t right = 0;
    std::int64_t bottom = 0;

    std::int64_t width() const { return right - left; }
    std::int64_t height() const { return bottom - top; }
    // Both pairs in order, width and height above zero.
    bool hasArea() const { return left < right && top < bottom; }
    bool operator==(const IntRect&) const = default;
};

// ---- Items ------------------------------------------------------------------------

// The text form of "label", untrimmed; empty when absent or null.
std::string label(const Json& item);
// Usable on the answer canvas and in the mapping editor: the trimmed label is not empty.
bool hasUsableLabel(const Json& item);
// The usable items of a list, in list order.
std::vector<const Json*> usableItems(const std::vector<Json>& items);
// The first non-blank of "text", "title", "name", "value", "answer" (trimmed), else the
// label untrimmed.
std::string fallbackText(const Json& item);
// The name a region shows in place of its label: the first non-blank display key
// (trimmed), or the empty text when it has none.
std::string regionName(const Json& item);
// What a reader sees for the region of `items` with `label` (the first with it): its
// name, else the label itself, also when no region carries it.
std::string shownRegion(const std::vector<Json>& items, std::string_view label);
// Gives a region a name under "text": replaced in place when the key is there, else
// inserted after "coords" (before "parent_image_data" when there is no "coords", so
// the picture stays last), else appended. A blank name removes the key.
void setRegionName(Json& item, std::string_view name);

// The label for a new region of `items`: `prefix` followed by the highest number in use
// + 1, counting the labels of the form <prefix><digits> (trimmed, either letter case, as
// scoring compares them); other labels are ignored. A deleted region's label is not
// handed out again while a higher one is in use, and the count never falls back onto a
// label that is still there.
std::string nextLabel(const std::vector<Json>& items, char prefix);

// The accepted "coords" form (a list of at least four numbers), unrounded; none otherwise.
std::optional<Rect> rawCoords(const Json& item);
// `_coords`: the first four entries rounded, halves away from zero; none when "coords" is
// not in the accepted form. No order between the edges is required.
std::optional<IntRect> coords(const Json& item);
// Edges swapped where right < left or bottom < top.
IntRect normalised(IntRect r);
Rect normalised(Rect r);

// ---- The answer canvas ------------------------------------------------------------

// W and H of `_buildAnswerCanvas`: an unbounded (infinite) or not-a-number width is the
// window's logical width, such a height 0.7 × the window's logical height.
double availableWidth(double maxWidth, double windowWidth);
double availableHeight(double maxHeight, double windowHeight);

// min(W ÷ picture width, H ÷ picture height), limited to 0.1 … 1.0. A picture without
// size gives 1.
double canvasScale(double width, double height, double pictureWidth, double pictureHeight);

// Each edge × s.
Rect scaledRect(const IntRect& coords, double scale);

// The first item (in list order) whose label equals `label` exactly, or nullptr.
const Json* targetByLabel(std::span<const Json* const> targets, std::string_view label);
const Json* targetByLabel(const std::vector<Json>& targets, std::string_view label);

// Top-left screen point of a source with rectangle `sourceRect` (already scaled): centred
// on its target's scaled rectangle when the mapping places it on a target that `targets`
// has, else its own top-left corner. `targetRectOf` gives a target's scaled rectangle, or
// none when it has no rectangle (the source then stays at its place).
template <typename TargetRectOf>
Point positionForSource(const Rect& sourceRect, std::string_view sourceLabel,
                        const LabelMap& mapping, std::span<const Json* const> targets,
                        TargetRectOf&& targetRectOf) {
    const auto entry = mapping.find(sourceLabel);
    if (entry != mapping.end()) {
        if (const Json* target = targetByLabel(targets, entry->second)) {
            if (const std::optional<Rect> t = targetRectOf(*target)) {
                return {(t->left + t->right) / 2 - sourceRect.width() / 2,
                        (t->top + t->bottom) / 2 - sourceRect.height() / 2};
            }
        }
    }
    return {sourceRect.left, sourceRect.top};
}

// The part of the picture a region covers: each edge limited to 0 … picture width
// (left, right) or 0 … picture height (top, bottom).
IntRect cropRect(const IntRect& coords, std::int64_t pictureWidth, std::int64_t pictureHeight);

// ---- The region editor ------------------------------------------------------------

// e = min(min(A, 820) ÷ picture width, 420 ÷ picture height); no limits. A picture
// without size gives 1.
double editorScale(double availableWidth, double pictureWidth, double pictureHeight);
// `_displayRect`: the unrounded coords × e, or the empty rectangle at the origin.
Rect displayRect(const Json& item, double editorScale);
// `_normalisedRect` of two points.
Rect normalisedRect(Point a, Point b);
// `_toOriginalCoords`: each edge ÷ e, limited to the picture, rounded (halves away from
// zero), then the pairs put in order.
IntRect toOriginalCoords(const Rect& screen, double editorScale, double pictureWidth,
                         double pictureHeight);
// A drawn rectangle is kept when it is at least 10 × 10 on screen and at least 5 × 5 in
// picture pixels; gives the coords to store, or none (dropped without a message).
std::optional<IntRect> acceptDrawnRect(const Rect& screen, double editorScale, double pictureWidth,
                                       double pictureHeight);

// Moving and resizing a drawn region. The handles are squares of `handleSize` centred
// on the corners and the middles of the edges of a screen rectangle.
enum class RectHandle {
    None,
    Inside,
    TopLeft,
    Top,
    TopRight,
    Right,
    BottomRight,
    Bottom,
    BottomLeft,
    Left
};
Rect handleRect(const Rect& screen, RectHandle handle, double handleSize);
// What a press at `p` grabs: a handle (corners before edges, so a small rectangle stays
// resizable from its corners), else the inside, else nothing.
RectHandle handleAt(const Rect& screen, Point p, double handleSize);
// The smallest width and height in picture pixels an edited region keeps: the size a
// new rectangle needs to be accepted (10 screen pixels, 5 picture pixels).
std::int64_t minimumRegionSide(double editorScale);
// `start` moved by (dx, dy) picture pixels, its size kept, held inside the picture.
IntRect movedRect(const IntRect& start, std::int64_t dx, std::int64_t dy, std::int64_t pictureWidth,
                  std::int64_t pictureHeight);
// `start` with the edges of `handle` moved by (dx, dy) picture pixels: each moved edge
// stays inside the picture and at least `minSide` from the opposite edge, which never
// crosses over. `Inside` moves the whole rectangle.
IntRect resizedRect(const IntRect& start, RectHandle handle, std::int64_t dx, std::int64_t dy,
                    std::int64_t pictureWidth, std::int64_t pictureHeight, std::int64_t minSide);

// ---- Mappings ---------------------------------------------------------------------

// A drop: the entry of `source` removed, then source → target added at the end.
void placeSource(LabelMap& mapping, std::string_view source, std::string_view target);
// Removes the entry of `source`, if any.
void removeSource(LabelMap& mapping, std::string_view source);
// Whether two mappings are equal (same entries, any order, nothing normalised) is
// orvanta::mapEquals of app/model/label_map.h.

} // namespace orvanta::dragdrop
