#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "pacore/color/color.h"

// Simulated color vision: how a color looks to an eye with a color-vision deficiency. Protan,
// deutan and tritan deficiencies follow Machado, Oliveira and Fernandes (2009): one 3 x 3 matrix
// per deficiency and severity, applied to linear RGB, the paper's table at every 10 % and linear
// interpolation between. Achromatopsia keeps only the luminance (a gray of the same relative
// luminance); its severity blends the same way from normal vision. All functions are pure.
namespace vision {

enum class Deficiency { Normal = 0, Protan = 1, Deutan = 2, Tritan = 3, Achromat = 4 };
constexpr int deficiency_count = 5;
// The four deficiencies that a whole set is checked under, in menu order.
constexpr std::array<Deficiency, 4> deficiencies{Deficiency::Protan, Deficiency::Deutan,
                                                 Deficiency::Tritan, Deficiency::Achromat};

using Matrix = std::array<std::array<double, 3>, 3>; // rows act on linear (R, G, B)
using Srgb01 = std::array<double, 3>;                // gamma-encoded channels in [0, 1]

// The linear-RGB matrix of `kind` at `severity` (0 to 100 %, clamped); the identity for normal
// vision and for severity 0.
Matrix matrix(Deficiency kind, double severity);

// One color; the result is clipped to [0, 1] (8-bit: rounded half to even).
Srgb01 simulate(const Srgb01& rgb, Deficiency kind, double severity);
Rgb simulate(const Rgb& rgb, Deficiency kind, double severity);

// A simulation ready to map many pixels: the matrix and the tables of the two transfer curves.
// Cheap to copy; `active()` is false for normal vision and severity 0, where mapping changes
// nothing.
class Simulation
{
public:
    Simulation() = default;
    Simulation(Deficiency kind, double severity);

    Deficiency kind() const { return _kind; }
    double severity() const { return _severity; }
    bool active() const { return _active; }

    Rgb map(const Rgb& rgb) const;
    // `count` 32-bit pixels 0xAARRGGBB in place, premultiplied by alpha when `premultiplied`
    // (QImage's ARGB32_Premultiplied) or not (ARGB32, RGB32); alpha is kept. Within one 8-bit
    // step of simulate().
    void map_pixels(std::uint32_t* pixels, std::size_t count, bool premultiplied) const;
    // `count` RGB triples side by side, in place.
    void map_rgb8(std::uint8_t* rgb, std::size_t count) const;

private:
    Deficiency _kind = Deficiency::Normal;
    double _severity = 0.0;
    bool _active = false;
    std::array<std::array<float, 3>, 3> _m{};
    const float* _linear = nullptr;           // 256 entries, shared by every simulation
    const std::uint8_t* _encoded = nullptr;
};

// Two of the five colors of a set that look alike under a deficiency: their simulated colors lie
// closer than a just-noticeable difference. Indexes are the set's (0 the main color), a < b.
struct Conflict
{
    int a = 0;
    int b = 0;
    Deficiency kind = Deficiency::Normal;
    double delta_e = 0.0; // ΔE OK of the two simulated colors
};

// Just-noticeable difference in ΔE OK.
constexpr double just_noticeable = 0.02;

// Every pair of `colors` whose simulated colors under one of the four deficiencies at full
// severity lie closer than `jnd` in ΔE OK; by deficiency (menu order), then by pair. Pairs that
// look alike to normal vision too are listed as well.
std::vector<Conflict> conflicts(const std::vector<Rgb>& colors, double jnd = just_noticeable);

} // namespace vision
