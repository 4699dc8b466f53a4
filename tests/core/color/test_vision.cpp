#include "pacore/color/vision.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "pacore/color/contrast.h"

namespace {

using vision::Deficiency;

// The rows of a table written by scripts/make-accessibility-fixtures, split into fields; comment
// lines (#) and the header line are skipped.
std::vector<std::vector<std::string>> read_vision_table(const char* name)
{
    std::ifstream in(std::string(PALLISTO_TEST_DATA "/vision/") + name);
    EXPECT_TRUE(in.good()) << name;
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#' || !std::isdigit(static_cast<unsigned char>(line[0])))
            continue;
        std::vector<std::string> fields;
        std::istringstream s(line);
        std::string field;
        while (std::getline(s, field, ','))
            fields.push_back(field);
        rows.push_back(fields);
    }
    return rows;
}

Rgb rgb_of(const std::vector<std::string>& row, std::size_t first)
{
    return {std::uint8_t(std::stoi(row[first])), std::uint8_t(std::stoi(row[first + 1])),
            std::uint8_t(std::stoi(row[first + 2]))};
}

int step_of(double x01) { return int(std::nearbyint(x01 * 255.0)); }

} // namespace

// The independent simulation (the same paper's matrices, applied in linear RGB) for the three
// deficiencies at five severities, 73 % between two tabulated steps: the single-color function,
// the precomputed mapping and the pixel-array mapping (opaque and non-premultiplied pixels) all
// within one 8-bit step.
TEST(Vision, SimulationMatchesTheIndependentTables)
{
    const std::map<std::string, Deficiency> kinds{
        {"protan", Deficiency::Protan}, {"deutan", Deficiency::Deutan}, {"tritan", Deficiency::Tritan}};
    const auto rows = read_vision_table("simulate.csv");
    ASSERT_GT(rows.size(), 6000u);
    int worst = 0;
    std::map<std::pair<std::string, int>, vision::Simulation> simulations;
    for (const auto& row : rows) {
        const Rgb in = rgb_of(row, 0);
        const Deficiency kind = kinds.at(row[3]);
        const int severity = std::stoi(row[4]);
        const Rgb expected{std::uint8_t(step_of(std::stod(row[5]))),
                           std::uint8_t(step_of(std::stod(row[6]))),
                           std::uint8_t(step_of(std::stod(row[7])))};
        auto key = std::make_pair(row[3], severity);
        if (!simulations.count(key))
            simulations.emplace(key, vision::Simulation(kind, severity));
        const vision::Simulation& sim = simulations.at(key);
        const Rgb single = vision::simulate(in, kind, severity);
        const Rgb mapped = sim.map(in);
        std::uint32_t pixels[2] = {0xff000000u | (in[0] << 16) | (in[1] << 8) | in[2],
                                   0x80000000u | (in[0] << 16) | (in[1] << 8) | in[2]};
        sim.map_pixels(pixels, 2, false);
        for (int i = 0; i < 3; ++i) {
            const int from_pixels = int((pixels[0] >> (16 - 8 * i)) & 0xff);
            for (int got : {int(single[i]), int(mapped[i]), from_pixels}) {
                worst = std::max(worst, std::abs(got - expected[i]));
                ASSERT_LE(std::abs(got - expected[i]), 1)
                    << row[0] << "," << row[1] << "," << row[2] << " " << row[3] << " " << severity;
            }
        }
        EXPECT_EQ(pixels[0] >> 24, 0xffu);
        EXPECT_EQ(pixels[1] & 0x00ffffffu, pixels[0] & 0x00ffffffu) << "alpha does not matter";
        EXPECT_EQ(pixels[1] >> 24, 0x80u);
    }
    RecordProperty("worst_step", worst);
}

// Achromatopsia at full severity: the gray of the same relative luminance.
TEST(Vision, AchromatopsiaMatchesTheIndependentLuminance)
{
    const auto rows = read_vision_table("achromat.csv");
    ASSERT_GT(rows.size(), 400u);
    const vision::Simulation sim(Deficiency::Achromat, 100);
    for (const auto& row : rows) {
        const Rgb in = rgb_of(row, 0);
        const int gray = step_of(std::stod(row[3]));
        for (const Rgb& got : {vision::simulate(in, Deficiency::Achromat, 100), sim.map(in)})
            for (int i = 0; i < 3; ++i)
                ASSERT_LE(std::abs(int(got[i]) - gray), 1) << row[0] << "," << row[1] << "," << row[2];
    }
}

// The independent WCAG 2 ratio within 0.01 and APCA Lc within 0.5, text on ground.
TEST(Vision, ContrastMatchesTheIndependentTables)
{
    const auto rows = read_vision_table("contrast.csv");
    ASSERT_GT(rows.size(), 1200u);
    for (const auto& row : rows) {
        const Rgb t = rgb_of(row, 0);
        const Rgb g = rgb_of(row, 3);
        const contrast::Rgb text{t[0], t[1], t[2]};
        const contrast::Rgb ground{g[0], g[1], g[2]};
        SCOPED_TRACE(row[0] + "," + row[1] + "," + row[2] + " on " + row[3] + "," + row[4] + "," + row[5]);
        EXPECT_NEAR(contrast::ratio(text, ground), std::stod(row[6]), 0.01);
        EXPECT_NEAR(contrast::apca_lc(text, ground), std::stod(row[7]), 0.5);
    }
}

TEST(Vision, NormalVisionAndSeverityZeroChangeNothing)
{
    for (int k = 0; k < vision::deficiency_count; ++k) {
        const vision::Simulation zero(Deficiency(k), 0);
        EXPECT_FALSE(zero.active()) << k;
        std::uint32_t pixels[3] = {0xff123456u, 0x80402010u, 0x00000000u};
        zero.map_pixels(pixels, 3, true);
        EXPECT_EQ(pixels[0], 0xff123456u);
        EXPECT_EQ(pixels[1], 0x80402010u);
    }
    EXPECT_FALSE(vision::Simulation(Deficiency::Normal, 100).active());
    EXPECT_TRUE(vision::Simulation(Deficiency::Protan, 1).active());
    // Out-of-range severities are clamped.
    EXPECT_EQ(vision::matrix(Deficiency::Deutan, 250), vision::matrix(Deficiency::Deutan, 100));
    EXPECT_EQ(vision::matrix(Deficiency::Deutan, -5), vision::matrix(Deficiency::Deutan, 0));
}

// A premultiplied pixel is mapped as the color it covers: half-covered red under protanopia
// becomes half-covered simulated red, and a fully transparent pixel stays as it is.
TEST(Vision, PremultipliedEdgesAreMappedAsTheColorTheyCover)
{
    const vision::Simulation sim(Deficiency::Protan, 100);
    const Rgb red = sim.map({255, 0, 0});
    std::uint32_t pixels[2] = {0x80800000u, 0x00000000u}; // red at alpha 128, premultiplied
    sim.map_pixels(pixels, 2, true);
    EXPECT_EQ(pixels[0] >> 24, 0x80u);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(int((pixels[0] >> (16 - 8 * i)) & 0xff), red[i] * 128 / 255.0, 1.0) << i;
    EXPECT_EQ(pixels[1], 0u);
}

TEST(Vision, ConflictsNameThePairsThatLookAlike)
{
    // A red and a green of equal lightness merge for protan and deutan eyes, not for tritan.
    const std::vector<Rgb> red_green{{200, 60, 50}, {110, 110, 40}, {255, 255, 255}, {0, 0, 0}, {40, 90, 220}};
    std::vector<std::pair<Deficiency, std::pair<int, int>>> found;
    for (const vision::Conflict& c : vision::conflicts(red_green, 0.05))
        found.push_back({c.kind, {c.a, c.b}});
    EXPECT_NE(std::find(found.begin(), found.end(), std::make_pair(Deficiency::Deutan, std::make_pair(0, 1))),
              found.end());
    for (const auto& f : found)
        EXPECT_NE(f.first, Deficiency::Tritan);

    // Black, white and three well-separated colors: no conflict at all.
    const std::vector<Rgb> distinct{{0, 0, 0}, {255, 255, 255}, {230, 159, 0}, {0, 114, 178}, {120, 120, 120}};
    EXPECT_TRUE(vision::conflicts(distinct).empty());

    // Two equal colors conflict under every deficiency, with ΔE 0.
    const std::vector<Rgb> equal{{10, 200, 30}, {10, 200, 30}};
    const auto same = vision::conflicts(equal);
    ASSERT_EQ(same.size(), 4u);
    for (const vision::Conflict& c : same) {
        EXPECT_EQ(c.a, 0);
        EXPECT_EQ(c.b, 1);
        EXPECT_NEAR(c.delta_e, 0.0, 1e-12);
    }
}

TEST(Vision, LevelsUseTheExactRatio)
{
    struct Case
    {
        double ratio;
        bool aa_normal, aa_large, aaa_normal, aaa_large;
    };
    const Case cases[] = {{1.0, false, false, false, false},   {2.999, false, false, false, false},
                          {3.0, false, true, false, false},    {4.499, false, true, false, false},
                          {4.5, true, true, false, true},      {6.999, true, true, false, true},
                          {7.0, true, true, true, true},       {21.0, true, true, true, true}};
    for (const Case& c : cases) {
        const contrast::Levels l = contrast::levels(c.ratio);
        EXPECT_EQ(l.aa_normal, c.aa_normal) << c.ratio;
        EXPECT_EQ(l.aa_large, c.aa_large) << c.ratio;
        EXPECT_EQ(l.aaa_normal, c.aaa_normal) << c.ratio;
        EXPECT_EQ(l.aaa_large, c.aaa_large) << c.ratio;
    }
}
