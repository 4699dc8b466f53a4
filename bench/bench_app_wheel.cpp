// The color wheel's cost per frame: one paint at 1200 x 900 (with the cached disc, and with the
// disc rebuilt every time as the baseline), and one drag move (recover, modify, result table
// refresh, repaint). Run offscreen.

#include <memory>
#include <vector>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "pacore/color/okhsv.h"
#include "pacore/state/args.h"
#include "wgets/cube.h"
#include "wgets/wheel.h"
#include "support/offscreen_app.h"

namespace {

struct Fixture
{
    QTemporaryDir home;
    std::unique_ptr<Args> args;
    std::unique_ptr<Wheel> wheel;
    std::unique_ptr<CubeTable> table;
    QImage canvas{1200, 900, QImage::Format_ARGB32_Premultiplied};

    Fixture()
    {
        offscreen_app();
        qputenv("HOME", home.path().toUtf8());
        args = std::make_unique<Args>(home.filePath(QStringLiteral("resources")), true);
        args->hm_rule = QStringLiteral("analogous");
        // A few assistant points, as a working set has them.
        for (int i = 0; i < 5; ++i)
            for (int k = 0; k < 3; ++k) {
                args->sys_grid_assitlocs[std::size_t(i)].push_back(
                    {0.1, 0.1, 20.0 * (k + 1), -0.1, 0.0, k != 1});
                args->sys_assit_color_locs[std::size_t(i)].push_back(std::nullopt);
            }
        wheel = std::make_unique<Wheel>(args.get());
        table = std::make_unique<CubeTable>(args.get());
        QObject::connect(wheel.get(), &Wheel::ps_color_changed, table.get(),
                         &CubeTable::update_color);
        wheel->resize(1200, 900);
        wheel->show();
        table->show();
        QApplication::processEvents();
    }

    void paint() { wheel->render(&canvas); }
};

void send_mouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button,
                Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, w->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

void BM_WheelPaint(benchmark::State& state)
{
    Fixture f;
    f.paint();
    for (auto _ : state)
        f.paint();
}
BENCHMARK(BM_WheelPaint)->Unit(benchmark::kMillisecond);

// Baseline: the disc rebuilt at every paint (the color space alternates between two spaces
// that share the same hue layout, so only the cache is defeated).
void BM_WheelPaintDiscRebuilt(benchmark::State& state)
{
    Fixture f;
    int n = 0;
    for (auto _ : state) {
        f.args->color_sys = (n++ % 2);
        f.paint();
    }
}
BENCHMARK(BM_WheelPaintDiscRebuilt)->Unit(benchmark::kMillisecond);

// The wheel painted with its disc rebuilt each time, at 1200 x 900, per space pair: RGB (0/1) is
// the baseline for OKHSV (4/5). The OKHSV colors' table is made before timing starts (once per
// run, by the first paint); BM_OkhsvDiscTable times that one-off cost.
void BM_WheelDiscRgb(benchmark::State& state)
{
    Fixture f;
    f.paint();
    int n = 0;
    for (auto _ : state) {
        f.args->color_sys = (n++ % 2);
        f.paint();
    }
}
BENCHMARK(BM_WheelDiscRgb)->Unit(benchmark::kMillisecond);

void BM_WheelDiscOkhsv(benchmark::State& state)
{
    Fixture f;
    for (int sys : {4, 5}) {
        f.args->color_sys = sys;
        f.paint();
    }
    int n = 0;
    for (auto _ : state) {
        f.args->color_sys = 4 + (n++ % 2);
        f.paint();
    }
}
BENCHMARK(BM_WheelDiscOkhsv)->Unit(benchmark::kMillisecond);

// The OKHSV colors of the disc's table, 720 hues x 65 radii, as made once per radial kind.
void BM_OkhsvDiscTable(benchmark::State& state)
{
    std::vector<float> okhsv(720 * 65 * 3);
    for (std::size_t i = 0; i < okhsv.size(); i += 3) {
        okhsv[i] = float(i / 3 / 65) * 0.5f;
        okhsv[i + 1] = float(i / 3 % 65) / 64.0f;
        okhsv[i + 2] = 1.0f;
    }
    std::vector<std::uint8_t> rgb(okhsv.size());
    for (auto _ : state) {
        okhsv_to_rgb8_pixels(okhsv.data(), rgb.data(), okhsv.size() / 3);
        benchmark::DoNotOptimize(rgb.data());
    }
}
BENCHMARK(BM_OkhsvDiscTable)->Unit(benchmark::kMillisecond);

// One drag move: the cursor alternates between two places on the wheel.
void BM_WheelDragMove(benchmark::State& state)
{
    Fixture f;
    const WheelGeometry g = f.wheel->geometry_now();
    const Point start = f.wheel->color_points(g)[0];
    const QPoint press(int(start.x), int(start.y));
    send_mouse(f.wheel.get(), QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
    const std::array<QPoint, 2> places{QPoint(int(g.center.x + 0.5 * g.radius), int(g.center.y)),
                                       QPoint(int(g.center.x), int(g.center.y - 0.7 * g.radius))};
    int n = 0;
    for (auto _ : state) {
        send_mouse(f.wheel.get(), QEvent::MouseMove, places[std::size_t(n++ % 2)], Qt::NoButton,
                   Qt::LeftButton);
        f.paint();
    }
    send_mouse(f.wheel.get(), QEvent::MouseButtonRelease, places[0], Qt::LeftButton, Qt::NoButton);
}
BENCHMARK(BM_WheelDragMove)->Unit(benchmark::kMillisecond);

} // namespace
