/*
 * Sizes the drag-and-drop answer canvas from the space it is given: whether the layout is compact,
 * how its panels split, how far content must shrink to fit, where a picture sits and how big a
 * source box is. The functions keep no state and depend only on their arguments.
 */
#include "app/dragdrop/answer_canvas_layout.h"

#include <algorithm>
#include <cmath>

namespace orvanta::dragdrop {

bool isCompact(double maxWidth, double maxHeight) {
    // Either dimension alone can make the layout compact.
    return maxWidth < 1050 || maxHeight < 380;
}

PanelSizes panelSizes(double w, double h, bool compact) {
    PanelSizes p;
    // At 760 or wider the panels sit side by side. Compact at w = 1000 gives sources 430 and
    // targets max(1000 - 430 - 22, 300) = 548. The floors of 250 and 300 can push the pair past w.
    p.wide = w >= 760;
    if (p.wide) {
        p.sourcesWidth = std::max(w * (compact ? 0.43 : 0.38), 250.0);
        p.targetsWidth = std::max(w - p.sourcesWidth - (compact ? 22 : 34), 300.0);
        p.targetsHeight = std::max(h - 24, 160.0);
    } else {
        p.sourcesWidth = w - 12;
        p.targetsWidth = w - 12;
        p.targetsHeight = std::max(h * 0.54, 190.0);
    }
    p.gap = compact ? 10 : 18;
    p.lineGap = 10;
    return p;
}

// Never enlarges, and a zero content size is ignored. Content 800×400 in 400×300 gives min(0.5,
// 0.75) = 0.5. Negative space gives 0.
double fitDown(double contentWidth, double contentHeight, double width, double height) {
    double f = 1;
    if (contentWidth > 0 && contentWidth > width) {
        f = std::min(f, std::max(width, 0.0) / contentWidth);
    }
    if (contentHeight > 0 && contentHeight > height) {
        f = std::min(f, std::max(height, 0.0) / contentHeight);
    }
    return std::isfinite(f) ? f : 1;
}

PictureArea pictureArea(double w, double h, double pictureWidth, double pictureHeight) {
    PictureArea a;
    a.scale = canvasScale(w, h, pictureWidth, pictureHeight);
    a.width = pictureWidth * a.scale;
    a.height = pictureHeight * a.scale;
    a.fit = fitDown(a.width, a.height, w, h);
    // Centres the shrunk picture in the area.
    a.left = (w - a.width * a.fit) / 2;
    a.top = (h - a.height * a.fit) / 2;
    return a;
}

MoveBoxSize sourceMoveBoxSize(const std::optional<IntRect>& crop, bool compact,
                              std::optional<double> width, std::optional<double> height) {
    MoveBoxSize box;
    box.hasCrop = crop.has_value() && crop->hasArea();
    const double w0 = box.hasCrop ? static_cast<double>(crop->width()) : (compact ? 210 : 300);
    const double h0 = box.hasCrop ? static_cast<double>(crop->height()) : (compact ? 36 : 44);
    // Shrinks only, capping the width at 330 (260 when compact). A 660×100 crop, not compact, gets
    // k = 0.5 and becomes 330×50. A given width or height overrides its own side.
    const double k = std::min((compact ? 260 : 330) / w0, 1.0);
    box.width = width ? *width : std::max(w0 * k, 120.0);
    box.height = height ? *height : std::max(h0 * k, compact ? 32.0 : 38.0);
    return box;
}

} // namespace orvanta::dragdrop
