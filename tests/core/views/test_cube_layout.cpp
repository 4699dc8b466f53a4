// The result table's geometry: color rectangle, assistant boxes and their drawing order, hit
// tests, the narrow-table rule, slider positions of H, S and V and the refresh skip rule.

#include "pacore/views/cube_layout.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "pacore/error.h"
#include "pacore/views/mode_info.h"
#include "support/printers.h"

namespace {

TEST(CubeLayout, ColorRectAndAssistBoxes)
{
    // A ratio of 0.9 keeps 90% of each side and centres the result. A 200 x 100 area gives margins
    // of 10 and 5 and a 180 x 90 rectangle, while a ratio of 1.0 fills the area.
    const Box rect = cube_color_rect(200, 100, 0.9);
    EXPECT_DOUBLE_EQ(rect.left, 10.0);
    EXPECT_DOUBLE_EQ(rect.top, 5.0);
    EXPECT_DOUBLE_EQ(rect.width, 180.0);
    EXPECT_DOUBLE_EQ(rect.height, 90.0);
    EXPECT_EQ(cube_color_rect(50, 40, 1.0), (Box{0, 0, 50, 40}));

    EXPECT_TRUE(cube_assist_boxes(rect, 0).empty());
    // Three records: four slots, the left one keeps the main color.
    const auto boxes = cube_assist_boxes(rect, 3);
    ASSERT_EQ(boxes.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(boxes[i].left, 10.0 + 45.0 * (i + 1));
        EXPECT_DOUBLE_EQ(boxes[i].top, 5.0 + 90.0 - 22.5);
        EXPECT_DOUBLE_EQ(boxes[i].width, 45.0);
        EXPECT_DOUBLE_EQ(boxes[i].height, 22.5);
    }
    EXPECT_DOUBLE_EQ(boxes[2].left + boxes[2].width, rect.left + rect.width);

    // Here the dot sits a fifth of the box's width and height in from its top-left corner: 45 / 5
    // = 9 and 22.5 / 5 = 4.5.
    const Point dot = cube_assist_dot(boxes[0]);
    EXPECT_DOUBLE_EQ(dot.x, 55.0 + 9.0);
    EXPECT_DOUBLE_EQ(dot.y, 72.5 + 4.5);
    // Here the link box is a third of the rectangle's size, 60 x 30 out of 180 x 90, and aligned
    // with its left edge.
    const Box link = cube_link_box(rect);
    EXPECT_DOUBLE_EQ(link.width, 60.0);
    EXPECT_DOUBLE_EQ(link.height, 30.0);
    EXPECT_DOUBLE_EQ(link.left, 10.0);
}

TEST(CubeLayout, DrawingOrderPutsActivatedLast)
{
    struct Case
    {
        int n;
        int activated;
        std::vector<int> order;
    };
    // The order starts just after the activated index and wraps, so the activated assistant is
    // drawn last. An index of -1 or one past the end leaves 0..n-1 unchanged.
    const std::vector<Case> cases{
        {0, -1, {}},
        {3, -1, {0, 1, 2}},
        {3, 0, {1, 2, 0}},
        {3, 1, {2, 0, 1}},
        {3, 2, {0, 1, 2}},
        {4, 7, {0, 1, 2, 3}}, // an index beyond the list rotates nothing
        {1, 0, {0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cube_assist_order(c.n, c.activated), c.order) << c.n << " " << c.activated;
}

TEST(CubeLayout, HitTests)
{
    const Box rect{10, 10, 100, 80};
    EXPECT_TRUE(strictly_inside(rect, {50, 50}));
    // Points on an edge are outside, so a shared border never counts as a hit.
    EXPECT_FALSE(strictly_inside(rect, {10, 50})); // on the edge
    EXPECT_FALSE(strictly_inside(rect, {110, 50}));
    EXPECT_FALSE(strictly_inside(rect, {5, 50}));

    // Two overlapping boxes: the first in drawing order wins.
    const std::vector<Box> boxes{{0, 0, 10, 10}, {5, 5, 10, 10}};
    EXPECT_EQ(cube_hit_assist(boxes, {0, 1}, {7, 7}), 0);
    EXPECT_EQ(cube_hit_assist(boxes, {1, 0}, {7, 7}), 1);
    // (12, 12) lies only in box 1, so box 1 is returned whatever the order.
    EXPECT_EQ(cube_hit_assist(boxes, {0, 1}, {12, 12}), 1);
    EXPECT_EQ(cube_hit_assist(boxes, {0, 1}, {30, 30}), -1);
    EXPECT_EQ(cube_hit_assist({}, {}, {1, 1}), -1);
}

TEST(CubeLayout, NarrowTableAndAreaHeight)
{
    // Numeric boxes are shown above 650 pixels. At exactly 650 they are shown only when the flag
    // is true, and at 649 they stay hidden even with it.
    EXPECT_FALSE(cube_numeric_boxes_shown(649, true));
    EXPECT_TRUE(cube_numeric_boxes_shown(651, false));
    EXPECT_TRUE(cube_numeric_boxes_shown(650, true));
    EXPECT_FALSE(cube_numeric_boxes_shown(650, false));
    // The height is 72% of the width, cut to whole pixels: 50 gives 36, and 84 gives 60.48, which
    // becomes 60. Negative widths give 0, and the result stops at cube_area_max_height.
    EXPECT_EQ(cube_area_height(50), 36);
    EXPECT_EQ(cube_area_height(80), 57); // 57.6 cut to whole pixels
    EXPECT_EQ(cube_area_height(-4), 0);
    EXPECT_EQ(cube_area_height(84), 60);
    EXPECT_EQ(cube_area_height(300), cube_area_max_height); // wide cubes: the swatch stops growing
}

TEST(CubeLayout, NumberTextWidthTakesTheWidestDigitEverywhere)
{
    const std::array<int, 10> even{7, 7, 7, 7, 7, 7, 7, 7, 7, 7};
    const std::array<int, 10> proportional{8, 4, 7, 7, 8, 7, 7, 6, 9, 7}; // "8" widest
    struct Case
    {
        const std::array<int, 10>& digits;
        int dot, int_digits, decimals, width;
    };
    // Every digit is sized as the widest digit, and the dot width is added only when decimals is
    // nonzero. With the proportional set, 4 x 9 + 3 = 39 and 3 x 9 = 27.
    const Case cases[] = {
        {even, 3, 3, 0, 21},         // "255"
        {even, 3, 3, 3, 45},         // "359.999"
        {proportional, 3, 1, 3, 39}, // "1.000" sized as "8.888"
        {proportional, 2, 3, 0, 27}, // "143" sized as "888": wider than its own digits
        {proportional, 2, 0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cube_number_text_width(c.digits, c.dot, c.int_digits, c.decimals), c.width)
            << c.int_digits << "." << c.decimals;
}

TEST(CubeLayout, HsvSliderPositions)
{
    struct Case
    {
        int component;
        double value;
        int pos;
    };
    // Hue maps to thousandths of a degree, and S and V map to thousandths, truncated toward zero.
    // Hue stays below 360000, negatives go to 0, and component 3 throws InvalidArgument.
    const std::vector<Case> cases{
        {0, 120.5, 120500},
        {0, 0.0, 0},
        {0, 359.99999, 359999}, // never the slider's 360000
        {0, 360.0, 359999},
        {1, 0.29f, 290},        // the single-precision value 0.29 is meant
        {1, 1.0, 1000},
        {2, 0.5, 500},
        {2, 0.0015, 1},         // cut toward zero
        {2, -0.2, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cube_hsv_slider_pos(c.component, c.value), c.pos)
            << c.component << " " << c.value;
    EXPECT_THROW(cube_hsv_slider_pos(3, 0.5), InvalidArgument);
}

TEST(CubeLayout, RefreshSkipRule)
{
    struct Case
    {
        const char* shown;
        Hsv hsv;
        bool skip;
    };
    // In these cases, skipping needs the shown text to equal the color's hex and the color to be
    // chromatic. That means saturation above 0.01 and value strictly between 0.01 and 0.99, so
    // 0.985 may skip but 0.99 may not.
    const std::vector<Case> cases{
        {"", {200.0f, 0.5f, 0.5f}, false},   // field not showing it yet
        {"*", {200.0f, 0.5f, 0.5f}, true},   // shows it, chromatic: skip
        {"*", {0.0f, 0.0f, 0.5f}, false},    // grey
        {"*", {0.0f, 0.01f, 0.5f}, false},   // saturation not above 0.01
        {"*", {0.0f, 0.5f, 0.01f}, false},   // near black
        {"*", {0.0f, 0.5f, 0.99f}, false},   // near white
        {"*", {0.0f, 0.5f, 0.985f}, true},
    };
    for (const auto& c : cases) {
        const Color color(Triple(c.hsv), "hsv");
        // "*" stands for the color's own hex, computed per case. An empty string stands for a
        // field that shows nothing yet.
        const std::string shown = std::string(c.shown) == "*" ? color.hec() : std::string(c.shown);
        EXPECT_EQ(cube_can_skip_refresh(shown, color), c.skip) << color.hec();
    }
}

TEST(ModeInfo, PackAndUnpack)
{
    for (int major = 0; major < 2; ++major)
        for (int minor = 0; minor < 2; ++minor) {
            // Two flags are packed as major + 2 x minor, which gives codes 0 to 3. The next check
            // shows that unpacking 9, outside that range, gives both flags false.
            const int code = info_code(major, minor);
            EXPECT_EQ(code, major + 2 * minor);
            EXPECT_EQ(info_flags(code), std::make_pair(bool(major), bool(minor)));
        }
    EXPECT_EQ(info_flags(9), std::make_pair(false, false));
}

} // namespace
