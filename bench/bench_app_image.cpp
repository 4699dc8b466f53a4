// The image view's costs: from the open request of a 4000 x 3000 photograph to its first
// displayed frame (decoding, the worker's preparation, loading and one paint), one zoom step with
// its repaint at 1200 x 900, one marker drag step (pick, rule, result table, repaint), and the
// zoom step again while the worker computes an edge category. Baselines: memcpy of the same
// bytes into memory already touched (the RGB pixels of the photograph, or one frame of the view).
// Run offscreen.

#include <cstring>
#include <memory>
#include <vector>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "clibs/image3c.h"
#include "pacore/state/args.h"
#include "wgets/cube.h"
#include "wgets/image.h"
#include "support/offscreen_app.h"

namespace {

// A photograph-like 4000 x 3000 picture: smooth gradients with grain, so that PNG does not
// compress it to nothing.
QImage photo(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB888);
    unsigned state = 1;
    for (int y = 0; y < h; ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < w; ++x) {
            state = state * 1664525u + 1013904223u;
            const int n = int(state >> 28) - 8;
            line[3 * x] = uchar(qBound(0, x * 255 / w + n, 255));
            line[3 * x + 1] = uchar(qBound(0, y * 255 / h + n, 255));
            line[3 * x + 2] = uchar(qBound(0, 128 + n, 255));
        }
    }
    return image;
}

struct Fixture
{
    QTemporaryDir home;
    std::unique_ptr<Args> args;
    std::unique_ptr<Image> view;
    std::unique_ptr<CubeTable> table;
    QString path;
    QImage canvas{1200, 900, QImage::Format_ARGB32_Premultiplied};

    Fixture()
    {
        offscreen_app();
        qputenv("HOME", home.path().toUtf8());
        args = std::make_unique<Args>(home.filePath(QStringLiteral("resources")), true);
        args->global_temp_dir = std::make_unique<QTemporaryDir>();
        args->hm_rule = QStringLiteral("analogous");
        view = std::make_unique<Image>(args.get());
        table = std::make_unique<CubeTable>(args.get());
        QObject::connect(view.get(), &Image::ps_color_changed, table.get(),
                         &CubeTable::update_color);
        view->resize(1200, 900);
        view->show();
        path = home.filePath(QStringLiteral("photo.png"));
        photo(4000, 3000).save(path, "PNG", 90);
    }

    void wait_idle()
    {
        while (view->worker()->isRunning())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::processEvents();
    }

    // Opens the photograph and returns when its first frame has been painted.
    void open_to_first_frame()
    {
        view->open_image(path);
        while (!view->has_display()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            view->render(&canvas);
        }
    }

    static Fixture& get()
    {
        static Fixture fixture;
        return fixture;
    }
};

void BM_MemcpyPhotoBaseline(benchmark::State& state)
{
    std::vector<char> from(std::size_t(4000) * 3000 * 3, 1);
    std::vector<char> to(from.size(), 2);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpyPhotoBaseline)->Unit(benchmark::kMillisecond);

void BM_OpenToFirstFrame(benchmark::State& state)
{
    Fixture& f = Fixture::get();
    for (auto _ : state) {
        f.open_to_first_frame();
        state.PauseTiming();
        f.wait_idle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MemcpyFrameBaseline(benchmark::State& state)
{
    std::vector<char> from(std::size_t(1200) * 900 * 4, 1);
    std::vector<char> to(from.size(), 2);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpyFrameBaseline)->Unit(benchmark::kMicrosecond);

// Zooms in and out in turn about a point, painting each step.
void zoom_steps(benchmark::State& state, Fixture& f)
{
    bool in = true;
    for (auto _ : state) {
        f.view->zoom(in ? 1.1 : 1 / 1.1, QPointF(500, 400));
        f.view->render(&f.canvas);
        in = !in;
    }
}

void BM_ZoomStepRepaint(benchmark::State& state)
{
    Fixture& f = Fixture::get();
    if (!f.view->has_display()) {
        f.open_to_first_frame();
        f.wait_idle();
    }
    zoom_steps(state, f);
}
BENCHMARK(BM_ZoomStepRepaint)->Unit(benchmark::kMicrosecond);

void BM_MarkerDragStep(benchmark::State& state)
{
    Fixture& f = Fixture::get();
    if (!f.view->has_display()) {
        f.open_to_first_frame();
        f.wait_idle();
    }
    f.view->home();
    f.args->sys_activated_idx = 0;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(600, 450), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(f.view.get(), &press);
    int step = 0;
    for (auto _ : state) {
        const QPointF at(400 + (step++ % 400), 450);
        QMouseEvent move(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.view.get(), &move);
        f.view->render(&f.canvas);
    }
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(600, 450), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(f.view.get(), &release);
}
BENCHMARK(BM_MarkerDragStep)->Unit(benchmark::kMicrosecond);

// The window's answer to input while the worker computes: a zoom step and its repaint while the
// final HSV edge category (and its prerequisites) run on the worker thread.
void BM_ZoomStepWhileWorkerRuns(benchmark::State& state)
{
    Fixture& f = Fixture::get();
    if (!f.view->has_display()) {
        f.open_to_first_frame();
        f.wait_idle();
    }
    f.view->home();
    for (auto _ : state) {
        state.PauseTiming();
        if (!f.view->worker()->isRunning()) {
            // A new image each time, so that the category really has to be computed.
            f.open_to_first_frame();
            f.wait_idle();
            f.args->sys_category = 7;
            f.args->sys_channel = 0;
            f.view->open_category();
            f.args->sys_category = 0; // keep painting the normal image meanwhile
            f.view->open_category();
        }
        state.ResumeTiming();
        f.view->zoom(1.1, QPointF(500, 400));
        QCoreApplication::processEvents();
        f.view->render(&f.canvas);
    }
    f.wait_idle();
}
BENCHMARK(BM_ZoomStepWhileWorkerRuns)->Unit(benchmark::kMicrosecond)->Iterations(20);

} // namespace
