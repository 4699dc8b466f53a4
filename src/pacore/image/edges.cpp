/*
 * Turns images into edge maps and channel views, all as RGB byte arrays. pad_mirror adds a
 * one-pixel border by reflecting the row and column next to each edge. rgb_edge and hsv_edge read
 * that padded array and take a 1-2-1 weighted difference across a 3x3 window along one axis, one
 * byte per channel. final_edge merges two such maps byte by byte. The work is spread with
 * run_split, each range writing only its own rows or bytes, and a wrong shape or non-finite input
 * throws InvalidArgument.
 */
#include "pacore/image/edges.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "pacore/color/color.h"
#include "pacore/error.h"
#include "pacore/parallel.h"

namespace {

template <typename T> void pad_mirror_of(const Array3<T>& src, Array3<T>& padded)
{
    src.check_shape();
    const int h = src.height, w = src.width;
    // Reflection copies the second row and column, so an image one pixel high or wide is refused.
    if (h < 2 || w < 2) {
        throw InvalidArgument("an edge map needs an image of at least 2 x 2 pixels.");
    }
    padded.reshape(h + 2, w + 2);
    const std::size_t src_row = static_cast<std::size_t>(w) * 3;
    const std::size_t pad_row = src_row + 6;
    T* out = padded.data.data();
    run_split(
        static_cast<std::size_t>(h + 2),
        [&](std::size_t begin, std::size_t end) {
            for (std::size_t py = begin; py < end; ++py) {
                // The border mirrors about the edge without repeating it: for h 4, padded rows 0
                // to 5 read source rows 1, 0, 1, 2, 3, 2.
                const int sy = py == 0 ? 1 : (py == std::size_t(h) + 1 ? h - 2 : int(py) - 1);
                const T* in = src.data.data() + sy * src_row;
                T* row = out + py * pad_row;
                // Interior values start at offset 3, one pixel of three values; the border pixels
                // copy source columns 1 and w - 2.
                std::memcpy(row + 3, in, src_row * sizeof(T));
                std::memcpy(row, in + 3, 3 * sizeof(T));                         // column 1
                std::memcpy(row + pad_row - 3, in + src_row - 6, 3 * sizeof(T)); // column W - 2
            }
        },
        64);
}

// Output rows [begin, end) of an edge map, each row from three padded rows.
template <typename RowFn> void by_rows(int height, const RowFn& fn)
{
    run_split(
        static_cast<std::size_t>(height),
        [&](std::size_t begin, std::size_t end) {
            // Each call writes only output row y, so rows run in parallel without locking.
            for (std::size_t y = begin; y < end; ++y) {
                fn(static_cast<int>(y));
            }
        },
        64);
}

inline float hue_difference(float a, float b)
{
    // Distance around the hue circle for hues in 0 to 360: 350 and 10 give 20, not 340.
    const float d = std::fabs(a - b);
    return d > 180.0f ? 360.0f - d : d;
}

inline std::uint8_t byte_of(float x) // x >= 0; truncated, capped at 255
{
    return x >= 255.0f ? 255 : static_cast<std::uint8_t>(x);
}

} // namespace

void pad_mirror(const RgbArray& src, RgbArray& padded)
{
    pad_mirror_of(src, padded);
}

void pad_mirror(const HsvArray& src, HsvArray& padded)
{
    pad_mirror_of(src, padded);
}

void rgb_edge(const RgbArray& padded, EdgeAxis axis, RgbArray& out)
{
    padded.check_shape();
    // The output is the padded size minus the one-pixel border on each side.
    const int h = padded.height - 2, w = padded.width - 2;
    if (h < 1 || w < 1) {
        throw InvalidArgument("expect a padded array of at least 3 x 3 pixels.");
    }
    out.reshape(h, w);
    const std::size_t pad_row = static_cast<std::size_t>(w + 2) * 3;
    const std::size_t row_bytes = static_cast<std::size_t>(w) * 3;
    by_rows(h, [&](int y) {
        const std::uint8_t* p0 = padded.data.data() + y * pad_row;
        const std::uint8_t* p1 = p0 + pad_row;
        const std::uint8_t* p2 = p1 + pad_row;
        std::uint8_t* dst = out.data.data() + y * row_bytes;
        // The vertical axis compares the columns right and left of each pixel over three rows; the
        // other axis compares the rows below and above over three columns.
        if (axis == EdgeAxis::Vertical) {
            // 1-2-1 sums down each padded column, then right minus left.
            thread_local std::vector<std::int16_t> sums;
            sums.resize(pad_row);
            std::int16_t* s = sums.data();
            for (std::size_t i = 0; i < pad_row; ++i) {
                s[i] = static_cast<std::int16_t>(p0[i] + 2 * p1[i] + p2[i]);
            }
            for (std::size_t j = 0; j < row_bytes; ++j) {
                // s[j + 6] is the same channel two pixels to the right. The difference is at most
                // 1020, and >> 2 brings it into 0..255: sums 900 and 100 give 200.
                dst[j] = static_cast<std::uint8_t>(std::abs(s[j + 6] - s[j]) >> 2);
            }
        } else {
            for (std::size_t j = 0; j < row_bytes; ++j) {
                const int top = p0[j] + 2 * p0[j + 3] + p0[j + 6];
                const int bottom = p2[j] + 2 * p2[j + 3] + p2[j + 6];
                dst[j] = static_cast<std::uint8_t>(std::abs(bottom - top) >> 2);
            }
        }
    });
}

void hsv_edge(const HsvArray& padded, EdgeAxis axis, RgbArray& out)
{
    padded.check_shape();
    const int h = padded.height - 2, w = padded.width - 2;
    if (h < 1 || w < 1) {
        throw InvalidArgument("expect a padded array of at least 3 x 3 pixels.");
    }
    out.reshape(h, w);
    const std::size_t pad_row = static_cast<std::size_t>(w + 2) * 3;
    const std::size_t row_bytes = static_cast<std::size_t>(w) * 3;
    by_rows(h, [&](int y) {
        const float* p0 = padded.data.data() + y * pad_row;
        const float* p1 = p0 + pad_row;
        const float* p2 = p1 + pad_row;
        std::uint8_t* dst = out.data.data() + y * row_bytes;
        for (int x = 0; x < w; ++x) {
            const std::size_t l = static_cast<std::size_t>(x) * 3; // left / top-left pixel
            float hue, gs, gv;
            if (axis == EdgeAxis::Vertical) {
                // l and r are the padded pixels on either side of output pixel x, two pixels
                // apart.
                const std::size_t r = l + 6;
                // The hue term uses the circular distance, which is never negative, while
                // saturation and value keep their sign until fabs below.
                hue = hue_difference(p0[r], p0[l]) + 2.0f * hue_difference(p1[r], p1[l]) +
                      hue_difference(p2[r], p2[l]);
                gs = (p0[r + 1] + 2.0f * p1[r + 1] + p2[r + 1]) -
                     (p0[l + 1] + 2.0f * p1[l + 1] + p2[l + 1]);
                gv = (p0[r + 2] + 2.0f * p1[r + 2] + p2[r + 2]) -
                     (p0[l + 2] + 2.0f * p1[l + 2] + p2[l + 2]);
            } else {
                const std::size_t m = l + 3, r = l + 6;
                hue = hue_difference(p2[l], p0[l]) + 2.0f * hue_difference(p2[m], p0[m]) +
                      hue_difference(p2[r], p0[r]);
                gs = (p2[l + 1] + 2.0f * p2[m + 1] + p2[r + 1]) -
                     (p0[l + 1] + 2.0f * p0[m + 1] + p0[r + 1]);
                gv = (p2[l + 2] + 2.0f * p2[m + 2] + p2[r + 2]) -
                     (p0[l + 2] + 2.0f * p0[m + 2] + p0[r + 2]);
            }
            // byte_of truncates each scaled sum and caps it at 255.
            dst[l] = byte_of(hue * 0.3542f);
            dst[l + 1] = byte_of(std::fabs(gs) * 63.75f);
            dst[l + 2] = byte_of(std::fabs(gv) * 63.75f);
        }
    });
}

void final_edge(const RgbArray& a, const RgbArray& b, RgbArray& out)
{
    a.check_shape();
    b.check_shape();
    if (a.height != b.height || a.width != b.width) {
        throw InvalidArgument("the two edge maps differ in size.");
    }
    // trunc(sqrt(a^2 + b^2) / sqrt(2)) is the largest k with 2 k^2 <= a^2 + b^2: found in whole
    // numbers, since the floating-point quotient falls just below the many whole results.
    static const std::vector<std::uint8_t> table = [] {
        std::vector<std::uint8_t> t(256 * 256);
        for (int i = 0; i < 256; ++i) {
            for (int j = 0; j < 256; ++j) {
                const int sum = i * i + j * j;
                // The loops correct the floating estimate until 2k^2 <= sum < 2(k+1)^2: i 3 and j
                // 4 give sum 25 and k 3, since 18 <= 25 < 32.
                int k = static_cast<int>(std::sqrt(sum / 2.0));
                while (2 * k * k > sum) {
                    --k;
                }
                while (2 * (k + 1) * (k + 1) <= sum) {
                    ++k;
                }
                t[i * 256 + j] = static_cast<std::uint8_t>(k);
            }
        }
        return t;
    }();
    out.reshape(a.height, a.width);
    const std::uint8_t* pa = a.data.data();
    const std::uint8_t* pb = b.data.data();
    std::uint8_t* dst = out.data.data();
    run_split(a.data.size(), [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            // Each output byte combines the same channel of the same pixel in a and b.
            dst[i] = table[pa[i] * 256 + pb[i]];
        }
    });
}

void split_rgb_channel(const RgbArray& full, int channel, RgbArray& out)
{
    static const std::uint8_t masks[7][3] = {{255, 255, 255}, {255, 0, 0},   {0, 255, 0},
                                             {0, 0, 255},     {0, 255, 255}, {255, 0, 255},
                                             {255, 255, 0}};
    if (channel < 0 || channel > 6) {
        throw InvalidArgument("channel must be 0 to 6.");
    }
    full.check_shape();
    out.reshape(full.height, full.width);
    // The row of masks chosen by channel is ANDed with each pixel's three bytes.
    const std::uint8_t* m = masks[channel];
    const std::uint8_t* in = full.data.data();
    std::uint8_t* dst = out.data.data();
    run_split(full.pixel_count(), [&](std::size_t begin, std::size_t end) {
        for (std::size_t p = begin; p < end; ++p) {
            dst[3 * p] = in[3 * p] & m[0];
            dst[3 * p + 1] = in[3 * p + 1] & m[1];
            dst[3 * p + 2] = in[3 * p + 2] & m[2];
        }
    });
}

void split_hsv_channel(const HsvArray& hsv, int channel, RgbArray& out)
{
    // Per channel: for H, S and V, keep the value (-1) or set this constant.
    static const float fixed[7][3] = {{-1, -1, -1}, {-1, 1, 1},  {0, -1, 1}, {0, 1, -1},
                                      {0, -1, -1},  {-1, 1, -1}, {-1, -1, 1}};
    if (channel < 0 || channel > 6) {
        throw InvalidArgument("channel must be 0 to 6.");
    }
    hsv.check_shape();
    out.reshape(hsv.height, hsv.width);
    const float* f = fixed[channel];
    const float* in = hsv.data.data();
    std::uint8_t* dst = out.data.data();
    // Workers only ever clear the flag, so an atomic bool gathers a failure from any thread; the
    // throw waits until run_split returns.
    std::atomic<bool> finite{true};
    run_split(hsv.pixel_count(), [&](std::size_t begin, std::size_t end) {
        // Pixels are converted in blocks of 1024, 12 KiB of floats on each worker's stack, so
        // hsv2rgb_pixels gets contiguous triples with the fixed values already filled in.
        constexpr std::size_t block = 1024;
        float triples[3 * block];
        for (std::size_t first = begin; first < end; first += block) {
            const std::size_t n = std::min(block, end - first);
            const float* src = in + 3 * first;
            for (std::size_t p = 0; p < n; ++p) {
                for (int c = 0; c < 3; ++c) {
                    triples[3 * p + c] = f[c] < 0.0f ? src[3 * p + c] : f[c];
                }
            }
            if (!Color::hsv2rgb_pixels(triples, dst + 3 * first, n)) {
                // A failing block only marks the flag; the other blocks still run, and the error
                // is raised after all have finished.
                finite = false;
            }
        }
    });
    if (!finite) {
        throw InvalidArgument("expect an hsv array of finite numbers.");
    }
}
