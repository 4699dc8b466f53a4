#include "pacore/color/color.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <vector>

#include "pacore/color/uniform.h"

// Color conversions: single colors in ns per call, whole 4000 x 3000 images as a ratio to a plain
// copy of the input buffer timed in the same run, and the scalar round trip of all 2^24 triples.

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

// CPU seconds of this thread (page faults included), steadier than wall time on a busy machine.
double thread_seconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

template <typename F> double seconds_of(F&& f)
{
    const double start = thread_seconds();
    f();
    return thread_seconds() - start;
}

// The fastest of a few plain copies (allocation included, as the conversions allocate too).
template <typename T> double copy_seconds(const Array3<T>& img)
{
    double best = 1e9;
    for (int i = 0; i < 5; ++i) {
        best = std::min(best, seconds_of([&] {
                            Array3<T> copy = img;
                            benchmark::DoNotOptimize(copy.data.data());
                        }));
    }
    return best;
}

template <typename Input, typename Convert>
void run_array(benchmark::State& state, const Input& img, Convert convert)
{
    const double copy = copy_seconds(img);
    double best = 1e9;
    for (auto _ : state) {
        best = std::min(best, seconds_of([&] {
                            auto out = convert(img);
                            benchmark::DoNotOptimize(out.data.data());
                        }));
    }
    state.counters["copy_ms"] = copy * 1e3;
    state.counters["best_ms"] = best * 1e3;
    state.counters["x_copy"] = best / copy;
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(img.pixel_count()));
}

void BM_rgb2hsv_array(benchmark::State& state)
{
    run_array(state, image(static_cast<int>(state.range(0))),
              [](const RgbArray& img) { return Color::rgb2hsv_array(img); });
}
BENCHMARK(BM_rgb2hsv_array)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_hsv2rgb_array(benchmark::State& state)
{
    run_array(state, hsv_image(static_cast<int>(state.range(0))),
              [](const HsvArray& img) { return Color::hsv2rgb_array(img); });
}
BENCHMARK(BM_hsv2rgb_array)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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
