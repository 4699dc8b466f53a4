/*
 * Converts between a slider's value range and its integer positions. make_slide_range checks and
 * orders the ends. Each conversion clamps its input first, so a NaN or out-of-range value or
 * position still lands on the slider.
 */
#include "pacore/views/slide_map.h"

#include <algorithm>
#include <cmath>

#include "pacore/error.h"

std::pair<double, double> norm_num_range(std::pair<double, double> range)
{
    if (!std::isfinite(range.first) || !std::isfinite(range.second) || range.first == range.second)
        throw InvalidArgument("slide range needs two different finite ends");
    if (range.first > range.second)
        std::swap(range.first, range.second);
    return range;
}

SlideRange make_slide_range(std::pair<double, double> range, int maxlen)
{
    // maxlen is the divisor in slide_pos_to_value and slide_single_step, so it must be at least 1
    // here.
    if (maxlen < 1)
        throw InvalidArgument("slide range needs at least one slider step");
    // norm_num_range guarantees lo < hi, so hi - lo is never zero in the conversions.
    const auto r = norm_num_range(range);
    return SlideRange{r.first, r.second, maxlen};
}

double norm_slide_value(const SlideRange& range, double value)
{
    if (std::isnan(value))
        return range.lo;
    return std::clamp(value, range.lo, range.hi);
}

int norm_slide_pos(const SlideRange& range, double pos)
{
    if (std::isnan(pos))
        return 0;
    // Clamping happens in double before the cast to int, so a position such as 1e300 becomes
    // maxlen and never overflows int. The upper end maxlen is itself a valid position.
    return static_cast<int>(std::clamp(std::trunc(pos), 0.0, double(range.maxlen)));
}

int slide_value_to_pos(const SlideRange& range, double value)
{
    const double v = norm_slide_value(range, value);
    return norm_slide_pos(range, (v - range.lo) / (range.hi - range.lo) * range.maxlen);
}

double slide_pos_to_value(const SlideRange& range, double pos)
{
    const int p = norm_slide_pos(range, pos);
    return double(p) / range.maxlen * (range.hi - range.lo) + range.lo;
}

double slide_single_step(const SlideRange& range, int step)
{
    // The step is not clamped. With the defaults, step 1000 gives 1000 / 100000 * 1 = 0.01.
    return double(step) / range.maxlen * (range.hi - range.lo);
}
