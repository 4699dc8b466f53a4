#pragma once

#include <array>
#include <optional>
#include <vector>

// Plane geometry shared by the wheel, result, board, image and depot views. Points are in view
// pixels or board units; y grows downwards on screen, but "counter-clockwise" here means the
// mathematical sense of the formulas. All functions are pure.

// A point or vector of the plane; QPointF(p.x, p.y) converts it.
struct Point
{
    double x = 0.0;
    double y = 0.0;

    friend bool operator==(const Point& a, const Point& b) { return a.x == b.x && a.y == b.y; }
    friend bool operator!=(const Point& a, const Point& b) { return !(a == b); }
};

inline double squared_distance(Point a, Point b)
{
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// An axis-aligned box; QRectF(b.left, b.top, b.width, b.height) converts it.
struct Box
{
    double left = 0.0;
    double top = 0.0;
    double width = 0.0;
    double height = 0.0;

    friend bool operator==(const Box& a, const Box& b)
    {
        return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
    }
    friend bool operator!=(const Box& a, const Box& b) { return !(a == b); }
};

// The mark drawn on linked boxes: two squares (rounded by `shift`) joined by a line.
struct LinkTag
{
    Box left_square;
    Box right_square;
    double shift = 0.0; // also the corner radius of the squares
    Point line_start;
    Point line_end;
};

// One small info circle around a point: its outer box and the strokes of its icon. A stroke of
// two points is a line segment; a longer stroke is a closed polygon.
struct InfoCircle
{
    Box box;
    std::vector<std::vector<Point>> strokes;
};

// Which main or assistant point the cursor means and the info circles shown around it.
struct OuterCircles
{
    int main_idx = -1;  // selected main point, 0-4
    int assit_idx = -1; // selected assistant point of that main point, or -1
    bool near_main = false;
    bool near_assit = false;
    std::vector<InfoCircle> circles; // 1 circle for a main point, 3 for an assistant point
    int info_idx = -1;               // the circle under the cursor, or -1
};

// The point rotated about the origin by theta degrees.
Point rotate_point(Point point, double theta);
// The point rotated about center by theta degrees.
Point rotate_point_center(Point center, Point point, double theta);

// The angle of a vector in degrees in (0, 360]: the positive x axis gives 360 and the zero vector
// 270, so callers storing it as a hue rely on the hue setter turning 360 into 0.
double get_theta(Point point);
// get_theta of point - center.
double get_theta_center(Point center, Point point);

// The box around a circle: (cx - r, cy - r, 2r, 2r).
Box get_outer_box(Point center, double radius);
Point get_box_center(const Box& box);
LinkTag get_link_tag(const Box& box);

// Each coordinate snaps to the nearest multiple of wid when it lies within 0.15 wid of it, and
// stays otherwise. wid must be positive.
Point snap_point(Point pt, double wid);

// Decides which point the cursor pt means and where its info circles lie. pts holds the main
// point centres and assit_pts the assistant point centres of each main point (same length);
// activated_idx is the activated main point, which wins ties. major / minor say whether main /
// assistant points take part. last_result is the previous answer, whose circles are kept while
// the cursor stays near the same assistant point. No value: no circles to show.
std::optional<OuterCircles>
get_outer_circles(Point pt, int activated_idx, const std::vector<Point>& pts,
                  const std::vector<std::vector<Point>>& assit_pts, double pt_radius,
                  double assit_pt_radius, double info_pt_radius,
                  const std::optional<OuterCircles>& last_result, bool major, bool minor);
