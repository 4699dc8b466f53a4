/*
 * Checks the color conversions and the Color object against fixed values and exhaustive sweeps. It
 * covers RGB and HSV both ways in scalar form, in array form under either array code, and against
 * two step-by-step reference conversions defined here. It then covers setting and reading each
 * form, the overflow modes, the normalisers and their error messages, the RYB hue circle, Lab and
 * CMYK, relative hues, shade and hue classes, and finding colors in text. The array code is
 * process-wide state set through Color::set_array_code, so ArrayCodeScope puts Best back when its
 * scope ends; every other value is built inside the test that uses it.
 */
#include "pacore/color/color.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "pacore/json_writer.h"
#include "support/arrays.h"

namespace {

// ---- RGB <-> HSV ---------------------------------------------------------------------------

struct RgbHsvCase
{
    // The input triple and the exact HSV that Color::rgb2hsv must return; the comparison is ==, so
    // each float must match bit for bit after the five-decimal rounding.
    Rgb rgb;
    Hsv hsv;
};

// Black gets S 1 because V is zero: the division is skipped and the channels stay at pure red, so
// 1 - 0/255 = 1. Grays get S 0 and H 0. For (255, 0, 1), the red-at-255, green-at-0 sector gives
// 360 - 1/255*60 = 359.76471.
TEST(ColorConversion, RgbToHsvKnownValues)
{
    const RgbHsvCase cases[] = {
        {{18, 52, 86}, {209.88235f, 0.7907f, 0.33725f}},
        {{0, 0, 0}, {0.0f, 1.0f, 0.0f}},           // black keeps S = 1
        {{128, 128, 128}, {0.0f, 0.0f, 0.50196f}}, // grays have H 0, S 0
        {{255, 255, 255}, {0.0f, 0.0f, 1.0f}},
        {{255, 0, 0}, {0.0f, 1.0f, 1.0f}},
        {{255, 128, 0}, {30.11765f, 1.0f, 1.0f}},
        {{255, 0, 255}, {300.0f, 1.0f, 1.0f}},
        {{255, 0, 1}, {359.76471f, 1.0f, 1.0f}},
    };
    for (const auto& c : cases) {
        // The channels are cast to int because a uint8_t streamed into the message would print as
        // a character.
        EXPECT_EQ(Color::rgb2hsv(c.rgb), c.hsv)
            << int(c.rgb[0]) << "," << int(c.rgb[1]) << "," << int(c.rgb[2]);
    }
}

struct HsvRgbCase
{
    // Raw, unnormalised input: the cases include hues outside 0..360 and S and V outside 0..1.
    Triple hsv;
    Rgb rgb;
};

// Hues wrap before conversion (360 becomes 0, which is red; -120 becomes 240, which is blue). At
// (2, 1, 1) the green ramp is 2/60*255 = 8.5, and rounding half to even gives 8.
TEST(ColorConversion, HsvToRgbRoundsHalfToEven)
{
    const HsvRgbCase cases[] = {
        {{2, 1, 1}, {255, 8, 0}}, // 8.5 rounds to 8
        {{30, 1, 1}, {255, 128, 0}},    {{0, 0.5, 0.5}, {128, 64, 64}}, {{360, 1, 1}, {255, 0, 0}},
        {{-120, 1, 1}, {0, 0, 255}},    {{120, 2, -1}, {0, 0, 0}}, // S and V clamped
        {{180, 0, 1}, {255, 255, 255}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Color::hsv2rgb(c.hsv), c.rgb) << c.hsv[0] << "," << c.hsv[1] << "," << c.hsv[2];
    }
}

// RGB to HSV written out step by step, as plainly as possible, to check the table-driven
// conversion against.
Hsv rgb2hsv_by_steps(int r, int g, int b)
{
    // V is the largest channel over 255. For (18, 52, 86) this is 86/255 = 0.337254..., which is
    // stored as 0.33725.
    const double c[3] = {double(r), double(g), double(b)};
    const double v = std::max({c[0], c[1], c[2]}) / 255.0;
    // n starts as pure red so that black, with V under 1e-5, skips the division by V. It then
    // comes out with S 1 and H 0, as the known-value cases expect.
    double n[3] = {255.0, 0.0, 0.0};
    if (std::fabs(v) >= 1e-5) {
        for (int i = 0; i < 3; ++i) {
            // Scales the channels so the largest becomes 255. For example, (18, 52, 86) becomes
            // about (53.372, 154.186, 255).
            n[i] = c[i] / v;
        }
    }
    // S is one minus the share of the smallest scaled channel. For the example, 1 - 53.372/255 =
    // 68/86 = 0.790698, which is stored as 0.7907.
    double s = 1.0 - std::min({n[0], n[1], n[2]}) / 255.0;
    // A gray has S near zero, so the next division would blow up. Resetting to pure red gives the
    // gray hue 0 and S 0.
    if (std::fabs(s) < 1e-5) {
        n[0] = 255.0;
        n[1] = 0.0;
        n[2] = 0.0;
    } else {
        for (double& x : n) {
            // Removes the white part and stretches, so the smallest channel becomes 0 and the
            // largest 255. In the example the middle channel works out to 127.5 and rounds half to
            // even to 128, which the hue of 209.88235 below depends on.
            x = std::nearbyint((x - 255.0 * (1.0 - s)) / s); // half to even
        }
    }
    double h = 0.0;
    // There are six sectors, each with one channel at 255 and one at 0. The remaining channel's
    // share of 255 sets how far, up to 60 degrees, the hue lies from the sector's edge. In the
    // example blue is 255 and red is 0, so h = 240 - 128/255*60 = 209.88235. When two channels are
    // 255, the first matching branch wins: (255, 255, 0) gives 60.
    if (n[0] == 255 && n[2] == 0) {
        h = n[1] / 255 * 60;
    } else if (n[0] == 255 && n[1] == 0) {
        h = 360 - n[2] / 255 * 60;
    } else if (n[1] == 255 && n[0] == 0) {
        h = 120 + n[2] / 255 * 60;
    } else if (n[1] == 255 && n[2] == 0) {
        h = 120 - n[0] / 255 * 60;
    } else if (n[2] == 255 && n[1] == 0) {
        h = 240 + n[0] / 255 * 60;
    } else if (n[2] == 255 && n[0] == 0) {
        h = 240 - n[1] / 255 * 60;
    }
    if (s < 0 || s > 1) {
        s = std::clamp(s, 0.0, 1.0);
    }
    // Reduces the hue into [0, 360) with floor, so a negative hue wraps upward: -30 becomes 330.
    h = h - 360 * std::floor(h / 360);
    // Rounds to five decimals, half to even at the 1e5 scale, the same way S and V are rounded
    // below.
    h = std::nearbyint(h * 100000) / 100000;
    // A hue that rounds up to 360 is stored as 0, which keeps every hue below 360 as the range
    // check in the sweep requires.
    return {h == 360 ? 0.0f : float(h), float(std::nearbyint(s * 100000) / 100000),
            float(std::nearbyint(v * 100000) / 100000)};
}

// HSV to RGB written out sector by sector, for a stored (already normalised) HSV: the fully
// saturated color of the hue's sector, mixed towards white by 1 - S, then scaled by V; every
// rounding half to even.
Rgb hsv2rgb_by_steps(const Hsv& hsv)
{
    // Takes the hue in [0, 360) and S and V in 0..1, as fmt_hsv leaves them. Nothing here wraps
    // the input; only the final channels are clamped.
    const double h = hsv[0], s = hsv[1], v = hsv[2];
    double r, g, b;
    // The fully saturated color of the sector comes first, with its ramp channel rounded on its
    // own. At h = 2, green is 8.5, which rounds to 8.
    if (h < 60.0) {
        r = 255.0;
        g = std::nearbyint(h / 60.0 * 255.0);
        b = 0.0;
    } else if (h < 120.0) {
        r = std::nearbyint((1.0 - (h - 60.0) / 60.0) * 255.0);
        g = 255.0;
        b = 0.0;
    } else if (h < 180.0) {
        r = 0.0;
        g = 255.0;
        b = std::nearbyint((h - 120.0) / 60.0 * 255.0);
    } else if (h < 240.0) {
        r = 0.0;
        g = std::nearbyint((1.0 - (h - 180.0) / 60.0) * 255.0);
        b = 255.0;
    } else if (h < 300.0) {
        r = std::nearbyint((h - 240.0) / 60.0 * 255.0);
        g = 0.0;
        b = 255.0;
    } else {
        r = 255.0;
        g = 0.0;
        b = std::nearbyint((1.0 - (h - 300.0) / 60.0) * 255.0);
    }
    // Each channel moves toward 255 by the white share 1 - S and is then scaled by V. For (0, 0.5,
    // 0.5), red is 255*0.5 = 127.5, which rounds to 128, and green is 127.5*0.5 = 63.75, which
    // rounds to 64. That gives the expected (128, 64, 64).
    const double white = 1.0 - s;
    const auto channel = [&](double full) {
        return static_cast<std::uint8_t>(
            std::clamp(std::nearbyint((full + (255.0 - full) * white) * v), 0.0, 255.0));
    };
    return {channel(r), channel(g), channel(b)};
}

// Sets the code the array conversions run for one scope.
struct ArrayCodeScope
{
    // Switches the process-wide code that the array conversions use until the scope ends.
    explicit ArrayCodeScope(Color::ArrayCode code) { Color::set_array_code(code); }
    // Restores Best whatever code was in force before, so a test that needs another code must open
    // its own scope.
    ~ArrayCodeScope() { Color::set_array_code(Color::ArrayCode::Best); }
    // Copying is removed so that exactly one object restores the code for each switch.
    ArrayCodeScope(const ArrayCodeScope&) = delete;
    ArrayCodeScope& operator=(const ArrayCodeScope&) = delete;
};

// Every 8-bit triple survives RGB -> HSV -> RGB, in the scalar and in the array form; the two
// forms agree bit for bit, both ways, and with the conversions written out step by step.
TEST(ColorConversion, EveryRgbTripleRoundTrips)
{
    // One 4096 x 4096 image holds every triple; raw pointers keep the loops quick in a sanitizer
    // build.
    RgbArray all(4096, 4096);
    // 4096 * 4096 = 2^24 pixels, one for each triple. Pixel i holds R from bits 16 to 23 of i, G
    // from bits 8 to 15 and B from bits 0 to 7, because each cast keeps only the low eight bits.
    std::uint8_t* p = all.data.data();
    for (int i = 0; i < (1 << 24); ++i, p += 3) {
        p[0] = static_cast<std::uint8_t>(i >> 16);
        p[1] = static_cast<std::uint8_t>(i >> 8);
        p[2] = static_cast<std::uint8_t>(i);
    }
    // The whole cube goes through the array conversions with the default code, and it must come
    // back unchanged.
    const HsvArray hsv = Color::rgb2hsv_array(all);
    const RgbArray back = Color::hsv2rgb_array(hsv);
    EXPECT_TRUE(back == all);
    {
        // The portable array code gives the same bits as the vector code checked below.
        const ArrayCodeScope portable(Color::ArrayCode::Portable);
        const HsvArray hsv_portable = Color::rgb2hsv_array(all);
        // memcmp compares raw bits, so 0.0 against -0.0, or any difference in the last bit, counts
        // as a mismatch where == might not.
        EXPECT_EQ(std::memcmp(hsv_portable.data.data(), hsv.data.data(),
                              hsv.data.size() * sizeof(float)),
                  0);
        // HSV produced by the Best code is converted back with the portable code, which checks
        // that the portable code reads the other code's output correctly.
        EXPECT_TRUE(Color::hsv2rgb_array(hsv) == all);
    }

    // Counting mismatches gives one failure message per check instead of one per triple out of
    // sixteen million.
    int scalar_mismatches = 0;
    int step_mismatches = 0;
    int round_trip_failures = 0;
    int back_mismatches = 0;
    int out_of_range = 0;
    const std::uint8_t* c = all.data.data();
    const float* a = hsv.data.data();
    const std::uint8_t* b = back.data.data();
    // The source, the array HSV and the array RGB are walked in step, three values per pixel.
    for (int i = 0; i < (1 << 24); ++i, c += 3, a += 3, b += 3) {
        const Rgb rgb{c[0], c[1], c[2]};
        const Hsv h = Color::rgb2hsv(rgb);
        // The scalar and array HSV must agree bit for bit, and the scalar HSV must match the
        // step-by-step reference.
        scalar_mismatches += std::memcmp(h.data(), a, sizeof h) != 0;
        const Hsv steps = rgb2hsv_by_steps(c[0], c[1], c[2]);
        step_mismatches += std::memcmp(h.data(), steps.data(), sizeof h) != 0;
        round_trip_failures += Color::hsv2rgb(h) != rgb;
        // The reference hsv2rgb is fed the array HSV. It must match both the array round trip and
        // the scalar conversion.
        const Rgb by_steps = hsv2rgb_by_steps(Hsv{a[0], a[1], a[2]});
        back_mismatches += by_steps != Rgb{b[0], b[1], b[2]} || by_steps != Color::hsv2rgb(h);
        // Every stored HSV must lie in H [0, 360) and S and V [0, 1]; a hue of 360 would break
        // this.
        out_of_range += !(h[0] >= 0.0f && h[0] < 360.0f && h[1] >= 0.0f && h[1] <= 1.0f &&
                          h[2] >= 0.0f && h[2] <= 1.0f);
    }
    EXPECT_EQ(scalar_mismatches, 0);
    EXPECT_EQ(step_mismatches, 0);
    EXPECT_EQ(round_trip_failures, 0);
    EXPECT_EQ(back_mismatches, 0);
    EXPECT_EQ(out_of_range, 0);
}

// ---- The Color object ------------------------------------------------------------------------

TEST(ColorObject, FormsStayInStep)
{
    // Setting through RGB derives the hex code and the HSV from it.
    Color c({18, 52, 86}, "rgb");
    EXPECT_EQ(c.hec(), "123456");
    EXPECT_EQ(c.hsv(), (Hsv{209.88235f, 0.7907f, 0.33725f}));

    c.setti("ff8800", "HEC"); // tp is case-insensitive in setti
    // FF, 88 and 00 read as 255, 136 and 0. The HSV is re-derived from that RGB.
    EXPECT_EQ(c.rgb(), (Rgb{255, 136, 0}));
    EXPECT_EQ(c.hsv(), Color::rgb2hsv(Rgb{255, 136, 0}));

    // After V is set, the RGB comes from the new HSV and the hex code comes from that RGB.
    c.setti(0.5, "v");
    EXPECT_FLOAT_EQ(c.v(), 0.5f);
    EXPECT_EQ(c.rgb(), Color::hsv2rgb(c.hsv()));
    EXPECT_EQ(c.hec(), Color::rgb2hec(c.rgb()));

    c.setti(300, "B"); // channel replaced, clamped, and the rest derived from RGB
    EXPECT_EQ(c.b(), 255);
    EXPECT_EQ(c.hsv(), Color::rgb2hsv(c.rgb()));

    // Set through HSV, the HSV keeps its own precision instead of being re-derived from RGB.
    c.setti({100.123456, 0.333333, 0.777777}, "hsv");
    // Each value is rounded to five decimals: 100.123456 gives 100.12346 and 0.777777 gives
    // 0.77778.
    EXPECT_EQ(c.hsv(), (Hsv{100.12346f, 0.33333f, 0.77778f}));
    EXPECT_NE(c.hsv(), Color::rgb2hsv(c.rgb()));
}

TEST(ColorObject, DefaultIsBlack)
{
    const Color c;
    EXPECT_EQ(c, Color({0, 0, 0}, "rgb"));
    // A default color uses the cutoff overflow mode. A FakeColor built from it equals a default
    // FakeColor.
    EXPECT_EQ(c.get_overflow(), "cutoff");
    EXPECT_EQ(FakeColor(), FakeColor(c));
}

TEST(ColorObject, HueWrapsAndRounds)
{
    Color c({0, 1, 1}, "hsv");
    // 370 wraps by whole turns to 10.
    c.set_h(370);
    EXPECT_EQ(c.h(), 10.0f);
    c.set_h(-0.000001); // 359.999999 rounds to 360, which is 0
    EXPECT_EQ(c.h(), 0.0f);
    c.set_h(359.99999); // single precision would give 360.0 here
    EXPECT_EQ(c.h(), 0.0f);
    // 359.99997 keeps its five decimals, and the nearest float is still below 360, so it does not
    // turn into 0.
    c.set_h(359.99997);
    EXPECT_LT(c.h(), 360.0f);
    EXPECT_GT(c.h(), 359.0f);
}

struct OverflowCase
{
    // The mode, the component passed to setti, the S and V set beforehand, the value set, and the
    // S and V expected afterwards.
    const char* mode;
    const char* tp;
    double start_s, start_v, value;
    float s, v;
};

TEST(ColorObject, OverflowModes)
{
    const OverflowCase cases[] = {
        {"cutoff", "s", 0.5, 0.5, 1.2, 1.0f, 0.5f},
        {"cutoff", "v", 0.5, 0.5, -3.0, 0.5f, 0.0f},
        {"return", "s", 0.5, 0.5, 1.2, 0.8f, 0.5f},
        {"return", "s", 0.5, 1.0, -0.2, 0.2f, 1.0f}, // an untouched 1.0 stays
        {"return", "v", 0.5, 0.5, 2.3, 0.5f, 0.3f},
        {"repeat", "v", 1.0, 0.5, 1.5, 0.0f, 0.5f}, // S = 1.0 is transformed too
        {"repeat", "s", 0.5, 0.5, -0.2, 0.8f, 0.5f},
        {"REPEAT", "s", 0.5, 0.5, 0.7, 0.7f, 0.5f}, // both inside: untouched
    };
    for (const auto& c : cases) {
        // Hue 10 is the same for every case; only S and V move.
        Color color({10, 0.5, 0.5}, "hsv", c.mode);
        color.set_s(c.start_s);
        color.set_v(c.start_v);
        color.setti(c.value, c.tp);
        EXPECT_FLOAT_EQ(color.s(), c.s) << c.mode << " " << c.tp << " " << c.value;
        EXPECT_FLOAT_EQ(color.v(), c.v) << c.mode << " " << c.tp << " " << c.value;
    }
}

TEST(ColorObject, CopiesAndGetti)
{
    Color source({30, 1, 1}, "hsv", "return");
    // A copy taken through getti has the same values but the default mode. Passing a mode to the
    // constructor is the way to keep one.
    const Color copy = source.getti<Color>("color");
    EXPECT_EQ(copy, source);
    EXPECT_EQ(copy.get_overflow(), "cutoff"); // the copy does not inherit the mode
    EXPECT_EQ(Color(source, "color", "repeat").get_overflow(), "repeat");

    // getti takes the form name in either case. Hue 30 gives a green ramp of 127.5, which rounds
    // half to even to 128.
    EXPECT_EQ(source.getti<Rgb>("RGB"), (Rgb{255, 128, 0}));
    EXPECT_EQ(source.getti<Hsv>("hsv"), (Hsv{30.0f, 1.0f, 1.0f}));
    EXPECT_EQ(source.getti<std::string>("hec"), "FF8000");
    EXPECT_EQ(source.getti<int>("g"), 128);
    EXPECT_EQ(source.getti<float>("H"), 30.0f);

    // Copying a FakeColor takes its three forms as they are, without conversion.
    const FakeColor fake({1, 2, 3}, {100, 0.5, 0.5}, "abcdef");
    Color target;
    // Copying a FakeColor takes its three forms as they are. The hex code is stored upper case.
    target.setti(fake, "color");
    EXPECT_EQ(target.rgb(), (Rgb{1, 2, 3}));
    EXPECT_EQ(target.hsv(), (Hsv{100.0f, 0.5f, 0.5f}));
    EXPECT_EQ(target.hec(), "ABCDEF");
}

TEST(ColorObject, FakeColorNormalisesEachForm)
{
    // Each form is normalised on its own. RGB: 300 becomes 255, -1 becomes 0, and 2.5 rounds half
    // to even to 2. HSV: 400 wraps to 40, S 2 clamps to 1, and V -1 clamps to 0. Hex: the trailing
    // ';' is dropped. Eight hex digits throw, and so does a NaN.
    const FakeColor fake({300, -1, 2.5}, {400, 2, -1}, "abcdef;");
    EXPECT_EQ(fake.rgb(), (Rgb{255, 0, 2}));
    EXPECT_EQ(fake.hsv(), (Hsv{40.0f, 1.0f, 0.0f})); // no conversion between the forms
    EXPECT_EQ(fake.hec(), "ABCDEF");
    EXPECT_THROW(FakeColor({0, 0, 0}, {0, 0, 0}, "abcdefab"), InvalidArgument);
    EXPECT_THROW(FakeColor({0, 0, 0}, {std::nan(""), 0, 0}, "abcdef"), InvalidArgument);
}

TEST(ColorObject, WrongTypesAreInvalidArguments)
{
    Color c;
    // The constructor accepts only the lower-case names rgb, hsv and hec. Single components and
    // "color" are rejected there, as is an unknown overflow mode.
    EXPECT_THROW(Color({1, 2, 3}, "RGB"), InvalidArgument); // constructor tp is lower case only
    EXPECT_THROW(Color({1, 2, 3}, "r"), InvalidArgument);
    EXPECT_THROW(Color({1, 2, 3}, "color"), InvalidArgument);
    EXPECT_THROW(Color({1, 2, 3}, "rgb", "wrap"), InvalidArgument);
    // setti rejects a value whose type does not match the named form.
    EXPECT_THROW(c.setti({1, 2, 3}, "hec"), InvalidArgument);
    EXPECT_THROW(c.setti(1.0, "rgb"), InvalidArgument);
    EXPECT_THROW(c.setti("FF0000", "color"), InvalidArgument);
    EXPECT_THROW(c.setti(Color(), "rgb"), InvalidArgument);
    // h is read as float, so getti<int> refuses it. An unknown form refuses any type.
    EXPECT_THROW(c.getti<int>("h"), InvalidArgument);
    EXPECT_THROW(c.getti<Rgb>("lab"), InvalidArgument);
    EXPECT_THROW(c.set_overflow("clip"), InvalidArgument);
    EXPECT_THROW(c.set_hsv({std::nan(""), 0, 0}), InvalidArgument);
    // set_hec rejects the '#' prefix, although text parsing accepts it.
    EXPECT_THROW(c.set_hec("#FF0000"), InvalidArgument);
    EXPECT_EQ(c, Color()); // failed sets leave the color as it was
}

TEST(ColorObject, ExportAndText)
{
    const Color c({18, 52, 86}, "rgb");
    // Write width -1 gives a single line with ", " separators. Each float is printed as its exact
    // double expansion, so 0.7907f appears as 0.7907000184059143. The hex code is exported under
    // hex_code.
    EXPECT_EQ(write_json(c.export_json(), -1),
              R"({"rgb": [18, 52, 86], "hsv": [209.88235473632812, 0.7907000184059143, )"
              R"(0.3372499942779541], "hex_code": "123456"})");
    EXPECT_EQ(FakeColor(c).export_json(), c.export_json());
    EXPECT_EQ(c.str(), "Color(hec 123456)");
}

// ---- Normalisers -----------------------------------------------------------------------------

TEST(ColorNormalise, RgbRoundsHalfToEvenThenClamps)
{
    // Only exact halves go to even: 0.5 becomes 0, 1.5 becomes 2 and 254.5 becomes 254. Clamping
    // to 0..255 comes after rounding, so 255.5 becomes 255.
    EXPECT_EQ(Color::fmt_rgb({0.5, 1.5, 254.5}), (Rgb{0, 2, 254}));
    EXPECT_EQ(Color::fmt_rgb({-7, 255.5, 1e300}), (Rgb{0, 255, 255}));
    // -0.5 rounds to zero, 2.5000001 lies above the half and becomes 3, and 127.49999 lies below
    // it and becomes 127.
    EXPECT_EQ(Color::fmt_rgb({-0.5, 2.5000001, 127.49999}), (Rgb{0, 3, 127}));
}

TEST(ColorNormalise, HsvRoundsToFiveDecimals)
{
    // 720.000004 reduces to 0.000004, which rounds to 0.
    EXPECT_EQ(Color::fmt_hsv({720.000004, 0.123455, 0.123465}),
              (Hsv{0.0f, 0.12346f, 0.12346f})); // 0.123455 sits just above the half
    // With cutoff, the hue still wraps (-30 becomes 330); only S and V are clamped.
    EXPECT_EQ(Color::fmt_hsv({-30, 0.2, 0.3}, "cutoff"), (Hsv{330.0f, 0.2f, 0.3f}));
    // Even a hue of 1e300 reduces below 360, and S passes through untouched.
    EXPECT_EQ(Color::fmt_hsv({1e300, 0.5, 0.5})[1], 0.5f); // huge hues stay in range
    EXPECT_LT(Color::fmt_hsv({1e300, 0.5, 0.5})[0], 360.0f);
}

TEST(ColorNormalise, HexCodes)
{
    // The hex digits are upper-cased, and text after six digits is dropped if it does not continue
    // the run. A '#', a seven-digit run, five digits, empty text or a non-hex letter each throw.
    EXPECT_EQ(Color::fmt_hec("ff8800"), "FF8800");
    EXPECT_EQ(Color::fmt_hec("FF8800;"), "FF8800");
    EXPECT_EQ(Color::fmt_hec("aBc123 etc"), "ABC123");
    for (const char* bad : {"#FF8800", "FF88001", "FF880", "", "GG8800"}) {
        EXPECT_THROW(Color::fmt_hec(bad), InvalidArgument) << bad;
    }
    // Each pair of digits is one channel. In the HSV case, hue 30 gives green 128, which is 0x80.
    EXPECT_EQ(Color::hec2rgb("123456"), (Rgb{0x12, 0x34, 0x56}));
    EXPECT_EQ(Color::rgb2hec({255, 0, 171}), "FF00AB");
    EXPECT_EQ(Color::hsv2hec({30, 1, 1}), "FF8000");
    EXPECT_EQ(Color::hec2hsv("123456"), (Hsv{209.88235f, 0.7907f, 0.33725f}));
}

TEST(ColorNormalise, MessagesNameTheValue)
{
    // Returns the text of the InvalidArgument thrown by f, or "no error" when nothing is thrown,
    // so the message itself can be compared.
    const auto message = [](auto&& f) {
        try {
            f();
        } catch (const InvalidArgument& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    using json = nlohmann::ordered_json;
    // Each message names the expected form and quotes the offending value as JSON text.
    EXPECT_EQ(message([] { Color::fmt_rgb_json(json::parse("[1, 2]")); }),
              "expect rgb color in length 3 and int: [1, 2].");
    EXPECT_EQ(message([] { Color::fmt_hsv_json(json::parse(R"([1, "a", 2])")); }),
              R"(expect hsv color in length 3 and float: [1, "a", 2].)");
    EXPECT_EQ(message([] { Color::fmt_hec("#FF8800"); }),
              "expect hec color in hex type and length 6: #FF8800.");
    EXPECT_EQ(message([] { Color::fmt_hec_json(json(12)); }),
              "expect hec color in hex type and length 6: 12.");
    // Array values are rounded half to even and then clamped: 1.5 becomes 2 and 300 becomes 255.
    // With return, S 1.2 reflects to 0.8.
    EXPECT_EQ(Color::fmt_rgb_json(json::parse("[1.5, 2, 300]")), (Rgb{2, 2, 255}));
    EXPECT_EQ(Color::fmt_hsv_json(json::parse("[30, 1.2, 1]"), "return"), (Hsv{30.0f, 0.8f, 1.0f}));
}

// ---- RYB hue circle --------------------------------------------------------------------------

TEST(ColorRyb, MapsBetweenCircles)
{
    // Fixed points of the map between the RGB and RYB hue circles. Input hues are reduced first,
    // so -30 is handled as 330.
    EXPECT_DOUBLE_EQ(Color::sys_rgb2ryb(60), 120);
    EXPECT_DOUBLE_EQ(Color::sys_rgb2ryb(240), 240);
    EXPECT_DOUBLE_EQ(Color::sys_ryb2rgb(60), 30);
    EXPECT_DOUBLE_EQ(Color::sys_rgb2ryb(-30), 330);
    EXPECT_DOUBLE_EQ(Color::sys_rgb2ryb(30), 60);
    EXPECT_DOUBLE_EQ(Color::sys_rgb2ryb(150), 180);
    // The two maps invert each other to 1e-9 over three turns in steps of 0.37, with the result
    // reduced into [0, 360) by floor.
    for (double h = -360.0; h < 720.0; h += 0.37) {
        const double reduced = h - 360.0 * std::floor(h / 360.0);
        EXPECT_NEAR(Color::sys_ryb2rgb(Color::sys_rgb2ryb(h)), reduced, 1e-9) << h;
        EXPECT_NEAR(Color::sys_rgb2ryb(Color::sys_ryb2rgb(h)), reduced, 1e-9) << h;
    }
}

} // namespace

namespace {

// ---- Lab and CMYK ----------------------------------------------------------------------------

TEST(ColorLab, WhiteBlackAndRoundTrip)
{
    // White comes out as L 100 with a and b near zero within the stated tolerances. Black gives
    // exact zeros both ways.
    const Lab white = Color::rgb2lab({255, 255, 255});
    EXPECT_NEAR(white[0], 100.0f, 1e-4);
    EXPECT_NEAR(white[1], 0.0f, 0.005);
    EXPECT_NEAR(white[2], 0.0f, 0.005);
    EXPECT_EQ(Color::rgb2lab({0, 0, 0}), (Lab{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(Color::lab2rgb({0, 0, 0}), (Rgb{0, 0, 0}));

    int failures = 0;
    // A step of 97 samples about 173 thousand colors spread over the whole cube, and each must
    // survive RGB to Lab to RGB.
    for (int i = 0; i < (1 << 24); i += 97) { // a spread of colors, dark ones included
        const Rgb rgb{std::uint8_t(i >> 16), std::uint8_t(i >> 8), std::uint8_t(i)};
        failures += Color::lab2rgb(Color::rgb2lab(rgb)) != rgb;
    }
    EXPECT_EQ(failures, 0);
    // Every gray is checked on its own, in addition to the grays the sample happens to include.
    for (int gray = 0; gray < 256; ++gray) {
        const Rgb rgb{std::uint8_t(gray), std::uint8_t(gray), std::uint8_t(gray)};
        EXPECT_EQ(Color::lab2rgb(Color::rgb2lab(rgb)), rgb) << gray;
    }

    // Another reference white moves the result; lab values are clamped to their ranges.
    const std::array<double, 3> d50{96.422, 100.0, 82.521};
    // A different reference white changes the Lab of white.
    EXPECT_NE(Color::rgb2lab({255, 255, 255}, d50), white);
    // fmt_lab clamps L to 0..100 and a and b to -128..128.
    EXPECT_EQ(Color::fmt_lab({120, -300, 200}), (Lab{100.0f, -128.0f, 128.0f}));
}

struct CmykCase
{
    Rgb rgb;
    Cmyk cmyk;
};

TEST(ColorCmyk, KnownValuesAndRoundTrip)
{
    // K is one minus the largest channel over 255, and each of C, M and Y is the missing share of
    // its channel. For (0, 128, 255), K is 0, C is 1, M is 127/255 and Y is 0. Black gives K 1 and
    // zero inks.
    const CmykCase cases[] = {
        {{0, 0, 0}, {0, 0, 0, 1}},
        {{255, 0, 0}, {0, 1, 1, 0}},
        {{255, 255, 255}, {0, 0, 0, 0}},
        {{0, 128, 255}, {1.0f, float(127.0 / 255.0), 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Color::rgb2cmyk(c.rgb), c.cmyk);
        EXPECT_EQ(Color::cmyk2rgb({c.cmyk[0], c.cmyk[1], c.cmyk[2], c.cmyk[3]}), c.rgb);
    }
    // Each ink is clamped to 0..1, and a NaN throws.
    EXPECT_EQ(Color::fmt_cmyk({-1, 2, 0.5, 1}), (Cmyk{0, 1, 0.5f, 1}));
    EXPECT_THROW(Color::fmt_cmyk({0, 0, std::nan(""), 0}), InvalidArgument);
}

// ---- Relative hues and names -----------------------------------------------------------------

TEST(ColorRefH, RelativeToOwnHue)
{
    // ref_h gives the other hue minus the color's own hue, reduced into [-180, 180). For example,
    // 350 - 10 = 340 becomes -20, and 10 - 200 = -190 becomes 170. A difference of exactly +180
    // becomes -180 because the range is half-open.
    EXPECT_DOUBLE_EQ(Color({10, 1, 1}, "hsv").ref_h(350), -20);
    EXPECT_DOUBLE_EQ(Color({200, 1, 1}, "hsv").ref_h(10), 170);
    EXPECT_DOUBLE_EQ(Color({200, 1, 1}, "hsv").ref_h(20), -180);
    EXPECT_DOUBLE_EQ(Color({10, 1, 1}, "hsv").ref_h(190), -180);
    EXPECT_DOUBLE_EQ(Color({10, 1, 1}, "hsv").ref_h(-10), -20); // reduced to 350 first

    const Color c({123.45, 1, 1}, "hsv");
    std::vector<double> hues;
    for (double x = 0.0; x < 360.0; x += 0.5) {
        hues.push_back(x);
    }
    // The vector form must agree with the scalar form at every half degree.
    const std::vector<double> rel = c.ref_h_array(hues);
    ASSERT_EQ(rel.size(), hues.size());
    for (std::size_t i = 0; i < hues.size(); ++i) {
        EXPECT_EQ(rel[i], c.ref_h(hues[i]));
        EXPECT_GE(rel[i], -180.0);
        EXPECT_LT(rel[i], 180.0);
        // Adding the own hue back, with 720 added so fmod sees a positive value, must return the
        // input hue modulo 360.
        EXPECT_NEAR(std::fmod(rel[i] + double(c.h()) + 720.0, 360.0), hues[i], 1e-9);
    }
    // A 1 x 2 grid of three-value pixels. Flattening after the conversion must equal converting
    // the flattened values.
    const Array3<double> grid(1, 2, {0, 90, 180, 270, 300, 359});
    EXPECT_EQ(plain_values(c.ref_h_array(grid)), c.ref_h_array(plain_values(grid)));
}

struct SignCase
{
    Triple hsv;
    std::pair<int, int> sign;
};

TEST(ColorSign, ShadeAndHueClasses)
{
    // Class edges are decided on the stored float, not the decimal text, so 0.08 and 339.99999
    // fall on the other side of an edge than their text suggests.
    const SignCase cases[] = {
        {{0, 1, 0.08}, {0, 0}}, // 0.08 is stored as 0.0799999982, below 0.08
        {{200, 0.04, 0.96}, {1, 1}}, {{30, 1, 1}, {9, 8}}, // vivid orange
        {{220, 0.1, 0.4}, {4, 6}},                         // grey blue
        {{350, 0.6, 0.3}, {3, 2}},   {{10, 0.9, 0.3}, {8, 2}},  {{60, 0.2, 0.6}, {4, 3}},
        {{100, 0.6, 0.6}, {8, 4}},   {{170, 0.1, 0.8}, {5, 5}}, {{280, 0.3, 0.8}, {6, 7}},
        {{320, 0.6, 0.8}, {7, 9}},   {{40, 0.5, 0.2}, {2, 3}},  {{339.99, 1, 1}, {9, 9}},
        {{339.99999, 1, 1}, {9, 2}}, // stored as 340.0 in single precision
        {{340, 1, 1}, {9, 2}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Color::sign(c.hsv), c.sign) << c.hsv[0] << "," << c.hsv[1] << "," << c.hsv[2];
    }
}

// ---- Text ------------------------------------------------------------------------------------

struct ParseCase
{
    const char* text;
    const char* hec; // nullptr: no color
    const char* tp;  // the form the color was set through
};

TEST(ColorText, Stri2color)
{
    // The expected results fix the reading. Bare whole numbers like 0, 0, 1 read as RGB, "360 1 1"
    // reads as HSV and gives red, and "1.2.3, .5, 5." gives RGB (1, 0, 5) because 0.5 rounds half
    // to even to 0. In the case with four runs, hue 8800 with S and V 0 gives black.
    const ParseCase cases[] = {
        {"(255, 128, 0)", "FF8000", "rgb"},
        {"120, 0.5, 0.8", nullptr, "hsv"},
        {"0, 0, 1", "000001", "rgb"},
        {"#FF8800", "FF8800", "hec"},
        {"ff8800", "FF8800", "hec"},
        {"360 1 1", "FF0000", "hsv"},
        {"rgb(18, 52, 86)", "123456", "rgb"},
        {"1.2.3, .5, 5.", nullptr, "hsv"}, // 1.2, 0.5, 5.0: the third above 1 gives rgb
        {"0.5 .25 1", nullptr, "hsv"},     // dotted and small: hsv
        {"#1234567", nullptr, nullptr},    // seven hex digits
        {"12345", nullptr, nullptr},
        {"", nullptr, nullptr},
        {"no color here", nullptr, nullptr},
        {"1 2", nullptr, nullptr},
        {"a b c", nullptr, nullptr},            // three hex runs but no numbers
        {"., ., .", nullptr, nullptr},          // numbers made only of dots
        {"1e5 1 1", nullptr, "rgb"},            // runs 1E5, 1, 1: numbers 1, 5, 1
        {"FF8800 00FF00", "FF8800", "hec"},     // one or two runs: the first as hex
        {"FF8800 and 00FF00", "000000", "hsv"}, // A and D make four runs: numbers 8800, 00, 00
        {"99999999999999999999 1 1", nullptr, "hsv"},
    };
    for (const auto& c : cases) {
        const auto color = Color::stri2color(c.text);
        // A null form means no color may be found. A null hex skips the hex check. The form "rgb"
        // also requires the HSV to have been derived from the parsed RGB.
        if (!c.tp) {
            EXPECT_FALSE(color.has_value()) << c.text;
            continue;
        }
        ASSERT_TRUE(color.has_value()) << c.text;
        if (c.hec) {
            EXPECT_EQ(color->hec(), c.hec) << c.text;
        }
        if (std::string(c.tp) == "rgb") {
            EXPECT_EQ(color->hsv(), Color::rgb2hsv(color->rgb())) << c.text;
        }
    }
    EXPECT_EQ(Color::stri2color("120, 0.5, 0.8")->hsv(), (Hsv{120.0f, 0.5f, 0.8f}));
    EXPECT_EQ(Color::stri2color("1.2.3, .5, 5.")->rgb(), (Rgb{1, 0, 5}));
    EXPECT_EQ(Color::stri2color("0.5 .25 1")->hsv(), (Hsv{0.5f, 0.25f, 1.0f}));
    EXPECT_EQ(Color::stri2color("1e5 1 1")->rgb(), (Rgb{1, 5, 1}));
    // A twenty-digit hue still parses, and S is 1 as written.
    EXPECT_EQ(Color::stri2color("99999999999999999999 1 1")->hsv()[1], 1.0f);
}

// Whole-number runs of any length are exact: a hue is their remainder modulo 360, and S, V and
// RGB channels above their range are cut to it.
TEST(ColorText, Stri2colorReadsLongWholeNumbersExactly)
{
    struct Case
    {
        std::string text;
        float hue;
    };
    // Twenty nines is 10^20 - 1. Since 10^n leaves 280 modulo 360 for every n of at least 3, the
    // hue is 279. In the same way, 1 followed by 330 zeros and a 7 is 10^331 + 7, which gives 287.
    // Leading zeros change nothing.
    const Case cases[] = {
        {std::string(20, '9') + " 1 1", 279.0f},
        {"1234567890123456789 1 1", 189.0f},
        {"9007199254740993, 1, 1", 33.0f}, // 2^53 + 1: the first integer a double cannot hold
        {std::string(400, '7') + " 1 1", 217.0f},
        {"1" + std::string(330, '0') + "7 1 1", 287.0f},
        {"000000000000000000000000000000000000000000000000000000000000000000300 1 1", 300.0f},
    };
    for (const Case& c : cases) {
        const auto color = Color::stri2color(c.text);
        ASSERT_TRUE(color.has_value()) << c.text.substr(0, 40);
        EXPECT_EQ(color->hsv(), (Hsv{c.hue, 1.0f, 1.0f})) << c.text.substr(0, 40);
    }
    const std::string huge(400, '9');
    // S and V of 400 digits are cut to 1, and a green channel of that size is cut to 255.
    EXPECT_EQ(Color::stri2color("300 " + huge + " " + huge)->hsv(), (Hsv{300.0f, 1.0f, 1.0f}));
    EXPECT_EQ(Color::stri2color("10, " + huge + ", 3")->rgb(), (Rgb{10, 255, 3}));
}

TEST(ColorText, FindallHecLst)
{
    using List = std::vector<std::string>;
    // Finds the hex runs in order and upper-cases them. An eight-digit run gives nothing here,
    // while the sixteen-digit run gives only 123456, as the expectations fix.
    EXPECT_EQ(Color::findall_hec_lst("ff0000, 00ff00ab; 12345"), (List{"FF0000", "00FF00"}));
    EXPECT_EQ(Color::findall_hec_lst("#abcdef.123456G654321"),
              (List{"ABCDEF", "123456", "654321"}));
    EXPECT_EQ(Color::findall_hec_lst("x1234567890abcdefx"), (List{"123456"}));
    EXPECT_TRUE(Color::findall_hec_lst("").empty());
    EXPECT_TRUE(Color::findall_hec_lst("12345 abcde").empty());
}

// ---- Arrays ----------------------------------------------------------------------------------


TEST(ColorArray, NormalisersPerElement)
{
    // One 1 x 2 image, normalised per value: -3 becomes 0, 0.5 becomes 0, 1.5 becomes 2, 255.5
    // becomes 255, 300 becomes 255 and 127.5 becomes 128.
    const Array3<double> rgb(1, 2, {-3, 0.5, 1.5, 255.5, 300, 127.5});
    EXPECT_EQ(plain_values(Color::fmt_rgb_array(rgb)), (std::vector<std::uint8_t>{0, 0, 2, 255, 255, 128}));

    // In the array form S and V are always clamped, whatever mode a color would use.
    const Array3<double> hsv(2, 1, {370, 1.2, -0.5, -0.000001, 0.123455, 0.5});
    // 370 wraps to 10, S 1.2 clamps to 1, V -0.5 clamps to 0, and a hue of -0.000001 rounds up to
    // 360 and is stored as 0.
    EXPECT_EQ(plain_values(Color::fmt_hsv_array(hsv)),
              (std::vector<float>{10.0f, 1.0f, 0.0f, 0.0f, 0.12346f, 0.5f}));
    const Array3<float> hsv_f(1, 1, {30.0f, 1.0f, 1.0f});
    EXPECT_EQ(plain_values(Color::hsv2rgb_array(hsv_f)), (std::vector<std::uint8_t>{255, 128, 0}));
    // The first pixel has V 0 after clamping and gives black. The second has red 255*0.5 = 127.5,
    // which becomes 128, and green 255*(1 - 0.12346)*0.5 = 111.76, which becomes 112.
    EXPECT_EQ(plain_values(Color::hsv2rgb_array(hsv)), (std::vector<std::uint8_t>{0, 0, 0, 128, 112, 112}));
    // The double input is rounded to (18, 52, 86) before conversion, so it gives the known HSV of
    // that triple.
    EXPECT_EQ(plain_values(Color::rgb2hsv_array(Array3<double>(1, 1, {18.4, 51.6, 86}))),
              (std::vector<float>{209.88235f, 0.7907f, 0.33725f}));
    // A 0 x 5 image converts to empty data without an error.
    EXPECT_TRUE(Color::rgb2hsv_array(RgbArray(0, 5)).data.empty());
}

// Arbitrary input, out of range included, gives the same colors one by one and as an array.
TEST(ColorArray, HsvToRgbAgreesWithScalarOffTheStoredValues)
{
    std::vector<double> values;
    // A grid of raw triples that runs past each range in both directions: hue over more than three
    // turns, S and V from -0.25 up to 1.3.
    for (double h = -400.0; h < 800.0; h += 7.3) {
        for (double s = -0.25; s < 1.3; s += 0.07) {
            for (double v = -0.25; v < 1.3; v += 0.11) {
                values.insert(values.end(), {h, s, v});
            }
        }
    }
    const int count = static_cast<int>(values.size() / 3);
    const Array3<double> img(1, count, values);
    const RgbArray rgb = Color::hsv2rgb_array(img);
    const HsvArray hsv = Color::fmt_hsv_array(img);
    for (int i = 0; i < count; ++i) {
        const Triple t{values[3 * i], values[3 * i + 1], values[3 * i + 2]};
        // Three checks per triple: the scalar and array RGB agree; the scalar RGB equals the
        // reference applied to the normalised triple, so hsv2rgb must normalise before converting;
        // and the scalar and array normalisers agree.
        ASSERT_EQ(Color::hsv2rgb(t), (Rgb{rgb.at(0, i, 0), rgb.at(0, i, 1), rgb.at(0, i, 2)}));
        ASSERT_EQ(Color::hsv2rgb(t), hsv2rgb_by_steps(Color::fmt_hsv(t)));
        ASSERT_EQ(Color::fmt_hsv(t), (Hsv{hsv.at(0, i, 0), hsv.at(0, i, 1), hsv.at(0, i, 2)}));
    }
}

// Short arrays of stored floats (every length up to a few groups of eight, so each pixel meets
// both the vector groups and the tail) give the colors of the scalar conversion, in either code:
// groups mixing values out of range, hues whose ramp lies exactly half-way (d = 2 + 4k into a
// sector; at 74 and 102 the division by 60 lands off the half and decides) and hues that round
// to 360. A value that is not finite fails wherever it stands.
TEST(ColorArray, BothCodesAgreeWithScalarOnShortArrays)
{
    const std::vector<float> in_range = {
        2.0f,      0.5f,     1.0f,     74.0f,   1.0f,    1.0f,      126.0f,     0.33333f,
        0.7f,      102.0f,   1.0f,     1.0f,    359.999f, 1.0f,     1.0f,       359.99999f,
        0.2f,      0.9f,     0.0f,     0.0f,    0.0f,    209.88235f, 0.7907f,   0.33725f,
        299.99997f, 0.12346f, 1.0f,    60.0f,   1.0f,    1.0f,      242.0f,     0.75f,
        0.25f,     119.99999f, 0.5f,   0.99999f, 10.0f,  0.00001f,  0.00001f,   194.0f,
        1.0f,      1.0f};
    // Four pixels, each with at least one value outside its range.
    const std::vector<float> out_of_range = {-1.0f, 0.5f, 0.5f, 361.0f, 1.0f,  1.0f,
                                             300.0f, 1.2f, -0.1f, 10.0f, 0.5f, 1.5f};
    const std::size_t in_pixels = in_range.size() / 3, out_pixels = out_of_range.size() / 3;
    // Each code runs in turn, and the scope restores Best at the end of each pass.
    for (const auto code : {Color::ArrayCode::Best, Color::ArrayCode::Portable}) {
        const ArrayCodeScope scope(code);
        RgbArray out;
        // Lengths 0 to 40 cover empty input, partial groups and several whole groups of eight
        // followed by tails.
        for (int n = 0; n <= 40; ++n) {
            HsvArray img(1, n);
            Array3<std::uint8_t> rgb_in(1, n);
            for (int i = 0; i < n; ++i) {
                // From the third group of eight on, every fifth pixel is out of range.
                const bool out = i >= 16 && i % 5 == 0;
                // k cycles through the chosen pool, so the same pixels land at different positions
                // as n grows.
                const std::size_t k = out ? std::size_t(i) % out_pixels : std::size_t(i) % in_pixels;
                for (int c = 0; c < 3; ++c) {
                    img.at(0, i, c) = (out ? out_of_range : in_range)[k * 3 + c];
                    // Bytes that vary with the pixel, the channel and the length. The product
                    // wraps into 0..255 through the cast.
                    rgb_in.at(0, i, c) = static_cast<std::uint8_t>((i * 37 + c * 91 + n) * 53);
                }
            }
            // out is reused across lengths, so each call writes over a result left by the
            // previous, shorter image.
            Color::hsv2rgb_array(img, out);
            HsvArray hsv_out;
            Color::rgb2hsv_array(rgb_in, hsv_out);
            for (int i = 0; i < n; ++i) {
                const Hsv hsv{img.at(0, i, 0), img.at(0, i, 1), img.at(0, i, 2)};
                ASSERT_EQ(Color::hsv2rgb(hsv), (Rgb{out.at(0, i, 0), out.at(0, i, 1), out.at(0, i, 2)}))
                    << "length " << n << ", pixel " << i;
                const Hsv back = Color::rgb2hsv(Rgb{rgb_in.at(0, i, 0), rgb_in.at(0, i, 1),
                                                    rgb_in.at(0, i, 2)});
                // The array RGB to HSV must match the scalar conversion bit for bit, pixel by
                // pixel.
                ASSERT_EQ(std::memcmp(back.data(), &hsv_out.at(0, i, 0), sizeof back), 0)
                    << "length " << n << ", pixel " << i;
            }
            if (n > 0) {
                HsvArray bad = img;
                // The NaN sits at the middle pixel and in channel n % 3, so as n grows it falls in
                // a vector group or the tail, and in H, S or V.
                bad.at(0, n / 2, n % 3) = std::numeric_limits<float>::quiet_NaN();
                EXPECT_THROW(Color::hsv2rgb_array(bad, out), InvalidArgument) << "length " << n;
            }
        }
    }
}

TEST(ColorArray, ShapeAndValueErrors)
{
    // A 2 x 2 image needs 12 values; 11 must be rejected by every array function that checks the
    // shape.
    Array3<double> wrong;
    wrong.height = 2;
    wrong.width = 2;
    wrong.data.assign(11, 0.0);
    EXPECT_THROW(Color::fmt_rgb_array(wrong), InvalidArgument);
    EXPECT_THROW(Color::hsv2rgb_array(wrong), InvalidArgument);
    // The constructor rejects two values for a 1 x 1 image and a negative height.
    EXPECT_THROW(Array3<float>(1, 1, {1.0f, 2.0f}), InvalidArgument);
    EXPECT_THROW(RgbArray(-1, 3), InvalidArgument);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // NaN and infinity are rejected by each array normaliser and by the scalar RGB normaliser.
    EXPECT_THROW(Color::fmt_rgb_array(Array3<double>(1, 1, {1, nan, 2})), InvalidArgument);
    EXPECT_THROW(Color::fmt_hsv_array(Array3<double>(1, 1, {inf, 0, 0})), InvalidArgument);
    EXPECT_THROW(Color::hsv2rgb_array(Array3<float>(1, 1, {0, 0, float(nan)})), InvalidArgument);
    EXPECT_THROW(Color::fmt_rgb({inf, 0, 0}), InvalidArgument);
}

} // namespace
