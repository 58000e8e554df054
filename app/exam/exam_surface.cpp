/*
 * Stateless sizing rules for the exam view: fitting the 1600 × 900 design surface to a window,
 * choosing compact mode, and its two sets of sizes. The file also holds the text box height rule
 * and stepping the text scale through kSteps.
 */
#include "app/exam/exam_surface.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace orvanta {

namespace {
// The smallest factor used: a window shrunk to nothing still gets a drawable view.
constexpr double kSmallestScale = 0.05;
} // namespace

double ExamSurface::scaleFor(double width, double height) {
    // For example, 800 × 900 gives min(0.5, 1.0) = 0.5. A 0 × 0 window gives 0, which is raised to
    // 0.05, and a NaN input gives 1.
    const double scale = std::min(width / kWidth, height / kHeight);
    if (!std::isfinite(scale)) {
        return 1.0;
    }
    return std::max(scale, kSmallestScale);
}

bool ExamSurface::isCompact(std::optional<double> width, std::optional<double> height,
                            double screenWidth, double screenHeight) {
    return width.value_or(screenWidth) < kCompactBelowWidth ||
           height.value_or(screenHeight) < kCompactBelowHeight;
}

// The values are in field order: text size, text box height, answer lines, answer box height and
// margin.
ExamViewSizes ExamViewSizes::of(bool compact) {
    if (compact) {
        return {24, 86, 4, 96, 10};
    }
    return {26, 96, 6, 150, 14};
}

double questionTextBoxHeight(double textHeight, double minimum, double available,
                             double bodyNeeds) {
    const double room = std::max(minimum, available - bodyNeeds);
    return std::clamp(std::ceil(textHeight), minimum, room);
}

namespace {
// Steps are compared with a little slack: a factor read back from text may be a hair off.
constexpr double kSlack = 1e-6;
} // namespace

double ExamTextScale::larger(double scale) {
    for (const double step : kSteps) {
        // The slack means 1.0000001 still counts as 1.0, so its next step is 1.15. Above the top
        // step, 1.75 stays.
        if (step > scale + kSlack) {
            return step;
        }
    }
    return std::size(kSteps) > 0 ? kSteps[std::size(kSteps) - 1] : kDefault;
}

double ExamTextScale::smaller(double scale) {
    for (std::size_t i = std::size(kSteps); i-- > 0;) {
        if (kSteps[i] < scale - kSlack) {
            return kSteps[i];
        }
    }
    // Nothing below the smallest step, so smaller(0.85) stays at 0.85.
    return kSteps[0];
}

double ExamTextScale::clamped(double scale) {
    if (!std::isfinite(scale)) {
        return kDefault;
    }
    double best = kDefault;
    for (const double step : kSteps) {
        // Picks the nearest step. For example, 3.0 gives 1.75 and 0 gives 0.85.
        if (std::abs(step - scale) < std::abs(best - scale)) {
            best = step;
        }
    }
    return best;
}

} // namespace orvanta
