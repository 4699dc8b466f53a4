// The screen loupe's cost per pointer move on a private 1600 x 1000 X server (Xvfb) showing a
// full-screen picture: the pixels around the pointer read from the server, the loupe placed and
// painted. Baseline in the same run: a memcpy of the loupe's painted pixels into memory already
// touched. The counter "ratio_to_copy" is the move's time over the copy's.

#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QStandardPaths>
#include <QWidget>

#include <benchmark/benchmark.h>

#include "support/virtual_display.h"
#include "wgets/screen_loupe.h"

namespace {

// A full-screen window with a smooth picture, so that every read returns varied pixels.
class Picture : public QWidget
{
public:
    Picture() : QWidget(nullptr, Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QLinearGradient gradient(0, 0, width(), height());
        gradient.setColorAt(0.0, QColor(200, 40, 30));
        gradient.setColorAt(0.5, QColor(30, 160, 90));
        gradient.setColorAt(1.0, QColor(20, 40, 220));
        painter.fillRect(rect(), gradient);
        for (int x = 0; x < width(); x += 7)
            painter.fillRect(x, 0, 1, height(), QColor(x % 256, 255 - x % 256, 128));
    }
};

struct Fixture
{
    VirtualDisplay display;
    std::unique_ptr<QApplication> app;
    std::unique_ptr<Picture> picture;
    std::unique_ptr<ScreenLoupe> loupe;
    QImage canvas;

    Fixture()
    {
        if (!display.ok())
            return;
        qputenv("DISPLAY", QByteArray::fromStdString(display.name()));
        qputenv("QT_QPA_PLATFORM", "xcb");
        QStandardPaths::setTestModeEnabled(true);
        static int argc = 1;
        static char name[] = "bench_app_loupe";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
        picture = std::make_unique<Picture>();
        picture->setGeometry(app->primaryScreen()->geometry());
        picture->show();
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents();
        loupe = std::make_unique<ScreenLoupe>();
        canvas = QImage(loupe->size(), QImage::Format_ARGB32_Premultiplied);
    }
    bool ok() const { return app != nullptr && app->primaryScreen()->size() == QSize(1600, 1000); }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

// One pointer move: read, place, paint.
void BM_LoupeMove(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!f.ok()) {
        state.SkipWithError("no private 1600 x 1000 X server (is Xvfb installed?)");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        const QPointF at(37 + (step * 13) % 1560, 23 + (step * 7) % 960);
        f.loupe->follow(at);
        f.loupe->render(&f.canvas);
        benchmark::DoNotOptimize(f.canvas.constBits());
        ++step;
    }
}
BENCHMARK(BM_LoupeMove)->Unit(benchmark::kMicrosecond);

// The move and the copy in turn within each iteration, so that a busy machine weighs on both.
void BM_LoupeMove_RatioToCopy(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!f.ok()) {
        state.SkipWithError("no private 1600 x 1000 X server (is Xvfb installed?)");
        return;
    }
    const size_t bytes = size_t(f.canvas.sizeInBytes());
    std::vector<unsigned char> target(bytes, 1); // touched before the copies
    double move_ns = 0.0;
    double copy_ns = 0.0;
    int step = 0;
    for (auto _ : state) {
        const QPointF at(41 + (step * 11) % 1560, 29 + (step * 5) % 960);
        auto t0 = std::chrono::steady_clock::now();
        f.loupe->follow(at);
        f.loupe->render(&f.canvas);
        auto t1 = std::chrono::steady_clock::now();
        std::memcpy(target.data(), f.canvas.constBits(), bytes);
        benchmark::ClobberMemory();
        auto t2 = std::chrono::steady_clock::now();
        move_ns += double(std::chrono::duration_cast<std::chrono::nanoseconds>(t1 - t0).count());
        copy_ns += double(std::chrono::duration_cast<std::chrono::nanoseconds>(t2 - t1).count());
        ++step;
    }
    state.counters["move_us"] = move_ns / 1e3 / double(state.iterations());
    state.counters["copy_us"] = copy_ns / 1e3 / double(state.iterations());
    state.counters["ratio_to_copy"] = copy_ns > 0.0 ? move_ns / copy_ns : 0.0;
    state.counters["loupe_bytes"] = double(bytes);
}
BENCHMARK(BM_LoupeMove_RatioToCopy)->Unit(benchmark::kMicrosecond);

} // namespace
