#pragma once

#include <array>
#include <string>

#include "pacore/color/color.h"
#include "pacore/color/color_array.h"
#include "pacore/color/grid.h"

// The boxes of a fixed color board (a grid list of hex codes and names) and their edits: the
// rules behind the board's box actions, the color box dialog and the board conversions. Every
// function checks its indexes and leaves the list as it was when they do not fit.

// Whether box idx holds a color (0 <= idx < number of boxes).
bool box_holds_color(const GridList& list, int idx);

// The outline of box idx of a fixed board in `outline`, or in black or white when `outline` would
// not stand out (3:1) from what the box shows: its color, or the board's white for a slot
// without one.
std::array<int, 3> box_outline(const GridList& list, int idx, const std::array<int, 3>& outline);

// A new box before box idx (0 <= idx <= n; n appends). False when idx is out of range.
bool insert_box(GridList& list, int idx, const std::string& hex, const std::string& name = {});
void append_box(GridList& list, const std::string& hex, const std::string& name = {});
// Swaps the colors and names of two different boxes that both hold colors.
bool switch_boxes(GridList& list, int a, int b);

enum class BoxDeletion
{
    None,     // nothing happened
    Whitened, // the box became white without name; a second delete removes it
    Removed,
};

// Deletes box idx if it is below min(col^2, n): a white box, or any box when `direct`, is
// removed; another box is first whitened. A board of a single white box keeps it.
BoxDeletion delete_box(GridList& list, int idx, int col, bool direct);

// The text of a name field as a one-line name: cut at vertical tab, bell, form feed, line feed,
// carriage return and tab, empty pieces dropped, the first piece trimmed (or empty).
std::string box_name_from_text(const std::string& text);

// The color box dialog's store: `remembered` is the box it was loaded with and `target` the index
// typed in (both from 0). target == remembered == n appends; two boxes: equal replaces color and
// name, different moves the box from remembered to target with the new color and name. False when
// nothing was stored.
bool apply_box_edit(GridList& list, int remembered, int target, const std::string& hex,
                    const std::string& name);

// A fixed board of the grid's cells, row by row, without names.
GridList fixed_board_from_grid(const RgbArray& grid);

// The reference board: the five colors in display order (2, 1, 0, 3, 4) named main_label + " i",
// one white box without name, then for each color in display order the color again followed by
// its assistant colors named ref_label + " i-k".
GridList reference_board(const std::array<Color, 5>& colors, const GridAssitLocs& assitlocs,
                         const std::string& main_label, const std::string& ref_label);
