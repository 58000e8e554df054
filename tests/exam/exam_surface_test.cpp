#include "app/exam/exam_surface.h"

#include <gtest/gtest.h>

#include <limits>

namespace orvanta {
namespace {

TEST(ExamSurface, ScalesUniformlyToTheTighterSide) {
    struct Case {
        double width, height, scale;
    };
    for (const Case c : {Case{1600, 900, 1.0}, Case{1920, 1080, 1.2}, Case{1366, 768, 768.0 / 900},
                         Case{3200, 900, 1.0}, Case{800, 1800, 0.5}, Case{0, 0, 0.05},
                         Case{std::numeric_limits<double>::quiet_NaN(), 900, 1.0}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        EXPECT_DOUBLE_EQ(ExamSurface::scaleFor(c.width, c.height), c.scale);
    }
}

TEST(ExamSurface, CompactBelowFifteenHundredWideOrEightHundredSixtyHigh) {
    struct Case {
        std::optional<double> width, height;
        bool compact;
    };
    // The screen is 1920 × 1080 where a dimension is unbounded.
    for (const Case c :
         {Case{1366, 768, true}, Case{1920, 1080, false}, Case{1499, 1000, true},
          Case{1500, 860, false}, Case{1500, 859, true}, Case{std::nullopt, 700, true},
          Case{std::nullopt, std::nullopt, false}, Case{1400, std::nullopt, true}}) {
        EXPECT_EQ(ExamSurface::isCompact(c.width, c.height, 1920, 1080), c.compact)
            << c.width.value_or(-1) << " x " << c.height.value_or(-1);
    }
    EXPECT_TRUE(ExamSurface::isCompact(std::nullopt, std::nullopt, 1366, 768));
    EXPECT_EQ(ExamViewSizes::of(true).questionTextSize, 24);
    EXPECT_EQ(ExamViewSizes::of(false).answerTextLines, 6);
}

} // namespace
} // namespace orvanta
