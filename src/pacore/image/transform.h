#pragma once

#include <vector>

#include "pacore/color/color_array.h"

// The display transformations of the image view, in place on the displayed pixels. Channels are
// indexes 0, 1, 2 (R, G, B or H, S, V); separations and factors hold one value per listed channel,
// or a single value used for all. Invalid input is an InvalidArgument.

struct EnhanceParams
{
    std::vector<int> channels;
    std::vector<double> separations;
    std::vector<double> factors;
    double width = 0.0; // sigma, clamped to [0, 1]
};

// Pushes each listed channel away from its separation: values at or above it toward 255, values
// below it toward 0, by the factor weighted with a Gaussian of the distance whose breadth grows
// with the width (width 1: every value by the full factor; width 0: only the separation's own
// value).
void enhance_rgb(RgbArray& data, const EnhanceParams& params);

// The same in HSV: saturation and value toward 1 or 0; hues pushed away from the separation hue
// toward the opposite hue. Hues of the result are reduced to [0, 360).
void enhance_hsv(HsvArray& data, const EnhanceParams& params);

// x -> 255 - x per listed channel.
void inverse_rgb(RgbArray& data, const std::vector<int>& channels);
// Hue + 180 (reduced to [0, 360)), saturation or value x -> 1 - x.
void inverse_hsv(HsvArray& data, const std::vector<int>& channels);

// Copies the listed channels from another array of the same size.
void cover_rgb(RgbArray& data, const RgbArray& from, const std::vector<int>& channels);
void cover_hsv(HsvArray& data, const HsvArray& from, const std::vector<int>& channels);
