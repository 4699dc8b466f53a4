// The depot with 5,000 sets at 900 x 640: opening the depot document to the first paint, one
// scroll step with its repaint and one step of a cell move with its repaint, for the one painted
// view; and the same opening and scrolling with one widget per cell, the design it replaced.
// Baseline: copying one 900 x 640 ARGB frame (memcpy into memory already touched). Run offscreen.

#include <cstring>
#include <memory>
#include <vector>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "pacore/documents/export.h"
#include "pacore/json_writer.h"
#include "pacore/state/args.h"
#include "pacore/state/work_record.h"
#include "wgets/depot.h"
#include "support/offscreen_app.h"

namespace {

constexpr int set_count = 5000;

std::vector<PaletteRecord> many_sets()
{
    std::vector<PaletteRecord> records(set_count);
    for (int n = 0; n < set_count; ++n) {
        PaletteRecord& r = records[size_t(n)];
        for (int i = 0; i < 5; ++i)
            r.colors[size_t(i)] = Color(Triple((n * 7 + i * 50) % 360, 0.6, 0.8), "hsv");
        r.rule = QStringLiteral("analogous");
        r.name = QStringLiteral("Set %1").arg(n);
        r.desc = QStringLiteral("A saved set");
        r.time = {1.6e9, 1.6e9 + n};
        if (n % 10 == 0)
            r.grid_list = GridList{{"FF0000", "00FF00"}, {"a", "b"}};
    }
    return records;
}

struct Fixture
{
    QTemporaryDir home;
    std::unique_ptr<Args> args;
    std::unique_ptr<Depot> depot;
    QImage frame{900, 640, QImage::Format_ARGB32_Premultiplied};
    QByteArray document;

    Fixture()
    {
        offscreen_app();
        qputenv("HOME", home.path().toUtf8());
        args = std::make_unique<Args>(home.filePath(QStringLiteral("resources")), true);
        args->stab_column = 3;
        document = QByteArray::fromStdString(write_json(
            document_json(QStringLiteral("depot"), many_sets(), document_settings(*args)), 4));
        depot = std::make_unique<Depot>(args.get());
        depot->resize(900, 640);
        depot->show();
        QApplication::processEvents();
        frame.fill(Qt::white);
    }

    void open()
    {
        args->stab_ucells = read_depot_json(document).records;
        depot->initialize();
        paint();
    }

    void paint() { depot->render(&frame); }
};

void send_mouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button,
                Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, w->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

void BM_FrameCopyBaseline(benchmark::State& state)
{
    const size_t bytes = size_t(900) * 640 * 4;
    std::vector<unsigned char> from(bytes, 1), to(bytes, 2);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_FrameCopyBaseline);

// The document reading alone, the part of opening that does not depend on the view.
void BM_DepotReadDocument5000(benchmark::State& state)
{
    Fixture f;
    for (auto _ : state)
        benchmark::DoNotOptimize(read_depot_json(f.document).records.size());
}
BENCHMARK(BM_DepotReadDocument5000)->Unit(benchmark::kMillisecond);

void BM_DepotOpen5000(benchmark::State& state)
{
    Fixture f;
    for (auto _ : state)
        f.open();
}
BENCHMARK(BM_DepotOpen5000)->Unit(benchmark::kMillisecond);

void BM_DepotScrollStep(benchmark::State& state)
{
    Fixture f;
    f.open();
    f.depot->set_scroll_value(f.depot->grid().cell * 800);
    int step = 40;
    for (auto _ : state) {
        f.depot->set_scroll_value(f.depot->scroll_value() + step);
        step = -step;
        f.paint();
    }
}
BENCHMARK(BM_DepotScrollStep)->Unit(benchmark::kMillisecond);

// A held cell moving back and forth between two slots: each step moves the placeholder by one
// among 5,000 sets and repaints.
void BM_DepotMoveStep(benchmark::State& state)
{
    Fixture f;
    f.open();
    QWidget* canvas = f.depot->canvas();
    const int first = 3 * 400; // a row in the middle of the depot
    f.depot->activate_idx(first);
    const QPoint a = f.depot->cell_center(first);
    const QPoint b = f.depot->cell_center(first + 1);
    send_mouse(canvas, QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton);
    bool to_b = true;
    for (auto _ : state) {
        send_mouse(canvas, QEvent::MouseMove, to_b ? b : a, Qt::NoButton, Qt::LeftButton);
        to_b = !to_b;
        f.paint();
    }
    send_mouse(canvas, QEvent::MouseButtonRelease, a, Qt::LeftButton, Qt::NoButton);
}
BENCHMARK(BM_DepotMoveStep)->Unit(benchmark::kMillisecond);

// The alternative: one UnitCell widget per set inside the scroll area's contents.
struct WidgetPerCell
{
    QTemporaryDir home;
    std::unique_ptr<Args> args;
    std::unique_ptr<QScrollArea> area;
    QImage frame{900, 640, QImage::Format_ARGB32_Premultiplied};
    QByteArray document;

    WidgetPerCell()
    {
        offscreen_app();
        qputenv("HOME", home.path().toUtf8());
        args = std::make_unique<Args>(home.filePath(QStringLiteral("resources")), true);
        document = QByteArray::fromStdString(write_json(
            document_json(QStringLiteral("depot"), many_sets(), document_settings(*args)), 4));
        area = std::make_unique<QScrollArea>();
        area->resize(900, 640);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        area->show();
        QApplication::processEvents();
    }

    void open()
    {
        args->stab_ucells = read_depot_json(document).records;
        auto* contents = new QWidget;
        const int cell = 290;
        int k = 0;
        for (const PaletteRecord& record : args->stab_ucells) {
            auto* unit = new UnitCell(contents, args.get(), record);
            unit->setGeometry((k % 3) * cell, (k / 3) * cell, cell, cell);
            ++k;
        }
        contents->setFixedSize(3 * cell, (k / 3 + 1) * cell);
        area->setWidget(contents); // deletes the previous contents with their cells
        area->render(&frame);
    }
};

void BM_WidgetPerCellOpen5000(benchmark::State& state)
{
    WidgetPerCell f;
    for (auto _ : state)
        f.open();
}
BENCHMARK(BM_WidgetPerCellOpen5000)->Unit(benchmark::kMillisecond);

void BM_WidgetPerCellScrollStep(benchmark::State& state)
{
    WidgetPerCell f;
    f.open();
    QScrollBar* bar = f.area->verticalScrollBar();
    bar->setValue(290 * 800);
    int step = 40;
    for (auto _ : state) {
        bar->setValue(bar->value() + step);
        step = -step;
        f.area->render(&f.frame);
    }
}
BENCHMARK(BM_WidgetPerCellScrollStep)->Unit(benchmark::kMillisecond);

} // namespace
