#pragma once

#include <array>
#include <functional>

#include <QPointF>

#include "pacore/color/color_array.h"

// Five places in an image, each as fractions of (width - 1, height - 1): x for the column, y for
// the row.
using ExtractedLocations = std::array<QPointF, 5>;

// Uniform numbers in [0, 1).
using UniformSource = std::function<double()>;

// The six extraction types, by the brightness and colorfulness they select.
enum class ExtractionType
{
    BrightColorful = 0,
    LightColorful = 1,
    DarkColorful = 2,
    Bright = 3,
    Light = 4,
    Dark = 5
};

// Five characteristic colors of an image and where they lie in it, in the order of increasing hue
// windows. samples > 0 draws that many pixels (with repetition) from larger images; otherwise every
// pixel is used. Any type outside 0..4 acts as Dark. An empty image is an InvalidArgument.
ExtractedLocations extract_image(const RgbArray& image, long long samples, int type,
                                 const UniformSource& uniform);
