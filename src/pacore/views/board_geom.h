#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "pacore/color/grid.h"
#include "pacore/color/transpt.h"

// Geometry of the color board view: the board square at a widget size, board units <-> view
// pixels, hit tests of boxes and points, snapping, keyboard steps, zoom and the box selection.
// All functions are pure. Board units run 0-1 over the square, x to the right and y downwards.

// The board square at one widget size: its top-left corner (x0, y0) and side cs in pixels, and
// the grid of col x col cells of side sw.
struct BoardGeometry
{
    double x0 = 0.0;
    double y0 = 0.0;
    int cs = 0; // side in whole pixels
    int col = 1;
    double sw = 0.0; // cell side, cs / col
};

// cs = trunc(min(width, height) x board_ratio), centred in the widget.
BoardGeometry board_geometry(int width, int height, double board_ratio, int col);

// The step that point positions snap to: half a cell, in board units.
inline double board_snap_step(int col)
{
    return 0.5 / col;
}

// Whether p lies strictly inside the board square.
bool inside_board(const BoardGeometry& geom, Point p);
// The box (row x col + column) under p, or -1 outside the square (strictly inside counts).
int box_at(const BoardGeometry& geom, Point p);
// The square of box k: column k mod col, row k div col.
Box box_rect(const BoardGeometry& geom, int k);

// The pixel centre of a main point at a board location, truncated to whole pixels.
Point main_point_pixel(const BoardGeometry& geom, const GridPoint& location);
// The pixel centre of an assistant point hung at (dx, dy) board units from its main point's pixel
// centre, truncated.
Point assit_point_pixel(const BoardGeometry& geom, Point main_pixel, const AssistRecord& record);

// The location a dragged main point takes under p: board units, snapped, clamped into [0, 1].
GridPoint main_location_at(const BoardGeometry& geom, Point p);
// The offset (dx, dy) an assistant point of the main point at `main_location` takes under p:
// snapped, clamped into [-1, 1].
std::pair<double, double> assit_offset_at(const BoardGeometry& geom, Point p,
                                          const GridPoint& main_location);

// A point found under the pointer: its color and the assistant point, or -1 for the main point.
struct BoardPointHit
{
    int color = 0;
    int assit = -1;

    friend bool operator==(const BoardPointHit& a, const BoardPointHit& b)
    {
        return a.color == b.color && a.assit == b.assit;
    }
};

// Colors 0 to 4 in order: the main point when p lies within main_radius of it, else its assistant
// points from the last to the first within assit_radius. The first hit wins.
std::optional<BoardPointHit> hit_board_point(Point p, const std::array<Point, 5>& main_centers,
                                             const std::array<std::vector<Point>, 5>& assit_centers,
                                             double main_radius, double assit_radius);

// One keyboard step (only the signs of dx, dy count) of half a cell: a main point's moving
// coordinate wraps around the board (a step right from 1.0 gives the step, left from 0 gives
// 1 - step) while the other stays, 1.0 included; an assistant point's offsets stop at [-1, 1].
GridPoint main_point_stepped(const GridPoint& location, int dx, int dy, int col);
AssistRecord assit_point_stepped(const AssistRecord& record, int dx, int dy, int col);

// The grid size after a zoom: a ratio above 1 means fewer, larger cells (down to 1), below 1
// more (up to 51).
int zoomed_col(int col, double ratio);

// The offsets of m assistant points spread evenly at 0.2 board units around their main point,
// the first one to the right.
std::vector<std::pair<double, double>> spread_assit_offsets(std::size_t m);

// The selected and the previously selected box of a fixed board.
struct BoxSelection
{
    int selecting = -1;
    int last = -1;

    friend bool operator==(const BoxSelection& a, const BoxSelection& b)
    {
        return a.selecting == b.selecting && a.last == b.last;
    }
};

// With n boxes: the selection stays within 0..min(n, col^2 - 1), so the empty slot right after the
// last box can be selected when it fits; the previous one within 0..min(n - 1, col^2 - 1), or -1
// when there is no box.
BoxSelection normalized_selection(BoxSelection selection, int n, int col);
// The selection after a keyboard step: +-1 by the sign of dx and +-col by the sign of dy.
int stepped_selection(int selecting, int dx, int dy, int col);
