#include "pacore/color/okhsv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pacore/parallel.h"

namespace {

constexpr double kStep = 1.0 / 255.0; // one 8-bit step of a channel in [0, 1]

// The numeric rows of a fixture table written by scripts/make-okhsv-fixtures; comment lines
// (#) and the header line are skipped.
std::vector<std::array<double, 6>> read_table(const char* name)
{
    std::ifstream in(std::string(PALLISTO_TEST_DATA "/okhsv/") + name);
    EXPECT_TRUE(in.good()) << name;
    std::vector<std::array<double, 6>> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#' || !(std::isdigit(line[0]) || line[0] == '-'))
            continue;
        std::array<double, 6> row{};
        std::istringstream fields(line);
        std::string field;
        for (double& x : row) {
            std::getline(fields, field, ',');
            x = std::stod(field);
        }
        rows.push_back(row);
    }
    return rows;
}

double hue_distance(double a, double b)
{
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return std::min(d, 360.0 - d);
}

} // namespace

// The independent implementation's OKHSV to sRGB, on a coarse grid and along the cusp, within one
// 8-bit step (where its cusp estimate leaves the gamut, ours stops on the gamut's surface).
TEST(Okhsv, MatchesIndependentTableFromOkhsv)
{
    const auto rows = read_table("okhsv_to_rgb.csv");
    ASSERT_GT(rows.size(), 3000u);
    for (const auto& row : rows) {
        const Srgb01 rgb = okhsv_to_srgb({row[0], row[1], row[2]});
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(rgb[c], row[3 + c], kStep)
                << "okhsv " << row[0] << ", " << row[1] << ", " << row[2] << " channel " << c;
    }
}

// The independent implementation's sRGB to OKHSV, on a grid of the RGB cube. V within one step;
// S within one step, except for the few vivid blues that lie beyond the published cusp estimate
// (S a little above 1 there), which OKHSV's S of at most 1 holds at 1; the hue where the color has one (a gray's hue means
// nothing). Where S is in range the table's OKHSV gives back the same 8-bit color through ours.
TEST(Okhsv, MatchesIndependentTableFromRgb)
{
    const auto rows = read_table("rgb_to_okhsv.csv");
    ASSERT_EQ(rows.size(), 16u * 16u * 16u);
    int above_one = 0;
    for (const auto& row : rows) {
        const Rgb rgb{std::uint8_t(row[0]), std::uint8_t(row[1]), std::uint8_t(row[2])};
        const Okhsv ours = rgb8_to_okhsv(rgb);
        const std::string what = "rgb " + std::to_string(rgb[0]) + ", " + std::to_string(rgb[1]) +
                                 ", " + std::to_string(rgb[2]);
        EXPECT_NEAR(ours[2], row[5], kStep) << what;
        if (row[4] > 1.0) {
            above_one += row[4] > 1.0 + kStep;
            EXPECT_NEAR(ours[1], 1.0, kStep) << what;
            EXPECT_LE(row[4], 1.02) << what;
        } else if (ours[2] > 0.0) {
            EXPECT_NEAR(ours[1], row[4], kStep) << what;
        }
        if (row[4] > 0.01 && row[5] > 0.01) {
            EXPECT_LE(hue_distance(ours[0], row[3]), 0.05) << what;
        }
        if (row[4] <= 1.0) {
            const Rgb back = okhsv_to_rgb8({row[3], row[4], row[5]});
            for (int c = 0; c < 3; ++c)
                EXPECT_LE(std::abs(int(back[c]) - int(rgb[c])), 1) << what << " channel " << c;
        }
    }
    EXPECT_LT(above_one, 100); // a thin sliver near the blue cusp, not a whole region
}

// OKHSV spans the sRGB gamut: every (h, s, v) on a half-degree by 1 % grid lies in the gamut
// before the last clamp (where the published cusp estimate overshoots near blue, ours stops on
// the surface), and going to OKHSV and back gives the same color within one step.
TEST(Okhsv, GridStaysInGamutAndRoundTrips)
{
    std::array<double, 2> worst_outside{}; // per half of the hues, run side by side
    std::array<double, 2> worst_trip{};
    run_split(
        720,
        [&](std::size_t begin, std::size_t end) {
            const std::size_t half = begin == 0 ? 0 : 1;
            for (std::size_t hi = begin; hi < end; ++hi) {
                for (int si = 0; si <= 100; ++si) {
                    for (int vi = 0; vi <= 100; ++vi) {
                        const Okhsv ok{hi * 0.5, si / 100.0, vi / 100.0};
                        const Srgb01 raw = okhsv_to_srgb_unclamped(ok);
                        const Srgb01 rgb = okhsv_to_srgb(ok);
                        const Srgb01 back = okhsv_to_srgb(srgb_to_okhsv(rgb));
                        for (int c = 0; c < 3; ++c) {
                            worst_outside[half] =
                                std::max({worst_outside[half], -raw[c], raw[c] - 1.0});
                            worst_trip[half] =
                                std::max(worst_trip[half], std::fabs(back[c] - rgb[c]));
                            if (rgb[c] < 0.0 || rgb[c] > 1.0)
                                worst_trip[half] = 1.0; // never: the result is clamped
                        }
                    }
                }
            }
        },
        1);
    EXPECT_LT(std::max(worst_outside[0], worst_outside[1]), 1e-9);
    EXPECT_LE(std::max(worst_trip[0], worst_trip[1]), kStep);
}

// The arrays give what the single colors give, pixel by pixel, in both directions.
TEST(Okhsv, ArraysAgreeWithSingleColors)
{
    Array3<float> okhsv(2, 3, {0.f, 0.f, 0.f,    120.f, 1.f, 1.f,  359.5f, 0.5f, 0.25f,
                               30.f, 0.8f, 0.9f, 200.f, 0.f, 0.6f, 270.f, 1.f, 0.01f});
    const RgbArray rgb = okhsv_to_rgb8_array(okhsv);
    ASSERT_EQ(rgb.height, 2);
    ASSERT_EQ(rgb.width, 3);
    const Array3<float> again = rgb8_to_okhsv_array(rgb);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            const Okhsv in{okhsv.at(y, x, 0), okhsv.at(y, x, 1), okhsv.at(y, x, 2)};
            const Rgb one = okhsv_to_rgb8(in);
            const Okhsv back = rgb8_to_okhsv(one);
            for (int c = 0; c < 3; ++c) {
                EXPECT_EQ(rgb.at(y, x, c), one[c]) << y << ", " << x;
                EXPECT_FLOAT_EQ(again.at(y, x, c), float(back[c])) << y << ", " << x;
            }
        }
    }
    Array3<float> misshaped;
    misshaped.height = 1;
    misshaped.width = 1; // but no elements
    EXPECT_THROW(okhsv_to_rgb8_array(misshaped), InvalidArgument);
}

// Stored HSV to OKHSV and back keeps the five decimals (within half the last) inside the gamut, and a gray or
// black keeps the hue (and black the saturation) it stands for. On the gamut's surface (HSV S 1)
// the vivid blues beyond the published cusp estimate move onto it, by at most 4 8-bit steps.
TEST(Okhsv, StoredHsvRoundTripsAndAchromaticColorsKeepTheirHue)
{
    for (double h = 0.0; h < 360.0; h += 7.3) {
        for (double s : {0.05, 0.3, 0.7, 0.95}) {
            for (double v : {0.05, 0.4, 1.0}) {
                const Triple back = okhsv_to_hsv(hsv_to_okhsv(Triple{h, s, v}));
                EXPECT_LE(hue_distance(back[0], h), 1e-3) << h << ", " << s << ", " << v;
                EXPECT_NEAR(back[1], s, 5e-6) << h << ", " << s << ", " << v;
                EXPECT_NEAR(back[2], v, 5e-6) << h << ", " << s << ", " << v;
            }
        }
        const Rgb full = Color::hsv2rgb(Triple{h, 1.0, 1.0});
        const Rgb back = Color::hsv2rgb(okhsv_to_hsv(hsv_to_okhsv(Triple{h, 1.0, 1.0})));
        for (int c = 0; c < 3; ++c)
            EXPECT_LE(std::abs(int(back[c]) - int(full[c])), 4) << h << " channel " << c;
    }
    struct Case
    {
        Triple hsv;
        const char* what;
    };
    for (const Case& c : {Case{{200.0, 0.0, 0.5}, "gray"}, Case{{200.0, 0.6, 0.0}, "black"},
                          Case{{30.0, 0.0, 0.0}, "black without saturation"},
                          Case{{0.0, 0.0, 1.0}, "white"}}) {
        const Okhsv ok = hsv_to_okhsv(c.hsv);
        const Triple lit{c.hsv[0], c.hsv[2] > 0.0 ? 1.0 : c.hsv[1], 1.0};
        EXPECT_LE(hue_distance(ok[0], hsv_to_okhsv(lit)[0]), 1e-9) << c.what;
        const Triple back = okhsv_to_hsv(ok);
        EXPECT_LE(hue_distance(back[0], c.hsv[0]), 1e-4) << c.what;
        EXPECT_NEAR(back[1], c.hsv[1], 1e-6) << c.what;
        EXPECT_NEAR(back[2], c.hsv[2], 1e-6) << c.what;
    }
}

// Steps on the OKHSV circle fold S and V by the overflow mode, as the HSV setters do, and the
// result is always a color of the gamut.
TEST(Okhsv, StepsFoldByOverflowMode)
{
    struct Case
    {
        const char* mode;
        double s_in;
        double s_out;
    };
    for (const Case& c : {Case{"cutoff", 1.3, 1.0}, Case{"return", 1.3, 0.7},
                          Case{"repeat", 1.3, 0.3}, Case{"return", -0.2, 0.2}}) {
        const Triple base{40.0, 0.5, 0.8};
        const Triple hsv = hsv_with_okhsv(base, 1, c.s_in, c.mode);
        const Okhsv ok = hsv_to_okhsv(hsv);
        EXPECT_NEAR(ok[1], c.s_out, 1e-6) << c.mode << " " << c.s_in;
        EXPECT_NEAR(ok[0], hsv_to_okhsv(base)[0], 1e-4) << c.mode; // five decimals
        EXPECT_GE(hsv[1], 0.0);
        EXPECT_LE(hsv[1], 1.0);
        EXPECT_GE(hsv[2], 0.0);
        EXPECT_LE(hsv[2], 1.0);
    }
}
