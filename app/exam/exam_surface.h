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

} // namespace orvanta
