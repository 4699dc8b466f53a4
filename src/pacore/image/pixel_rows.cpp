#include "pacore/image/pixel_rows.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "pacore/color/color.h"
#include "pacore/error.h"

// The loops below are written so that the compiler turns them into vector code (this file is
// compiled with -O3); each is compiled twice, for AVX2 and for every amd64 processor.
#define PIXEL_ROWS_INLINE __attribute__((always_inline)) inline

namespace {

// Scratch row of 16-bit sums, one per thread.
std::int16_t* pixel_rows_scratch(std::size_t n)
{
    thread_local std::vector<std::int16_t> scratch;
    if (scratch.size() < n)
        scratch.resize(n);
    return scratch.data();
}

// One row of the vertical edge map from the rows above, at and below (mirrored at the border):
// 1-2-1 sums down each column, then right column minus left. The border columns mirror their
// neighbour onto both sides, so they are 0.
PIXEL_ROWS_INLINE void vertical_edge_row(const std::uint8_t* t, const std::uint8_t* c,
                                         const std::uint8_t* b, std::uint8_t* out, std::size_t n,
                                         std::int16_t* s)
{
    for (std::size_t j = 0; j < n; ++j)
        s[j] = std::int16_t(t[j] + 2 * c[j] + b[j]);
    for (std::size_t j = 0; j < 3; ++j) {
        out[j] = 0;
        out[n - 3 + j] = 0;
    }
    for (std::size_t j = 3; j + 3 < n; ++j) {
        const int g = s[j + 3] - s[j - 3];
        out[j] = std::uint8_t((g < 0 ? -g : g) >> 2);
    }
}

// One row of the horizontal edge map: bottom row minus top row, then 1-2-1 along the row with
// the border columns mirrored.
PIXEL_ROWS_INLINE void horizontal_edge_row(const std::uint8_t* t, const std::uint8_t* b,
                                           std::uint8_t* out, std::size_t n, std::int16_t* d)
{
    for (std::size_t j = 0; j < n; ++j)
        d[j] = std::int16_t(b[j] - t[j]);
    for (std::size_t j = 0; j < 3; ++j) {
        const int first = 2 * d[j] + 2 * d[j + 3];
        const int last = 2 * d[n - 3 + j] + 2 * d[n - 6 + j];
        out[j] = std::uint8_t((first < 0 ? -first : first) >> 2);
        out[n - 3 + j] = std::uint8_t((last < 0 ? -last : last) >> 2);
    }
    for (std::size_t j = 3; j + 3 < n; ++j) {
        const int g = d[j - 3] + 2 * d[j] + d[j + 3];
        out[j] = std::uint8_t((g < 0 ? -g : g) >> 2);
    }
}

// trunc(sqrt(a^2 + b^2) / sqrt(2)) is the largest k with 2 k^2 <= a^2 + b^2: a single-precision
// root is off by at most one, which whole numbers then settle.
PIXEL_ROWS_INLINE void final_edge_row(const std::uint8_t* a, const std::uint8_t* b,
                                      std::uint8_t* out, std::size_t n)
{
    for (std::size_t j = 0; j < n; ++j) {
        const int sum = a[j] * a[j] + b[j] * b[j];
        int k = int(std::sqrt(float(sum) * 0.5f));
        k -= 2 * k * k > sum;
        k += 2 * (k + 1) * (k + 1) <= sum;
        out[j] = std::uint8_t(k);
    }
}

PIXEL_ROWS_INLINE void mask_row(const std::uint8_t* in, const std::uint8_t* mask, std::uint8_t* out,
                                std::size_t n)
{
    for (std::size_t j = 0; j < n; ++j)
        out[j] = in[j] & mask[j];
}

// A row of 2 x 2 averages, rounded, into RGB32 (0xffRRGGBB).
PIXEL_ROWS_INLINE void halve_rgb888_row(const std::uint8_t* p, const std::uint8_t* q,
                                        std::uint32_t* out, int w)
{
    for (int x = 0; x < w; ++x) {
        const std::uint8_t* a = p + 6 * x;
        const std::uint8_t* b = q + 6 * x;
        const std::uint32_t r = (unsigned(a[0]) + a[3] + b[0] + b[3] + 2) >> 2;
        const std::uint32_t g = (unsigned(a[1]) + a[4] + b[1] + b[4] + 2) >> 2;
        const std::uint32_t bl = (unsigned(a[2]) + a[5] + b[2] + b[5] + 2) >> 2;
        out[x] = 0xff000000u | r << 16 | g << 8 | bl;
    }
}

// The same from RGB32: byte k of each pixel in memory averaged into bits 8k .. 8k + 7.
PIXEL_ROWS_INLINE void halve_rgb32_row(const std::uint8_t* p, const std::uint8_t* q,
                                       std::uint32_t* out, int w)
{
    for (int x = 0; x < w; ++x) {
        const std::uint8_t* a = p + 8 * x;
        const std::uint8_t* b = q + 8 * x;
        std::uint32_t v = 0xff000000u;
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t sum = unsigned(a[k]) + a[4 + k] + b[k] + b[4 + k] + 2;
            v |= (sum >> 2) << (8 * k);
        }
        out[x] = v;
    }
}

// Each kernel for AVX2 and for every amd64 processor.
#define PIXEL_ROWS_TWICE(name, params, args)                                                      \
    __attribute__((target("avx2"))) void name##_avx2 params { name args; }                       \
    void name##_portable params { name args; }                                                   \
    void name##_best params                                                                      \
    {                                                                                            \
        if (Color::vector_array_code())                                                          \
            name##_avx2 args;                                                                    \
        else                                                                                     \
            name##_portable args;                                                                \
    }

PIXEL_ROWS_TWICE(vertical_edge_row,
                 (const std::uint8_t* t, const std::uint8_t* c, const std::uint8_t* b,
                  std::uint8_t* out, std::size_t n, std::int16_t* s),
                 (t, c, b, out, n, s))
PIXEL_ROWS_TWICE(horizontal_edge_row,
                 (const std::uint8_t* t, const std::uint8_t* b, std::uint8_t* out, std::size_t n,
                  std::int16_t* d),
                 (t, b, out, n, d))
PIXEL_ROWS_TWICE(final_edge_row,
                 (const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* out, std::size_t n),
                 (a, b, out, n))
PIXEL_ROWS_TWICE(mask_row,
                 (const std::uint8_t* in, const std::uint8_t* mask, std::uint8_t* out,
                  std::size_t n),
                 (in, mask, out, n))
PIXEL_ROWS_TWICE(halve_rgb888_row,
                 (const std::uint8_t* p, const std::uint8_t* q, std::uint32_t* out, int w),
                 (p, q, out, w))
PIXEL_ROWS_TWICE(halve_rgb32_row,
                 (const std::uint8_t* p, const std::uint8_t* q, std::uint32_t* out, int w),
                 (p, q, out, w))

void check_rows(int r0, int r1, int height)
{
    if (r0 < 0 || r1 > height || r0 > r1)
        throw InvalidArgument("rows out of range.");
}

} // namespace

PixelRows rows_of(const RgbArray& a)
{
    return {a.data.data(), a.width, a.height, std::ptrdiff_t(a.width) * 3};
}

PixelRowsOut rows_of(RgbArray& a)
{
    return {a.data.data(), a.width, a.height, std::ptrdiff_t(a.width) * 3};
}

void rgb_edge_rows(const PixelRows& src, EdgeAxis axis, int r0, int r1, const PixelRowsOut& out)
{
    const int h = src.height;
    if (h < 2 || src.width < 2)
        throw InvalidArgument("an edge map needs an image of at least 2 x 2 pixels.");
    check_rows(r0, r1, h);
    const std::size_t n = std::size_t(src.width) * 3;
    std::int16_t* scratch = pixel_rows_scratch(n);
    for (int y = r0; y < r1; ++y) {
        const std::uint8_t* above = src.row(y == 0 ? 1 : y - 1);
        const std::uint8_t* below = src.row(y == h - 1 ? h - 2 : y + 1);
        if (axis == EdgeAxis::Vertical)
            vertical_edge_row_best(above, src.row(y), below, out.row(y), n, scratch);
        else
            horizontal_edge_row_best(above, below, out.row(y), n, scratch);
    }
}

void final_edge_rows(const PixelRows& a, const PixelRows& b, int r0, int r1,
                     const PixelRowsOut& out)
{
    if (a.width != b.width || a.height != b.height)
        throw InvalidArgument("the two edge maps differ in size.");
    check_rows(r0, r1, a.height);
    const std::size_t n = std::size_t(a.width) * 3;
    for (int y = r0; y < r1; ++y)
        final_edge_row_best(a.row(y), b.row(y), out.row(y), n);
}

void split_rgb_rows(const PixelRows& src, int channel, int r0, int r1, const PixelRowsOut& out)
{
    static const std::uint8_t masks[7][3] = {{255, 255, 255}, {255, 0, 0},   {0, 255, 0},
                                             {0, 0, 255},     {0, 255, 255}, {255, 0, 255},
                                             {255, 255, 0}};
    if (channel < 0 || channel > 6)
        throw InvalidArgument("channel must be 0 to 6.");
    check_rows(r0, r1, src.height);
    const std::size_t n = std::size_t(src.width) * 3;
    thread_local std::vector<std::uint8_t> mask;
    mask.resize(n);
    for (std::size_t j = 0; j < n; ++j)
        mask[j] = masks[channel][j % 3];
    for (int y = r0; y < r1; ++y)
        mask_row_best(src.row(y), mask.data(), out.row(y), n);
}

void halve_rows(const PixelRows& src, bool rgb888, int r0, int r1, const PixelRowsOut& half)
{
    check_rows(r0, r1, half.height);
    for (int y = r0; y < r1; ++y) {
        auto* o = reinterpret_cast<std::uint32_t*>(half.row(y));
        if (rgb888)
            halve_rgb888_row_best(src.row(2 * y), src.row(2 * y + 1), o, half.width);
        else
            halve_rgb32_row_best(src.row(2 * y), src.row(2 * y + 1), o, half.width);
    }
}
