#include "pacore/color/contrast.h"

#include <algorithm>
#include <cmath>

namespace contrast {

namespace {

double linear(int channel)
{
    const double c = std::clamp(channel, 0, 255) / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

double luminance(const Rgb& rgb)
{
    return 0.2126 * linear(rgb[0]) + 0.7152 * linear(rgb[1]) + 0.0722 * linear(rgb[2]);
}

double ratio(const Rgb& a, const Rgb& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Rgb standing_out(const Rgb& color, const Rgb& ground, double min_ratio)
{
    if (ratio(color, ground) >= min_ratio)
        return color;
    const Rgb black{0, 0, 0};
    const Rgb white{255, 255, 255};
    return ratio(black, ground) >= ratio(white, ground) ? black : white;
}

} // namespace contrast
