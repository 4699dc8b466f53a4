/*
 * Tests Color's conversions between 8-bit RGB, HSV floats and six-digit hex codes, the Color
 * object that keeps all three in step, its overflow modes, the normalisers and the RYB hue
 * mapping. Expectations are exact float equalities because HSV is kept rounded to five decimals
 * and RGB rounds half to even. One test walks all 2^24 RGB triples, needing about 48 MB of RGB
 * bytes plus four times that in HSV floats.
 */
#include "pacore/color.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "pacore/json_writer.h"

namespace {

// ---- RGB <-> HSV ---------------------------------------------------------------------------

struct RgbHsvCase
{
    Rgb rgb;
    Hsv hsv;
};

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
        // Channels are cast to int because 8-bit values would print as characters.
        EXPECT_EQ(Color::rgb2hsv(c.rgb), c.hsv) << int(c.rgb[0]) << "," << int(c.rgb[1]) << ","
                                                << int(c.rgb[2]);
    }
}

struct HsvRgbCase
{
    Triple hsv;
    Rgb rgb;
};

// Hue is taken modulo 360, so 360 is red and -120 blue. At hue 2 the rising channel is 255 * 2 /
// 60 = 8.5, and at V 0.5 the top is 127.5, which go to the even 8 and 128.
TEST(ColorConversion, HsvToRgbRoundsHalfToEven)
{
    const HsvRgbCase cases[] = {
        {{2, 1, 1}, {255, 8, 0}}, // 8.5 rounds to 8
        {{30, 1, 1}, {255, 128, 0}},
        {{0, 0.5, 0.5}, {128, 64, 64}},
        {{360, 1, 1}, {255, 0, 0}},
        {{-120, 1, 1}, {0, 0, 255}},
        {{120, 2, -1}, {0, 0, 0}}, // S and V clamped
        {{180, 0, 1}, {255, 255, 255}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Color::hsv2rgb(c.hsv), c.rgb) << c.hsv[0] << "," << c.hsv[1] << "," << c.hsv[2];
    }
}

// Every 8-bit triple survives RGB -> HSV -> RGB, in the scalar and in the array form, and the
// two forms agree bit for bit.
TEST(ColorConversion, EveryRgbTripleRoundTrips)
{
    // 4096 x 4096 is exactly 2^24 pixels; pixel i holds the three bytes of i as R, G and B.
    RgbArray all(4096, 4096);
    for (int i = 0; i < (1 << 24); ++i) {
        all.data[3 * i] = static_cast<std::uint8_t>(i >> 16);
        all.data[3 * i + 1] = static_cast<std::uint8_t>(i >> 8);
        all.data[3 * i + 2] = static_cast<std::uint8_t>(i);
    }
    const HsvArray hsv = Color::rgb2hsv_array(all);
    const RgbArray back = Color::hsv2rgb_array(hsv);
    EXPECT_TRUE(back == all);

    // Failures are counted rather than asserted per triple, so a fault reports three totals
    // instead of millions of messages.
    int scalar_mismatches = 0;
    int round_trip_failures = 0;
    int out_of_range = 0;
    for (int i = 0; i < (1 << 24); ++i) {
        const Rgb rgb{all.data[3 * i], all.data[3 * i + 1], all.data[3 * i + 2]};
        const Hsv h = Color::rgb2hsv(rgb);
        const Hsv ha{hsv.data[3 * i], hsv.data[3 * i + 1], hsv.data[3 * i + 2]};
        // memcmp compares float bit patterns, so scalar and array results must match exactly, not
        // within a tolerance.
        scalar_mismatches += std::memcmp(h.data(), ha.data(), sizeof h) != 0;
        round_trip_failures += Color::hsv2rgb(h) != rgb;
        out_of_range += !(h[0] >= 0.0f && h[0] < 360.0f && h[1] >= 0.0f && h[1] <= 1.0f &&
                          h[2] >= 0.0f && h[2] <= 1.0f);
    }
    EXPECT_EQ(scalar_mismatches, 0);
    EXPECT_EQ(round_trip_failures, 0);
    EXPECT_EQ(out_of_range, 0);
}

// ---- The Color object ------------------------------------------------------------------------

TEST(ColorObject, FormsStayInStep)
{
    Color c({18, 52, 86}, "rgb");
    EXPECT_EQ(c.hec(), "123456");
    EXPECT_EQ(c.hsv(), (Hsv{209.88235f, 0.7907f, 0.33725f}));

    c.setti("ff8800", "HEC"); // tp is case-insensitive in setti
    EXPECT_EQ(c.rgb(), (Rgb{255, 136, 0}));
    EXPECT_EQ(c.hsv(), Color::rgb2hsv(Rgb{255, 136, 0}));

    c.setti(0.5, "v");
    EXPECT_FLOAT_EQ(c.v(), 0.5f);
    EXPECT_EQ(c.rgb(), Color::hsv2rgb(c.hsv()));
    EXPECT_EQ(c.hec(), Color::rgb2hec(c.rgb()));

    c.setti(300, "B"); // channel replaced, clamped, and the rest derived from RGB
    EXPECT_EQ(c.b(), 255);
    EXPECT_EQ(c.hsv(), Color::rgb2hsv(c.rgb()));

    // Set through HSV, the HSV keeps its own precision instead of being re-derived from RGB.
    c.setti({100.123456, 0.333333, 0.777777}, "hsv");
    EXPECT_EQ(c.hsv(), (Hsv{100.12346f, 0.33333f, 0.77778f}));
    EXPECT_NE(c.hsv(), Color::rgb2hsv(c.rgb()));
}

TEST(ColorObject, DefaultIsBlack)
{
    const Color c;
    EXPECT_EQ(c, Color({0, 0, 0}, "rgb"));
    EXPECT_EQ(c.get_overflow(), "cutoff");
    // A FakeColor built from a default Color equals a default FakeColor, so both defaults are
    // black.
    EXPECT_EQ(FakeColor(), FakeColor(c));
}

TEST(ColorObject, HueWrapsAndRounds)
{
    Color c({0, 1, 1}, "hsv");
    c.set_h(370);
    EXPECT_EQ(c.h(), 10.0f);
    c.set_h(-0.000001); // 359.999999 rounds to 360, which is 0
    EXPECT_EQ(c.h(), 0.0f);
    c.set_h(359.99999); // single precision would give 360.0 here
    EXPECT_EQ(c.h(), 0.0f);
    c.set_h(359.99997);
    EXPECT_LT(c.h(), 360.0f);
    EXPECT_GT(c.h(), 359.0f);
}

struct OverflowCase
{
    const char* mode;
    const char* tp;
    double start_s, start_v, value;
    float s, v;
};

// cutoff clamps to 0..1. return folds back from the bound crossed, so 1.2 gives 0.8 and 2.3 gives
// 0.3. repeat wraps by whole units, so -0.2 gives 0.8 and 1.5 gives 0.5, and it also turns the
// other channel's 1.0 into 0.0. Mode names are accepted in upper case.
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
    // getti returns the named form as the requested type, reading tp in any case; "color" gives a
    // whole Color.
    const Color copy = source.getti<Color>("color");
    EXPECT_EQ(copy, source);
    EXPECT_EQ(copy.get_overflow(), "cutoff"); // the copy does not inherit the mode
    EXPECT_EQ(Color(source, "color", "repeat").get_overflow(), "repeat");

    EXPECT_EQ(source.getti<Rgb>("RGB"), (Rgb{255, 128, 0}));
    EXPECT_EQ(source.getti<Hsv>("hsv"), (Hsv{30.0f, 1.0f, 1.0f}));
    EXPECT_EQ(source.getti<std::string>("hec"), "FF8000");
    EXPECT_EQ(source.getti<int>("g"), 128);
    EXPECT_EQ(source.getti<float>("H"), 30.0f);

    // Copying a FakeColor takes its three forms as they are, without conversion.
    const FakeColor fake({1, 2, 3}, {100, 0.5, 0.5}, "abcdef");
    // The FakeColor forms do not agree with one another, which shows setti copies each as given;
    // only the hex is upper-cased.
    Color target;
    target.setti(fake, "color");
    EXPECT_EQ(target.rgb(), (Rgb{1, 2, 3}));
    EXPECT_EQ(target.hsv(), (Hsv{100.0f, 0.5f, 0.5f}));
    EXPECT_EQ(target.hec(), "ABCDEF");
}

// Constructor type names are lower case only and must fit the value's shape, as must setti and
// getti types; every failed call must leave c unchanged, checked at the end.
TEST(ColorObject, WrongTypesAreInvalidArguments)
{
    Color c;
    EXPECT_THROW(Color({1, 2, 3}, "RGB"), InvalidArgument); // constructor tp is lower case only
    EXPECT_THROW(Color({1, 2, 3}, "r"), InvalidArgument);
    EXPECT_THROW(Color({1, 2, 3}, "color"), InvalidArgument);
    EXPECT_THROW(Color({1, 2, 3}, "rgb", "wrap"), InvalidArgument);
    EXPECT_THROW(c.setti({1, 2, 3}, "hec"), InvalidArgument);
    EXPECT_THROW(c.setti(1.0, "rgb"), InvalidArgument);
    EXPECT_THROW(c.setti("FF0000", "color"), InvalidArgument);
    EXPECT_THROW(c.setti(Color(), "rgb"), InvalidArgument);
    EXPECT_THROW(c.getti<int>("h"), InvalidArgument);
    EXPECT_THROW(c.getti<Rgb>("lab"), InvalidArgument);
    EXPECT_THROW(c.set_overflow("clip"), InvalidArgument);
    EXPECT_THROW(c.set_hsv({std::nan(""), 0, 0}), InvalidArgument);
    EXPECT_THROW(c.set_hec("#FF0000"), InvalidArgument);
    EXPECT_EQ(c, Color()); // failed sets leave the color as it was
}

TEST(ColorObject, ExportAndText)
{
    const Color c({18, 52, 86}, "rgb");
    // -1 gives one-line output; HSV floats are written as exact doubles, so 0.7907f appears as
    // 0.7907000184059143.
    EXPECT_EQ(write_json(c.export_json(), -1),
              R"({"rgb": [18, 52, 86], "hsv": [209.88235473632812, 0.7907000184059143, )"
              R"(0.3372499942779541], "hex_code": "123456"})");
    EXPECT_EQ(FakeColor(c).export_json(), c.export_json());
    EXPECT_EQ(c.str(), "Color(hec 123456)");
}

// ---- Normalisers -----------------------------------------------------------------------------

TEST(ColorNormalise, RgbRoundsHalfToEvenThenClamps)
{
    // Ties go to the even integer, 0.5 to 0, 1.5 to 2 and 254.5 to 254, and clamping comes after,
    // so 255.5 rounds to 256 and then clamps to 255.
    EXPECT_EQ(Color::fmt_rgb({0.5, 1.5, 254.5}), (Rgb{0, 2, 254}));
    EXPECT_EQ(Color::fmt_rgb({-7, 255.5, 1e300}), (Rgb{0, 255, 255}));
    EXPECT_EQ(Color::fmt_rgb({-0.5, 2.5000001, 127.49999}), (Rgb{0, 3, 127}));
}

TEST(ColorNormalise, HsvRoundsToFiveDecimals)
{
    // Hue is reduced modulo 360, so 720.000004 becomes 0 and -30 becomes 330.
    EXPECT_EQ(Color::fmt_hsv({720.000004, 0.123455, 0.123465}),
              (Hsv{0.0f, 0.12346f, 0.12346f})); // 0.123455 sits just above the half
    EXPECT_EQ(Color::fmt_hsv({-30, 0.2, 0.3}, "cutoff"), (Hsv{330.0f, 0.2f, 0.3f}));
    EXPECT_EQ(Color::fmt_hsv({1e300, 0.5, 0.5})[1], 0.5f); // huge hues stay in range
    EXPECT_LT(Color::fmt_hsv({1e300, 0.5, 0.5})[0], 360.0f);
}

TEST(ColorNormalise, HexCodes)
{
    // Only the first six characters are read and upper-cased, so trailing text is ignored unless
    // it is a seventh hex digit; a leading #, fewer than six digits or non-hex letters fail.
    EXPECT_EQ(Color::fmt_hec("ff8800"), "FF8800");
    EXPECT_EQ(Color::fmt_hec("FF8800;"), "FF8800");
    EXPECT_EQ(Color::fmt_hec("aBc123 etc"), "ABC123");
    for (const char* bad : {"#FF8800", "FF88001", "FF880", "", "GG8800"}) {
        EXPECT_THROW(Color::fmt_hec(bad), InvalidArgument) << bad;
    }
    EXPECT_EQ(Color::hec2rgb("123456"), (Rgb{0x12, 0x34, 0x56}));
    EXPECT_EQ(Color::rgb2hec({255, 0, 171}), "FF00AB");
    EXPECT_EQ(Color::hsv2hec({30, 1, 1}), "FF8000");
    EXPECT_EQ(Color::hec2hsv("123456"), (Hsv{209.88235f, 0.7907f, 0.33725f}));
}

TEST(ColorNormalise, MessagesNameTheValue)
{
    // Returns the what() text of the InvalidArgument that f throws, or "no error", so a call that
    // does not throw shows up as a readable mismatch.
    const auto message = [](auto&& f) {
        try {
            f();
        } catch (const InvalidArgument& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    using json = nlohmann::ordered_json;
    EXPECT_EQ(message([] { Color::fmt_rgb_json(json::parse("[1, 2]")); }),
              "expect rgb color in length 3 and int: [1, 2].");
    EXPECT_EQ(message([] { Color::fmt_hsv_json(json::parse(R"([1, "a", 2])")); }),
              R"(expect hsv color in length 3 and float: [1, "a", 2].)");
    EXPECT_EQ(message([] { Color::fmt_hec("#FF8800"); }),
              "expect hec color in hex type and length 6: #FF8800.");
    EXPECT_EQ(message([] { Color::fmt_hec_json(json(12)); }),
              "expect hec color in hex type and length 6: 12.");
    // Valid JSON gets the same rounding and clamping as fmt_rgb and fmt_hsv: 1.5 gives 2, 300
    // gives 255, and S 1.2 folds to 0.8 under return.
    EXPECT_EQ(Color::fmt_rgb_json(json::parse("[1.5, 2, 300]")), (Rgb{2, 2, 255}));
    EXPECT_EQ(Color::fmt_hsv_json(json::parse("[30, 1.2, 1]"), "return"), (Hsv{30.0f, 0.8f, 1.0f}));
}

// ---- RYB hue circle --------------------------------------------------------------------------

TEST(ColorRyb, MapsBetweenCircles)
{
    // The mapping is piecewise between RGB and RYB hues: 30 goes to 60, 60 to 120, 150 to 180 and
    // 240 stays, while negative hues wrap.
    EXPECT_DOUBLE_EQ(Color::sys_rgb2ryb(60), 120);
    EXPECT_DOUBLE_EQ(Color::sys_rgb2ryb(240), 240);
    EXPECT_DOUBLE_EQ(Color::sys_ryb2rgb(60), 30);
    EXPECT_DOUBLE_EQ(Color::sys_rgb2ryb(-30), 330);
    EXPECT_DOUBLE_EQ(Color::sys_rgb2ryb(30), 60);
    EXPECT_DOUBLE_EQ(Color::sys_rgb2ryb(150), 180);
    // Steps of 0.37 over three turns give non-integer hues in every segment; each direction must
    // undo the other within 1e-9 after reduction to 0..360.
    for (double h = -360.0; h < 720.0; h += 0.37) {
        const double reduced = h - 360.0 * std::floor(h / 360.0);
        EXPECT_NEAR(Color::sys_ryb2rgb(Color::sys_rgb2ryb(h)), reduced, 1e-9) << h;
        EXPECT_NEAR(Color::sys_rgb2ryb(Color::sys_ryb2rgb(h)), reduced, 1e-9) << h;
    }
}

} // namespace
