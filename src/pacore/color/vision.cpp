/*
 * Simulates color-vision deficiencies by turning a deficiency and a severity into a 3 x 3
 * linear-RGB matrix. The matrix is interpolated between the tables' 10 % entries or, for
 * achromatopsia, between the identity and the luminance rows. simulate() is the double-precision
 * path: decode sRGB, multiply, clip and encode. Simulation keeps a float copy of the matrix and
 * two transfer-curve tables built once, so mapping a pixel is lookups and nine multiplies.
 * conflicts() compares every pair of a set under each deficiency at full severity.
 */
#include "pacore/color/vision.h"

#include <algorithm>
#include <cmath>

#include "pacore/color/okhsv.h"

namespace vision {

namespace {

// Machado, Oliveira and Fernandes (2009), the published table: severities 0, 10, ..., 100 %.
using Table = std::array<Matrix, 11>;

constexpr Table protan{{
    {{{1.000000, 0.000000, 0.000000}, {0.000000, 1.000000, 0.000000}, {0.000000, 0.000000, 1.000000}}},
    {{{0.856167, 0.182038, -0.038205}, {0.029342, 0.955115, 0.015544}, {-0.002880, -0.001563, 1.004443}}},
    {{{0.734766, 0.334872, -0.069637}, {0.051840, 0.919198, 0.028963}, {-0.004928, -0.004209, 1.009137}}},
    {{{0.630323, 0.465641, -0.095964}, {0.069181, 0.890046, 0.040773}, {-0.006308, -0.007724, 1.014032}}},
    {{{0.539009, 0.579343, -0.118352}, {0.082546, 0.866121, 0.051332}, {-0.007136, -0.011959, 1.019095}}},
    {{{0.458064, 0.679578, -0.137642}, {0.092785, 0.846313, 0.060902}, {-0.007494, -0.016807, 1.024301}}},
    {{{0.385450, 0.769005, -0.154455}, {0.100526, 0.829802, 0.069673}, {-0.007442, -0.022190, 1.029632}}},
    {{{0.319627, 0.849633, -0.169261}, {0.106241, 0.815969, 0.077790}, {-0.007025, -0.028051, 1.035076}}},
    {{{0.259411, 0.923008, -0.182420}, {0.110296, 0.804340, 0.085364}, {-0.006276, -0.034346, 1.040622}}},
    {{{0.203876, 0.990338, -0.194214}, {0.112975, 0.794542, 0.092483}, {-0.005222, -0.041043, 1.046265}}},
    {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}},
}};

constexpr Table deutan{{
    {{{1.000000, 0.000000, 0.000000}, {0.000000, 1.000000, 0.000000}, {0.000000, 0.000000, 1.000000}}},
    {{{0.866435, 0.177704, -0.044139}, {0.049567, 0.939063, 0.011370}, {-0.003453, 0.007233, 0.996220}}},
    {{{0.760729, 0.319078, -0.079807}, {0.090568, 0.889315, 0.020117}, {-0.006027, 0.013325, 0.992702}}},
    {{{0.675425, 0.433850, -0.109275}, {0.125303, 0.847755, 0.026942}, {-0.007950, 0.018572, 0.989378}}},
    {{{0.605511, 0.528560, -0.134071}, {0.155318, 0.812366, 0.032316}, {-0.009376, 0.023176, 0.986200}}},
    {{{0.547494, 0.607765, -0.155259}, {0.181692, 0.781742, 0.036566}, {-0.010410, 0.027275, 0.983136}}},
    {{{0.498864, 0.674741, -0.173604}, {0.205199, 0.754872, 0.039929}, {-0.011131, 0.030969, 0.980162}}},
    {{{0.457771, 0.731899, -0.189670}, {0.226409, 0.731012, 0.042579}, {-0.011595, 0.034333, 0.977261}}},
    {{{0.422823, 0.781057, -0.203881}, {0.245752, 0.709602, 0.044646}, {-0.011843, 0.037423, 0.974421}}},
    {{{0.392952, 0.823610, -0.216562}, {0.263559, 0.690210, 0.046232}, {-0.011910, 0.040281, 0.971630}}},
    {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}},
}};

constexpr Table tritan{{
    {{{1.000000, 0.000000, 0.000000}, {0.000000, 1.000000, 0.000000}, {0.000000, 0.000000, 1.000000}}},
    {{{0.926670, 0.092514, -0.019184}, {0.021191, 0.964503, 0.014306}, {0.008437, 0.054813, 0.936750}}},
    {{{0.895720, 0.133330, -0.029050}, {0.029997, 0.945400, 0.024603}, {0.013027, 0.104707, 0.882266}}},
    {{{0.905871, 0.127791, -0.033662}, {0.026856, 0.941251, 0.031893}, {0.013410, 0.148296, 0.838294}}},
    {{{0.948035, 0.089490, -0.037526}, {0.014364, 0.946792, 0.038844}, {0.010853, 0.193991, 0.795156}}},
    {{{1.017277, 0.027029, -0.044306}, {-0.006113, 0.958479, 0.047634}, {0.006379, 0.248708, 0.744913}}},
    {{{1.104996, -0.046633, -0.058363}, {-0.032137, 0.971635, 0.060503}, {0.001336, 0.317922, 0.680742}}},
    {{{1.193214, -0.109812, -0.083402}, {-0.058496, 0.979410, 0.079086}, {-0.002346, 0.403492, 0.598854}}},
    {{{1.257728, -0.139648, -0.118081}, {-0.078003, 0.975409, 0.102594}, {-0.003316, 0.501214, 0.502102}}},
    {{{1.278864, -0.125333, -0.153531}, {-0.084748, 0.957674, 0.127074}, {-0.000989, 0.601151, 0.399838}}},
    {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}},
}};

// Returned for normal vision, and the reference a Simulation compares its matrix against to decide
// whether mapping does anything.
constexpr Matrix identity{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
// Every row gives the relative luminance Y of sRGB (Rec. 709 primaries, D65).
constexpr Matrix luminance{{{0.2126, 0.7152, 0.0722}, {0.2126, 0.7152, 0.0722}, {0.2126, 0.7152, 0.0722}}};

// Entrywise linear interpolation: t = 0 gives a and t = 1 gives b; with achromatopsia at severity
// 50 the top-left entry becomes 0.5 * 1 + 0.5 * 0.2126 = 0.6063.
Matrix blend(const Matrix& a, const Matrix& b, double t)
{
    Matrix out{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            out[i][j] = (1.0 - t) * a[i][j] + t * b[i][j];
    return out;
}

// sRGB decoding of a channel in [0, 1]: a linear segment near black and the 2.4 power curve above
// it; for example 0.5 decodes to about 0.214.
double to_linear(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Clamping comes first because the deficiency matrices hold negative entries and entries above 1,
// so a product can fall outside [0, 1]; pure green under full protan gives 1.0526 in red.
double to_encoded(double c)
{
    c = std::clamp(c, 0.0, 1.0);
    return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
}

// The two transfer curves as tables: 8-bit to linear, and linear (in 2^14 steps, a fifth of an
// 8-bit step at the steepest, near black) to 8-bit; small enough to stay in the first cache.
constexpr int kLinSteps = 16383;

// linear maps each 8-bit code to its linear value; encoded maps a linear value, quantized to index
// round(x * 16383), back to the nearest 8-bit code, hence 16384 entries.
struct Curves
{
    std::array<float, 256> linear{};
    std::vector<std::uint8_t> encoded;
    Curves() : encoded(kLinSteps + 1)
    {
        for (int i = 0; i < 256; ++i)
            linear[i] = float(to_linear(i / 255.0));
        for (int i = 0; i <= kLinSteps; ++i)
            encoded[i] = std::uint8_t(std::nearbyint(to_encoded(double(i) / kLinSteps) * 255.0));
    }
};

// Built on the first call as a function-local static, which C++ initializes once even with
// concurrent callers; the tables then live until exit, so Simulation can keep raw pointers into
// them.
const Curves& curves()
{
    static const Curves c;
    return c;
}

// Clamping keeps the index within 0..16383 for out-of-range products; adding 0.5 before truncation
// rounds to the nearest step, so linear 0.5 gives 8191.5 + 0.5, index 8192.
inline std::uint8_t encode(const std::uint8_t* table, float linear)
{
    const float x = linear <= 0.0f ? 0.0f : linear >= 1.0f ? 1.0f : linear;
    return table[std::size_t(x * float(kLinSteps) + 0.5f)];
}

} // namespace

Matrix matrix(Deficiency kind, double severity)
{
    const double s = std::clamp(severity, 0.0, 100.0);
    const Table* table = nullptr;
    switch (kind) {
    case Deficiency::Normal:
        return identity;
    case Deficiency::Achromat:
        return blend(identity, luminance, s / 100.0);
    case Deficiency::Protan:
        table = &protan;
        break;
    case Deficiency::Deutan:
        table = &deutan;
        break;
    case Deficiency::Tritan:
        table = &tritan;
        break;
    }
    // low is the 10 % entry at or below s, capped at 9 so that s = 100 reads entries 9 and 10 with
    // weight 1 instead of past the end; s = 37 gives low 3 and blends 30 % of entry 3 with 70 % of
    // entry 4.
    const int low = std::min(int(s / 10.0), 9);
    return blend((*table)[low], (*table)[low + 1], (s - 10.0 * low) / 10.0);
}

Srgb01 simulate(const Srgb01& rgb, Deficiency kind, double severity)
{
    const Matrix m = matrix(kind, severity);
    const double lin[3] = {to_linear(rgb[0]), to_linear(rgb[1]), to_linear(rgb[2])};
    Srgb01 out{};
    for (int i = 0; i < 3; ++i)
        out[i] = to_encoded(m[i][0] * lin[0] + m[i][1] * lin[1] + m[i][2] * lin[2]);
    return out;
}

Rgb simulate(const Rgb& rgb, Deficiency kind, double severity)
{
    // Scales the bytes to [0, 1] and rounds back with nearbyint, which in the default rounding
    // mode breaks ties to even.
    const Srgb01 s = simulate(Srgb01{rgb[0] / 255.0, rgb[1] / 255.0, rgb[2] / 255.0}, kind, severity);
    Rgb out{};
    for (int i = 0; i < 3; ++i)
        out[i] = std::uint8_t(std::nearbyint(s[i] * 255.0));
    return out;
}

Simulation::Simulation(Deficiency kind, double severity)
    : _kind(kind), _severity(std::clamp(severity, 0.0, 100.0))
{
    // The matrix comes from the clamped severity; the exact comparison with identity holds for
    // normal vision and severity 0, because entry 0 of every table is the identity and a blend
    // with weight 0 reproduces it unchanged.
    const Matrix m = matrix(kind, _severity);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            _m[i][j] = float(m[i][j]);
    _active = m != identity;
    _linear = curves().linear.data();
    _encoded = curves().encoded.data();
}

// Uses the shared tables in float precision in place of simulate()'s pow calls. An inactive or
// default-constructed Simulation returns the input before the tables are read, so its null
// pointers are not touched.
Rgb Simulation::map(const Rgb& rgb) const
{
    if (!_active)
        return rgb;
    const float r = _linear[rgb[0]], g = _linear[rgb[1]], b = _linear[rgb[2]];
    return {encode(_encoded, _m[0][0] * r + _m[0][1] * g + _m[0][2] * b),
            encode(_encoded, _m[1][0] * r + _m[1][1] * g + _m[1][2] * b),
            encode(_encoded, _m[2][0] * r + _m[2][1] * g + _m[2][2] * b)};
}

void Simulation::map_rgb8(std::uint8_t* rgb, std::size_t count) const
{
    if (!_active)
        return;
    for (std::size_t i = 0; i < count; ++i, rgb += 3) {
        const Rgb out = map({rgb[0], rgb[1], rgb[2]});
        rgb[0] = out[0];
        rgb[1] = out[1];
        rgb[2] = out[2];
    }
}

// Alpha is kept in every case. Opaque pixels, and any nonzero alpha when the channels are
// straight, are mapped directly; alpha 0 is left as it is; premultiplied partial alpha is divided
// out, mapped and multiplied back.
void Simulation::map_pixels(std::uint32_t* pixels, std::size_t count, bool premultiplied) const
{
    if (!_active)
        return;
    // Views paint large flat areas: a pixel equal to the one before takes its result.
    std::uint32_t last_in = 0, last_out = 0;
    bool have_last = false;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t p = pixels[i];
        if (have_last && p == last_in) {
            pixels[i] = last_out;
            continue;
        }
        const std::uint32_t a = p >> 24;
        std::uint32_t q = p;
        if (a == 255 || (!premultiplied && a != 0)) {
            const Rgb out = map({std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p)});
            q = (p & 0xff000000u) | (std::uint32_t(out[0]) << 16) | (std::uint32_t(out[1]) << 8) | out[2];
        } else if (a != 0) {
            // Edges of antialiased shapes: mapped as the color they cover, then premultiplied again.
            auto un = [a](std::uint32_t c) { return std::uint8_t(std::min<std::uint32_t>(255, (c * 255 + a / 2) / a)); };
            // Un-premultiplying rounds and caps at 255, and re-premultiplying rounds again: with a
            // = 128 a stored 64 becomes 128, and an unchanged 128 returns as (128 * 128 + 127) /
            // 255 = 64.
            const Rgb out = map({un((p >> 16) & 0xff), un((p >> 8) & 0xff), un(p & 0xff)});
            auto pre = [a](std::uint8_t c) { return (std::uint32_t(c) * a + 127) / 255; };
            q = (a << 24) | (pre(out[0]) << 16) | (pre(out[1]) << 8) | pre(out[2]);
        }
        pixels[i] = q;
        last_in = p;
        last_out = q;
        have_last = true;
    }
}

// Each deficiency simulates every color once at severity 100, then compares each unordered pair
// once with b > a, so n colors give n(n - 1)/2 checks per deficiency; fewer than two colors give
// no conflicts.
std::vector<Conflict> conflicts(const std::vector<Rgb>& colors, double jnd)
{
    std::vector<Conflict> out;
    for (const Deficiency kind : deficiencies) {
        std::vector<Srgb01> seen;
        for (const Rgb& c : colors)
            seen.push_back(simulate(Srgb01{c[0] / 255.0, c[1] / 255.0, c[2] / 255.0}, kind, 100.0));
        for (std::size_t a = 0; a < seen.size(); ++a)
            for (std::size_t b = a + 1; b < seen.size(); ++b) {
                const double d = delta_e_ok(seen[a], seen[b]);
                if (d < jnd)
                    out.push_back({int(a), int(b), kind, d});
            }
    }
    return out;
}

} // namespace vision
