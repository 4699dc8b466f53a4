/*
 * Checks info_circles_drawing on the circles around a hovered assistant point. The frame takes the
 * positive color for the activated assistant point and the negative color for the other two cases.
 * The circle under the cursor gets stronger alphas, and the pin keeps its diagonal except on a
 * fixed assistant point.
 */
#include "pacore/views/info_circles.h"

#include <gtest/gtest.h>

#include "args_env.h"
#include "pacore/state/args.h"

namespace {

// An assistant point's three circles (plus, minus, pin), the pin with its diagonal and outline.
OuterCircles assistant_hover(int main_idx, int assit_idx, int info_idx)
{
    OuterCircles hover;
    hover.main_idx = main_idx;
    hover.assit_idx = assit_idx;
    hover.info_idx = info_idx;
    const std::vector<Point> line{{0, 0}, {1, 1}};
    const std::vector<Point> outline{{0, 0}, {1, 0}, {1, 1}};
    // The pin circle's strokes are a diagonal then an outline, so the outline is the last stroke.
    hover.circles = {{Box{0, 0, 4, 4}, {line, line}},
                     {Box{5, 0, 4, 4}, {line}},
                     {Box{10, 0, 4, 4}, {line, outline}}};
    return hover;
}

} // namespace

TEST(InfoCircles, FrameStrengthAndPin)
{
    ArgsEnv env;
    Args args{env.resources(), true};
    args.positive_color = {1, 2, 3};
    args.negative_color = {7, 8, 9};
    args.negative_wid = 3;
    args.sys_activated_idx = 2;
    args.sys_activated_assit_idx = 0;
    args.sys_grid_assitlocs[2] = {AssistRecord{}, AssistRecord{}};
    // Assistant point 1 of the activated color is fixed, which the second case relies on.
    args.sys_grid_assitlocs[2][1].relativity = false;

    struct Case
    {
        const char* name;
        int main_idx, assit_idx;
        bool positive;
        std::size_t pin_strokes;
    };
    const Case cases[] = {{"the activated assistant point", 2, 0, true, 2},
                          {"another, fixed assistant point of the color", 2, 1, false, 1},
                          {"another color's point", 3, -1, false, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const InfoCirclesDrawing drawing =
            info_circles_drawing(assistant_hover(c.main_idx, c.assit_idx, 1), args, 160);
        EXPECT_EQ(drawing.frame, c.positive ? args.positive_color : args.negative_color);
        EXPECT_DOUBLE_EQ(drawing.pen_width, 2.0);
        ASSERT_EQ(drawing.circles.size(), 3u);
        // The circle at info_idx 1 takes the given pen alpha and fill 120; the others are drawn at
        // 100 with no fill.
        EXPECT_EQ(drawing.circles[1].pen_alpha, 160); // under the cursor
        EXPECT_EQ(drawing.circles[1].fill_alpha, 120);
        EXPECT_EQ(drawing.circles[0].pen_alpha, 100);
        EXPECT_EQ(drawing.circles[0].fill_alpha, 0);
        ASSERT_EQ(drawing.circles[2].strokes.size(), c.pin_strokes);
        EXPECT_EQ(drawing.circles[2].strokes.back().size(), 3u); // the outline always stays
    }
}
