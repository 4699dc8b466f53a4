#include "pacore/views/wheel_geom.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

double reduce_degrees(double angle)
{
    double a = std::fmod(angle, 360.0);
    if (a < 0.0)
        a += 360.0;
    return a >= 360.0 ? 0.0 : a;
}

double component(const Hsv& hsv, int index)
{
    return double(hsv[std::size_t(index)]);
}

double& component(AssistRecord& record, int index)
{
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
    g.assit_radius = g.pt_radius * 2.0 / 3.0;
    g.marker_radius = m * v_tag_radius / 2.0;
    double bar_width = std::trunc(w * (1.0 - wheel_ratio) / 2.0 * volum_ratio);
    bar_width = std::min(bar_width, std::trunc(3.0 * g.marker_radius));
    const double bar_height = h * volum_ratio;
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
    const Point p = polar_point(geom.center, std::trunc(radial * geom.radius), angle);
    return {std::trunc(p.x), std::trunc(p.y)};
}

} // namespace

Point color_position(const WheelGeometry& geom, WheelSpace space, const Hsv& hsv)
{
    return placed(geom, component(hsv, space.radial_index()), hue_to_angle(hsv[0], space));
}

Point assit_position(const WheelGeometry& geom, WheelSpace space, const Hsv& color_hsv,
                     const AssistRecord& record)
{
    const int ri = space.radial_index();
    AssistRecord r = record;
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
    reading.hue = angle_to_hue(screen_angle(geom.center, p), space);
    reading.radial = geom.radius > 0.0 ? std::sqrt(dx * dx + dy * dy) / geom.radius : 0.0;
    return reading;
}

bool inside_circle(Point center, double radius, Point p)
{
    const double dx = p.x - center.x;
    const double dy = p.y - center.y;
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
    const double size = 15.0 + 15.0 * u_h;
    return {u_sign < 0.5 ? -size : size, 0.3 * u_s - 0.15, 0.0};
}

std::array<double, 3> insert_offsets_at(const WheelGeometry& geom, WheelSpace space,
                                        const Hsv& color_hsv, Point p)
{
    const WheelReading reading = read_wheel(geom, space, p);
    std::array<double, 3> offsets{reading.hue - double(color_hsv[0]), 0.0, 0.0};
    offsets[std::size_t(space.radial_index())] =
        reading.radial - component(color_hsv, space.radial_index());
    return offsets;
}

AssistRecord with_relativity(const AssistRecord& record, const Hsv& color_hsv, bool relativity)
{
    if (record.relativity == relativity)
        return record;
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
    AssistRecord r = record;
    const int bi = space.bar_index();
    component(r, bi) = record.relativity ? t - component(color_hsv, bi) : t;
    return r;
}

double ryb_corrected_offset(double h_old, double h_new, double offset)
{
    const double corrected =
        Color::sys_ryb2rgb(Color::sys_rgb2ryb(h_new) + Color::sys_rgb2ryb(h_old + offset) -
                           Color::sys_rgb2ryb(h_old)) -
        h_new;
    // The hue mappings reduce to [0, 360); keep the stored offset within half a turn of the old
    // one, so that -30 does not come back as 330.
    return corrected + 360.0 * std::round((offset - corrected) / 360.0);
}
