#pragma once

#include "app/dragdrop/drag_drop_regions.h"

#include <optional>

// The size arithmetic of the answer canvas, in logical (design) pixels. The
// widget paints what these give.
namespace orvanta::dragdrop {

// compact = maxWidth < 1050 or maxHeight < 380; an unbounded (infinite) value is never
// below a limit.
bool isCompact(double maxWidth, double maxHeight);

// The panel layout's columns for W × H.
struct PanelSizes {
    bool wide = false;        // W ≥ 760: the panels stand side by side
    double sourcesWidth = 0;  // width of the sources panel
    double targetsWidth = 0;  // width of the targets panel
    double targetsHeight = 0; // height of the targets panel
    double gap = 0;           // between the panels on one line
    double lineGap = 10;      // between lines of the flow
};
PanelSizes panelSizes(double width, double height, bool compact);

// The picture layout's drawing area and how it sits in the space offered.
struct PictureArea {
    double scale = 1;  // s: picture pixels → area pixels
    double width = 0;  // picture width × s
    double height = 0; // picture height × s
    double fit = 1;    // ≤ 1: the whole area shrunk to fit W × H, keeping its aspect ratio
    double left = 0;   // where the shrunk area starts in W × H (centred)
    double top = 0;
};
PictureArea pictureArea(double width, double height, double pictureWidth, double pictureHeight);

// A `_SourceMoveBox`'s size. `crop` is the item's coords when the picture is loaded (none
// otherwise); a crop counts only when left < right and top < bottom.
struct MoveBoxSize {
    bool hasCrop = false;
    double width = 0;
    double height = 0;
};
MoveBoxSize sourceMoveBoxSize(const std::optional<IntRect>& crop, bool compact,
                              std::optional<double> width = std::nullopt,
                              std::optional<double> height = std::nullopt);

// Text sizes of the panel layout: a box's display text, a target's heading, "Drop here".
inline double boxTextSize(bool compact) {
    return compact ? 12 : 14;
}

// Height of a target's title line in the panel layout.
inline double titleHeight(bool compact) {
    return boxTextSize(compact) * 1.4;
}

// Spacing of the panel layout.
inline constexpr double kEntryGap = 8;       // between source entries, between target entries
inline constexpr double kPlacedGap = 4;      // between the boxes placed inside a target
inline constexpr double kPanelPadding = 12;  // inside each panel
inline constexpr double kHeadingHeight = 18; // a panel's heading line
inline constexpr double kHeadingGap = 10;    // below the heading
inline constexpr double kEntryPadding = 8;   // inside a target entry
inline constexpr double kTitleGap = 6;       // between a target's title and its inner box
inline constexpr double kInnerPadding = 6;   // inside the inner box, around the placed boxes
inline constexpr double kInnerMinHeight = 36;
inline constexpr double kCloseSize = 18; // the close control of a placed box
inline constexpr double kCloseInset = 3; // from the placed box's top-right corner

// The factor (≤ 1) that shrinks content of `contentWidth` × `contentHeight` to fit
// `width` × `height`, keeping its aspect ratio.
double fitDown(double contentWidth, double contentHeight, double width, double height);

} // namespace orvanta::dragdrop
