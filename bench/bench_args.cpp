// Settings load and save: the whole construction of the shared state from a full settings.json
// (what a start pays) and the building and writing of the file (what an exit pays).

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "pacore/state/args.h"

namespace {

// A temporary home and resource folder, so the benchmark never touches the real store.
struct BenchEnv
{
    QTemporaryDir root;
    QString resources() const { return root.filePath("res"); }

    BenchEnv()
    {
        QStandardPaths::setTestModeEnabled(true);
        qputenv("HOME", root.filePath("home").toUtf8());
        qunsetenv("XDG_CONFIG_HOME");
        QDir().mkpath(resources());
    }
};

void BM_SettingsSave(benchmark::State& state)
{
    BenchEnv env;
    Args args(env.resources(), true);
    for (auto _ : state)
        benchmark::DoNotOptimize(args.save_settings());
}
BENCHMARK(BM_SettingsSave);

void BM_SettingsText(benchmark::State& state)
{
    BenchEnv env;
    Args args(env.resources(), true);
    for (auto _ : state)
        benchmark::DoNotOptimize(args.settings_text(QStringLiteral("2026-01-01 00:00:00")));
}
BENCHMARK(BM_SettingsText);

void BM_SettingsLoad(benchmark::State& state)
{
    BenchEnv env;
    Args writer(env.resources(), true);
    writer.save_settings();
    const QString path = writer.usr_store + "/settings.json";
    for (auto _ : state) {
        writer.load_settings(path);
        benchmark::DoNotOptimize(writer.font_size);
    }
}
BENCHMARK(BM_SettingsLoad);

// Baseline of the load: parsing the same bytes with nlohmann alone, without any checks.
void BM_ParseOnly(benchmark::State& state)
{
    BenchEnv env;
    Args writer(env.resources(), true);
    writer.save_settings();
    QFile file(writer.usr_store + "/settings.json");
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    for (auto _ : state)
        benchmark::DoNotOptimize(nlohmann::ordered_json::parse(bytes.begin(), bytes.end()));
}
BENCHMARK(BM_ParseOnly);

void BM_ArgsStart(benchmark::State& state)
{
    BenchEnv env;
    {
        Args writer(env.resources(), true);
        writer.save_settings();
    }
    for (auto _ : state) {
        Args args(env.resources());
        benchmark::DoNotOptimize(args.load_settings_failed);
    }
}
BENCHMARK(BM_ArgsStart);

} // namespace
