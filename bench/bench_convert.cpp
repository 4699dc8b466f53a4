// pallisto-convert on a depot of 5,000 sets, one process per conversion from start to finish (the
// process started, the depot read and checked, the output written and renamed), once per output
// format. Baselines in the same run: `cat` of the same file into /dev/null (a process that only
// reads the bytes), and nlohmann alone parsing the bytes already in memory. Figures are sets per
// second (items_per_second) and, per conversion, ratio_to_cat and ratio_to_parse: its time over
// the baseline's median time.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include "pacore/documents/export.h"
#include "pacore/json_writer.h"

// The process environment, handed unchanged to every spawned program, so `cat` and the converter
// see the same variables as the benchmark itself.
extern char** environ;

namespace {

// Every items-per-second figure in this file multiplies iterations by this count, and make_depot
// writes exactly this many sets, so changing it rescales all figures together.
constexpr int kSets = 5000;

// A depot as users keep them: named, described sets with two assistant colors each.
QByteArray make_depot()
{
    std::vector<PaletteRecord> records(kSets);
    for (int k = 0; k < kSets; ++k) {
        PaletteRecord& record = records[static_cast<size_t>(k)];
        // Five HSV colors per set, hues 72 degrees apart and shifted 7 degrees per set; for set 3,
        // color 2: (21 + 144) % 360 = 165 degrees, saturation 0.5, value 0.7.
        for (int i = 0; i < 5; ++i)
            record.colors[static_cast<size_t>(i)] =
                Color(Triple((k * 7 + i * 72) % 360, 0.3 + 0.1 * i, 0.9 - 0.1 * i), "hsv");
        record.rule = QStringLiteral("pentad");
        record.name = QStringLiteral("Set %1").arg(k);
        record.desc = QStringLiteral("A benchmark set with a description of moderate length.");
        // Both timestamps move by k, so no two sets share them; the second lies 500 seconds after
        // the first.
        record.time = {1600000000.0 + k, 1600000500.0 + k};
        // Only grid slot 0 gets assistant points, two of them; the other slots keep their
        // defaults.
        record.grid_assitlocs[0] = {{0.1, 0.1, 30, -0.1, 0, true}, {-0.1, 0.2, 200, 0.5, 0.5, false}};
    }
    // Written with an indent of 4; the same bytes go to the file and stay in memory, so the cat,
    // parse and conversion figures all start from identical input.
    return QByteArray::fromStdString(write_json(document_json(QStringLiteral("depot"), records, {}), 4));
}

// Built once per process as a function static; the temporary directory holding the depot and every
// output file is removed when it is destroyed at exit.
struct Fixture
{
    QTemporaryDir dir;
    QString depot;
    QByteArray bytes;

    Fixture()
    {
        bytes = make_depot();
        depot = dir.filePath(QStringLiteral("depot.ztc"));
        QFile file(depot);
        // A failed or short write is only reported on stderr; nothing stops the benchmarks from
        // running afterwards.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            std::fprintf(stderr, "bench_convert: cannot write %s\n", qPrintable(depot));
    }
};

// The first call generates and writes the depot; every caller reaches it before its clock starts.
Fixture& fixture()
{
    static Fixture f;
    return f;
}

// Runs the program with its output to /dev/null; the wall time in seconds, or -1 on failure.
double run(const std::vector<std::string>& words)
{
    // argv points into the strings of words, so words must outlive the spawn; const_cast only
    // adapts the type that posix_spawnp takes.
    std::vector<char*> argv;
    for (const std::string& word : words)
        argv.push_back(const_cast<char*>(word.c_str()));
    // The null entry ends the argument list, as posix_spawnp requires.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only stdout is redirected, so the output `cat` prints costs no terminal time; stderr stays
    // visible for error messages.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // The clock starts before the spawn, so process creation and exit are part of the measured
    // time.
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    // A failed wait, death by a signal or any nonzero exit status yields -1, so a broken run never
    // reports a time.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::vector<std::string> cat_words()
{
    return {"cat", fixture().depot.toStdString()};
}

std::vector<std::string> convert_words(const char* extension)
{
    // Every run writes out.<extension> in the fixture directory, replacing the previous
    // iteration's file; the extension is the only word that differs between the formats.
    return {PALLISTO_CONVERT_PROGRAM, "--no-settings", fixture().depot.toStdString(),
            fixture().dir.filePath(QStringLiteral("out.") + QLatin1String(extension)).toStdString()};
}

double parse_seconds()
{
    const QByteArray& bytes = fixture().bytes;
    const auto start = std::chrono::steady_clock::now();
    // The end time is taken before the document goes out of scope, so freeing the parsed tree is
    // not timed.
    const auto document = nlohmann::ordered_json::parse(bytes.constData(), bytes.constData() + bytes.size());
    benchmark::DoNotOptimize(document.size());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Sorts the runs and takes the middle one: index 4 of 9. A failed run (-1) sorts first and only
// moves the pick down by one place.
template <typename Measure>
double median_of(Measure measure, int runs = 9)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
        times.push_back(measure());
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The baselines' medians, measured once in this run.
double cat_median()
{
    // Nine `cat` runs on the first call, which comes from report after a conversion loop; later
    // calls reuse the value.
    static const double seconds = median_of([] { return run(cat_words()); });
    return seconds;
}

double parse_median()
{
    static const double seconds = median_of(parse_seconds);
    return seconds;
}

// Mean of the timed iterations over each baseline median; a mean of 120 ms against a 4 ms `cat`
// median gives ratio_to_cat = 30.
void report(benchmark::State& state, double total)
{
    state.SetItemsProcessed(state.iterations() * kSets);
    const double mean = total / static_cast<double>(state.iterations());
    state.counters["ratio_to_cat"] = mean / cat_median();
    state.counters["ratio_to_parse"] = mean / parse_median();
}

void BM_Convert(benchmark::State& state, const char* extension)
{
    const std::vector<std::string> words = convert_words(extension);
    double total = 0;
    for (auto _ : state) {
        const double seconds = run(words);
        // One failed run ends the benchmark before report, so no ratios are published for that
        // format.
        if (seconds < 0) {
            state.SkipWithError("pallisto-convert failed");
            return;
        }
        // With UseManualTime, this spawn-to-exit time is the reported time, not the loop's own
        // clock.
        state.SetIterationTime(seconds);
        total += seconds;
    }
    report(state, total);
}

void BM_Baseline_Cat(benchmark::State& state)
{
    const std::vector<std::string> words = cat_words();
    for (auto _ : state) {
        const double seconds = run(words);
        if (seconds < 0) {
            state.SkipWithError("cat failed");
            return;
        }
        state.SetIterationTime(seconds);
    }
    state.SetItemsProcessed(state.iterations() * kSets);
}

void BM_Baseline_NlohmannParse(benchmark::State& state)
{
    // Only the parse is timed; fixture lookup happens before the clock starts inside
    // parse_seconds.
    for (auto _ : state)
        state.SetIterationTime(parse_seconds());
    state.SetItemsProcessed(state.iterations() * kSets);
}

} // namespace

// Baselines are registered first, so their figures appear first in the output; the ratio medians
// are measured separately, on first use in report.
BENCHMARK(BM_Baseline_Cat)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_NlohmannParse)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Convert, ztc, "ztc")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Convert, json, "json")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Convert, aco, "aco")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Convert, ase, "ase")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Convert, gpl, "gpl")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Convert, xml, "xml")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Convert, txt, "txt")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Convert, css, "css")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Convert, scss, "scss")->UseManualTime()->Unit(benchmark::kMillisecond);
// The extension may be compound; it is appended as-is after "out.".
BENCHMARK_CAPTURE(BM_Convert, tokens, "tokens.json")->UseManualTime()->Unit(benchmark::kMillisecond);
