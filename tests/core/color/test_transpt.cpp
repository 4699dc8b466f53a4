#include "pacore/color/transpt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <vector>

#include "pacore/error.h"
#include "support/printers.h"

namespace {

constexpr double kTol = 1e-9;

void expect_near(Point actual, Point expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, kTol) << what;
    EXPECT_NEAR(actual.y, expected.y, kTol) << what;
}

TEST(Transpt, RotatePoint)
{
    struct Case
    {
        Point point;
        double theta;
        Point expected;
    };
    const Case cases[] = {
        {{0.2, 0.0}, 90.0, {0.0, 0.2}},
        {{1.0, 0.0}, 180.0, {-1.0, 0.0}},
        {{1.0, 0.0}, -90.0, {0.0, -1.0}},
        {{3.0, 4.0}, 360.0, {3.0, 4.0}},
        {{1.0, 1.0}, 45.0, {0.0, std::sqrt(2.0)}},
        {{2.0, -1.0}, 0.0, {2.0, -1.0}},
    };
    for (const auto& c : cases)
        expect_near(rotate_point(c.point, c.theta), c.expected, "rotate_point");

    // About a centre: a quarter turn of (12, 10) around (10, 10) lands on (10, 12).
    expect_near(rotate_point_center({10.0, 10.0}, {12.0, 10.0}, 90.0), {10.0, 12.0}, "center");
    expect_near(rotate_point_center({-5.0, 3.0}, {-5.0, 3.0}, 73.0), {-5.0, 3.0}, "fixed centre");
}

TEST(Transpt, AssistantPointsSpreadEvenlyAroundAMainPoint)
{
    // The board places n assistant points at k / n * 360 degrees; they must close the circle.
    const int n = 7;
    Point sum;
    for (int k = 0; k < n; ++k) {
        const Point p = rotate_point({0.2, 0.0}, 360.0 * k / n);
        EXPECT_NEAR(std::hypot(p.x, p.y), 0.2, kTol);
        sum = {sum.x + p.x, sum.y + p.y};
    }
    expect_near(sum, {0.0, 0.0}, "sum of evenly spread points");
}

TEST(Transpt, ThetaLiesInHalfOpenRangeUpTo360)
{
    struct Case
    {
        Point point;
        double theta;
    };
    const Case cases[] = {
        {{1.0, 0.0}, 360.0},   {{0.0, 1.0}, 90.0},   {{0.0, -1.0}, 270.0},  {{0.0, 0.0}, 270.0},
        {{-1.0, 0.0}, 180.0},  {{1.0, -1.0}, 315.0}, {{1.0, 1.0}, 45.0},    {{-1.0, 1.0}, 135.0},
        {{-1.0, -1.0}, 225.0}, {{5.0, -0.0}, 360.0}, {{0.0, 1e-300}, 90.0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(get_theta(c.point), c.theta, kTol) << c.point.x << ", " << c.point.y;
        EXPECT_GT(get_theta(c.point), 0.0);
        EXPECT_LE(get_theta(c.point), 360.0);
    }
    EXPECT_NEAR(get_theta_center({10.0, 10.0}, {10.0, 20.0}), 90.0, kTol);
    EXPECT_NEAR(get_theta_center({10.0, 10.0}, {9.0, 9.0}), 225.0, kTol);
    EXPECT_EQ(get_theta_center({3.0, 3.0}, {3.0, 3.0}), 270.0);
}

TEST(Transpt, BoxesAndLinkTag)
{
    EXPECT_EQ(get_outer_box({10.0, 20.0}, 5.0), (Box{5.0, 15.0, 10.0, 10.0}));
    EXPECT_EQ(get_box_center({5.0, 15.0, 10.0, 10.0}), (Point{10.0, 20.0}));
    EXPECT_EQ(get_box_center({-4.0, 2.0, 3.0, 7.0}), (Point{-2.5, 5.5}));

    // A wide box: shift 10, inner box (10, 10, 60, 20), squares of side 30 centred vertically.
    const LinkTag tag = get_link_tag({0.0, 0.0, 80.0, 40.0});
    EXPECT_EQ(tag.shift, 10.0);
    EXPECT_EQ(tag.left_square, (Box{10.0, 5.0, 30.0, 30.0}));
    EXPECT_EQ(tag.right_square, (Box{40.0, 5.0, 30.0, 30.0}));
    EXPECT_EQ(tag.line_start, (Point{25.0, 20.0}));
    EXPECT_EQ(tag.line_end, (Point{55.0, 20.0}));

    // A square box offset from the origin: inner box (56, 26, 48, 48).
    const LinkTag square = get_link_tag({48.0, 18.0, 64.0, 64.0});
    EXPECT_EQ(square.shift, 8.0);
    EXPECT_EQ(square.left_square, (Box{56.0, 38.0, 24.0, 24.0}));
    EXPECT_EQ(square.right_square, (Box{80.0, 38.0, 24.0, 24.0}));
    EXPECT_EQ(square.line_start, (Point{68.0, 50.0}));
    EXPECT_EQ(square.line_end, (Point{92.0, 50.0}));
}

TEST(Transpt, SnapPoint)
{
    struct Case
    {
        Point pt;
        double wid;
        Point expected;
    };
    const Case cases[] = {
        {{0.26, 0.5}, 0.125, {0.25, 0.5}},      // just above an edge snaps down; an edge stays
        {{0.3, 0.1}, 0.125, {0.3, 0.1}},        // in the middle of a step: unchanged
        {{0.24, 0.123}, 0.125, {0.25, 0.125}},  // just below an edge snaps up
        {{-0.01, -0.12}, 0.125, {0.0, -0.125}}, // negative coordinates use a non-negative remainder
        {{0.0, 1.0}, 0.25, {0.0, 1.0}},
    };
    for (const auto& c : cases)
        expect_near(snap_point(c.pt, c.wid), c.expected, "snap_point");

    for (double wid : {0.0, -0.125, std::nan(""), std::numeric_limits<double>::infinity()})
        EXPECT_THROW(snap_point({0.3, 0.3}, wid), InvalidArgument) << wid;
}

// Five main points far apart; radii: main 20, assistant 9, info 6.7 (used as 6). So near-main is
// within 32 px, near-assistant within 21 px, and the nearest point counts up to 40 px away.
struct Scene
{
    std::vector<Point> pts{{100, 100}, {300, 100}, {500, 100}, {100, 300}, {300, 300}};
    std::vector<std::vector<Point>> assits{{}, {}, {{540, 100}, {500, 160}}, {}, {}};
    double pt_radius = 20.0;
    double assit_radius = 9.0;
    double info_radius = 6.7;

    std::optional<OuterCircles> at(Point cursor, int activated = 0,
                                   const std::optional<OuterCircles>& last = std::nullopt,
                                   bool major = true, bool minor = true) const
    {
        return get_outer_circles(cursor, activated, pts, assits, pt_radius, assit_radius,
                                 info_radius, last, major, minor);
    }
};

TEST(OuterCircles, WhichPointIsMeant)
{
    struct Case
    {
        const char* what;
        Point cursor;
        bool major, minor;
        bool shown;
        int main_idx, assit_idx;
        bool near_main, near_assit;
        int info_idx;
    };
    const Case cases[] = {
        {"inside a main point", {100, 100}, true, true, false, 0, 0, false, false, 0},
        {"inside a main point that does not take part",
         {105, 105},
         false,
         true,
         false,
         0,
         0,
         false,
         false,
         0},
        {"near a main point, on its plus circle",
         {100, 130},
         true,
         true,
         true,
         0,
         -1,
         true,
         false,
         0},
        {"nearest main point, not near", {100, 135}, true, true, true, 0, -1, false, false, -1},
        {"too far from every point", {100, 141}, true, true, false, 0, 0, false, false, 0},
        {"main points do not take part", {100, 130}, false, true, false, 0, 0, false, false, 0},
        {"near an assistant point", {500, 178}, true, true, true, 2, 1, false, true, 0},
        {"nearest assistant point, not near", {500, 185}, true, true, true, 2, 1, false, false, -1},
        {"inside an assistant point without a previous result",
         {500, 162},
         true,
         true,
         false,
         0,
         0,
         false,
         false,
         0},
        {"inside an assistant point that does not take part",
         {500, 162},
         true,
         false,
         false,
         0,
         0,
         false,
         false,
         0},
        {"assistants do not take part", {500, 178}, true, false, false, 0, 0, false, false, 0},
    };
    const Scene scene;
    for (const auto& c : cases) {
        const auto r = scene.at(c.cursor, 0, std::nullopt, c.major, c.minor);
        ASSERT_EQ(r.has_value(), c.shown) << c.what;
        if (!r)
            continue;
        EXPECT_EQ(r->main_idx, c.main_idx) << c.what;
        EXPECT_EQ(r->assit_idx, c.assit_idx) << c.what;
        EXPECT_EQ(r->near_main, c.near_main) << c.what;
        EXPECT_EQ(r->near_assit, c.near_assit) << c.what;
        EXPECT_EQ(r->info_idx, c.info_idx) << c.what;
        EXPECT_EQ(r->circles.size(), c.assit_idx >= 0 ? 3u : 1u) << c.what;
    }
}

TEST(OuterCircles, PlusCircleOnTheCursorSideOfAMainPoint)
{
    const auto r = Scene().at({100, 130});
    ASSERT_TRUE(r);
    ASSERT_EQ(r->circles.size(), 1u);
    // Ring radius 20 + 6, straight below the point: centre (100, 126), box of radius 6.
    const InfoCircle& plus = r->circles[0];
    EXPECT_EQ(plus.box, (Box{94, 120, 12, 12}));
    ASSERT_EQ(plus.strokes.size(), 2u);
    EXPECT_EQ(plus.strokes[0], (std::vector<Point>{{97, 126}, {103, 126}}));
    EXPECT_EQ(plus.strokes[1], (std::vector<Point>{{100, 123}, {100, 129}}));
}

TEST(OuterCircles, ThreeCirclesAroundAnAssistantPoint)
{
    const auto r = Scene().at({500, 178});
    ASSERT_TRUE(r);
    ASSERT_EQ(r->circles.size(), 3u);
    // Ring around (500, 160) with radius 9 + 6 = 15; the cursor is straight below, at 90 degrees,
    // so the circles sit at 90, 210 and 330 degrees, truncated to whole pixels.
    EXPECT_EQ(get_box_center(r->circles[0].box), (Point{500, 175}));
    EXPECT_EQ(get_box_center(r->circles[1].box), (Point{487, 152}));
    EXPECT_EQ(get_box_center(r->circles[2].box), (Point{512, 152}));
    for (const auto& circle : r->circles) {
        EXPECT_EQ(circle.box.width, 12.0);
        EXPECT_EQ(circle.box.height, 12.0);
    }

    EXPECT_EQ(r->circles[1].strokes, (std::vector<std::vector<Point>>{{{484, 152}, {490, 152}}}));
    const auto& pin = r->circles[2].strokes;
    ASSERT_EQ(pin.size(), 2u);
    ASSERT_EQ(pin[0].size(), 2u);
    expect_near(pin[0][0], {512 - 0.708 * 6, 152 - 0.708 * 6}, "diagonal start");
    expect_near(pin[0][1], {512 + 0.708 * 6, 152 + 0.708 * 6}, "diagonal end");
    ASSERT_EQ(pin[1].size(), 9u);
    expect_near(pin[1][0], {512 + 0.0834386 * 6, 152 - 0.6349818 * 6}, "first pin corner");
    expect_near(pin[1][8], {512 - 0.1216223 * 6, 152 - 0.2404163 * 6}, "last pin corner");
}

TEST(OuterCircles, PreviousCirclesStayWhileNearTheSameAssistant)
{
    const Scene scene;
    const auto first = scene.at({500, 178});
    ASSERT_TRUE(first);

    struct Case
    {
        const char* what;
        Point cursor;
        int info_idx;
    };
    const Case cases[] = {
        {"between the circles", {505, 168}, -1},
        {"onto the minus circle", {488, 153}, 1},
        {"onto the pin circle", {511, 151}, 2},
        {"inside the assistant point itself", {500, 162}, -1},
    };
    for (const auto& c : cases) {
        const auto r = scene.at(c.cursor, 0, first);
        ASSERT_TRUE(r) << c.what;
        EXPECT_TRUE(r->near_assit) << c.what;
        EXPECT_EQ(r->info_idx, c.info_idx) << c.what;
        ASSERT_EQ(r->circles.size(), first->circles.size()) << c.what;
        for (std::size_t k = 0; k < r->circles.size(); ++k)
            EXPECT_EQ(r->circles[k].box, first->circles[k].box) << c.what;
    }

    // Without the previous result the circles follow the cursor instead.
    const auto moved = scene.at({488, 153});
    ASSERT_TRUE(moved);
    EXPECT_NE(moved->circles[0].box, first->circles[0].box);

    // A previous result about a main point is not kept for an assistant point.
    const auto main_result = scene.at({100, 130});
    const auto fresh = scene.at({488, 153}, 0, main_result);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->circles[0].box, moved->circles[0].box);
}

TEST(OuterCircles, TiesBetweenMainPoints)
{
    // Main points 0 and 1 only 40 px apart: the cursor at (120, 115) is near both, the cursor at
    // (120, 130) is near neither but within range of both.
    Scene scene;
    scene.pts[1] = {140, 100};
    struct Case
    {
        Point cursor;
        int activated;
        int main_idx;
    };
    const Case cases[] = {
        // Near both: the one visited last wins, the activated point when it is one of them.
        {{120, 115}, 0, 0},
        {{120, 115}, 1, 1},
        {{120, 115}, 3, 1}, // visits 4, 0, 1, 2, 3
        // Nearest by distance: the stable sort keeps the one visited first.
        {{120, 130}, 0, 1},
        {{120, 130}, 1, 0},
        {{120, 130}, 4, 0}, // visits 0, 1, 2, 3, 4
    };
    for (const auto& c : cases) {
        const auto r = scene.at(c.cursor, c.activated);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->main_idx, c.main_idx) << c.cursor.y << " activated " << c.activated;
    }
}

TEST(OuterCircles, SelectedAssistantAlwaysBelongsToTheSelectedMainPoint)
{
    // The cursor is near assistant 0 of main point 0 and, visited later, near main point 1: the
    // answer must not pair main point 1 with main point 0's assistant index.
    Scene scene;
    scene.pts[1] = {160, 100};
    scene.assits[0] = {{130, 100}};
    scene.assits[2].clear();
    const auto r = scene.at({140, 110}, 4); // visits 0 (assistant near), then 1 (main near)
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->near_assit);
    EXPECT_EQ(r->main_idx, 0);
    EXPECT_EQ(r->assit_idx, 0);
    EXPECT_EQ(r->circles.size(), 3u);

    const auto other_order = scene.at({140, 110}, 0); // visits 1, 2, 3, 4, 0
    ASSERT_TRUE(other_order);
    EXPECT_EQ(other_order->main_idx, 0);
    EXPECT_EQ(other_order->assit_idx, 0);
}

TEST(OuterCircles, TooManyAssistantPointsHideAllCircles)
{
    Scene scene;
    scene.assits[4].assign(26, Point{300, 340});
    EXPECT_FALSE(scene.at({100, 130}));
    EXPECT_FALSE(scene.at({500, 178}));
    scene.assits[4].resize(25);
    EXPECT_TRUE(scene.at({100, 130}));
}

TEST(OuterCircles, RejectsMalformedInput)
{
    const Scene scene;
    EXPECT_THROW(scene.at({0, 0}, 5), InvalidArgument);
    EXPECT_THROW(scene.at({0, 0}, -1), InvalidArgument);
    Scene uneven;
    uneven.assits.pop_back();
    EXPECT_THROW(uneven.at({0, 0}), InvalidArgument);
}

} // namespace
