/*
 * Tests the colour-grid module in four parts. The normalisers turn arbitrary JSON into GridValues,
 * locations with assistant records, and GridList, falling back to defaults on malformed input. The
 * JSON writers must read back equal through those normalisers. gen_assit_color and gen_assit_args
 * must invert each other. gen_color_grid blends five main colours placed at grid locations, plus
 * optional assistant points, into a col by col RGB array, or lays out a fixed colour list instead.
 * The helpers below only build inputs and read cells.
 */
#include "pacore/color/grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Json = nlohmann::ordered_json;

// The overflow mode decides what happens when an assistant offset leaves the range. The
// AssistantColor cases expect cutoff to clamp, return to fold back and repeat to wrap.
Color hsv(double h, double s, double v, const char* overflow = "cutoff")
{
    return Color(Triple(h, s, v), "hsv", overflow);
}

Color rgb(int r, int g, int b)
{
    return Color(Triple(r, g, b), "rgb");
}

// at takes row, column and then channel.
Rgb cell(const RgbArray& grid, int row, int column)
{
    return {grid.at(row, column, 0), grid.at(row, column, 1), grid.at(row, column, 2)};
}

// Red at location 0 and blue at the other four locations, so every gradient cell should be a
// red-blue blend with green 0. The plain mean of the five colours is 51, 0, 204.
const std::array<Color, 5> kRedAndBlue{rgb(255, 0, 0), rgb(0, 0, 255), rgb(0, 0, 255),
                                       rgb(0, 0, 255), rgb(0, 0, 255)};

// Passing nullptr for the list selects the gradient. Default locations and no assistant points are
// used unless the caller supplies them.
RgbArray grid_of(const std::array<Color, 5>& colors, const GridValues& values,
                 const GridAssitLocs& assitlocs = {},
                 const GridLocations& locations = default_grid_locations())
{
    return gen_color_grid(colors, locations, assitlocs, nullptr, values);
}

// ---- Normalisers ----

TEST(NormGridValues, TakesKnownKeysOfTheRightType)
{
    struct Case
    {
        Json input;
        GridValues expected;
    };
    // d holds the defaults. Each case changes, through with, only the fields it expects to differ
    // from them.
    const GridValues d;
    auto with = [&d](auto change) {
        GridValues v = d;
        change(v);
        return v;
    };
    // col is expected to be truncated and clamped to 1..51: 70 gives 51, 9.7 gives 9, -4 gives 1
    // and infinity gives 51, while NaN keeps the default. In ctp, repeats and x are dropped and
    // the letters are reordered (v, h gives hv; b, r gives rb), an h among r and b is dropped, and
    // an empty list, a non-string item or a non-list keeps the default.
    const Case cases[] = {
        {Json::parse(R"({"col": 70, "ctp": ["v", "x", "h"], "rev_grid": 1})"),
         with([](GridValues& v) {
             v.col = 51;
             v.ctp = "hv";
             v.rev_grid = true;
         })},
        {Json::parse(R"({"col": 0.5})"), with([](GridValues& v) { v.col = 1; })},
        {Json::parse(R"({"col": 9.7})"), with([](GridValues& v) { v.col = 9; })},
        {Json::parse(R"({"col": -4})"), with([](GridValues& v) { v.col = 1; })},
        {Json::object({{"col", std::numeric_limits<double>::infinity()}}),
         with([](GridValues& v) { v.col = 51; })},
        {Json::object({{"col", std::numeric_limits<double>::quiet_NaN()}}), d},
        {Json::parse(R"({"ctp": ["b", "h", "r", "r"]})"),
         with([](GridValues& v) { v.ctp = "rb"; })},
        {Json::parse(R"({"ctp": ["s"]})"), with([](GridValues& v) { v.ctp = "s"; })},
        {Json::parse(R"({"ctp": ["x", 1]})"), d},
        {Json::parse(R"({"ctp": []})"), d},
        {Json::parse(R"({"ctp": "g"})"), d},
        {Json::parse(R"({"sum_factor": 7, "dim_factor": -1, "assist_factor": 2})"),
         with([](GridValues& v) {
             // sum_factor is expected to be capped at 5, and dim_factor and assist_factor to be
             // kept within 0..1.
             v.sum_factor = 5.0;
             v.dim_factor = 0.0;
             v.assist_factor = 1.0;
         })},
        {Json::parse(R"({"sum_factor": 2.5, "dim_factor": 0.3, "assist_factor": 0})"),
         with([](GridValues& v) {
             v.sum_factor = 2.5;
             v.dim_factor = 0.3;
             v.assist_factor = 0.0;
         })},
        // Wrong types keep their defaults; unknown keys are dropped.
        {Json::parse(R"({"col": "20", "sum_factor": true, "dim_factor": null,
                         "rev_grid": "yes", "extra": 3})"),
         d},
        {Json::parse(R"({"rev_grid": true})"), with([](GridValues& v) { v.rev_grid = true; })},
        {Json::parse(R"({"rev_grid": 0.0})"), d},
        {Json::array({9, "rgb"}), d},
        {Json("col"), d},
        {Json(), d},
    };
    for (const auto& c : cases)
        EXPECT_EQ(norm_grid_values(c.input), c.expected) << c.input.dump();
}

TEST(NormGridLocations, LocationsAreFivePairsOfNumbers)
{
    // Color 0 carries one assistant record so that the second result shows whether records survive
    // next to the locations.
    const GridAssitLocs one_record{{{{0.1, 0.2, 0.0, 0.0, 0.1, true}}, {}, {}, {}, {}}};
    const Json records = grid_assitlocs_json(one_record);
    struct Case
    {
        Json locations;
        bool valid;
        GridLocations expected;
    };
    // Coordinates are clamped to 0..1, with true and false read as 1 and 0: -3, 7 gives 0, 1 and
    // 1e300 gives 1. Exactly five pairs of finite numbers are needed, otherwise the whole input is
    // rejected.
    const Case cases[] = {
        {Json::parse("[[0.1, 0.2], [1, 0], [true, false], [-3, 7], [0.5, 1e300]]"),
         true,
         {GridPoint{0.1, 0.2}, GridPoint{1, 0}, GridPoint{1, 0}, GridPoint{0, 1},
          GridPoint{0.5, 1}}},
        {Json::parse("[[0.1, 0.2], [1, 0], [0, 0], [0, 0]]"), false, {}},
        {Json::parse("[[0.1, 0.2], [1, 0], [0, 0], [0, 0], [0, 0], [0, 0]]"), false, {}},
        {Json::parse("[[0.1, 0.2], [1, 0], [0, 0], [0, 0], [0, 0, 0]]"), false, {}},
        {Json::parse("[[0.1, 0.2], [1, 0], [0, 0], [0, 0], [0, \"1\"]]"), false, {}},
        {Json::parse("[[0.1, 0.2], [1, 0], [0, 0], [0, 0], {\"x\": 0, \"y\": 0}]"), false, {}},
        {Json::array({Json::array({std::numeric_limits<double>::quiet_NaN(), 0}),
                      {0, 0},
                      {0, 0},
                      {0, 0},
                      {0, 0}}),
         false,
         {}},
        {Json::parse("{\"a\": 1}"), false, {}},
        {Json(), false, {}},
    };
    for (const auto& c : cases) {
        const auto [locations, assitlocs] = norm_grid_locations(c.locations, records);
        // Any invalid input gives the default locations, never a partly read set.
        EXPECT_EQ(locations, c.valid ? c.expected : default_grid_locations()) << c.locations.dump();
        // Default locations always come without assistant points.
        EXPECT_EQ(assitlocs, c.valid ? one_record : GridAssitLocs{}) << c.locations.dump();
    }
}

TEST(NormGridLocations, AssistantRecords)
{
    // The locations are valid, so only the records decide each outcome.
    const Json locations = grid_locations_json(default_grid_locations());
    struct Case
    {
        const char* records; // the records of color 2; colors 0, 1, 3, 4 have none
        bool valid;
        std::vector<AssistRecord> expected;
    };
    // The short form dx, dy, letter, amount sets one component and marks the record relative. dx
    // and dy clamp to -1..1, while h, s and v stay unclamped (400, -2, 7). The flag is read by
    // truthiness: 0 and an empty list give false, "x" gives true. A bool is accepted as a number
    // but a numeric string is not. An upper-case letter, a wrong length, null or an object rejects
    // the record.
    const Case cases[] = {
        {R"([[0.1, -2, "s", 0.2]])", true, {{0.1, -1.0, 0.0, 0.2, 0.0, true}}},
        {R"([[0, 0, "h", 30], [0, 0, "v", -0.5]])",
         true,
         {{0, 0, 30, 0, 0, true}, {0, 0, 0, 0, -0.5, true}}},
        {R"([[0.5, 3, 400, -2, 7, false]])", true, {{0.5, 1.0, 400, -2, 7, false}}},
        {R"([[0, 0, 1, 2, 3, 0], [0, 0, 1, 2, 3, "x"], [0, 0, true, 0, 0, []]])",
         true,
         {{0, 0, 1, 2, 3, false}, {0, 0, 1, 2, 3, true}, {0, 0, 1, 0, 0, false}}},
        {R"([])", true, {}},
        {R"([[0, 0, "H", 30]])", false, {}},
        {R"([[0, 0, "h", "30"]])", false, {}},
        {R"([[0, 0, 1, 2, 3]])", false, {}},
        {R"([[0, 0, 1, 2, 3, true, 1]])", false, {}},
        {R"([[0, 0, "1", 2, 3, true]])", false, {}},
        {R"([[0, null, 1, 2, 3, true]])", false, {}},
        {R"([{"dx": 0}])", false, {}},
        {R"("none")", false, {}},
    };
    // The cases expect color 0's valid record to be lost as well whenever any record of color 2 is
    // invalid, so one bad record empties every colour.
    const GridAssitLocs color0{{{{0.3, 0.3, 10, 0, 0, true}}, {}, {}, {}, {}}};
    for (const auto& c : cases) {
        Json assitlocs = grid_assitlocs_json(color0);
        assitlocs[2] = Json::parse(c.records);
        GridAssitLocs expected{};
        if (c.valid) {
            expected = color0;
            expected[2] = c.expected;
        }
        EXPECT_EQ(norm_grid_locations(locations, assitlocs).second, expected) << c.records;
    }
    // A hue that is not finite gives no color.
    Json infinite = grid_assitlocs_json(color0);
    infinite[2] =
        Json::array({Json::array({0, 0, std::numeric_limits<double>::infinity(), 0, 0, true})});
    EXPECT_EQ(norm_grid_locations(locations, infinite).second, GridAssitLocs{});
    // Anything but five sequences is invalid as a whole.
    for (const char* text : {"[[], [], [], []]", "[[], [], [], [], [], []]", "{}", "null"})
        EXPECT_EQ(norm_grid_locations(locations, Json::parse(text)).second, GridAssitLocs{});
}

TEST(NormGridList, ColorsAndNames)
{
    struct Case
    {
        const char* input;
        GridList expected;
    };
    // Colours come out as upper-case six-digit hex. "#rrggbb" and "(r, g, b)" are read, and an
    // unreadable entry becomes FFFFFF with its name emptied. A bare list of colours is accepted.
    // Each name is trimmed to its first line, a number becomes its text, missing names are padded
    // with empty strings and a non-list names entry is ignored. An empty colour list or a non-list
    // gives an empty GridList.
    const Case cases[] = {
        {R"([["ff0000", "no color", "00ff00"], ["Red", "Nothing", "Green"]])",
         {{"FF0000", "FFFFFF", "00FF00"}, {"Red", "", "Green"}}},
        {R"([["ff0000", "00ff00"]])", {{"FF0000", "00FF00"}, {"", ""}}},
        {R"([["ff0000", "00ff00"], "names"])", {{"FF0000", "00FF00"}, {"", ""}}},
        {R"j(["#0000ff", "(255, 128, 0)"])j", {{"0000FF", "FF8000"}, {"", ""}}},
        {R"([["ff0000", "00ff00", "0000ff"], ["\n \t Deep red \r\nsecond", "  \u000b ", 12]])",
         {{"FF0000", "00FF00", "0000FF"}, {"Deep red", "", "12"}}},
        {R"([["ff0000", "00ff00"], ["Gr\u00fcn"]])", {{"FF0000", "00FF00"}, {"Gr\xc3\xbcn", ""}}},
        {R"([[], ["a"]])", {}},
        {R"([])", {}},
        {R"({"colors": ["ff0000"]})", {}},
        {R"("ff0000")", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(norm_grid_list(Json::parse(c.input)), c.expected) << c.input;
}

TEST(GridJson, WrittenFormsReadBackEqual)
{
    GridLocations locations = default_grid_locations();
    // A corner point at both ends of the clamped range must still read back unchanged.
    locations[3] = {0.0, 1.0};
    const GridAssitLocs assitlocs{
        {{}, {{-0.25, 0.5, -30.5, 0.1, -0.2, true}, {1, -1, 200, 0.5, 0.5, false}}, {}, {}, {}}};
    const GridList list{{"FF0000", "00FF00"}, {"Red", ""}};
    GridValues values;
    values.col = 17;
    values.ctp = "hv";
    values.sum_factor = 2.5;
    values.rev_grid = true;

    EXPECT_EQ(norm_grid_locations(grid_locations_json(locations), grid_assitlocs_json(assitlocs)),
              std::make_pair(locations, assitlocs));
    EXPECT_EQ(norm_grid_list(grid_list_json(list)), list);
    EXPECT_EQ(norm_grid_values(grid_values_json(values)), values);
    // The dump comparison relies on Json being ordered_json, which keeps the keys in the order
    // they were written.
    EXPECT_EQ(grid_values_json(GridValues{}).dump(),
              R"({"col":9,"ctp":["r","g","b"],"sum_factor":1.0,"dim_factor":1.0,)"
              R"("assist_factor":0.4,"rev_grid":false})");
}

// ---- Assistant colors ----

TEST(AssistantColor, RelativeAndAbsolute)
{
    struct Case
    {
        Color main;
        std::array<double, 3> args;
        bool relativity;
        Hsv expected;
    };
    // Relative arguments are added to the main HSV with the hue wrapped: 350 + 30 gives 20 and 10
    // - 30 gives 340. Absolute arguments replace it, with 400 wrapping to 40. S at 0.9 + 0.3 = 1.2
    // becomes 1.0 under cutoff, 0.8 under return and 0.2 under repeat, and V at 0.5 + 0.5 = 1.0
    // wraps to 0.0 under repeat.
    const Case cases[] = {
        {hsv(350, 0.5, 0.5), {30, -0.1, 0}, true, {20.0f, 0.4f, 0.5f}},
        {hsv(10, 0.5, 0.5), {-30, 0, 0}, true, {340.0f, 0.5f, 0.5f}},
        {hsv(350, 0.5, 0.5), {120, 0.25, 0.75}, false, {120.0f, 0.25f, 0.75f}},
        {hsv(100, 0.9, 0.5), {0, 0.3, 0}, true, {100.0f, 1.0f, 0.5f}},             // cutoff
        {hsv(100, 0.9, 0.5, "return"), {0, 0.3, 0}, true, {100.0f, 0.8f, 0.5f}},   // folds back
        {hsv(100, 0.9, 0.5, "repeat"), {0, 0.3, 0}, true, {100.0f, 0.2f, 0.5f}},   // wraps
        {hsv(100, 0.5, 0.5, "repeat"), {0, 0.6, 0.5}, true, {100.0f, 0.1f, 0.0f}}, // V = 1 wraps
        {hsv(100, 0.5, 0.5, "repeat"), {400, 1.2, 0.3}, false, {40.0f, 0.2f, 0.3f}},
    };
    for (const auto& c : cases) {
        const Color assist = gen_assit_color(c.main, c.args[0], c.args[1], c.args[2], c.relativity);
        EXPECT_EQ(assist.hsv(), c.expected) << c.main << " " << c.args[0];
        EXPECT_EQ(assist.get_overflow(), c.main.get_overflow());

        // The stored arguments give the same assistant color back.
        const auto args = gen_assit_args(c.main, assist, c.relativity);
        // The round trip must hold even where overflow made the stored HSV differ from main plus
        // arguments.
        EXPECT_EQ(gen_assit_color(c.main, args[0], args[1], args[2], c.relativity), assist);
    }

    const auto args = gen_assit_args(hsv(350, 0.5, 0.5), hsv(20, 0.4, 0.5), true);
    // The relative hue is the plain difference 20 - 350 = -330, not the short way round (+30).
    // Both give hue 20 after wrapping.
    EXPECT_EQ(args[0], -330.0);
    // HSV components are floats, so the expected difference is computed from the widened floats
    // rather than as 0.4 - 0.5 in double.
    EXPECT_EQ(args[1], double(0.4f) - double(0.5f));
    EXPECT_EQ(args[2], 0.0);
    const auto absolute = gen_assit_args(hsv(350, 0.5, 0.5), hsv(20, 0.4, 0.5), false);
    EXPECT_EQ(absolute, (std::array<double, 3>{20.0, double(0.4f), 0.5}));
}

// ---- The grid ----

TEST(ColorGrid, DefaultLayoutCentreCell)
{
    const RgbArray grid = grid_of(kRedAndBlue, GridValues{});
    ASSERT_EQ(grid.height, 9);
    ASSERT_EQ(grid.width, 9);
    // 244 + 11 = 255, as the loop below requires of every cell.
    EXPECT_EQ(cell(grid, 4, 4), (Rgb{244, 0, 11}));
    // Color 1 sits bottom right, between cells 7 and 8 of a 9-cell row.
    EXPECT_GT(cell(grid, 7, 7)[2], 200);
    // Every cell is a blend of red and blue alone.
    for (int row = 0; row < 9; ++row) {
        for (int column = 0; column < 9; ++column) {
            const Rgb c = cell(grid, row, column);
            EXPECT_EQ(c[1], 0);
            EXPECT_NEAR(c[0] + c[2], 255, 1);
        }
    }
}

TEST(ColorGrid, EqualWeightsWithoutDistance)
{
    GridValues values;
    values.sum_factor = 0.0; // every distance term is 1: each cell is the plain mean
    // With equal weights, red is 255 / 5 = 51 and blue is 4 * 255 / 5 = 204 in every cell.
    const RgbArray grid = grid_of(kRedAndBlue, values);
    for (int row = 0; row < 9; ++row) {
        for (int column = 0; column < 9; ++column)
            EXPECT_EQ(cell(grid, row, column), (Rgb{51, 0, 204}));
    }
}

TEST(ColorGrid, DimmingAndReversedDimming)
{
    const std::array<Color, 5> colors{rgb(200, 30, 90), rgb(10, 250, 40), rgb(120, 120, 0),
                                      rgb(0, 60, 255), rgb(255, 255, 255)};
    GridValues values;
    values.col = 12;
    values.sum_factor = 1.5;
    const RgbArray full = grid_of(colors, values);
    values.dim_factor = 0.5;
    const RgbArray dimmed = grid_of(colors, values);
    values.rev_grid = true;
    const RgbArray lightened = grid_of(colors, values);
    // A dim_factor of 0.5 halves each channel, while rev_grid instead moves it halfway to 255: a
    // full 100 gives 50 dimmed and 177.5 lightened.
    for (std::size_t i = 0; i < full.data.size(); ++i) {
        // full is rounded itself, hence a tolerance of one step.
        EXPECT_NEAR(dimmed.data[i], full.data[i] / 2.0, 1.0) << i;
        EXPECT_NEAR(lightened.data[i], (255 + full.data[i]) / 2.0, 1.0) << i;
    }
}

TEST(ColorGrid, OnlyTheChosenChannelsBlend)
{
    const std::array<Color, 5> colors{rgb(10, 20, 30), rgb(200, 220, 240), rgb(90, 0, 250),
                                      rgb(255, 255, 0), rgb(0, 128, 64)};
    GridValues values;
    values.ctp = "g";
    // Only green is blended. The test expects red and blue in every cell to equal color 0's 10 and
    // 30.
    const RgbArray grid = grid_of(colors, values);
    bool green_varies = false;
    for (int row = 0; row < 9; ++row) {
        for (int column = 0; column < 9; ++column) {
            const Rgb c = cell(grid, row, column);
            EXPECT_EQ(c[0], 10);
            EXPECT_EQ(c[2], 30);
            // This guards against a grid that is flat and would pass the checks above trivially.
            green_varies = green_varies || c[1] != cell(grid, 0, 0)[1];
        }
    }
    EXPECT_TRUE(green_varies);
}

TEST(ColorGrid, HueBlendsTheShortWayRound)
{
    // Hues 350 and 10 meet at red; a plain average of the numbers would pass through cyan.
    const std::array<Color, 5> colors{hsv(350, 1, 1), hsv(10, 1, 1), hsv(10, 1, 1), hsv(10, 1, 1),
                                      hsv(10, 1, 1)};
    GridValues values;
    values.ctp = "h";
    // S and V are not blended and stay at 1. The limit of 10.5 leaves half a degree over the
    // inputs' 10 for rounding to whole RGB values.
    const RgbArray grid = grid_of(colors, values);
    for (int row = 0; row < 9; ++row) {
        for (int column = 0; column < 9; ++column) {
            const Hsv h = Color::rgb2hsv(cell(grid, row, column));
            // This is the distance from 0 on the hue circle, so 355 counts as 5.
            const double from_red = std::min<double>(h[0], 360.0 - h[0]);
            EXPECT_LE(from_red, 10.5) << row << "," << column;
            EXPECT_EQ(h[1], 1.0f);
            EXPECT_EQ(h[2], 1.0f);
        }
    }
}

TEST(ColorGrid, ValueDimsTowardsBlackOrWhite)
{
    struct Case
    {
        double v;
        bool reversed;
        Rgb expected;
    };
    // Every color red with the same V: every cell is red at V * 0.5, or 1 - (1 - V) * 0.5
    // reversed. (S, interpolated as well, would dim too, reversed or not.)
    const Case cases[] = {
        {0.4, false, {51, 0, 0}},
        {0.2, true, {153, 0, 0}},
    };
    for (const auto& c : cases) {
        const Color red = hsv(0, 1, c.v);
        GridValues values;
        values.ctp = "v";
        values.dim_factor = 0.5;
        values.rev_grid = c.reversed;
        // 0.4 * 0.5 = 0.2 gives 51, and reversed 1 - 0.8 * 0.5 = 0.6 gives 153.
        const RgbArray grid = grid_of({red, red, red, red, red}, values);
        for (int row = 0; row < 9; ++row) {
            for (int column = 0; column < 9; ++column)
                EXPECT_EQ(cell(grid, row, column), c.expected) << c.v;
        }
    }
}

TEST(ColorGrid, MainPointsRepeatOverTheBoardEdges)
{
    // Color 0 on the left edge and a mirror-symmetric rest: its copy one board to the right
    // makes the grid nearly symmetric as well (only the copies two boards away are missing).
    GridLocations locations = default_grid_locations();
    locations[0] = {0.0, 0.5};
    const std::array<Color, 5> colors{rgb(255, 0, 0), rgb(0, 0, 255), rgb(0, 0, 255),
                                      rgb(0, 255, 0), rgb(0, 255, 0)};
    GridValues values;
    // With an even width of 10, columns c and 9 - c mirror each other exactly. The tolerance of 3
    // absorbs the missing copies two boards away.
    values.col = 10;
    const RgbArray grid = grid_of(colors, values, {}, locations);
    for (int row = 0; row < 10; ++row) {
        for (int column = 0; column < 5; ++column) {
            for (int c = 0; c < 3; ++c) {
                EXPECT_NEAR(grid.at(row, column, c), grid.at(row, 9 - column, c), 3)
                    << row << "," << column;
            }
        }
    }
    // The right edge at the middle row should be red, pulled by color 0's copy one board to the
    // right.
    EXPECT_GT(cell(grid, 5, 9)[0], 200);
}

TEST(ColorGrid, AssistantPoints)
{
    GridAssitLocs assitlocs{};
    // An absolute green assistant of color 1 on cell (row 2, column 6).
    const double dx = (6 + 0.5) / 9 - 0.85;
    const double dy = (2 + 0.5) / 9 - 0.85;
    // Hue 120 with S 1 and V 1, absolute, is pure green.
    assitlocs[1].push_back({dx, dy, 120, 1, 1, false});

    GridValues values;
    const RgbArray without = grid_of(kRedAndBlue, values);
    const RgbArray pulled = grid_of(kRedAndBlue, values, assitlocs);
    EXPECT_EQ(cell(without, 2, 6)[1], 0);
    EXPECT_GT(cell(pulled, 2, 6)[1], 200);

    values.assist_factor = 0.0;
    // An assist_factor of 0 removes all assistant influence, so the grid matches the one built
    // without assistant points.
    EXPECT_EQ(grid_of(kRedAndBlue, values, assitlocs), without);

    // A relative assistant follows its main color.
    assitlocs[1] = {{dx, dy, 0, 0, 0, true}};
    values.assist_factor = 1.0;
    EXPECT_GE(cell(grid_of(kRedAndBlue, values, assitlocs), 2, 6)[2], 250);
    std::array<Color, 5> green_one = kRedAndBlue;
    green_one[1] = rgb(0, 255, 0);
    const Rgb followed = cell(grid_of(green_one, values, assitlocs), 2, 6);
    EXPECT_GE(followed[1], 230);
}

TEST(ColorGrid, FixedList)
{
    struct Case
    {
        std::vector<std::string> colors;
        int col;
        std::vector<Rgb> expected; // row by row
    };
    // A list fills the col by col grid row by row. Missing entries are white (FFFFFF) and entries
    // beyond col * col are dropped.
    const Case cases[] = {
        {{"FF0000", "00FF00", "0000FF"},
         2,
         {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}}},
        {{"FF0000", "00FF00", "0000FF", "000000", "123456"},
         2,
         {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0, 0, 0}}},
        {{"123456"}, 1, {{0x12, 0x34, 0x56}}},
    };
    for (const auto& c : cases) {
        const GridList list{c.colors, std::vector<std::string>(c.colors.size())};
        GridValues values;
        values.col = c.col;
        const RgbArray grid =
            gen_color_grid(kRedAndBlue, default_grid_locations(), {}, &list, values);
        ASSERT_EQ(grid.height, c.col);
        ASSERT_EQ(grid.width, c.col);
        for (std::size_t k = 0; k < c.expected.size(); ++k)
            EXPECT_EQ(cell(grid, k / c.col, k % c.col), c.expected[k]) << k;
    }
    // An empty list means the gradient.
    const GridList empty;
    EXPECT_EQ(gen_color_grid(kRedAndBlue, default_grid_locations(), {}, &empty, GridValues{}),
              grid_of(kRedAndBlue, GridValues{}));
}

TEST(ColorGrid, TakesFakeColorsAndRejectsBadSizes)
{
    std::array<FakeColor, 5> fakes;
    for (int i = 0; i < 5; ++i)
        fakes[i] = FakeColor(kRedAndBlue[i]);
    // FakeColor copies must give the same grid as the Colors themselves. The call without values
    // must match GridValues{}.
    EXPECT_EQ(gen_color_grid(fakes, default_grid_locations(), {}, nullptr),
              grid_of(kRedAndBlue, GridValues{}));

    // Unlike norm_grid_values, which clamps, gen_color_grid rejects col outside 1..51 with
    // InvalidArgument.
    for (int col : {0, -1, 52}) {
        GridValues values;
        values.col = col;
        EXPECT_THROW(grid_of(kRedAndBlue, values), InvalidArgument) << col;
    }
    GridValues one;
    one.col = 1;
    // col 1 gives a single cell of three channels.
    EXPECT_EQ(grid_of(kRedAndBlue, one).data.size(), 3u);
}

} // namespace
