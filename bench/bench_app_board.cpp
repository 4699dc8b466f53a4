// The color board's cost per drag step: the pointer moves a main point, the grid is recomputed
// and the board repainted into a 1200 x 900 canvas. At col 51 with 155 assistant points (31 on
// each color) and at col 9 with none. Baseline: the same repaint with the grid cached (no input
// changed), and a memcpy of the canvas's bytes into memory already touched; the grid alone as a
// breakdown. Run offscreen.

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "pacore/state/args.h"
#include "wgets/board.h"
#include "support/offscreen_app.h"

namespace {

struct Fixture
{
    QTemporaryDir home;
    std::unique_ptr<Args> args;
    std::unique_ptr<Board> board;
    QImage canvas{1200, 900, QImage::Format_ARGB32_Premultiplied};

    Fixture(int col, int assit_per_color)
    {
        offscreen_app();
        qputenv("HOME", home.path().toUtf8());
        args = std::make_unique<Args>(home.filePath(QStringLiteral("resources")), true);
        args->sys_grid_values.col = col;
        for (std::size_t i = 0; i < 5; ++i)
            for (int k = 0; k < assit_per_color; ++k) {
                const double t = 0.2 * k;
                args->sys_grid_assitlocs[i].push_back(
                    {0.3 * std::cos(t), 0.3 * std::sin(t), 10.0 * k, -0.01 * k, 0.0, k % 2 == 0});
                args->sys_assit_color_locs[i].push_back(std::nullopt);
            }
        board = std::make_unique<Board>(args.get());
        board->resize(1200, 900);
        board->show();
        QApplication::processEvents();
        paint();
    }

    void paint() { board->render(&canvas); }
};

void send_mouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button,
                Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, w->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// One drag step: the main point alternates between two places, so every step changes the grid.
void drag_steps(benchmark::State& state, int col, int assit_per_color)
{
    Fixture f(col, assit_per_color);
    const Point start = f.board->main_centers(f.board->geometry_now())[0];
    const QPoint press(int(start.x), int(start.y));
    send_mouse(f.board.get(), QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
    const std::array<QPoint, 2> places{press + QPoint(37, 11), press - QPoint(29, 23)};
    int n = 0;
    for (auto _ : state) {
        send_mouse(f.board.get(), QEvent::MouseMove, places[std::size_t(n++ % 2)], Qt::NoButton,
                   Qt::LeftButton);
        f.paint();
    }
    send_mouse(f.board.get(), QEvent::MouseButtonRelease, places[0], Qt::LeftButton, Qt::NoButton);
}

void BM_BoardDragStepCol51Assist155(benchmark::State& state)
{
    drag_steps(state, 51, 31);
}
BENCHMARK(BM_BoardDragStepCol51Assist155)->Unit(benchmark::kMillisecond);

void BM_BoardDragStepCol9NoAssist(benchmark::State& state)
{
    drag_steps(state, 9, 0);
}
BENCHMARK(BM_BoardDragStepCol9NoAssist)->Unit(benchmark::kMillisecond);

// Baselines: a repaint whose grid comes from the cache.
void BM_BoardRepaintCachedCol51Assist155(benchmark::State& state)
{
    Fixture f(51, 31);
    for (auto _ : state)
        f.paint();
}
BENCHMARK(BM_BoardRepaintCachedCol51Assist155)->Unit(benchmark::kMillisecond);

void BM_BoardRepaintCachedCol9NoAssist(benchmark::State& state)
{
    Fixture f(9, 0);
    for (auto _ : state)
        f.paint();
}
BENCHMARK(BM_BoardRepaintCachedCol9NoAssist)->Unit(benchmark::kMillisecond);

// Baseline: memcpy of the canvas's bytes (1200 x 900 x 4) into memory already touched.
void BM_CanvasMemcpy(benchmark::State& state)
{
    const std::size_t bytes = 1200 * 900 * 4;
    static std::vector<unsigned char> from(bytes, 1);
    static std::vector<unsigned char> to(bytes, 0);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CanvasMemcpy)->Unit(benchmark::kMillisecond);

// Breakdown: the grid alone, recomputed after each move of the main point.
void BM_BoardGridOnlyCol51Assist155(benchmark::State& state)
{
    Fixture f(51, 31);
    int n = 0;
    for (auto _ : state) {
        f.args->sys_grid_locations[0].x = (n++ % 2) ? 0.4 : 0.6;
        benchmark::DoNotOptimize(f.board->color_grid().data.data());
    }
}
BENCHMARK(BM_BoardGridOnlyCol51Assist155)->Unit(benchmark::kMillisecond);
} // namespace
