/*
 * Applies the view's per-channel tone changes in place on interleaved three-value pixels: enhance,
 * inverse and cover, each in an RGB byte form and an HSV float form. Parameters are checked and
 * clamped first. each_value then rewrites one channel of every pixel, with the work split over
 * threads. The RGB enhance precomputes a 256-entry table per channel. The HSV forms compute per
 * value and treat hue as a signed angle around the separation hue.
 */
#include "pacore/image/transform.h"

#include <algorithm>
#include <cmath>

#include "pacore/color/color.h"
#include "pacore/error.h"
#include "pacore/parallel.h"

namespace {

void check_channels(const std::vector<int>& channels)
{
    // Duplicate indexes are allowed, and the operation is then applied to that channel more than
    // once.
    for (int k : channels) {
        if (k < 0 || k > 2) {
            throw InvalidArgument("channels must be 0, 1 or 2.");
        }
    }
}

// The value for the i-th listed channel: its own, or the single value given for all.
double per_channel(const std::vector<double>& values, std::size_t i, const char* what)
{
    // Example: channels {0, 2} with separations {100} use 100 for both. With {100, 50, 7} they use
    // 100 and 50, and the extra value is ignored. An empty list throws.
    if (values.size() == 1) {
        return values[0];
    }
    if (i >= values.size()) {
        throw InvalidArgument(std::string("expect one ") + what + " or one per channel.");
    }
    return values[i];
}

double clamp_finite(double x, double lo, double hi)
{
    // NaN and infinities are rejected instead of being clamped.
    if (!std::isfinite(x)) {
        throw InvalidArgument("expect finite numbers.");
    }
    return std::clamp(x, lo, hi);
}

// Exponent divisor of the Gaussian weight: -0.001 * 10^(4.5 width).
double spread(double width)
{
    // The result is negative, so exp(d * d / e) falls from 1 at d = 0. Example: width 0.5 gives e
    // of about -0.178, and at d = 0.2 the weight is exp(-0.04 / 0.178), about 0.80 of the factor.
    return -0.001 * std::pow(10.0, 4.5 * width);
}

template <typename T, typename Fn> void each_value(Array3<T>& data, int channel, const Fn& fn)
{
    // The pointer starts at the channel's slot in the first pixel, and each pixel is three values
    // further on. check_shape must already have passed, so data holds three values per pixel.
    T* p = data.data.data() + channel;
    run_split(data.pixel_count(), [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            p[3 * i] = fn(p[3 * i]);
        }
    });
}

double reduce_turn(double h)
{
    // fmod keeps the sign of h, so negative results are shifted up by 360. The final test catches
    // values such as -1e-20 + 360, which round to exactly 360.0. Example: -30 gives 330 and 725
    // gives 5.
    double r = std::fmod(h, 360.0);
    if (r < 0.0) {
        r += 360.0;
    }
    return r >= 360.0 ? 0.0 : r;
}

} // namespace

void enhance_rgb(RgbArray& data, const EnhanceParams& params)
{
    data.check_shape();
    check_channels(params.channels);
    const double width = clamp_finite(params.width, 0.0, 1.0);
    const double e = spread(width);
    for (std::size_t i = 0; i < params.channels.size(); ++i) {
        const double s = clamp_finite(
            per_channel(params.separations, i, "separation") * 1.000000392, 0.0, 255.0001);
        const double f = clamp_finite(per_channel(params.factors, i, "factor"), 0.0, 1.0);
        // A zero factor would leave every value unchanged, so the channel is skipped.
        if (f == 0.0) {
            continue;
        }
        // One result per byte value: the same for every pixel with that value.
        std::uint8_t table[256];
        for (int v = 0; v < 256; ++v) {
            const double x = v;
            double w;
            if (width == 1.0) {
                w = f;
            } else if (width == 0.0) {
                // Only the byte equal to the truncated separation is changed. Example: a
                // separation of 100.7 affects only the value 100.
                w = x == std::trunc(s) ? f : 0.0;
            } else {
                const double d = (x - s) / 255.0;
                w = f * std::exp(d * d / e);
            }
            // Example: s = 128, f = 0.5 and width 1 give w = 0.5, so 200 becomes 227 and 100
            // becomes 50.
            const double y = x >= s ? x * (1.0 - w) + 255.0 * w : x * (1.0 - w);
            table[v] = static_cast<std::uint8_t>(std::clamp(std::trunc(y), 0.0, 255.0));
        }
        // Every pixel is mapped through the table, so the per-value cost above is paid 256 times
        // per channel regardless of image size.
        each_value(data, params.channels[i], [&](std::uint8_t x) { return table[x]; });
    }
}

void enhance_hsv(HsvArray& data, const EnhanceParams& params)
{
    data.check_shape();
    check_channels(params.channels);
    const double width = clamp_finite(params.width, 0.0, 1.0);
    const double e = spread(width);
    for (std::size_t i = 0; i < params.channels.size(); ++i) {
        const int k = params.channels[i];
        const double raw = per_channel(params.separations, i, "separation");
        // The clamp follows the channel's range: 0 to 360 for hue, and 0 to 1 for saturation and
        // value.
        const double s = k == 0 ? clamp_finite(raw * 1.000000278, 0.0, 360.0001)
                                : clamp_finite(raw * 1.0001, 0.0, 1.0001);
        const double f = clamp_finite(per_channel(params.factors, i, "factor"), 0.0, 1.0);
        if (f == 0.0) {
            continue;
        }
        if (k == 0) {
            const Color reference(Triple(s, 1.0, 1.0), "hsv");
            each_value(data, 0, [&](float hue) {
                double angle = reference.ref_h(hue); // in [-180, 180)
                double w;
                if (width == 1.0) {
                    w = f;
                } else if (width == 0.0) {
                    w = (angle > -0.00001 && angle < 0.00001) ? f : 0.0;
                } else {
                    const double d = angle / 180.0;
                    w = f * std::exp(d * d / e);
                }
                // The angle from the separation shrinks by 1 - w and is then moved w * 180 degrees
                // further in its own direction. Example: s = 0 with w = 0.5 turns 30 into 15 + 90
                // = 105, and -30 into -15 - 90 = -105, which is reduced to 255.
                angle *= 1.0 - w;
                if (angle < 0.0) {
                    w = -w;
                }
                return static_cast<float>(reduce_turn(angle + 180.0 * w + s));
            });
        } else {
            each_value(data, k, [&](float value) {
                const double x = value;
                double w;
                if (width == 1.0) {
                    w = f;
                } else if (width == 0.0) {
                    w = std::fabs(x - s) < 0.00001 ? f : 0.0;
                } else {
                    const double d = x - s;
                    w = f * std::exp(d * d / e);
                }
                // Same rule as in RGB, with 1 as the top of the range and no truncation.
                return static_cast<float>(x >= s ? x * (1.0 - w) + w : x * (1.0 - w));
            });
        }
    }
}

void inverse_rgb(RgbArray& data, const std::vector<int>& channels)
{
    data.check_shape();
    check_channels(channels);
    for (int k : channels) {
        // Applying this twice to the same channel restores it.
        each_value(data, k, [](std::uint8_t x) { return static_cast<std::uint8_t>(255 - x); });
    }
}

void inverse_hsv(HsvArray& data, const std::vector<int>& channels)
{
    data.check_shape();
    check_channels(channels);
    for (int k : channels) {
        if (k == 0) {
            each_value(data, 0,
                       [](float h) { return static_cast<float>(reduce_turn(double(h) + 180.0)); });
        } else {
            // Applied twice, this restores the value exactly or within float rounding.
            each_value(data, k, [](float x) { return 1.0f - x; });
        }
    }
}

namespace {

// Both shapes and sizes are checked before anything is copied, so a failure leaves data unchanged.
// Only the listed channels are copied, value by value at a step of three, on one thread.
template <typename T>
void cover_of(Array3<T>& data, const Array3<T>& from, const std::vector<int>& channels)
{
    data.check_shape();
    from.check_shape();
    check_channels(channels);
    if (data.height != from.height || data.width != from.width) {
        throw InvalidArgument("the cover image has another size.");
    }
    for (int k : channels) {
        const T* src = from.data.data() + k;
        T* dst = data.data.data() + k;
        const std::size_t n = data.pixel_count();
        for (std::size_t i = 0; i < n; ++i) {
            dst[3 * i] = src[3 * i];
        }
    }
}

} // namespace

void cover_rgb(RgbArray& data, const RgbArray& from, const std::vector<int>& channels)
{
    cover_of(data, from, channels);
}

void cover_hsv(HsvArray& data, const HsvArray& from, const std::vector<int>& channels)
{
    cover_of(data, from, channels);
}
