#pragma once

#include <cstdint>

namespace orvanta {

// One hue at one chroma across every tone: the colours of a role family (primary,
// its container, the colour on it...) differ only in tone, which keeps their
// contrast predictable.
class TonalPalette {
public:
    TonalPalette(double hue, double chroma);
    static TonalPalette fromArgb(std::uint32_t argb);

    double hue() const { return hue_; }
    double chroma() const { return chroma_; }
    // Tone 0 is black, 100 white; where sRGB cannot show the palette's chroma at a
    // tone, the colour has the most chroma it can.
    std::uint32_t tone(double tone) const;

private:
    double hue_;
    double chroma_;
};

} // namespace orvanta
