#pragma once

namespace orvanta {

// The sizes of the sign-in screen for the space it is given, in logical
// pixels. They grow with the window between fixed bounds.
struct LoginLayout {
    bool compact = false;
    double horizontalMargin = 0;
    double verticalMargin = 0;
    double introCardGap = 0;
    double cardWidth = 0;
    double headingFontSize = 0;
    double subtitleFontSize = 0;
    double logoHeight = 0;
    // The intro panel's gaps: after the heading, after the logo, after the
    // subtitle.
    double gapAfterHeading = 0;
    double gapAfterLogo = 0;
    double gapAfterSubtitle = 0;

    static LoginLayout forSize(double width, double height);
};

} // namespace orvanta
