/*
 * Converts between view pixels and board units for the color board. board_geometry fixes the
 * centred square and its cells for a widget size, and the other view functions take that result to
 * place, hit or move boxes and points. Drags go from pixels to board units and snap to half a
 * cell; drawing goes back to whole pixels by truncation. Keyboard steps move main points with
 * wrap-around and assistant offsets with clamping, and the box selection is kept within the grid
 * and the box count.
 */
#include "pacore/views/board_geom.h"

#include <algorithm>
#include <cmath>

namespace {

int sign(int v)
{
    return (v > 0) - (v < 0);
}

// One coordinate of a main point moved by `delta` (at most one step): past an edge of [0, 1] it
// comes in at the other, and the edges themselves stay where they are (a point at 1.0 that does
// not move, or that arrives there, is not at 0). Rounding of the sum is not counted as a pass.
double step_wrapped(double x, double delta)
{
    // A coordinate that does not move is returned untouched, without the clamp below.
    if (delta == 0.0)
        return x;
    // Sums within 1e-9 of an edge are not wrapped: 0.9 + 0.1 may land a hair above 1.0 and is
    // clamped to 1.0 rather than sent to about 0. A real pass wraps: 1.0 + 0.1 gives 0.1, and 0.0
    // - 0.1 gives 0.9.
    constexpr double tolerance = 1e-9;
    double moved = x + delta;
    if (moved > 1.0 + tolerance)
        moved -= 1.0;
    else if (moved < -tolerance)
        moved += 1.0;
    return std::clamp(moved, 0.0, 1.0);
}

} // namespace

BoardGeometry board_geometry(int width, int height, double board_ratio, int col)
{
    BoardGeometry g;
    // Example: 800 x 600 with ratio 0.9 gives cs 540, x0 130 and y0 30; col 6 then gives sw 90.
    g.cs = int(std::trunc(std::min(width, height) * board_ratio));
    g.x0 = (width - g.cs) / 2.0;
    g.y0 = (height - g.cs) / 2.0;
    // col is at least 1, so the cell side below never divides by zero.
    g.col = std::max(col, 1);
    g.sw = double(g.cs) / g.col;
    return g;
}

bool inside_board(const BoardGeometry& geom, Point p)
{
    return p.x > geom.x0 && p.x < geom.x0 + geom.cs && p.y > geom.y0 && p.y < geom.y0 + geom.cs;
}

int box_at(const BoardGeometry& geom, Point p)
{
    // sw is 0 when cs truncated to 0, and no cell can be found then.
    if (!inside_board(geom, p) || geom.sw <= 0.0)
        return -1;
    // The min with col - 1 keeps a point that rounds onto the right or bottom edge inside the last
    // cell. In the example above, p = (400, 300) gives row 3, column 3, so box 21.
    const int row = std::min(int((p.y - geom.y0) / geom.sw), geom.col - 1);
    const int column = std::min(int((p.x - geom.x0) / geom.sw), geom.col - 1);
    return row * geom.col + column;
}

Box box_rect(const BoardGeometry& geom, int k)
{
    return {geom.x0 + (k % geom.col) * geom.sw, geom.y0 + (k / geom.col) * geom.sw, geom.sw,
            geom.sw};
}

Point main_point_pixel(const BoardGeometry& geom, const GridPoint& location)
{
    // In the example above, location (0.5, 0.5) gives 130 + 270 = 400 and 30 + 270 = 300.
    return {std::trunc(geom.x0 + location.x * geom.cs), std::trunc(geom.y0 + location.y * geom.cs)};
}

Point assit_point_pixel(const BoardGeometry& geom, Point main_pixel, const AssistRecord& record)
{
    return {std::trunc(main_pixel.x + record.dx * geom.cs),
            std::trunc(main_pixel.y + record.dy * geom.cs)};
}

GridPoint main_location_at(const BoardGeometry& geom, Point p)
{
    // cs of 0 would divide by zero, so 1 is used instead.
    const double cs = std::max(geom.cs, 1);
    const Point snapped =
        snap_point({(p.x - geom.x0) / cs, (p.y - geom.y0) / cs}, board_snap_step(geom.col));
    return {std::clamp(snapped.x, 0.0, 1.0), std::clamp(snapped.y, 0.0, 1.0)};
}

std::pair<double, double> assit_offset_at(const BoardGeometry& geom, Point p,
                                          const GridPoint& main_location)
{
    const double cs = std::max(geom.cs, 1);
    // The offset is measured from the main point's board location, not from its truncated pixel
    // centre.
    const Point offset{(p.x - geom.x0) / cs - main_location.x,
                       (p.y - geom.y0) / cs - main_location.y};
    const Point snapped = snap_point(offset, board_snap_step(geom.col));
    return {std::clamp(snapped.x, -1.0, 1.0), std::clamp(snapped.y, -1.0, 1.0)};
}

std::optional<BoardPointHit> hit_board_point(Point p, const std::array<Point, 5>& main_centers,
                                             const std::array<std::vector<Point>, 5>& assit_centers,
                                             double main_radius, double assit_radius)
{
    // Color i's assistants are tested before color i + 1's main point, so of two overlapping
    // points the lower color wins. The test is strict, so a point exactly at the radius misses.
    for (int i = 0; i < 5; ++i) {
        if (squared_distance(p, main_centers[std::size_t(i)]) < main_radius * main_radius)
            return BoardPointHit{i, -1};
        const std::vector<Point>& assits = assit_centers[std::size_t(i)];
        // Tested from last to first, so of overlapping assistants of one color the higher index is
        // found.
        for (int k = int(assits.size()) - 1; k >= 0; --k) {
            if (squared_distance(p, assits[std::size_t(k)]) < assit_radius * assit_radius)
                return BoardPointHit{i, k};
        }
    }
    return std::nullopt;
}

GridPoint main_point_stepped(const GridPoint& location, int dx, int dy, int col)
{
    const double step = board_snap_step(col);
    return {step_wrapped(location.x, sign(dx) * step), step_wrapped(location.y, sign(dy) * step)};
}

AssistRecord assit_point_stepped(const AssistRecord& record, int dx, int dy, int col)
{
    const double step = board_snap_step(col);
    AssistRecord moved = record;
    // Clamped, not wrapped: from dx 1.0, a further step right keeps 1.0.
    moved.dx = std::clamp(record.dx + sign(dx) * step, -1.0, 1.0);
    moved.dy = std::clamp(record.dy + sign(dy) * step, -1.0, 1.0);
    return moved;
}

int zoomed_col(int col, double ratio)
{
    // col >= 2 keeps at least one cell, and col <= 50 caps the grid at 51.
    if (ratio > 1.0 && col >= 2)
        return col - 1;
    if (ratio < 1.0 && col <= 50)
        return col + 1;
    return col;
}

std::vector<std::pair<double, double>> spread_assit_offsets(std::size_t m)
{
    std::vector<std::pair<double, double>> offsets;
    offsets.reserve(m);
    for (std::size_t k = 0; k < m; ++k) {
        // The angles are 360 k / m degrees: m = 4 gives 0, 90, 180 and 270. For m = 0 the loop
        // never runs, so nothing divides by zero.
        const Point p = rotate_point({0.2, 0.0}, 360.0 * double(k) / double(m));
        offsets.emplace_back(p.x, p.y);
    }
    return offsets;
}

BoxSelection normalized_selection(BoxSelection selection, int n, int col)
{
    // Example: n 3 and col 2 give selecting in 0..3 and last in 0..2. n 0 gives selecting 0 and
    // last -1.
    const int last_cell = col * col - 1;
    const int top = std::min(n, last_cell);
    const int last_top = std::min(n - 1, last_cell);
    BoxSelection out;
    out.selecting = std::clamp(selection.selecting, 0, std::max(top, 0));
    out.last = last_top < 0 ? -1 : std::clamp(selection.last, 0, last_top);
    return out;
}

int stepped_selection(int selecting, int dx, int dy, int col)
{
    // No range check here. Selecting 0 with dy -1 and col 4 gives -4, so the result may leave the
    // board.
    return selecting + sign(dx) + sign(dy) * col;
}
