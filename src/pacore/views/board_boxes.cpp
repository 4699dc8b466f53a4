/*
 * Edits a fixed board's two parallel lists, colors and names, in place, and builds boards from a
 * grid image or from the five colors and their assistant points. Each editing function first
 * checks its indexes and returns without a change when they do not fit. It then pads the names to
 * the colors' length, so that both lists can be indexed, swapped and shifted together. The board's
 * white stands for an emptied slot, which a second deletion removes.
 */
#include "pacore/views/board_boxes.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "pacore/color/contrast.h"

namespace {

// The order in which reference_board lays out the five color indexes, in both of its passes.
constexpr std::array<int, 5> kDisplayOrder{2, 1, 0, 3, 4};
// Written without a leading '#'. delete_box compares stored codes with it exactly, so a lower-case
// "ffffff" does not count as white.
const std::string kWhite = "FFFFFF";

int box_count(const GridList& list)
{
    return int(list.colors.size());
}

// Names follow colors one to one; a list read from elsewhere may be short of names.
void pad_names(GridList& list)
{
    // Only ever grows the names and never cuts them, so a names list longer than the colors keeps
    // its extra entries.
    if (list.names.size() < list.colors.size())
        list.names.resize(list.colors.size());
}

bool is_line_break(char ch)
{
    return ch == '\v' || ch == '\a' || ch == '\f' || ch == '\n' || ch == '\r' || ch == '\t';
}

std::string trimmed(const std::string& text)
{
    const auto not_space = [](unsigned char ch) { return !std::isspace(ch); };
    const auto begin = std::find_if(text.begin(), text.end(), not_space);
    // base() of the reverse iterator points just past the last non-space. For an all-space text,
    // begin lands at the end and end at the start, so the check below returns empty rather than
    // building a reversed range.
    const auto end = std::find_if(text.rbegin(), text.rend(), not_space).base();
    return begin < end ? std::string(begin, end) : std::string();
}

} // namespace

bool box_holds_color(const GridList& list, int idx)
{
    return idx >= 0 && idx < box_count(list);
}

std::array<int, 3> box_outline(const GridList& list, int idx, const std::array<int, 3>& outline)
{
    std::array<int, 3> shown{255, 255, 255};
    if (box_holds_color(list, idx)) {
        const auto rgb = Color::hec2rgb(list.colors[size_t(idx)]);
        shown = {int(rgb[0]), int(rgb[1]), int(rgb[2])};
    }
    return contrast::standing_out(outline, shown, 3.0);
}

bool insert_box(GridList& list, int idx, const std::string& hex, const std::string& name)
{
    // idx == n is allowed and appends after the last box.
    if (idx < 0 || idx > box_count(list))
        return false;
    pad_names(list);
    list.colors.insert(list.colors.begin() + idx, hex);
    list.names.insert(list.names.begin() + idx, name);
    return true;
}

void append_box(GridList& list, const std::string& hex, const std::string& name)
{
    insert_box(list, box_count(list), hex, name);
}

bool switch_boxes(GridList& list, int a, int b)
{
    if (a == b || !box_holds_color(list, a) || !box_holds_color(list, b))
        return false;
    pad_names(list);
    std::swap(list.colors[std::size_t(a)], list.colors[std::size_t(b)]);
    std::swap(list.names[std::size_t(a)], list.names[std::size_t(b)]);
    return true;
}

BoxDeletion delete_box(GridList& list, int idx, int col, bool direct)
{
    const int n = box_count(list);
    // A lone white box stays; a lone colored box can still be whitened, or removed when direct.
    if (n == 1 && list.colors[0] == kWhite)
        return BoxDeletion::None;
    // Only boxes shown on the col x col grid can be deleted: with col 3 and 12 boxes, indexes 9 to
    // 11 give None.
    if (idx < 0 || idx >= std::min(col * col, n))
        return BoxDeletion::None;
    pad_names(list);
    const std::size_t k = std::size_t(idx);
    // Deletion takes two steps unless direct: a colored box is whitened first, and only a white
    // one is erased.
    if (direct || list.colors[k] == kWhite) {
        list.colors.erase(list.colors.begin() + idx);
        list.names.erase(list.names.begin() + idx);
        return BoxDeletion::Removed;
    }
    list.colors[k] = kWhite;
    list.names[k].clear();
    return BoxDeletion::Whitened;
}

std::string box_name_from_text(const std::string& text)
{
    std::size_t start = 0;
    // start may reach size() so that a text ending in a break ends the loop cleanly. Only the
    // first non-empty piece counts, even when trimming leaves it empty: " \nab" gives "".
    while (start <= text.size()) {
        std::size_t end = start;
        while (end < text.size() && !is_line_break(text[end]))
            ++end;
        if (end > start)
            return trimmed(text.substr(start, end - start));
        start = end + 1;
    }
    return {};
}

bool apply_box_edit(GridList& list, int remembered, int target, const std::string& hex,
                    const std::string& name)
{
    const int n = box_count(list);
    // The slot just after the last box appends only when the dialog was also loaded from that
    // slot.
    if (target == n && remembered == n) {
        append_box(list, hex, name);
        return true;
    }
    if (!box_holds_color(list, target) || !box_holds_color(list, remembered))
        return false;
    pad_names(list);
    if (target == remembered) {
        list.colors[std::size_t(target)] = hex;
        list.names[std::size_t(target)] = name;
        return true;
    }
    // The target index counts after the removal. With 4 boxes, remembered 1 and target 3, the box
    // leaves index 1 and is inserted at 3, the end of the three remaining boxes, so it becomes the
    // last one.
    list.colors.erase(list.colors.begin() + remembered);
    list.names.erase(list.names.begin() + remembered);
    list.colors.insert(list.colors.begin() + target, hex);
    list.names.insert(list.names.begin() + target, name);
    return true;
}

GridList fixed_board_from_grid(const RgbArray& grid)
{
    GridList list;
    const std::size_t cells = grid.pixel_count();
    list.colors.reserve(cells);
    for (std::size_t c = 0; c < cells; ++c) {
        // Each pixel takes three consecutive values of data, red, green and blue, which are turned
        // into one hex code.
        const Triple rgb(std::array<double, 3>{
            double(grid.data[c * 3]), double(grid.data[c * 3 + 1]), double(grid.data[c * 3 + 2])});
        list.colors.push_back(Color::rgb2hec(rgb));
    }
    // One empty name per cell, so names and colors match in count.
    list.names.assign(cells, std::string());
    return list;
}

GridList reference_board(const std::array<Color, 5>& colors, const GridAssitLocs& assitlocs,
                         const std::string& main_label, const std::string& ref_label)
{
    GridList list;
    const auto main_name = [&main_label](int i) { return main_label + " " + std::to_string(i); };
    // First pass: the five colors, each named by its color index i, not by its position on the
    // board.
    for (int i : kDisplayOrder)
        append_box(list, colors[std::size_t(i)].hec(), main_name(i));
    // An unnamed white box separates the two passes.
    append_box(list, kWhite);
    // Second pass: each color again, then its assistant colors generated from their h, s, v and
    // relativity. Two colors with 2 and 1 assistants give 5 + 1 + 5 + 3 = 14 boxes.
    for (int i : kDisplayOrder) {
        const Color& color = colors[std::size_t(i)];
        append_box(list, color.hec(), main_name(i));
        const auto& records = assitlocs[std::size_t(i)];
        for (std::size_t k = 0; k < records.size(); ++k) {
            const AssistRecord& r = records[k];
            append_box(list, gen_assit_color(color, r.h, r.s, r.v, r.relativity).hec(),
                       ref_label + " " + std::to_string(i) + "-" + std::to_string(k));
        }
    }
    return list;
}
