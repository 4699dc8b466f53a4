#include "pacore/image/pixel_rows.h"

#include <algorithm>
#include <array>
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

// The HSV channel images fix one or two of H, S and V, so each output pixel depends on a few
// whole numbers of the input pixel only: the largest channel (hi, which V gives), the smallest
// (lo, which S gives with hi) and the hue's position k = round(4.25 H) in 0..1529 (the ramp
// through the six 60-degree sectors, in steps of one 255th). The tables hold the round trip of
// the conversion itself for each such key, filled at first use from Color's own pixel functions,
// so they carry its rounding exactly (the tests compare every 24-bit color).
struct HsvChannelTables
{
    static constexpr int hue_positions = 1530;
    std::vector<std::uint32_t> hue = std::vector<std::uint32_t>(hue_positions); // (H, 1, 1) by k
    std::vector<std::uint32_t> value = std::vector<std::uint32_t>(256);          // (0, 1, V) by hi
    // By lo * 256 + hi.
    std::vector<std::uint32_t> saturation_full = std::vector<std::uint32_t>(256 * 256); // (0, S, 1)
    std::vector<std::uint32_t> saturation_value = std::vector<std::uint32_t>(256 * 256); // (0, S, V)
    // A channel x of the (H, 1, 1) image at the value of hi, [x * 256 + hi]: each channel of
    // (H, 1, V) is the same channel of (H, 1, 1) scaled by V alone (full, ramp or empty alike).
    std::vector<std::uint8_t> scaled = std::vector<std::uint8_t>(256 * 256);

    static std::uint32_t packed(const std::uint8_t* rgb)
    {
        return std::uint32_t(rgb[0]) | std::uint32_t(rgb[1]) << 8 | std::uint32_t(rgb[2]) << 16;
    }
    static std::array<float, 3> hsv_of(int r, int g, int b)
    {
        const std::uint8_t rgb[3] = {std::uint8_t(r), std::uint8_t(g), std::uint8_t(b)};
        std::array<float, 3> hsv;
        Color::rgb2hsv_pixels(rgb, hsv.data(), 1);
        return hsv;
    }
    static std::uint32_t rgb_of(float h, float s, float v)
    {
        const float hsv[3] = {h, s, v};
        std::uint8_t rgb[3];
        Color::hsv2rgb_pixels(hsv, rgb, 1);
        return packed(rgb);
    }

    HsvChannelTables()
    {
        float v_of[256];
        for (int hi = 0; hi < 256; ++hi) {
            v_of[hi] = hsv_of(hi, hi, hi)[2];
            value[std::size_t(hi)] = rgb_of(0.0f, 1.0f, v_of[hi]);
            for (int lo = 0; lo <= hi; ++lo) {
                const float s = hsv_of(hi, lo, lo)[1];
                saturation_full[std::size_t(lo * 256 + hi)] = rgb_of(0.0f, s, 1.0f);
                saturation_value[std::size_t(lo * 256 + hi)] = rgb_of(0.0f, s, v_of[hi]);
            }
        }
        // The six edges of the color cube between the primaries and the secondaries pass every
        // hue position once.
        for (int x = 0; x < 256; ++x) {
            const int edges[6][3] = {{255, x, 0}, {x, 255, 0}, {0, 255, x},
                                     {0, x, 255}, {x, 0, 255}, {255, 0, x}};
            for (const auto& e : edges) {
                const float h = hsv_of(e[0], e[1], e[2])[0];
                hue[std::size_t(hue_position(h))] = rgb_of(h, 1.0f, 1.0f);
            }
            // From red to yellow the green channel ramps through x.
            const float h = hsv_of(255, x, 0)[0];
            for (int hi = 0; hi < 256; ++hi)
                scaled[std::size_t(x * 256 + hi)] = std::uint8_t(rgb_of(h, 1.0f, v_of[hi]) >> 8);
        }
    }

    // H is a multiple of 60 / 255 degrees up to the conversion's rounding (below 1e-4), so the
    // position is exact.
    static int hue_position(float h) { return int(h * 4.25f + 0.5f); }
};

const HsvChannelTables& hsv_channel_tables()
{
    static const HsvChannelTables tables; // built once, thread-safe
    return tables;
}

PIXEL_ROWS_INLINE void put_rgb(std::uint8_t* to, std::uint32_t rgb)
{
    to[0] = std::uint8_t(rgb);
    to[1] = std::uint8_t(rgb >> 8);
    to[2] = std::uint8_t(rgb >> 16);
}

// Channels 2, 3, 4: a look-up by lo * lo_weight + hi.
PIXEL_ROWS_INLINE void extremes_row(const std::uint8_t* in, std::uint8_t* to, std::size_t n,
                                    const std::uint32_t* table, int lo_weight)
{
    for (std::size_t i = 0; i < n; ++i, in += 3, to += 3) {
        const int hi = std::max(in[0], std::max(in[1], in[2]));
        const int lo = std::min(in[0], std::min(in[1], in[2]));
        put_rgb(to, table[lo * lo_weight + hi]);
    }
}

// Channels 1, 5, 6 from the pixels' HSV (hsv, three floats a pixel) and RGB.
PIXEL_ROWS_INLINE void hue_row(const std::uint8_t* in, const float* hsv, std::uint8_t* to,
                               std::size_t n, const HsvChannelTables& t, int channel)
{
    const std::uint32_t* hue = t.hue.data();
    if (channel == 1) {
        for (std::size_t i = 0; i < n; ++i)
            put_rgb(to + 3 * i, hue[HsvChannelTables::hue_position(hsv[3 * i])]);
    } else if (channel == 5) {
        const std::uint8_t* scaled = t.scaled.data();
        for (std::size_t i = 0; i < n; ++i, in += 3, to += 3) {
            const int hi = std::max(in[0], std::max(in[1], in[2]));
            const std::uint32_t full = hue[HsvChannelTables::hue_position(hsv[3 * i])];
            to[0] = scaled[(full & 0xff) * 256 + unsigned(hi)];
            to[1] = scaled[(full >> 8 & 0xff) * 256 + unsigned(hi)];
            to[2] = scaled[(full >> 16) * 256 + unsigned(hi)];
        }
    } else {
        // (H, S, 1): each channel x of (H, 1, 1) mixed toward white by 1 - S and rounded half to
        // even, in double precision as the conversion does it (255 stays 255 and 0 becomes the
        // white share; S is already stored rounded, as the conversion would store it).
        constexpr double magic = 6755399441055744.0;
        for (std::size_t i = 0; i < n; ++i, to += 3) {
            const std::uint32_t full = hue[HsvChannelTables::hue_position(hsv[3 * i])];
            const double white = 1.0 - double(hsv[3 * i + 1]);
            for (int c = 0; c < 3; ++c) {
                const double x = double(full >> (8 * c) & 0xff);
                to[c] = std::uint8_t(((x + (255.0 - x) * white) + magic) - magic);
            }
        }
    }
}

__attribute__((target("avx2"))) void extremes_row_avx2(const std::uint8_t* in, std::uint8_t* to,
                                                       std::size_t n, const std::uint32_t* table,
                                                       int lo_weight)
{
    extremes_row(in, to, n, table, lo_weight);
}
void extremes_row_portable(const std::uint8_t* in, std::uint8_t* to, std::size_t n,
                           const std::uint32_t* table, int lo_weight)
{
    extremes_row(in, to, n, table, lo_weight);
}
__attribute__((target("avx2"))) void hue_row_avx2(const std::uint8_t* in, const float* hsv,
                                                  std::uint8_t* to, std::size_t n,
                                                  const HsvChannelTables& t, int channel)
{
    hue_row(in, hsv, to, n, t, channel);
}
void hue_row_portable(const std::uint8_t* in, const float* hsv, std::uint8_t* to, std::size_t n,
                      const HsvChannelTables& t, int channel)
{
    hue_row(in, hsv, to, n, t, channel);
}

// HSV edge maps from planes of H, S and V, each row with the mirror border: slot i of a plane is
// column i - 1. The sums are made in the order of hsv_edge, in single precision and without
// fused multiply-adds, so each value is the same float; shared partial sums (a column's 1-2-1 sum,
// a row's hue differences) are computed once.
struct HsvPlaneRow
{
    int source = -1; // the image row held, or -1
    std::vector<float> h, s, v;
    // Vertical: the hue difference across each pixel (slot i: columns i - 1 and i + 1).
    // Horizontal: the row's 1-2-1 sums of S and V (slot i centred on column i).
    std::vector<float> a, b, c;
};

PIXEL_ROWS_INLINE float hue_difference(float a, float b)
{
    const float d = std::fabs(a - b);
    return d > 180.0f ? 360.0f - d : d;
}

PIXEL_ROWS_INLINE std::uint8_t edge_byte(float x) // x >= 0; truncated, capped at 255
{
    return x >= 255.0f ? 255 : std::uint8_t(x);
}

// The planes of a row from its HSV pixels (aos), and the row's own partial sums.
PIXEL_ROWS_INLINE void hsv_plane_row(const float* aos, std::size_t w, bool vertical,
                                     HsvPlaneRow& row)
{
    float* h = row.h.data();
    float* s = row.s.data();
    float* v = row.v.data();
    for (std::size_t i = 0; i < w; ++i) {
        h[i + 1] = aos[3 * i];
        s[i + 1] = aos[3 * i + 1];
        v[i + 1] = aos[3 * i + 2];
    }
    h[0] = h[2], s[0] = s[2], v[0] = v[2];
    h[w + 1] = h[w - 1], s[w + 1] = s[w - 1], v[w + 1] = v[w - 1];
    if (vertical) {
        float* d = row.a.data();
        for (std::size_t i = 0; i < w; ++i)
            d[i] = hue_difference(h[i + 2], h[i]);
    } else {
        float* ss = row.b.data();
        float* sv = row.c.data();
        for (std::size_t i = 0; i < w; ++i) {
            ss[i] = s[i] + 2.0f * s[i + 1] + s[i + 2];
            sv[i] = v[i] + 2.0f * v[i + 1] + v[i + 2];
        }
    }
}

// An output row of the vertical map from the rows above (p), at (q) and below (r); hue, gs and gv
// are scratch rows of w + 2 floats.
PIXEL_ROWS_INLINE void hsv_vertical_row(const HsvPlaneRow& p, const HsvPlaneRow& q,
                                        const HsvPlaneRow& r, std::uint8_t* out, std::size_t w,
                                        float* hue, float* cs, float* cv)
{
    for (std::size_t i = 0; i < w; ++i)
        hue[i] = p.a[i] + 2.0f * q.a[i] + r.a[i];
    for (std::size_t i = 0; i < w + 2; ++i) {
        cs[i] = p.s[i] + 2.0f * q.s[i] + r.s[i];
        cv[i] = p.v[i] + 2.0f * q.v[i] + r.v[i];
    }
    for (std::size_t i = 0; i < w; ++i) {
        out[3 * i] = edge_byte(hue[i] * 0.3542f);
        out[3 * i + 1] = edge_byte(std::fabs(cs[i + 2] - cs[i]) * 63.75f);
        out[3 * i + 2] = edge_byte(std::fabs(cv[i + 2] - cv[i]) * 63.75f);
    }
}

// An output row of the horizontal map from the rows above (p) and below (r).
PIXEL_ROWS_INLINE void hsv_horizontal_row(const HsvPlaneRow& p, const HsvPlaneRow& r,
                                          std::uint8_t* out, std::size_t w, float* d, float*,
                                          float*)
{
    for (std::size_t i = 0; i < w + 2; ++i)
        d[i] = hue_difference(r.h[i], p.h[i]);
    for (std::size_t i = 0; i < w; ++i) {
        const float hue = d[i] + 2.0f * d[i + 1] + d[i + 2];
        out[3 * i] = edge_byte(hue * 0.3542f);
        out[3 * i + 1] = edge_byte(std::fabs(r.b[i] - p.b[i]) * 63.75f);
        out[3 * i + 2] = edge_byte(std::fabs(r.c[i] - p.c[i]) * 63.75f);
    }
}

PIXEL_ROWS_TWICE(hsv_plane_row,
                 (const float* aos, std::size_t w, bool vertical, HsvPlaneRow& row),
                 (aos, w, vertical, row))
PIXEL_ROWS_TWICE(hsv_vertical_row,
                 (const HsvPlaneRow& p, const HsvPlaneRow& q, const HsvPlaneRow& r,
                  std::uint8_t* out, std::size_t w, float* hue, float* cs, float* cv),
                 (p, q, r, out, w, hue, cs, cv))
PIXEL_ROWS_TWICE(hsv_horizontal_row,
                 (const HsvPlaneRow& p, const HsvPlaneRow& r, std::uint8_t* out, std::size_t w,
                  float* d, float* x, float* y),
                 (p, r, out, w, d, x, y))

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
    if (channel < 1 || channel > 6)
        throw InvalidArgument("channel must be 1 to 6.");
    check_rows(r0, r1, src.height);
    const HsvChannelTables& t = hsv_channel_tables();
    const std::size_t n = std::size_t(src.width);
    if (channel == 2 || channel == 3 || channel == 4) {
        const std::uint32_t* table = channel == 2   ? t.saturation_full.data()
                                     : channel == 3 ? t.value.data()
                                                    : t.saturation_value.data();
        const int lo_weight = channel == 3 ? 0 : 256;
        for (int y = r0; y < r1; ++y) {
            if (Color::vector_array_code())
                extremes_row_avx2(src.row(y), out.row(y), n, table, lo_weight);
            else
                extremes_row_portable(src.row(y), out.row(y), n, table, lo_weight);
        }
        return;
    }
    constexpr std::size_t run = 512;
    float hsv[3 * run];
    for (int y = r0; y < r1; ++y) {
        const std::uint8_t* in = src.row(y);
        std::uint8_t* to = out.row(y);
        for (std::size_t x = 0; x < n; x += run) {
            const std::size_t k = std::min(run, n - x);
            Color::rgb2hsv_pixels(in + 3 * x, hsv, k);
            if (Color::vector_array_code())
                hue_row_avx2(in + 3 * x, hsv, to + 3 * x, k, t, channel);
            else
                hue_row_portable(in + 3 * x, hsv, to + 3 * x, k, t, channel);
        }
    }
}

void hsv_edge_rows(const PixelRows& src, EdgeAxis axis, int r0, int r1, const PixelRowsOut& out)
{
    const int h = src.height;
    if (h < 2 || src.width < 2)
        throw InvalidArgument("an edge map needs an image of at least 2 x 2 pixels.");
    check_rows(r0, r1, h);
    const std::size_t w = std::size_t(src.width);
    const bool vertical = axis == EdgeAxis::Vertical;
    // Three rows in turn (row y in slot y % 3: rows y - 1, y and y + 1 never share a slot, and
    // the mirrored rows at the border are the same rows), the HSV pixels of one row, and scratch.
    thread_local HsvPlaneRow slots[3];
    thread_local std::vector<float> aos, scratch;
    for (HsvPlaneRow& row : slots) {
        row.source = -1;
        for (std::vector<float>* plane : {&row.h, &row.s, &row.v, &row.a, &row.b, &row.c})
            if (plane->size() < w + 2)
                plane->resize(w + 2);
    }
    if (aos.size() < 3 * w)
        aos.resize(3 * w);
    if (scratch.size() < 3 * (w + 2))
        scratch.resize(3 * (w + 2));
    const auto plane_row = [&](int y) -> const HsvPlaneRow& {
        HsvPlaneRow& row = slots[y % 3];
        if (row.source != y) {
            Color::rgb2hsv_pixels(src.row(y), aos.data(), w);
            hsv_plane_row_best(aos.data(), w, vertical, row);
            row.source = y;
        }
        return row;
    };
    float* s0 = scratch.data();
    float* s1 = s0 + w + 2;
    float* s2 = s1 + w + 2;
    for (int y = r0; y < r1; ++y) {
        const int above = y == 0 ? 1 : y - 1;
        const int below = y == h - 1 ? h - 2 : y + 1;
        const HsvPlaneRow& p = plane_row(above);
        const HsvPlaneRow& r = plane_row(below);
        if (vertical)
            hsv_vertical_row_best(p, plane_row(y), r, out.row(y), w, s0, s1, s2);
        else
            hsv_horizontal_row_best(p, r, out.row(y), w, s0, s1, s2);
    }
}
