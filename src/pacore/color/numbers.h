#pragma once

#include <cmath>

// Numbers and small functions the color arithmetic shares.

constexpr double kPi = 3.14159265358979323846;

// `x` brought into [0, 1]; a value that is not a number becomes 0.
inline double clamp01(double x)
{
    return x > 0.0 ? (x < 1.0 ? x : 1.0) : 0.0;
}

// An angle in degrees brought into [0, 360).
inline double reduce_degrees(double angle)
{
    double a = std::fmod(angle, 360.0);
    if (a < 0.0)
        a += 360.0;
    return a >= 360.0 ? 0.0 : a;
}
