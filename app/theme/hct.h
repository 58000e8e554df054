#pragma once

#include <cstdint>

namespace orvanta {

// Colours travel as 0xAARRGGBB; everything generated here is opaque.

// Perceptual lightness L* (0..100) and relative luminance Y (0..100) of CIE L*a*b*.
double lstarFromY(double y);
double yFromLstar(double lstar);
double lstarFromArgb(std::uint32_t argb);
// The opaque grey whose L* is `lstar`.
std::uint32_t argbFromLstar(double lstar);

// CAM16 appearance of an sRGB colour under the viewing conditions Material uses:
// D65 white, adapting luminance of a mid-grey page (L* 50) at 200 lux, average surround.
struct Cam16 {
    double hue = 0;    // degrees, 0 <= hue < 360
    double chroma = 0; // C
    double j = 0;      // lightness J
};
Cam16 cam16FromArgb(std::uint32_t argb);

// Hue and chroma from CAM16, tone from L*. Tone alone fixes the luminance, so two
// colours a known tone apart have a known contrast ratio whatever their hue.
class Hct {
public:
    static Hct fromArgb(std::uint32_t argb);
    // The sRGB colour with this hue and tone and the requested chroma, or the most
    // chromatic one sRGB can show at this hue and tone when the request lies outside
    // the gamut. The stored values are those of the colour actually produced.
    static Hct from(double hue, double chroma, double tone);

    double hue() const { return hue_; }
    double chroma() const { return chroma_; }
    double tone() const { return tone_; }
    std::uint32_t toArgb() const { return argb_; }

private:
    explicit Hct(std::uint32_t argb);

    double hue_ = 0;
    double chroma_ = 0;
    double tone_ = 0;
    std::uint32_t argb_ = 0xFF000000;
};

// Hct::from(hue, chroma, tone).toArgb() without measuring the result again.
std::uint32_t solveHctToArgb(double hue, double chroma, double tone);

} // namespace orvanta
