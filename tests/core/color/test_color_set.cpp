#include "pacore/color/color_set.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "pacore/color/color.h"
#include "pacore/color/okhsv.h"
#include "pacore/error.h"
#include "pacore/color/uniform.h"

namespace {

using Hsvs = std::array<std::array<double, 3>, 5>;

constexpr int kRgb = 0; // hue system flags
constexpr int kRyb = 1;
constexpr int kOkhsv = 2;

// Replaces the random source with a fixed sequence for the life of the object and counts the
// draws; running out of numbers fails the test.
class FixedDraws
{
public:
    explicit FixedDraws(std::vector<double> values)
        : _state(std::make_shared<State>(State{std::move(values), 0}))
    {
        set_uniform_source([state = _state] {
            if (state->next >= state->values.size()) {
                ADD_FAILURE() << "more random draws than expected";
                return 0.0;
            }
            return state->values[state->next++];
        });
    }
    ~FixedDraws() { set_uniform_source({}); }
    FixedDraws(const FixedDraws&) = delete;
    FixedDraws& operator=(const FixedDraws&) = delete;

    std::size_t drawn() const { return _state->next; }

private:
    struct State
    {
        std::vector<double> values;
        std::size_t next;
    };
    std::shared_ptr<State> _state;
};

// A set on the given hue circle whose five colors are the given HSV triples.
ColorSet make_set(const Hsvs& hsvs, int dep_wtp = kRgb, const char* overflow = "cutoff")
{
    ColorSet set({0.0, 360.0}, {0.0, 1.0}, {0.0, 1.0}, overflow, dep_wtp);
    std::array<Color, 5> colors;
    for (int i = 0; i < 5; ++i)
        colors[i] = Color(Triple(hsvs[i]), "hsv");
    set.recover(colors);
    return set;
}

Color hsv_color(double h, double s, double v)
{
    return Color(Triple(h, s, v), "hsv");
}

// Stored values are five-decimal numbers in single precision: compare hues to 1e-4 degrees and
// S and V to the float they were rounded to.
void expect_hsvs(const ColorSet& set, const Hsvs& expected, const std::string& what)
{
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(set[i].h(), expected[i][0], 1e-4) << what << ", color " << i << " hue";
        EXPECT_NEAR(set[i].s(), expected[i][1], 1e-6) << what << ", color " << i << " s";
        EXPECT_NEAR(set[i].v(), expected[i][2], 1e-6) << what << ", color " << i << " v";
    }
}

std::string error_of(const std::function<void()>& action)
{
    try {
        action();
    } catch (const InvalidArgument& e) {
        return e.what();
    }
    return "no error";
}

TEST(ColorSet, InitializeDrawsHueSaturationValuePerColor)
{
    // Fifteen draws: hue, saturation, value for colors 0 to 4.
    const std::vector<double> draws{0.25, 0.5, 0.0, 0.75, 0.1, 0.9, 0.5, 1.0 - 1e-12,
                                    0.5,  0.0, 0.2, 0.4,  0.9, 0.3, 0.6};
    struct Case
    {
        int dep_wtp;
        Hsvs expected;
    };
    // Ranges: hue (0, 360), saturation (0.2, 0.8), value (0.5, 1.0). On the RYB circle the hue
    // is drawn there and converted: RYB 90 is RGB 45, 270 stays 270, 180 is 150, 324 stays.
    const Case cases[] = {
        {kRgb,
         {{{90.0, 0.5, 0.5},
           {270.0, 0.26, 0.95},
           {180.0, 0.8, 0.75},
           {0.0, 0.32, 0.7},
           {324.0, 0.38, 0.8}}}},
        {kRyb,
         {{{45.0, 0.5, 0.5},
           {270.0, 0.26, 0.95},
           {150.0, 0.8, 0.75},
           {0.0, 0.32, 0.7},
           {324.0, 0.38, 0.8}}}},
    };
    for (const auto& c : cases) {
        FixedDraws fixed(draws);
        const ColorSet set({0.0, 360.0}, {0.2, 0.8}, {0.5, 1.0}, "cutoff", c.dep_wtp);
        EXPECT_EQ(fixed.drawn(), 15u);
        expect_hsvs(set, c.expected, "dep_wtp " + std::to_string(c.dep_wtp));
    }
}

TEST(ColorSet, RangesAreCheckedAtConstructionAndShapeCheckedLater)
{
    using R = std::vector<double>;
    struct Case
    {
        R h, s, v;
    };
    const Case bad[] = {
        {{-1.0, 360.0}, {0.0, 1.0}, {0.0, 1.0}},  {{0.0, 361.0}, {0.0, 1.0}, {0.0, 1.0}},
        {{200.0, 100.0}, {0.0, 1.0}, {0.0, 1.0}}, {{0.0, 360.0}, {0.5, 0.4}, {0.0, 1.0}},
        {{0.0, 360.0}, {0.0, 1.0}, {0.0, 1.5}},   {{0.0, 360.0}, {0.0, 1.0}, {-0.1, 1.0}},
        {{0.0}, {0.0, 1.0}, {0.0, 1.0}},          {{0.0, 360.0}, {0.0, 1.0}, {}},
    };
    for (const auto& c : bad)
        EXPECT_THROW(ColorSet(c.h, c.s, c.v), InvalidArgument);

    ColorSet set({0.0, 360.0, 99.0}, {0.0, 1.0}, {0.0, 1.0});
    EXPECT_EQ(set.h_range(), (std::array<double, 2>{0.0, 360.0}));
    EXPECT_EQ(set.get_overflow(), "cutoff");
    EXPECT_EQ(set.dep_wtp, 1);
    EXPECT_EQ(set.synchronization, 0);

    EXPECT_EQ(error_of([&] {
                  set.set_hsv_ranges({10.0}, {0.0, 1.0}, {0.5, 0.5});
              }),
              "expect h, s, v ranges in tuple or list type: [10.0], [0.0, 1.0], [0.5, 0.5].");
    EXPECT_THROW(
        set.set_hsv_ranges({0.0, std::numeric_limits<double>::quiet_NaN()}, {0.0, 1.0}, {0.0, 1.0}),
        InvalidArgument);
    EXPECT_EQ(set.h_range(), (std::array<double, 2>{0.0, 360.0})); // failed calls change nothing

    // Later ranges are stored as given, in any order.
    set.set_hsv_ranges({300.0, 20.0, 7.0}, {0.4, 0.4}, {1.0, 0.0});
    EXPECT_EQ(set.h_range(), (std::array<double, 2>{300.0, 20.0}));
    EXPECT_EQ(set.s_range(), (std::array<double, 2>{0.4, 0.4}));
    EXPECT_EQ(set.v_range(), (std::array<double, 2>{1.0, 0.0}));
}

TEST(ColorSet, OverflowModeIndexingAndText)
{
    ColorSet set = make_set({{{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}}});
    EXPECT_EQ(set.str(), "ColorSet(Color(hec 000000), Color(hec 000000), Color(hec 000000), "
                         "Color(hec 000000), Color(hec 000000))");
    EXPECT_EQ(ColorSet::size(), 5);

    set.set_overflow("Repeat");
    EXPECT_EQ(set.get_overflow(), "repeat");
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(set[i].get_overflow(), "repeat");
    EXPECT_THROW(set.set_overflow("wrap"), InvalidArgument);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(set[i].get_overflow(), "repeat") << "a rejected mode leaves every color alone";

    set[3].set_hec("123456");
    EXPECT_EQ(set[3].hec(), "123456");
    for (int idx : {-1, 5})
        EXPECT_EQ(error_of([&] { set[idx]; }),
                  "expect idx in range 0 ~ 4: " + std::to_string(idx) + ".");
}

TEST(ColorSet, BackupAndRecoverCopyInTheSetsMode)
{
    ColorSet set =
        make_set({{{10, 0.5, 0.5}, {20, 0.5, 0.5}, {30, 0.5, 0.5}, {40, 0.5, 0.5}, {50, 0.5, 0.5}}},
                 kRgb, "return");
    const auto saved = set.backup();
    set.create("triad");
    EXPECT_NEAR(saved[1].h(), 20.0, 1e-4) << "a backup does not follow the set";
    EXPECT_EQ(saved[1].get_overflow(), "return");

    // Colors in another mode come back in the set's mode.
    std::array<Color, 5> foreign;
    for (int i = 0; i < 5; ++i)
        foreign[i] = Color(Triple(100.0 + i, 0.3, 0.6), "hsv", "repeat");
    set.recover(foreign);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(set[i], foreign[i]);
        EXPECT_EQ(set[i].get_overflow(), "return");
    }
    foreign[0].set_h(5.0);
    EXPECT_NEAR(set[0].h(), 100.0, 1e-4) << "recover copies";

    set.recover(saved);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(set[i], saved[i]);

    std::vector<FakeColor> fakes;
    for (int i = 0; i < 5; ++i)
        fakes.emplace_back(Triple(i, 2 * i, 3 * i), Triple(200.0, 0.25, 0.75), "ABCDEF");
    set.recover(fakes);
    EXPECT_EQ(set[4].hec(), "ABCDEF");
    EXPECT_EQ(set[4].rgb(), (Rgb{4, 8, 12})); // the three forms are copied, not converted
    EXPECT_FLOAT_EQ(set[4].s(), 0.25f);
    fakes.pop_back();
    EXPECT_EQ(error_of([&] { set.recover(fakes); }), "expect 5 colors to recover: 4.");
}

// A main color of hue 0 with distinct S and V on every color, to see what a rule leaves alone.
const Hsvs kStart{{{0, 0.9, 0.8}, {10, 0.7, 0.6}, {20, 0.5, 0.4}, {350, 0.3, 0.2}, {40, 0.1, 0.3}}};

TEST(ColorSet, CreateMovesHuesByRuleOnBothCircles)
{
    struct Case
    {
        const char* rule;
        int dep_wtp;
        std::array<double, 4> hues; // of colors 1-4
    };
    const Case cases[] = {
        {"triad", kRgb, {240, 240, 120, 120}},
        {"triad", kRyb, {240, 240, 60, 60}}, // red, blue, yellow
        {"tetrad", kRgb, {270, 180, 90, 180}},
        {"tetrad", kRyb, {270, 150, 45, 150}},
        {"pentad", kRgb, {288, 216, 72, 144}},
        {"pentad", kRyb, {288, 204, 36, 96}},
        // Colors 3 and 1 at 350 and 10: a = 170, divided five times by 1.5 to 22.38683.
        {"analogous", kRgb, {337.61317, 315.22634, 22.38683, 44.77366}},
        // On RYB the difference is 350 - 20 = 330, halved to 165 and divided five times:
        // a = 21.72840; colors at RYB -a, -2a, a, 2a from 0.
        {"analogous", kRyb, {338.27160, 316.54321, 10.86420, 21.72840}},
        {"custom", kRgb, {10, 20, 350, 40}},
    };
    for (const auto& c : cases) {
        ColorSet set = make_set(kStart, c.dep_wtp);
        set.create(c.rule);
        const std::string what = std::string(c.rule) + " on " + (c.dep_wtp ? "RYB" : "RGB");
        Hsvs expected = kStart;
        for (int i = 1; i < 5; ++i)
            expected[i][0] = c.hues[i - 1];
        expect_hsvs(set, expected, what);
    }

    // Whole angles give exact stored hues.
    ColorSet set = make_set(kStart, kRyb);
    set.create("triad");
    EXPECT_EQ(set[1].h(), 240.0f);
    EXPECT_EQ(set[3].h(), 60.0f);
}

TEST(ColorSet, CreateSpreadsSaturationAndValueRandomly)
{
    struct Case
    {
        const char* rule;
        int dep_wtp;
        double s0, v0;
        double opposite_hue;        // of colors 2 and 4
        std::array<double, 4> s, v; // of colors 1-4
    };
    // Draws 0.2, 0.4, 0.6, 0.8. Low S and high V: us = s0 + 0.2 + 0.05, ls = s0 + 0.06,
    // uv = v0 - 0.2 - 0.15, lv = v0 - 0.12; high S and low V the other way round.
    const Case cases[] = {
        {"monochromatic", kRgb, 0.3, 0.8, 0.0, {0.55, 0.55, 0.36, 0.36}, {0.45, 0.68, 0.45, 0.68}},
        {"monochromatic", kRyb, 0.7, 0.2, 0.0, {0.45, 0.45, 0.64, 0.64}, {0.55, 0.32, 0.55, 0.32}},
        {"complementary",
         kRgb,
         0.5,
         0.5,
         180.0,
         {0.25, 0.25, 0.44, 0.44},
         {0.15, 0.38, 0.15, 0.38}},
        {"complementary",
         kRyb,
         0.49999,
         0.0,
         150.0,
         {0.74999, 0.74999, 0.55999, 0.55999},
         {0.35, 0.12, 0.35, 0.12}},
    };
    for (const auto& c : cases) {
        Hsvs start = kStart;
        start[0] = {0.0, c.s0, c.v0};
        ColorSet set = make_set(start, c.dep_wtp);
        FixedDraws fixed({0.2, 0.4, 0.6, 0.8});
        set.create(c.rule);
        EXPECT_EQ(fixed.drawn(), 4u);
        Hsvs expected;
        expected[0] = start[0];
        for (int i = 1; i < 5; ++i)
            expected[i] = {i % 2 == 0 ? c.opposite_hue : 0.0, c.s[i - 1], c.v[i - 1]};
        expect_hsvs(set, expected, c.rule);
    }
}

TEST(ColorSet, CreateShadesAndUnknownRules)
{
    ColorSet set = make_set(kStart);
    set.set_overflow("repeat");
    set.create("shades");
    expect_hsvs(set,
                {{{0, 0.9, 0.8}, {0, 0.9, 0.15}, {0, 0.9, 0.4}, {0, 0.9, 0.65}, {0, 0.9, 0.9}}},
                "shades");

    for (const char* rule : {"Triad", "square", ""})
        EXPECT_EQ(error_of([&] { set.create(rule); }),
                  std::string("expect harmony rule in list 'analogous', 'monochromatic', etc.: ") +
                      rule + ".");
}

struct ModifyCase
{
    const char* what;
    const char* rule;
    int dep_wtp;
    int idx;
    std::array<double, 3> edit;
    Hsvs expected;
};

// Hues 0, 330, 300, 30, 60 on the RGB circle with distinct S and V.
const Hsvs kFan{{{0, 0.5, 0.5}, {330, 0.4, 0.6}, {300, 0.3, 0.7}, {30, 0.6, 0.4}, {60, 0.7, 0.3}}};

TEST(ColorSet, ModifyByRule)
{
    const ModifyCase cases[] = {
        {"analogous, main color rotates the set",
         "analogous",
         kRgb,
         0,
         {20, 0.6, 0.4},
         {{{20, 0.6, 0.4}, {350, 0.5, 0.5}, {320, 0.4, 0.6}, {50, 0.7, 0.3}, {80, 0.8, 0.2}}}},
        {"analogous, edge color: a = 60 halved",
         "analogous",
         kRgb,
         2,
         {300, 0.9, 0.9},
         {{{0, 0.5, 0.5}, {330, 0.4, 0.6}, {300, 0.9, 0.9}, {30, 0.6, 0.4}, {60, 0.7, 0.3}}}},
        {"analogous, edge color across the wrap",
         "analogous",
         kRgb,
         4,
         {280, 0.9, 0.9},
         {{{0, 0.5, 0.5}, {40, 0.4, 0.6}, {80, 0.3, 0.7}, {320, 0.6, 0.4}, {280, 0.9, 0.9}}}},
        {"analogous, inner color 1",
         "analogous",
         kRgb,
         1,
         {340, 0.1, 0.2},
         {{{0, 0.5, 0.5}, {340, 0.1, 0.2}, {320, 0.3, 0.7}, {20, 0.6, 0.4}, {40, 0.7, 0.3}}}},
        {"analogous, inner color 3",
         "analogous",
         kRgb,
         3,
         {45, 0.1, 0.2},
         {{{0, 0.5, 0.5}, {315, 0.4, 0.6}, {270, 0.3, 0.7}, {45, 0.1, 0.2}, {90, 0.7, 0.3}}}},
        {"monochromatic",
         "monochromatic",
         kRgb,
         3,
         {200, 0.1, 0.2},
         {{{200, 0.5, 0.5}, {200, 0.4, 0.6}, {200, 0.3, 0.7}, {200, 0.1, 0.2}, {200, 0.7, 0.3}}}},
        {"triad, other color turns all hues",
         "triad",
         kRgb,
         1,
         {320, 0.1, 0.2},
         {{{350, 0.5, 0.5}, {320, 0.1, 0.2}, {290, 0.3, 0.7}, {20, 0.6, 0.4}, {50, 0.7, 0.3}}}},
        {"pentad, main color rotates",
         "pentad",
         kRgb,
         0,
         {350, 0.4, 0.6},
         {{{350, 0.4, 0.6}, {320, 0.3, 0.7}, {290, 0.2, 0.8}, {20, 0.5, 0.5}, {50, 0.6, 0.4}}}},
        {"complementary on RYB",
         "complementary",
         kRyb,
         4,
         {90, 0.1, 0.2},
         // Color 4 moves from RYB 120 to RYB 140: every hue turns by RYB 20 (RGB 0 to 10,
         // 30 to 40; hues from 240 on are the same on both circles).
         {{{10, 0.5, 0.5}, {350, 0.4, 0.6}, {320, 0.3, 0.7}, {40, 0.6, 0.4}, {90, 0.1, 0.2}}}},
        {"tetrad, color 2 moves colors 0, 2, 4",
         "tetrad",
         kRgb,
         2,
         {310, 0.1, 0.2},
         {{{10, 0.5, 0.5}, {330, 0.4, 0.6}, {310, 0.1, 0.2}, {30, 0.6, 0.4}, {70, 0.7, 0.3}}}},
        {"tetrad, color 3 moves colors 1, 3",
         "tetrad",
         kRgb,
         3,
         {50, 0.1, 0.2},
         {{{0, 0.5, 0.5}, {350, 0.4, 0.6}, {300, 0.3, 0.7}, {50, 0.1, 0.2}, {60, 0.7, 0.3}}}},
        {"shades take hue and saturation",
         "shades",
         kRgb,
         1,
         {100, 0.2, 0.9},
         {{{100, 0.2, 0.5}, {100, 0.2, 0.9}, {100, 0.2, 0.7}, {100, 0.2, 0.4}, {100, 0.2, 0.3}}}},
        {"custom changes only the edited color",
         "custom",
         kRgb,
         2,
         {123.45678, 0.25, 0.75},
         {{{0, 0.5, 0.5},
           {330, 0.4, 0.6},
           {123.45678, 0.25, 0.75},
           {30, 0.6, 0.4},
           {60, 0.7, 0.3}}}},
    };
    for (const auto& c : cases) {
        ColorSet set = make_set(kFan, c.dep_wtp);
        const Color edit = hsv_color(c.edit[0], c.edit[1], c.edit[2]);
        set.synchronization = 3; // ignored: do_sync is false
        set.modify(c.rule, c.idx, edit, false);
        expect_hsvs(set, c.expected, c.what);
        if (std::string(c.rule) != "custom") {
            EXPECT_EQ(set[c.idx], edit) << c.what << ": the edited color takes its place";
        }
    }
}

TEST(ColorSet, TetradOnRybKeepsOppositeColorsOpposite)
{
    ColorSet set = make_set(kFan, kRyb);
    set.create("tetrad");
    set.modify("tetrad", 2, hsv_color(200, 0.5, 0.5));
    const auto ryb = [&](int i) { return Color::sys_rgb2ryb(set[i].h()); };
    const double turned = std::fmod(ryb(2) - ryb(0) + 360.0, 360.0);
    EXPECT_NEAR(turned, 180.0, 1e-3);
    EXPECT_NEAR(std::fmod(ryb(4) - ryb(0) + 360.0, 360.0), 180.0, 1e-3);
    EXPECT_NEAR(std::fmod(ryb(3) - ryb(1) + 360.0, 360.0), 180.0, 1e-3);
}

TEST(ColorSet, ModifyBySynchronization)
{
    // Every case edits with the "triad" rule, which synchronization overrides. The edited color's
    // hue change d turns the set; an edit at hue h_idx + 20 gives d = 20.
    struct Case
    {
        const char* what;
        int mode;
        int idx;
        std::array<double, 3> edit;
        Hsvs expected;
    };
    const Case cases[] = {
        {"H Locked moves S and V only",
         1,
         1,
         {100, 0.5, 0.5},
         {{{0, 0.6, 0.4}, {330, 0.5, 0.5}, {300, 0.4, 0.6}, {30, 0.7, 0.3}, {60, 0.8, 0.2}}}},
        {"S Locked ignores S and V",
         2,
         1,
         {350, 0.9, 0.1},
         {{{20, 0.5, 0.5}, {350, 0.4, 0.6}, {320, 0.3, 0.7}, {50, 0.6, 0.4}, {80, 0.7, 0.3}}}},
        {"S Locked, S only: unchanged", 2, 3, {30, 0.1, 0.4}, kFan},
        {"Equidistant",
         3,
         3,
         {50, 0.5, 0.5},
         {{{20, 0.4, 0.6}, {350, 0.3, 0.7}, {320, 0.2, 0.8}, {50, 0.5, 0.5}, {80, 0.6, 0.4}}}},
        {"Equal",
         4,
         2,
         {320, 0.25, 0.75},
         {{{20, 0.25, 0.75},
           {350, 0.25, 0.75},
           {320, 0.25, 0.75},
           {50, 0.25, 0.75},
           {80, 0.25, 0.75}}}},
        // Gradual from colors S 0.5 | 0.4 0.3 | 0.6 0.7 and V 0.5 | 0.6 0.7 | 0.4 0.3.
        {"Gradual, inner color 1",
         5,
         1,
         {330, 0.45, 0.8},
         {{{0, 0.5, 0.5}, {330, 0.45, 0.8}, {300, 0.4, 1.0}, {30, 0.6, 0.4}, {60, 0.7, 0.3}}}},
        {"Gradual, inner color 3",
         5,
         3,
         {30, 0.7, 0.2},
         {{{0, 0.5, 0.5}, {330, 0.4, 0.6}, {300, 0.3, 0.7}, {30, 0.7, 0.2}, {60, 0.9, 0.0}}}},
        {"Gradual, edge color 2",
         5,
         2,
         {300, 0.1, 0.9},
         {{{0, 0.5, 0.5}, {330, 0.3, 0.7}, {300, 0.1, 0.9}, {30, 0.6, 0.4}, {60, 0.7, 0.3}}}},
        {"Gradual, edge color 4",
         5,
         4,
         {80, 0.9, 0.1},
         {{{20, 0.5, 0.5}, {350, 0.4, 0.6}, {320, 0.3, 0.7}, {50, 0.7, 0.3}, {80, 0.9, 0.1}}}},
        {"Gradual, main color",
         5,
         0,
         {0, 0.7, 0.1},
         {{{0, 0.7, 0.1}, {330, 0.5, 0.4}, {300, 0.3, 0.7}, {30, 0.7, 0.2}, {60, 0.7, 0.3}}}},
        {"Symmetrical, left side",
         6,
         1,
         {330, 0.2, 0.9},
         {{{0, 0.5, 0.5}, {330, 0.2, 0.9}, {300, 0.3, 0.7}, {30, 0.2, 0.9}, {60, 0.3, 0.7}}}},
        {"Symmetrical, right side",
         6,
         4,
         {60, 0.1, 0.2},
         {{{0, 0.5, 0.5}, {330, 0.6, 0.4}, {300, 0.1, 0.2}, {30, 0.6, 0.4}, {60, 0.1, 0.2}}}},
        {"Symmetrical, main color averages",
         6,
         0,
         {10, 0.9, 0.9},
         {{{10, 0.9, 0.9}, {340, 0.5, 0.5}, {310, 0.5, 0.5}, {40, 0.5, 0.5}, {70, 0.5, 0.5}}}},
    };
    for (const auto& c : cases) {
        ColorSet set = make_set(kFan, kRgb);
        set.synchronization = c.mode;
        set.modify("triad", c.idx, hsv_color(c.edit[0], c.edit[1], c.edit[2]));
        expect_hsvs(set, c.expected, c.what);
    }
}

TEST(ColorSet, SynchronizedEditKeepsTheSetsOwnColor)
{
    // The edited object is not put in place: color 1 follows through the rotation and keeps the
    // set's overflow mode.
    ColorSet set = make_set(kFan, kRyb, "return");
    set.synchronization = 2;
    const Color edit(Triple(345.0, 1.0, 1.0), "hsv", "cutoff");
    set.modify("custom", 1, edit);
    EXPECT_NEAR(set[1].h(), 345.0, 1e-3);
    EXPECT_FLOAT_EQ(set[1].s(), 0.4f);
    EXPECT_EQ(set[1].get_overflow(), "return");
}

TEST(ColorSet, RepeatModeFoldsValueWhenSaturationOverflows)
{
    // Colors 1-4 have V exactly 1.0; the main color's edit raises S by 0.2, which overflows
    // color 1 (S 0.9): with "repeat" both its S and V wrap (V 1.0 becomes 0.0) before the zero V
    // step is added.
    const Hsvs start{
        {{0, 0.5, 0.5}, {330, 0.9, 1.0}, {300, 0.3, 1.0}, {30, 0.6, 1.0}, {60, 0.7, 1.0}}};
    ColorSet set = make_set(start, kRgb, "repeat");
    set.modify("analogous", 0, hsv_color(0, 0.7, 0.5));
    EXPECT_NEAR(set[1].s(), 0.1, 1e-6);
    EXPECT_EQ(set[1].v(), 0.0f);
    EXPECT_NEAR(set[2].s(), 0.5, 1e-6);
    EXPECT_EQ(set[2].v(), 1.0f);
}

TEST(ColorSet, ModifyRejectsUnknownRulesIndicesAndModes)
{
    ColorSet set = make_set(kFan);
    const Color edit = hsv_color(10, 0.5, 0.5);
    EXPECT_EQ(error_of([&] { set.modify("Analogous", 1, edit); }),
              "unexpect harmony rule name for modify: Analogous.");
    for (const char* rule : {"custom", "triad"}) {
        EXPECT_EQ(error_of([&] { set.modify(rule, 5, edit); }), "expect idx in range 0 ~ 4: 5.");
        EXPECT_EQ(error_of([&] { set.modify(rule, -1, edit); }), "expect idx in range 0 ~ 4: -1.");
    }
    for (int mode : {7, -1}) {
        set.synchronization = mode;
        EXPECT_EQ(error_of([&] { set.modify("triad", 1, edit); }),
                  "unexpect synchronization code for special rule: " + std::to_string(mode) + ".");
        EXPECT_NO_THROW(set.modify("triad", 1, edit, false));
    }
    expect_hsvs(
        set, {{{40, 0.5, 0.5}, {10, 0.5, 0.5}, {340, 0.3, 0.7}, {70, 0.6, 0.4}, {100, 0.7, 0.3}}},
        "only the unsynchronized edits took effect");
}

TEST(ColorSet, DragRestoresTheStartBeforeEachMove)
{
    // The wheel's pattern: backup on press, then recover + modify on every move. The result of
    // the last move must not depend on the moves before it.
    ColorSet dragged = make_set(kFan);
    const auto start = dragged.backup();
    for (double h : {10.0, 40.0, 75.0, 120.0}) {
        dragged.recover(start);
        dragged.modify("pentad", 3, hsv_color(h, 0.6, 0.4));
    }
    ColorSet direct = make_set(kFan);
    direct.modify("pentad", 3, hsv_color(120.0, 0.6, 0.4));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(dragged[i], direct[i]) << i;
}

// ---- The OKHSV circle. ----

// A color's OKHSV as the rule engine sees it, from the stored HSV.
Okhsv okhsv_of(const Color& color)
{
    return hsv_to_okhsv(Triple(color.hsv()));
}

// The signed difference of two hues in degrees, in [-180, 180).
double hue_step(double to, double from)
{
    double d = std::fmod(to - from + 540.0, 360.0) - 180.0;
    return d;
}

// The OKLab hue angle of the color the user sees (its 8-bit RGB).
double oklab_hue(const Color& color)
{
    const Rgb& rgb = color.rgb();
    const Oklab lab = srgb_to_oklab({rgb[0] / 255.0, rgb[1] / 255.0, rgb[2] / 255.0});
    return std::atan2(lab[2], lab[1]) * 180.0 / 3.14159265358979323846;
}

// Every rule's creation puts the hues at the rule's angles on the OKHSV circle and keeps the main
// color's OKHSV S and V where the rule keeps S and V.
TEST(ColorSet, CreateOnOkhsvCirclePutsHuesAtTheRulesAngles)
{
    struct Case
    {
        const char* rule;
        std::array<double, 5> offsets; // OKHSV hue of color i minus that of color 0
        bool keeps_s_v;
    };
    const std::vector<Case> cases{
        {"triad", {0, -120, -120, 120, 120}, true},
        {"tetrad", {0, -90, -180, 90, 180}, true},
        {"pentad", {0, -72, -144, 72, 144}, true},
        {"complementary", {0, 0, 180, 0, 180}, false},
        {"monochromatic", {0, 0, 0, 0, 0}, false},
        // Colors 3 and 1 start 40 OKHSV degrees apart: a = 20.
        {"analogous", {0, -20, -40, 20, 40}, true},
    };
    // Each set draws 15 numbers when made and the spreading rules 4 more.
    FixedDraws draws(std::vector<double>(19 * cases.size(), 0.5));
    for (const Case& c : cases) {
        ColorSet set({0.0, 360.0}, {0.0, 1.0}, {0.0, 1.0}, "cutoff", kOkhsv);
        const Okhsv main{25.0, 0.7, 0.8};
        std::array<Color, 5> colors;
        for (int i = 0; i < 5; ++i)
            colors[i] = Color(okhsv_to_hsv({main[0] + (i == 3 ? 20 : i == 1 ? -20 : 0), 0.7, 0.8}),
                              "hsv");
        set.recover(colors);
        set.create(c.rule);
        const Okhsv ok0 = okhsv_of(set[0]);
        for (int i = 1; i < 5; ++i) {
            const Okhsv ok = okhsv_of(set[i]);
            EXPECT_NEAR(hue_step(ok[0], ok0[0] + c.offsets[i]), 0.0, 1e-3)
                << c.rule << ", color " << i;
            if (c.keeps_s_v) {
                EXPECT_NEAR(ok[1], ok0[1], 1e-4) << c.rule << ", color " << i;
                EXPECT_NEAR(ok[2], ok0[2], 1e-4) << c.rule << ", color " << i;
            }
        }
    }
}

// Edits on the OKHSV circle: moving color 1 of a triad turns the whole set by the same OKHSV
// angle; "Equal" gives every color the edited OKHSV S and V; shades set OKHSV V.
TEST(ColorSet, EditsOnOkhsvCircleUseOkhsvHueSaturationAndValue)
{
    ColorSet set({0.0, 360.0}, {0.0, 1.0}, {0.0, 1.0}, "cutoff", kOkhsv);
    set[0].set_hsv(okhsv_to_hsv({200.0, 0.6, 0.7}));
    set.create("triad");
    std::array<double, 5> before{};
    for (int i = 0; i < 5; ++i)
        before[i] = okhsv_of(set[i])[0];
    const Okhsv one = okhsv_of(set[1]);
    set.modify("triad", 1, Color(okhsv_to_hsv({one[0] + 30.0, one[1], one[2]}), "hsv"));
    // The colors are random and kept in HSV: the way back through the OKHSV cusp search moves
    // a hue by up to about a tenth of a degree, while a step in HSV hue would be off by degrees.
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(hue_step(okhsv_of(set[i])[0], before[i]), 30.0, 0.5) << i;

    set.synchronization = 4; // Equal
    set.modify("triad", 2, Color(okhsv_to_hsv({okhsv_of(set[2])[0], 0.3, 0.5}), "hsv"));
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(okhsv_of(set[i])[1], 0.3, 1e-4) << i;
        EXPECT_NEAR(okhsv_of(set[i])[2], 0.5, 1e-4) << i;
    }

    set.synchronization = 0;
    set.create("shades");
    const std::array<double, 5> values{0.5, 0.15, 0.4, 0.65, 0.9};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(okhsv_of(set[i])[2], values[i], 1e-4) << i;
}

// The point of the circle: a triad on the OKHSV circle is evenly spread in the perceptual (OKLab)
// hue of the colors shown, within rounding to 8 bits; on the RGB circle it is not.
TEST(ColorSet, TriadOnOkhsvCircleIsEvenInPerceivedHue)
{
    const auto worst_gap_error = [](int system) {
        double worst = 0.0;
        for (double h0 = 0.0; h0 < 360.0; h0 += 15.0) {
            ColorSet set({0.0, 360.0}, {0.0, 1.0}, {0.0, 1.0}, "cutoff", system);
            // Five colors of one S and V (triad keeps each color's own S and V).
            for (int i = 0; i < 5; ++i)
                set[i].set_hsv(system == kOkhsv ? okhsv_to_hsv({h0, 0.8, 0.9})
                                                : Triple{h0, 0.8, 0.9});
            set.create("triad");
            const double h = oklab_hue(set[0]);
            worst = std::max({worst, std::fabs(hue_step(oklab_hue(set[3]), h) - 120.0),
                              std::fabs(hue_step(oklab_hue(set[1]), h) + 120.0)});
        }
        return worst;
    };
    EXPECT_LT(worst_gap_error(kOkhsv), 1.5);
    EXPECT_GT(worst_gap_error(kRgb), 20.0);
}

// Changing the circle never changes a color by itself.
TEST(ColorSet, SwitchingHueSystemKeepsTheColors)
{
    ColorSet set = make_set(kFan);
    const auto before = set.backup();
    for (int system : {kOkhsv, kRyb, kRgb, kOkhsv}) {
        set.set_color_system(system);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(set[i], before[i]) << system << ", " << i;
    }
}

} // namespace
