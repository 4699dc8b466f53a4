#include "pacore/color/okhsv.h"

#include <algorithm>
#include <cmath>

#include "pacore/color/numbers.h"

namespace {

double to_linear(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double from_linear(double c)
{
    return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
}

using Linear = std::array<double, 3>; // linear-light sRGB

Oklab linear_to_oklab(const Linear& c)
{
    const double l = std::cbrt(0.4122214708 * c[0] + 0.5363325363 * c[1] + 0.0514459929 * c[2]);
    const double m = std::cbrt(0.2119034982 * c[0] + 0.6806995451 * c[1] + 0.1073969566 * c[2]);
    const double s = std::cbrt(0.0883024619 * c[0] + 0.2817188376 * c[1] + 0.6299787005 * c[2]);
    return {0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
            1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
            0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
}

Linear oklab_to_linear(const Oklab& lab)
{
    const double l_ = lab[0] + 0.3963377774 * lab[1] + 0.2158037573 * lab[2];
    const double m_ = lab[0] - 0.1055613458 * lab[1] - 0.0638541728 * lab[2];
    const double s_ = lab[0] - 0.0894841775 * lab[1] - 1.2914855480 * lab[2];
    const double l = l_ * l_ * l_;
    const double m = m_ * m_ * m_;
    const double s = s_ * s_ * s_;
    return {4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s,
            -1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s,
            -0.0041960863 * l - 0.7034186147 * m + 1.7076147010 * s};
}

// Rows of the linear sRGB matrix from LMS: the channel that reaches zero first bounds the gamut.
constexpr double kLmsToRgb[3][3] = {{4.0767416621, -3.3077115913, 0.2309699292},
                                    {-1.2684380046, 2.6097574011, -0.3413193965},
                                    {-0.0041960863, -0.7034186147, 1.7076147010}};

// The largest saturation S = C / L of the hue (a, b) (a unit vector) that stays in the sRGB
// gamut at L = 1, as published: a polynomial first guess for the gamut face that the linear tests
// pick, then one Halley step on that face's channel. Near the faces' borders (vivid blues) the
// tests can pick the wrong face and the estimate lands a little outside the gamut (up to 0.0026
// of a channel); only then we go on with Halley steps on the channel that is below zero until it
// is zero, so that OKHSV never leaves the gamut while agreeing with the published estimate
// everywhere else.
double max_saturation(double a, double b)
{
    double k0, k1, k2, k3, k4;
    int face;
    if (-1.88170328 * a - 0.80936493 * b > 1.0) { // red reaches zero first
        k0 = 1.19086277, k1 = 1.76576728, k2 = 0.59662641, k3 = 0.75515197, k4 = 0.56771245;
        face = 0;
    } else if (1.81444104 * a - 1.19445276 * b > 1.0) { // green
        k0 = 0.73956515, k1 = -0.45954404, k2 = 0.08285427, k3 = 0.12541070, k4 = 0.14503204;
        face = 1;
    } else { // blue
        k0 = 1.35733652, k1 = -0.00915799, k2 = -1.15130210, k3 = -0.50559606, k4 = 0.00692167;
        face = 2;
    }
    double sat = k0 + k1 * a + k2 * b + k3 * a * a + k4 * a * b;

    const double k_l = 0.3963377774 * a + 0.2158037573 * b;
    const double k_m = -0.1055613458 * a - 0.0638541728 * b;
    const double k_s = -0.0894841775 * a - 1.2914855480 * b;

    // f[c]: channel c at saturation sat; the Halley step on channel `c`.
    double f[3];
    const auto evaluate = [&] {
        const double l_ = 1.0 + sat * k_l, m_ = 1.0 + sat * k_m, s_ = 1.0 + sat * k_s;
        const double lms[3] = {l_ * l_ * l_, m_ * m_ * m_, s_ * s_ * s_};
        for (int c = 0; c < 3; ++c)
            f[c] = kLmsToRgb[c][0] * lms[0] + kLmsToRgb[c][1] * lms[1] + kLmsToRgb[c][2] * lms[2];
    };
    const auto halley = [&](int c) {
        const double l_ = 1.0 + sat * k_l, m_ = 1.0 + sat * k_m, s_ = 1.0 + sat * k_s;
        const double d1[3] = {3.0 * k_l * l_ * l_, 3.0 * k_m * m_ * m_, 3.0 * k_s * s_ * s_};
        const double d2[3] = {6.0 * k_l * k_l * l_, 6.0 * k_m * k_m * m_, 6.0 * k_s * k_s * s_};
        const double* w = kLmsToRgb[c];
        const double f1 = w[0] * d1[0] + w[1] * d1[1] + w[2] * d1[2];
        const double f2 = w[0] * d2[0] + w[1] * d2[1] + w[2] * d2[2];
        const double next = sat - f[c] * f1 / (f1 * f1 - 0.5 * f[c] * f2);
        if (std::isfinite(next))
            sat = next;
    };

    evaluate();
    halley(face);
    for (int step = 0; step < 8; ++step) {
        evaluate();
        const int lowest = int(std::min_element(f, f + 3) - f);
        if (f[lowest] >= -1e-12)
            break;
        halley(lowest);
    }
    return sat;
}

// The gamut cusp of a hue: the lightness and chroma of its most chromatic sRGB color, as the
// bounds S = C / L and T = C / (1 - L) of the triangle that OKHSV spans.
struct HueBounds
{
    double s_max;
    double t_max;
};

HueBounds hue_bounds(double a, double b)
{
    const double sat = max_saturation(a, b);
    const Linear at_max = oklab_to_linear({1.0, sat * a, sat * b});
    const double l_cusp = std::cbrt(1.0 / std::max({at_max[0], at_max[1], at_max[2]}));
    const double c_cusp = l_cusp * sat;
    return {c_cusp / l_cusp, c_cusp / (1.0 - l_cusp)};
}

// The toe that makes OKHSV's lightness closer to CIE L*, and its inverse.
constexpr double kToeK1 = 0.206;
constexpr double kToeK2 = 0.03;
constexpr double kToeK3 = (1.0 + kToeK1) / (1.0 + kToeK2);

double toe(double x)
{
    const double t = kToeK3 * x - kToeK1;
    return 0.5 * (t + std::sqrt(t * t + 4.0 * kToeK2 * kToeK3 * x));
}

double toe_inv(double x)
{
    return (x * x + kToeK1 * x) / (kToeK3 * (x + kToeK2));
}

constexpr double kS0 = 0.5; // OKHSV's fixed saturation of the triangle's white edge

Linear okhsv_to_linear(const Okhsv& in)
{
    const double h = reduce_degrees(in[0]) * kPi / 180.0;
    const double s = clamp01(in[1]);
    const double v = clamp01(in[2]);
    if (v <= 0.0)
        return {0.0, 0.0, 0.0};
    const double a_ = std::cos(h);
    const double b_ = std::sin(h);

    const HueBounds st = hue_bounds(a_, b_);
    const double k = 1.0 - kS0 / st.s_max;
    const double denom = kS0 + st.t_max - st.t_max * k * s;
    const double l_v = 1.0 - s * kS0 / denom;
    const double c_v = s * st.t_max * kS0 / denom;

    double l = v * l_v;
    double c = v * c_v;

    // Compensate the toe, then scale so that the color of value 1 lies on the gamut's surface.
    const double l_vt = toe_inv(l_v);
    const double c_vt = c_v * l_vt / l_v;
    const double l_new = toe_inv(l);
    c = c * l_new / l;
    l = l_new;

    const Linear scale = oklab_to_linear({l_vt, a_ * c_vt, b_ * c_vt});
    const double scale_l = std::cbrt(1.0 / std::max({scale[0], scale[1], scale[2], 0.0}));
    l *= scale_l;
    c *= scale_l;
    return oklab_to_linear({l, c * a_, c * b_});
}

Okhsv linear_to_okhsv(const Linear& rgb)
{
    const Oklab lab = linear_to_oklab(rgb);
    const double l = lab[0];
    const double c = std::hypot(lab[1], lab[2]);
    if (l <= 1e-9)
        return {0.0, 0.0, 0.0};
    // Below this chroma the hue is noise of the matrices: a gray.
    const bool gray = c < 1e-7;
    const double a_ = gray ? 1.0 : lab[1] / c;
    const double b_ = gray ? 0.0 : lab[2] / c;
    double h = gray ? 0.0 : std::atan2(lab[2], lab[1]) * 180.0 / kPi;
    h = reduce_degrees(h);

    const HueBounds st = hue_bounds(a_, b_);
    const double k = 1.0 - kS0 / st.s_max;

    // The point of the value-1 edge on the ray from black through the color.
    const double t = st.t_max / (c + l * st.t_max);
    const double l_v = t * l;
    const double c_v = t * c;
    const double l_vt = toe_inv(l_v);
    const double c_vt = c_v * l_vt / l_v;

    const Linear scale = oklab_to_linear({l_vt, a_ * c_vt, b_ * c_vt});
    const double scale_l = std::cbrt(1.0 / std::max({scale[0], scale[1], scale[2], 0.0}));
    const double l_s = l / scale_l;
    const double l_t = toe(l_s);

    const double v = l_t / l_v;
    const double s = gray ? 0.0 : (kS0 + st.t_max) * c_v / (st.t_max * kS0 + st.t_max * k * c_v);
    return {h, clamp01(s), clamp01(v)};
}

// Continuous HSV and sRGB in [0, 1], the textbook formulas (no 8-bit steps).
Srgb01 hsv_to_srgb(double h, double s, double v)
{
    h = reduce_degrees(h) / 60.0;
    s = clamp01(s);
    v = clamp01(v);
    const int sector = std::min(int(h), 5);
    const double f = h - sector;
    const double p = v * (1.0 - s);
    const double q = v * (1.0 - s * f);
    const double t = v * (1.0 - s * (1.0 - f));
    switch (sector) {
    case 0:
        return {v, t, p};
    case 1:
        return {q, v, p};
    case 2:
        return {p, v, t};
    case 3:
        return {p, q, v};
    case 4:
        return {t, p, v};
    default:
        return {v, p, q};
    }
}

Triple srgb_to_hsv(const Srgb01& rgb)
{
    const double r = clamp01(rgb[0]), g = clamp01(rgb[1]), b = clamp01(rgb[2]);
    const double mx = std::max({r, g, b});
    const double mn = std::min({r, g, b});
    const double d = mx - mn;
    double h = 0.0;
    if (d > 0.0) {
        if (mx == r)
            h = 60.0 * std::fmod((g - b) / d, 6.0);
        else if (mx == g)
            h = 60.0 * ((b - r) / d + 2.0);
        else
            h = 60.0 * ((r - g) / d + 4.0);
    }
    return Triple(reduce_degrees(h), mx > 0.0 ? d / mx : 0.0, mx);
}

// Below these an HSV color has no hue of its own to speak of.
constexpr double kNoChroma = 1e-6;

} // namespace

Oklab srgb_to_oklab(const Srgb01& rgb)
{
    return linear_to_oklab({to_linear(rgb[0]), to_linear(rgb[1]), to_linear(rgb[2])});
}

double delta_e_ok(const Srgb01& a, const Srgb01& b)
{
    const Oklab la = srgb_to_oklab(a);
    const Oklab lb = srgb_to_oklab(b);
    return std::sqrt((la[0] - lb[0]) * (la[0] - lb[0]) + (la[1] - lb[1]) * (la[1] - lb[1]) +
                     (la[2] - lb[2]) * (la[2] - lb[2]));
}

Srgb01 oklab_to_srgb(const Oklab& lab)
{
    const Linear c = oklab_to_linear(lab);
    return {from_linear(c[0]), from_linear(c[1]), from_linear(c[2])};
}

Okhsv srgb_to_okhsv(const Srgb01& rgb)
{
    return linear_to_okhsv(
        {to_linear(clamp01(rgb[0])), to_linear(clamp01(rgb[1])), to_linear(clamp01(rgb[2]))});
}

Srgb01 okhsv_to_srgb(const Okhsv& hsv)
{
    const Linear c = okhsv_to_linear(hsv);
    return {clamp01(from_linear(c[0])), clamp01(from_linear(c[1])), clamp01(from_linear(c[2]))};
}

Srgb01 okhsv_to_srgb_unclamped(const Okhsv& hsv)
{
    const Linear c = okhsv_to_linear(hsv);
    return {from_linear(c[0]), from_linear(c[1]), from_linear(c[2])};
}

Okhsv rgb8_to_okhsv(const Rgb& rgb)
{
    return srgb_to_okhsv({rgb[0] / 255.0, rgb[1] / 255.0, rgb[2] / 255.0});
}

Rgb okhsv_to_rgb8(const Okhsv& hsv)
{
    const Srgb01 c = okhsv_to_srgb(hsv);
    return {std::uint8_t(std::nearbyint(c[0] * 255.0)), std::uint8_t(std::nearbyint(c[1] * 255.0)),
            std::uint8_t(std::nearbyint(c[2] * 255.0))};
}

void okhsv_to_rgb8_pixels(const float* okhsv, std::uint8_t* rgb, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i, okhsv += 3, rgb += 3) {
        const Rgb c = okhsv_to_rgb8({okhsv[0], okhsv[1], okhsv[2]});
        rgb[0] = c[0];
        rgb[1] = c[1];
        rgb[2] = c[2];
    }
}

void rgb8_to_okhsv_pixels(const std::uint8_t* rgb, float* okhsv, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i, okhsv += 3, rgb += 3) {
        const Okhsv c = rgb8_to_okhsv({rgb[0], rgb[1], rgb[2]});
        okhsv[0] = float(c[0]);
        okhsv[1] = float(c[1]);
        okhsv[2] = float(c[2]);
    }
}

RgbArray okhsv_to_rgb8_array(const Array3<float>& okhsv)
{
    okhsv.check_shape();
    RgbArray out(okhsv.height, okhsv.width);
    okhsv_to_rgb8_pixels(okhsv.data.data(), out.data.data(), okhsv.pixel_count());
    return out;
}

Array3<float> rgb8_to_okhsv_array(const RgbArray& rgb)
{
    rgb.check_shape();
    Array3<float> out(rgb.height, rgb.width);
    rgb8_to_okhsv_pixels(rgb.data.data(), out.data.data(), rgb.pixel_count());
    return out;
}

Okhsv hsv_to_okhsv(const Triple& hsv)
{
    const double h = hsv[0];
    const double s = clamp01(hsv[1]);
    const double v = clamp01(hsv[2]);
    if (v < kNoChroma) {
        if (s < kNoChroma)
            return {srgb_to_okhsv(hsv_to_srgb(h, 1.0, 1.0))[0], 0.0, 0.0};
        const Okhsv lit = srgb_to_okhsv(hsv_to_srgb(h, s, 1.0));
        return {lit[0], lit[1], 0.0};
    }
    if (s < kNoChroma)
        return {srgb_to_okhsv(hsv_to_srgb(h, 1.0, 1.0))[0], 0.0,
                srgb_to_okhsv(hsv_to_srgb(h, 0.0, v))[2]};
    return srgb_to_okhsv(hsv_to_srgb(h, s, v));
}

Triple okhsv_to_hsv(const Okhsv& okhsv)
{
    Triple hsv = srgb_to_hsv(okhsv_to_srgb(okhsv));
    // No chroma left to carry the hue (or black, the saturation): keep what OKHSV stands for.
    if (hsv[2] < kNoChroma && okhsv[1] >= kNoChroma) {
        const Triple lit = srgb_to_hsv(okhsv_to_srgb({okhsv[0], okhsv[1], 1.0}));
        hsv[0] = lit[0];
        hsv[1] = lit[1];
    } else if (hsv[1] < kNoChroma || hsv[2] < kNoChroma) {
        hsv[0] = srgb_to_hsv(okhsv_to_srgb({okhsv[0], 1.0, 1.0}))[0];
    }
    return hsv;
}

Triple hsv_of_okhsv(const Okhsv& okhsv, std::string_view overflow)
{
    const Hsv folded = Color::fmt_hsv(Triple(okhsv[0], okhsv[1], okhsv[2]), overflow);
    return okhsv_to_hsv({folded[0], folded[1], folded[2]});
}

Triple hsv_with_okhsv(const Triple& hsv, int index, double value, std::string_view overflow)
{
    Okhsv ok = hsv_to_okhsv(hsv);
    ok[std::size_t(std::clamp(index, 0, 2))] = value;
    return hsv_of_okhsv(ok, overflow);
}
