#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "pacore/color/color.h"

// OKLab and OKHSV, the perceptual hue circle of the wheel's OKHSV spaces, after Björn Ottosson's
// published definitions (OKLab; okhsv with the toe, the gamut cusp and the S/T bounds). OKHSV maps
// [0, 360) x [0, 1] x [0, 1] onto exactly the sRGB gamut, so every OKHSV triple is an sRGB color.
// All functions are pure and keep no state.

using Srgb01 = std::array<double, 3>; // sRGB channels (gamma encoded) in [0, 1]
using Oklab = std::array<double, 3>;  // L in [0, 1], a and b roughly in [-0.4, 0.4]
using Okhsv = std::array<double, 3>;  // H in degrees [0, 360), S and V in [0, 1]

Oklab srgb_to_oklab(const Srgb01& rgb);
// Not clamped: a Lab color outside the gamut gives channels outside [0, 1].
Srgb01 oklab_to_srgb(const Oklab& lab);
// ΔE OK: the Euclidean distance of two colors in OKLab, about 0.02 for a just-noticeable
// difference, 1 from black to white.
double delta_e_ok(const Srgb01& a, const Srgb01& b);

// Channels outside [0, 1] are clamped first. Grays have S 0 and hue 0, black has S and V 0.
Okhsv srgb_to_okhsv(const Srgb01& rgb);
// H is reduced to [0, 360), S and V clamped to [0, 1]; the result lies in [0, 1].
Srgb01 okhsv_to_srgb(const Okhsv& hsv);
// The same before the last clamp, for checking that OKHSV stays inside the gamut.
Srgb01 okhsv_to_srgb_unclamped(const Okhsv& hsv);

Okhsv rgb8_to_okhsv(const Rgb& rgb);
// Channels rounded half to even.
Rgb okhsv_to_rgb8(const Okhsv& hsv);

// Whole arrays, pixel by pixel: `count` triples side by side. The input may not alias the output.
void okhsv_to_rgb8_pixels(const float* okhsv, std::uint8_t* rgb, std::size_t count);
void rgb8_to_okhsv_pixels(const std::uint8_t* rgb, float* okhsv, std::size_t count);
RgbArray okhsv_to_rgb8_array(const Array3<float>& okhsv);
Array3<float> rgb8_to_okhsv_array(const RgbArray& rgb);

// Stored HSV (hue in degrees, S and V in [0, 1]) and OKHSV, without 8-bit rounding on the way, so
// that an edit on the OKHSV circle keeps the five-decimal precision of the stored HSV. A gray or
// black HSV keeps its information: black takes the OKHSV hue and saturation of (h, s, 1), a gray
// the OKHSV hue of the full color (h, 1, 1); the other way likewise. So the two are inverses for
// every stored HSV, within the arithmetic's error.
Okhsv hsv_to_okhsv(const Triple& hsv);
Triple okhsv_to_hsv(const Okhsv& okhsv);

// The stored HSV of a color whose OKHSV component `index` (0 hue, 1 S, 2 V) becomes `value`,
// S and V folded by the overflow mode ("cutoff", "return", "repeat") as HSV setters fold them.
Triple hsv_with_okhsv(const Triple& hsv, int index, double value, std::string_view overflow);
// The stored HSV of the OKHSV triple after S and V are folded by the overflow mode.
Triple hsv_of_okhsv(const Okhsv& okhsv, std::string_view overflow);
