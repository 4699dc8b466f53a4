/*
 * Times gen_color_grid for five fixed HSV colors under three loads: the default locations and
 * values with no assistant points, col 51 with 31 assistant points per color, and the same size
 * with ctp "hsv" and sum_factor 2.3. Each benchmark builds its inputs once and times only the grid
 * call, passing its result to DoNotOptimize.
 */
#include "pacore/color/grid.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// Hues spread around the circle, with fixed values so runs are comparable.
std::array<Color, 5> sample_colors()
{
    return {Color(Triple(200, 0.6, 0.8), "hsv"), Color(Triple(20, 0.9, 0.7), "hsv"),
            Color(Triple(90, 0.4, 0.9), "hsv"), Color(Triple(260, 0.7, 0.5), "hsv"),
            Color(Triple(330, 0.3, 0.95), "hsv")};
}

// The board's default: col 9, no assistant points.
void BM_GridDefault(benchmark::State& state)
{
    const auto colors = sample_colors();
    const GridLocations locations = default_grid_locations();
    const GridAssitLocs assitlocs{};
    for (auto _ : state)
        benchmark::DoNotOptimize(gen_color_grid(colors, locations, assitlocs, nullptr));
}
BENCHMARK(BM_GridDefault)->Unit(benchmark::kMicrosecond);

// The largest board: col 51 with the full 31 assistant points on each color.
void BM_GridFull(benchmark::State& state)
{
    const auto colors = sample_colors();
    const GridLocations locations = default_grid_locations();
    GridAssitLocs assitlocs{};
    for (int i = 0; i < 5; ++i) {
        // 31 points on a circle of radius 0.1, 0.2 rad apart; for k = 5 the angle is 1.0, the
        // point (0.054, 0.084), the other fields 15, -0.05 and 0.025, and the flag false.
        for (int k = 0; k < 31; ++k) {
            const double angle = k * 0.2;
            assitlocs[i].push_back({0.1 * std::cos(angle), 0.1 * std::sin(angle), k * 3.0,
                                    -0.01 * k, 0.005 * k, k % 2 == 0});
        }
    }
    GridValues values;
    // Col 51 with sum_factor 2.5; every other value keeps its default.
    values.col = 51;
    values.sum_factor = 2.5;
    for (auto _ : state)
        benchmark::DoNotOptimize(gen_color_grid(colors, locations, assitlocs, nullptr, values));
}
BENCHMARK(BM_GridFull)->Unit(benchmark::kMillisecond);

// The same with an exponent that needs the general power function.
void BM_GridFullGeneralExponent(benchmark::State& state)
{
    const auto colors = sample_colors();
    const GridLocations locations = default_grid_locations();
    GridAssitLocs assitlocs{};
    for (int i = 0; i < 5; ++i) {
        for (int k = 0; k < 31; ++k)
            assitlocs[i].push_back({0.003 * k, -0.002 * k, k * 3.0, -0.01 * k, 0.005 * k, true});
    }
    GridValues values;
    values.col = 51;
    values.sum_factor = 2.3;
    values.ctp = "hsv";
    for (auto _ : state)
        benchmark::DoNotOptimize(gen_color_grid(colors, locations, assitlocs, nullptr, values));
}
BENCHMARK(BM_GridFullGeneralExponent)->Unit(benchmark::kMillisecond);

} // namespace
