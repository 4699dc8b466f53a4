/*
 * Computes how far two sRGB colors stand apart: WCAG 2 relative luminance and contrast ratio, and
 * APCA lightness contrast. ratio builds on luminance, which linearises each channel through
 * linear; standing_out and levels build on ratio. apca_lc uses its own luminance, apca_y, plus a
 * soft clamp for near-black. No state is shared, so calls can come in any order.
 */
#include "pacore/color/contrast.h"

#include <algorithm>
#include <cmath>

namespace contrast {

namespace {

double linear(int channel)
{
    // Out-of-range channels are clamped first, so 300 acts as 255 and -5 as 0.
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
    // The added 0.05 keeps the divisor above zero; black on white gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Rgb standing_out(const Rgb& color, const Rgb& ground, double min_ratio)
{
    if (ratio(color, ground) >= min_ratio)
        return color;
    const Rgb black{0, 0, 0};
    const Rgb white{255, 255, 255};
    // On a tie black is chosen.
    return ratio(black, ground) >= ratio(white, ground) ? black : white;
}

Levels levels(double ratio)
{
    return {ratio >= 4.5, ratio >= 3.0, ratio >= 7.0, ratio >= 4.5};
}

namespace {

// APCA's screen luminance: a plain 2.4 power per channel, its own coefficients.
double apca_y(const Rgb& rgb)
{
    auto ch = [](int c) { return std::pow(std::clamp(c, 0, 255) / 255.0, 2.4); };
    return 0.2126729 * ch(rgb[0]) + 0.7151522 * ch(rgb[1]) + 0.0721750 * ch(rgb[2]);
}

} // namespace

double apca_lc(const Rgb& text, const Rgb& ground)
{
    constexpr double black_threshold = 0.022, black_clamp = 1.414;
    constexpr double scale = 1.14, offset = 0.027, low_clip = 0.1, delta_y_min = 0.0005;
    auto soft_clamp = [](double y) {
        // Luminances at or below 0.022 are raised by (0.022 - y)^1.414, so near-black colors never
        // reach zero.
        return y > black_threshold ? y : y + std::pow(black_threshold - y, black_clamp);
    };
    const double ty = soft_clamp(apca_y(text));
    const double gy = soft_clamp(apca_y(ground));
    // Luminance differences under 0.0005 count as no contrast.
    if (std::fabs(gy - ty) < delta_y_min)
        return 0.0;
    if (gy > ty) { // dark text on a light ground
        const double sapc = (std::pow(gy, 0.56) - std::pow(ty, 0.57)) * scale;
        // Results below low_clip become 0; otherwise the offset is taken off before scaling to Lc.
        return sapc < low_clip ? 0.0 : (sapc - offset) * 100.0;
    }
    const double sapc = (std::pow(gy, 0.65) - std::pow(ty, 0.62)) * scale;
    return sapc > -low_clip ? 0.0 : (sapc + offset) * 100.0;
}

} // namespace contrast
