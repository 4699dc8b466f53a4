/*
 * Implements the image view's pure geometry. home_placement fits the image; limit_zoom_ratio,
 * zoom_placement and keep_in_view turn a zoom or pan into a new placement. The location functions
 * convert between view points, fractions of the placement and image pixels. Placements hold whole
 * pixels, so scaled sizes pass through round_even. The crop helpers take view-pixel corners, and
 * normalize_crop bounds and orders them before crop_box and crop_bands use them.
 */
#include "pacore/views/image_geom.h"

#include <algorithm>
#include <cmath>

int round_even(double value)
{
    return int(std::nearbyint(value)); // the default rounding mode rounds halves to even
}

// Example: a view of 800 x 600 and an image of 400 x 400 give k = min(2, 1.5) = 1.5, size 600 x
// 600, x = 100 and y = 0. An image with no pixels gives the all-zero placement.
Placement home_placement(int view_w, int view_h, int img_w, int img_h)
{
    if (img_w <= 0 || img_h <= 0)
        return {};
    const double k = std::min(double(view_w) / img_w, double(view_h) / img_h);
    return {round_even((view_w - img_w * k) / 2.0), round_even((view_h - img_h * k) / 2.0),
            round_even(img_w * k), round_even(img_h * k)};
}

// Example: a 600 x 600 placement in an 800 x 600 view shows a 400 x 400 image, which is smaller
// than the view, so the limit is 1600 x 1200. Ratio 3 would give 1800 x 1800, so min(2.67, 2) = 2
// is returned. The upper limit is tested before the 24-pixel floor.
double limit_zoom_ratio(const Placement& p, double ratio, int view_w, int view_h, int img_w,
                        int img_h)
{
    if (p.w <= 0 || p.h <= 0)
        return 1.0;
    double max_w = img_w;
    double max_h = img_h;
    if (img_w < view_w && img_h < view_h) {
        max_w = 2.0 * view_w;
        max_h = 2.0 * view_h;
    } else if (img_w < 4 * view_w && img_h < 4 * view_h) {
        max_w = 6.0 * view_w;
        max_h = 6.0 * view_h;
    } else if (img_w < 8 * view_w && img_h < 8 * view_h) {
        max_w = 10.0 * view_w;
        max_h = 10.0 * view_h;
    }
    if (p.w * ratio > max_w || p.h * ratio > max_h)
        return std::min(max_w / p.w, max_h / p.h);
    // The larger of the two ratios is taken, so the shorter side reaches at least 24.
    if (p.w * ratio < 24.0 || p.h * ratio < 24.0)
        return std::max(24.0 / p.w, 24.0 / p.h);
    return ratio;
}

// (cx, cy) stays fixed: x = 100, cx = 400 and ratio 2 give (100 - 400) x 2 + 400 = -200.
Placement zoom_placement(const Placement& p, double ratio, double cx, double cy)
{
    return {round_even((p.x - cx) * ratio + cx), round_even((p.y - cy) * ratio + cy),
            round_even(p.w * ratio), round_even(p.h * ratio)};
}

double wheel_zoom_ratio(double angle_y, double zoom_step)
{
    // One wheel notch is 120 in Qt's angle delta. So 240 with step 1.25 gives n = 2 and ratio 2.5,
    // n times the step rather than a power of it. An angle of 60 rounds half to even to 0 and
    // leaves the zoom unchanged.
    const int n = round_even(angle_y / 120.0);
    if (n > 0)
        return n * zoom_step;
    if (n < 0)
        return 1.0 / (-n * zoom_step);
    return 1.0;
}

Placement keep_in_view(const Placement& p, int view_w, int view_h)
{
    Placement q = p;
    q.x = std::max(std::min(q.x, view_w - 2), 2 - q.w);
    q.y = std::max(std::min(q.y, view_h - 2), 2 - q.h);
    return q;
}

Point marker_position(Point loc, const Placement& p)
{
    return {std::trunc(loc.x * p.w + p.x), std::trunc(loc.y * p.h + p.y)};
}

Point exact_position(Point loc, const Placement& p)
{
    return {loc.x * p.w + p.x, loc.y * p.h + p.y};
}

Point view_to_location(Point pt, const Placement& p)
{
    const double fx = p.w > 0 ? (pt.x - p.x) / p.w : 0.0;
    const double fy = p.h > 0 ? (pt.y - p.y) / p.h : 0.0;
    return {std::clamp(fx, 0.0, 1.0), std::clamp(fy, 0.0, 1.0)};
}

std::array<int, 2> location_pixel(Point loc, int img_w, int img_h)
{
    // Example: fx 0.5 in an image 101 wide gives column 50. An image with no pixels clamps to
    // pixel 0.
    const int col = std::clamp(round_even(loc.x * (img_w - 1)), 0, std::max(img_w - 1, 0));
    const int row = std::clamp(round_even(loc.y * (img_h - 1)), 0, std::max(img_h - 1, 0));
    return {col, row};
}

bool inside_placement(Point pt, const Placement& p)
{
    return pt.x > p.x && pt.x < p.x + p.w && pt.y > p.y && pt.y < p.y + p.h;
}

std::optional<MarkerHit> hit_marker(Point pt, const std::array<std::optional<Point>, 5>& colors,
                                    const std::array<std::vector<std::optional<Point>>, 5>& assits,
                                    double rw)
{
    // Assistant markers use (2/3) squared of rw squared, so rw 9 gives hit radius 9 for a color's
    // own marker and 6 for its assistants. Each color's own marker and then its assistants are
    // tested before the next color, so overlapping markers resolve to the lower color index.
    const double own = rw * rw;
    const double assit = own * 4.0 / 9.0;
    for (int i = 0; i < 5; ++i) {
        if (!colors[std::size_t(i)])
            continue;
        if (squared_distance(pt, *colors[std::size_t(i)]) < own)
            return MarkerHit{i, -1};
        const auto& points = assits[std::size_t(i)];
        for (std::size_t k = 0; k < points.size(); ++k) {
            if (points[k] && squared_distance(pt, *points[k]) < assit)
                return MarkerHit{i, int(k)};
        }
    }
    return std::nullopt;
}

std::optional<int> first_free_slot(const std::vector<bool>& has_location, int start)
{
    // A negative start counts from 0.
    for (int k = std::max(start, 0); k < int(has_location.size()); ++k) {
        if (!has_location[std::size_t(k)])
            return k;
    }
    return std::nullopt;
}

namespace {

// One axis of the crop normalization: clamped to [-10, size + 10], ordered, at least 10 long.
std::pair<double, double> normalize_span(double a, double b, int size)
{
    a = std::clamp(a, -10.0, size + 10.0);
    b = std::clamp(b, -10.0, size + 10.0);
    if (a > b)
        std::swap(a, b);
    // Example, size 100: corners 108 and 109 give b = 118, which passes the bound 110, so the span
    // becomes [100, 110]. Corners 5 and 8 become [5, 15].
    if (b - a < 10.0) {
        b = a + 10.0;
        if (b > size + 10.0) {
            b = size + 10.0;
            a = size;
        }
    }
    return {a, b};
}

} // namespace

CropRect normalize_crop(const CropRect& corners, int view_w, int view_h)
{
    const auto [x0, x1] = normalize_span(corners.x0, corners.x1, view_w);
    const auto [y0, y1] = normalize_span(corners.y0, corners.y1, view_h);
    return {x0, y0, x1, y1};
}

std::optional<std::array<double, 4>> crop_box(const CropRect& norm, const Placement& p)
{
    if (p.w <= 0 || p.h <= 0)
        return std::nullopt;
    std::array<double, 4> box{(norm.x0 - p.x) / p.w, (norm.y0 - p.y) / p.h, (norm.x1 - p.x) / p.w,
                              (norm.y1 - p.y) / p.h};
    // No value when the rectangle lies wholly right of, below, left of or above the placement. A
    // rectangle whose x0 falls exactly on the right edge (fraction 1.0) still counts.
    if (box[0] > 1.0 || box[1] > 1.0 || box[2] < 0.0 || box[3] < 0.0)
        return std::nullopt;
    for (double& v : box)
        v = std::clamp(v, 0.0, 1.0);
    return box;
}

std::vector<Box> crop_bands(const CropRect& n, int view_w, int view_h)
{
    // Left and right bands span the full height, while top and bottom span only x0 to x1, so the
    // four never overlap. A corner outside the view, which normalize_crop allows by up to 10
    // pixels, makes a band's width or height zero or negative and drops that band.
    const std::array<Box, 4> bands{
        Box{0.0, 0.0, n.x0, double(view_h)}, Box{n.x1, 0.0, view_w - n.x1, double(view_h)},
        Box{n.x0, 0.0, n.x1 - n.x0, n.y0}, Box{n.x0, n.y1, n.x1 - n.x0, view_h - n.y1}};
    std::vector<Box> shown;
    for (const Box& b : bands) {
        if (b.width > 0.0 && b.height > 0.0)
            shown.push_back(b);
    }
    return shown;
}

LoadingLayout loading_layout(int view_w, int view_h)
{
    // Label and bar share the width 0.8 W, the height 0.1 H and the left edge. The icon square is
    // centred in the 0.76 H above the label and is at most 0.8 W wide and 0.6 H high.
    const double bw = std::trunc(0.8 * view_w);
    const double bh = std::trunc(0.1 * view_h);
    const double left = (view_w - bw) / 2.0;
    const double side = std::trunc(std::min(0.8 * view_w, 0.6 * view_h));
    LoadingLayout layout;
    layout.label = {left, 0.76 * view_h, bw, bh};
    layout.bar = {left, 0.88 * view_h, bw, bh};
    layout.icon = {(view_w - side) / 2.0, (0.76 * view_h - side) / 2.0, side, side};
    return layout;
}

Box open_hint_box(int view_w, int view_h)
{
    return {0.2 * view_w, 0.2 * view_h, 0.6 * view_w, 0.6 * view_h};
}

double open_hint_radius(int view_w, int view_h)
{
    return std::trunc(std::min(0.1 * view_w, 0.1 * view_h));
}
