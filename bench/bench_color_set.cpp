// Cost of one harmony edit, ColorSet::modify, per rule and hue circle: the wheel calls it on
// every mouse move of a drag.
#include "pacore/color/color_set.h"

#include <benchmark/benchmark.h>

#include <string>

#include "pacore/color/color.h"

namespace {

void BM_ColorSetModify(benchmark::State& state)
{
    const std::string rule(harmony_rules[state.range(0)]);
    const int dep_wtp = static_cast<int>(state.range(1));
    ColorSet set({0.0, 360.0}, {0.0, 1.0}, {0.0, 1.0}, "cutoff", dep_wtp);
    set.create(rule);
    // Alternate two edits of color 1 so that every call changes the set.
    const Color edits[2] = {Color(Triple(123.4, 0.6, 0.7), "hsv"),
                            Color(Triple(201.7, 0.4, 0.5), "hsv")};
    int k = 0;
    for (auto _ : state) {
        set.modify(rule, 1, edits[k]);
        k ^= 1;
        benchmark::DoNotOptimize(set[0]);
    }
    state.SetLabel(rule + (dep_wtp ? " RYB" : " RGB"));
}

void BM_ColorSetDragStep(benchmark::State& state)
{
    // One wheel move: recover the press-time copy, then modify.
    ColorSet set({0.0, 360.0}, {0.0, 1.0}, {0.0, 1.0}, "cutoff", 1);
    set.create("analogous");
    const auto start = set.backup();
    const Color edit(Triple(77.7, 0.5, 0.5), "hsv");
    for (auto _ : state) {
        set.recover(start);
        set.modify("analogous", 2, edit);
        benchmark::DoNotOptimize(set[0]);
    }
}

void BM_ColorSetSynchronized(benchmark::State& state)
{
    ColorSet set({0.0, 360.0}, {0.0, 1.0}, {0.0, 1.0}, "cutoff", 1);
    set.synchronization = static_cast<int>(state.range(0));
    const Color edits[2] = {Color(Triple(123.4, 0.6, 0.7), "hsv"),
                            Color(Triple(201.7, 0.4, 0.5), "hsv")};
    int k = 0;
    for (auto _ : state) {
        set.modify("triad", 2, edits[k]);
        k ^= 1;
        benchmark::DoNotOptimize(set[0]);
    }
}

} // namespace

BENCHMARK(BM_ColorSetModify)->ArgsProduct({benchmark::CreateDenseRange(0, 7, 1), {0, 1}});
BENCHMARK(BM_ColorSetDragStep);
BENCHMARK(BM_ColorSetSynchronized)->DenseRange(1, 6, 1);
