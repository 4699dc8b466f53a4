/*
 * Plane geometry for the views: rotations about a point, angles of vectors in degrees, boxes
 * around circles, the link-tag mark, grid snapping, and a cursor hit test. get_outer_circles
 * checks its inputs, derives squared thresholds from the radii, scans the main points and their
 * assistant points to pick the one the cursor means, and then either keeps the previous circles or
 * places new ones on a ring around that point, using get_theta_center and rotate_point_center. No
 * state is kept between calls; the caller passes back the last result so that the circles can stay
 * still.
 */
#include "pacore/color/transpt.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "pacore/error.h"
#include "pacore/color/numbers.h"

namespace {

constexpr double kDegToRad = kPi / 180.0;
constexpr double kRadToDeg = 180.0 / kPi;

// More assistant points than this on one main point switch the info circles off.
constexpr std::size_t kMaxAssitPtsForInfo = 25;

Point add(Point a, Point b)
{
    return {a.x + b.x, a.y + b.y};
}
Point scaled(Point p, double f)
{
    return {p.x * f, p.y * f};
}

// The non-negative remainder of x / wid for wid > 0, as the floor-based modulo defines it.
double floor_mod(double x, double wid)
{
    double r = std::fmod(x, wid);
    // std::fmod keeps the sign of x, so a negative x gives a negative remainder; adding wid brings
    // it into [0, wid). Example: x = -3, wid = 10 gives fmod -3, then 7.
    if (r != 0.0 && r < 0.0)
        r += wid;
    return r;
}

double snap_coordinate(double x, double wid)
{
    // Example with wid = 10: x = 21 has r = 1 < 1.5 and snaps down to 20; x = 29 has r = 9 > 8.5
    // and snaps up to 30; x = 25 stays.
    const double r = floor_mod(x, wid);
    if (r < 0.15 * wid)
        return std::floor(x / wid) * wid;
    if (r > 0.85 * wid)
        return (std::floor(x / wid) + 1.0) * wid;
    return x;
}

std::vector<Point> segment(Point center, Point half)
{
    return {{center.x - half.x, center.y - half.y}, {center.x + half.x, center.y + half.y}};
}

// The pin icon of the third circle, corners in units of the info radius around the centre.
constexpr std::array<Point, 9> kPinCorners = {{
    {0.0834386, -0.6349818},
    {0.6349818, -0.0834386},
    {0.2404163, 0.1216223},
    {0.2262741, 0.444063},
    {-0.0975807, 0.0975807},
    {-0.5275016, 0.5275016},
    {-0.0975807, 0.0975807},
    {-0.444063, -0.2262741},
    {-0.1216223, -0.2404163},
}};

// Centre of an info circle on the ring around ring_center at angle theta, in whole pixels.
Point ring_position(Point ring_center, double ring_radius, double theta)
{
    // The point ring_radius to the right of the centre is turned by theta about the centre;
    // std::trunc cuts toward zero.
    const Point p = rotate_point_center(ring_center, add(ring_center, {ring_radius, 0.0}), theta);
    return {std::trunc(p.x), std::trunc(p.y)};
}

struct Candidate
{
    double distance; // squared
    int main_idx;
    int assit_idx; // -1 for the main point itself
};

} // namespace

Point rotate_point(Point point, double theta)
{
    const double t = theta * kDegToRad;
    const double c = std::cos(t);
    const double s = std::sin(t);
    return {point.x * c - point.y * s, point.x * s + point.y * c};
}

Point rotate_point_center(Point center, Point point, double theta)
{
    const Point r = rotate_point({point.x - center.x, point.y - center.y}, theta);
    return add(center, r);
}

double get_theta(Point point)
{
    // Vertical vectors skip the division in atan; the zero vector also lands here and, with y not
    // above 0, gets 270.
    if (point.x == 0.0)
        return point.y > 0.0 ? 90.0 : 270.0;
    const double a = std::atan(point.y / point.x) * kRadToDeg;
    // atan gives (-90, 90). On the positive x axis a is 0, which fails a > 0 and so gives 360. For
    // x < 0, adding 180 lands in (90, 270).
    if (point.x > 0.0)
        return a > 0.0 ? a : 360.0 + a;
    return a + 180.0;
}

double get_theta_center(Point center, Point point)
{
    return get_theta({point.x - center.x, point.y - center.y});
}

Box get_outer_box(Point center, double radius)
{
    return {center.x - radius, center.y - radius, 2.0 * radius, 2.0 * radius};
}

Point get_box_center(const Box& box)
{
    return {box.left + box.width / 2.0, box.top + box.height / 2.0};
}

LinkTag get_link_tag(const Box& box)
{
    // The tag sits inside the box shrunk by an eighth of its width on each side. Example with
    // width 80: shift is 10 and the inner width 60, so each square has side 30 and the line runs
    // from a quarter to three quarters of the inner width, at mid-height.
    const double shift = box.width / 8.0;
    const double l = box.left + shift;
    const double t = box.top + shift;
    const double w = box.width - 2.0 * shift;
    const double h = box.height - 2.0 * shift;
    const double side = w / 2.0;
    const double square_top = t + (h - side) / 2.0;
    LinkTag tag;
    tag.left_square = {l, square_top, side, side};
    tag.right_square = {l + side, square_top, side, side};
    tag.shift = shift;
    tag.line_start = {l + w / 4.0, t + h / 2.0};
    tag.line_end = {l + 3.0 * w / 4.0, t + h / 2.0};
    return tag;
}

Point snap_point(Point pt, double wid)
{
    // The negated test also rejects NaN, which fails every comparison.
    if (!(wid > 0.0) || !std::isfinite(wid))
        throw InvalidArgument("expect a positive finite grid step: " + std::to_string(wid) + ".");
    return {snap_coordinate(pt.x, wid), snap_coordinate(pt.y, wid)};
}

std::optional<OuterCircles>
get_outer_circles(Point pt, int activated_idx, const std::vector<Point>& pts,
                  const std::vector<std::vector<Point>>& assit_pts, double pt_radius,
                  double assit_pt_radius, double info_pt_radius,
                  const std::optional<OuterCircles>& last_result, bool major, bool minor)
{
    const int count = static_cast<int>(pts.size());
    if (assit_pts.size() != pts.size())
        throw InvalidArgument(
            "expect one assistant point list per main point: " + std::to_string(pts.size()) + ", " +
            std::to_string(assit_pts.size()) + ".");
    if (activated_idx < 0 || activated_idx >= count)
        throw InvalidArgument("expect activated index in range 0 ~ " + std::to_string(count - 1) +
                              ": " + std::to_string(activated_idx) + ".");

    // Step 1: squared thresholds.
    const double ri = std::trunc(info_pt_radius);
    // The near zones reach one info-circle diameter (2 ri) beyond a point's edge; the in zones are
    // the point discs themselves.
    const double near_main = (pt_radius + 2.0 * ri) * (pt_radius + 2.0 * ri);
    const double in_main = pt_radius * pt_radius;
    const double near_assit = (assit_pt_radius + 2.0 * ri) * (assit_pt_radius + 2.0 * ri);
    const double in_assit = assit_pt_radius * assit_pt_radius;
    const double in_info = ri * ri;

    // Step 2: visit the main points after the activated one, the activated one last, so that it
    // wins ties. An assistant selection remembers its own main point so that a later main point
    // selection cannot pair it with another point's assistant index.
    std::vector<Candidate> candidates;
    int sel_main = -1;
    int sel_assit_main = -1;
    int sel_assit = -1;
    // Example with count 5 and activated_idx 2: the visits are 3, 4, 0, 1, 2. Later matches
    // overwrite sel_main and sel_assit, so the last near point in this order is selected.
    for (int step = 1; step <= count; ++step) {
        const int i = (activated_idx + step) % count;
        const double d = squared_distance(pt, pts[i]);
        if (major) {
            candidates.push_back({d, i, -1});
            if (d < near_main)
                sel_main = i;
        }
        // A cursor inside any main disc shows no circles, even when major is false.
        if (d < in_main)
            return std::nullopt;
        // One visited main point with more than kMaxAssitPtsForInfo assistant points ends the
        // search with no circles, whether or not the cursor is near it.
        if (assit_pts[i].size() > kMaxAssitPtsForInfo)
            return std::nullopt;
        for (std::size_t j = 0; j < assit_pts[i].size(); ++j) {
            const double e = squared_distance(pt, assit_pts[i][j]);
            if (minor) {
                candidates.push_back({e, i, static_cast<int>(j)});
                if (e < near_assit) {
                    sel_main = i;
                    sel_assit_main = i;
                    sel_assit = static_cast<int>(j);
                }
            }
            // Inside an assistant disc, circles are shown only when minor is set and a previous
            // result exists.
            if (!(minor && last_result) && e < in_assit)
                return std::nullopt;
        }
    }

    // Step 3: near an assistant point, near a main point, or the nearest candidate.
    OuterCircles result;
    // An assistant selection outranks a main selection even when a later main point was near too;
    // sel_assit_main keeps its own owner.
    if (sel_assit >= 0) {
        result.main_idx = sel_assit_main;
        result.assit_idx = sel_assit;
        result.near_assit = true;
    } else if (sel_main >= 0) {
        result.main_idx = sel_main;
        result.near_main = true;
    } else {
        if (candidates.empty())
            return std::nullopt;
        // The stable sort keeps the visit order among equal distances.
        std::stable_sort(
            candidates.begin(), candidates.end(),
            [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
        const Candidate& nearest = candidates.front();
        // The nearest candidate must lie within 2 * pt_radius, since 4 * in_main is the square of
        // that. Example: pt_radius 10 accepts distances up to 20. The negated test also rejects a
        // NaN distance.
        if (!(nearest.distance <= 4.0 * in_main))
            return std::nullopt;
        result.main_idx = nearest.main_idx;
        result.assit_idx = nearest.assit_idx;
    }

    // Step 4: keep the circles still while the cursor stays near the same assistant point.
    if (result.near_assit && last_result && last_result->main_idx == result.main_idx &&
        last_result->assit_idx == result.assit_idx && last_result->near_main == result.near_main &&
        last_result->near_assit == result.near_assit) {
        // Only the circles are reused; info_idx is found again against them, and the last circle
        // that contains the cursor wins.
        result.circles = last_result->circles;
        for (std::size_t k = 0; k < result.circles.size(); ++k) {
            if (squared_distance(pt, get_box_center(result.circles[k].box)) < in_info)
                result.info_idx = static_cast<int>(k);
        }
        return result;
    }

    // Step 5: new circles on the ring around the selected point.
    const auto& own_assits = assit_pts[result.main_idx];
    // The index is kept only if it is valid in the selected main point's own list.
    if (result.assit_idx < 0 || result.assit_idx >= static_cast<int>(own_assits.size()))
        result.assit_idx = -1;
    const bool on_assit = result.assit_idx >= 0;
    const Point ring_center = on_assit ? own_assits[result.assit_idx] : pts[result.main_idx];
    // The ring lies one info radius beyond the point's edge, so each info circle touches the
    // point's disc.
    const double ring_radius = (on_assit ? assit_pt_radius : pt_radius) + ri;
    const double theta = get_theta_center(ring_center, pt);

    // The first circle sits in the cursor's direction and holds two crossing segments of half
    // length ri/2.
    const Point c0 = ring_position(ring_center, ring_radius, theta);
    result.circles.push_back(
        {get_outer_box(c0, ri), {segment(c0, {0.5 * ri, 0.0}), segment(c0, {0.0, 0.5 * ri})}});
    if (squared_distance(pt, c0) < in_info)
        result.info_idx = 0;

    // An assistant point gets two more circles, 120 and 240 degrees further on: one with a single
    // horizontal segment, and one with a diagonal segment plus the pin polygon scaled by ri.
    if (on_assit) {
        const Point c1 = ring_position(ring_center, ring_radius, theta + 120.0);
        result.circles.push_back({get_outer_box(c1, ri), {segment(c1, {0.5 * ri, 0.0})}});

        const Point c2 = ring_position(ring_center, ring_radius, theta + 240.0);
        std::vector<Point> pin;
        pin.reserve(kPinCorners.size());
        for (const Point& corner : kPinCorners)
            pin.push_back(add(c2, scaled(corner, ri)));
        result.circles.push_back(
            {get_outer_box(c2, ri), {segment(c2, {0.708 * ri, 0.708 * ri}), std::move(pin)}});
    }
    return result;
}
