/*
 * Picks five characteristic colors of an image and a pixel for each. Sampled pixels, or all
 * pixels, set bits in a set of colors quantized to even components, which yields the distinct
 * colors in R, G, B order. Near-black and near-white colors may be dropped, and the rest are
 * turned into HSV and filtered by the extraction type. The hue range, less its top twelfth, is
 * spanned by five windows, and the middle color of each window is turned back to RGB. locate then
 * draws a pixel within 2 of each target. The uniform source is read in a fixed order: row then
 * column for each sample, then one draw for each target that has matches.
 */
#include "pacore/image/image_act.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "pacore/color/color.h"
#include "pacore/error.h"
#include "pacore/parallel.h"

namespace {

// Quantized colors keep only even components, so 7 bits each index them: a 2^21-bit set whose
// ascending order is the order by R, then G, then B.
inline std::uint32_t color_key(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    // Odd components lose their low bit: (4, 2, 255) gives (2 << 14) | (1 << 7) | 127 = 33023,
    // which key_color turns back into (4, 2, 254).
    return (std::uint32_t(r >> 1) << 14) | (std::uint32_t(g >> 1) << 7) | std::uint32_t(b >> 1);
}

inline Rgb key_color(std::uint32_t key)
{
    return {static_cast<std::uint8_t>((key >> 14) << 1),
            static_cast<std::uint8_t>(((key >> 7) & 127) << 1),
            static_cast<std::uint8_t>((key & 127) << 1)};
}

// A uniform draw mapped to an index below count; a source returning 1 or more is held inside.
inline std::size_t draw_index(const UniformSource& uniform, std::size_t count)
{
    const double u = uniform();
    // Negative draws count as 0. With count 10, u = 0.37 gives index 3.
    const double x = std::trunc((u >= 0.0 ? u : 0.0) * double(count));
    // A draw of 1.0 would give count, so it is held at count - 1.
    return x >= double(count) ? count - 1 : static_cast<std::size_t>(x);
}

// Steps 1-3: the distinct quantized colors of the sample, ascending by R, G, B.
std::vector<Rgb> distinct_colors(const RgbArray& image, long long samples,
                                 const UniformSource& uniform)
{
    // 2^15 words of 64 bits cover all 2^21 keys; a repeated color sets the same bit, so each color
    // is listed once.
    std::vector<std::uint64_t> seen(std::size_t(1) << 15); // 2^21 bits
    auto mark = [&](const std::uint8_t* p) {
        const std::uint32_t key = color_key(p[0], p[1], p[2]);
        seen[key >> 6] |= std::uint64_t(1) << (key & 63);
    };
    const std::size_t pixels = image.pixel_count();
    // Sampling is used only when it draws fewer times than there are pixels; otherwise every pixel
    // is read once.
    if (samples > 0 && pixels > static_cast<std::size_t>(samples)) {
        for (long long i = 0; i < samples; ++i) {
            const std::size_t row = draw_index(uniform, std::size_t(image.height));
            const std::size_t col = draw_index(uniform, std::size_t(image.width));
            mark(image.data.data() + (row * image.width + col) * 3);
        }
    } else {
        const std::uint8_t* p = image.data.data();
        for (std::size_t i = 0; i < pixels; ++i, p += 3) {
            mark(p);
        }
    }
    std::vector<Rgb> colors;
    // Words and bits are read in ascending order, so the colors come out sorted by R, then G, then
    // B; bits &= bits - 1 clears the lowest set bit.
    for (std::size_t word = 0; word < seen.size(); ++word) {
        for (std::uint64_t bits = seen[word]; bits; bits &= bits - 1) {
            const int bit = __builtin_ctzll(bits);
            colors.push_back(key_color(static_cast<std::uint32_t>(word * 64 + bit)));
        }
    }
    return colors;
}

// Step 4: near-black and near-white colors go when more than 240 colors remain without them.
void drop_extremes(std::vector<Rgb>& colors)
{
    if (colors.size() <= 240) {
        return;
    }
    std::vector<Rgb> kept;
    kept.reserve(colors.size());
    for (const Rgb& c : colors) {
        // The bounds are strict: a component of 24 counts as black and one of 25 does not.
        const bool black = c[0] < 25 && c[1] < 25 && c[2] < 25;
        const bool white = c[0] > 225 && c[1] > 225 && c[2] > 225;
        if (!black && !white) {
            kept.push_back(c);
        }
    }
    // If fewer than 241 colors would remain, the full list stays, extremes included.
    if (kept.size() > 240) {
        colors.swap(kept);
    }
}

// Step 6: the colors that the type selects at the first strictness that keeps more than 120.
std::vector<Hsv> select_by_type(const std::vector<Hsv>& hsv, int type)
{
    // hsv is never empty here: at least one pixel is marked, and the earlier steps either keep the
    // list or keep more than 240 colors.
    float s_min = hsv[0][1], s_max = s_min, v_min = hsv[0][2], v_max = v_min;
    for (const Hsv& c : hsv) {
        s_min = std::min(s_min, c[1]);
        s_max = std::max(s_max, c[1]);
        v_min = std::min(v_min, c[2]);
        v_max = std::max(v_max, c[2]);
    }
    const double ds = double(s_max) - s_min, dv = double(v_max) - v_min;
    const double k = (type >= 0 && type <= 2) ? 0.5 : 1.0;
    // Types 0 and 3 select bright colors, 1 and 4 light ones, and 5 or any other value dark ones.
    // Only types 0..2 halve the trimming through k.
    const int kind = (type >= 0 && type <= 4) ? type % 3 : 2; // 0 bright, 1 light, 2 dark
    static const double steps[] = {0.5, 0.45, 0.4, 0.35, 0.3, 0.25, 0.2, 0.15, 0.1, 0.05, 0.0};
    std::vector<Hsv> selected;
    for (double e : steps) {
        const double s_low = s_min + ds * e * k;
        const double s_high = s_max - ds * e * k;
        // Value gets an extra 0.1 of trimming: with v from 0 to 1, k = 1 and e = 0.5, v_low is
        // 0.6. At e = 0, value is still trimmed by 0.1 * k.
        const double v_low = v_min + dv * (e + 0.1) * k;
        const double v_high = v_max - dv * (e + 0.1) * k;
        selected.clear();
        for (const Hsv& c : hsv) {
            const double s = c[1], v = c[2];
            bool keep;
            if (kind == 0) {
                keep = s > s_low && v > v_low;
            } else if (kind == 1) {
                keep = s < s_high && v > v_low;
            } else {
                keep = v < v_high;
            }
            if (keep) {
                selected.push_back(c);
            }
        }
        if (selected.size() > 120) {
            return selected;
        }
    }
    // No strictness kept more than 120 colors, so every color goes on.
    return hsv;
}

// Step 8: the color in the middle of hue window i.
Hsv color_of_window(const std::vector<Hsv>& hsv, double h_lo, double span, int i)
{
    // Window centers run from h_lo to h_hi in quarters: with h_lo 0 and span 240 they are 0, 60,
    // 120, 180 and 240, with sigma 48.
    const double mu = h_lo + span * i / 4.0;
    const double sigma = span / 5.0;
    static const double steps[] = {-0.5,  -0.4, -0.3, -0.25, -0.2, -0.15, -0.1,
                                   -0.05, 0.0,  0.05, 0.1,   0.15, 0.2,   0.25,
                                   0.3,   0.4,  0.5,  0.6,   0.8,  1.0,   2.0};
    std::vector<const Hsv*> selected;
    for (double e : steps) {
        // The half-width is sigma * (1 + e) plus 0.001: it is 24 at e = -0.5 and 144 at e = 2.
        const double lo = mu - sigma - e * sigma - 0.001;
        const double hi = mu + sigma + e * sigma + 0.001;
        selected.clear();
        for (const Hsv& c : hsv) {
            if (lo < c[0] && c[0] < hi) {
                selected.push_back(&c);
            }
        }
        // The first width that holds at least two colors is used; otherwise the widest one is
        // kept, even with one color.
        if (selected.size() > 1) {
            break;
        }
    }
    if (selected.empty()) { // cannot happen for a window that spans the hues; kept safe
        return hsv[hsv.size() / 2];
    }
    // The selection keeps the list order (R, G, B), so this is the middle of that order, not the
    // middle hue.
    return *selected[selected.size() / 2];
}

// Step 9: one pixel within 2 of each target in every component, drawn uniformly among them in
// row-major order. Pixels are matched through per-channel bit masks of the five targets, counted
// per block of rows on two threads, so that the draw then reads a single block.
ExtractedLocations locate(const RgbArray& image, const std::array<Rgb, 5>& targets,
                          const UniformSource& uniform)
{
    std::uint8_t masks[3][256] = {};
    for (int t = 0; t < 5; ++t) {
        for (int c = 0; c < 3; ++c) {
            const int center = targets[t][c];
            // Bit t of masks[c][v] is set when v is within 2 of component c of target t, clipped
            // to 0..255; a center of 1 marks 0..3.
            for (int v = std::max(0, center - 2); v <= std::min(255, center + 2); ++v) {
                masks[c][v] |= std::uint8_t(1u << t);
            }
        }
    }
    const int h = image.height, w = image.width;
    constexpr int block_rows = 16;
    // Blocks are 16 rows each, and the last block may be shorter.
    const int blocks = (h + block_rows - 1) / block_rows;
    std::vector<std::array<std::uint32_t, 5>> counts(static_cast<std::size_t>(blocks));
    run_split(
        static_cast<std::size_t>(blocks),
        [&](std::size_t begin, std::size_t end) {
            for (std::size_t b = begin; b < end; ++b) {
                std::array<std::uint32_t, 5> n{};
                const int y_end = std::min(h, int(b + 1) * block_rows);
                const std::uint8_t* p = image.data.data() + b * block_rows * std::size_t(w) * 3;
                const std::uint8_t* stop = image.data.data() + std::size_t(y_end) * w * 3;
                for (; p < stop; p += 3) {
                    const unsigned m = masks[0][p[0]] & masks[1][p[1]] & masks[2][p[2]];
                    if (m) {
                        for (int t = 0; t < 5; ++t) {
                            n[t] += (m >> t) & 1u;
                        }
                    }
                }
                // Each block writes only its own slot of counts, so the threads share no counter.
                counts[b] = n;
            }
        },
        64);
    ExtractedLocations result;
    for (int t = 0; t < 5; ++t) {
        std::size_t total = 0;
        for (const auto& n : counts) {
            total += n[t];
        }
        if (total == 0) { // the target is a color of the image, so this cannot happen; kept safe
            result[t] = QPointF(0.0, 0.0);
            continue;
        }
        // One draw for each target, in target order, after all the sampling draws.
        std::size_t index = draw_index(uniform, total);
        std::size_t b = 0;
        // index is below the total, so the block that holds the index-th match is found before
        // counts runs out.
        while (index >= counts[b][t]) {
            index -= counts[b][t];
            ++b;
        }
        const std::size_t first = b * block_rows * std::size_t(w);
        const std::uint8_t* p = image.data.data() + first * 3;
        // The scan has no end bound because the chosen block holds at least index + 1 matches for
        // t.
        for (std::size_t pixel = first;; ++pixel, p += 3) {
            if ((masks[0][p[0]] & masks[1][p[1]] & masks[2][p[2]]) >> t & 1u) {
                if (index == 0) {
                    const double col = double(pixel % w), row = double(pixel / w);
                    // A single column or a single row gives a fraction of 0.
                    result[t] = QPointF(w > 1 ? col / (w - 1) : 0.0, h > 1 ? row / (h - 1) : 0.0);
                    break;
                }
                --index;
            }
        }
    }
    return result;
}

} // namespace

ExtractedLocations extract_image(const RgbArray& image, long long samples, int type,
                                 const UniformSource& uniform)
{
    // The shape is checked before the empty test.
    image.check_shape();
    if (image.empty()) {
        throw InvalidArgument("there is no image to extract colors from.");
    }
    std::vector<Rgb> colors = distinct_colors(image, samples, uniform);
    drop_extremes(colors);

    std::vector<Hsv> hsv(colors.size());
    for (std::size_t i = 0; i < colors.size(); ++i) {
        hsv[i] = Color::rgb2hsv(colors[i]);
    }
    hsv = select_by_type(hsv, type);

    float h_min = hsv[0][0], h_max = h_min;
    for (const Hsv& c : hsv) {
        h_min = std::min(h_min, c[0]);
        h_max = std::max(h_max, c[0]);
    }
    const double h_lo = h_min;
    // The top twelfth of the hue range is dropped: hues from 0 to 360 give h_hi 330 and a span of
    // 330.
    const double h_hi = double(h_max) - (double(h_max) - h_min) * 0.08333333333333333;
    const double span = h_hi - h_lo;

    std::array<Rgb, 5> targets;
    for (int i = 0; i < 5; ++i) {
        // Each window's color goes back to RGB and becomes a target that locate matches within 2
        // per component.
        targets[i] = Color::hsv2rgb(color_of_window(hsv, h_lo, span, i));
    }
    return locate(image, targets, uniform);
}
