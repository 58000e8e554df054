#pragma once

#include <optional>

namespace orvanta {

// The exam view is drawn on a fixed design surface that is scaled uniformly to the
// window and anchored at its top centre. Every size of the view is a design size.
struct ExamSurface {
    static constexpr double kWidth = 1600;
    static constexpr double kHeight = 900;
    // Below either of these the view uses its compact sizes.
    static constexpr double kCompactBelowWidth = 1500;
    static constexpr double kCompactBelowHeight = 860;

    // The one factor that fits the surface into `width` × `height`; never zero or
    // negative, so a collapsed window still maps input and painting sensibly.
    static double scaleFor(double width, double height);

    // Whether the space given to the page calls for compact sizes. An unbounded
    // dimension (nothing) counts as the screen's size in it.
    static bool isCompact(std::optional<double> width, std::optional<double> height,
                          double screenWidth, double screenHeight);
};

// Sizes of the exam view that change in compact mode, in design pixels.
struct ExamViewSizes {
    double questionTextSize;
    double questionTextBoxHeight;
    int answerTextLines;
    double answerBoxMaxHeight;
    double answerBoxMargin;

    static ExamViewSizes of(bool compact);
};

// The height of the question's text box: the whole text when the body below (picture and
// choices, or the canvas) leaves room for it, else what the body leaves, never less than
// `minimum` (the box's own height). `available` is the height the text and the body share.
double questionTextBoxHeight(double textHeight, double minimum, double available, double bodyNeeds);

// The share of that height a drag-and-drop canvas keeps: it has no scroll area of its own.
inline constexpr double kCanvasShare = 0.6;

// The factor the candidate scales the exam's text by (Ctrl+plus, Ctrl+minus, Ctrl+0), in
// steps and within limits.
struct ExamTextScale {
    static constexpr double kSteps[] = {0.85, 1.0, 1.15, 1.3, 1.5, 1.75};
    static constexpr double kDefault = 1.0;
    // The next step up or down from `scale`; the largest or smallest stays where it is.
    static double larger(double scale);
    static double smaller(double scale);
    // A stored factor brought onto a step (the nearest); a value that is no number is the
    // default.
    static double clamped(double scale);
};

} // namespace orvanta
