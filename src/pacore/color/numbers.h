#pragma once

// Numbers and small functions the color arithmetic shares.

constexpr double kPi = 3.14159265358979323846;

// `x` brought into [0, 1]; a value that is not a number becomes 0.
inline double clamp01(double x)
{
    return x > 0.0 ? (x < 1.0 ? x : 1.0) : 0.0;
}
