#pragma once

#include <array>
#include <optional>
#include <vector>

#include "pacore/color/transpt.h"

// Geometry of the image view: where the displayed image is drawn (its placement), how zoom, pan
// and home change it, and the mapping between view pixels, image pixels and image locations
// (fractions of the image's width and height). All functions are pure; view coordinates are
// widget pixels with y growing downwards. round() here rounds halves to even.

// The rectangle in view pixels where the displayed image is drawn.
struct Placement
{
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    friend bool operator==(const Placement& a, const Placement& b)
    {
        return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
    }
    friend bool operator!=(const Placement& a, const Placement& b) { return !(a == b); }
};

// Nearest integer, halves to even (8.5 gives 8).
int round_even(double value);

// The image of img_w x img_h fitted and centred in a view of view_w x view_h.
Placement home_placement(int view_w, int view_h, int img_w, int img_h);

// The ratio actually applied when zooming placement p by `ratio`: limited so that the drawn size
// stays within (2W, 2H), (6W, 6H) or (10W, 10H) by how the image's own size compares with the
// view (the image's size itself for very large images), and so that no side falls below 24.
double limit_zoom_ratio(const Placement& p, double ratio, int view_w, int view_h, int img_w,
                        int img_h);
// Placement p scaled by ratio about the centre (cx, cy).
Placement zoom_placement(const Placement& p, double ratio, double cx, double cy);
// The zoom ratio of a mouse-wheel turn: n = round(angle / 120) notches; n > 0 gives n x step,
// n < 0 gives 1 / (|n| x step), n = 0 gives 1.
double wheel_zoom_ratio(double angle_y, double zoom_step);
// Placement p pulled back so that at least 2 pixels of the image stay in a view of W x H.
Placement keep_in_view(const Placement& p, int view_w, int view_h);

// Where a location (fx, fy) is drawn: (trunc(fx w + x), trunc(fy h + y)).
Point marker_position(Point loc, const Placement& p);
// The same without truncation (hit tests).
Point exact_position(Point loc, const Placement& p);
// The location that view point pt means, each coordinate clamped to [0, 1].
Point view_to_location(Point pt, const Placement& p);
// The image pixel (column, row) of a location in an image of img_w x img_h.
std::array<int, 2> location_pixel(Point loc, int img_w, int img_h);
// Whether pt lies strictly inside the placement.
bool inside_placement(Point pt, const Placement& p);

// A marker hit: color index 0-4 and assistant index, -1 for the color's own marker.
struct MarkerHit
{
    int color = -1;
    int assit = -1;
};
// The first marker under pt, colors 0 to 4 in order: a color's own marker when the squared
// distance is below rw^2, else its assistant markers below rw^2 x 4 / 9. A color without a
// position is skipped with its assistant points; assistant points without position are skipped.
std::optional<MarkerHit> hit_marker(Point pt, const std::array<std::optional<Point>, 5>& colors,
                                    const std::array<std::vector<std::optional<Point>>, 5>& assits,
                                    double rw);

// The first index from `start` upward (0 when start is -1) whose flag says "no location", or no
// value when every one from there on has a location.
std::optional<int> first_free_slot(const std::vector<bool>& has_location, int start);

// The crop rectangle by its two corners in view pixels.
struct CropRect
{
    double x0 = 0.0;
    double y0 = 0.0;
    double x1 = 0.0;
    double y1 = 0.0;

    friend bool operator==(const CropRect& a, const CropRect& b)
    {
        return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
    }
};
// Corners clamped to [-10, W + 10] x [-10, H + 10], ordered, and at least 10 pixels wide and
// high within those bounds.
CropRect normalize_crop(const CropRect& corners, int view_w, int view_h);
// The normalized rectangle as fractions of the placement, (x0, y0, x1, y1) clamped to [0, 1];
// no value when it misses the image.
std::optional<std::array<double, 4>> crop_box(const CropRect& norm, const Placement& p);
// The bands outside the normalized rectangle that are shaded (left, right, top, bottom); bands
// of zero width or height are left out.
std::vector<Box> crop_bands(const CropRect& norm, int view_w, int view_h);

// Where the loading screen's pieces lie in a view of W x H.
struct LoadingLayout
{
    Box label;
    Box bar;
    Box icon;
};
LoadingLayout loading_layout(int view_w, int view_h);
// The rounded box inviting to open an image, and its corner radius.
Box open_hint_box(int view_w, int view_h);
double open_hint_radius(int view_w, int view_h);

// The code of a derived image: category x 10 + channel.
inline int image_code(int category, int channel)
{
    return category * 10 + channel;
}
