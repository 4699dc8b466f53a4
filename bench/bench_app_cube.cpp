// Cost of the result table's refresh, CubeTable::update_color, which runs on every change of any
// view (every mouse move of a drag on the wheel or the board): when nothing changed, the skip rule
// leaves the controls alone; when all five colors changed, every control is set.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "pacore/state/args.h"
#include "pacore/color/color.h"
#include "pacore/color/color_set.h"
#include "wgets/cube.h"

namespace {

// One offscreen application and one shared state in a temporary home for the whole run.
struct Fixture
{
    QTemporaryDir home;
    std::unique_ptr<Args> args;
    std::unique_ptr<CubeTable> table;

    Fixture()
    {
        qputenv("HOME", home.path().toUtf8());
        qunsetenv("XDG_CONFIG_HOME");
        QStandardPaths::setTestModeEnabled(true);
        args = std::make_unique<Args>(home.filePath(QStringLiteral("resources")), true);
        args->hm_rule = QStringLiteral("custom");
        table = std::make_unique<CubeTable>(args.get());
        table->resize(900, 300);
    }
};

Fixture& fixture()
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bench_app_cube";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    static Fixture fix;
    return fix;
}

std::array<Color, 5> colors(std::array<const char*, 5> hecs)
{
    std::array<Color, 5> out;
    for (int i = 0; i < 5; ++i)
        out[i] = Color(hecs[i], "hec");
    return out;
}

const std::array<Color, 5> set_a = colors({"3366CC", "CC3366", "66CC33", "D08040", "FFCC00"});
const std::array<Color, 5> set_b = colors({"2255BB", "BB2255", "55BB22", "C07030", "EEBB11"});
const std::array<Color, 5> greys = colors({"808080", "404040", "C0C0C0", "202020", "F0F0F0"});

// Baseline: replacing the five colors alone, which the changed case also pays.
void BM_RecoverOnly(benchmark::State& state)
{
    Fixture& fix = fixture();
    int k = 0;
    for (auto _ : state) {
        fix.args->sys_color_set.recover(k ? set_b : set_a);
        k ^= 1;
        benchmark::DoNotOptimize(fix.args->sys_color_set[0]);
    }
}

void BM_UpdateColorUnchanged(benchmark::State& state)
{
    Fixture& fix = fixture();
    fix.args->sys_color_set.recover(set_a);
    fix.table->update_color();
    for (auto _ : state)
        fix.table->update_color();
}

void BM_UpdateColorUnchangedGrey(benchmark::State& state)
{
    // Grey, near-black and near-white colors are refreshed every time.
    Fixture& fix = fixture();
    fix.args->sys_color_set.recover(greys);
    fix.table->update_color();
    for (auto _ : state)
        fix.table->update_color();
}

void BM_UpdateColorAllChanged(benchmark::State& state)
{
    Fixture& fix = fixture();
    int k = 0;
    for (auto _ : state) {
        fix.args->sys_color_set.recover(k ? set_b : set_a);
        k ^= 1;
        fix.table->update_color();
    }
}

} // namespace

BENCHMARK(BM_RecoverOnly);
BENCHMARK(BM_UpdateColorUnchanged);
BENCHMARK(BM_UpdateColorUnchangedGrey);
BENCHMARK(BM_UpdateColorAllChanged);
