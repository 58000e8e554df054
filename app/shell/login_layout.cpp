/*
 * Derives the sign-in screen's sizes from the window: each one is a fraction of the width or
 * height clamped to fixed bounds, and compact windows get tighter intro gaps.
 */
#include "app/shell/login_layout.h"

#include <algorithm>

namespace orvanta {

LoginLayout LoginLayout::forSize(double width, double height) {
    LoginLayout layout;
    // For example, a 1400×800 window is not compact, and its card width of 0.4×1400=560 falls
    // inside the 520 to 680 bounds.
    layout.compact = width < 1180 || height < 720;
    layout.horizontalMargin = std::clamp(0.055 * width, 36.0, 96.0);
    layout.verticalMargin = std::clamp(0.06 * height, 28.0, 72.0);
    layout.introCardGap = std::clamp(0.035 * width, 28.0, 72.0);
    layout.cardWidth = std::clamp(0.4 * width, 520.0, 680.0);
    layout.headingFontSize = std::clamp(0.034 * width, 34.0, 60.0);
    layout.subtitleFontSize = std::clamp(0.017 * width, 20.0, 32.0);
    layout.logoHeight = std::clamp(0.3 * height, 150.0, 320.0);
    layout.gapAfterHeading = layout.compact ? 20 : 34;
    layout.gapAfterLogo = layout.compact ? 22 : 36;
    layout.gapAfterSubtitle = layout.compact ? 22 : 36;
    return layout;
}

} // namespace orvanta
