/*
 * Keeps a hue and a chroma, given directly or read from an ARGB colour through HCT, and solves
 * each asked tone back to ARGB.
 */
#include "app/theme/tonal_palette.h"

#include "app/theme/hct.h"

#include <cmath>

namespace orvanta {

TonalPalette::TonalPalette(double hue, double chroma)
    : hue_(std::fmod(std::fmod(hue, 360.0) + 360.0, 360.0)), chroma_(chroma) {}

TonalPalette TonalPalette::fromArgb(std::uint32_t argb) {
    const Hct hct = Hct::fromArgb(argb);
    return TonalPalette(hct.hue(), hct.chroma());
}

std::uint32_t TonalPalette::tone(double tone) const {
    return solveHctToArgb(hue_, chroma_, tone);
}

} // namespace orvanta
