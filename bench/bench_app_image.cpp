// The image view's costs on a 4000 x 3000 photograph, each beside its baseline from the same run:
// - from the open request to the first displayed frame, for the photograph as JPEG and as PNG,
//   against decoding the same file alone with QImageReader ("x_decode");
// - a switch to a category already made, and to one not yet made (per derived image, against a
//   memcpy of the photograph's RGB bytes into memory already touched: "x_memcpy_per_image");
// - a zoom step, a pan step and a marker drag step with their repaints, alone and while the worker
//   computes the final HSV edge map (wall time; "max_ms" is the slowest step);
// - the peak resident memory of a 40-megapixel photograph opened and switched through all eight
//   categories, against its RGB bytes ("x_rgb"; run it alone: --benchmark_filter=Peak).
// Run offscreen.

#include <chrono>
#include <cstring>
#include <fstream>
#include <string>
#include <memory>
#include <vector>

#include <QApplication>
#include <QImage>
#include <QImageReader>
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
    QString path, jpeg_path;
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
        jpeg_path = home.filePath(QStringLiteral("photo.jpg"));
        const QImage picture = photo(4000, 3000);
        picture.save(path, "PNG", 90);
        picture.save(jpeg_path, "JPG", 90);
    }

    void wait_idle()
    {
        while (view->worker()->isRunning())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::processEvents();
    }

    // Opens the photograph and returns when its first frame has been painted.
    void open_to_first_frame(const QString& file = QString())
    {
        view->open_image(file.isEmpty() ? path : file);
        // The loading screen is painted whenever the worker reports, as the window would.
        while (!view->has_display()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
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

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t0)
{
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Each iteration decodes the file alone, then opens it to its first frame; the time is the
// opening's, "x_decode" the ratio of the two summed over the iterations.
void BM_OpenToFirstFrame(benchmark::State& state)
{
    Fixture& f = Fixture::get();
    const QString file = state.range(0) ? f.jpeg_path : f.path;
    double decode = 0, open = 0;
    for (auto _ : state) {
        f.wait_idle();
        Clock::time_point t0 = Clock::now();
        {
            QImageReader reader(file);
            QImage alone = reader.read();
            benchmark::DoNotOptimize(alone.constBits());
        }
        decode += seconds_since(t0);
        t0 = Clock::now();
        f.open_to_first_frame(file);
        const double t = seconds_since(t0);
        open += t;
        state.SetIterationTime(t);
        f.wait_idle();
    }
    state.counters["decode_ms"] = 1000 * decode / double(state.iterations());
    state.counters["x_decode"] = open / decode;
    state.SetLabel(state.range(0) ? "jpeg" : "png");
}
BENCHMARK(BM_OpenToFirstFrame)
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4);

double memcpy_photo_seconds()
{
    static std::vector<char> from(std::size_t(4000) * 3000 * 3, 1);
    static std::vector<char> to(from.size(), 2);
    double best = 1e9;
    for (int i = 0; i < 5; ++i) {
        const Clock::time_point t0 = Clock::now();
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
        best = std::min(best, seconds_since(t0));
    }
    return best;
}

// Chooses a category and channel and returns when it is painted.
double switch_to(Fixture& f, int category, int channel)
{
    const Clock::time_point t0 = Clock::now();
    f.args->sys_category = category;
    f.args->sys_channel = channel;
    f.view->open_category();
    // Waits for the worker's hand-over as the window's event loop does, asleep: a loop that polls
    // would keep a core busy that the worker's two threads need.
    while (!f.view->has_display())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    f.view->render(&f.canvas);
    return seconds_since(t0);
}

// As a user goes on after opening the first photograph of the run: one switch after the other to
// categories not yet made (1, 2, 5 and 6, an edge map each), the earlier ones kept, so that no
// freed picture is there to be taken again; the mean switch per derived image over the memcpy.
// Once only, and before the benchmarks that derive pictures: later the process has such pictures.
void BM_SwitchOnThroughNewCategories(benchmark::State& state)
{
    Fixture& f = Fixture::get();
    const double copy = memcpy_photo_seconds();
    const int categories[] = {1, 2, 5, 6};
    double total = 0;
    for (auto _ : state) {
        f.open_to_first_frame();
        f.wait_idle();
        double t = 0;
        for (int category : categories) {
            t += switch_to(f, category, 0);
            f.wait_idle();
        }
        total += t;
        state.SetIterationTime(t);
    }
    state.counters["memcpy_ms"] = 1000 * copy;
    state.counters["x_memcpy_per_image"] = total / double(state.iterations()) / copy / 4;
}
BENCHMARK(BM_SwitchOnThroughNewCategories)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Switches among the eight categories (full images and a channel each) once all are made.
void BM_SwitchToMadeCategory(benchmark::State& state)
{
    Fixture& f = Fixture::get();
    f.open_to_first_frame();
    f.wait_idle();
    for (int c = 0; c < 8; ++c)
        switch_to(f, c, 0);
    f.wait_idle();
    int step = 0;
    double worst = 0;
    for (auto _ : state) {
        const double t = switch_to(f, step % 8, 0);
        worst = std::max(worst, t);
        state.SetIterationTime(t);
        ++step;
    }
    state.counters["max_ms"] = 1000 * worst;
    f.wait_idle();
}
BENCHMARK(BM_SwitchToMadeCategory)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(16);

// A switch to a category not yet made on a freshly opened photograph, one row for each kind of
// derived image (range 2 counts the images the switch makes): 1, 2 (an RGB edge map), 3 (two
// edge maps and their final map), 2 channel 6 (an edge map and a channel image), 4 channels 1-6
// (an HSV channel image each), 5, 6 (an HSV edge map), 7 (two HSV edge maps and their final
// map), 5 channel 3 (an HSV edge map and a channel image).
void BM_SwitchToNewCategory(benchmark::State& state)
{
    Fixture& f = Fixture::get();
    const int category = int(state.range(0));
    const int channel = int(state.range(1));
    const int images = int(state.range(2));
    const double copy = memcpy_photo_seconds();
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.open_to_first_frame();
        f.wait_idle();
        state.ResumeTiming();
        const double t = switch_to(f, category, channel);
        total += t;
        state.SetIterationTime(t);
        f.wait_idle();
    }
    state.counters["memcpy_ms"] = 1000 * copy;
    state.counters["x_memcpy_per_image"] = total / double(state.iterations()) / copy / images;
}
BENCHMARK(BM_SwitchToNewCategory)
    ->Args({1, 0, 1})
    ->Args({2, 0, 1})
    ->Args({3, 0, 3})
    ->Args({2, 6, 2})
    ->Args({4, 1, 1})
    ->Args({4, 2, 1})
    ->Args({4, 3, 1})
    ->Args({4, 4, 1})
    ->Args({4, 5, 1})
    ->Args({4, 6, 1})
    ->Args({5, 0, 1})
    ->Args({6, 0, 1})
    ->Args({7, 0, 3})
    ->Args({5, 3, 2})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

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

// The window's answer to input while the worker computes: a zoom step, a pan step (range 1) or a
// marker drag step (range 2), each with its repaint, while the final HSV edge category (and its
// prerequisites) run on the worker thread. Wall time of each step, events included.
void BM_InputWhileWorkerRuns(benchmark::State& state)
{
    Fixture& f = Fixture::get();
    const int kind = int(state.range(0));
    double worst = 0;
    bool pressed = false;
    int step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!f.view->worker()->isRunning()) {
            if (pressed) {
                QMouseEvent release(QEvent::MouseButtonRelease, QPointF(600, 450), Qt::LeftButton,
                                    Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(f.view.get(), &release);
                pressed = false;
            }
            // A new image each time, so that the category really has to be computed.
            f.open_to_first_frame();
            f.wait_idle();
            f.view->home();
            f.args->sys_category = 7;
            f.args->sys_channel = 0;
            f.view->open_category();
            f.args->sys_category = 0; // keep painting the normal image meanwhile
            f.view->open_category();
            while (!f.view->has_display())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            if (kind == 2) {
                f.args->sys_activated_idx = 0;
                QMouseEvent press(QEvent::MouseButtonPress, QPointF(600, 450), Qt::LeftButton,
                                  Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(f.view.get(), &press);
                pressed = true;
            }
        }
        state.ResumeTiming();
        const Clock::time_point t0 = Clock::now();
        if (kind == 0) {
            f.view->zoom(step % 2 ? 1 / 1.1 : 1.1, QPointF(500, 400));
        } else if (kind == 1) {
            f.view->move(step % 2 ? 7 : -7, 5);
        } else {
            const QPointF at(400 + (step % 400), 450);
            QMouseEvent move(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(f.view.get(), &move);
        }
        QCoreApplication::processEvents();
        f.view->render(&f.canvas);
        const double t = seconds_since(t0);
        worst = std::max(worst, t);
        state.SetIterationTime(t);
        ++step;
    }
    if (pressed) {
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(600, 450), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(f.view.get(), &release);
    }
    state.counters["max_ms"] = 1000 * worst;
    state.SetLabel(kind == 0 ? "zoom" : kind == 1 ? "pan" : "marker drag");
    f.wait_idle();
}
BENCHMARK(BM_InputWhileWorkerRuns)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);

long long status_kib(const char* field)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0)
            return std::stoll(line.substr(std::strlen(field)));
    return -1;
}

// A 40-megapixel photograph (8000 x 5000) opened as JPEG and switched through all eight
// categories; the peak resident memory of the process since the photograph was written.
void BM_Peak40MegapixelThroughAllCategories(benchmark::State& state)
{
    Fixture& f = Fixture::get();
    const QString big = f.home.filePath(QStringLiteral("big.jpg"));
    photo(8000, 5000).save(big, "JPG", 90);
    const double rgb_bytes = 8000.0 * 5000 * 3;
    double peak = 0;
    for (auto _ : state) {
        std::ofstream("/proc/self/clear_refs") << "5"; // the peak starts again from here
        const double before = double(status_kib("VmHWM:")) * 1024;
        f.open_to_first_frame(big);
        f.wait_idle();
        for (int c = 0; c < 8; ++c) {
            switch_to(f, c, 0);
            f.wait_idle();
        }
        peak = double(status_kib("VmHWM:")) * 1024;
        state.counters["before_MB"] = before / 1e6;
    }
    state.counters["peak_MB"] = peak / 1e6;
    state.counters["x_rgb"] = peak / rgb_bytes;
}
BENCHMARK(BM_Peak40MegapixelThroughAllCategories)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
