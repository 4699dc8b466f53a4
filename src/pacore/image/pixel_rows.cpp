#include "pacore/image/pixel_rows.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <immintrin.h>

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

// 16 bytes from `at` in the low lane, 16 bytes from at + 24 in the high lane.
__attribute__((target("avx2"), always_inline)) inline __m256i two_groups(const std::uint8_t* at)
{
    return _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 24)), 1);
}

// halve_rgb888_row eight pixels at a time: the byte shuffles widen each source pixel to four
// 16-bit lanes (blue, green, red, 0: the order of RGB32 in memory), even pixels in one vector
// and odd ones in another, so that the four sums of a 2 x 2 block are three vector additions.
__attribute__((target("avx2"))) void halve_rgb888_row_avx2(const std::uint8_t* p,
                                                           const std::uint8_t* q,
                                                           std::uint32_t* out, int w)
{
    const char z = char(0x80);
    // Within 24 bytes (8 source pixels): the first vector holds bytes 0-15, the second 8-23.
    const __m256i even_a = _mm256_broadcastsi128_si256(
        _mm_setr_epi8(2, z, 1, z, 0, z, z, z, 8, z, 7, z, 6, z, z, z));
    const __m256i odd_a = _mm256_broadcastsi128_si256(
        _mm_setr_epi8(5, z, 4, z, 3, z, z, z, 11, z, 10, z, 9, z, z, z));
    const __m256i even_b = _mm256_broadcastsi128_si256(
        _mm_setr_epi8(6, z, 5, z, 4, z, z, z, 12, z, 11, z, 10, z, z, z));
    const __m256i odd_b = _mm256_broadcastsi128_si256(
        _mm_setr_epi8(9, z, 8, z, 7, z, z, z, 15, z, 14, z, 13, z, z, z));
    const __m256i two = _mm256_set1_epi16(2);
    const __m256i alpha = _mm256_set1_epi32(int(0xff000000u));
    int x = 0;
    for (; x + 8 <= w; x += 8) {
        const std::uint8_t* a = p + 6 * x;
        const std::uint8_t* b = q + 6 * x;
        const __m256i pa = two_groups(a), pb = two_groups(a + 8);
        const __m256i qa = two_groups(b), qb = two_groups(b + 8);
        __m256i low = _mm256_add_epi16(_mm256_shuffle_epi8(pa, even_a),
                                       _mm256_shuffle_epi8(pa, odd_a));
        low = _mm256_add_epi16(low, _mm256_shuffle_epi8(qa, even_a));
        low = _mm256_add_epi16(low, _mm256_shuffle_epi8(qa, odd_a));
        __m256i high = _mm256_add_epi16(_mm256_shuffle_epi8(pb, even_b),
                                        _mm256_shuffle_epi8(pb, odd_b));
        high = _mm256_add_epi16(high, _mm256_shuffle_epi8(qb, even_b));
        high = _mm256_add_epi16(high, _mm256_shuffle_epi8(qb, odd_b));
        low = _mm256_srli_epi16(_mm256_add_epi16(low, two), 2);
        high = _mm256_srli_epi16(_mm256_add_epi16(high, two), 2);
        const __m256i pixels = _mm256_or_si256(_mm256_packus_epi16(low, high), alpha);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), pixels);
    }
    halve_rgb888_row(p + 6 * x, q + 6 * x, out + x, w - x);
}

void halve_rgb888_row_best(const std::uint8_t* p, const std::uint8_t* q, std::uint32_t* out,
                           int w)
{
    if (Color::vector_array_code())
        halve_rgb888_row_avx2(p, q, out, w);
    else
        halve_rgb888_row(p, q, out, w);
}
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

PixelRowsOut rows_to_write(RgbArray& a)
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

void hsv_channel_rows(const PixelRows& src, int channel, int r0, int r1, const PixelRowsOut& out)
{
    // For H, S and V: keep the pixel's value (-1) or set this constant.
    static const float fixed[7][3] = {{-1, -1, -1}, {-1, 1, 1},  {0, -1, 1}, {0, 1, -1},
                                      {0, -1, -1},  {-1, 1, -1}, {-1, -1, 1}};
    if (channel < 1 || channel > 6)
        throw InvalidArgument("channel must be 1 to 6.");
    check_rows(r0, r1, src.height);
    const float* f = fixed[channel];
    constexpr int run = 512;
    float hsv[3 * run];
    for (int y = r0; y < r1; ++y) {
        const std::uint8_t* in = src.row(y);
        std::uint8_t* to = out.row(y);
        for (int x = 0; x < src.width; x += run) {
            const int n = std::min(run, src.width - x);
            Color::rgb2hsv_pixels(in + 3 * x, hsv, std::size_t(n));
            for (int c = 0; c < 3; ++c) {
                if (f[c] >= 0.0f) {
                    for (int i = 0; i < n; ++i)
                        hsv[3 * i + c] = f[c];
                }
            }
            Color::hsv2rgb_pixels(hsv, to + 3 * x, std::size_t(n)); // always finite here
        }
    }
}
