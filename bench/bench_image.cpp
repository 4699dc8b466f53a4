// The image engine on a 4000 x 3000 photo-like image made here: "init", the full image and frame
// of each category, a few channel images, extraction with 10,000 samples and the two whole-image
// conversions. Every figure is also given as "x_memcpy": the time divided by a memcpy of the same bytes into a buffer already
// touched, timed in the same run. Straightforward baselines sit beside: Qt's PNG writer at its
// default level, and the conversions one Color call per pixel.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
#include <random>
#include <vector>

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

#include "pacore/color/color.h"
#include "pacore/image/frame.h"
#include "pacore/image/image_act.h"
#include "pacore/image/image_engine.h"
#include "pacore/image/pixel_rows.h"
#include "pacore/image/png_writer.h"
#include "pacore/image/prepare.h"

namespace {

constexpr int width = 4000;
constexpr int height = 3000;
constexpr std::size_t image_bytes = std::size_t(width) * height * 3;

using Clock = std::chrono::steady_clock;

// Smooth shading, a few hard-edged shapes and sensor-like noise.
const QImage& photo()
{
    static const QImage img = [] {
        QImage out(width, height, QImage::Format_RGB888);
        std::mt19937 gen(7);
        std::uniform_int_distribution<int> noise(-6, 6);
        for (int y = 0; y < height; ++y) {
            uchar* row = out.scanLine(y);
            for (int x = 0; x < width; ++x) {
                const double fx = double(x) / width, fy = double(y) / height;
                double r = 120 + 100 * std::sin(6 * fx + 2 * fy);
                double g = 90 + 80 * std::cos(4 * fy - 3 * fx);
                double b = 60 + 60 * fx * fy;
                if ((x / 500 + y / 400) % 3 == 0) { // shapes
                    r = 230 - r / 3;
                    b += 90;
                }
                const int n = noise(gen);
                row[3 * x] = uchar(std::clamp(int(r) + n, 0, 255));
                row[3 * x + 1] = uchar(std::clamp(int(g) + n, 0, 255));
                row[3 * x + 2] = uchar(std::clamp(int(b) + n, 0, 255));
            }
        }
        return out;
    }();
    return img;
}

// Seconds for a memcpy of bytes into a buffer already written once: best of five.
double memcpy_seconds(std::size_t bytes)
{
    static std::map<std::size_t, double> cache;
    auto it = cache.find(bytes);
    if (it != cache.end()) {
        return it->second;
    }
    std::vector<char> from(bytes, 1), to(bytes, 2);
    double best = 1e9;
    for (int i = 0; i < 5; ++i) {
        const auto t0 = Clock::now();
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count());
    }
    return cache[bytes] = best;
}

// Runs body once per iteration with manual timing, then reports the ratio to the copy.
template <typename Body>
void timed(benchmark::State& state, std::size_t copy_bytes, const Body& body,
           std::size_t moved_bytes = 0)
{
    double total = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        body();
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(s);
        total += s;
    }
    state.counters["x_memcpy"] = total / state.iterations() / memcpy_seconds(copy_bytes);
    state.counters["copy_MB"] = double(copy_bytes) / 1e6;
    // Against a memcpy of all the bytes read and written (the conversions' own traffic).
    if (moved_bytes) {
        state.counters["x_memcpy_rw"] =
            total / state.iterations() / memcpy_seconds(moved_bytes);
    }
}

class Quiet : public ImageEngineEvents
{
public:
    void progress(int) override {}
    void stage(int) override {}
    void finished(int, const ImageFrame&) override {}
    void enhanced(int, const ImageFrame&) override {}
    void extracts(const ExtractedLocations&) override {}
    void failed(const QString& message) override
    {
        fprintf(stderr, "failed: %s\n", qPrintable(message));
    }
};

struct Workbench
{
    QTemporaryDir dir;
    ImageEngine engine{dir.path()};
    Quiet events;

    void run(const QVariant& command, const QVariantList& args = {})
    {
        engine.run_category = command;
        engine.run_args = args;
        engine.run(events);
    }
};

Workbench& bench()
{
    static Workbench w;
    return w;
}

void BM_memcpy_image(benchmark::State& state)
{
    timed(state, image_bytes, [] { memcpy_seconds(image_bytes); });
    state.counters["x_memcpy"] = 1.0;
}
BENCHMARK(BM_memcpy_image)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_init(benchmark::State& state)
{
    Workbench& w = bench();
    timed(state, image_bytes, [&] {
        w.engine.set_base_image(photo());
        w.run("init");
    });
}
BENCHMARK(BM_init)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// One category's full image with its frame, on a freshly prepared image with the prerequisites
// made beforehand (outside the timing). The copy baseline is the bytes of the image.
void BM_category(benchmark::State& state)
{
    const int c = static_cast<int>(state.range(0));
    Workbench& w = bench();
    const std::vector<int> before = c == 3   ? std::vector<int>{1, 2}
                                    : c == 7 ? std::vector<int>{5, 6}
                                             : std::vector<int>{};
    const int files = 1;
    double total = 0;
    for (auto _ : state) {
        w.engine.set_base_image(photo());
        w.run("init");
        for (int p : before) {
            w.run(p);
        }
        const auto t0 = Clock::now();
        w.run(c);
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(s);
        total += s;
    }
    state.counters["x_memcpy"] = total / state.iterations() / memcpy_seconds(image_bytes * files);
    state.counters["copy_MB"] = double(image_bytes * files) / 1e6;
}
BENCHMARK(BM_category)
    ->DenseRange(0, 7)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// A channel image (range 1) of a category (range 0) whose full image is already made.
void BM_channel(benchmark::State& state)
{
    const int c = static_cast<int>(state.range(0));
    const int channel = static_cast<int>(state.range(1));
    Workbench& w = bench();
    double total = 0;
    for (auto _ : state) {
        w.engine.set_base_image(photo());
        w.run("init");
        w.run(c);
        const auto t0 = Clock::now();
        w.run(c, {channel});
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(s);
        total += s;
    }
    state.counters["x_memcpy"] = total / state.iterations() / memcpy_seconds(image_bytes);
}
BENCHMARK(BM_channel)
    ->Args({4, 5})
    ->Args({4, 6})
    ->Args({2, 6})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The HSV edge map (range 0: 0 vertical, 1 horizontal) of the whole photo on one thread into a
// buffer already written: the row kernels alone, without the frame, its halves or fresh pages.
void BM_hsv_edge_rows(benchmark::State& state)
{
    const EdgeAxis axis = state.range(0) ? EdgeAxis::Horizontal : EdgeAxis::Vertical;
    const QImage& src = photo();
    static RgbArray out(height, width);
    const PixelRows rows = rows_of(src);
    hsv_edge_rows(rows, axis, 0, height, rows_to_write(out));
    timed(state, image_bytes, [&] { hsv_edge_rows(rows, axis, 0, height, rows_to_write(out)); });
}
BENCHMARK(BM_hsv_edge_rows)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

void BM_extract_10000(benchmark::State& state)
{
    RgbArray data;
    rgb_array_from_image(photo(), data);
    std::mt19937_64 gen(3);
    const UniformSource uniform = [&] { return std::uniform_real_distribution<double>()(gen); };
    timed(state, image_bytes,
          [&] { benchmark::DoNotOptimize(extract_image(data, 10000, 0, uniform)); });
}
BENCHMARK(BM_extract_10000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_png_libdeflate_fast(benchmark::State& state)
{
    const QImage& img = photo();
    timed(state, image_bytes, [&] {
        benchmark::DoNotOptimize(
            encode_png_rgb(img.constBits(), img.width(), img.height(), img.bytesPerLine()));
    });
}
BENCHMARK(BM_png_libdeflate_fast)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_png_qt_default_baseline(benchmark::State& state)
{
    const QImage& img = photo();
    timed(state, image_bytes, [&] {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        img.save(&buffer, "PNG");
        benchmark::DoNotOptimize(bytes.data());
    });
}
BENCHMARK(BM_png_qt_default_baseline)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

void BM_rgb2hsv_array_into(benchmark::State& state)
{
    RgbArray rgb;
    rgb_array_from_image(photo(), rgb);
    HsvArray out;
    Color::rgb2hsv_array(rgb, out); // touch the output once
    timed(
        state, rgb.data.size(), [&] { Color::rgb2hsv_array(rgb, out); },
        rgb.data.size() + out.data.size() * sizeof(float));
}
BENCHMARK(BM_rgb2hsv_array_into)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_hsv2rgb_array_into(benchmark::State& state)
{
    RgbArray rgb;
    rgb_array_from_image(photo(), rgb);
    const HsvArray hsv = Color::rgb2hsv_array(rgb);
    RgbArray out;
    Color::hsv2rgb_array(hsv, out);
    timed(
        state, hsv.data.size() * sizeof(float), [&] { Color::hsv2rgb_array(hsv, out); },
        hsv.data.size() * sizeof(float) + out.data.size());
}
BENCHMARK(BM_hsv2rgb_array_into)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Straightforward baseline: one scalar Color conversion per pixel into a touched buffer.
void BM_rgb2hsv_per_pixel_baseline(benchmark::State& state)
{
    RgbArray rgb;
    rgb_array_from_image(photo(), rgb);
    HsvArray out(rgb.height, rgb.width);
    timed(state, rgb.data.size(), [&] {
        const std::size_t n = rgb.pixel_count();
        for (std::size_t i = 0; i < n; ++i) {
            const Hsv h =
                Color::rgb2hsv(Rgb{rgb.data[3 * i], rgb.data[3 * i + 1], rgb.data[3 * i + 2]});
            std::memcpy(&out.data[3 * i], h.data(), sizeof h);
        }
    });
}
BENCHMARK(BM_rgb2hsv_per_pixel_baseline)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

void BM_hsv2rgb_per_pixel_baseline(benchmark::State& state)
{
    RgbArray rgb;
    rgb_array_from_image(photo(), rgb);
    const HsvArray hsv = Color::rgb2hsv_array(rgb);
    RgbArray out(rgb.height, rgb.width);
    timed(state, hsv.data.size() * sizeof(float), [&] {
        const std::size_t n = hsv.pixel_count();
        for (std::size_t i = 0; i < n; ++i) {
            const Rgb c =
                Color::hsv2rgb(Hsv{hsv.data[3 * i], hsv.data[3 * i + 1], hsv.data[3 * i + 2]});
            std::memcpy(&out.data[3 * i], c.data(), 3);
        }
    });
}
BENCHMARK(BM_hsv2rgb_per_pixel_baseline)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

} // namespace
