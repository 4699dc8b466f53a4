// The wheel's pure geometry: layout at a size, screen position <-> (hue, radial, bar) in the six
// color spaces, point and assistant point placement, visiting orders, the assistant point limit,
// relativity changes and the RYB offset correction.

#include <cmath>

#include <gtest/gtest.h>

#include "pacore/views/wheel_geom.h"

#include "pacore/color/okhsv.h"

namespace {

WheelGeometry default_geometry(int w = 800, int h = 600)
{
    return wheel_geometry(w, h, 0.8, 0.8, 0.09, 0.09);
}

TEST(WheelGeom, LayoutAtSize)
{
    struct Case
    {
        int w, h;
        Point center;
        double radius, pt_radius, marker_radius, bar_width;
        double left_cx, right_cx;
    };
    const Case cases[] = {
        // m = 600: R = 240, r = 27, r_v = 27; w_b = min(trunc(800*(1-0.8)/2*0.8), 81): (1 - 0.8) is
        // a little below 0.2 in binary, so the product 63.99... truncates to 63.
        {800, 600, {400, 300}, 240, 27, 27, 63, 80, 720},
        // m = 100: R = 40, r = 4, r_v = 4.5; w_b = min(trunc(12.08)=12, trunc(13.5)=13).
        {151, 100, {75, 50}, 40, 4, 4.5, 12, 17, 133},
        // Odd sizes truncate: m = 301, R = trunc(120.4) = 120.
        {301, 401, {150, 200}, 120, 13, 13.545, 24, 15, 285},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        const WheelGeometry g = wheel_geometry(c.w, c.h, 0.8, 0.8, 0.09, 0.09);
        EXPECT_EQ(g.center, c.center);
        EXPECT_DOUBLE_EQ(g.radius, c.radius);
        EXPECT_DOUBLE_EQ(g.pt_radius, c.pt_radius);
        EXPECT_DOUBLE_EQ(g.assit_radius, c.pt_radius * 2.0 / 3.0);
        EXPECT_NEAR(g.marker_radius, c.marker_radius, 1e-9);
        EXPECT_DOUBLE_EQ(g.left_bar.width, c.bar_width);
        EXPECT_DOUBLE_EQ(g.right_bar.width, c.bar_width);
        EXPECT_DOUBLE_EQ(g.left_bar.left + g.left_bar.width / 2.0, c.left_cx);
        EXPECT_DOUBLE_EQ(g.right_bar.left + g.right_bar.width / 2.0, c.right_cx);
        EXPECT_DOUBLE_EQ(g.left_bar.height, c.h * 0.8);
        EXPECT_DOUBLE_EQ(g.left_bar.top + g.left_bar.height / 2.0, std::trunc(c.h / 2.0));
    }
}

TEST(WheelGeom, ScreenAngleGrowsClockwise)
{
    const Point c{100, 100};
    struct Case
    {
        Point p;
        double angle;
    };
    const Case cases[] = {{{200, 100}, 0}, {{100, 200}, 90}, {{0, 100}, 180},
                          {{100, 0}, 270}, {{200, 200}, 45}, {{200, 99.999999}, 360 - 5.7e-7}};
    for (const Case& k : cases)
        EXPECT_NEAR(screen_angle(c, k.p), k.angle, 1e-6) << k.p.x << "," << k.p.y;
    EXPECT_LT(screen_angle(c, {200, 99.999999}), 360.0);
}

// Reading a placed color gives its hue and radial component back, in all four spaces.
TEST(WheelGeom, PlacementAndReadingRoundTrip)
{
    const WheelGeometry g = default_geometry();
    const Hsv colors[] = {{0.f, 1.f, 1.f}, {30.f, 0.5f, 0.25f}, {200.f, 0.75f, 0.9f},
                          {300.f, 0.2f, 0.6f}, {359.f, 0.9f, 0.1f}};
    for (int sys = 0; sys < 4; ++sys) {
        const WheelSpace space = WheelSpace::from_color_sys(sys);
        for (const Hsv& hsv : colors) {
            SCOPED_TRACE(testing::Message() << "sys " << sys << " h " << hsv[0]);
            const Point p = color_position(g, space, hsv);
            EXPECT_EQ(p.x, std::trunc(p.x));
            const WheelReading r = read_wheel(g, space, p);
            const double radial = hsv[std::size_t(space.radial_index())];
            EXPECT_NEAR(r.radial, radial, 2.0 / g.radius);
            const double dh = std::fabs(std::remainder(r.hue - hsv[0], 360.0));
            EXPECT_LT(dh, radial > 0.1 ? 2.0 : 10.0);
        }
    }
}

// Under the OKHSV layout the angle is the OKHSV hue and the radius OKHSV's S or V; a color moved
// to a reading lies where the reading was (on the rim when beyond it), and so does an assistant
// point moved there.
TEST(WheelGeom, OkhsvLayoutPlacesAndMovesInOkhsv)
{
    const WheelGeometry g = default_geometry();
    for (int sys : {4, 5}) {
        const WheelSpace space = WheelSpace::from_color_sys(sys);
        ASSERT_TRUE(space.okhsv);
        ASSERT_FALSE(space.ryb);
        EXPECT_EQ(space.radial_value, sys == 5);
        const Hsv base{120.f, 0.6f, 0.7f};
        for (const Point p : {Point{250, 150}, Point{160, 40}, Point{60, 180}}) {
            SCOPED_TRACE(testing::Message() << "sys " << sys << " at " << p.x << "," << p.y);
            const WheelReading r = read_wheel(g, space, p);
            EXPECT_NEAR(r.hue, screen_angle(g.center, p), 1e-9);
            const Color moved(okhsv_moved_on_wheel(space, base, r, "cutoff"), "hsv");
            const auto shown = shown_components(space, moved.hsv());
            EXPECT_NEAR(std::remainder(shown[0] - r.hue, 360.0), 0.0, 0.01);
            EXPECT_NEAR(shown[std::size_t(space.radial_index())], std::min(r.radial, 1.0), 1e-4);
            // Beyond the rim the cutoff mode holds the color on it.
            const Point want = polar_point(g.center, std::min(r.radial, 1.0) * g.radius, r.hue);
            const Point at = color_position(g, space, moved.hsv());
            EXPECT_LE(std::hypot(at.x - want.x, at.y - want.y), 2.0);

            for (bool relative : {true, false}) {
                const AssistRecord start{0.1, 0.1, relative ? 30.0 : 200.0, relative ? -0.1 : 0.5,
                                         relative ? 0.0 : 0.8, relative};
                const AssistRecord rec = assit_moved_on_wheel(start, space, base, r);
                const Point ap = assit_position(g, space, base, rec);
                EXPECT_LE(std::hypot(ap.x - want.x, ap.y - want.y), 2.0) << relative;
            }
        }
        // A bar move sets the bar component in OKHSV and keeps the OKHSV hue.
        const Color barred(okhsv_moved_on_bar(space, base, 0.3, "cutoff"), "hsv");
        const auto before = shown_components(space, base);
        const auto after = shown_components(space, barred.hsv());
        EXPECT_NEAR(after[std::size_t(space.bar_index())], 0.3, 1e-4);
        EXPECT_NEAR(after[0], before[0], 0.01);
    }
}

// The OKHSV disc, painted from its table, shows at each place the OKHSV color of that angle and
// radius within two 8-bit steps, and nothing outside the wheel.
TEST(WheelGeom, OkhsvDiscShowsTheColorsOfItsPlaces)
{
    const Point c{300, 200};
    const double radius = 150;
    for (bool radial_value : {false, true}) {
        const QImage disc = okhsv_disc(600, 400, c, radius, radial_value);
        ASSERT_EQ(disc.size(), QSize(600, 400));
        for (double angle = 0.0; angle < 360.0; angle += 17.0) {
            for (double f : {0.05, 0.3, 0.6, 0.95}) {
                const Point p = polar_point(c, f * radius, angle);
                const int x = int(std::floor(p.x)), y = int(std::floor(p.y));
                const double dx = x + 0.5 - c.x, dy = y + 0.5 - c.y;
                const double a = screen_angle(c, {x + 0.5, y + 0.5});
                const double r = std::hypot(dx, dy) / radius;
                const Rgb want = okhsv_to_rgb8({a, radial_value ? 1.0 : r, radial_value ? r : 1.0});
                const QRgb got = disc.pixel(x, y);
                SCOPED_TRACE(testing::Message() << radial_value << " " << angle << " " << f);
                EXPECT_EQ(qAlpha(got), 255);
                EXPECT_NEAR(qRed(got), want[0], 2);
                EXPECT_NEAR(qGreen(got), want[1], 2);
                EXPECT_NEAR(qBlue(got), want[2], 2);
            }
        }
        EXPECT_EQ(qAlpha(disc.pixel(300 + 155, 200)), 0);
        EXPECT_EQ(qAlpha(disc.pixel(5, 5)), 0);
    }
}

TEST(WheelGeom, SpacesFromColorSys)
{
    struct Case
    {
        int sys;
        bool radial_value, ryb;
        int radial, bar;
    };
    const Case cases[] = {{0, false, false, 1, 2}, {1, true, false, 2, 1},
                          {2, false, true, 1, 2}, {3, true, true, 2, 1}};
    for (const Case& c : cases) {
        const WheelSpace s = WheelSpace::from_color_sys(c.sys);
        EXPECT_EQ(s.radial_value, c.radial_value);
        EXPECT_EQ(s.ryb, c.ryb);
        EXPECT_EQ(s.radial_index(), c.radial);
        EXPECT_EQ(s.bar_index(), c.bar);
    }
    // Under the RYB layout a color is drawn at its RYB angle.
    const WheelGeometry g = default_geometry();
    const Hsv yellow{60.f, 1.f, 1.f};
    const Point rgb = color_position(g, WheelSpace::from_color_sys(0), yellow);
    const Point ryb = color_position(g, WheelSpace::from_color_sys(2), yellow);
    EXPECT_NEAR(screen_angle(g.center, rgb), 60.0, 0.5);
    EXPECT_NEAR(screen_angle(g.center, ryb), Color::sys_rgb2ryb(60.0), 0.5);
}

TEST(WheelGeom, AssistantPlacement)
{
    const WheelGeometry g = default_geometry();
    const WheelSpace rgb = WheelSpace::from_color_sys(0);
    const Hsv color{90.f, 0.5f, 0.8f};
    // Relative: hue 90 + 90 = 180, radius (0.5 + 0.25) R = 180 px to the left.
    EXPECT_EQ(assit_position(g, rgb, color, {0.1, 0.1, 90.0, 0.25, 0.0, true}),
              (Point{220, 300}));
    // Fixed: its own hue and saturation.
    EXPECT_EQ(assit_position(g, rgb, color, {0.1, 0.1, 270.0, 0.5, 0.3, false}),
              (Point{400, 180}));
    // A negative distance lies on the opposite side; nothing is folded.
    EXPECT_EQ(assit_position(g, rgb, color, {0.1, 0.1, 0.0, -1.0, 0.0, true}), (Point{400, 180}));
    // Rev space: the radius shows value.
    EXPECT_EQ(assit_position(g, WheelSpace::from_color_sys(1), color,
                             {0.1, 0.1, -90.0, 0.0, 0.2, true}),
              (Point{640, 300}));
}

TEST(WheelGeom, BarsAndHitTests)
{
    const WheelGeometry g = default_geometry();
    const Box& bar = g.left_bar;
    EXPECT_DOUBLE_EQ(read_bar(bar, bar.top), 0.0);
    EXPECT_DOUBLE_EQ(read_bar(bar, bar.top + bar.height), 1.0);
    EXPECT_DOUBLE_EQ(read_bar(bar, bar.top - bar.height / 2.0), -0.5); // not clamped
    EXPECT_EQ(bar_marker(bar, 0.5), (Point{80, 300}));
    EXPECT_TRUE(inside_bar(bar, {80, 300}));
    EXPECT_FALSE(inside_bar(bar, {bar.left, 300})); // strictly inside
    EXPECT_TRUE(inside_wheel(g, {400 + 239, 300}));
    EXPECT_FALSE(inside_wheel(g, {400 + 240, 300}));
    EXPECT_TRUE(inside_circle({0, 0}, 2.0, {1, 1}));
    EXPECT_FALSE(inside_circle({0, 0}, 2.0, {2, 0}));
}

TEST(WheelGeom, VisitingOrders)
{
    EXPECT_EQ(color_visit_order(0), (std::vector<int>{1, 2, 3, 4, 0}));
    EXPECT_EQ(color_visit_order(3), (std::vector<int>{4, 0, 1, 2, 3}));
    EXPECT_EQ(color_visit_order(4), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(assit_visit_order(4, -1), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(assit_visit_order(4, 1), (std::vector<int>{2, 3, 0, 1}));
    EXPECT_EQ(assit_visit_order(4, 9), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(assit_visit_order(0, -1).empty());
}

TEST(WheelGeom, InsertionRules)
{
    EXPECT_TRUE(can_insert_assit(0));
    EXPECT_TRUE(can_insert_assit(30));
    EXPECT_FALSE(can_insert_assit(31));
    EXPECT_EQ(new_assit_record(10, 0.1, 0.2), (AssistRecord{0.1, 0.1, 10, 0.1, 0.2, true}));

    struct Case
    {
        double u_h, u_sign, u_s;
        std::array<double, 3> offsets;
    };
    const Case cases[] = {{0.0, 0.0, 0.0, {-15.0, -0.15, 0.0}},
                          {0.5, 0.5, 0.5, {22.5, 0.0, 0.0}},
                          {0.999, 0.7, 1.0, {29.985, 0.15, 0.0}}};
    for (const Case& c : cases) {
        const auto o = random_assit_offsets(c.u_h, c.u_sign, c.u_s);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(o[i], c.offsets[i], 1e-12);
    }

    // Ctrl + press at the top of the wheel, half way out, for a color at hue 90, s 0.2.
    const WheelGeometry g = default_geometry();
    const auto rgb = insert_offsets_at(g, WheelSpace::from_color_sys(0), {90.f, 0.2f, 0.7f},
                                       {400, 180});
    EXPECT_NEAR(rgb[0], 180.0, 1e-9);
    EXPECT_NEAR(rgb[1], 0.3, 1e-7);
    EXPECT_EQ(rgb[2], 0.0);
    const auto rev = insert_offsets_at(g, WheelSpace::from_color_sys(3), {90.f, 0.2f, 0.7f},
                                       {400, 180});
    EXPECT_NEAR(rev[0], Color::sys_ryb2rgb(270.0) - 90.0, 1e-9);
    EXPECT_EQ(rev[1], 0.0);
    EXPECT_NEAR(rev[2], -0.2, 1e-7);
}

TEST(WheelGeom, RelativityKeepsPlaceAndMovesFollowSpace)
{
    const WheelGeometry g = default_geometry();
    const WheelSpace rgb = WheelSpace::from_color_sys(0);
    const Hsv color{100.f, 0.4f, 0.6f};
    const AssistRecord rel{0.2, 0.3, 20.0, 0.1, -0.1, true};
    const AssistRecord fixed = with_relativity(rel, color, false);
    EXPECT_FALSE(fixed.relativity);
    EXPECT_NEAR(fixed.h, 120.0, 1e-9);
    EXPECT_NEAR(fixed.s, 0.5, 1e-7);
    EXPECT_NEAR(fixed.v, 0.5, 1e-7);
    EXPECT_EQ(fixed.dx, 0.2);
    EXPECT_EQ(assit_position(g, rgb, color, fixed), assit_position(g, rgb, color, rel));
    const AssistRecord back = with_relativity(fixed, color, true);
    EXPECT_NEAR(back.h, rel.h, 1e-9);
    EXPECT_NEAR(back.s, rel.s, 1e-7);
    EXPECT_EQ(with_relativity(rel, color, true), rel); // same flag: unchanged
    // The hue is not reduced.
    EXPECT_NEAR(with_relativity({0, 0, 300.0, 0, 0, true}, color, false).h, 400.0, 1e-9);

    const WheelReading reading{150.0, 0.9};
    const AssistRecord moved_rel = assit_moved_on_wheel(rel, rgb, color, reading);
    EXPECT_NEAR(moved_rel.h, 50.0, 1e-9);
    EXPECT_NEAR(moved_rel.s, 0.5, 1e-7);
    EXPECT_EQ(moved_rel.v, rel.v);
    const AssistRecord moved_fixed =
        assit_moved_on_wheel(fixed, WheelSpace::from_color_sys(1), color, reading);
    EXPECT_EQ(moved_fixed.h, 150.0);
    EXPECT_EQ(moved_fixed.v, 0.9);
    EXPECT_EQ(moved_fixed.s, fixed.s);

    EXPECT_NEAR(assit_moved_on_bar(rel, rgb, color, 0.9).v, 0.3, 1e-7);
    EXPECT_EQ(assit_moved_on_bar(fixed, rgb, color, 0.9).v, 0.9);
    EXPECT_NEAR(assit_moved_on_bar(rel, WheelSpace::from_color_sys(1), color, 0.9).s, 0.5, 1e-7);
}

TEST(WheelGeom, RybCorrectionKeepsRybOffset)
{
    struct Case
    {
        double h_old, h_new, offset;
    };
    const Case cases[] = {{0, 40, 30}, {60, 200, -45}, {350, 10, 20}, {120, 120, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.h_old << " -> " << c.h_new);
        const double d = ryb_corrected_offset(c.h_old, c.h_new, c.offset);
        const double ryb_before = Color::sys_rgb2ryb(c.h_old + c.offset) - Color::sys_rgb2ryb(c.h_old);
        const double ryb_after = Color::sys_rgb2ryb(c.h_new + d) - Color::sys_rgb2ryb(c.h_new);
        EXPECT_NEAR(std::remainder(ryb_after - ryb_before, 360.0), 0.0, 1e-6);
    }
    // No move: the offset stays, negative offsets included (not a turn away).
    EXPECT_NEAR(ryb_corrected_offset(80, 80, 25), 25.0, 1e-6);
    EXPECT_NEAR(ryb_corrected_offset(10, 10, -30), -30.0, 1e-6);
    EXPECT_NEAR(ryb_corrected_offset(200, 200, 400), 400.0, 1e-6);
}

} // namespace
