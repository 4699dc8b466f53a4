#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "pacore/color/color_array.h"

using Rgb = std::array<std::uint8_t, 3>; // R, G, B in 0..255
using Hsv = std::array<float, 3>;        // H in degrees [0, 360), S and V in [0, 1], 5 decimals
using Lab = std::array<float, 3>;        // L in [0, 100], a and b in [-128, 128]
using Cmyk = std::array<float, 4>;       // C, M, Y, K in [0, 1]

// Three numbers handed to a conversion, before normalisation: a stored Rgb or Hsv (widened
// exactly to double), a std::array<double, 3> or three numbers written in braces.
struct Triple
{
    std::array<double, 3> v{};

    Triple() = default;
    Triple(const std::array<double, 3>& values) : v(values) {}
    Triple(const Rgb& rgb) : v{double(rgb[0]), double(rgb[1]), double(rgb[2])} {}
    Triple(const Hsv& hsv) : v{double(hsv[0]), double(hsv[1]), double(hsv[2])} {}
    template <typename A, typename B, typename C,
              typename = std::enable_if_t<std::is_arithmetic_v<A> && std::is_arithmetic_v<B> &&
                                          std::is_arithmetic_v<C>>>
    Triple(A a, B b, C c) : v{double(a), double(b), double(c)}
    {
    }

    double operator[](std::size_t i) const { return v[i]; }
    double& operator[](std::size_t i) { return v[i]; }
};

// The reference white of CIE Lab conversions (Xn, Yn, Zn); the default is D65, 2 degree observer.
inline constexpr std::array<double, 3> d65_white_ref{95.047, 100.0, 108.883};

class Color;

// The three forms of a color held side by side without behaviour, for colors that are only
// stored and shown (the depot's cells). Each form is normalised once, at construction.
class FakeColor
{
public:
    FakeColor(); // black: rgb (0, 0, 0), hsv (0, 1, 0), hec "000000"
    FakeColor(const Triple& rgb, const Triple& hsv, std::string_view hec);
    explicit FakeColor(const Color& color);

    const Rgb& rgb() const { return _rgb; }
    const Hsv& hsv() const { return _hsv; }
    const std::string& hec() const { return _hec; }

    // {"rgb": [r, g, b], "hsv": [h, s, v], "hex_code": "RRGGBB"}, as Color::export_json.
    nlohmann::ordered_json export_json() const;

    friend bool operator==(const FakeColor& a, const FakeColor& b)
    {
        return a._rgb == b._rgb && a._hsv == b._hsv && a._hec == b._hec;
    }
    friend bool operator!=(const FakeColor& a, const FakeColor& b) { return !(a == b); }

private:
    Rgb _rgb;
    Hsv _hsv;
    std::string _hec;
};

// One color held at once as RGB, HSV and an upper-case six-digit hex code ("hec"), kept in step;
// the form set last is the master and the other two are derived from it. The static functions
// are the program's color conversions; they keep no state and are safe from any thread.
class Color
{
public:
    // How S and V outside [0, 1] are brought back when the color is set through HSV.
    enum class Overflow
    {
        Cutoff,
        Return,
        Repeat
    };

    Color(); // black, set through RGB (0, 0, 0); mode "cutoff"
    // tp is exactly "rgb" or "hsv" here ("hec" and "color" take the overloads below); the mode
    // is set first, then the item through setti. Anything else is an InvalidArgument.
    Color(const Triple& item, std::string_view tp, std::string_view overflow = "cutoff");
    // (A template, so that a braced triple starting with a literal 0 never reads as a null text.)
    template <typename Text,
              typename = std::enable_if_t<std::is_convertible_v<const Text&, std::string_view>>>
    Color(const Text& hec, std::string_view tp, std::string_view overflow = "cutoff")
    {
        init_from_text(hec, tp, overflow);
    }
    Color(const Color& item, std::string_view tp, std::string_view overflow = "cutoff");
    Color(const FakeColor& item, std::string_view tp, std::string_view overflow = "cutoff");
    Color(const Color&) = default; // a C++ copy keeps the mode too; see color()
    Color& operator=(const Color&) = default;

    // Set one form, named by tp (case-insensitive): "rgb" or "hsv" with three numbers; "r", "g",
    // "b", "h", "s" or "v" with one number, replacing that component; "hec" with text; "color"
    // with a Color or FakeColor, copying its three forms. A tp that does not fit the item is an
    // InvalidArgument.
    void setti(const Triple& item, std::string_view tp);
    void setti(double item, std::string_view tp);
    void setti(std::string_view item, std::string_view tp);
    void setti(const Color& item, std::string_view tp);
    void setti(const FakeColor& item, std::string_view tp);

    // Read one form, named by tp (case-insensitive), as T: Color for "color" (a copy in mode
    // "cutoff"), Rgb for "rgb", Hsv for "hsv", std::string for "hec", int for "r", "g", "b" and
    // float for "h", "s", "v". A tp that is unknown or does not give T is an InvalidArgument.
    template <typename T> T getti(std::string_view tp) const;

    const Rgb& rgb() const { return _rgb; }
    const Hsv& hsv() const { return _hsv; }
    const std::string& hec() const { return _hec; }
    int r() const { return _rgb[0]; }
    int g() const { return _rgb[1]; }
    int b() const { return _rgb[2]; }
    float h() const { return _hsv[0]; }
    float s() const { return _hsv[1]; }
    float v() const { return _hsv[2]; }
    Color color() const; // a copy in mode "cutoff"

    void set_rgb(const Triple& rgb);
    void set_hsv(const Triple& hsv);
    void set_hec(std::string_view hec);
    void set_r(double value);
    void set_g(double value);
    void set_b(double value);
    void set_h(double value);
    void set_s(double value);
    void set_v(double value);
    void set_color(const Color& color);
    void set_color(const FakeColor& color);

    // The mode is "cutoff", "return" or "repeat" (case-insensitive); get_overflow gives it in
    // lower case.
    void set_overflow(std::string_view mode);
    std::string get_overflow() const;
    Overflow overflow() const { return _overflow; }

    // {"rgb": [r, g, b], "hsv": [h, s, v], "hex_code": "RRGGBB"}; H, S and V are the stored
    // single-precision values widened to double. (Named export_json: export is a C++ keyword.)
    nlohmann::ordered_json export_json() const;
    // "Color(hec RRGGBB)".
    std::string str() const;

    // Hue x (degrees) relative to this color's hue, in [-180, 180); x is first reduced to
    // [0, 360).
    double ref_h(double hue) const;
    std::vector<double> ref_h_array(const std::vector<double>& hues) const;
    Array3<double> ref_h_array(const Array3<double>& hues) const;

    // Exact equality of the three forms (the overflow mode is not compared).
    friend bool operator==(const Color& a, const Color& b)
    {
        return a._rgb == b._rgb && a._hsv == b._hsv && a._hec == b._hec;
    }
    friend bool operator!=(const Color& a, const Color& b) { return !(a == b); }

    // ---- Normalisers. Each throws InvalidArgument on values that are not finite numbers. ----

    // Each channel rounded half to even, then clamped to 0..255.
    static Rgb fmt_rgb(const Triple& rgb);
    // S and V brought back by the mode when either is outside [0, 1]; H reduced to [0, 360);
    // each rounded to five decimals (half to even) and stored in single precision.
    static Hsv fmt_hsv(const Triple& hsv, std::string_view overflow = "cutoff");
    static Hsv fmt_hsv(const Triple& hsv, Overflow overflow);
    // Upper case, then the run of hex digits at the start, which must be six long.
    static std::string fmt_hec(std::string_view text);
    static Lab fmt_lab(const Triple& lab);
    static Cmyk fmt_cmyk(const std::array<double, 4>& cmyk);
    // The same, from a parsed JSON value (a document's field): anything but an array of three
    // numbers (or a string for hec) is an InvalidArgument with the message the user sees.
    static Rgb fmt_rgb_json(const nlohmann::ordered_json& rgb);
    static Hsv fmt_hsv_json(const nlohmann::ordered_json& hsv,
                            std::string_view overflow = "cutoff");
    static std::string fmt_hec_json(const nlohmann::ordered_json& hec);

    // Whole-array forms: the same rules per element, without a Color per pixel.
    static RgbArray fmt_rgb_array(const Array3<double>& img);
    static RgbArray fmt_rgb_array(const Array3<float>& img);
    // S and V always clamped (no other mode), then rounded as in fmt_hsv.
    static HsvArray fmt_hsv_array(const Array3<float>& img);
    static HsvArray fmt_hsv_array(const Array3<double>& img);

    // ---- Conversions. ----

    static Hsv rgb2hsv(const Triple& rgb);
    static Rgb hsv2rgb(const Triple& hsv);
    static HsvArray rgb2hsv_array(const RgbArray& img);
    static HsvArray rgb2hsv_array(const Array3<double>& img);
    static RgbArray hsv2rgb_array(const HsvArray& img);
    static RgbArray hsv2rgb_array(const Array3<double>& img);
    // The same into a caller's array, reshaped to the input's shape and reusing its buffer, so
    // that a worker converting image after image allocates nothing. Large images are split
    // across two threads. out must not be img.
    static void rgb2hsv_array(const RgbArray& img, HsvArray& out);
    static void hsv2rgb_array(const HsvArray& img, RgbArray& out);
    static void hsv2rgb_array(const Array3<double>& img, RgbArray& out);
    // The per-pixel core of hsv2rgb_array on raw buffers of count pixels (3 floats in, 3 bytes
    // out), for callers that build HSV triples on the fly. Returns false when a value is not
    // finite (that pixel is left as it was).
    static bool hsv2rgb_pixels(const float* in, std::uint8_t* out, std::size_t count);
    // The per-pixel core of rgb2hsv_array on raw buffers (3 bytes in, 3 floats out), on the
    // calling thread only.
    static void rgb2hsv_pixels(const std::uint8_t* in, float* out, std::size_t count);

    // The code the array conversions above run: Best, the widest vector code the processor
    // offers (the default), or Portable, the code every amd64 processor runs. The results are the
    // same bit for bit; tests and benchmarks compare the two.
    enum class ArrayCode
    {
        Best,
        Portable
    };
    static void set_array_code(ArrayCode code);
    // True when the array code in use is the AVX2 code (the processor has it and Portable is not
    // asked for): other whole-image loops follow the same choice.
    static bool vector_array_code();

    static std::string rgb2hec(const Triple& rgb);
    // The six hex digits of `rgb`, upper case, into `out` (no terminating zero): for texts that
    // write thousands of codes without a string for each.
    static void write_hec(const Rgb& rgb, char* out);
    static Rgb hec2rgb(std::string_view hec);
    static std::string hsv2hec(const Triple& hsv);
    static Hsv hec2hsv(std::string_view hec);

    static Lab rgb2lab(const Triple& rgb, const std::array<double, 3>& white_ref = d65_white_ref);
    static Rgb lab2rgb(const Triple& lab, const std::array<double, 3>& white_ref = d65_white_ref);
    static Cmyk rgb2cmyk(const Triple& rgb);
    static Rgb cmyk2rgb(const std::array<double, 4>& cmyk);

    // Hue (degrees) on the RGB circle to the painter's RYB circle and back; both reduce the hue to
    // [0, 360) first.
    static double sys_rgb2ryb(double hue);
    static double sys_ryb2rgb(double hue);

    // ---- Text. ----

    // One color found in free text ("(255, 128, 0)", "120, 0.5, 0.8", "#ff8800"), or no value.
    // Never throws.
    static std::optional<Color> stri2color(std::string_view text);
    // Every six-digit hex code in the text, upper case, in the order of the text.
    static std::vector<std::string> findall_hec_lst(std::string_view text);

    // (shade class, hue class) of a color, indices 0..9 into the naming tables: shade words Deep,
    // Snow, Heavy, Dull, Grey, Pale, Light, Bright, Dark, Vivid; hue words Black, White, Red,
    // Yellow, Green, Cyan, Blue, Magenta, Orange, Pink.
    static std::pair<int, int> sign(const Triple& hsv);

    static Overflow parse_overflow(std::string_view mode);

private:
    void init_from_text(std::string_view hec, std::string_view tp, std::string_view overflow);

    Rgb _rgb{0, 0, 0};
    Hsv _hsv{0.0f, 1.0f, 0.0f};
    std::string _hec{"000000"};
    Overflow _overflow = Overflow::Cutoff;
};

template <> Color Color::getti<Color>(std::string_view tp) const;
template <> Rgb Color::getti<Rgb>(std::string_view tp) const;
template <> Hsv Color::getti<Hsv>(std::string_view tp) const;
template <> std::string Color::getti<std::string>(std::string_view tp) const;
template <> int Color::getti<int>(std::string_view tp) const;
template <> float Color::getti<float>(std::string_view tp) const;

std::ostream& operator<<(std::ostream& out, const Color& color);
