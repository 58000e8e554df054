/*
 * Checks the answer canvas's pure layout functions against fixed numbers: when a space counts as
 * compact, how it splits into source and target panels, how a picture is scaled, centred and
 * shrunk, how big a source box is, and the shrink-only fit factor. Each test calls the functions
 * directly and compares their results with worked values within a tolerance, so a change to any
 * layout constant shows up as a failing case.
 */
#include "app/dragdrop/answer_canvas_layout.h"

#include <gtest/gtest.h>

#include <limits>

namespace orvanta::dragdrop {
namespace {

// Infinity stands for a side with no limit; such a side never makes the space compact on its own,
// but the other side still can.
constexpr double kUnbounded = std::numeric_limits<double>::infinity();

TEST(AnswerCanvasLayout, CompactBelow1050WideOr380High) {
    EXPECT_TRUE(isCompact(900, 600));
    EXPECT_TRUE(isCompact(1200, 379));
    // Both thresholds are strict: exactly 1050 × 380 is not compact.
    EXPECT_FALSE(isCompact(1050, 380));
    EXPECT_FALSE(isCompact(kUnbounded, kUnbounded));
    EXPECT_FALSE(isCompact(1200, kUnbounded));
    EXPECT_TRUE(isCompact(1000, kUnbounded));
}

TEST(AnswerCanvasLayout, PanelSizesOfTheWorkedExamples) {
    struct Case {
        double w, h;
        bool compact, wide;
        double sources, targets, targetsHeight, gap;
    };
    for (const Case& c : {
             // In every case sources + gap + targets is the width less 12, or less 16 when not
             // compact: 387 + 10 + 491 = 888 = 900 − 12, and 456 + 18 + 710 = 1184 = 1200 − 16.
             Case{900, 600, true, true, 387, 491, 576, 10},
             Case{700, 500, true, false, 688, 688, 270, 10},
             Case{1200, 700, false, true, 456, 710, 676, 18},
             Case{760, 300, true, true, 326.8, 411.2, 276, 10},
             Case{500, 200, true, false, 488, 488, 190, 10},
             Case{1050, 150, true, true, 451.5, 576.5, 160, 10},
         }) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        // An assertion rather than an expectation, so a wrong compact flag ends the test before
        // panelSizes is checked with that flag.
        ASSERT_EQ(isCompact(c.w, c.h), c.compact);
        const PanelSizes p = panelSizes(c.w, c.h, c.compact);
        EXPECT_EQ(p.wide, c.wide);
        EXPECT_NEAR(p.sourcesWidth, c.sources, 1e-9);
        EXPECT_NEAR(p.targetsWidth, c.targets, 1e-9);
        EXPECT_NEAR(p.targetsHeight, c.targetsHeight, 1e-9);
        EXPECT_EQ(p.gap, c.gap);
        EXPECT_EQ(p.lineGap, 10);
    }
    // Narrow wide spaces keep the minimum column widths.
    const PanelSizes narrow = panelSizes(770, 600, true);
    // The sum still holds here: 331.1 + 10 + 416.9 = 758 = 770 − 12.
    EXPECT_NEAR(narrow.sourcesWidth, 331.1, 1e-9);
    EXPECT_NEAR(narrow.targetsWidth, 416.9, 1e-9);
}

TEST(AnswerCanvasLayout, PictureAreaIsScaledThenCentredAndShrunkToFit) {
    // The height limits: scale 700 / 1200 ≈ 0.5833, width 1600 × 0.5833 ≈ 933.33, left (1200 −
    // 933.33) / 2 ≈ 133.33.
    const PictureArea a = pictureArea(1200, 700, 1600, 1200);
    EXPECT_NEAR(a.scale, 0.5833, 1e-4);
    EXPECT_NEAR(a.width, 933.33, 0.01);
    EXPECT_NEAR(a.height, 700, 1e-9);
    EXPECT_EQ(a.fit, 1);
    EXPECT_NEAR(a.left, 133.33, 0.01);
    EXPECT_NEAR(a.top, 0, 1e-9);

    // Never above natural size: centred.
    const PictureArea small = pictureArea(1000, 800, 400, 300);
    // Centring at scale 1 gives left (1000 − 400) / 2 = 300 and top (800 − 300) / 2 = 250.
    EXPECT_EQ(small.scale, 1);
    EXPECT_EQ(small.left, 300);
    EXPECT_EQ(small.top, 250);

    // Never computed below a tenth: the area then shrinks as a whole.
    const PictureArea strip = pictureArea(900, 600, 20000, 100);
    // At the 0.1 floor the area is 2000 × 10, wider than 900, so fit = 900 / 2000 = 0.45; the
    // 4.5-high result is centred in 600.
    EXPECT_DOUBLE_EQ(strip.scale, 0.1);
    EXPECT_DOUBLE_EQ(strip.width, 2000);
    EXPECT_DOUBLE_EQ(strip.fit, 0.45);
    EXPECT_DOUBLE_EQ(strip.left, 0);
    EXPECT_DOUBLE_EQ(strip.top, 300 - 0.45 * 10 / 2);
}

TEST(AnswerCanvasLayout, SourceMoveBoxSizes) {
    struct Case {
        std::optional<IntRect> crop;
        bool compact;
        std::optional<double> width, height;
        bool hasCrop;
        double w, h;
    };
    // The 200-high crops come out 100 high at the same aspect (660 × 200 becomes 330 × 100), while
    // width 120 and height 38, or 32 when compact, act as separate minimums, so 100 × 20 becomes
    // 120 × 38.
    for (const Case& c : {
             // No crop: the text box.
             Case{std::nullopt, false, {}, {}, false, 300, 44},
             Case{std::nullopt, true, {}, {}, false, 210, 36},
             // Zero width: no crop.
             Case{IntRect{10, 10, 10, 50}, false, {}, {}, false, 300, 44},
             Case{IntRect{10, 10, 10, 50}, true, {}, {}, false, 210, 36},
             // A crop keeps its aspect ratio until a minimum applies.
             Case{IntRect{0, 0, 660, 200}, false, {}, {}, true, 330, 100},
             Case{IntRect{0, 0, 520, 200}, true, {}, {}, true, 260, 100},
             Case{IntRect{0, 0, 160, 60}, false, {}, {}, true, 160, 60},
             Case{IntRect{0, 0, 100, 20}, false, {}, {}, true, 120, 38},
             Case{IntRect{0, 0, 100, 20}, true, {}, {}, true, 120, 32},
             // Fixed sizes win.
             Case{IntRect{40, 60, 200, 120}, false, 93.3, 35, true, 93.3, 35},
         }) {
        const MoveBoxSize box = sourceMoveBoxSize(c.crop, c.compact, c.width, c.height);
        EXPECT_EQ(box.hasCrop, c.hasCrop);
        EXPECT_DOUBLE_EQ(box.width, c.w);
        EXPECT_DOUBLE_EQ(box.height, c.h);
    }
    EXPECT_EQ(boxTextSize(true), 12);
    EXPECT_EQ(boxTextSize(false), 14);
}

TEST(AnswerCanvasLayout, FitDownOnlyShrinks) {
    // The result is the smaller of the two ratios, capped at 1: 200 / 400 = 0.5, 200 / 800 = 0.25;
    // all-zero sizes give 1.
    EXPECT_EQ(fitDown(100, 100, 200, 200), 1);
    EXPECT_DOUBLE_EQ(fitDown(400, 100, 200, 200), 0.5);
    EXPECT_DOUBLE_EQ(fitDown(100, 800, 200, 200), 0.25);
    EXPECT_EQ(fitDown(0, 0, 0, 0), 1);
}

} // namespace
} // namespace orvanta::dragdrop
