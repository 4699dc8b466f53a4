// Depot documents of 1,000 sets written and read, and the same sets exported to every exchange
// format. Figures are sets per second (items_per_second).
#include <benchmark/benchmark.h>

#include <vector>

#include "pacore/documents/export.h"
#include "pacore/json_writer.h"

namespace {

constexpr int kSets = 1000;

std::vector<PaletteRecord> make_records()
{
    std::vector<PaletteRecord> records(kSets);
    for (int k = 0; k < kSets; ++k) {
        PaletteRecord& record = records[static_cast<size_t>(k)];
        for (int i = 0; i < 5; ++i)
            record.colors[static_cast<size_t>(i)] = Color(Triple((k * 7 + i * 72) % 360, 0.3 + 0.1 * i, 0.9 - 0.1 * i), "hsv");
        record.rule = QStringLiteral("pentad");
        record.name = QStringLiteral("Set %1").arg(k);
        record.desc = QStringLiteral("A benchmark set with a description of moderate length.");
        record.time = {1600000000.0 + k, 1600000500.0 + k};
        record.grid_assitlocs[0] = {{0.1, 0.1, 30, -0.1, 0, true}, {-0.1, 0.2, 200, 0.5, 0.5, false}};
    }
    return records;
}

const std::vector<PaletteRecord>& records()
{
    static const std::vector<PaletteRecord> all = make_records();
    return all;
}

void BM_WriteDepotDocument(benchmark::State& state)
{
    const DocumentSettings settings;
    for (auto _ : state) {
        const std::string text = write_json(document_json(QStringLiteral("depot"), records(), settings), 4);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(state.iterations() * kSets);
}
BENCHMARK(BM_WriteDepotDocument)->Unit(benchmark::kMillisecond);

void BM_ReadDepotDocument(benchmark::State& state)
{
    const QByteArray text = QByteArray::fromStdString(write_json(document_json(QStringLiteral("depot"), records(), {}), 4));
    for (auto _ : state) {
        const DepotReadResult read = read_depot_json(text);
        if (read.records.size() != kSets)
            state.SkipWithError("depot did not read back");
        benchmark::DoNotOptimize(read.records.data());
    }
    state.SetItemsProcessed(state.iterations() * kSets);
}
BENCHMARK(BM_ReadDepotDocument)->Unit(benchmark::kMillisecond);

void BM_ExportSwatch(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(export_swatch(records(), QStringLiteral("lab")).size());
    state.SetItemsProcessed(state.iterations() * kSets);
}
BENCHMARK(BM_ExportSwatch)->Unit(benchmark::kMillisecond);

void BM_ExportAse(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(export_ase(records(), QStringLiteral("lab")).size());
    state.SetItemsProcessed(state.iterations() * kSets);
}
BENCHMARK(BM_ExportAse)->Unit(benchmark::kMillisecond);

void BM_ExportGpl(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(export_gpl(records()).size());
    state.SetItemsProcessed(state.iterations() * kSets);
}
BENCHMARK(BM_ExportGpl)->Unit(benchmark::kMillisecond);

void BM_ExportXml(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(export_xml(records()).size());
    state.SetItemsProcessed(state.iterations() * kSets);
}
BENCHMARK(BM_ExportXml)->Unit(benchmark::kMillisecond);

void BM_ExportText(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(export_text(records()).size());
    state.SetItemsProcessed(state.iterations() * kSets);
}
BENCHMARK(BM_ExportText)->Unit(benchmark::kMillisecond);

// The grid companion: one generated 9 x 9 grid per set.
void BM_ExportGplGrid(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(export_gpl(records(), true).size());
    state.SetItemsProcessed(state.iterations() * kSets);
}
BENCHMARK(BM_ExportGplGrid)->Unit(benchmark::kMillisecond);

} // namespace
