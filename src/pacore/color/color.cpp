#include "pacore/color/color.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "pacore/json_writer.h"
#include "pacore/error.h"
#include "pacore/parallel.h"
#include "pacore/color/numbers.h"

#if defined(__GNUC__) && defined(__x86_64__)
#define PALLISTO_HSV_VECTOR 1
#include <immintrin.h>
#endif

namespace {

// ---- Shared arithmetic: the scalar and the array forms both go through these, so that they
// ---- agree to the last bit.

// Round half to even under the default rounding mode (8.5 gives 8), without a library call for
// the numbers met in practice: adding and removing 1.5 * 2^52 leaves only the integer part,
// rounded as IEEE arithmetic rounds (valid below 2^51). Zero comes out as +0.
inline double round_even(double x)
{
    constexpr double magic = 6755399441055744.0; // 1.5 * 2^52
    if (!(std::fabs(x) < 2251799813685248.0)) {  // 2^51; NaN and infinities too
        return std::nearbyint(x);
    }
    return (x + magic) - magic;
}

// Five decimal places, half to even: round(x * 100000) / 100000, meant for single precision.
// Multiplying by 1e-5 instead of dividing by 1e5 can change the last bit of the double, but never
// the float it is stored as: k / 1e5 lies at least 3e-13 (relative) away from any midpoint
// between two floats, far more than the one-ulp (1e-16) difference.
inline double round5(double x)
{
    return round_even(x * 100000.0) * 1e-5;
}

// A hue in degrees reduced to [0, 360) with a non-negative remainder.
inline double reduce_hue(double h)
{
    if (h >= 0.0 && h < 360.0) {
        return h;
    }
    double r = std::fmod(h, 360.0);
    if (r < 0.0) {
        r += 360.0; // may round up to 360 for a tiny negative remainder
    }
    return r >= 360.0 ? 0.0 : r;
}

// S or V brought back into [0, 1] by an overflow mode.
inline double bring_back(double x, Color::Overflow mode)
{
    switch (mode) {
    case Color::Overflow::Return: {
        const double q = std::floor(x);
        const double f = x - q;
        return std::fmod(q, 2.0) == 0.0 ? f : 1.0 - f;
    }
    case Color::Overflow::Repeat:
        return x - std::floor(x);
    case Color::Overflow::Cutoff:
        break;
    }
    return clamp01(x);
}

// The HSV normalisation on finite numbers: the result is H in [0, 360), S and V in [0, 1], each
// on five decimals and stored in single precision.
inline Hsv normalise_hsv(double h, double s, double v, Color::Overflow mode)
{
    if (s < 0.0 || s > 1.0 || v < 0.0 || v > 1.0) {
        s = bring_back(s, mode);
        v = bring_back(v, mode);
    }
    float hf = static_cast<float>(round5(reduce_hue(h)));
    // A hue just below 360 can round to 360 on five decimals or in single precision (float
    // values near 360 lie 3e-5 apart); it is the same direction as 0.
    if (hf >= 360.0f) {
        hf = 0.0f;
    }
    return {hf, static_cast<float>(round5(s)), static_cast<float>(round5(v))};
}

// normalise_hsv for values already in range (H in [0, 360), S and V in [0, 1]), which the hue
// reduction and the overflow mode leave as they are and which need no guard for round_even: the
// same operations, without the branches.
inline Hsv normalise_hsv_in_range(double h, double s, double v)
{
    constexpr double magic = 6755399441055744.0; // 1.5 * 2^52, as in round_even
    float hf = static_cast<float>(((h * 100000.0 + magic) - magic) * 1e-5);
    if (hf >= 360.0f) {
        hf = 0.0f;
    }
    return {hf, static_cast<float>(((s * 100000.0 + magic) - magic) * 1e-5),
            static_cast<float>(((v * 100000.0 + magic) - magic) * 1e-5)};
}

// HSV of any range normalised for hsv2rgb, kept out of its common path; throws the normaliser's
// message on values that are not finite.
[[gnu::noinline]] Hsv normalise_hsv_any(const Triple& hsv)
{
    return Color::fmt_hsv(hsv, Color::Overflow::Cutoff);
}

// A channel value rounded half to even and clamped to 0..255; NaN gives 0 (callers reject it).
inline std::uint8_t to_channel(double x)
{
    const double y = round_even(x);
    if (!(y >= 0.0)) {
        return 0;
    }
    return static_cast<std::uint8_t>(y > 255.0 ? 255.0 : y);
}

// RGB to HSV for 8-bit channels, step by step: V from the largest channel, S from the smallest
// after scaling to full value, H from the middle channel after stretching to full saturation.
// This is the definition; hsv_of_rgb8 below gives the same floats faster.
Hsv hsv_of_rgb8_steps(int r, int g, int b)
{
    const int largest = std::max(r, std::max(g, b));
    const double v = largest / 255.0;
    double n0 = 255.0, n1 = 0.0, n2 = 0.0;
    if (!(std::fabs(v) < 1e-5)) { // not black
        n0 = r / v;
        n1 = g / v;
        n2 = b / v;
    }
    const double s = 1.0 - std::min(n0, std::min(n1, n2)) / 255.0;
    if (std::fabs(s) < 1e-5) { // a gray
        n0 = 255.0;
        n1 = 0.0;
        n2 = 0.0;
    } else {
        const double gray = 255.0 * (1.0 - s);
        n0 = round_even((n0 - gray) / s);
        n1 = round_even((n1 - gray) / s);
        n2 = round_even((n2 - gray) / s);
    }
    double h = 0.0; // every stretched triple has a 255 and a 0, so one row below matches
    if (n0 == 255.0 && n2 == 0.0) {
        h = n1 / 255.0 * 60.0;
    } else if (n0 == 255.0 && n1 == 0.0) {
        h = 360.0 - n2 / 255.0 * 60.0;
    } else if (n1 == 255.0 && n0 == 0.0) {
        h = 120.0 + n2 / 255.0 * 60.0;
    } else if (n1 == 255.0 && n2 == 0.0) {
        h = 120.0 - n0 / 255.0 * 60.0;
    } else if (n2 == 255.0 && n1 == 0.0) {
        h = 240.0 + n0 / 255.0 * 60.0;
    } else if (n2 == 255.0 && n0 == 0.0) {
        h = 240.0 - n1 / 255.0 * 60.0;
    }
    return normalise_hsv(h, s, v, Color::Overflow::Cutoff);
}

// The middle channel c stretched as in the steps above, in double precision: c scaled to full
// value, then to full saturation, rounded half to even.
int stretch_by_steps(int c, int lo, int hi)
{
    const double v = hi / 255.0;
    const double s = 1.0 - lo / v / 255.0;
    return static_cast<int>(round_even((c / v - 255.0 * (1.0 - s)) / s));
}

// Tables that make hsv_of_rgb8 a few look-ups, each filled from the steps themselves.
//   V depends on the largest channel only, S on the smallest and the largest.
//   After stretching, the largest channel is 255 and the smallest 0 (the rounding errors of the
//   steps stay below 1e-8, far from 0.5); the middle one is round(255 * offset / span) with
//   offset = mid - smallest and span = largest - smallest, which exact integer arithmetic gives
//   unless the quotient lies exactly half-way. There the steps' own rounding decides, which
//   depends on the smallest channel too: such an entry holds -1 - p, with p the number of the
//   half-way (span, offset) pair, and the steps' result is tie[p * 256 + smallest].
//   H depends on which row of the hue table matches and on one stretched channel.
struct RgbHsvTables
{
    float value[256];
    std::vector<float> saturation = std::vector<float>(256 * 256); // [lo * 256 + hi]
    // [span * 256 + offset], and one element more, so that the vector code can read any entry
    // as the low half of 32 bits.
    std::vector<std::int16_t> stretched = std::vector<std::int16_t>(256 * 256 + 1);
    // Filled below, with three bytes more for the same reason.
    std::vector<std::uint8_t> tie;
    float hue[7][256]; // rows 0-5 as in the steps' hue table; row 6 all zero (black and grays)
    // Which hue row and which stretched channel the steps use, by the flags (n0 == 255,
    // n1 == 255, n2 == 255, n0 == 0, n1 == 0, n2 == 0) as bits 0-5: the first matching row of
    // the steps, or row 6 when none matches.
    struct HueChoice
    {
        std::uint8_t row;
        std::uint8_t channel;
    } choice[64];

    RgbHsvTables()
    {
        stretched[0] = 0; // span 0: a gray stretches to (0, 0, 0), which picks row 6 below
        for (int flags = 0; flags < 64; ++flags) {
            const bool full[3] = {(flags & 1) != 0, (flags & 2) != 0, (flags & 4) != 0};
            const bool zero[3] = {(flags & 8) != 0, (flags & 16) != 0, (flags & 32) != 0};
            HueChoice c{6, 0};
            if (full[0] && zero[2]) {
                c = {0, 1};
            } else if (full[0] && zero[1]) {
                c = {1, 2};
            } else if (full[1] && zero[0]) {
                c = {2, 2};
            } else if (full[1] && zero[2]) {
                c = {3, 0};
            } else if (full[2] && zero[1]) {
                c = {4, 0};
            } else if (full[2] && zero[0]) {
                c = {5, 1};
            }
            choice[flags] = c;
        }
        for (int x = 0; x < 256; ++x) {
            hue[6][x] = 0.0f;
        }
        for (int hi = 0; hi < 256; ++hi) {
            value[hi] = hsv_of_rgb8_steps(hi, 0, 0)[2];
            for (int lo = 0; lo <= hi; ++lo) {
                saturation[lo * 256 + hi] = hsv_of_rgb8_steps(hi, lo, lo)[1];
            }
        }
        int pairs = 0;
        for (int span = 1; span < 256; ++span) {
            for (int offset = 0; offset <= span; ++offset) {
                const int twice = 2 * 255 * offset; // 2 * 255 * offset / span = 2 * quotient
                const bool half = twice % span == 0 && (twice / span) % 2 == 1;
                if (!half) {
                    stretched[span * 256 + offset] =
                        static_cast<std::int16_t>((twice + span) / (2 * span));
                    continue;
                }
                stretched[span * 256 + offset] = static_cast<std::int16_t>(-1 - pairs);
                tie.resize(std::size_t(pairs + 1) * 256 + 3);
                for (int lo = 0; lo + span < 256; ++lo) {
                    tie[std::size_t(pairs) * 256 + lo] =
                        static_cast<std::uint8_t>(stretch_by_steps(lo + offset, lo, lo + span));
                }
                ++pairs;
            }
        }
        for (int x = 0; x < 256; ++x) {
            const double t = x / 255.0 * 60.0;
            const double rows[6] = {t, 360.0 - t, 120.0 + t, 120.0 - t, 240.0 + t, 240.0 - t};
            for (int row = 0; row < 6; ++row) {
                hue[row][x] = normalise_hsv(rows[row], 0.0, 0.0, Color::Overflow::Cutoff)[0];
            }
        }
    }
};

inline const RgbHsvTables& rgb_hsv_tables()
{
    static const RgbHsvTables tables; // built once, thread-safe
    return tables;
}

// RGB to HSV for 8-bit channels: the same floats as hsv_of_rgb8_steps.
inline Hsv hsv_of_rgb8(const RgbHsvTables& t, int r, int g, int b)
{
    const int hi = std::max(r, std::max(g, b));
    const int lo = std::min(r, std::min(g, b));
    const float v = t.value[hi];
    const float s = t.saturation[lo * 256 + hi];
    const int span = hi - lo;
    if (span == 0) { // black or a gray: the stretched triple is (255, 0, 0), H 0
        return {0.0f, s, v};
    }
    const auto stretch = [&](int c) {
        if (c == hi) {
            return 255;
        }
        if (c == lo) {
            return 0;
        }
        const int k = t.stretched[span * 256 + (c - lo)];
        return k >= 0 ? k : int(t.tie[std::size_t(-1 - k) * 256 + lo]);
    };
    const int n0 = stretch(r), n1 = stretch(g), n2 = stretch(b);
    float h;
    if (n0 == 255 && n2 == 0) {
        h = t.hue[0][n1];
    } else if (n0 == 255 && n1 == 0) {
        h = t.hue[1][n2];
    } else if (n1 == 255 && n0 == 0) {
        h = t.hue[2][n2];
    } else if (n1 == 255 && n2 == 0) {
        h = t.hue[3][n0];
    } else if (n2 == 255 && n1 == 0) {
        h = t.hue[4][n0];
    } else {
        h = t.hue[5][n1]; // n2 == 255 && n0 == 0
    }
    return {h, s, v};
}

inline Hsv hsv_of_rgb8(int r, int g, int b)
{
    return hsv_of_rgb8(rgb_hsv_tables(), r, g, b);
}

// The same floats as hsv_of_rgb8 without a data-dependent branch in the common case: every
// channel is stretched by one look-up (the largest gives 255, the smallest 0), and the hue row
// comes from a table of the six 0/255 flags. The rare half-way stretches take one look-up more.
__attribute__((always_inline)) inline Hsv hsv_of_rgb8_pixel(const RgbHsvTables& t, int r, int g,
                                                            int b)
{
    const int hi = std::max(r, std::max(g, b));
    const int lo = std::min(r, std::min(g, b));
    const std::int16_t* row = t.stretched.data() + (hi - lo) * 256 - lo;
    int n[3] = {row[r], row[g], row[b]};
    if ((n[0] | n[1] | n[2]) < 0) {
        for (int& k : n) {
            k = k >= 0 ? k : int(t.tie[std::size_t(-1 - k) * 256 + lo]);
        }
    }
    const int flags = (n[0] == 255) | (n[1] == 255) << 1 | (n[2] == 255) << 2 |
                      (n[0] == 0) << 3 | (n[1] == 0) << 4 | (n[2] == 0) << 5;
    const RgbHsvTables::HueChoice c = t.choice[flags];
    return {t.hue[c.row][n[c.channel]], t.saturation[lo * 256 + hi], t.value[hi]};
}

inline void hsv_of_rgb8_pixels(const RgbHsvTables& t, const std::uint8_t* in, float* out,
                               std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i, in += 3, out += 3) {
        const Hsv hsv = hsv_of_rgb8_pixel(t, in[0], in[1], in[2]);
        out[0] = hsv[0];
        out[1] = hsv[1];
        out[2] = hsv[2];
    }
}

// The code the array conversions run: the widest the processor offers, unless the portable code
// is asked for (Color::set_array_code). Both give the same results bit for bit.
std::atomic<bool> portable_array_code{false};

inline bool use_avx2()
{
#ifdef PALLISTO_HSV_VECTOR
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2 && !portable_array_code.load(std::memory_order_relaxed);
#else
    return false;
#endif
}

#ifdef PALLISTO_HSV_VECTOR
// Eight floats taken from a, b and c: slot j holds element lanes[j] of c where bit j of
// from_c is set, else of b where bit j of from_b is set, else of a.
template <int from_b, int from_c>
__attribute__((target("avx2"), always_inline)) inline __m256 interleave3(__m256 a, __m256 b,
                                                                         __m256 c, __m256i lanes)
{
    return _mm256_blend_ps(_mm256_blend_ps(_mm256_permutevar8x32_ps(a, lanes),
                                           _mm256_permutevar8x32_ps(b, lanes), from_b),
                           _mm256_permutevar8x32_ps(c, lanes), from_c);
}

// hsv_of_rgb8_pixel for eight pixels at a time with AVX2: the same look-ups into the same tables,
// by gathers. Only the middle channel needs the stretch table: the largest stretches to 255 and
// the smallest to 0 (a gray, all three largest, picks the all-zero hue row as it does there).
// A half-way stretch, marked in the table, is looked up in the table of ties. The loads read
// 28 bytes for 24, so the last pixels go through the scalar code.
__attribute__((target("avx2"))) void hsv_of_rgb8_pixels_avx2(const RgbHsvTables& t,
                                                             const std::uint8_t* in, float* out,
                                                             std::size_t count)
{
    // Row offset and channel of t.choice, as row * 256 + channel * 65536.
    alignas(32) std::int32_t choice[64];
    for (int i = 0; i < 64; ++i) {
        choice[i] = t.choice[i].row * 256 + t.choice[i].channel * 65536;
    }
    const __m256i pick_r =
        _mm256_setr_epi8(0, -1, -1, -1, 3, -1, -1, -1, 6, -1, -1, -1, 9, -1, -1, -1, 0, -1, -1,
                         -1, 3, -1, -1, -1, 6, -1, -1, -1, 9, -1, -1, -1);
    const __m256i pick_g = _mm256_add_epi8(pick_r, _mm256_set1_epi32(1));
    const __m256i pick_b = _mm256_add_epi8(pick_r, _mm256_set1_epi32(2));
    const __m256i zero = _mm256_setzero_si256();
    const __m256i full = _mm256_set1_epi32(255);
    const __m256i low16 = _mm256_set1_epi32(0xffff);
    const __m256i one = _mm256_set1_epi32(1), two = _mm256_set1_epi32(2);
    // Pixel of each output slot, for the three stores of eight floats (h, s, v interleaved).
    const __m256i lanes0 = _mm256_setr_epi32(0, 0, 0, 1, 1, 1, 2, 2);
    const __m256i lanes1 = _mm256_setr_epi32(2, 3, 3, 3, 4, 4, 4, 5);
    const __m256i lanes2 = _mm256_setr_epi32(5, 5, 6, 6, 6, 7, 7, 7);
    const int* stretched = reinterpret_cast<const int*>(t.stretched.data());
    const int* tie = reinterpret_cast<const int*>(t.tie.data());
    std::size_t i = 0;
    for (; i + 10 <= count; i += 8, in += 24, out += 24) {
        const __m256i bytes = _mm256_inserti128_si256(
            _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in))),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 12)), 1);
        const __m256i r = _mm256_shuffle_epi8(bytes, pick_r);
        const __m256i g = _mm256_shuffle_epi8(bytes, pick_g);
        const __m256i b = _mm256_shuffle_epi8(bytes, pick_b);
        const __m256i hi = _mm256_max_epi32(r, _mm256_max_epi32(g, b));
        const __m256i lo = _mm256_min_epi32(r, _mm256_min_epi32(g, b));
        const __m256i mid =
            _mm256_sub_epi32(_mm256_add_epi32(r, _mm256_add_epi32(g, b)), _mm256_add_epi32(hi, lo));
        const __m256i index = _mm256_add_epi32(_mm256_slli_epi32(_mm256_sub_epi32(hi, lo), 8),
                                               _mm256_sub_epi32(mid, lo));
        __m256i n_mid = _mm256_i32gather_epi32(stretched, index, 2);
        n_mid = _mm256_srai_epi32(_mm256_slli_epi32(n_mid, 16), 16);
        const __m256i half_way = _mm256_cmpgt_epi32(zero, n_mid);
        if (_mm256_movemask_ps(_mm256_castsi256_ps(half_way))) {
            const __m256i tie_index = _mm256_add_epi32(
                _mm256_slli_epi32(_mm256_andnot_si256(n_mid, _mm256_set1_epi32(-1)), 8), lo);
            const __m256i settled =
                _mm256_mask_i32gather_epi32(n_mid, tie, tie_index, half_way, 1);
            n_mid = _mm256_blendv_epi8(n_mid, _mm256_and_si256(settled, full), half_way);
        }
        const __m256i r_hi = _mm256_cmpeq_epi32(r, hi), g_hi = _mm256_cmpeq_epi32(g, hi),
                      b_hi = _mm256_cmpeq_epi32(b, hi);
        const __m256i r_lo = _mm256_andnot_si256(r_hi, _mm256_cmpeq_epi32(r, lo));
        const __m256i g_lo = _mm256_andnot_si256(g_hi, _mm256_cmpeq_epi32(g, lo));
        const __m256i b_lo = _mm256_andnot_si256(b_hi, _mm256_cmpeq_epi32(b, lo));
        const __m256i n0 = _mm256_blendv_epi8(_mm256_blendv_epi8(n_mid, zero, r_lo), full, r_hi);
        const __m256i n1 = _mm256_blendv_epi8(_mm256_blendv_epi8(n_mid, zero, g_lo), full, g_hi);
        const __m256i n2 = _mm256_blendv_epi8(_mm256_blendv_epi8(n_mid, zero, b_lo), full, b_hi);
        const __m256i flags = _mm256_or_si256(
            _mm256_or_si256(_mm256_and_si256(r_hi, _mm256_set1_epi32(1)),
                            _mm256_or_si256(_mm256_and_si256(g_hi, _mm256_set1_epi32(2)),
                                            _mm256_and_si256(b_hi, _mm256_set1_epi32(4)))),
            _mm256_or_si256(_mm256_and_si256(r_lo, _mm256_set1_epi32(8)),
                            _mm256_or_si256(_mm256_and_si256(g_lo, _mm256_set1_epi32(16)),
                                            _mm256_and_si256(b_lo, _mm256_set1_epi32(32)))));
        const __m256i c = _mm256_i32gather_epi32(choice, flags, 4);
        const __m256i channel = _mm256_srli_epi32(c, 16);
        const __m256i n = _mm256_blendv_epi8(
            _mm256_blendv_epi8(n0, n1, _mm256_cmpeq_epi32(channel, one)), n2,
            _mm256_cmpeq_epi32(channel, two));
        const __m256 hue = _mm256_i32gather_ps(&t.hue[0][0],
                                               _mm256_add_epi32(_mm256_and_si256(c, low16), n), 4);
        const __m256 sat = _mm256_i32gather_ps(
            t.saturation.data(), _mm256_add_epi32(_mm256_slli_epi32(lo, 8), hi), 4);
        const __m256 val = _mm256_i32gather_ps(t.value, hi, 4);
        // Slots by channel: h s v h s v h s | v h s v h s v h | s v h s v h s v.
        _mm256_storeu_ps(out, interleave3<0x92, 0x24>(hue, sat, val, lanes0));
        _mm256_storeu_ps(out + 8, interleave3<0x24, 0x49>(hue, sat, val, lanes1));
        _mm256_storeu_ps(out + 16, interleave3<0x49, 0x92>(hue, sat, val, lanes2));
    }
    hsv_of_rgb8_pixels(t, in, out, count - i);
}
#endif

// HSV to RGB for normalised values (H in [0, 360), S and V in [0, 1]): the fully saturated base
// color of the hue's sector, mixed towards white by 1 - S, then scaled by V. In each sector one
// channel is full (255), one empty (0) and one carries the ramp m: the fraction of the way through
// the sector, rising in even sectors and falling in odd ones, rounded to 0..255. Each channel
// value x then gives round((x + (255 - x) * (1 - S)) * V); with x = 255 and x = 0 the sums reduce
// exactly to 255 * V and (255 * (1 - S)) * V. The three results go to their channels through a
// table, so no branch depends on the hue.
inline std::uint32_t rgb_of_hsv_by_sector_packed(double h, double s, double v)
{
    // Per sector, the bit positions of the full, the ramp and the empty channel in R | G << 8 |
    // B << 16: 0: R full, G ramp; 1: G full, R ramp; 2: G full, B ramp; 3: B full, G ramp;
    // 4: B full, R ramp; 5: R full, B ramp.
    static constexpr std::uint8_t full_at[6] = {0, 8, 8, 16, 16, 0};
    static constexpr std::uint8_t ramp_at[6] = {8, 0, 16, 8, 0, 16};
    static constexpr std::uint8_t empty_at[6] = {16, 16, 0, 0, 8, 8};
    constexpr double magic = 6755399441055744.0; // round_even: the values here lie in [0, 255]
    const int sector = (h >= 60.0) + (h >= 120.0) + (h >= 180.0) + (h >= 240.0) + (h >= 300.0);
    // The ramp is 255 * fraction in the even sectors and 255 * (1 - fraction) in the odd ones,
    // with fraction = d / 60 and d the (exact) distance into the sector; it is picked by
    // arithmetic that is exact either way (0 + 1 * x is x; 255 + -1 * x is 255 - x).
    const double d = h - 60.0 * sector;
    const double odd = double(sector & 1);
    const double sign = 1.0 - 2.0 * odd;
    // m is that ramp rounded half to even. The defining steps divide by 60 first; 4.25 * d is the
    // same ramp without the division and without rounding (d has at most 24 significant bits for
    // a hue stored in single precision, 4.25 five), while the steps land within 1e-13 of it. So
    // both round alike unless the ramp lies within that distance of a half-way point, where the
    // steps themselves decide.
    const double exact = odd * 255.0 + sign * (d * 4.25);
    double m = (exact + magic) - magic;
    if (std::fabs(std::fabs(exact - m) - 0.5) < 1e-12) {
        const double ramp = odd + sign * (d / 60.0);
        m = ((ramp * 255.0) + magic) - magic;
    }
    const double white = 1.0 - s;
    const auto full = static_cast<std::uint32_t>(((255.0 * v) + magic) - magic);
    const auto empty = static_cast<std::uint32_t>(((255.0 * white * v) + magic) - magic);
    const auto ramped = static_cast<std::uint32_t>((((m + (255.0 - m) * white) * v) + magic) - magic);
    return full << full_at[sector] | ramped << ramp_at[sector] | empty << empty_at[sector];
}

inline void rgb_of_hsv_by_sector(double h, double s, double v, std::uint8_t* out)
{
    const std::uint32_t rgb = rgb_of_hsv_by_sector_packed(h, s, v);
    out[0] = static_cast<std::uint8_t>(rgb);
    out[1] = static_cast<std::uint8_t>(rgb >> 8);
    out[2] = static_cast<std::uint8_t>(rgb >> 16);
}

// HSV (finite, any range) to RGB: normalised as a stored Hsv, then converted.
inline void rgb_of_any_hsv(double h, double s, double v, std::uint8_t* out)
{
    const Hsv hsv = normalise_hsv(h, s, v, Color::Overflow::Cutoff);
    rgb_of_hsv_by_sector(hsv[0], hsv[1], hsv[2], out);
}

// rgb_of_any_hsv pixel by pixel. Returns false when any value is not finite (those pixels are
// left as they were).
template <typename T>
inline bool rgb_of_hsv_scalar(const T* in, std::uint8_t* out, std::size_t count)
{
    bool finite = true;
    for (std::size_t i = 0; i < count; ++i, in += 3, out += 3) {
        const double h = in[0], s = in[1], v = in[2];
        if (std::isfinite(h) && std::isfinite(s) && std::isfinite(v)) {
            rgb_of_any_hsv(h, s, v, out);
        } else {
            finite = false;
        }
    }
    return finite;
}

#ifdef PALLISTO_HSV_VECTOR
// Four pixels at a time in double precision (the input of the double-precision arrays), the same
// results as normalise_hsv and rgb_of_hsv_by_sector, for pixels already in range (H in [0, 360),
// S and V in [0, 1]); a group of four with any other value goes through rgb_of_any_hsv. Written
// with the compiler's vector types and compiled for AVX2, picked when the program runs (without
// AVX2 the scalar loop is faster than this code on two lanes). No fused multiply-add is enabled,
// so each product and sum is rounded exactly as in the scalar code.
// (Every function taking or giving these types is inlined, so no call passes them: the ABI note
// of the compiler does not apply.)
#pragma GCC diagnostic ignored "-Wpsabi"
typedef double Double4 __attribute__((vector_size(32)));
typedef long long Mask4 __attribute__((vector_size(32)));
typedef int Int4 __attribute__((vector_size(16)));
typedef float Float4 __attribute__((vector_size(16)));

__attribute__((always_inline)) inline Double4 round_even4(Double4 x)
{
    const Double4 magic = {6755399441055744.0, 6755399441055744.0, 6755399441055744.0,
                           6755399441055744.0}; // 1.5 * 2^52; every x here lies far below 2^51
    return (x + magic) - magic;
}

// round5 and the store in single precision, as normalise_hsv does.
__attribute__((always_inline)) inline Double4 stored5(Double4 x)
{
    const Float4 f = __builtin_convertvector(round_even4(x * 100000.0) * 1e-5, Float4);
    return __builtin_convertvector(f, Double4);
}

__attribute__((always_inline)) inline Double4 pick(Mask4 mask, Double4 yes, Double4 no)
{
    return mask ? yes : no;
}

template <typename T>
__attribute__((always_inline)) inline bool rgb_of_hsv_vector(const T* in, std::uint8_t* out,
                                                             std::size_t count)
{
    bool finite = true;
    std::size_t i = 0;
    const Double4 zero = {0, 0, 0, 0};
    const Double4 one = {1, 1, 1, 1};
    const Double4 full = {255, 255, 255, 255};
    for (; i + 4 <= count; i += 4, in += 12, out += 12) {
        const Double4 h0 = {double(in[0]), double(in[3]), double(in[6]), double(in[9])};
        const Double4 s0 = {double(in[1]), double(in[4]), double(in[7]), double(in[10])};
        const Double4 v0 = {double(in[2]), double(in[5]), double(in[8]), double(in[11])};
        const Mask4 inside = (h0 >= 0.0) & (h0 < 360.0) & (s0 >= 0.0) & (s0 <= 1.0) &
                             (v0 >= 0.0) & (v0 <= 1.0);
        if (!(inside[0] & inside[1] & inside[2] & inside[3])) {
            if (!rgb_of_hsv_scalar(in, out, 4))
                finite = false;
            continue;
        }
        Double4 h = stored5(h0);
        h = pick(h >= 360.0, zero, h);
        const Double4 s = stored5(s0);
        const Double4 v = stored5(v0);
        const Mask4 s1 = h >= 60.0, s2 = h >= 120.0, s3 = h >= 180.0, s4 = h >= 240.0,
                    s5 = h >= 300.0;
        const Double4 sector = pick(s1, one, zero) + pick(s2, one, zero) + pick(s3, one, zero) +
                               pick(s4, one, zero) + pick(s5, one, zero);
        const Double4 fraction = (h - 60.0 * sector) / 60.0;
        const Mask4 odd = (s1 & ~s2) | (s3 & ~s4) | s5;
        const Double4 m = round_even4(pick(odd, 1.0 - fraction, fraction) * 255.0);
        const Double4 white = 1.0 - s;
        // Sector 0: R full, G ramp; 1: G full, R ramp; 2: G full, B ramp; 3: B full, G ramp;
        // 4: B full, R ramp; 5: R full, B ramp.
        const Mask4 in0 = ~s1, in1 = s1 & ~s2, in2 = s2 & ~s3, in3 = s3 & ~s4, in4 = s4 & ~s5;
        const Double4 r = pick(in0 | s5, full, pick(in1 | in4, m, zero));
        const Double4 g = pick(in1 | in2, full, pick(in0 | in3, m, zero));
        const Double4 b = pick(in3 | in4, full, pick(in2 | s5, m, zero));
        const Double4 channels[3] = {r, g, b};
        for (int c = 0; c < 3; ++c) {
            Double4 y = round_even4((channels[c] + (255.0 - channels[c]) * white) * v);
            y = pick(y > 255.0, full, pick(y >= 0.0, y, zero));
            const Int4 bytes = __builtin_convertvector(y, Int4);
            out[c] = std::uint8_t(bytes[0]);
            out[3 + c] = std::uint8_t(bytes[1]);
            out[6 + c] = std::uint8_t(bytes[2]);
            out[9 + c] = std::uint8_t(bytes[3]);
        }
    }
    const bool tail_finite = rgb_of_hsv_scalar(in, out, count - i);
    return finite && tail_finite;
}

template <typename T>
__attribute__((target("avx2"))) bool rgb_of_hsv_pixels_avx2(const T* in, std::uint8_t* out,
                                                             std::size_t count)
{
    return rgb_of_hsv_vector(in, out, count);
}

// The eight floats in x rounded to five decimals and stored in single precision, as round5 and
// normalise_hsv do: in double precision, four at a time.
__attribute__((target("avx2"), always_inline)) inline __m256 stored5_avx2(__m256 x)
{
    const __m256d magic = _mm256_set1_pd(6755399441055744.0);
    const __m256d scale = _mm256_set1_pd(100000.0), unscale = _mm256_set1_pd(1e-5);
    const __m256d low = _mm256_cvtps_pd(_mm256_castps256_ps128(x));
    const __m256d high = _mm256_cvtps_pd(_mm256_extractf128_ps(x, 1));
    const __m256d low5 =
        _mm256_mul_pd(_mm256_sub_pd(_mm256_add_pd(_mm256_mul_pd(low, scale), magic), magic), unscale);
    const __m256d high5 = _mm256_mul_pd(
        _mm256_sub_pd(_mm256_add_pd(_mm256_mul_pd(high, scale), magic), magic), unscale);
    return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm256_cvtpd_ps(low5)),
                                _mm256_cvtpd_ps(high5), 1);
}

// x rounded half to even as in rgb_of_hsv_by_sector_packed (the values lie in [0, 255]), as
// 32-bit integers.
__attribute__((target("avx2"), always_inline)) inline __m128i channel_avx2(__m256d x)
{
    const __m256d magic = _mm256_set1_pd(6755399441055744.0);
    return _mm256_cvttpd_epi32(_mm256_sub_pd(_mm256_add_pd(x, magic), magic));
}

// Single-precision HSV (the stored form) to RGB, eight pixels at a time with AVX2: the same
// operations as normalise_hsv_in_range and rgb_of_hsv_by_sector_packed, on groups of eight
// already in range. Where those work in double precision, so does this, four lanes at a time;
// the sector and the distance into it are exact in single precision (the hue is a float and
// h - 60 * sector needs no rounding), so they are found eight lanes at a time. Any other group,
// or one with a ramp near half-way (where the steps decide), goes through rgb_of_hsv_scalar, as do
// the last pixels (each group writes 28 bytes for its 24).
__attribute__((target("avx2"))) bool rgb_of_hsv_floats_avx2(const float* in, std::uint8_t* out,
                                                            std::size_t count)
{
    bool finite = true;
    const __m256 zero = _mm256_setzero_ps();
    const __m256 one = _mm256_set1_ps(1.0f);
    const __m256 full_circle = _mm256_set1_ps(360.0f);
    // The pixel of each lane after the blends below, put back in order by one permutation.
    const __m256i order_h = _mm256_setr_epi32(0, 3, 6, 1, 4, 7, 2, 5);
    const __m256i order_s = _mm256_setr_epi32(1, 4, 7, 2, 5, 0, 3, 6);
    const __m256i order_v = _mm256_setr_epi32(2, 5, 0, 3, 6, 1, 4, 7);
    // Bit positions of the full, the ramp and the empty channel by sector, as in
    // rgb_of_hsv_by_sector_packed.
    const __m256i full_at = _mm256_setr_epi32(0, 8, 8, 16, 16, 0, 0, 0);
    const __m256i ramp_at = _mm256_setr_epi32(8, 0, 16, 8, 0, 16, 0, 0);
    const __m256i empty_at = _mm256_setr_epi32(16, 16, 0, 0, 8, 8, 0, 0);
    const __m256i pack = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1,
                                          0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    const __m256d magic = _mm256_set1_pd(6755399441055744.0);
    const __m256d d255 = _mm256_set1_pd(255.0), d1 = _mm256_set1_pd(1.0);
    const __m256d d425 = _mm256_set1_pd(4.25), dhalf = _mm256_set1_pd(0.5);
    const __m256d near = _mm256_set1_pd(1e-12);
    const __m256d abs_mask = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7fffffffffffffffLL));
    std::size_t i = 0;
    for (; i + 10 <= count; i += 8, in += 24, out += 24) {
        const __m256 a = _mm256_loadu_ps(in), b = _mm256_loadu_ps(in + 8),
                     c = _mm256_loadu_ps(in + 16);
        const __m256 h0 = _mm256_permutevar8x32_ps(
            _mm256_blend_ps(_mm256_blend_ps(a, b, 0x92), c, 0x24), order_h);
        const __m256 s0 = _mm256_permutevar8x32_ps(
            _mm256_blend_ps(_mm256_blend_ps(a, b, 0x24), c, 0x49), order_s);
        const __m256 v0 = _mm256_permutevar8x32_ps(
            _mm256_blend_ps(_mm256_blend_ps(a, b, 0x49), c, 0x92), order_v);
        const __m256 inside = _mm256_and_ps(
            _mm256_and_ps(_mm256_and_ps(_mm256_cmp_ps(h0, zero, _CMP_GE_OQ),
                                        _mm256_cmp_ps(h0, full_circle, _CMP_LT_OQ)),
                          _mm256_and_ps(_mm256_cmp_ps(s0, zero, _CMP_GE_OQ),
                                        _mm256_cmp_ps(s0, one, _CMP_LE_OQ))),
            _mm256_and_ps(_mm256_cmp_ps(v0, zero, _CMP_GE_OQ), _mm256_cmp_ps(v0, one, _CMP_LE_OQ)));
        if (_mm256_movemask_ps(inside) != 0xff) {
            finite = rgb_of_hsv_scalar(in, out, 8) && finite;
            continue;
        }
        __m256 h = stored5_avx2(h0);
        h = _mm256_andnot_ps(_mm256_cmp_ps(h, full_circle, _CMP_GE_OQ), h); // 360 is 0
        const __m256 s = stored5_avx2(s0), v = stored5_avx2(v0);
        const __m256 sector = _mm256_add_ps(
            _mm256_add_ps(_mm256_and_ps(_mm256_cmp_ps(h, _mm256_set1_ps(60.0f), _CMP_GE_OQ), one),
                          _mm256_and_ps(_mm256_cmp_ps(h, _mm256_set1_ps(120.0f), _CMP_GE_OQ), one)),
            _mm256_add_ps(
                _mm256_add_ps(
                    _mm256_and_ps(_mm256_cmp_ps(h, _mm256_set1_ps(180.0f), _CMP_GE_OQ), one),
                    _mm256_and_ps(_mm256_cmp_ps(h, _mm256_set1_ps(240.0f), _CMP_GE_OQ), one)),
                _mm256_and_ps(_mm256_cmp_ps(h, _mm256_set1_ps(300.0f), _CMP_GE_OQ), one)));
        const __m256 d = _mm256_sub_ps(h, _mm256_mul_ps(_mm256_set1_ps(60.0f), sector));
        const __m256i sector_int = _mm256_cvttps_epi32(sector);
        const __m256i odd = _mm256_cmpeq_epi32(_mm256_and_si256(sector_int, _mm256_set1_epi32(1)),
                                               _mm256_set1_epi32(1));
        __m128i full[2], empty[2], ramped[2];
        __m256d near_half_way = _mm256_setzero_pd();
        for (int half = 0; half < 2; ++half) {
            const __m128 d4 = half ? _mm256_extractf128_ps(d, 1) : _mm256_castps256_ps128(d);
            const __m128 s4 = half ? _mm256_extractf128_ps(s, 1) : _mm256_castps256_ps128(s);
            const __m128 v4 = half ? _mm256_extractf128_ps(v, 1) : _mm256_castps256_ps128(v);
            const __m128i odd4 =
                half ? _mm256_extracti128_si256(odd, 1) : _mm256_castsi256_si128(odd);
            // The ramp exactly: 4.25 * d in even sectors, 255 - 4.25 * d in odd ones.
            const __m256d t = _mm256_mul_pd(_mm256_cvtps_pd(d4), d425);
            const __m256d exact = _mm256_blendv_pd(t, _mm256_sub_pd(d255, t),
                                                   _mm256_castsi256_pd(_mm256_cvtepi32_epi64(odd4)));
            const __m256d m = _mm256_sub_pd(_mm256_add_pd(exact, magic), magic);
            const __m256d off = _mm256_and_pd(
                _mm256_sub_pd(_mm256_and_pd(_mm256_sub_pd(exact, m), abs_mask), dhalf), abs_mask);
            near_half_way = _mm256_or_pd(near_half_way, _mm256_cmp_pd(off, near, _CMP_LT_OQ));
            const __m256d vd = _mm256_cvtps_pd(v4);
            const __m256d white = _mm256_sub_pd(d1, _mm256_cvtps_pd(s4));
            full[half] = channel_avx2(_mm256_mul_pd(d255, vd));
            empty[half] = channel_avx2(_mm256_mul_pd(_mm256_mul_pd(d255, white), vd));
            ramped[half] = channel_avx2(
                _mm256_mul_pd(_mm256_add_pd(m, _mm256_mul_pd(_mm256_sub_pd(d255, m), white)), vd));
        }
        if (_mm256_movemask_pd(near_half_way)) {
            finite = rgb_of_hsv_scalar(in, out, 8) && finite;
            continue;
        }
        const __m256i rgb = _mm256_or_si256(
            _mm256_or_si256(
                _mm256_sllv_epi32(_mm256_setr_m128i(full[0], full[1]),
                                  _mm256_permutevar8x32_epi32(full_at, sector_int)),
                _mm256_sllv_epi32(_mm256_setr_m128i(ramped[0], ramped[1]),
                                  _mm256_permutevar8x32_epi32(ramp_at, sector_int))),
            _mm256_sllv_epi32(_mm256_setr_m128i(empty[0], empty[1]),
                              _mm256_permutevar8x32_epi32(empty_at, sector_int)));
        const __m256i bytes = _mm256_shuffle_epi8(rgb, pack);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(bytes));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 12), _mm256_extracti128_si256(bytes, 1));
    }
    return rgb_of_hsv_scalar(in, out, count - i) && finite;
}


#endif

// rgb_of_any_hsv for every pixel of finite input.
// Returns false when any value is not finite (those pixels are left as they were).
template <typename T>
inline bool rgb_of_hsv_pixels(const T* in, std::uint8_t* out, std::size_t count)
{
#ifdef PALLISTO_HSV_VECTOR
    if (!use_avx2()) {
        return rgb_of_hsv_scalar(in, out, count);
    }
    if constexpr (std::is_same_v<T, float>) {
        return rgb_of_hsv_floats_avx2(in, out, count);
    }
    return rgb_of_hsv_pixels_avx2(in, out, count);
#else
    return rgb_of_hsv_scalar(in, out, count);
#endif
}

inline bool finite3(const Triple& t)
{
    return std::isfinite(t[0]) && std::isfinite(t[1]) && std::isfinite(t[2]);
}

std::string numbers_text(const double* values, int count)
{
    std::string text = "[";
    for (int i = 0; i < count; ++i) {
        text += (i ? ", " : "") + format_double(values[i]);
    }
    return text + "]";
}

std::string lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

inline char upper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

inline bool is_hex_digit(char c) // c already upper case
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

std::string rgb_hex(const Rgb& rgb)
{
    std::string hec(6, '0');
    Color::write_hec(rgb, hec.data());
    return hec;
}

int hex_value(char c) // c is 0-9 or A-F
{
    return c <= '9' ? c - '0' : c - 'A' + 10;
}

Rgb hex_rgb(const std::string& hec) // hec already normalised
{
    Rgb rgb{};
    for (int i = 0; i < 3; ++i) {
        rgb[i] = static_cast<std::uint8_t>(hex_value(hec[2 * i]) * 16 + hex_value(hec[2 * i + 1]));
    }
    return rgb;
}

Triple with_component(Triple t, int index, double value)
{
    t[index] = value;
    return t;
}

// The maximal runs of characters that pass keep, in the upper-cased text.
template <typename Keep> std::vector<std::string> runs_of(std::string_view text, Keep keep)
{
    std::vector<std::string> runs;
    std::string current;
    for (char raw : text) {
        const char c = upper(raw);
        if (keep(c)) {
            current += c;
        } else if (!current.empty()) {
            runs.push_back(std::move(current));
            current.clear();
        }
    }
    if (!current.empty()) {
        runs.push_back(std::move(current));
    }
    return runs;
}

// A run of digits as a number that behaves like the exact one wherever a color component goes:
// exact up to 10^9; a longer run becomes 360 * 10^6 plus its remainder modulo 360, which lies
// above every component's range and turns into the same hue. The digits never pass through a
// double, so no length loses precision or overflows.
double read_whole_number(const std::string& digits)
{
    constexpr std::uint64_t exact_limit = 1000000000;
    std::uint64_t value = 0;
    unsigned remainder = 0; // modulo 360
    bool exact = true;
    for (const char c : digits) {
        const unsigned digit = unsigned(c - '0');
        remainder = (remainder * 10 + digit) % 360;
        if (exact) {
            value = value * 10 + digit;
            exact = value <= exact_limit;
        }
    }
    return exact ? double(value) : 360.0e6 + remainder;
}

// A run of digits and dots read as a number: with a dot, its first two dot-separated pieces form
// a decimal ("1.2.3" is 1.2, ".5" is 0.5, "5." is 5.0); without, the digits as a whole number.
std::optional<double> read_number(const std::string& run)
{
    if (run.find('.') == std::string::npos) {
        return read_whole_number(run);
    }
    std::string text = run;
    const auto dot = run.find('.');
    if (dot != std::string::npos) {
        const auto second = run.find('.', dot + 1);
        text = run.substr(0, second);
        if (text == ".") {
            return std::nullopt;
        }
    }
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

template <typename T> RgbArray fmt_rgb_array_of(const Array3<T>& img)
{
    img.check_shape();
    RgbArray out(img.height, img.width);
    bool finite = true;
    const T* in = img.data.data();
    std::uint8_t* dst = out.data.data();
    const std::size_t n = img.data.size();
    for (std::size_t i = 0; i < n; ++i) {
        const double x = in[i];
        finite &= std::isfinite(x);
        dst[i] = to_channel(x);
    }
    if (!finite) {
        throw InvalidArgument("expect an rgb array of finite numbers.");
    }
    return out;
}

template <typename T> HsvArray fmt_hsv_array_of(const Array3<T>& img)
{
    img.check_shape();
    HsvArray out(img.height, img.width);
    bool finite = true;
    const T* in = img.data.data();
    float* dst = out.data.data();
    const std::size_t n = img.pixel_count();
    for (std::size_t i = 0; i < n; ++i, in += 3, dst += 3) {
        const double h = in[0], s = in[1], v = in[2];
        if (!(std::isfinite(h) && std::isfinite(s) && std::isfinite(v))) {
            finite = false;
            continue;
        }
        const Hsv hsv = normalise_hsv(h, s, v, Color::Overflow::Cutoff);
        dst[0] = hsv[0];
        dst[1] = hsv[1];
        dst[2] = hsv[2];
    }
    if (!finite) {
        throw InvalidArgument("expect an hsv array of finite numbers.");
    }
    return out;
}

template <typename T> void hsv2rgb_array_into(const Array3<T>& img, RgbArray& out)
{
    img.check_shape();
    out.reshape(img.height, img.width);
    std::atomic<bool> finite{true};
    const T* in = img.data.data();
    std::uint8_t* dst = out.data.data();
    run_split(img.pixel_count(), [&](std::size_t begin, std::size_t end) {
        if (!rgb_of_hsv_pixels(in + 3 * begin, dst + 3 * begin, end - begin)) {
            finite = false;
        }
    });
    if (!finite) {
        throw InvalidArgument("expect an hsv array of finite numbers.");
    }
}

template <typename T> RgbArray hsv2rgb_array_of(const Array3<T>& img)
{
    RgbArray out;
    hsv2rgb_array_into(img, out);
    return out;
}

double lab_f(double t)
{
    return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0;
}

double lab_f_inverse(double f)
{
    const double cube = f * f * f;
    return cube > 0.008856 ? cube : (f - 16.0 / 116.0) / 7.787;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// FakeColor

FakeColor::FakeColor() : _rgb{0, 0, 0}, _hsv{0.0f, 1.0f, 0.0f}, _hec("000000") {}

FakeColor::FakeColor(const Triple& rgb, const Triple& hsv, std::string_view hec)
    : _rgb(Color::fmt_rgb(rgb)), _hsv(Color::fmt_hsv(hsv, Color::Overflow::Cutoff)),
      _hec(Color::fmt_hec(hec))
{
}

FakeColor::FakeColor(const Color& color) : _rgb(color.rgb()), _hsv(color.hsv()), _hec(color.hec())
{
}

nlohmann::ordered_json FakeColor::export_json() const
{
    nlohmann::ordered_json out;
    out["rgb"] = nlohmann::ordered_json::array({int(_rgb[0]), int(_rgb[1]), int(_rgb[2])});
    out["hsv"] = nlohmann::ordered_json::array({double(_hsv[0]), double(_hsv[1]), double(_hsv[2])});
    out["hex_code"] = _hec;
    return out;
}

// ---------------------------------------------------------------------------------------------
// Color: construction and access

Color::Color() = default;

namespace {

void check_constructor_tp(std::string_view tp)
{
    if (tp != "rgb" && tp != "hsv" && tp != "hec" && tp != "color") {
        throw InvalidArgument("expect color type in rgb, hsv, hec or color: " + std::string(tp) +
                              ".");
    }
}

} // namespace

Color::Color(const Triple& item, std::string_view tp, std::string_view overflow)
{
    check_constructor_tp(tp);
    set_overflow(overflow);
    setti(item, tp);
}

void Color::init_from_text(std::string_view hec, std::string_view tp, std::string_view overflow)
{
    check_constructor_tp(tp);
    set_overflow(overflow);
    setti(hec, tp);
}

Color::Color(const Color& item, std::string_view tp, std::string_view overflow)
{
    check_constructor_tp(tp);
    set_overflow(overflow);
    setti(item, tp);
}

Color::Color(const FakeColor& item, std::string_view tp, std::string_view overflow)
{
    check_constructor_tp(tp);
    set_overflow(overflow);
    setti(item, tp);
}

void Color::setti(const Triple& item, std::string_view tp)
{
    const std::string t = lower(tp);
    if (t == "rgb") {
        set_rgb(item);
    } else if (t == "hsv") {
        set_hsv(item);
    } else {
        throw InvalidArgument("three numbers set rgb or hsv, not " + std::string(tp) + ".");
    }
}

void Color::setti(double item, std::string_view tp)
{
    const std::string t = lower(tp);
    if (t == "r") {
        set_r(item);
    } else if (t == "g") {
        set_g(item);
    } else if (t == "b") {
        set_b(item);
    } else if (t == "h") {
        set_h(item);
    } else if (t == "s") {
        set_s(item);
    } else if (t == "v") {
        set_v(item);
    } else {
        throw InvalidArgument("one number sets r, g, b, h, s or v, not " + std::string(tp) + ".");
    }
}

void Color::setti(std::string_view item, std::string_view tp)
{
    if (lower(tp) != "hec") {
        throw InvalidArgument("text sets hec, not " + std::string(tp) + ".");
    }
    set_hec(item);
}

void Color::setti(const Color& item, std::string_view tp)
{
    if (lower(tp) != "color") {
        throw InvalidArgument("a color sets color, not " + std::string(tp) + ".");
    }
    set_color(item);
}

void Color::setti(const FakeColor& item, std::string_view tp)
{
    if (lower(tp) != "color") {
        throw InvalidArgument("a color sets color, not " + std::string(tp) + ".");
    }
    set_color(item);
}

namespace {

[[noreturn]] void wrong_getti(std::string_view tp, const char* type)
{
    throw InvalidArgument("color type " + std::string(tp) + " is unknown or not read as " + type +
                          ".");
}

} // namespace

template <> Color Color::getti<Color>(std::string_view tp) const
{
    if (lower(tp) != "color") {
        wrong_getti(tp, "a Color");
    }
    return color();
}

template <> Rgb Color::getti<Rgb>(std::string_view tp) const
{
    if (lower(tp) != "rgb") {
        wrong_getti(tp, "three integers");
    }
    return _rgb;
}

template <> Hsv Color::getti<Hsv>(std::string_view tp) const
{
    if (lower(tp) != "hsv") {
        wrong_getti(tp, "three floats");
    }
    return _hsv;
}

template <> std::string Color::getti<std::string>(std::string_view tp) const
{
    if (lower(tp) != "hec") {
        wrong_getti(tp, "text");
    }
    return _hec;
}

template <> int Color::getti<int>(std::string_view tp) const
{
    const std::string t = lower(tp);
    if (t == "r") {
        return r();
    }
    if (t == "g") {
        return g();
    }
    if (t == "b") {
        return b();
    }
    wrong_getti(tp, "an integer");
}

template <> float Color::getti<float>(std::string_view tp) const
{
    const std::string t = lower(tp);
    if (t == "h") {
        return h();
    }
    if (t == "s") {
        return s();
    }
    if (t == "v") {
        return v();
    }
    wrong_getti(tp, "a float");
}

Color Color::color() const
{
    Color copy(*this);
    copy._overflow = Overflow::Cutoff;
    return copy;
}

void Color::set_rgb(const Triple& rgb)
{
    _rgb = fmt_rgb(rgb);
    _hsv = hsv_of_rgb8(_rgb[0], _rgb[1], _rgb[2]);
    _hec = rgb_hex(_rgb);
}

void Color::set_hsv(const Triple& hsv)
{
    _hsv = fmt_hsv(hsv, _overflow);
    rgb_of_hsv_by_sector(_hsv[0], _hsv[1], _hsv[2], _rgb.data());
    _hec = rgb_hex(_rgb);
}

void Color::set_hec(std::string_view hec)
{
    std::string normal = fmt_hec(hec);
    _rgb = hex_rgb(normal);
    _hsv = hsv_of_rgb8(_rgb[0], _rgb[1], _rgb[2]);
    _hec = std::move(normal);
}

void Color::set_r(double value)
{
    set_rgb(with_component(_rgb, 0, value));
}

void Color::set_g(double value)
{
    set_rgb(with_component(_rgb, 1, value));
}

void Color::set_b(double value)
{
    set_rgb(with_component(_rgb, 2, value));
}

void Color::set_h(double value)
{
    set_hsv(with_component(_hsv, 0, value));
}

void Color::set_s(double value)
{
    set_hsv(with_component(_hsv, 1, value));
}

void Color::set_v(double value)
{
    set_hsv(with_component(_hsv, 2, value));
}

void Color::set_color(const Color& color)
{
    set_color(FakeColor(color));
}

void Color::set_color(const FakeColor& color)
{
    // Each form through its own normaliser, no conversion between forms; all three are computed
    // before any is stored, so a failure leaves this color as it was.
    Rgb rgb = fmt_rgb(color.rgb());
    Hsv hsv = fmt_hsv(color.hsv(), Overflow::Cutoff);
    std::string hec = fmt_hec(color.hec());
    _rgb = rgb;
    _hsv = hsv;
    _hec = std::move(hec);
}

Color::Overflow Color::parse_overflow(std::string_view mode)
{
    const std::string m = lower(mode);
    if (m == "cutoff") {
        return Overflow::Cutoff;
    }
    if (m == "return") {
        return Overflow::Return;
    }
    if (m == "repeat") {
        return Overflow::Repeat;
    }
    throw InvalidArgument("expect overflow mode in cutoff, return or repeat: " + std::string(mode) +
                          ".");
}

void Color::set_overflow(std::string_view mode)
{
    _overflow = parse_overflow(mode);
}

std::string Color::get_overflow() const
{
    switch (_overflow) {
    case Overflow::Return:
        return "return";
    case Overflow::Repeat:
        return "repeat";
    case Overflow::Cutoff:
        break;
    }
    return "cutoff";
}

nlohmann::ordered_json Color::export_json() const
{
    return FakeColor(*this).export_json();
}

std::string Color::str() const
{
    return "Color(hec " + _hec + ")";
}

std::ostream& operator<<(std::ostream& out, const Color& color)
{
    return out << color.str();
}

double Color::ref_h(double hue) const
{
    const double h = _hsv[0];
    const double x = reduce_hue(hue);
    if (h < 180.0) {
        return x < h + 180.0 ? x - h : x - h - 360.0;
    }
    return x < h - 180.0 ? x - h + 360.0 : x - h;
}

std::vector<double> Color::ref_h_array(const std::vector<double>& hues) const
{
    std::vector<double> out(hues.size());
    std::transform(hues.begin(), hues.end(), out.begin(), [this](double x) { return ref_h(x); });
    return out;
}

Array3<double> Color::ref_h_array(const Array3<double>& hues) const
{
    hues.check_shape();
    Array3<double> out(hues.height, hues.width);
    std::transform(hues.data.begin(), hues.data.end(), out.data.begin(),
                   [this](double x) { return ref_h(x); });
    return out;
}

// ---------------------------------------------------------------------------------------------
// Normalisers

Rgb Color::fmt_rgb(const Triple& rgb)
{
    if (!finite3(rgb)) {
        throw InvalidArgument(
            "expect rgb color in length 3 and int: " + numbers_text(rgb.v.data(), 3) + ".");
    }
    return {to_channel(rgb[0]), to_channel(rgb[1]), to_channel(rgb[2])};
}

Hsv Color::fmt_hsv(const Triple& hsv, std::string_view overflow)
{
    return fmt_hsv(hsv, parse_overflow(overflow));
}

Hsv Color::fmt_hsv(const Triple& hsv, Overflow overflow)
{
    if (!finite3(hsv)) {
        throw InvalidArgument(
            "expect hsv color in length 3 and float: " + numbers_text(hsv.v.data(), 3) + ".");
    }
    return normalise_hsv(hsv[0], hsv[1], hsv[2], overflow);
}

std::string Color::fmt_hec(std::string_view text)
{
    std::string hec;
    for (char raw : text) {
        const char c = upper(raw);
        if (!is_hex_digit(c) || hec.size() > 6) {
            break;
        }
        hec += c;
    }
    if (hec.size() != 6) {
        throw InvalidArgument("expect hec color in hex type and length 6: " + std::string(text) +
                              ".");
    }
    return hec;
}

Lab Color::fmt_lab(const Triple& lab)
{
    if (!finite3(lab)) {
        throw InvalidArgument(
            "expect lab color in length 3 and float: " + numbers_text(lab.v.data(), 3) + ".");
    }
    return {static_cast<float>(std::clamp(lab[0], 0.0, 100.0)),
            static_cast<float>(std::clamp(lab[1], -128.0, 128.0)),
            static_cast<float>(std::clamp(lab[2], -128.0, 128.0))};
}

Cmyk Color::fmt_cmyk(const std::array<double, 4>& cmyk)
{
    Cmyk out{};
    for (int i = 0; i < 4; ++i) {
        if (!std::isfinite(cmyk[i])) {
            throw InvalidArgument(
                "expect cmyk color in length 4 and float: " + numbers_text(cmyk.data(), 4) + ".");
        }
        out[i] = static_cast<float>(clamp01(cmyk[i]));
    }
    return out;
}

namespace {

// Three numbers from a JSON value, or no value when it has another shape.
std::optional<Triple> json_triple(const nlohmann::ordered_json& value)
{
    if (!value.is_array() || value.size() != 3) {
        return std::nullopt;
    }
    Triple t;
    for (int i = 0; i < 3; ++i) {
        if (!value[i].is_number()) {
            return std::nullopt;
        }
        t[i] = value[i].get<double>();
    }
    return t;
}

} // namespace

Rgb Color::fmt_rgb_json(const nlohmann::ordered_json& rgb)
{
    const auto t = json_triple(rgb);
    if (!t) {
        throw InvalidArgument("expect rgb color in length 3 and int: " + write_json(rgb, -1) + ".");
    }
    return fmt_rgb(*t);
}

Hsv Color::fmt_hsv_json(const nlohmann::ordered_json& hsv, std::string_view overflow)
{
    const auto t = json_triple(hsv);
    if (!t) {
        throw InvalidArgument("expect hsv color in length 3 and float: " + write_json(hsv, -1) +
                              ".");
    }
    return fmt_hsv(*t, overflow);
}

std::string Color::fmt_hec_json(const nlohmann::ordered_json& hec)
{
    if (!hec.is_string()) {
        throw InvalidArgument("expect hec color in hex type and length 6: " + write_json(hec, -1) +
                              ".");
    }
    return fmt_hec(hec.get<std::string>());
}

RgbArray Color::fmt_rgb_array(const Array3<double>& img)
{
    return fmt_rgb_array_of(img);
}

RgbArray Color::fmt_rgb_array(const Array3<float>& img)
{
    return fmt_rgb_array_of(img);
}

HsvArray Color::fmt_hsv_array(const Array3<float>& img)
{
    return fmt_hsv_array_of(img);
}

HsvArray Color::fmt_hsv_array(const Array3<double>& img)
{
    return fmt_hsv_array_of(img);
}

// ---------------------------------------------------------------------------------------------
// Conversions

Hsv Color::rgb2hsv(const Triple& rgb)
{
    const double r = rgb[0], g = rgb[1], b = rgb[2];
    // Whole numbers in 0..255 (every stored Rgb) are their own channels.
    if ((r >= 0.0) & (r <= 255.0) & (g >= 0.0) & (g <= 255.0) & (b >= 0.0) & (b <= 255.0)) {
        const int ri = int(r), gi = int(g), bi = int(b);
        if ((ri == r) & (gi == g) & (bi == b)) {
            return hsv_of_rgb8_pixel(rgb_hsv_tables(), ri, gi, bi);
        }
    }
    const Rgb c = fmt_rgb(rgb);
    return hsv_of_rgb8(c[0], c[1], c[2]);
}

Rgb Color::hsv2rgb(const Triple& hsv)
{
    const double h = hsv[0], s = hsv[1], v = hsv[2];
    const Hsv normal =
        (h >= 0.0) & (h < 360.0) & (s >= 0.0) & (s <= 1.0) & (v >= 0.0) & (v <= 1.0)
            ? normalise_hsv_in_range(h, s, v)
            : normalise_hsv_any(hsv);
    const std::uint32_t rgb = rgb_of_hsv_by_sector_packed(normal[0], normal[1], normal[2]);
    return {static_cast<std::uint8_t>(rgb), static_cast<std::uint8_t>(rgb >> 8),
            static_cast<std::uint8_t>(rgb >> 16)};
}

HsvArray Color::rgb2hsv_array(const RgbArray& img)
{
    HsvArray out;
    rgb2hsv_array(img, out);
    return out;
}

void Color::rgb2hsv_array(const RgbArray& img, HsvArray& out)
{
    img.check_shape();
    out.reshape(img.height, img.width);
    const RgbHsvTables& tables = rgb_hsv_tables();
    const std::uint8_t* in = img.data.data();
    float* dst = out.data.data();
    run_split(img.pixel_count(), [&](std::size_t begin, std::size_t end) {
#ifdef PALLISTO_HSV_VECTOR
        if (use_avx2()) {
            hsv_of_rgb8_pixels_avx2(tables, in + 3 * begin, dst + 3 * begin, end - begin);
            return;
        }
#endif
        hsv_of_rgb8_pixels(tables, in + 3 * begin, dst + 3 * begin, end - begin);
    });
}

void Color::hsv2rgb_array(const HsvArray& img, RgbArray& out)
{
    hsv2rgb_array_into(img, out);
}

void Color::hsv2rgb_array(const Array3<double>& img, RgbArray& out)
{
    hsv2rgb_array_into(img, out);
}

bool Color::hsv2rgb_pixels(const float* in, std::uint8_t* out, std::size_t count)
{
    return rgb_of_hsv_pixels(in, out, count);
}

void Color::rgb2hsv_pixels(const std::uint8_t* in, float* out, std::size_t count)
{
    const RgbHsvTables& tables = rgb_hsv_tables();
#ifdef PALLISTO_HSV_VECTOR
    if (use_avx2()) {
        hsv_of_rgb8_pixels_avx2(tables, in, out, count);
        return;
    }
#endif
    hsv_of_rgb8_pixels(tables, in, out, count);
}

void Color::set_array_code(ArrayCode code)
{
    portable_array_code = code == ArrayCode::Portable;
}

bool Color::vector_array_code()
{
    return use_avx2();
}

HsvArray Color::rgb2hsv_array(const Array3<double>& img)
{
    return rgb2hsv_array(fmt_rgb_array(img));
}

RgbArray Color::hsv2rgb_array(const HsvArray& img)
{
    return hsv2rgb_array_of(img);
}

RgbArray Color::hsv2rgb_array(const Array3<double>& img)
{
    return hsv2rgb_array_of(img);
}

std::string Color::rgb2hec(const Triple& rgb)
{
    return rgb_hex(fmt_rgb(rgb));
}

void Color::write_hec(const Rgb& rgb, char* out)
{
    static const char digits[] = "0123456789ABCDEF";
    for (int i = 0; i < 3; ++i) {
        out[2 * i] = digits[rgb[i] >> 4];
        out[2 * i + 1] = digits[rgb[i] & 15];
    }
}

Rgb Color::hec2rgb(std::string_view hec)
{
    return hex_rgb(fmt_hec(hec));
}

std::string Color::hsv2hec(const Triple& hsv)
{
    return rgb_hex(hsv2rgb(hsv));
}

Hsv Color::hec2hsv(std::string_view hec)
{
    return rgb2hsv(hec2rgb(hec));
}

Lab Color::rgb2lab(const Triple& rgb, const std::array<double, 3>& white_ref)
{
    const Rgb c = fmt_rgb(rgb);
    double linear[3];
    for (int i = 0; i < 3; ++i) {
        const double u = c[i] / 255.0;
        linear[i] = (u > 0.04045 ? std::pow((u + 0.055) / 1.055, 2.4) : u / 12.92) * 100.0;
    }
    const double x = 0.412453 * linear[0] + 0.357580 * linear[1] + 0.180423 * linear[2];
    const double y = 0.212671 * linear[0] + 0.715160 * linear[1] + 0.072169 * linear[2];
    const double z = 0.019334 * linear[0] + 0.119193 * linear[1] + 0.950227 * linear[2];
    const double fx = lab_f(x / white_ref[0]);
    const double fy = lab_f(y / white_ref[1]);
    const double fz = lab_f(z / white_ref[2]);
    return fmt_lab({116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)});
}

Rgb Color::lab2rgb(const Triple& lab, const std::array<double, 3>& white_ref)
{
    const Lab c = fmt_lab(lab);
    const double fy = (double(c[0]) + 16.0) / 116.0;
    const double fx = double(c[1]) / 500.0 + fy;
    const double fz = fy - double(c[2]) / 200.0;
    const double x = lab_f_inverse(fx) * white_ref[0] / 100.0;
    const double y = lab_f_inverse(fy) * white_ref[1] / 100.0;
    const double z = lab_f_inverse(fz) * white_ref[2] / 100.0;
    const double linear[3] = {
        3.24048134 * x - 1.53715152 * y - 0.49853633 * z,
        -0.96925495 * x + 1.87599 * y + 0.04155593 * z,
        0.05564664 * x - 0.20404134 * y + 1.05731107 * z,
    };
    double out[3];
    for (int i = 0; i < 3; ++i) {
        const double l = linear[i];
        out[i] = (l > 0.0031308 ? 1.055 * std::pow(l, 1.0 / 2.4) - 0.055 : 12.92 * l) * 255.0;
    }
    return fmt_rgb({out[0], out[1], out[2]});
}

Cmyk Color::rgb2cmyk(const Triple& rgb)
{
    const Rgb c = fmt_rgb(rgb);
    const double cyan = 1.0 - c[0] / 255.0;
    const double magenta = 1.0 - c[1] / 255.0;
    const double yellow = 1.0 - c[2] / 255.0;
    const double k = std::min(cyan, std::min(magenta, yellow));
    if (k == 1.0) {
        return fmt_cmyk({0.0, 0.0, 0.0, 1.0});
    }
    return fmt_cmyk(
        {(cyan - k) / (1.0 - k), (magenta - k) / (1.0 - k), (yellow - k) / (1.0 - k), k});
}

Rgb Color::cmyk2rgb(const std::array<double, 4>& cmyk)
{
    const Cmyk c = fmt_cmyk(cmyk);
    const double k = c[3];
    const double cyan = c[0] * (1.0 - k) + k;
    const double magenta = c[1] * (1.0 - k) + k;
    const double yellow = c[2] * (1.0 - k) + k;
    return fmt_rgb({(1.0 - cyan) * 255.0, (1.0 - magenta) * 255.0, (1.0 - yellow) * 255.0});
}

double Color::sys_rgb2ryb(double hue)
{
    const double h = reduce_hue(hue);
    if (h < 60.0) {
        return h / 60.0 * 120.0;
    }
    if (h < 240.0) {
        return (h - 60.0) / 180.0 * 120.0 + 120.0;
    }
    return h;
}

double Color::sys_ryb2rgb(double hue)
{
    const double h = reduce_hue(hue);
    if (h < 120.0) {
        return h / 120.0 * 60.0;
    }
    if (h < 240.0) {
        return (h - 120.0) / 120.0 * 180.0 + 60.0;
    }
    return h;
}

// ---------------------------------------------------------------------------------------------
// Text

std::optional<Color> Color::stri2color(std::string_view text)
{
    const auto hex_runs = runs_of(text, [](char c) { return is_hex_digit(c) || c == '.'; });
    try {
        if (hex_runs.size() >= 3) {
            const auto numbers =
                runs_of(text, [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
            if (numbers.size() < 3) {
                return std::nullopt;
            }
            Triple values;
            bool dotted = false;
            for (int i = 0; i < 3; ++i) {
                const auto value = read_number(numbers[i]);
                if (!value) {
                    return std::nullopt;
                }
                values[i] = *value;
                dotted = dotted || numbers[i].find('.') != std::string::npos;
            }
            const bool hsv = values[0] > 255.0 || (!(values[1] > 1.0 || values[2] > 1.0) && dotted);
            return Color(values, hsv ? "hsv" : "rgb", "cutoff");
        }
        if (!hex_runs.empty() && hex_runs[0].size() >= 6) {
            return Color(hex_runs[0], "hec", "cutoff");
        }
    } catch (const InvalidArgument&) {
        // Text without a readable color gives no color.
    }
    return std::nullopt;
}

std::vector<std::string> Color::findall_hec_lst(std::string_view text)
{
    std::vector<std::string> codes;
    for (auto& run : runs_of(text, is_hex_digit)) {
        if (run.size() >= 6) {
            run.resize(6);
            codes.push_back(std::move(run));
        }
    }
    return codes;
}

std::pair<int, int> Color::sign(const Triple& hsv)
{
    const Hsv c = fmt_hsv(hsv, Overflow::Cutoff);
    const double h = c[0], s = c[1], v = c[2]; // the stored floats, widened
    if (v < 0.08) {
        return {0, 0};
    }
    if (v > 0.95 && s < 0.05) {
        return {1, 1};
    }
    int hue_class = 2; // red, also for [340, 360)
    if (h < 20.0) {
        hue_class = 2;
    } else if (h < 40.0) {
        hue_class = 8;
    } else if (h < 70.0) {
        hue_class = 3;
    } else if (h < 160.0) {
        hue_class = 4;
    } else if (h < 190.0) {
        hue_class = 5;
    } else if (h < 250.0) {
        hue_class = 6;
    } else if (h < 310.0) {
        hue_class = 7;
    } else if (h < 340.0) {
        hue_class = 9;
    }
    int shade_class;
    if (v < 0.25) {
        shade_class = 2;
    } else if (v < 0.5) {
        shade_class = s < 0.25 ? 4 : (s < 0.75 ? 3 : 8);
    } else if (v < 0.75) {
        shade_class = s < 0.5 ? 4 : 8;
    } else {
        shade_class = s < 0.25 ? 5 : (s < 0.5 ? 6 : (s < 0.75 ? 7 : 9));
    }
    return {shade_class, hue_class};
}
