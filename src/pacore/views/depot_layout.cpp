/*
 * Computes the depot grid from plain integers. grid_at sizes the cells from the view width, and
 * cell_origin and hit_test convert between cell indexes and contents positions. navigate,
 * clamp_index and the Home/End tests pick which cell gets activated. Every function that takes a
 * column count runs it through clamp_columns, so a zero or stale count still lands in 1-12 and
 * never divides by zero. move_slot reuses hit_test with the set count as the cell count, which
 * leaves the blank cell out.
 */
#include "pacore/views/depot_layout.h"

#include <cmath>

namespace depot_layout {

int clamp_columns(int columns)
{
    return std::clamp(columns, min_columns, max_columns);
}

// Example: a view 500 wide, a scroll bar 16 wide, 4 columns and 9 cells give usable 480, cell 120
// and rows 3. The contents are then 480 wide and max(360, visible height) high.
Grid grid_at(int view_width, int scroll_bar_width, int columns, int cell_count, int visible_height)
{
    Grid grid;
    grid.columns = clamp_columns(columns);
    const double usable = double(view_width) - 1.25 * double(scroll_bar_width);
    // A view narrower than its scroll bar still gets cells of one pixel, so hit tests never divide
    // by zero.
    grid.cell = std::max(1, int(std::floor(usable / grid.columns)));
    grid.rows = cell_count <= 0 ? 0 : (cell_count + grid.columns - 1) / grid.columns;
    grid.contents_width = grid.cell * grid.columns;
    grid.contents_height = std::max(grid.cell * grid.rows, visible_height);
    return grid;
}

Point cell_origin(int index, int columns, int cell)
{
    columns = clamp_columns(columns);
    return {double((index % columns) * cell), double((index / columns) * cell)};
}

int columns_for_width(int view_width, int preferred_cell)
{
    if (preferred_cell <= 0)
        return min_columns;
    return clamp_columns(view_width / preferred_cell);
}

int zoomed_columns(int columns, double ratio)
{
    if (ratio > 1.0)
        return clamp_columns(columns - 1);
    if (ratio < 1.0)
        return clamp_columns(columns + 1);
    return clamp_columns(columns);
}

// Floor keeps negative coordinates negative, so a press left of the grid gets a negative column
// and is OutsideColumns. Example: cell 120, 4 columns, 5 cells and a press at (250, 130) give
// column 2, row 1 and index 6, which is PastLastCell.
Hit hit_test(double x, double y, int cell, int columns, int cell_count)
{
    cell = std::max(cell, 1);
    columns = clamp_columns(columns);
    const int column = int(std::floor(x / cell));
    const int row = int(std::floor(y / cell));
    if (column >= columns || column < 0)
        return {Hit::OutsideColumns, -1};
    const int index = row * columns + column;
    if (row < 0 || index >= cell_count)
        return {Hit::PastLastCell, index};
    return {Hit::Cell, index};
}

std::optional<int> clamp_index(std::optional<int> index, int cell_count)
{
    if (!index || cell_count <= 0)
        return std::nullopt;
    return std::clamp(*index, 0, cell_count - 1);
}

// Example: current 6, dy > 0, 4 columns and 9 cells give 10, clamped to 8. With no cells the clamp
// yields none, and value_or turns it into 0.
int navigate(std::optional<int> current, int dx, int dy, int columns, int cell_count)
{
    columns = clamp_columns(columns);
    int target = 0;
    if (current) {
        target = *current;
        if (dx < 0)
            target -= 1;
        else if (dx > 0)
            target += 1;
        else if (dy < 0)
            target -= columns;
        else if (dy > 0)
            target += columns;
    }
    return clamp_index(target, cell_count).value_or(0);
}

int scroll_into_view(int top, int bottom, int scroll, int visible_height)
{
    // Because the top is tested first, a cell taller than the view is aligned by its top.
    if (top <= scroll)
        return top;
    if (bottom >= scroll + visible_height)
        return bottom - visible_height;
    return scroll;
}

bool home_activates_first(int scroll, int cell)
{
    return scroll < cell;
}

bool end_activates_blank(int scroll, int blank_top, int visible_height)
{
    return scroll > blank_top - visible_height;
}

bool beyond_dead_zone(Point press, Point pointer, int cell)
{
    const double dx = pointer.x - press.x;
    const double dy = pointer.y - press.y;
    const double radius = cell / 5.0;
    return dx * dx + dy * dy >= radius * radius;
}

Point clamp_into_view(Point pointer, int width, int height, int cell)
{
    const double margin = cell / 5.0;
    // std::max keeps the upper bound at or above the margin when the view is smaller than two
    // margins, since std::clamp needs its low bound not above its high one.
    const double right = std::max(margin, width - margin);
    const double bottom = std::max(margin, height - margin);
    return {std::clamp(pointer.x, margin, right), std::clamp(pointer.y, margin, bottom)};
}

std::optional<int> move_slot(double x, double y, int cell, int columns, int set_count)
{
    const Hit hit = hit_test(x, y, cell, columns, set_count);
    if (hit.kind != Hit::Cell)
        return std::nullopt;
    return hit.index;
}

int insertion_index(std::optional<int> location, int set_count)
{
    if (location && *location >= 0 && *location < set_count)
        return *location;
    return std::max(set_count, 0);
}

} // namespace depot_layout
