#pragma once

#include "pacore/color/color_array.h"

// Edge maps of the image analysis: 3 x 3 gradients over a mirrored border, one byte per channel.
// Every function writes into a caller's array (reshaped, its buffer reused) and splits large
// images by rows across two threads. These whole-array functions are the plain definitions; the
// engine makes its pictures band by band with the row functions of pixel_rows.h, which give the
// same bytes.

// Vertical: differences across columns (right column minus left); Horizontal: across rows
// (bottom row minus top).
enum class EdgeAxis
{
    Vertical,
    Horizontal
};

// (H + 2) x (W + 2) copy with a mirror border that does not repeat the edge pixel: a row above
// equal to row 1, a row below equal to row H - 2, then columns left and right equal to columns 1
// and W - 2. The image must be at least 2 x 2 (the worker's images are at least 5 x 5);
// otherwise an InvalidArgument.
void pad_mirror(const RgbArray& src, RgbArray& padded);
void pad_mirror(const HsvArray& src, HsvArray& padded);

// Per channel trunc(|G| / 4) of the 1-2-1 weighted gradient G of a padded RGB array.
void rgb_edge(const RgbArray& padded, EdgeAxis axis, RgbArray& out);

// From a padded HSV array: red = trunc(hue edge * 0.3542), where the hue edge weighs 1-2-1 the
// circular hue differences (at most 180 each); green and blue = trunc(|G| * 63.75) of the
// saturation and value gradients. Computed in single precision.
void hsv_edge(const HsvArray& padded, EdgeAxis axis, RgbArray& out);

// Per channel trunc(sqrt(a^2 + b^2) / sqrt(2)) of two edge maps of one size.
void final_edge(const RgbArray& a, const RgbArray& b, RgbArray& out);

// Channel images 1..6 of an RGB image: 1 (R, 0, 0), 2 (0, G, 0), 3 (0, 0, B), 4 (0, G, B),
// 5 (R, 0, B), 6 (R, G, 0). Channel 0 copies the image.
void split_rgb_channel(const RgbArray& full, int channel, RgbArray& out);

// Channel images 1..6 of the HSV category, from HSV pixels: 1 (H, 1, 1), 2 (0, S, 1), 3 (0, 1, V),
// 4 (0, S, V), 5 (H, 1, V), 6 (H, S, 1), converted back to RGB block by block (no HSV copy of
// the whole image is made).
void split_hsv_channel(const HsvArray& hsv, int channel, RgbArray& out);
