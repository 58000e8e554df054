#pragma once

namespace orvanta::win32 {

// Windows lays out in logical units of 1/96 inch.
inline constexpr unsigned kBaseDpi = 96;

// A length in logical units as whole pixels at `dpi`, truncated: 10 units at
// 120 DPI are 12 pixels, not 13.
constexpr int scaleToDpi(int logical, unsigned dpi) {
    return static_cast<int>(logical * (static_cast<double>(dpi) / kBaseDpi));
}

} // namespace orvanta::win32
