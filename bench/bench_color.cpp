#include "pacore/color/color.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <vector>

#include "pacore/color/uniform.h"

// Color conversions: single colors in ns per call; whole 4000 x 3000 images converted into
// buffers reused from call to call (as the image worker does), against a memcpy of the same bytes
// (those a conversion reads plus those it writes) into memory already touched, timed in the same
// run; and the scalar round trip of all 2^24 triples.
//
// Array figures: best_ms is the fastest wall time of the iterations (a conversion splits a large
// image over two threads), memcpy_ms the fastest of five copies just before; x_memcpy is their
// ratio. x_memcpy_cpu compares the CPU time of the whole process instead (both threads summed
// against the copy's), the cost on one core.

namespace {

constexpr int image_height = 3000;
constexpr int image_width = 4000;

// Image content: 0 = independent random pixels (branches unpredictable), 1 = smooth gradients
// with a little noise (closer to a photograph).
RgbArray make_image(int kind)
{
    RgbArray img(image_height, image_width);
    std::uint8_t* p = img.data.data();
    for (int y = 0; y < image_height; ++y) {
        for (int x = 0; x < image_width; ++x, p += 3) {
            if (kind == 0) {
                p[0] = static_cast<std::uint8_t>(uniform(0, 256));
                p[1] = static_cast<std::uint8_t>(uniform(0, 256));
                p[2] = static_cast<std::uint8_t>(uniform(0, 256));
            } else {
                const int noise = static_cast<int>(uniform(0, 8));
                p[0] = static_cast<std::uint8_t>((x * 255 / image_width + noise) & 255);
                p[1] = static_cast<std::uint8_t>((y * 255 / image_height + noise) & 255);
                p[2] = static_cast<std::uint8_t>(((x + y) * 127 / image_height) & 255);
            }
        }
    }
    return img;
}

const RgbArray& image(int kind)
{
    static const RgbArray images[2] = {make_image(0), make_image(1)};
    return images[kind];
}

const HsvArray& hsv_image(int kind)
{
    static const HsvArray images[2] = {Color::rgb2hsv_array(image(0)),
                                       Color::rgb2hsv_array(image(1))};
    return images[kind];
}

double process_seconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double wall_seconds()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The fastest wall and CPU time of the runs timed so far.
struct Best
{
    double wall = 1e9;
    double cpu = 1e9;

    // Runs f once; returns its wall time.
    template <typename F> double time(F&& f)
    {
        const double wall0 = wall_seconds(), cpu0 = process_seconds();
        f();
        const double w = wall_seconds() - wall0, c = process_seconds() - cpu0;
        wall = std::min(wall, w);
        cpu = std::min(cpu, c);
        return w;
    }
};

// The two buffers of the baseline copy, each written once before it is timed; grown on demand
// and kept for the next benchmark.
Best memcpy_best(std::size_t bytes)
{
    static std::vector<char> from, to;
    if (from.size() < bytes) {
        from.assign(bytes, 1);
        to.assign(bytes, 2);
    }
    Best best;
    for (int i = 0; i < 5; ++i) {
        best.time([&] {
            std::memcpy(to.data(), from.data(), bytes);
            benchmark::DoNotOptimize(to.data());
        });
    }
    return best;
}

template <typename In, typename Out, typename Convert>
void run_array(benchmark::State& state, const Array3<In>& img, Convert convert)
{
    Array3<Out> out;
    convert(img, out); // shapes and touches the output once, as a reused buffer is
    const std::size_t bytes = img.data.size() * sizeof(In) + out.data.size() * sizeof(Out);
    const Best copy = memcpy_best(bytes);
    Best best;
    for (auto _ : state) {
        state.SetIterationTime(best.time([&] {
            convert(img, out);
            benchmark::DoNotOptimize(out.data.data());
        }));
    }
    state.counters["memcpy_MB"] = double(bytes) / 1e6;
    state.counters["memcpy_ms"] = copy.wall * 1e3;
    state.counters["best_ms"] = best.wall * 1e3;
    state.counters["x_memcpy"] = best.wall / copy.wall;
    state.counters["x_memcpy_cpu"] = best.cpu / copy.cpu;
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(img.pixel_count()));
}

// The baseline alone: a memcpy of the 15 bytes per pixel that both conversions move (3 bytes and
// 3 floats) into memory already touched.
void BM_array_memcpy(benchmark::State& state)
{
    const std::size_t bytes = std::size_t(image_height) * image_width * 15;
    memcpy_best(bytes);
    for (auto _ : state) {
        const Best copy = memcpy_best(bytes);
        state.SetIterationTime(copy.wall);
    }
}
BENCHMARK(BM_array_memcpy)->UseManualTime()->Unit(benchmark::kMillisecond);

// Arguments: the image (0 random, 1 smooth), then the code: 0 the best the processor offers, 1
// the portable code (the same results, for every amd64 processor).
void BM_rgb2hsv_array(benchmark::State& state)
{
    Color::set_array_code(state.range(1) ? Color::ArrayCode::Portable : Color::ArrayCode::Best);
    run_array<std::uint8_t, float>(
        state, image(static_cast<int>(state.range(0))),
        [](const RgbArray& img, HsvArray& out) { Color::rgb2hsv_array(img, out); });
    Color::set_array_code(Color::ArrayCode::Best);
}
BENCHMARK(BM_rgb2hsv_array)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_hsv2rgb_array(benchmark::State& state)
{
    Color::set_array_code(state.range(1) ? Color::ArrayCode::Portable : Color::ArrayCode::Best);
    run_array<float, std::uint8_t>(
        state, hsv_image(static_cast<int>(state.range(0))),
        [](const HsvArray& img, RgbArray& out) { Color::hsv2rgb_array(img, out); });
    Color::set_array_code(Color::ArrayCode::Best);
}
BENCHMARK(BM_hsv2rgb_array)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_rgb2hsv_scalar(benchmark::State& state)
{
    std::uint32_t i = 0;
    for (auto _ : state) {
        i = i * 1664525u + 1013904223u; // cheap varying input, so nothing is folded away
        const Hsv hsv = Color::rgb2hsv({(i >> 8) & 255, (i >> 16) & 255, i >> 24});
        benchmark::DoNotOptimize(hsv);
    }
}
BENCHMARK(BM_rgb2hsv_scalar);

void BM_hsv2rgb_scalar(benchmark::State& state)
{
    std::uint32_t i = 0;
    for (auto _ : state) {
        i = i * 1664525u + 1013904223u;
        const Rgb rgb =
            Color::hsv2rgb({(i >> 8) % 36000 * 0.01, ((i >> 16) & 255) / 255.0, (i >> 24) / 255.0});
        benchmark::DoNotOptimize(rgb);
    }
}
BENCHMARK(BM_hsv2rgb_scalar);

// Every 8-bit triple through rgb2hsv and back through hsv2rgb, one color at a time.
void BM_scalar_round_trip_all(benchmark::State& state)
{
    for (auto _ : state) {
        int failures = 0;
        for (int i = 0; i < (1 << 24); ++i) {
            const Rgb rgb{static_cast<std::uint8_t>(i >> 16), static_cast<std::uint8_t>(i >> 8),
                          static_cast<std::uint8_t>(i)};
            failures += Color::hsv2rgb(Color::rgb2hsv(rgb)) != rgb;
        }
        benchmark::DoNotOptimize(failures);
    }
}
BENCHMARK(BM_scalar_round_trip_all)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

// ---- Simulated color vision over a view's frame ----
// A 1200 x 900 frame of 32-bit pixels as the views paint it, mapped in place through a deutan
// simulation, against a memcpy of the same bytes into a buffer already touched. Arg 0: every pixel
// different from its neighbour (a photograph, the wheel's disc); 1: flat areas (the board, the
// result table), where a pixel equal to the one before takes its result.
#include "pacore/color/vision.h"

namespace {

std::vector<std::uint32_t> make_frame(int kind)
{
    std::vector<std::uint32_t> frame(1200 * 900);
    for (std::size_t i = 0; i < frame.size(); ++i) {
        const std::uint32_t rgb = kind == 0 ? std::uint32_t(uniform(0, 1 << 24)) : std::uint32_t((i / 4000) * 0x030507u);
        frame[i] = 0xff000000u | (rgb & 0xffffffu);
    }
    return frame;
}

void BM_vision_frame(benchmark::State& state)
{
    const std::vector<std::uint32_t> source = make_frame(int(state.range(0)));
    std::vector<std::uint32_t> frame = source;
    const vision::Simulation simulation(vision::Deficiency::Deutan, 100);
    for (auto _ : state) {
        state.PauseTiming();
        std::copy(source.begin(), source.end(), frame.begin());
        state.ResumeTiming();
        simulation.map_pixels(frame.data(), frame.size(), true);
        benchmark::DoNotOptimize(frame.data());
    }
}
BENCHMARK(BM_vision_frame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_vision_frame_memcpy(benchmark::State& state)
{
    const std::vector<std::uint32_t> source = make_frame(0);
    std::vector<std::uint32_t> frame = source;
    for (auto _ : state) {
        std::memcpy(frame.data(), source.data(), source.size() * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(frame.data());
    }
}
BENCHMARK(BM_vision_frame_memcpy)->Unit(benchmark::kMillisecond);

} // namespace
