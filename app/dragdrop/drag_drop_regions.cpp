/*
 * Label and geometry helpers for drag-and-drop questions, where each item is a Json object named
 * by "label" with a rectangle in picture pixels under "coords". Coordinates are read as finite
 * doubles and rounded half away from zero into IntRect. The region editor maps screen rectangles
 * back through its scale e with toOriginalCoords, then moves or resizes stored rectangles in whole
 * picture pixels while keeping them inside the picture. Label lookups always take the first item
 * in list order. Mapping edits go through LabelMap.
 */
#include "app/dragdrop/drag_drop_regions.h"

#include "app/text/json_value.h"
#include "app/text/text_util.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

namespace orvanta::dragdrop {
namespace {

// Far beyond any picture, small enough that rounding and scaling stay exact in a double
// and the edges fit a 64-bit integer.
constexpr double kCoordLimit = 1e15;

// Clamping to ±kCoordLimit before rounding keeps the cast to int64 in range for any finite input;
// for example 1e20 becomes 1000000000000000.
std::int64_t roundHalfAway(double v) {
    // std::round rounds halves away from zero.
    return static_cast<std::int64_t>(std::round(std::clamp(v, -kCoordLimit, kCoordLimit)));
}

double limited(double v, double low, double high) {
    return std::max(low, std::min(v, high));
}

} // namespace

// Trimming is left to callers, so label lookups such as targetByLabel compare the untrimmed text.
std::string label(const Json& item) {
    return json::textOf(item, {"label"});
}

bool hasUsableLabel(const Json& item) {
    return !text::trimView(label(item)).empty();
}

// The pointers point into `items`, so they stay valid only while that vector is not resized or
// destroyed.
std::vector<const Json*> usableItems(const std::vector<Json>& items) {
    std::vector<const Json*> usable;
    for (const Json& item : items) {
        if (hasUsableLabel(item)) {
            usable.push_back(&item);
        }
    }
    return usable;
}

// The untrimmed label is used only when regionName found no non-blank display key and returned
// empty.
std::string fallbackText(const Json& item) {
    std::string name = regionName(item);
    return name.empty() ? label(item) : name;
}

std::string regionName(const Json& item) {
    if (item.is_object()) {
        // Keys are tried in this fixed order and the first whose trimmed text is non-blank wins,
        // so "text" outranks "answer". A non-object item is never searched and yields the empty
        // text.
        for (const std::string_view key : {"text", "title", "name", "value", "answer"}) {
            const auto it = item.find(key);
            if (it == item.end()) {
                continue;
            }
            std::string t = text::trim(json::textOf(&*it));
            if (!t.empty()) {
                return t;
            }
        }
    }
    return {};
}

std::string shownRegion(const std::vector<Json>& items, std::string_view wanted) {
    // targetByLabel is the first-by-label lookup for either kind of region.
    const Json* region = targetByLabel(items, wanted);
    std::string name = region != nullptr ? regionName(*region) : std::string();
    // Example: for wanted "S1" and a region {"label": "S1", "text": " IP "}, the result is "IP";
    // with no region labelled "S1", or one without a name, "S1" is returned as is.
    return name.empty() ? std::string(wanted) : name;
}

void setRegionName(Json& item, std::string_view name) {
    if (!item.is_object()) {
        return;
    }
    if (text::trimView(name).empty()) {
        item.erase("text");
        return;
    }
    // An existing "text" keeps its position among the members; only its value changes.
    const auto existing = item.find("text");
    if (existing != item.end()) {
        *existing = std::string(name);
        return;
    }
    // The members are rebuilt in order with the name at its place; an item has a handful.
    const bool hasCoords = item.contains("coords");
    Json named = Json::object();
    bool placed = false;
    // Each value is moved out of `item` into `named`, so `item` must not be read again until it is
    // replaced at the end.
    for (auto& [key, value] : item.items()) {
        // This test runs before the member is copied, so the name lands just ahead of
        // "parent_image_data"; it applies only when there is no "coords" to anchor to.
        if (!placed && !hasCoords && key == "parent_image_data") {
            named["text"] = std::string(name);
            placed = true;
        }
        named[key] = std::move(value);
        // This test runs after copying, so the name follows "coords" directly.
        if (!placed && key == "coords") {
            named["text"] = std::string(name);
            placed = true;
        }
    }
    // Neither anchor key was present, so the name goes last.
    if (!placed) {
        named["text"] = std::string(name);
    }
    item = std::move(named);
}

std::string nextLabel(const std::vector<Json>& items, char prefix) {
    // Numbers as digit texts without leading zeros, so no label is too long to count.
    std::string highest = "0";
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(prefix)));
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(prefix)));
    for (const Json& item : items) {
        const std::string text = label(item);
        const std::string_view l = text::trimView(text);
        // A label needs the prefix letter plus at least one more character, so a bare "T" is
        // skipped.
        if (l.size() < 2 || (l[0] != lower && l[0] != upper)) {
            continue;
        }
        std::string_view digits = l.substr(1);
        // Any non-digit after the prefix, as in "T1a" or "T-2", rules the label out.
        if (!std::all_of(digits.begin(), digits.end(),
                         [](char c) { return c >= '0' && c <= '9'; })) {
            continue;
        }
        // Leading zeros are stripped so "T007" counts as 7, and an all-zero tail such as "T000"
        // counts as 0.
        const std::size_t first = digits.find_first_not_of('0');
        digits = first == std::string_view::npos ? std::string_view("0") : digits.substr(first);
        // Digit texts without leading zeros compare numerically by length first, then character by
        // character: "10" beats "9" because it is longer.
        if (digits.size() > highest.size() ||
            (digits.size() == highest.size() && digits > highest)) {
            highest = std::string(digits);
        }
    }
    // + 1 in decimal digits.
    std::size_t i = highest.size();
    while (i > 0 && highest[i - 1] == '9') {
        highest[--i] = '0';
    }
    if (i == 0) {
        highest.insert(highest.begin(), '1');
    } else {
        ++highest[i - 1];
    }
    // The prefix is written as passed, not case-folded.
    return std::string(1, prefix) + highest;
}

std::optional<Rect> rawCoords(const Json& item) {
    if (!item.is_object()) {
        return std::nullopt;
    }
    const auto it = item.find("coords");
    // Entries after the fourth are ignored; a non-array or a list of fewer than four gives none.
    if (it == item.end() || !it->is_array() || it->size() < 4) {
        return std::nullopt;
    }
    double edges[4];
    // The order is left, top, right, bottom; no relation between the edges is checked here.
    for (std::size_t i = 0; i < 4; ++i) {
        const Json& v = (*it)[i];
        if (!v.is_number()) {
            return std::nullopt;
        }
        edges[i] = v.get<double>();
        // A hand-made document value can hold no infinity, but a built one can.
        if (!std::isfinite(edges[i])) {
            return std::nullopt;
        }
    }
    return Rect{edges[0], edges[1], edges[2], edges[3]};
}

std::optional<IntRect> coords(const Json& item) {
    const std::optional<Rect> r = rawCoords(item);
    if (!r) {
        return std::nullopt;
    }
    // Each edge rounds on its own; for example [0.5, 1.4, 10.5, -0.5] gives {1, 1, 11, -1}.
    return IntRect{roundHalfAway(r->left), roundHalfAway(r->top), roundHalfAway(r->right),
                   roundHalfAway(r->bottom)};
}

IntRect normalised(IntRect r) {
    return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
            std::max(r.top, r.bottom)};
}

Rect normalised(Rect r) {
    return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
            std::max(r.top, r.bottom)};
}

// std::isfinite is false for both infinity and NaN, so either one selects the window width.
double availableWidth(double maxWidth, double windowWidth) {
    return std::isfinite(maxWidth) ? maxWidth : windowWidth;
}

double availableHeight(double maxHeight, double windowHeight) {
    return std::isfinite(maxHeight) ? maxHeight : 0.7 * windowHeight;
}

double canvasScale(double width, double height, double pictureWidth, double pictureHeight) {
    // Written as !(x > 0) so that NaN, zero and negative picture sizes all return 1.
    if (!(pictureWidth > 0) || !(pictureHeight > 0)) {
        return 1.0;
    }
    // Example: 800 × 600 of space for a 1600 × 900 picture gives min(0.5, 0.667) = 0.5. A 400 ×
    // 300 picture gives min(2, 2) = 2, limited to 1.0, so the canvas never enlarges a picture.
    const double s = std::min(width / pictureWidth, height / pictureHeight);
    // NaN (no space at all) is treated as the smallest scale.
    return std::isnan(s) ? 0.1 : limited(s, 0.1, 1.0);
}

Rect scaledRect(const IntRect& c, double s) {
    return {static_cast<double>(c.left) * s, static_cast<double>(c.top) * s,
            static_cast<double>(c.right) * s, static_cast<double>(c.bottom) * s};
}

// Null entries in the span are skipped, not dereferenced.
const Json* targetByLabel(std::span<const Json* const> targets, std::string_view wanted) {
    for (const Json* target : targets) {
        if (target != nullptr && label(*target) == wanted) {
            return target;
        }
    }
    return nullptr;
}

const Json* targetByLabel(const std::vector<Json>& targets, std::string_view wanted) {
    for (const Json& target : targets) {
        if (label(target) == wanted) {
            return &target;
        }
    }
    return nullptr;
}

// Edges are clamped separately and not reordered. An inverted rectangle stays inverted, and one
// lying wholly left of the picture, such as left -5 and right -1, collapses to 0 and 0.
IntRect cropRect(const IntRect& c, std::int64_t pictureWidth, std::int64_t pictureHeight) {
    const auto x = [&](std::int64_t v) { return std::clamp<std::int64_t>(v, 0, pictureWidth); };
    const auto y = [&](std::int64_t v) { return std::clamp<std::int64_t>(v, 0, pictureHeight); };
    return {x(c.left), y(c.top), x(c.right), y(c.bottom)};
}

// Example: A 1000 and a 410 × 210 picture give min(820 ÷ 410, 420 ÷ 210) = 2, so the editor
// enlarges it.
double editorScale(double available, double pictureWidth, double pictureHeight) {
    if (!(pictureWidth > 0) || !(pictureHeight > 0)) {
        return 1.0;
    }
    return std::min(std::min(available, 820.0) / pictureWidth, 420.0 / pictureHeight);
}

// The unrounded coords keep the screen rectangle exactly proportional to the stored numbers. An
// item without accepted coords gives {0, 0, 0, 0}.
Rect displayRect(const Json& item, double e) {
    const std::optional<Rect> r = rawCoords(item);
    if (!r) {
        return {};
    }
    return {r->left * e, r->top * e, r->right * e, r->bottom * e};
}

Rect normalisedRect(Point a, Point b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

IntRect toOriginalCoords(const Rect& screen, double e, double pictureWidth, double pictureHeight) {
    const auto edge = [&](double v, double limit) {
        // A scale of zero or below maps every edge to 0. An infinite edge stays infinite and is
        // then limited to 0 or the picture size, while NaN becomes 0.
        const double picture = e > 0 ? v / e : 0.0;
        return roundHalfAway(limited(std::isnan(picture) ? 0.0 : picture, 0.0, limit));
    };
    // Example: e 2 and screen {21, 10, 5, 401} in a 100 × 150 picture give 10.5, 5, 2.5 and 200.5.
    // After limiting and rounding these are 11, 5, 3 and 150, which are ordered to {3, 5, 11,
    // 150}.
    const std::int64_t x1 = edge(screen.left, pictureWidth);
    const std::int64_t y1 = edge(screen.top, pictureHeight);
    const std::int64_t x2 = edge(screen.right, pictureWidth);
    const std::int64_t y2 = edge(screen.bottom, pictureHeight);
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

std::optional<IntRect> acceptDrawnRect(const Rect& screen, double e, double pictureWidth,
                                       double pictureHeight) {
    // The !(… >= 10) form also rejects NaN sizes. The sign is ignored, so a rectangle dragged up
    // or to the left is accepted too.
    if (!(std::abs(screen.width()) >= 10) || !(std::abs(screen.height()) >= 10)) {
        return std::nullopt;
    }
    const IntRect stored = toOriginalCoords(screen, e, pictureWidth, pictureHeight);
    // This is checked after mapping because a large scale shrinks a drag and clamping to the
    // picture can cut it further; for example, at e 4, 12 screen pixels become 3 picture pixels
    // and are dropped.
    if (stored.width() < 5 || stored.height() < 5) {
        return std::nullopt;
    }
    return stored;
}

namespace {

// Each handle and where it sits along each axis (0 at the low edge, 1 at the high one);
// corners first, as a press is tested in this order.
struct HandlePlace {
    RectHandle handle;
    // fx and fy are fractions of the width and height, so 0.5 marks the middle of an edge.
    double fx;
    double fy;
};
constexpr HandlePlace kHandlePlaces[] = {
    {RectHandle::TopLeft, 0, 0},    {RectHandle::TopRight, 1, 0}, {RectHandle::BottomRight, 1, 1},
    {RectHandle::BottomLeft, 0, 1}, {RectHandle::Top, 0.5, 0},    {RectHandle::Right, 1, 0.5},
    {RectHandle::Bottom, 0.5, 1},   {RectHandle::Left, 0, 0.5},
};

} // namespace

// Example: r {0, 0, 100, 40}, Right and size 8 give the point (100, 20) and the square {96, 16,
// 104, 24}. None and Inside are not in the table and give the empty rectangle.
Rect handleRect(const Rect& r, RectHandle handle, double size) {
    for (const HandlePlace& place : kHandlePlaces) {
        if (place.handle == handle) {
            const double x = r.left + place.fx * r.width();
            const double y = r.top + place.fy * r.height();
            return {x - size / 2, y - size / 2, x + size / 2, y + size / 2};
        }
    }
    return {};
}

RectHandle handleAt(const Rect& screen, Point p, double size) {
    // Normalising first puts the fx = 0 handles on the true low edges even when the rectangle was
    // drawn right to left or bottom up.
    const Rect r = normalised(screen);
    for (const HandlePlace& place : kHandlePlaces) {
        if (handleRect(r, place.handle, size).contains(p)) {
            return place.handle;
        }
    }
    // Handles reach size ÷ 2 beyond the edges, so a press just outside the rectangle can still
    // grab one; only a press past them falls through to this test.
    return r.contains(p) ? RectHandle::Inside : RectHandle::None;
}

// Example: e 2 needs ceil(5) = 5; e 0.5 needs 20; e 3 needs ceil(3.33) = 4, which is raised to 5.
std::int64_t minimumRegionSide(double e) {
    // NaN and infinity also fall back to the 5-pixel floor.
    if (!(e > 0) || !std::isfinite(e)) {
        return 5;
    }
    // A hair under a whole number counts as it, so 10 ÷ 0.5 stays 20.
    return std::max<std::int64_t>(5, roundHalfAway(std::ceil(10.0 / e - 1e-9)));
}

namespace {

// Edges in order and inside the picture; a rectangle wider than the picture becomes
// as wide as it.
IntRect insidePicture(const IntRect& r, std::int64_t w, std::int64_t h) {
    return cropRect(normalised(r), std::max<std::int64_t>(w, 0), std::max<std::int64_t>(h, 0));
}

// One axis of a move: [low, high] shifted by d, kept within [0, limit].
void shiftAxis(std::int64_t& low, std::int64_t& high, std::int64_t d, std::int64_t limit) {
    // Example: [80, 100] with d 30 and limit 100: size 20, and low + d = 110 is clamped to 80,
    // giving [80, 100]. With d -90, low is clamped to 0, giving [0, 20].
    const std::int64_t size = high - low;
    low = std::clamp<std::int64_t>(low + d, 0, std::max<std::int64_t>(limit - size, 0));
    high = low + size;
}

// One edge of a resize: `moved` goes by d, stays in [0, limit] and at least `side` on its
// side of `fixed`; when the picture leaves no room, the fixed edge gives way.
void moveLowEdge(std::int64_t& moved, std::int64_t& fixed, std::int64_t d, std::int64_t side) {
    // Example: side 5, fixed 20, moved 10 and d 15 give min(25, 15) = 15, so moved stops 5 short
    // of fixed and fixed stays 20. With fixed 3, moved clamps to 0 and fixed is pushed out to 5.
    moved = std::max<std::int64_t>(std::min(moved + d, fixed - side), 0);
    fixed = std::max(fixed, moved + side);
}
void moveHighEdge(std::int64_t& moved, std::int64_t& fixed, std::int64_t d, std::int64_t side,
                  std::int64_t limit) {
    // Example: limit 100, side 5 and fixed 98: moved can be no lower than 103 but is capped at
    // 100, so fixed drops to 95 to keep the gap.
    moved = std::min(std::max(moved + d, fixed + side), limit);
    fixed = std::min(fixed, moved - side);
}

} // namespace

IntRect movedRect(const IntRect& start, std::int64_t dx, std::int64_t dy, std::int64_t w,
                  std::int64_t h) {
    // Normalising and cropping first hand shiftAxis ordered edges and a size no larger than the
    // picture, so the moved rectangle keeps that size.
    IntRect r = insidePicture(start, w, h);
    shiftAxis(r.left, r.right, dx, w);
    shiftAxis(r.top, r.bottom, dy, h);
    return r;
}

IntRect resizedRect(const IntRect& start, RectHandle handle, std::int64_t dx, std::int64_t dy,
                    std::int64_t w, std::int64_t h, std::int64_t minSide) {
    if (handle == RectHandle::Inside) {
        return movedRect(start, dx, dy, w, h);
    }
    IntRect r = insidePicture(start, w, h);
    // minSide is capped at the picture size, so a side larger than the picture cannot push an edge
    // past it.
    const std::int64_t sideX = std::clamp<std::int64_t>(minSide, 0, std::max<std::int64_t>(w, 0));
    const std::int64_t sideY = std::clamp<std::int64_t>(minSide, 0, std::max<std::int64_t>(h, 0));
    using H = RectHandle;
    // A corner handle sets one horizontal and one vertical flag, and an edge handle sets one. None
    // sets no flag and returns the cropped start.
    const bool left = handle == H::TopLeft || handle == H::Left || handle == H::BottomLeft;
    const bool right = handle == H::TopRight || handle == H::Right || handle == H::BottomRight;
    const bool top = handle == H::TopLeft || handle == H::Top || handle == H::TopRight;
    const bool bottom = handle == H::BottomLeft || handle == H::Bottom || handle == H::BottomRight;
    // The axes are independent: dx changes only left or right, and dy only top or bottom.
    if (left) {
        moveLowEdge(r.left, r.right, dx, sideX);
    } else if (right) {
        moveHighEdge(r.right, r.left, dx, sideX, w);
    }
    if (top) {
        moveLowEdge(r.top, r.bottom, dy, sideY);
    } else if (bottom) {
        moveHighEdge(r.bottom, r.top, dy, sideY, h);
    }
    return r;
}

void placeSource(LabelMap& mapping, std::string_view source, std::string_view target) {
    // The erase comes first so that a re-dropped source's entry lands at the end; answerText lists
    // the mapping in this stored order.
    mapping.erase(source);
    mapping[source] = std::string(target);
}

void removeSource(LabelMap& mapping, std::string_view source) {
    mapping.erase(source);
}

} // namespace orvanta::dragdrop
