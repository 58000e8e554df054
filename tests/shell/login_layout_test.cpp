#include "app/shell/login_layout.h"

#include <gtest/gtest.h>

namespace orvanta {
namespace {

TEST(LoginLayoutTest, SmallWindowIsCompactAtTheLowerBounds) {
    const LoginLayout l = LoginLayout::forSize(1000, 700);
    EXPECT_TRUE(l.compact);
    EXPECT_DOUBLE_EQ(l.cardWidth, 520);
    EXPECT_DOUBLE_EQ(l.horizontalMargin, 55);
    EXPECT_DOUBLE_EQ(l.verticalMargin, 42);
    EXPECT_DOUBLE_EQ(l.headingFontSize, 34);
    EXPECT_DOUBLE_EQ(l.subtitleFontSize, 20);
    EXPECT_DOUBLE_EQ(l.logoHeight, 210);
    EXPECT_DOUBLE_EQ(l.introCardGap, 35);
    EXPECT_DOUBLE_EQ(l.gapAfterHeading, 20);
    EXPECT_DOUBLE_EQ(l.gapAfterLogo, 22);
    EXPECT_DOUBLE_EQ(l.gapAfterSubtitle, 22);
}

TEST(LoginLayoutTest, LargeWindowStopsAtTheUpperBounds) {
    const LoginLayout l = LoginLayout::forSize(2000, 1200);
    EXPECT_FALSE(l.compact);
    EXPECT_DOUBLE_EQ(l.cardWidth, 680);
    EXPECT_DOUBLE_EQ(l.horizontalMargin, 96);
    EXPECT_DOUBLE_EQ(l.verticalMargin, 72);
    EXPECT_DOUBLE_EQ(l.introCardGap, 70);
    EXPECT_DOUBLE_EQ(l.headingFontSize, 60);
    EXPECT_DOUBLE_EQ(l.subtitleFontSize, 32);
    EXPECT_DOUBLE_EQ(l.logoHeight, 320);
    EXPECT_DOUBLE_EQ(l.gapAfterHeading, 34);
    EXPECT_DOUBLE_EQ(l.gapAfterLogo, 36);
    EXPECT_DOUBLE_EQ(l.gapAfterSubtitle, 36);
}

TEST(LoginLayoutTest, CompactBelow1180WideOr720High) {
    const struct {
        double width;
        double height;
        bool compact;
    } cases[] = {
        {1180, 720, false}, {1179.5, 720, true}, {1180, 719, true},
        {400, 300, true},   {1366, 768, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LoginLayout::forSize(c.width, c.height).compact, c.compact)
            << c.width << "x" << c.height;
    }
    // Tiny windows keep the lower bounds rather than shrinking further.
    const LoginLayout tiny = LoginLayout::forSize(100, 100);
    EXPECT_DOUBLE_EQ(tiny.horizontalMargin, 36);
    EXPECT_DOUBLE_EQ(tiny.verticalMargin, 28);
    EXPECT_DOUBLE_EQ(tiny.introCardGap, 28);
    EXPECT_DOUBLE_EQ(tiny.logoHeight, 150);
}

} // namespace
} // namespace orvanta
