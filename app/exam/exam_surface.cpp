#include "app/exam/exam_surface.h"

#include <algorithm>
#include <cmath>

namespace orvanta {

namespace {
// The smallest factor used: a window shrunk to nothing still gets a drawable view.
constexpr double kSmallestScale = 0.05;
} // namespace

double ExamSurface::scaleFor(double width, double height) {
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

ExamViewSizes ExamViewSizes::of(bool compact) {
    if (compact) {
        return {24, 86, 4, 96, 10};
    }
    return {26, 96, 6, 150, 14};
}

} // namespace orvanta
