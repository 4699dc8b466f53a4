#pragma once

#include <algorithm>
#include <optional>
#include <vector>

#include "pacore/color/transpt.h"

// The depot's grid of square cells without a screen: the layout at a size, what a press hits,
// which cell keyboard navigation lands on, where a held cell goes, and the index arithmetic of
// moving and inserting sets. Cells are numbered from 0 in reading order; the last cell is the
// blank one, so a depot of n sets has n + 1 cells. Sizes and positions are pixels of the contents
// (the widget that scrolls), y growing downwards.
namespace depot_layout {

inline constexpr int min_columns = 1;
inline constexpr int max_columns = 12;

int clamp_columns(int columns);

// The grid at one size of the view.
struct Grid
{
    int cell = 1;            // width and height of every cell, at least 1
    int columns = 1;         // 1-12
    int rows = 0;            // cells / columns, rounded up
    int contents_width = 0;  // cell x columns
    int contents_height = 0; // the larger of cell x rows and the visible height
};

// Cell width = integer part of (view_width - 1.25 scroll_bar_width) / columns (never below 1).
Grid grid_at(int view_width, int scroll_bar_width, int columns, int cell_count, int visible_height);

// Top-left corner of cell `index`: column index mod columns, row index div columns.
Point cell_origin(int index, int columns, int cell);

// The column count that keeps cells about `preferred_cell` wide in a view `view_width` wide: the
// integer part of their ratio, limited to 1-12.
int columns_for_width(int view_width, int preferred_cell);

// Zoom in (ratio above 1) removes a column, zoom out (below 1) adds one, 1 keeps; limited to 1-12.
int zoomed_columns(int columns, double ratio);

// What a press at a contents position hits.
struct Hit
{
    enum Kind
    {
        OutsideColumns, // right of the last column
        PastLastCell,   // within the columns but after the blank cell
        Cell,
    } kind;
    int index = -1; // the cell for Cell; the computed index otherwise
};
Hit hit_test(double x, double y, int cell, int columns, int cell_count);

// An activation request brought into 0 .. cell_count - 1; none stays none.
std::optional<int> clamp_index(std::optional<int> index, int cell_count);

// Arrow-key navigation: with nothing activated cell 0; otherwise dx < 0 previous, dx > 0 next,
// dy < 0 one row up, dy > 0 one row down (dx first), clamped to the cells.
int navigate(std::optional<int> current, int dx, int dy, int columns, int cell_count);

// The scroll position that shows the cell spanning [top, bottom): its top at the top when it
// starts at or above the visible top, else its bottom at the bottom when it ends at or below the
// visible bottom, else unchanged.
int scroll_into_view(int top, int bottom, int scroll, int visible_height);

// Home activates the first cell only when the view is scrolled by less than one cell.
bool home_activates_first(int scroll, int cell);
// End activates the blank cell only when the view already shows the end.
bool end_activates_blank(int scroll, int blank_top, int visible_height);

// A held cell starts moving only once the pointer has left the dead zone around the press point,
// a radius of one fifth of the cell.
bool beyond_dead_zone(Point press, Point pointer, int cell);

// The pointer kept inside the view of width x height shrunk by cell / 5 on every side.
Point clamp_into_view(Point pointer, int width, int height, int cell);

// The slot a held set cell moves to under a contents position: within the columns and before the
// blank cell, that is below set_count; none otherwise.
std::optional<int> move_slot(double x, double y, int cell, int columns, int set_count);

// Where a new set goes among set_count sets: `location` when it is 0 .. set_count - 1, otherwise
// (none, negative, past the sets) before the blank cell, that is set_count.
int insertion_index(std::optional<int> location, int set_count);

// Moves items[from] to position `to`; the items between shift by one. Indexes out of range
// change nothing.
template <typename T> void move_item(std::vector<T>& items, int from, int to)
{
    const int n = int(items.size());
    if (from < 0 || to < 0 || from >= n || to >= n || from == to)
        return;
    if (from < to)
        std::rotate(items.begin() + from, items.begin() + from + 1, items.begin() + to + 1);
    else
        std::rotate(items.begin() + to, items.begin() + from, items.begin() + from + 1);
}

} // namespace depot_layout
