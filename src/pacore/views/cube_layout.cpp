/*
 * Computes the pixel rectangles of a result-table cube and its assistant boxes, together with the
 * hit test, size and slider rules that use them. cube_color_rect gives the painted rectangle from
 * which the assistant, link and conflict boxes are derived. cube_assist_order then feeds both
 * drawing and cube_hit_assist, so that hits follow the drawing order.
 */
#include "pacore/views/cube_layout.h"

#include <algorithm>
#include <cmath>

#include "pacore/error.h"

Box cube_color_rect(double w, double h, double ratio)
{
    return Box{w * (1.0 - ratio) / 2.0, h * (1.0 - ratio) / 2.0, w * ratio, h * ratio};
}

std::vector<Box> cube_assist_boxes(const Box& rect, int n)
{
    std::vector<Box> boxes;
    if (n <= 0)
        return boxes;
    // Example: n 3 on a rectangle 80 wide gives boxes 20 wide at 20, 40 and 60 from its left edge.
    const double wid = rect.width / (n + 1);
    const double hei = rect.height / 4.0;
    boxes.reserve(n);
    for (int i = 0; i < n; ++i)
        boxes.push_back(Box{rect.left + rect.width * (i + 1) / (n + 1),
                            rect.top + rect.height - hei, wid, hei});
    return boxes;
}

std::vector<int> cube_assist_order(int n, int activated_assit_idx)
{
    std::vector<int> order;
    if (n <= 0)
        return order;
    // Example: n 4 with activated 1 gives 2, 3, 0, 1. An out-of-range index gives 0..n-1.
    const int start = (activated_assit_idx >= 0 && activated_assit_idx < n)
                          ? activated_assit_idx + 1
                          : 0;
    for (int k = 0; k < n; ++k)
        order.push_back((start + k) % n);
    return order;
}

Point cube_assist_dot(const Box& box)
{
    return Point{box.left + box.width / 5.0, box.top + box.height / 5.0};
}

Box cube_link_box(const Box& rect)
{
    return Box{rect.left, rect.top, rect.width / 3.0, rect.height / 3.0};
}

Box cube_conflict_box(const Box& rect)
{
    const double side = std::min(rect.width, rect.height) / 5.0;
    const double margin = side / 4.0;
    // Example: a 100 x 60 rectangle gives side 12 and margin 3, so the box sits 15 in from the
    // right and 3 down.
    return Box{rect.left + rect.width - side - margin, rect.top + margin, side, side};
}

bool strictly_inside(const Box& box, Point pt)
{
    return pt.x > box.left && pt.x < box.left + box.width && pt.y > box.top &&
           pt.y < box.top + box.height;
}

bool inside_or_on(const Box& box, Point pt)
{
    return pt.x >= box.left && pt.x <= box.left + box.width && pt.y >= box.top &&
           pt.y <= box.top + box.height;
}

int cube_hit_assist(const std::vector<Box>& boxes, const std::vector<int>& order, Point pt)
{
    // Neighbouring boxes share an edge, and inside_or_on matches both sides of it; the one earlier
    // in order wins.
    for (int idx : order)
        if (idx >= 0 && idx < int(boxes.size()) && inside_or_on(boxes[idx], pt))
            return idx;
    return -1;
}

int cube_area_height(int width)
{
    // Example: width 50 gives 36, and width 100 gives 72, capped at 60. A negative width gives 0.
    return std::min(cube_area_max_height, static_cast<int>(std::max(0, width) * 0.72));
}

int cube_number_text_width(const std::array<int, 10>& digit_advances, int dot_advance,
                           int int_digits, int decimals)
{
    const int digit = *std::max_element(digit_advances.begin(), digit_advances.end());
    const int digits = std::max(0, int_digits) + std::max(0, decimals);
    // Example: 3 digits, 2 decimals, widest digit 8 and dot 4 give 5 x 8 + 4 = 44.
    return digits * digit + (decimals > 0 ? dot_advance : 0);
}

bool cube_numeric_boxes_shown(int table_width, bool shown)
{
    if (table_width < cube_narrow_width)
        return false;
    if (table_width > cube_narrow_width)
        return true;
    // At exactly the narrow width, the current state is kept.
    return shown;
}

int cube_hsv_slider_pos(int component, double value)
{
    // The component is checked before NaN, so a bad index throws even for a NaN value.
    if (component < 0 || component > 2)
        throw InvalidArgument("HSV component index must be 0, 1 or 2");
    const int top = component == 0 ? 359999 : 1000;
    if (std::isnan(value))
        return 0;
    // Scaled in float so that the position follows the single-precision value; 0.5 gives 500, 1.2
    // clamps to 1000, and negatives give 0.
    const float scaled = static_cast<float>(value) * 1000.0f;
    return static_cast<int>(std::clamp(std::trunc(double(scaled)), 0.0, double(top)));
}

bool cube_can_skip_refresh(std::string_view hec_shown, const Color& color)
{
    return hec_shown == color.hec() && double(color.s()) > 0.01 && double(color.v()) > 0.01 &&
           double(color.v()) < 0.99;
}
