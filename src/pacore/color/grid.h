#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "pacore/color/color.h"
#include "pacore/color/color_array.h"

// Board layout data that every color set carries (the shared state, depot cells, documents and
// undo steps), its normalisers, the gradient grid of the color board and the assistant colors.

// One point of the unit square; x grows to the right and y downwards, both in [0, 1].
struct GridPoint
{
    double x = 0.5;
    double y = 0.5;

    friend bool operator==(const GridPoint& a, const GridPoint& b)
    {
        return a.x == b.x && a.y == b.y;
    }
    friend bool operator!=(const GridPoint& a, const GridPoint& b) { return !(a == b); }
};

// The board positions of the five colors, index 0 (the main color) to 4.
using GridLocations = std::array<GridPoint, 5>;

// One assistant point: its offset from its main point and its color, either relative to the main
// color (differences of H in degrees, S and V) or absolute (H, S, V themselves).
struct AssistRecord
{
    double dx = 0.0; // board units, [-1, 1]
    double dy = 0.0; // board units, [-1, 1]
    double h = 0.0;
    double s = 0.0;
    double v = 0.0;
    bool relativity = true;

    friend bool operator==(const AssistRecord& a, const AssistRecord& b)
    {
        return a.dx == b.dx && a.dy == b.dy && a.h == b.h && a.s == b.s && a.v == b.v &&
               a.relativity == b.relativity;
    }
    friend bool operator!=(const AssistRecord& a, const AssistRecord& b) { return !(a == b); }
};

// The assistant records of each of the five main colors, in order.
using GridAssitLocs = std::array<std::vector<AssistRecord>, 5>;

// A fixed list of colors shown in place of the gradient when `colors` is not empty.
struct GridList
{
    std::vector<std::string> colors; // six-digit upper-case hex codes
    std::vector<std::string> names;  // one-line UTF-8 texts, one per color, empty allowed

    friend bool operator==(const GridList& a, const GridList& b)
    {
        return a.colors == b.colors && a.names == b.names;
    }
    friend bool operator!=(const GridList& a, const GridList& b) { return !(a == b); }
};

// The values that shape the generated gradient.
struct GridValues
{
    int col = 9;                // the grid has col x col cells, 1..51
    std::string ctp = "rgb";    // interpolated channels: some of "rgb" in that order, or of "hsv"
    double sum_factor = 1.0;    // exponent on squared distances, [0, 5]
    double dim_factor = 1.0;    // scale of the summed weights, [0, 1]
    double assist_factor = 0.4; // weight multiplier of assistant points, [0, 1]
    bool rev_grid = false;      // dimming moves towards white instead of black

    friend bool operator==(const GridValues& a, const GridValues& b)
    {
        return a.col == b.col && a.ctp == b.ctp && a.sum_factor == b.sum_factor &&
               a.dim_factor == b.dim_factor && a.assist_factor == b.assist_factor &&
               a.rev_grid == b.rev_grid;
    }
    friend bool operator!=(const GridValues& a, const GridValues& b) { return !(a == b); }
};

// Main color in the middle, 1 bottom right, 2 bottom left, 3 top right, 4 top left.
GridLocations default_grid_locations();

// ---- Normalisers: any JSON value in, valid layout data out. They never throw. ----

// Five [x, y] pairs of numbers (true and false count as 1 and 0), clamped into [0, 1]; otherwise
// the default locations and no assistant points. Assistant records are [dx, dy, h, s, v,
// relativity] or the older [dx, dy, "h" | "s" | "v", value]; one invalid record (or a count other
// than five sequences) empties all five sequences. Numbers that are not finite are invalid where
// they are not clamped (h, s, v) and NaN is invalid everywhere.
std::pair<GridLocations, GridAssitLocs>
norm_grid_locations(const nlohmann::ordered_json& grid_locations,
                    const nlohmann::ordered_json& grid_assitlocs);

// [colors, names] or a plain sequence of colors; every color entry is read as color text and an
// unreadable one becomes "FFFFFF"; each name is the first non-blank line of its entry, trimmed.
GridList norm_grid_list(const nlohmann::ordered_json& grid_list);

// A map of the six grid values; keys of the wrong type keep their defaults, unknown keys drop.
GridValues norm_grid_values(const nlohmann::ordered_json& grid_values);

// The normalisers' rules for numbers already read, for readers that take the common forms of the
// members straight from the text: a location clamped into the board; an assistant record of the
// six-number form (no value for a color that is not finite); one grid value by its key (false for
// an unknown key); the "ctp" channels of a list holding the letters `present` (each of "r", "g",
// "b", "h", "s", "v" that occurs in it as a text).
GridPoint grid_point_of(double x, double y);
std::optional<AssistRecord> assist_record_of(double dx, double dy, double h, double s, double v, bool relative);
bool set_grid_number(GridValues& values, std::string_view key, double number);
std::string grid_channels_of(std::string_view present);

// ---- The forms in which settings and documents store the four parts; the normalisers read them
// back to equal values. ----

nlohmann::ordered_json grid_locations_json(const GridLocations& grid_locations);
nlohmann::ordered_json grid_assitlocs_json(const GridAssitLocs& grid_assitlocs);
nlohmann::ordered_json grid_list_json(const GridList& grid_list);
nlohmann::ordered_json grid_values_json(const GridValues& grid_values);

// ---- Assistant colors. ----

// Relative: the main color's (H + h, S + s, V + v); absolute: (h, s, v). Set through HSV with the
// main color's overflow mode, so relative hues wrap and S and V fold by that mode.
Color gen_assit_color(const Color& curr_color, double assit_h, double assit_s, double assit_v,
                      bool relativity);

// The (h, s, v) a record stores so that gen_assit_color gives assit_color again: differences of
// the stored values (relative) or the assistant's own (absolute).
std::array<double, 3> gen_assit_args(const Color& curr_color, const Color& assit_color,
                                     bool relativity);

// ---- The grid. ----

// The board's col x col grid (row = y cell, column = x cell) for five colors: the fixed list when
// grid_list has colors, otherwise the inverse-distance gradient of the main points (each repeated
// over the eight neighbouring unit squares, so the board tiles) and the assistant points.
// Throws InvalidArgument when col is outside 1..51 or a listed color is not a hex code.
RgbArray gen_color_grid(const std::array<Color, 5>& color_set, const GridLocations& grid_locations,
                        const GridAssitLocs& grid_assitlocs, const GridList* grid_list,
                        const GridValues& values = GridValues{});

inline Color grid_color(const Color& color)
{
    return color;
}
inline Color grid_color(const FakeColor& color)
{
    return Color(color, "color");
}

// The same for any indexable of five Colors or FakeColors (a ColorSet, a depot cell's colors).
template <typename ColorSetLike>
RgbArray gen_color_grid(const ColorSetLike& color_set, const GridLocations& grid_locations,
                        const GridAssitLocs& grid_assitlocs, const GridList* grid_list,
                        const GridValues& values = GridValues{})
{
    const std::array<Color, 5> colors{grid_color(color_set[0]), grid_color(color_set[1]),
                                      grid_color(color_set[2]), grid_color(color_set[3]),
                                      grid_color(color_set[4])};
    return gen_color_grid(colors, grid_locations, grid_assitlocs, grid_list, values);
}
