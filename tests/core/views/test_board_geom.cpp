// The board's pure geometry: the square at a size, boxes under the pointer, point pixels, snapped
// and clamped drags, point hit order, keyboard steps, zoom, the spread of a reset and the
// selection rules.

#include <cmath>

#include <gtest/gtest.h>

#include "pacore/views/board_geom.h"

namespace {

TEST(BoardGeom, SquareAtSize)
{
    struct Case
    {
        int w, h, col;
        double x0, y0;
        int cs;
        double sw;
    };
    const Case cases[] = {
        {600, 500, 9, 75, 25, 450, 50},
        {500, 600, 9, 25, 75, 450, 50},
        // trunc(101 x 0.9) = 90; the corner sits on half pixels.
        {101, 101, 4, 5.5, 5.5, 90, 22.5},
        {0, 0, 9, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        const BoardGeometry g = board_geometry(c.w, c.h, 0.9, c.col);
        EXPECT_DOUBLE_EQ(g.x0, c.x0);
        EXPECT_DOUBLE_EQ(g.y0, c.y0);
        EXPECT_EQ(g.cs, c.cs);
        EXPECT_DOUBLE_EQ(g.sw, c.sw);
    }
}

TEST(BoardGeom, BoxUnderPointerAndItsSquare)
{
    const BoardGeometry g = board_geometry(600, 500, 0.9, 9); // square (75, 25, 450), cells 50
    struct Case
    {
        Point p;
        int box;
    };
    const Case cases[] = {
        {{76, 26}, 0},    {{124.9, 26}, 0}, {{125, 26}, 1},
        {{524, 474}, 80}, {{75, 100}, -1},  {{525, 100}, -1},
        {{300, 25}, -1},  {{300, 475}, -1}, {{300, 250}, 4 * 9 + 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
        EXPECT_EQ(box_at(g, c.p), c.box);
    }
    EXPECT_EQ(box_rect(g, 10), (Box{125, 75, 50, 50}));
    EXPECT_EQ(box_rect(g, 80), (Box{475, 425, 50, 50}));
}

TEST(BoardGeom, PointPixelsTruncate)
{
    const BoardGeometry g = board_geometry(601, 501, 0.9, 9); // x0 = 75.5, y0 = 25.5, cs = 450
    const Point main = main_point_pixel(g, {0.5, 0.15});
    EXPECT_EQ(main, (Point{300, 93})); // 300.5, 93.0
    EXPECT_EQ(assit_point_pixel(g, main, {0.1, -0.101, 0, 0, 0, true}), (Point{345, 47}));
}

TEST(BoardGeom, DraggedMainPointSnapsAndStopsAtTheEdge)
{
    // col 9: the step is 1/18 board units = 25 pixels; 15 % of it is 3.75 pixels.
    const BoardGeometry g = board_geometry(600, 500, 0.9, 9);
    struct Case
    {
        Point p;
        GridPoint location;
    };
    const Case cases[] = {
        {{75 + 25 * 3 + 3, 25 + 25 * 7 - 3}, {3.0 / 18, 7.0 / 18}}, // within 15 %: snapped
        {{75 + 25 * 3 + 10, 25 + 225}, {85.0 / 450, 0.5}},          // between: stays
        {{700, -80}, {1.0, 0.0}},                                   // beyond the edge: clamped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
        const GridPoint got = main_location_at(g, c.p);
        EXPECT_NEAR(got.x, c.location.x, 1e-12);
        EXPECT_NEAR(got.y, c.location.y, 1e-12);
    }
}

TEST(BoardGeom, DraggedAssistantOffsetSnapsAndClamps)
{
    const BoardGeometry g = board_geometry(600, 500, 0.9, 9);
    const GridPoint main{0.5, 0.5}; // pixel (300, 250)
    const auto near_step = assit_offset_at(g, {300 + 50 + 2, 250 - 25 - 1}, main);
    EXPECT_NEAR(near_step.first, 2.0 / 18, 1e-12);
    EXPECT_NEAR(near_step.second, -1.0 / 18, 1e-12);
    const auto far = assit_offset_at(g, {300 + 900, 250 - 2000}, main);
    EXPECT_DOUBLE_EQ(far.first, 1.0);
    EXPECT_DOUBLE_EQ(far.second, -1.0);
}

TEST(BoardGeom, PointHitOrder)
{
    const std::array<Point, 5> mains{Point{100, 100}, Point{200, 200}, Point{300, 300},
                                     Point{400, 400}, Point{500, 500}};
    std::array<std::vector<Point>, 5> assits;
    assits[0] = {{120, 100}, {121, 100}};
    assits[1] = {{100, 100}}; // lies on main point 0, which comes first
    struct Case
    {
        Point p;
        std::optional<BoardPointHit> hit;
    };
    const Case cases[] = {
        {{100, 100}, BoardPointHit{0, -1}},
        {{119, 112}, BoardPointHit{0, -1}}, // within the main radius 24
        {{126, 104}, BoardPointHit{0, 1}},  // both assistant points: the last wins
        {{205, 190}, BoardPointHit{1, -1}},
        {{250, 250}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
        EXPECT_EQ(hit_board_point(c.p, mains, assits, 24, 12), c.hit);
    }
}

TEST(BoardGeom, KeyboardStepsWrapMainPointsAndClampAssistants)
{
    struct Case
    {
        GridPoint from;
        int dx, dy;
        GridPoint to;
    };
    const Case cases[] = {
        {{1.0, 0.5}, 1, 0, {1.0 / 18, 0.5}}, // wraps to the step itself
        {{0.0, 0.0}, -3, -1, {17.0 / 18, 17.0 / 18}},
        {{0.5, 0.5}, 0, 7, {0.5, 0.5 + 1.0 / 18}},
        // An edge that does not move stays, and a step that ends on an edge stops there.
        {{1.0, 0.5}, 0, 1, {1.0, 0.5 + 1.0 / 18}},
        {{0.5, 1.0}, -1, 0, {0.5 - 1.0 / 18, 1.0}},
        {{1.0, 1.0}, -1, -1, {17.0 / 18, 17.0 / 18}},
        {{17.0 / 18, 1.0 / 18}, 1, -1, {1.0, 0.0}},
    };
    for (const Case& c : cases) {
        const GridPoint got = main_point_stepped(c.from, c.dx, c.dy, 9);
        EXPECT_NEAR(got.x, c.to.x, 1e-12);
        EXPECT_NEAR(got.y, c.to.y, 1e-12);
    }
    const AssistRecord r = assit_point_stepped({0.98, -0.5, 30, 0.1, 0, false}, 1, -1, 9);
    EXPECT_DOUBLE_EQ(r.dx, 1.0);
    EXPECT_NEAR(r.dy, -0.5 - 1.0 / 18, 1e-12);
    EXPECT_EQ(r.h, 30);
    EXPECT_FALSE(r.relativity);
}

TEST(BoardGeom, ZoomKeepsTheGridWithinItsRange)
{
    EXPECT_EQ(zoomed_col(9, 1.1), 8);
    EXPECT_EQ(zoomed_col(9, 1 / 1.1), 10);
    EXPECT_EQ(zoomed_col(1, 1.1), 1);
    EXPECT_EQ(zoomed_col(51, 0.5), 51);
    EXPECT_EQ(zoomed_col(9, 1.0), 9);
}

TEST(BoardGeom, ResetSpreadsAssistantsAroundTheirPoint)
{
    const auto offsets = spread_assit_offsets(3);
    ASSERT_EQ(offsets.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        const double t = 2.0 * M_PI * double(k) / 3.0;
        EXPECT_NEAR(offsets[k].first, 0.2 * std::cos(t), 1e-12);
        EXPECT_NEAR(offsets[k].second, 0.2 * std::sin(t), 1e-12);
    }
    EXPECT_TRUE(spread_assit_offsets(0).empty());
}

TEST(BoardGeom, SelectionNormalisation)
{
    struct Case
    {
        BoxSelection in;
        int n, col;
        BoxSelection out;
    };
    const Case cases[] = {
        {{12, 12}, 10, 3, {8, 8}},  // col 3: nothing past the ninth cell
        {{12, 12}, 10, 4, {10, 9}}, // col 4: the empty slot after the last box
        {{-1, -1}, 4, 3, {0, 0}},
        {{5, 2}, 0, 9, {0, -1}}, // no box: only the empty slot
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << " boxes, col " << c.col);
        EXPECT_EQ(normalized_selection(c.in, c.n, c.col), c.out);
    }
    EXPECT_EQ(stepped_selection(4, 1, 1, 3), 8);
    EXPECT_EQ(stepped_selection(4, -5, -2, 3), 0);
}

} // namespace
