#include "app/shell/login_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvanta {
namespace {

struct Measure {
    const char* name;
    double LoginLayout::*member;
    double lower;
    double upper;
};

// The sizes that follow the window, and the bounds they stay within however small or
// large it gets.
const Measure kMeasures[] = {
    {"horizontalMargin", &LoginLayout::horizontalMargin, 36, 96},
    {"verticalMargin", &LoginLayout::verticalMargin, 28, 72},
    {"introCardGap", &LoginLayout::introCardGap, 28, 72},
    {"cardWidth", &LoginLayout::cardWidth, 520, 680},
    {"headingFontSize", &LoginLayout::headingFontSize, 34, 60},
    {"subtitleFontSize", &LoginLayout::subtitleFontSize, 20, 32},
    {"logoHeight", &LoginLayout::logoHeight, 150, 320},
};

// The intro panel's gaps only know two sizes: compact and roomy.
const std::pair<const char*, double LoginLayout::*> kGaps[] = {
    {"gapAfterHeading", &LoginLayout::gapAfterHeading},
    {"gapAfterLogo", &LoginLayout::gapAfterLogo},
    {"gapAfterSubtitle", &LoginLayout::gapAfterSubtitle},
};

const std::vector<double> kWidths = {100, 400, 800, 1000, 1179, 1180, 1366, 1600, 1920, 2560, 4000};
const std::vector<double> kHeights = {100, 500, 700, 719, 720, 768, 1080, 1200, 1600, 2400};

std::string sizeName(double width, double height) {
    return std::to_string(static_cast<int>(width)) + "x" + std::to_string(static_cast<int>(height));
}

// Every value only grows with the window, and stays between its bounds.
void expectGrowsFrom(const LoginLayout& smaller, const LoginLayout& larger,
                     const std::string& step) {
    for (const Measure& m : kMeasures) {
        EXPECT_LE(smaller.*m.member, larger.*m.member) << m.name << " " << step;
        EXPECT_GE(larger.*m.member, m.lower) << m.name << " " << step;
        EXPECT_LE(larger.*m.member, m.upper) << m.name << " " << step;
    }
    for (const auto& [name, gap] : kGaps) {
        EXPECT_LE(smaller.*gap, larger.*gap) << name << " " << step;
    }
}

TEST(LoginLayoutTest, EverySizeGrowsWithTheWindowBetweenItsBounds) {
    for (const double height : kHeights) {
        for (std::size_t i = 1; i < kWidths.size(); ++i) {
            expectGrowsFrom(LoginLayout::forSize(kWidths[i - 1], height),
                            LoginLayout::forSize(kWidths[i], height),
                            sizeName(kWidths[i - 1], height) + " to " +
                                sizeName(kWidths[i], height));
        }
    }
    for (const double width : kWidths) {
        for (std::size_t i = 1; i < kHeights.size(); ++i) {
            expectGrowsFrom(LoginLayout::forSize(width, kHeights[i - 1]),
                            LoginLayout::forSize(width, kHeights[i]),
                            sizeName(width, kHeights[i - 1]) + " to " +
                                sizeName(width, kHeights[i]));
        }
    }

    // Past either end of the range the bounds hold: nothing shrinks to nothing or
    // grows without end.
    const LoginLayout tiny = LoginLayout::forSize(kWidths.front(), kHeights.front());
    const LoginLayout huge = LoginLayout::forSize(kWidths.back(), kHeights.back());
    for (const Measure& m : kMeasures) {
        EXPECT_DOUBLE_EQ(tiny.*m.member, m.lower) << m.name;
        EXPECT_DOUBLE_EQ(huge.*m.member, m.upper) << m.name;
    }
    for (const auto& [name, gap] : kGaps) {
        EXPECT_LT(tiny.*gap, huge.*gap) << name;
    }
}

// A window that is not compact shows the intro panel beside the card: both fit across
// it, and the logo fits between the margins above and below.
TEST(LoginLayoutTest, ARoomyWindowFitsTheCardAndTheIntroPanelSideBySide) {
    int roomy = 0;
    for (const double width : kWidths) {
        for (const double height : kHeights) {
            const LoginLayout l = LoginLayout::forSize(width, height);
            if (l.compact) {
                continue;
            }
            ++roomy;
            const double introPanel = width - 2 * l.horizontalMargin - l.introCardGap - l.cardWidth;
            EXPECT_GT(introPanel, 0) << sizeName(width, height);
            EXPECT_LT(2 * l.verticalMargin + l.logoHeight, height) << sizeName(width, height);
        }
    }
    ASSERT_GT(roomy, 0);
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
}

} // namespace
} // namespace orvanta
