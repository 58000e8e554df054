/*
 * Pins the layout arithmetic of the exam screen: the uniform scale from scaleFor, the compact-mode
 * thresholds of isCompact with the sizes ExamViewSizes picks for each mode, questionTextBoxHeight,
 * and the fixed steps of ExamTextScale. Each check runs a table of inputs through one static call,
 * with no widget or shared state.
 */
#include "app/exam/exam_surface.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace orvanta {
namespace {

TEST(ExamSurface, ScalesUniformlyToTheTighterSide) {
    struct Case {
        double width, height, scale;
    };
    // The cases fit min(width / 1600, height / 900). For 1920 × 1080 that gives 1.2, for 3200 ×
    // 900 it gives min(2, 1) = 1, and for 800 × 1800 it gives min(0.5, 2) = 0.5. A zero size stops
    // at 0.05, and a NaN width gives 1.0.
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
        // Compact when the width is under 1500 or the height is under 860. So 1499 × 1000 is
        // compact on width alone, 1500 × 860 is not, and 1500 × 859 is.
        EXPECT_EQ(ExamSurface::isCompact(c.width, c.height, 1920, 1080), c.compact)
            << c.width.value_or(-1) << " x " << c.height.value_or(-1);
    }
    // With both sides unbounded, a 1366 × 768 screen decides, and it is compact.
    EXPECT_TRUE(ExamSurface::isCompact(std::nullopt, std::nullopt, 1366, 768));
    // One value from each mode's size set is pinned here.
    EXPECT_EQ(ExamViewSizes::of(true).questionTextSize, 24);
    EXPECT_EQ(ExamViewSizes::of(false).answerTextLines, 6);
}

// The text box takes what its text needs as far as the body leaves room, never less
// than its own height.
TEST(ExamSurface, TheQuestionTextGrowsIntoTheRoomTheBodyLeaves) {
    struct Case {
        const char* what;
        double text, minimum, available, body, height;
    };
    for (const Case c : {
             // The cases fit max(minimum, ceil(min(text, available − body))). For example, 900
             // with 600 − 200 left gives 400, while a body of 700 leaves −100, so the minimum 96
             // wins.
             Case{"short text keeps the box's height", 40, 96, 600, 200, 96},
             Case{"long text over a short body shows whole", 300, 96, 600, 200, 300},
             Case{"longer text gets what the body leaves", 900, 96, 600, 200, 400},
             Case{"a body that needs everything leaves the minimum", 900, 96, 600, 700, 96},
             Case{"a fraction of a pixel rounds up", 120.2, 86, 600, 0, 121},
             Case{"no room at all still leaves the minimum", 500, 86, 50, 0, 86},
         }) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(questionTextBoxHeight(c.text, c.minimum, c.available, c.body), c.height);
    }
}

TEST(ExamSurface, TheTextScaleMovesInStepsWithinLimits) {
    double scale = ExamTextScale::kDefault;
    std::vector<double> up;
    for (int i = 0; i < 8; ++i) {
        scale = ExamTextScale::larger(scale);
        up.push_back(scale);
    }
    // The steps are uneven (0.15, 0.15, 0.2, 0.25), and the last four presses show that larger
    // stops at 1.75 instead of wrapping.
    EXPECT_EQ(up, (std::vector<double>{1.15, 1.3, 1.5, 1.75, 1.75, 1.75, 1.75, 1.75}));
    EXPECT_DOUBLE_EQ(ExamTextScale::smaller(1.0), 0.85);
    // 0.85 is the lowest step, so smaller returns it unchanged.
    EXPECT_DOUBLE_EQ(ExamTextScale::smaller(0.85), 0.85);
    EXPECT_DOUBLE_EQ(ExamTextScale::smaller(1.3), 1.15);
    // Stored factors come back onto a step; nonsense is the default.
    EXPECT_DOUBLE_EQ(ExamTextScale::clamped(1.29999999), 1.3);
    // Out-of-range numbers clamp to the nearest end, 9 to 1.75 and 0 to 0.85; only NaN falls back
    // to 1.0.
    EXPECT_DOUBLE_EQ(ExamTextScale::clamped(9), 1.75);
    EXPECT_DOUBLE_EQ(ExamTextScale::clamped(0), 0.85);
    EXPECT_DOUBLE_EQ(ExamTextScale::clamped(std::numeric_limits<double>::quiet_NaN()), 1.0);
    // larger snaps its input onto a step first, so a value just under 1.3 moves on to 1.5.
    EXPECT_DOUBLE_EQ(ExamTextScale::larger(1.29999999), 1.5);
}

} // namespace
} // namespace orvanta
