#pragma once

#include <utility>

// The mapping between the value of a labelled slider control and its slider positions: values
// live in [lo, hi] (lo < hi), positions in [0, maxlen] (maxlen > 0). All functions are pure.
struct SlideRange
{
    double lo = 0.0;
    double hi = 1.0;
    int maxlen = 100000;
};

// The pair as (minimum, maximum) whatever order it was given in. Equal or non-finite ends are an
// InvalidArgument, as is a maxlen below 1 in make_slide_range.
std::pair<double, double> norm_num_range(std::pair<double, double> range);
SlideRange make_slide_range(std::pair<double, double> range, int maxlen);

// A value clamped into [lo, hi]; NaN becomes lo.
double norm_slide_value(const SlideRange& range, double value);
// A position cut toward zero to an integer and clamped into [0, maxlen]; NaN becomes 0.
int norm_slide_pos(const SlideRange& range, double pos);

// (value - lo) / (hi - lo) * maxlen of the clamped value, cut toward zero: with the defaults 0.29
// lands on 28999.
int slide_value_to_pos(const SlideRange& range, double value);
// pos / maxlen * (hi - lo) + lo of the clamped position.
double slide_pos_to_value(const SlideRange& range, double pos);

// The numeric box's single step: step positions expressed in value units.
double slide_single_step(const SlideRange& range, int step);
