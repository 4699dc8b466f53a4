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

// name_best: name_avx2 where the vector code is chosen, else the portable kernel `name`.
#define PIXEL_ROWS_BEST(name, params, args)                                                        \
    void name##_best params                                                                        \
    {                                                                                              \
        if (Color::vector_array_code())                                                            \
            name##_avx2 args;                                                                      \
        else                                                                                       \
            name args;                                                                             \
    }

// Each kernel compiled for AVX2 and for every amd64 processor.
#define PIXEL_ROWS_TWICE(name, params, args)                                                       \
    __attribute__((target("avx2"))) void name##_avx2 params                                        \
    {                                                                                              \
        name args;                                                                                 \
    }                                                                                              \
    PIXEL_ROWS_BEST(name, params, args)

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

// The HSV of an 8-bit RGB pixel is fixed by a few whole numbers: the largest channel hi (V), the
// smallest lo (S, with hi) and the hue's position k = round(4.25 H) in 0..1529, its ramp through
// the six 60-degree sectors in steps of one 255th. The position is the sector's start plus or
// minus the middle channel stretched to 0..255, n = round(255 (mid - lo) / (hi - lo)), which
// whole numbers give except exactly half-way, where the conversion's own rounding decides and
// that depends on lo. The tables below hold, for each such key, what Color's own pixel functions
// give, so they carry its rounding exactly: the HSV floats, and the round trips of the HSV
// channel images, which set one or two of H, S, V to a constant (the tests compare every 24-bit
// color).
struct HsvKeyTables
{
    static constexpr int hue_positions = 1530;
    // [span * 256 + offset]: n, or -1 - p for the p-th half-way pair, whose n is tie[p * 256 + lo].
    // One element more, so that the vector code can read any entry as the low half of 32 bits.
    std::vector<std::int16_t> stretch = std::vector<std::int16_t>(256 * 256 + 1);
    std::vector<std::uint8_t> tie; // three bytes more for the same reason

    std::vector<float> hue_of = std::vector<float>(hue_positions);       // H by k
    std::vector<float> saturation_of = std::vector<float>(256 * 256);    // S by lo * 256 + hi
    std::vector<float> value_of = std::vector<float>(256);               // V by hi

    // Channel images, as R | G << 8 | B << 16.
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
    // H is a multiple of 60 / 255 degrees up to the conversion's rounding (below 1e-4).
    static int hue_position(float h) { return int(h * 4.25f + 0.5f); }

    HsvKeyTables()
    {
        for (int hi = 0; hi < 256; ++hi) {
            value_of[std::size_t(hi)] = hsv_of(hi, hi, hi)[2];
            value[std::size_t(hi)] = rgb_of(0.0f, 1.0f, value_of[std::size_t(hi)]);
            for (int lo = 0; lo <= hi; ++lo) {
                const std::size_t at = std::size_t(lo * 256 + hi);
                saturation_of[at] = hsv_of(hi, lo, lo)[1];
                saturation_full[at] = rgb_of(0.0f, saturation_of[at], 1.0f);
                saturation_value[at] = rgb_of(0.0f, saturation_of[at], value_of[std::size_t(hi)]);
            }
        }
        // From red toward yellow the hue's position is n itself.
        int pairs = 0;
        for (int span = 1; span < 256; ++span) {
            for (int offset = 0; offset <= span; ++offset) {
                const int twice = 2 * 255 * offset; // twice the stretched value, times span
                const std::size_t at = std::size_t(span * 256 + offset);
                if (twice % span != 0 || (twice / span) % 2 == 0) {
                    stretch[at] = std::int16_t(hue_position(hsv_of(span, offset, 0)[0]));
                    continue;
                }
                stretch[at] = std::int16_t(-1 - pairs);
                tie.resize(std::size_t(pairs + 1) * 256 + 3);
                for (int lo = 0; lo + span < 256; ++lo) {
                    tie[std::size_t(pairs) * 256 + std::size_t(lo)] = std::uint8_t(
                        hue_position(hsv_of(lo + span, lo + offset, lo)[0]));
                }
                ++pairs;
            }
        }
        // The six edges of the color cube between the primaries and the secondaries pass every
        // hue position.
        for (int x = 0; x < 256; ++x) {
            const int edges[6][3] = {{255, x, 0}, {x, 255, 0}, {0, 255, x},
                                     {0, x, 255}, {x, 0, 255}, {255, 0, x}};
            for (const auto& e : edges) {
                const float h = hsv_of(e[0], e[1], e[2])[0];
                const std::size_t k = std::size_t(hue_position(h));
                hue_of[k] = h;
                hue[k] = rgb_of(h, 1.0f, 1.0f);
            }
            // From red to yellow the green channel ramps through x.
            const float h = hsv_of(255, x, 0)[0];
            for (int hi = 0; hi < 256; ++hi)
                scaled[std::size_t(x * 256 + hi)] =
                    std::uint8_t(rgb_of(h, 1.0f, value_of[std::size_t(hi)]) >> 8);
        }
    }
};

const HsvKeyTables& hsv_key_tables()
{
    static const HsvKeyTables tables; // built once, thread-safe
    return tables;
}

// The (H, 1, V) image by k * 256 + hi, each channel from HsvKeyTables::scaled: 1.5 MB, made once
// (by prepare_hsv_tables, or when that image is first asked for).
const std::vector<std::uint32_t>& hue_value_table()
{
    static const std::vector<std::uint32_t> table = [] {
        const HsvKeyTables& t = hsv_key_tables();
        std::vector<std::uint32_t> out(std::size_t(HsvKeyTables::hue_positions) * 256);
        for (std::size_t k = 0; k < std::size_t(HsvKeyTables::hue_positions); ++k) {
            for (std::size_t hi = 0; hi < 256; ++hi) {
                std::uint32_t rgb = 0;
                for (int c = 0; c < 3; ++c)
                    rgb |= std::uint32_t(t.scaled[(t.hue[k] >> (8 * c) & 0xff) * 256 + hi])
                           << (8 * c);
                out[k * 256 + hi] = rgb;
            }
        }
        return out;
    }();
    return table;
}

struct PixelKeys
{
    int k, lo, hi;
};

PIXEL_ROWS_INLINE PixelKeys pixel_keys(const HsvKeyTables& t, int r, int g, int b)
{
    const int hi = std::max(r, std::max(g, b));
    const int lo = std::min(r, std::min(g, b));
    int n = t.stretch[std::size_t((hi - lo) * 256 + (r + g + b - hi - 2 * lo))];
    if (n < 0)
        n = t.tie[std::size_t(-1 - n) * 256 + std::size_t(lo)];
    // Sectors by the largest and the smallest channel (a gray or a tie among them gives n = 0 or
    // 255, where the neighbouring sectors meet).
    int k;
    if (r == hi)
        k = b == lo ? n : 1530 - n;
    else if (g == hi)
        k = b == lo ? 510 - n : 510 + n;
    else
        k = r == lo ? 1020 - n : 1020 + n;
    return {k, lo, hi};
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

constexpr double round_magic = 6755399441055744.0; // 1.5 * 2^52: x + m - m rounds half to even

// Channels 1, 5, 6, pixel by pixel.
PIXEL_ROWS_INLINE void hue_row(const std::uint8_t* in, std::uint8_t* to, std::size_t n,
                               const HsvKeyTables& t, const std::uint32_t* hue_value,
                               int channel)
{
    for (std::size_t i = 0; i < n; ++i, in += 3, to += 3) {
        const PixelKeys key = pixel_keys(t, in[0], in[1], in[2]);
        const std::uint32_t full = t.hue[std::size_t(key.k)];
        if (channel == 1) {
            put_rgb(to, full);
        } else if (channel == 5) {
            put_rgb(to, hue_value[std::size_t(key.k * 256 + key.hi)]);
        } else {
            // (H, S, 1): each channel x of (H, 1, 1) mixed toward white by 1 - S and rounded half
            // to even, in double precision as the conversion does it (255 stays 255, 0 becomes
            // the white share; S is stored rounded already, as the conversion would store it).
            const double white = 1.0 - double(t.saturation_of[std::size_t(key.lo * 256 + key.hi)]);
            for (int c = 0; c < 3; ++c) {
                const double x = double(full >> (8 * c) & 0xff);
                to[c] = std::uint8_t(((x + (255.0 - x) * white) + round_magic) - round_magic);
            }
        }
    }
}

// The HSV planes of a row of pixels.
PIXEL_ROWS_INLINE void hsv_planes(const std::uint8_t* in, std::size_t n, float* h, float* s,
                                  float* v, const HsvKeyTables& t)
{
    for (std::size_t i = 0; i < n; ++i, in += 3) {
        const PixelKeys key = pixel_keys(t, in[0], in[1], in[2]);
        h[i] = t.hue_of[std::size_t(key.k)];
        s[i] = t.saturation_of[std::size_t(key.lo * 256 + key.hi)];
        v[i] = t.value_of[std::size_t(key.hi)];
    }
}

// Eight pixels' keys at once (AVX2): in is read for 28 bytes.
struct PixelKeys8
{
    __m256i k, lo, hi;
};

// The channels of eight pixels, one in each 32-bit lane: in is read for 28 bytes.
struct Channels8
{
    __m256i r, g, b;
};

__attribute__((target("avx2"), always_inline)) inline Channels8 channels8(const std::uint8_t* in)
{
    const __m256i pick_r =
        _mm256_setr_epi8(0, -1, -1, -1, 3, -1, -1, -1, 6, -1, -1, -1, 9, -1, -1, -1, 0, -1, -1, -1,
                         3, -1, -1, -1, 6, -1, -1, -1, 9, -1, -1, -1);
    const __m256i pick_g = _mm256_add_epi8(pick_r, _mm256_set1_epi32(1));
    const __m256i pick_b = _mm256_add_epi8(pick_r, _mm256_set1_epi32(2));
    const __m256i bytes = _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 12)), 1);
    const __m256i r = _mm256_shuffle_epi8(bytes, pick_r);
    return {r, _mm256_shuffle_epi8(bytes, pick_g), _mm256_shuffle_epi8(bytes, pick_b)};
}

__attribute__((target("avx2"), always_inline)) inline PixelKeys8
pixel_keys8(const HsvKeyTables& t, const std::uint8_t* in)
{
    const auto [r, g, b] = channels8(in);
    const __m256i hi = _mm256_max_epi32(r, _mm256_max_epi32(g, b));
    const __m256i lo = _mm256_min_epi32(r, _mm256_min_epi32(g, b));
    const __m256i mid =
        _mm256_sub_epi32(_mm256_add_epi32(r, _mm256_add_epi32(g, b)), _mm256_add_epi32(hi, lo));
    // n = round(255 offset / span) in single precision, which is exact but for the half-way
    // quotients (offset, span and 255 offset are exact; a quotient that is not half-way lies
    // at least 1 / 510 from it, far beyond the rounding). Those take the tables.
    const __m256i one = _mm256_set1_epi32(1);
    const __m256i span = _mm256_sub_epi32(hi, lo), offset = _mm256_sub_epi32(mid, lo);
    const __m256 q = _mm256_div_ps(_mm256_cvtepi32_ps(_mm256_mullo_epi32(offset, _mm256_set1_epi32(255))),
                                   _mm256_cvtepi32_ps(_mm256_max_epi32(span, one)));
    __m256i n = _mm256_cvttps_epi32(_mm256_add_ps(q, _mm256_set1_ps(0.5f)));
    const __m256i half_way = _mm256_andnot_si256(
        _mm256_cmpeq_epi32(span, _mm256_setzero_si256()),
        _mm256_cmpeq_epi32(_mm256_mullo_epi32(offset, _mm256_set1_epi32(510)),
                           _mm256_mullo_epi32(_mm256_sub_epi32(_mm256_add_epi32(n, n), one), span)));
    if (_mm256_movemask_ps(_mm256_castsi256_ps(half_way))) {
        const __m256i at = _mm256_add_epi32(_mm256_slli_epi32(span, 8), offset);
        __m256i pair = _mm256_mask_i32gather_epi32(
            _mm256_setzero_si256(), reinterpret_cast<const int*>(t.stretch.data()), at, half_way, 2);
        pair = _mm256_srai_epi32(_mm256_slli_epi32(pair, 16), 16); // -1 - p
        const __m256i tie_at = _mm256_add_epi32(
            _mm256_slli_epi32(_mm256_andnot_si256(pair, _mm256_set1_epi32(-1)), 8), lo);
        const __m256i settled = _mm256_mask_i32gather_epi32(
            n, reinterpret_cast<const int*>(t.tie.data()), tie_at, half_way, 1);
        n = _mm256_blendv_epi8(n, _mm256_and_si256(settled, _mm256_set1_epi32(255)), half_way);
    }
    // As in pixel_keys: start and direction by the largest and the smallest channel.
    const __m256i r_hi = _mm256_cmpeq_epi32(r, hi);
    const __m256i g_hi = _mm256_andnot_si256(r_hi, _mm256_cmpeq_epi32(g, hi));
    const __m256i b_hi = _mm256_andnot_si256(_mm256_or_si256(r_hi, g_hi), _mm256_set1_epi32(-1));
    const __m256i b_lo = _mm256_cmpeq_epi32(b, lo), r_lo = _mm256_cmpeq_epi32(r, lo);
    __m256i start = _mm256_and_si256(
        r_hi, _mm256_blendv_epi8(_mm256_set1_epi32(1530), _mm256_setzero_si256(), b_lo));
    start = _mm256_or_si256(start, _mm256_and_si256(g_hi, _mm256_set1_epi32(510)));
    start = _mm256_or_si256(start, _mm256_and_si256(b_hi, _mm256_set1_epi32(1020)));
    // Falling (start - n) for r_hi & !b_lo, g_hi & b_lo, b_hi & r_lo.
    const __m256i falling = _mm256_or_si256(
        _mm256_andnot_si256(b_lo, r_hi),
        _mm256_or_si256(_mm256_and_si256(g_hi, b_lo), _mm256_and_si256(b_hi, r_lo)));
    // n or -n: (n ^ mask) - mask.
    const __m256i k = _mm256_add_epi32(start, _mm256_sub_epi32(_mm256_xor_si256(n, falling), falling));
    return {k, lo, hi};
}

// Eight R | G << 8 | B << 16 values stored as 24 bytes.
__attribute__((target("avx2"), always_inline)) inline void put_rgb8(std::uint8_t* to, __m256i rgb)
{
    const __m256i squeeze = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1,
                                             0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    const __m256i lanes = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(rgb, squeeze),
                                                      _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 7));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm256_castsi256_si128(lanes));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(to + 16), _mm256_extracti128_si256(lanes, 1));
}

// Eight pixels from a table of R | G << 8 | B << 16 by the indexes in `at`, stored as 24 bytes
// and one more, which the next pixel overwrites (the caller leaves room). Scalar loads: on many
// processors they are faster than a gather.
__attribute__((target("avx2"), always_inline)) inline void put_looked_up8(std::uint8_t* to,
                                                                          const std::uint32_t* table,
                                                                          __m256i at)
{
    alignas(32) std::int32_t index[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(index), at);
    for (int j = 0; j < 8; ++j)
        std::memcpy(to + 3 * j, &table[index[j]], 4);
}

// table[at] of eight lanes by scalar loads: on many processors faster than a gather.
__attribute__((target("avx2"), always_inline)) inline __m256i looked_up8(const int* table,
                                                                         __m256i at)
{
    alignas(32) std::int32_t index[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(index), at);
    return _mm256_setr_epi32(table[index[0]], table[index[1]], table[index[2]], table[index[3]],
                             table[index[4]], table[index[5]], table[index[6]], table[index[7]]);
}

__attribute__((target("avx2"))) void hue_row_avx2(const std::uint8_t* in, std::uint8_t* to,
                                                  std::size_t n, const HsvKeyTables& t,
                                                  const std::uint32_t* hue_value, int channel)
{
    const int* hue = reinterpret_cast<const int*>(t.hue.data());
    const float* saturation = t.saturation_of.data();
    const __m256i byte = _mm256_set1_epi32(255);
    std::size_t i = 0;
    for (; i + 10 <= n; i += 8, in += 24, to += 24) {
        const PixelKeys8 key = pixel_keys8(t, in);
        if (channel == 5) {
            put_looked_up8(to, hue_value, _mm256_add_epi32(_mm256_slli_epi32(key.k, 8), key.hi));
            continue;
        }
        if (channel == 1) {
            put_looked_up8(to, t.hue.data(), key.k);
            continue;
        }
        // (H, S, 1): of the channels of (H, 1, 1), 255 stays, 0 becomes the white share
        // round(255 (1 - S)) and the ramp m becomes round(m + (255 - m) (1 - S)) (0 and 255 give
        // the same either way), each as hue_row computes it.
        const __m256i full = looked_up8(hue, key.k);
        const __m256 s =
            _mm256_castsi256_ps(looked_up8(reinterpret_cast<const int*>(saturation),
                                           _mm256_add_epi32(_mm256_slli_epi32(key.lo, 8), key.hi)));
        const __m256i x[3] = {_mm256_and_si256(full, byte),
                              _mm256_and_si256(_mm256_srli_epi32(full, 8), byte),
                              _mm256_srli_epi32(full, 16)};
        const __m256i m = _mm256_sub_epi32(_mm256_add_epi32(x[0], _mm256_add_epi32(x[1], x[2])), byte);
        const __m256d one = _mm256_set1_pd(1.0), most = _mm256_set1_pd(255.0),
                      magic = _mm256_set1_pd(round_magic);
        __m128i ramp[2], share[2];
        for (int j = 0; j < 2; ++j) {
            const __m256d white = _mm256_sub_pd(
                one, _mm256_cvtps_pd(j == 0 ? _mm256_castps256_ps128(s) : _mm256_extractf128_ps(s, 1)));
            const __m256d md = _mm256_cvtepi32_pd(j == 0 ? _mm256_castsi256_si128(m)
                                                         : _mm256_extracti128_si256(m, 1));
            const __m256d mixed = _mm256_add_pd(md, _mm256_mul_pd(_mm256_sub_pd(most, md), white));
            ramp[j] = _mm256_cvttpd_epi32(_mm256_sub_pd(_mm256_add_pd(mixed, magic), magic));
            const __m256d empty = _mm256_mul_pd(most, white);
            share[j] = _mm256_cvttpd_epi32(_mm256_sub_pd(_mm256_add_pd(empty, magic), magic));
        }
        const __m256i ramp8 = _mm256_inserti128_si256(_mm256_castsi128_si256(ramp[0]), ramp[1], 1);
        const __m256i share8 = _mm256_inserti128_si256(_mm256_castsi128_si256(share[0]), share[1], 1);
        __m256i rgb = _mm256_setzero_si256();
        for (int c = 0; c < 3; ++c) {
            __m256i y = _mm256_blendv_epi8(ramp8, share8, _mm256_cmpeq_epi32(x[c], _mm256_setzero_si256()));
            y = _mm256_blendv_epi8(y, byte, _mm256_cmpeq_epi32(x[c], byte));
            rgb = _mm256_or_si256(rgb, _mm256_slli_epi32(y, 8 * c));
        }
        put_rgb8(to, rgb);
    }
    hue_row(in, to, n - i, t, hue_value, channel);
}

__attribute__((target("avx2"))) void hsv_planes_avx2(const std::uint8_t* in, std::size_t n,
                                                     float* h, float* s, float* v,
                                                     const HsvKeyTables& t)
{
    std::size_t i = 0;
    for (; i + 10 <= n; i += 8, in += 24) {
        const PixelKeys8 key = pixel_keys8(t, in);
        alignas(32) std::int32_t k[8], lh[8], hi[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(k), key.k);
        _mm256_store_si256(reinterpret_cast<__m256i*>(lh),
                           _mm256_add_epi32(_mm256_slli_epi32(key.lo, 8), key.hi));
        _mm256_store_si256(reinterpret_cast<__m256i*>(hi), key.hi);
        for (int j = 0; j < 8; ++j) {
            h[i + std::size_t(j)] = t.hue_of[std::size_t(k[j])];
            s[i + std::size_t(j)] = t.saturation_of[std::size_t(lh[j])];
            v[i + std::size_t(j)] = t.value_of[std::size_t(hi[j])];
        }
    }
    hsv_planes(in, n - i, h + i, s + i, v + i, t);
}

__attribute__((target("avx2"))) void extremes_row_avx2(const std::uint8_t* in, std::uint8_t* to,
                                                       std::size_t n, const std::uint32_t* table,
                                                       int lo_weight)
{
    const __m256i weight = _mm256_set1_epi32(lo_weight);
    std::size_t i = 0;
    for (; i + 10 <= n; i += 8, in += 24, to += 24) {
        const auto [r, g, b] = channels8(in);
        const __m256i hi = _mm256_max_epi32(r, _mm256_max_epi32(g, b));
        const __m256i lo = _mm256_min_epi32(r, _mm256_min_epi32(g, b));
        put_looked_up8(to, table, _mm256_add_epi32(_mm256_mullo_epi32(lo, weight), hi));
    }
    extremes_row(in, to, n - i, table, lo_weight);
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

// Slots 0 and w + 1 of the planes, mirrored from the pixels in slots 1 .. w.
PIXEL_ROWS_INLINE void mirror_plane_border(std::size_t w, HsvPlaneRow& row)
{
    for (std::vector<float>* plane : {&row.h, &row.s, &row.v}) {
        float* x = plane->data();
        x[0] = x[2];
        x[w + 1] = x[w - 1];
    }
}

// The mirror border and the row's own partial sums, once its planes hold the pixels in slots
// 1 .. w.
PIXEL_ROWS_INLINE void hsv_plane_sums(std::size_t w, bool vertical, HsvPlaneRow& row)
{
    mirror_plane_border(w, row);
    const float* h = row.h.data();
    const float* s = row.s.data();
    const float* v = row.v.data();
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

// An output row of the vertical map from the rows above (p), at (q) and below (r); hue, cs and cv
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

// An output row of the horizontal map from the rows above (p) and below (r); d is a scratch row
// of w + 2 floats.
PIXEL_ROWS_INLINE void hsv_horizontal_row(const HsvPlaneRow& p, const HsvPlaneRow& r,
                                          std::uint8_t* out, std::size_t w, float* d)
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

// The two output rows eight pixels at a time with the same single-precision operations in the
// same order (the compiler leaves the loops above scalar: the interleaved byte stores may alias
// the planes). Capping at 255 before truncating gives edge_byte's bytes.
__attribute__((target("avx2"), always_inline)) inline __m256 sum_121(const float* a,
                                                                    const float* b,
                                                                    const float* c)
{
    return _mm256_add_ps(_mm256_add_ps(_mm256_loadu_ps(a),
                                       _mm256_mul_ps(_mm256_set1_ps(2.0f), _mm256_loadu_ps(b))),
                         _mm256_loadu_ps(c));
}

__attribute__((target("avx2"), always_inline)) inline __m256 abs_difference(__m256 a, __m256 b)
{
    return _mm256_andnot_ps(_mm256_set1_ps(-0.0f), _mm256_sub_ps(a, b));
}

__attribute__((target("avx2"), always_inline)) inline __m256 hue_difference8(__m256 a, __m256 b)
{
    const __m256 d = abs_difference(a, b);
    return _mm256_blendv_ps(d, _mm256_sub_ps(_mm256_set1_ps(360.0f), d),
                            _mm256_cmp_ps(d, _mm256_set1_ps(180.0f), _CMP_GT_OQ));
}

// Eight RGB pixels (24 bytes, nothing beyond) of the edge bytes of h, s and v.
__attribute__((target("avx2"), always_inline)) inline void put_edge_pixels8(std::uint8_t* out,
                                                                           __m256 h, __m256 s,
                                                                           __m256 v)
{
    const __m256 most = _mm256_set1_ps(255.0f);
    const __m256i hb = _mm256_cvttps_epi32(_mm256_min_ps(h, most));
    const __m256i sb = _mm256_cvttps_epi32(_mm256_min_ps(s, most));
    const __m256i vb = _mm256_cvttps_epi32(_mm256_min_ps(v, most));
    __m256i px = _mm256_or_si256(hb, _mm256_or_si256(_mm256_slli_epi32(sb, 8),
                                                     _mm256_slli_epi32(vb, 16)));
    const char z = char(0x80);
    px = _mm256_shuffle_epi8(px, _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, z, z, z,
                                                  z, 0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, z, z,
                                                  z, z));
    px = _mm256_permutevar8x32_epi32(px, _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 7));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(px));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 16), _mm256_extracti128_si256(px, 1));
}

__attribute__((target("avx2"))) void hsv_vertical_row_avx2(const HsvPlaneRow& p,
                                                           const HsvPlaneRow& q,
                                                           const HsvPlaneRow& r, std::uint8_t* out,
                                                           std::size_t w, float*, float* cs,
                                                           float* cv)
{
    std::size_t i = 0;
    for (; i + 8 <= w + 2; i += 8) {
        _mm256_storeu_ps(cs + i, sum_121(p.s.data() + i, q.s.data() + i, r.s.data() + i));
        _mm256_storeu_ps(cv + i, sum_121(p.v.data() + i, q.v.data() + i, r.v.data() + i));
    }
    for (; i < w + 2; ++i) {
        cs[i] = p.s[i] + 2.0f * q.s[i] + r.s[i];
        cv[i] = p.v[i] + 2.0f * q.v[i] + r.v[i];
    }
    const __m256 hue_scale = _mm256_set1_ps(0.3542f), scale = _mm256_set1_ps(63.75f);
    for (i = 0; i + 8 <= w; i += 8) {
        const __m256 hue = sum_121(p.a.data() + i, q.a.data() + i, r.a.data() + i);
        const __m256 s = abs_difference(_mm256_loadu_ps(cs + i + 2), _mm256_loadu_ps(cs + i));
        const __m256 v = abs_difference(_mm256_loadu_ps(cv + i + 2), _mm256_loadu_ps(cv + i));
        put_edge_pixels8(out + 3 * i, _mm256_mul_ps(hue, hue_scale), _mm256_mul_ps(s, scale),
                         _mm256_mul_ps(v, scale));
    }
    for (; i < w; ++i) {
        const float hue = p.a[i] + 2.0f * q.a[i] + r.a[i];
        out[3 * i] = edge_byte(hue * 0.3542f);
        out[3 * i + 1] = edge_byte(std::fabs(cs[i + 2] - cs[i]) * 63.75f);
        out[3 * i + 2] = edge_byte(std::fabs(cv[i + 2] - cv[i]) * 63.75f);
    }
}

__attribute__((target("avx2"))) void hsv_horizontal_row_avx2(const HsvPlaneRow& p,
                                                             const HsvPlaneRow& r,
                                                             std::uint8_t* out, std::size_t w,
                                                             float* d)
{
    std::size_t i = 0;
    for (; i + 8 <= w + 2; i += 8) {
        _mm256_storeu_ps(d + i, hue_difference8(_mm256_loadu_ps(r.h.data() + i),
                                                _mm256_loadu_ps(p.h.data() + i)));
    }
    for (; i < w + 2; ++i)
        d[i] = hue_difference(r.h[i], p.h[i]);
    const __m256 hue_scale = _mm256_set1_ps(0.3542f), scale = _mm256_set1_ps(63.75f);
    for (i = 0; i + 8 <= w; i += 8) {
        const __m256 hue = sum_121(d + i, d + i + 1, d + i + 2);
        const __m256 s = abs_difference(_mm256_loadu_ps(r.b.data() + i),
                                        _mm256_loadu_ps(p.b.data() + i));
        const __m256 v = abs_difference(_mm256_loadu_ps(r.c.data() + i),
                                        _mm256_loadu_ps(p.c.data() + i));
        put_edge_pixels8(out + 3 * i, _mm256_mul_ps(hue, hue_scale), _mm256_mul_ps(s, scale),
                         _mm256_mul_ps(v, scale));
    }
    for (; i < w; ++i) {
        const float hue = d[i] + 2.0f * d[i + 1] + d[i + 2];
        out[3 * i] = edge_byte(hue * 0.3542f);
        out[3 * i + 1] = edge_byte(std::fabs(r.b[i] - p.b[i]) * 63.75f);
        out[3 * i + 2] = edge_byte(std::fabs(r.c[i] - p.c[i]) * 63.75f);
    }
}

// hsv_plane_sums eight slots at a time (the compiler leaves its loops scalar for the same reason).
__attribute__((target("avx2"))) void hsv_plane_sums_avx2(std::size_t w, bool vertical,
                                                         HsvPlaneRow& row)
{
    mirror_plane_border(w, row);
    const float* h = row.h.data();
    const float* s = row.s.data();
    const float* v = row.v.data();
    std::size_t i = 0;
    if (vertical) {
        float* d = row.a.data();
        for (; i + 8 <= w; i += 8)
            _mm256_storeu_ps(d + i,
                             hue_difference8(_mm256_loadu_ps(h + i + 2), _mm256_loadu_ps(h + i)));
        for (; i < w; ++i)
            d[i] = hue_difference(h[i + 2], h[i]);
    } else {
        float* ss = row.b.data();
        float* sv = row.c.data();
        for (; i + 8 <= w; i += 8) {
            _mm256_storeu_ps(ss + i, sum_121(s + i, s + i + 1, s + i + 2));
            _mm256_storeu_ps(sv + i, sum_121(v + i, v + i + 1, v + i + 2));
        }
        for (; i < w; ++i) {
            ss[i] = s[i] + 2.0f * s[i + 1] + s[i + 2];
            sv[i] = v[i] + 2.0f * v[i + 1] + v[i + 2];
        }
    }
}

PIXEL_ROWS_BEST(hsv_plane_sums, (std::size_t w, bool vertical, HsvPlaneRow& row),
                (w, vertical, row))
PIXEL_ROWS_BEST(hsv_vertical_row,
                (const HsvPlaneRow& p, const HsvPlaneRow& q, const HsvPlaneRow& r,
                 std::uint8_t* out, std::size_t w, float* hue, float* cs, float* cv),
                (p, q, r, out, w, hue, cs, cv))
PIXEL_ROWS_BEST(hsv_horizontal_row,
                (const HsvPlaneRow& p, const HsvPlaneRow& r, std::uint8_t* out, std::size_t w,
                 float* d),
                (p, r, out, w, d))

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
    const HsvKeyTables& t = hsv_key_tables();
    const std::size_t n = std::size_t(src.width);
    const bool avx2 = Color::vector_array_code();
    if (channel == 2 || channel == 3 || channel == 4) {
        const std::uint32_t* table = channel == 2   ? t.saturation_full.data()
                                     : channel == 3 ? t.value.data()
                                                    : t.saturation_value.data();
        const int lo_weight = channel == 3 ? 0 : 256;
        for (int y = r0; y < r1; ++y) {
            if (avx2)
                extremes_row_avx2(src.row(y), out.row(y), n, table, lo_weight);
            else
                extremes_row(src.row(y), out.row(y), n, table, lo_weight);
        }
        return;
    }
    const std::uint32_t* hue_value = channel == 5 ? hue_value_table().data() : nullptr;
    for (int y = r0; y < r1; ++y) {
        if (avx2)
            hue_row_avx2(src.row(y), out.row(y), n, t, hue_value, channel);
        else
            hue_row(src.row(y), out.row(y), n, t, hue_value, channel);
    }
}

void prepare_hsv_tables()
{
    hsv_key_tables();
    hue_value_table();
}

void hsv_planes_row(const std::uint8_t* rgb, std::size_t n, float* h, float* s, float* v)
{
    const HsvKeyTables& t = hsv_key_tables();
    if (Color::vector_array_code())
        hsv_planes_avx2(rgb, n, h, s, v, t);
    else
        hsv_planes(rgb, n, h, s, v, t);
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
    thread_local std::vector<float> scratch;
    for (HsvPlaneRow& row : slots) {
        row.source = -1;
        for (std::vector<float>* plane : {&row.h, &row.s, &row.v, &row.a, &row.b, &row.c})
            if (plane->size() < w + 2)
                plane->resize(w + 2);
    }
    if (scratch.size() < 3 * (w + 2))
        scratch.resize(3 * (w + 2));
    const auto plane_row = [&](int y) -> const HsvPlaneRow& {
        HsvPlaneRow& row = slots[y % 3];
        if (row.source != y) {
            hsv_planes_row(src.row(y), w, row.h.data() + 1, row.s.data() + 1, row.v.data() + 1);
            hsv_plane_sums_best(w, vertical, row);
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
            hsv_horizontal_row_best(p, r, out.row(y), w, s0);
    }
}
