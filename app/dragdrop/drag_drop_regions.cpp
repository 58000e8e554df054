#include "app/dragdrop/drag_drop_regions.h"

#include "app/text/json_value.h"
#include "app/text/text_util.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvanta::dragdrop {
namespace {

// Far beyond any picture, small enough that rounding and scaling stay exact in a double
// and the edges fit a 64-bit integer.
constexpr double kCoordLimit = 1e15;

std::int64_t roundHalfAway(double v) {
    // std::round rounds halves away from zero.
    return static_cast<std::int64_t>(std::round(std::clamp(v, -kCoordLimit, kCoordLimit)));
}

double limited(double v, double low, double high) {
    return std::max(low, std::min(v, high));
}

} // namespace

std::string label(const Json& item) {
    return json::textOf(item, {"label"});
}

bool hasUsableLabel(const Json& item) {
    return !text::trimView(label(item)).empty();
}

std::vector<const Json*> usableItems(const std::vector<Json>& items) {
    std::vector<const Json*> usable;
    for (const Json& item : items) {
        if (hasUsableLabel(item)) {
            usable.push_back(&item);
        }
    }
    return usable;
}

std::string fallbackText(const Json& item) {
    if (item.is_object()) {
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
    return label(item);
}

std::optional<Rect> rawCoords(const Json& item) {
    if (!item.is_object()) {
        return std::nullopt;
    }
    const auto it = item.find("coords");
    if (it == item.end() || !it->is_array() || it->size() < 4) {
        return std::nullopt;
    }
    double edges[4];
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

double availableWidth(double maxWidth, double windowWidth) {
    return std::isfinite(maxWidth) ? maxWidth : windowWidth;
}

double availableHeight(double maxHeight, double windowHeight) {
    return std::isfinite(maxHeight) ? maxHeight : 0.7 * windowHeight;
}

double canvasScale(double width, double height, double pictureWidth, double pictureHeight) {
    if (!(pictureWidth > 0) || !(pictureHeight > 0)) {
        return 1.0;
    }
    const double s = std::min(width / pictureWidth, height / pictureHeight);
    // NaN (no space at all) is treated as the smallest scale.
    return std::isnan(s) ? 0.1 : limited(s, 0.1, 1.0);
}

Rect scaledRect(const IntRect& c, double s) {
    return {static_cast<double>(c.left) * s, static_cast<double>(c.top) * s,
            static_cast<double>(c.right) * s, static_cast<double>(c.bottom) * s};
}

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

IntRect cropRect(const IntRect& c, std::int64_t pictureWidth, std::int64_t pictureHeight) {
    const auto x = [&](std::int64_t v) { return std::clamp<std::int64_t>(v, 0, pictureWidth); };
    const auto y = [&](std::int64_t v) { return std::clamp<std::int64_t>(v, 0, pictureHeight); };
    return {x(c.left), y(c.top), x(c.right), y(c.bottom)};
}

double editorScale(double available, double pictureWidth, double pictureHeight) {
    if (!(pictureWidth > 0) || !(pictureHeight > 0)) {
        return 1.0;
    }
    return std::min(std::min(available, 820.0) / pictureWidth, 420.0 / pictureHeight);
}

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
        const double picture = e > 0 ? v / e : 0.0;
        return roundHalfAway(limited(std::isnan(picture) ? 0.0 : picture, 0.0, limit));
    };
    const std::int64_t x1 = edge(screen.left, pictureWidth);
    const std::int64_t y1 = edge(screen.top, pictureHeight);
    const std::int64_t x2 = edge(screen.right, pictureWidth);
    const std::int64_t y2 = edge(screen.bottom, pictureHeight);
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

std::optional<IntRect> acceptDrawnRect(const Rect& screen, double e, double pictureWidth,
                                       double pictureHeight) {
    if (!(std::abs(screen.width()) >= 10) || !(std::abs(screen.height()) >= 10)) {
        return std::nullopt;
    }
    const IntRect stored = toOriginalCoords(screen, e, pictureWidth, pictureHeight);
    if (stored.width() < 5 || stored.height() < 5) {
        return std::nullopt;
    }
    return stored;
}

void placeSource(LabelMap& mapping, std::string_view source, std::string_view target) {
    mapping.erase(source);
    mapping[source] = std::string(target);
}

void removeSource(LabelMap& mapping, std::string_view source) {
    mapping.erase(source);
}

} // namespace orvanta::dragdrop
