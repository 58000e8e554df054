#include "app/theme/hct.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace orvanta {
namespace {

using Vec3 = std::array<double, 3>;
using Mat3 = std::array<Vec3, 3>;

constexpr double kPi = std::numbers::pi;

// L*a*b* constants: epsilon = (6/29)^3, kappa = (29/3)^3.
constexpr double kEpsilon = 216.0 / 24389.0;
constexpr double kKappa = 24389.0 / 27.0;

// Linear sRGB (0..100) to XYZ (0..100), D65.
constexpr Mat3 kSrgbToXyz = {{{0.41233895, 0.35762064, 0.18051042},
                              {0.2126, 0.7152, 0.0722},
                              {0.01932141, 0.11916382, 0.95034478}}};

// XYZ to the CAM16 cone space (the CAT16 adaptation matrix).
constexpr Mat3 kXyzToCam16Rgb = {{{0.401288, 0.650173, -0.051461},
                                  {-0.250268, 1.204414, 0.045854},
                                  {-0.002079, 0.048952, 0.953127}}};

constexpr Vec3 kD65White = {95.047, 100.0, 108.883};

constexpr Vec3 multiply(const Mat3& m, const Vec3& v) {
    return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2],
            m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
            m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

// Both matrices are needed in both directions; deriving the inverses keeps one source
// of truth instead of a second table of hand-copied digits.
constexpr Mat3 inverse(const Mat3& m) {
    const double c00 = m[1][1] * m[2][2] - m[1][2] * m[2][1];
    const double c01 = m[1][2] * m[2][0] - m[1][0] * m[2][2];
    const double c02 = m[1][0] * m[2][1] - m[1][1] * m[2][0];
    const double det = m[0][0] * c00 + m[0][1] * c01 + m[0][2] * c02;
    return {{{c00 / det, (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / det,
              (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / det},
             {c01 / det, (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det,
              (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / det},
             {c02 / det, (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / det,
              (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det}}};
}

constexpr Mat3 kXyzToSrgb = inverse(kSrgbToXyz);
constexpr Mat3 kCam16RgbToXyz = inverse(kXyzToCam16Rgb);

double sanitizeDegrees(double degrees) {
    degrees = std::fmod(degrees, 360.0);
    if (degrees < 0) {
        degrees += 360.0;
    }
    // A tiny negative angle plus 360 rounds to 360 itself.
    return degrees >= 360.0 ? 0.0 : degrees;
}

// sRGB channel 0..255 to linear 0..100.
double linearized(int channel) {
    const double normalized = channel / 255.0;
    const double linear =
        normalized <= 0.04045 ? normalized / 12.92 : std::pow((normalized + 0.055) / 1.055, 2.4);
    return linear * 100.0;
}

// Linear 0..100 to an sRGB channel 0..255.
int delinearized(double linear) {
    const double normalized = linear / 100.0;
    const double encoded = normalized <= 0.0031308
                               ? normalized * 12.92
                               : 1.055 * std::pow(normalized, 1.0 / 2.4) - 0.055;
    return static_cast<int>(std::clamp(std::lround(encoded * 255.0), 0L, 255L));
}

std::uint32_t argbFromLinear(const Vec3& linear) {
    const auto r = static_cast<std::uint32_t>(delinearized(linear[0]));
    const auto g = static_cast<std::uint32_t>(delinearized(linear[1]));
    const auto b = static_cast<std::uint32_t>(delinearized(linear[2]));
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

Vec3 linearFromArgb(std::uint32_t argb) {
    return {linearized(static_cast<int>((argb >> 16) & 0xFF)),
            linearized(static_cast<int>((argb >> 8) & 0xFF)),
            linearized(static_cast<int>(argb & 0xFF))};
}

double signum(double x) {
    return x < 0 ? -1.0 : (x > 0 ? 1.0 : 0.0);
}

struct ViewingConditions {
    double n;          // background luminance relative to the white
    double aw;         // achromatic response of the white
    double nbb;        // background induction factor (equals the chromatic one, ncb)
    double c;          // surround impact
    double nc;         // chromatic induction factor
    double fl;         // luminance adaptation factor
    double z;          // base exponent of J
    Vec3 rgbD;         // per-channel degree of adaptation
    double alphaScale; // (1.64 - 0.29^n)^0.73, shared by both directions
};

ViewingConditions makeMaterialViewingConditions() {
    const double backgroundY = yFromLstar(50.0);
    const double adaptingLuminance = 200.0 / kPi * backgroundY / 100.0;
    // Average surround.
    const double f = 1.0;
    const double c = 0.69;
    const double nc = 1.0;

    const Vec3 rgbW = multiply(kXyzToCam16Rgb, kD65White);
    const double d = std::clamp(
        f * (1.0 - (1.0 / 3.6) * std::exp((-adaptingLuminance - 42.0) / 92.0)), 0.0, 1.0);
    Vec3 rgbD{};
    for (std::size_t i = 0; i < 3; ++i) {
        rgbD[i] = d * (100.0 / rgbW[i]) + 1.0 - d;
    }

    const double k = 1.0 / (5.0 * adaptingLuminance + 1.0);
    const double k4 = k * k * k * k;
    const double k4F = 1.0 - k4;
    const double fl = k4 * adaptingLuminance + 0.1 * k4F * k4F * std::cbrt(5.0 * adaptingLuminance);

    const double n = backgroundY / kD65White[1];
    const double z = 1.48 + std::sqrt(n);
    const double nbb = 0.725 / std::pow(n, 0.2);

    Vec3 rgbA{};
    for (std::size_t i = 0; i < 3; ++i) {
        const double factor = std::pow(fl * rgbD[i] * rgbW[i] / 100.0, 0.42);
        rgbA[i] = 400.0 * factor / (factor + 27.13);
    }
    const double aw = (2.0 * rgbA[0] + rgbA[1] + 0.05 * rgbA[2]) * nbb;

    return {n, aw, nbb, c, nc, fl, z, rgbD, std::pow(1.64 - std::pow(0.29, n), 0.73)};
}

const ViewingConditions& viewing() {
    static const ViewingConditions conditions = makeMaterialViewingConditions();
    return conditions;
}

// CAM16 eccentricity factor of a hue, with the constants folded in.
double hueFactor(double hueRadians) {
    const ViewingConditions& vc = viewing();
    const double eccentricity = 0.25 * (std::cos(hueRadians + 2.0) + 3.8);
    return 50000.0 / 13.0 * eccentricity * vc.nc * vc.nbb;
}

Cam16 cam16FromXyz(const Vec3& xyz) {
    const ViewingConditions& vc = viewing();
    const Vec3 rgbC = multiply(kXyzToCam16Rgb, xyz);
    Vec3 rgbA{};
    for (std::size_t i = 0; i < 3; ++i) {
        const double adapted = vc.rgbD[i] * rgbC[i];
        const double factor = std::pow(vc.fl * std::abs(adapted) / 100.0, 0.42);
        rgbA[i] = signum(adapted) * 400.0 * factor / (factor + 27.13);
    }

    const double a = (11.0 * rgbA[0] - 12.0 * rgbA[1] + rgbA[2]) / 11.0;
    const double b = (rgbA[0] + rgbA[1] - 2.0 * rgbA[2]) / 9.0;
    const double u = (20.0 * rgbA[0] + 20.0 * rgbA[1] + 21.0 * rgbA[2]) / 20.0;
    const double p2 = (40.0 * rgbA[0] + 20.0 * rgbA[1] + rgbA[2]) / 20.0;

    Cam16 cam;
    cam.hue = sanitizeDegrees(std::atan2(b, a) * 180.0 / kPi);
    const double ac = p2 * vc.nbb;
    cam.j = 100.0 * std::pow(std::max(ac, 0.0) / vc.aw, vc.c * vc.z);

    const double t = hueFactor(cam.hue * kPi / 180.0) * std::hypot(a, b) / (u + 0.305);
    const double alpha = std::pow(t, 0.9) * vc.alphaScale;
    cam.chroma = alpha * std::sqrt(cam.j / 100.0);
    return cam;
}

// Inverse CAM16: the colour with lightness J, chroma and hue, in linear sRGB (0..100).
// The hue's sine and cosine are passed in because the solver keeps the hue fixed.
Vec3 linearFromCam16(double j, double chroma, double hueRadians, double cosHue, double sinHue) {
    const ViewingConditions& vc = viewing();
    const double alpha = (chroma == 0.0 || j == 0.0) ? 0.0 : chroma / std::sqrt(j / 100.0);
    const double t = std::pow(alpha / vc.alphaScale, 1.0 / 0.9);
    const double ac = vc.aw * std::pow(j / 100.0, 1.0 / (vc.c * vc.z));
    const double p1 = hueFactor(hueRadians);
    const double p2 = ac / vc.nbb;

    const double gamma =
        23.0 * (p2 + 0.305) * t / (23.0 * p1 + 11.0 * t * cosHue + 108.0 * t * sinHue);
    const double a = gamma * cosHue;
    const double b = gamma * sinHue;
    const Vec3 rgbA = {(460.0 * p2 + 451.0 * a + 288.0 * b) / 1403.0,
                       (460.0 * p2 - 891.0 * a - 261.0 * b) / 1403.0,
                       (460.0 * p2 - 220.0 * a - 6300.0 * b) / 1403.0};
    Vec3 rgbF{};
    for (std::size_t i = 0; i < 3; ++i) {
        const double base = std::max(0.0, 27.13 * std::abs(rgbA[i]) / (400.0 - std::abs(rgbA[i])));
        const double rgbC = signum(rgbA[i]) * (100.0 / vc.fl) * std::pow(base, 1.0 / 0.42);
        rgbF[i] = rgbC / vc.rgbD[i];
    }
    return multiply(kXyzToSrgb, multiply(kCam16RgbToXyz, rgbF));
}

double luminance(const Vec3& linear) {
    return kSrgbToXyz[1][0] * linear[0] + kSrgbToXyz[1][1] * linear[1] +
           kSrgbToXyz[1][2] * linear[2];
}

// Slack for values that land on a face of the cube only up to rounding; far below what
// one step of an 8-bit channel changes.
constexpr double kGamutSlack = 1e-7;

bool inGamut(const Vec3& linear) {
    return std::all_of(linear.begin(), linear.end(),
                       [](double v) { return v >= -kGamutSlack && v <= 100.0 + kGamutSlack; });
}

// Fixes hue and luminance and moves along chroma. For a fixed hue and chroma,
// luminance rises with J, so J is found by bisection; no closed form exists.
class HueSlice {
public:
    HueSlice(double hueDegrees, double targetY)
        : hueRadians_(sanitizeDegrees(hueDegrees) * kPi / 180.0), cos_(std::cos(hueRadians_)),
          sin_(std::sin(hueRadians_)), targetY_(targetY) {}

    Vec3 at(double chroma) const {
        // J of white is 100; the headroom is for the out-of-gamut chromas that the
        // search tries on its way to the boundary.
        double low = 0.0;
        double high = 150.0;
        for (int i = 0; i < 60; ++i) {
            const double mid = 0.5 * (low + high);
            const Vec3 linear = linearFromCam16(mid, chroma, hueRadians_, cos_, sin_);
            (luminance(linear) < targetY_ ? low : high) = mid;
        }
        return linearFromCam16(0.5 * (low + high), chroma, hueRadians_, cos_, sin_);
    }

private:
    double hueRadians_;
    double cos_;
    double sin_;
    double targetY_;
};

double hueDistance(double a, double b) {
    const double apart = std::abs(sanitizeDegrees(a) - sanitizeDegrees(b));
    return std::min(apart, 360.0 - apart);
}

// Near white and black some hues do not exist at a given luminance at all. The nearest
// colour there is the one on the outline of the cube's slice at that luminance (a
// polygon in linear RGB) whose hue comes closest, calmed to the requested chroma.
// Each face of the cube contributes a segment of the outline, walked with one channel
// free and one solved from Y.
Vec3 closestHueAtLuminance(double hue, double chroma, double y) {
    const Vec3 weights = kSrgbToXyz[1];
    const auto hueOf = [](const Vec3& linear) {
        return cam16FromXyz(multiply(kSrgbToXyz, linear)).hue;
    };
    // The point of a face at free-channel value t, if the solved channel stays inside.
    const auto onFace = [&](std::size_t fixed, double level, std::size_t free, double t,
                            Vec3& out) {
        const std::size_t solved = 3 - fixed - free;
        const double value = (y - weights[fixed] * level - weights[free] * t) / weights[solved];
        if (value < 0.0 || value > 100.0) {
            return false;
        }
        out[fixed] = level;
        out[free] = t;
        out[solved] = value;
        return true;
    };

    constexpr int kSamples = 256;
    constexpr double kStep = 100.0 / kSamples;
    Vec3 best = {y, y, y};
    double bestDistance = 360.0;
    std::size_t bestFixed = 0, bestFree = 1;
    double bestLevel = 0.0, bestT = 0.0;
    for (std::size_t fixed = 0; fixed < 3; ++fixed) {
        const std::size_t free = (fixed + 1) % 3;
        for (const double level : {0.0, 100.0}) {
            for (int i = 0; i <= kSamples; ++i) {
                Vec3 point{};
                if (onFace(fixed, level, free, i * kStep, point)) {
                    const double distance = hueDistance(hueOf(point), hue);
                    if (distance < bestDistance) {
                        bestDistance = distance;
                        best = point;
                        bestFixed = fixed;
                        bestFree = free;
                        bestLevel = level;
                        bestT = i * kStep;
                    }
                }
            }
        }
    }
    // Refine around the best sample; hue changes smoothly along one face.
    double low = std::max(0.0, bestT - kStep);
    double high = std::min(100.0, bestT + kStep);
    for (int i = 0; i < 60; ++i) {
        const double a = low + (high - low) / 3.0;
        const double b = high - (high - low) / 3.0;
        Vec3 pa{}, pb{};
        const double da =
            onFace(bestFixed, bestLevel, bestFree, a, pa) ? hueDistance(hueOf(pa), hue) : 360.0;
        const double db =
            onFace(bestFixed, bestLevel, bestFree, b, pb) ? hueDistance(hueOf(pb), hue) : 360.0;
        if (da <= db) {
            high = b;
        } else {
            low = a;
        }
    }
    Vec3 refined{};
    if (onFace(bestFixed, bestLevel, bestFree, 0.5 * (low + high), refined) &&
        hueDistance(hueOf(refined), hue) <= bestDistance) {
        best = refined;
    }
    // The outline is the most chromatic there is; no more chroma than asked for. Mixing
    // with the grey of the same luminance keeps Y (it is linear) and stays in the cube.
    const auto chromaOf = [](const Vec3& linear) {
        return cam16FromXyz(multiply(kSrgbToXyz, linear)).chroma;
    };
    if (chromaOf(best) > chroma) {
        const Vec3 grey = {y, y, y};
        const auto mix = [&](double share) {
            Vec3 point{};
            for (std::size_t i = 0; i < 3; ++i) {
                point[i] = grey[i] + share * (best[i] - grey[i]);
            }
            return point;
        };
        double low = 0.0;
        double high = 1.0;
        for (int i = 0; i < 40; ++i) {
            const double mid = 0.5 * (low + high);
            (chromaOf(mix(mid)) > chroma ? high : low) = mid;
        }
        best = mix(low);
    }
    return best;
}

} // namespace

double lstarFromY(double y) {
    const double yNormalized = y / 100.0;
    return yNormalized <= kEpsilon ? kKappa * yNormalized : 116.0 * std::cbrt(yNormalized) - 16.0;
}

double yFromLstar(double lstar) {
    const double ft = (lstar + 16.0) / 116.0;
    const double ft3 = ft * ft * ft;
    return ft3 > kEpsilon ? ft3 * 100.0 : lstar / kKappa * 100.0;
}

double lstarFromArgb(std::uint32_t argb) {
    return lstarFromY(luminance(linearFromArgb(argb)));
}

std::uint32_t argbFromLstar(double lstar) {
    const double y = yFromLstar(lstar);
    return argbFromLinear({y, y, y});
}

Cam16 cam16FromArgb(std::uint32_t argb) {
    return cam16FromXyz(multiply(kSrgbToXyz, linearFromArgb(argb)));
}

std::uint32_t solveHctToArgb(double hue, double chroma, double tone) {
    // No hue to honour: black, white and requests without chroma get the tone's grey.
    if (chroma < 1e-4 || tone < 1e-4 || tone > 100.0 - 1e-4) {
        return argbFromLstar(std::clamp(tone, 0.0, 100.0));
    }
    const HueSlice slice(hue, yFromLstar(tone));
    const Vec3 requested = slice.at(chroma);
    if (inGamut(requested)) {
        return argbFromLinear(requested);
    }
    // The request lies outside; find the most chromatic colour at this hue and tone
    // that sRGB can show (it lies on a face of the cube). Usually chroma 0 is inside and
    // bisection from there suffices. Near white and black it may not be: CAM16's
    // achromatic axis under these viewing conditions is not sRGB's grey axis (white
    // itself has chroma 2.9), so the hue's in-gamut stretch can start above 0. Then a
    // scan down from the request finds a point of that stretch first.
    double inside = 0.0;
    double outside = chroma;
    Vec3 best = slice.at(0.0);
    if (!inGamut(best)) {
        constexpr int kSteps = 64;
        bool found = false;
        for (int step = kSteps - 1; step > 0 && !found; --step) {
            const double candidate = chroma * step / kSteps;
            const Vec3 linear = slice.at(candidate);
            if (inGamut(linear)) {
                inside = candidate;
                outside = chroma * (step + 1) / kSteps;
                best = linear;
                found = true;
            }
        }
        if (!found) {
            return argbFromLinear(closestHueAtLuminance(hue, chroma, yFromLstar(tone)));
        }
    }
    for (int i = 0; i < 40 && outside - inside > 1e-6; ++i) {
        const double mid = 0.5 * (inside + outside);
        const Vec3 linear = slice.at(mid);
        if (inGamut(linear)) {
            inside = mid;
            best = linear;
        } else {
            outside = mid;
        }
    }
    return argbFromLinear(best);
}

Hct::Hct(std::uint32_t argb) : argb_(argb | 0xFF000000u) {
    const Cam16 cam = cam16FromArgb(argb_);
    hue_ = cam.hue;
    chroma_ = cam.chroma;
    tone_ = lstarFromArgb(argb_);
}

Hct Hct::fromArgb(std::uint32_t argb) {
    return Hct(argb);
}

Hct Hct::from(double hue, double chroma, double tone) {
    return Hct(solveHctToArgb(hue, chroma, tone));
}

} // namespace orvanta
