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

// The WCAG 2 levels a ratio passes: AA asks 4.5 for normal text and 3 for large text (18 pt, or
// 14 pt bold), AAA 7 and 4.5. The exact ratio counts, not a rounded one.
struct Levels
{
    bool aa_normal = false;
    bool aa_large = false;
    bool aaa_normal = false;
    bool aaa_large = false;
};
Levels levels(double ratio);

// APCA lightness contrast Lc of text on a ground (APCA-W3 0.1.9, the SA98G constants): about
// 0 to 106 for dark text on a light ground, 0 to -108 for light text on a dark ground; 0 where
// the two are too close to tell. Not symmetric: the text's and the ground's roles differ.
double apca_lc(const Rgb& text, const Rgb& ground);

} // namespace contrast
