// Depot documents of 5,000 sets and set documents written and read, and 1,000 sets exported to
// every exchange format. Figures are sets per second (items_per_second).
#include <benchmark/benchmark.h>

#include <vector>

#include "pacore/documents/export.h"
#include "pacore/json_writer.h"

namespace {

// Size of the export workload; the document benchmarks use kDepotSets instead.
constexpr int kSets = 1000;
constexpr int kDepotSets = 5000;

// Sets as people keep them: names and descriptions of varied length, some in other scripts and
// with quotes or line breaks, a few assistant points on some colors, a fixed grid list on every
// tenth set and grid values other than the defaults on every third.
std::vector<PaletteRecord> make_records(int count)
{
    // Eight rules cycled by k % 8, so every rule name appears in equal share.
    static const char* const rules[] = {"analogous", "monochromatic", "triad", "tetrad",
                                        "pentad", "complementary", "shades", "custom"};
    std::vector<PaletteRecord> records(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) {
        PaletteRecord& record = records[static_cast<size_t>(k)];
        // Small per-set offsets keep values off round numbers; for k = 5, i = 1: hue 107 + 0.37 =
        // 107.37, saturation 0.4 + 0.0065 = 0.4065, value 0.8 - 0.0035 = 0.7965.
        for (int i = 0; i < 5; ++i)
            record.colors[static_cast<size_t>(i)] =
                Color(Triple((k * 7 + i * 72) % 360 + 0.37 * i, 0.3 + 0.1 * i + 0.0013 * (k % 17),
                             0.9 - 0.1 * i - 0.0007 * (k % 13)),
                      "hsv");
        record.rule = QString::fromLatin1(rules[k % 8]);
        // Every fifth name has non-Latin text and double quotes, so writers must escape quotes and
        // encode non-ASCII characters.
        record.name = k % 5 == 0 ? QStringLiteral("晚霞 %1 \"海港\"").arg(k) : QStringLiteral("Set %1").arg(k);
        // Every fourth set has an empty description; the rest contain a line break that must be
        // escaped.
        record.desc = k % 4 == 0 ? QString()
                                 : QStringLiteral("Evening light over the water.\nWarm oranges around a soft red, %1.").arg(k);
        // The first timestamp steps by a quarter second, so fractional values are written and
        // read.
        record.time = {1600000000.0 + k * 0.25, 1600000500.5 + k};
        // Even sets get two assistant points on slot 0; sets divisible by 3 also get one on slot 3
        // and non-default grid values.
        if (k % 2 == 0)
            record.grid_assitlocs[0] = {{0.1, 0.1, 30, -0.1, 0, true}, {-0.1, 0.2, 200, 0.5, 0.5, false}};
        if (k % 3 == 0) {
            record.grid_assitlocs[3] = {{0.05, -0.15, -12.5, 0.2, -0.3, true}};
            record.grid_values.col = 5 + k % 20;
            record.grid_values.ctp = "hsv";
            record.grid_values.sum_factor = 1.7;
            record.grid_values.assist_factor = 0.25;
        }
        // With 1,000 sets, 100 get a four-entry list whose names include an empty one and a
        // non-ASCII one.
        if (k % 10 == 0) {
            record.grid_list.colors = {"F2A230", "E63D2E", "F26924", "CC3D55"};
            record.grid_list.names = {"Amber", "Brick", "", "Rosé"};
        }
    }
    return records;
}

// Built on first call and shared by every later benchmark; the export benchmarks all see the same
// 1,000 records.
const std::vector<PaletteRecord>& records()
{
    static const std::vector<PaletteRecord> all = make_records(kSets);
    return all;
}

// The same generator at 5,000 sets; the first 1,000 equal those of records().
const std::vector<PaletteRecord>& depot_records()
{
    static const std::vector<PaletteRecord> all = make_records(kDepotSets);
    return all;
}

std::string depot_text(const std::vector<PaletteRecord>& sets, const DocumentSettings& settings)
{
    return document_text(QStringLiteral("depot"), sets, settings);
}

// A set document is the same writer given the name "set" and a one-element list.
std::string set_text(const PaletteRecord& set, const DocumentSettings& settings)
{
    return document_text(QStringLiteral("set"), {set}, settings);
}

// The baseline: the same text through a JSON value, as documents were written before.
void BM_WriteDepotDocumentThroughValue(benchmark::State& state)
{
    const DocumentSettings settings;
    for (auto _ : state) {
        // Builds the whole JSON value first, then serializes it with indent 4, for comparison with
        // BM_WriteDepotDocument.
        const std::string text = write_json(document_json(QStringLiteral("depot"), depot_records(), settings), 4);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(state.iterations() * kDepotSets);
}
BENCHMARK(BM_WriteDepotDocumentThroughValue)->Unit(benchmark::kMillisecond);

void BM_WriteSetDocumentThroughValue(benchmark::State& state)
{
    const DocumentSettings settings;
    for (auto _ : state) {
        for (const PaletteRecord& set : depot_records()) {
            // Braces make a one-element list, so each of the 5,000 sets is written as its own
            // document.
            const std::string text = write_json(document_json(QStringLiteral("set"), {set}, settings), 4);
            benchmark::DoNotOptimize(text.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * kDepotSets);
}
BENCHMARK(BM_WriteSetDocumentThroughValue)->Unit(benchmark::kMillisecond);

// The baseline of reading: the whole document parsed into a JSON value, then its entries read.
void BM_ReadDepotDocumentThroughValue(benchmark::State& state)
{
    // The text is built once before the loop, with default settings, so only parsing and reading
    // are timed.
    const std::string text = depot_text(depot_records(), {});
    for (auto _ : state) {
        // The parse into a value is timed along with reading, so the figure compares directly with
        // read_depot_json on raw bytes.
        const DepotReadResult read = read_depot_document(nlohmann::ordered_json::parse(text));
        if (read.records.size() != kDepotSets)
            state.SkipWithError("depot did not read back");
        benchmark::DoNotOptimize(read.records.data());
    }
    state.SetItemsProcessed(state.iterations() * kDepotSets);
}
BENCHMARK(BM_ReadDepotDocumentThroughValue)->Unit(benchmark::kMillisecond);

void BM_ReadSetDocumentThroughValue(benchmark::State& state)
{
    const DocumentSettings settings;
    // All 5,000 set texts are prepared before the loop; each iteration parses and reads every one
    // of them.
    std::vector<std::string> texts;
    for (const PaletteRecord& set : depot_records())
        texts.push_back(set_text(set, settings));
    for (auto _ : state) {
        for (const std::string& text : texts) {
            const SetReadResult read = read_set_document(nlohmann::ordered_json::parse(text), settings);
            if (!read.record)
                state.SkipWithError("set did not read back");
            benchmark::DoNotOptimize(read.record->colors.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * kDepotSets);
}
BENCHMARK(BM_ReadSetDocumentThroughValue)->Unit(benchmark::kMillisecond);

void BM_WriteDepotDocument(benchmark::State& state)
{
    const DocumentSettings settings;
    for (auto _ : state) {
        const std::string text = depot_text(depot_records(), settings);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(state.iterations() * kDepotSets);
}
BENCHMARK(BM_WriteDepotDocument)->Unit(benchmark::kMillisecond);

void BM_ReadDepotDocument(benchmark::State& state)
{
    // read_depot_json takes raw bytes, so the text is converted once, outside the timed loop.
    const QByteArray text = QByteArray::fromStdString(depot_text(depot_records(), {}));
    for (auto _ : state) {
        const DepotReadResult read = read_depot_json(text);
        if (read.records.size() != kDepotSets)
            state.SkipWithError("depot did not read back");
        benchmark::DoNotOptimize(read.records.data());
    }
    state.SetItemsProcessed(state.iterations() * kDepotSets);
}
BENCHMARK(BM_ReadDepotDocument)->Unit(benchmark::kMillisecond);

// One set document per set of the depot, each written on its own.
void BM_WriteSetDocument(benchmark::State& state)
{
    const DocumentSettings settings;
    for (auto _ : state) {
        for (const PaletteRecord& set : depot_records()) {
            const std::string text = set_text(set, settings);
            benchmark::DoNotOptimize(text.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * kDepotSets);
}
BENCHMARK(BM_WriteSetDocument)->Unit(benchmark::kMillisecond);

void BM_ReadSetDocument(benchmark::State& state)
{
    const DocumentSettings settings;
    // Same inputs as BM_ReadSetDocumentThroughValue, held as bytes for read_set_json.
    std::vector<QByteArray> texts;
    for (const PaletteRecord& set : depot_records())
        texts.push_back(QByteArray::fromStdString(set_text(set, settings)));
    for (auto _ : state) {
        for (const QByteArray& text : texts) {
            const SetReadResult read = read_set_json(text, settings);
            if (!read.record)
                state.SkipWithError("set did not read back");
            benchmark::DoNotOptimize(read.record->colors.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * kDepotSets);
}
BENCHMARK(BM_ReadSetDocument)->Unit(benchmark::kMillisecond);

void BM_ExportSwatch(benchmark::State& state)
{
    // The same 1,000 records on every iteration; the "lab" argument is passed unchanged, as in
    // BM_ExportAse.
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
