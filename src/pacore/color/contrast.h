#pragma once

#include <array>

// How well two colors stand apart for the eye, as WCAG 2 measures it. Colors are sRGB with
// channels 0 to 255.
namespace contrast {

using Rgb = std::array<int, 3>;

// Relative luminance: 0 for black to 1 for white.
double luminance(const Rgb& rgb);

// Contrast ratio of two colors, 1 (equal luminance) to 21 (black and white). Text needs 4.5 to
// read well; outlines and other marks need 3 to be seen.
double ratio(const Rgb& a, const Rgb& b);

// `color` when it stands apart from `ground` by at least `min_ratio`; otherwise black or white,
// whichever stands apart more (at least 4.58 for any ground).
Rgb standing_out(const Rgb& color, const Rgb& ground, double min_ratio);

} // namespace contrast
