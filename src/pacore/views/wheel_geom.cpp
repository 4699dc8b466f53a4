/*
 * Geometry of the color wheel view. It places the wheel and its two side bars for a widget size,
 * and turns a hue and a radial component into a point and back. It also rewrites assistant records
 * when their points are dragged on the wheel or a bar. WheelSpace chooses plain HSV, whose hue
 * angle may go through the RYB mapping, or OKHSV, where positions and drags convert to OKHSV and
 * back. The OKHSV disc image comes from a lookup table built once per radial mode and shared by
 * all calls.
 */
#include "pacore/views/wheel_geom.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "pacore/color/okhsv.h"
#include "pacore/parallel.h"
#include "pacore/color/numbers.h"

namespace {


double component(const Hsv& hsv, int index)
{
    return double(hsv[std::size_t(index)]);
}

double& component(AssistRecord& record, int index)
{
    // Index 0 is h and 1 is s; any other index gives v.
    return index == 0 ? record.h : index == 1 ? record.s : record.v;
}

Box bar_box(double cx, double cy, double width, double height)
{
    return {cx - width / 2.0, cy - height / 2.0, width, height};
}

} // namespace

WheelGeometry wheel_geometry(int width, int height, double wheel_ratio, double volum_ratio,
                             double s_tag_radius, double v_tag_radius)
{
    const double w = width;
    const double h = height;
    const double m = std::min(w, h);
    WheelGeometry g;
    g.center = {std::trunc(w / 2.0), std::trunc(h / 2.0)};
    g.radius = std::trunc(m * wheel_ratio / 2.0);
    g.pt_radius = std::trunc(m * s_tag_radius / 2.0);
    // The assistant point's radius is two thirds of the tag radius, e.g. 12 for a tag radius of
    // 18.
    g.assit_radius = g.pt_radius * 2.0 / 3.0;
    g.marker_radius = m * v_tag_radius / 2.0;
    double bar_width = std::trunc(w * (1.0 - wheel_ratio) / 2.0 * volum_ratio);
    // The bar takes a share of the width left beside the wheel, but never more than three marker
    // radii.
    bar_width = std::min(bar_width, std::trunc(3.0 * g.marker_radius));
    const double bar_height = h * volum_ratio;
    // side is half the gap on each side of the wheel, so each bar is centered in its gap. For 400
    // by 300 with wheel_ratio 0.8: radius 120, gaps of 80, bars at x 40 and 360.
    const double side = (w - 2.0 * g.radius) / 4.0;
    g.left_bar = bar_box(std::trunc(side), std::trunc(h / 2.0), bar_width, bar_height);
    g.right_bar = bar_box(std::trunc(w - side), std::trunc(h / 2.0), bar_width, bar_height);
    return g;
}

double hue_to_angle(double rgb_hue, WheelSpace space)
{
    return space.ryb ? Color::sys_rgb2ryb(rgb_hue) : reduce_degrees(rgb_hue);
}

double angle_to_hue(double angle, WheelSpace space)
{
    return space.ryb ? Color::sys_ryb2rgb(angle) : reduce_degrees(angle);
}

double screen_angle(Point center, Point p)
{
    const double dx = p.x - center.x;
    const double dy = p.y - center.y;
    if (dx == 0.0 && dy == 0.0)
        return 0.0;
    // Screen y points down, so the angle grows clockwise on screen. The center itself gives 0.
    return reduce_degrees(std::atan2(dy, dx) * 180.0 / kPi);
}

Point polar_point(Point center, double distance, double angle)
{
    const double rad = angle * kPi / 180.0;
    return {center.x + distance * std::cos(rad), center.y + distance * std::sin(rad)};
}

namespace {

Point placed(const WheelGeometry& geom, double radial, double angle)
{
    // Both the distance and the coordinates are truncated, so points land on whole pixels.
    const Point p = polar_point(geom.center, std::trunc(radial * geom.radius), angle);
    return {std::trunc(p.x), std::trunc(p.y)};
}

} // namespace

std::array<double, 3> shown_components(WheelSpace space, const Hsv& hsv)
{
    if (space.okhsv)
        return hsv_to_okhsv(Triple(hsv));
    return {double(hsv[0]), double(hsv[1]), double(hsv[2])};
}

namespace {

// The HSV of an assistant record of a color, not folded (S and V clamped on the way to OKHSV).
Triple assit_hsv(const Hsv& color_hsv, const AssistRecord& r)
{
    if (r.relativity)
        return Triple(color_hsv[0] + r.h, color_hsv[1] + r.s, color_hsv[2] + r.v);
    return Triple(r.h, r.s, r.v);
}

double wrap_offset(double d)
{
    // Brings an offset into about [-180, 180]: 330 becomes -30, and -200 becomes 160.
    return d - 360.0 * std::round(d / 360.0);
}

// The record that puts the assistant point at HSV hsv: offsets from the color, or its own values.
AssistRecord record_at(const AssistRecord& record, const Hsv& color_hsv, const Triple& hsv)
{
    AssistRecord r = record;
    if (record.relativity) {
        r.h = wrap_offset(hsv[0] - color_hsv[0]);
        r.s = hsv[1] - color_hsv[1];
        r.v = hsv[2] - color_hsv[2];
    } else {
        r.h = hsv[0];
        r.s = hsv[1];
        r.v = hsv[2];
    }
    return r;
}

Triple okhsv_set(const Triple& hsv, int i, double x, int j = -1, double y = 0.0)
{
    Okhsv ok = hsv_to_okhsv(hsv);
    // Component i takes x unclamped, and j takes y clamped to [0, 1]. A j of -1 sets nothing more.
    ok[std::size_t(i)] = x;
    if (j >= 0)
        ok[std::size_t(j)] = std::clamp(y, 0.0, 1.0);
    return okhsv_to_hsv(ok);
}

} // namespace

Point color_position(const WheelGeometry& geom, WheelSpace space, const Hsv& hsv)
{
    if (space.okhsv) {
        const Okhsv ok = hsv_to_okhsv(Triple(hsv));
        // In OKHSV, the OKHSV hue is the angle directly, without the RYB mapping.
        return placed(geom, ok[std::size_t(space.radial_index())], ok[0]);
    }
    return placed(geom, component(hsv, space.radial_index()), hue_to_angle(hsv[0], space));
}

Point assit_position(const WheelGeometry& geom, WheelSpace space, const Hsv& color_hsv,
                     const AssistRecord& record)
{
    const int ri = space.radial_index();
    if (space.okhsv) {
        const Okhsv ok = hsv_to_okhsv(assit_hsv(color_hsv, record));
        return placed(geom, ok[std::size_t(ri)], ok[0]);
    }
    AssistRecord r = record;
    // A relative record's radial is the color's component plus the offset, and its hue is the
    // color's hue plus the offset, mapped to an angle.
    if (record.relativity)
        return placed(geom, component(color_hsv, ri) + component(r, ri),
                      hue_to_angle(double(color_hsv[0]) + record.h, space));
    return placed(geom, component(r, ri), hue_to_angle(record.h, space));
}

WheelReading read_wheel(const WheelGeometry& geom, WheelSpace space, Point p)
{
    const double dx = p.x - geom.center.x;
    const double dy = p.y - geom.center.y;
    WheelReading reading;
    const double angle = screen_angle(geom.center, p);
    // In OKHSV the screen angle is the hue as it stands. The radial is not clamped, so points
    // outside the wheel read above 1, and a zero radius reads 0.
    reading.hue = space.okhsv ? angle : angle_to_hue(angle, space);
    reading.radial = geom.radius > 0.0 ? std::sqrt(dx * dx + dy * dy) / geom.radius : 0.0;
    return reading;
}

bool inside_circle(Point center, double radius, Point p)
{
    const double dx = p.x - center.x;
    const double dy = p.y - center.y;
    // The test is strict, so a point exactly on the rim counts as outside, as it does on a bar's
    // edges.
    return dx * dx + dy * dy < radius * radius;
}

bool inside_wheel(const WheelGeometry& geom, Point p)
{
    return inside_circle(geom.center, geom.radius, p);
}

bool inside_bar(const Box& bar, Point p)
{
    return p.x > bar.left && p.x < bar.left + bar.width && p.y > bar.top &&
           p.y < bar.top + bar.height;
}

double read_bar(const Box& bar, double y)
{
    // t is not clamped: a y above the bar gives a negative t, and one below it gives more than 1.
    return bar.height > 0.0 ? (y - bar.top) / bar.height : 0.0;
}

Point bar_marker(const Box& bar, double t)
{
    return {bar.left + bar.width / 2.0, std::trunc(bar.top + bar.height * t)};
}

std::vector<int> color_visit_order(int activated_idx)
{
    std::vector<int> order;
    for (int i = 1; i <= 5; ++i)
        order.push_back(((activated_idx + i) % 5 + 5) % 5);
    return order;
}

std::vector<int> assit_visit_order(std::size_t count, int activated_assit_idx)
{
    std::vector<int> order;
    const int n = int(count);
    // An activated index out of range acts as the last one, so the order starts at 0. A count of 0
    // gives an empty order without reaching the modulo.
    const int k = activated_assit_idx >= 0 && activated_assit_idx < n ? activated_assit_idx : n - 1;
    for (int i = 1; i <= n; ++i)
        order.push_back((k + i) % n);
    return order;
}

AssistRecord new_assit_record(double delta_h, double delta_s, double delta_v)
{
    return {0.1, 0.1, delta_h, delta_s, delta_v, true};
}

std::array<double, 3> random_assit_offsets(double u_h, double u_sign, double u_s)
{
    // The hue offset is 15 to 30 degrees for u_h in [0, 1], e.g. 22.5 for 0.5, with its sign set
    // by u_sign. The saturation offset lies in [-0.15, 0.15], and value stays unchanged.
    const double size = 15.0 + 15.0 * u_h;
    return {u_sign < 0.5 ? -size : size, 0.3 * u_s - 0.15, 0.0};
}

std::array<double, 3> insert_offsets_at(const WheelGeometry& geom, WheelSpace space,
                                        const Hsv& color_hsv, Point p)
{
    const WheelReading reading = read_wheel(geom, space, p);
    if (space.okhsv) {
        const Triple hsv =
            okhsv_set(Triple(color_hsv), 0, reading.hue, space.radial_index(), reading.radial);
        // The point is placed in OKHSV and converted back, and the offsets are taken in HSV, with
        // the hue offset wrapped.
        return {wrap_offset(hsv[0] - color_hsv[0]), hsv[1] - color_hsv[1], hsv[2] - color_hsv[2]};
    }
    // In plain HSV, the hue offset is not wrapped, and the component that is not radial keeps a
    // zero offset.
    std::array<double, 3> offsets{reading.hue - double(color_hsv[0]), 0.0, 0.0};
    offsets[std::size_t(space.radial_index())] =
        reading.radial - component(color_hsv, space.radial_index());
    return offsets;
}

AssistRecord with_relativity(const AssistRecord& record, const Hsv& color_hsv, bool relativity)
{
    if (record.relativity == relativity)
        return record;
    // Switching to relative subtracts the color's HSV; switching to absolute adds it. An absolute
    // h of 200 on a color of hue 180 becomes a relative 20.
    const double sign = relativity ? -1.0 : 1.0;
    AssistRecord r = record;
    r.h += sign * double(color_hsv[0]);
    r.s += sign * double(color_hsv[1]);
    r.v += sign * double(color_hsv[2]);
    r.relativity = relativity;
    return r;
}

AssistRecord assit_moved_on_wheel(const AssistRecord& record, WheelSpace space,
                                  const Hsv& color_hsv, const WheelReading& reading)
{
    // The record's absolute HSV gets the new OKHSV hue and radial, is converted back, and is then
    // stored again in the record's own mode.
    if (space.okhsv)
        return record_at(record, color_hsv,
                         okhsv_set(assit_hsv(color_hsv, record), 0, reading.hue,
                                   space.radial_index(), reading.radial));
    AssistRecord r = record;
    const int ri = space.radial_index();
    if (record.relativity) {
        r.h = reading.hue - double(color_hsv[0]);
        component(r, ri) = reading.radial - component(color_hsv, ri);
    } else {
        r.h = reading.hue;
        component(r, ri) = reading.radial;
    }
    return r;
}

AssistRecord assit_moved_on_bar(const AssistRecord& record, WheelSpace space,
                                const Hsv& color_hsv, double t)
{
    const int bi = space.bar_index();
    if (space.okhsv) {
        const Triple a = assit_hsv(color_hsv, record);
        return record_at(record, color_hsv,
                         okhsv_set(a, bi, std::clamp(t, 0.0, 1.0)));
    }
    AssistRecord r = record;
    // Unlike the OKHSV branch, t is stored unclamped.
    component(r, bi) = record.relativity ? t - component(color_hsv, bi) : t;
    return r;
}

Triple okhsv_moved_on_wheel(WheelSpace space, const Hsv& base, const WheelReading& reading,
                            std::string_view overflow)
{
    Okhsv ok = hsv_to_okhsv(Triple(base));
    ok[0] = reading.hue;
    ok[std::size_t(space.radial_index())] = reading.radial;
    return hsv_of_okhsv(ok, overflow);
}

Triple okhsv_moved_on_bar(WheelSpace space, const Hsv& base, double t, std::string_view overflow)
{
    return hsv_with_okhsv(Triple(base), space.bar_index(), t, overflow);
}

namespace {

// OKHSV colors of the disc on a polar grid: kHueSteps hues (wrapping) by kRadialSteps + 1 radii,
// sRGB in [0, 255] as floats for the bilinear steps.
constexpr int kHueSteps = 720;
constexpr int kRadialSteps = 64;

struct DiscTable
{
    std::vector<float> rgb; // (hue * (kRadialSteps + 1) + radial) * 3
};

const DiscTable& disc_table(bool radial_value)
{
    // There is one table per radial mode. std::call_once builds each at its first use, and
    // concurrent first callers wait for that build.
    static DiscTable tables[2];
    static std::once_flag made[2];
    const int k = radial_value ? 1 : 0;
    std::call_once(made[k], [k] {
        // Each table has 720 hues by 65 radii. The radial axis is saturation at value 1, or value
        // at saturation 1.
        const std::size_t n = std::size_t(kHueSteps) * (kRadialSteps + 1);
        std::vector<float> okhsv(n * 3);
        for (int h = 0; h < kHueSteps; ++h) {
            for (int r = 0; r <= kRadialSteps; ++r) {
                float* o = &okhsv[(std::size_t(h) * (kRadialSteps + 1) + r) * 3];
                const float radial = float(r) / kRadialSteps;
                o[0] = float(h) * 360.0f / kHueSteps;
                o[1] = k ? 1.0f : radial;
                o[2] = k ? radial : 1.0f;
            }
        }
        std::vector<std::uint8_t> rgb(n * 3);
        // Each range that run_split hands out converts and writes only its own entries, from b to
        // e.
        run_split(n, [&](std::size_t b, std::size_t e) {
            okhsv_to_rgb8_pixels(&okhsv[b * 3], &rgb[b * 3], e - b);
        }, 1024);
        // The table is stored as floats for the bilinear interpolation in okhsv_disc.
        tables[k].rgb.assign(rgb.begin(), rgb.end());
    });
    return tables[k];
}

} // namespace

namespace {

// atan2 in degrees [0, 360), by a minimax polynomial of atan on [0, 1] (error about 1e-5 radians,
// far below a pixel of the disc), several times cheaper than std::atan2.
inline float fast_angle(float y, float x)
{
    const float ax = std::fabs(x), ay = std::fabs(y);
    const float mx = std::max(ax, ay), mn = std::min(ax, ay);
    // The angle is found in the first octant, where q = min / max lies in [0, 1], and then
    // reflected into the right octant, quadrant and half turn.
    const float q = mx > 0.0f ? mn / mx : 0.0f;
    const float q2 = q * q;
    float a = q * (0.99997726f +
                   q2 * (-0.33262347f +
                         q2 * (0.19354346f + q2 * (-0.11643287f + q2 * (0.05265332f + q2 * -0.01172120f)))));
    if (ay > ax)
        a = 1.57079633f - a;
    if (x < 0.0f)
        a = 3.14159265f - a;
    if (y < 0.0f)
        a = 6.28318531f - a;
    return a * (180.0f / 3.14159265f);
}

} // namespace

QImage okhsv_disc(int width, int height, Point center, double radius, bool radial_value)
{
    // A negative size gives an empty image. The transparent fill leaves everything outside the
    // disc clear.
    QImage image(std::max(width, 0), std::max(height, 0), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (radius <= 0.0 || image.isNull())
        return image;
    const DiscTable& table = disc_table(radial_value);
    const float* t = table.rgb.data();
    // Only the disc's bounding box plus one pixel, clipped to the image, is visited.
    const int y0 = std::max(0, int(std::floor(center.y - radius - 1.0)));
    const int y1 = std::min(height - 1, int(std::ceil(center.y + radius + 1.0)));
    const int x0 = std::max(0, int(std::floor(center.x - radius - 1.0)));
    const int x1 = std::min(width - 1, int(std::ceil(center.x + radius + 1.0)));
    const float rad = float(radius);
    // The limit is one pixel beyond the radius, so the rim pixels can get partial coverage.
    const float r2 = (rad + 1.0f) * (rad + 1.0f);
    const float hue_scale = float(kHueSteps) / 360.0f;
    const float radial_scale = float(kRadialSteps) / rad;
    run_split(std::size_t(std::max(0, y1 - y0 + 1)), [&](std::size_t b, std::size_t e) {
        for (int y = y0 + int(b); y < y0 + int(e); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            // Distances are measured from pixel centers.
            const float dy = float(y + 0.5 - center.y);
            for (int x = x0; x <= x1; ++x) {
                const float dx = float(x + 0.5 - center.x);
                const float d2 = dx * dx + dy * dy;
                if (d2 >= r2)
                    continue;
                const float d = std::sqrt(d2);
                const float hf = fast_angle(dy, dx) * hue_scale;
                const float rf = std::min(d * radial_scale, float(kRadialSteps));
                const int hi = std::min(int(hf), kHueSteps - 1);
                // ri is at most kRadialSteps - 1, so ri + 1 stays inside the table; at the rim, fr
                // reaches 1 and the outer entry alone counts.
                const int ri = std::min(int(rf), kRadialSteps - 1);
                const float fh = hf - float(hi), fr = rf - float(ri);
                // The last hue column interpolates with column 0, closing the circle.
                const int hn = hi + 1 == kHueSteps ? 0 : hi + 1;
                const float* a = t + (std::size_t(hi) * (kRadialSteps + 1) + ri) * 3;
                const float* n = t + (std::size_t(hn) * (kRadialSteps + 1) + ri) * 3;
                // Coverage of the rim pixel, for a smooth edge like the painted discs'.
                const float cover = std::clamp(rad - d + 0.5f, 0.0f, 1.0f);
                int c[3];
                for (int i = 0; i < 3; ++i) {
                    // a[i + 3] is the next radius of the same hue, since each entry holds three
                    // floats.
                    const float lo = a[i] + (a[i + 3] - a[i]) * fr;
                    const float up = n[i] + (n[i + 3] - n[i]) * fr;
                    // The color is multiplied by the coverage, as the premultiplied image format
                    // requires.
                    c[i] = int((lo + (up - lo) * fh) * cover + 0.5f);
                }
                line[x] = qRgba(c[0], c[1], c[2], int(cover * 255.0f + 0.5f));
            }
        }
    }, 64);
    return image;
}

double ryb_corrected_offset(double h_old, double h_new, double offset)
{
    // The offset is measured on the RYB wheel. The RYB span from h_old to h_old + offset is added
    // to h_new's RYB angle, converted back to an RGB hue, and h_new is subtracted.
    const double corrected =
        Color::sys_ryb2rgb(Color::sys_rgb2ryb(h_new) + Color::sys_rgb2ryb(h_old + offset) -
                           Color::sys_rgb2ryb(h_old)) -
        h_new;
    // The hue mappings reduce to [0, 360); keep the stored offset within half a turn of the old
    // one, so that -30 does not come back as 330.
    return corrected + 360.0 * std::round((offset - corrected) / 360.0);
}
