/*
 * Checks the pure geometry of the image view in table form: fitting at home, zoom limits, zooming
 * about a point, wheel notches, keeping the image reachable, mapping locations, marker hits, crop
 * rectangles and the loading screen. Every helper takes sizes as plain numbers, and offsets that
 * fall on a half round to even.
 */
#include "pacore/views/image_geom.h"

#include <gtest/gtest.h>

TEST(ImageGeom, HomeFitsAndCentres)
{
    struct Case
    {
        int vw, vh, iw, ih;
        Placement want;
    };
    // Home scales the image up or down to fit, keeping its aspect: 300 x 50 in 800 x 600 scales by
    // min(800/300, 600/50) = 2.67 to 800 x 133. A zero side gives a default placement.
    const Case cases[] = {
        {800, 600, 100, 100, {100, 0, 600, 600}},
        {800, 600, 4000, 3000, {0, 0, 800, 600}},
        {800, 600, 300, 50, {0, 233, 800, 133}}, // (600 - 133.33) / 2 = 233.33
        {101, 100, 100, 100, {0, 0, 100, 100}},  // (101 - 100) / 2 = 0.5 rounds to even 0
        {103, 100, 100, 100, {2, 0, 100, 100}},  // 1.5 rounds to even 2
        {800, 600, 0, 10, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(home_placement(c.vw, c.vh, c.iw, c.ih), c.want) << c.iw << "x" << c.ih;
}

TEST(ImageGeom, ZoomStopsAtTheLimits)
{
    // A 100 x 100 image in an 800 x 600 view: home gives 600 x 600; zooming in stops at
    // 1200 x 1200 (twice the view's height); zooming out stops where a side would be below 24.
    Placement p = home_placement(800, 600, 100, 100);
    // 600 x 1.1^8 = 1286 would pass 1200, so the eighth step's ratio is cut to land on exactly
    // 1200, and later steps leave it there.
    for (int i = 0; i < 40; ++i)
        p = zoom_placement(p, limit_zoom_ratio(p, 1.1, 800, 600, 100, 100), 400, 300);
    EXPECT_EQ(p.w, 1200);
    EXPECT_EQ(p.h, 1200);
    // Shrinking from 1200 would pass below 24 on the 42nd step (1.1^42 > 50), well inside 80.
    for (int i = 0; i < 80; ++i)
        p = zoom_placement(p, limit_zoom_ratio(p, 1 / 1.1, 800, 600, 100, 100), 400, 300);
    EXPECT_EQ(p.w, 24);
    EXPECT_EQ(p.h, 24);

    struct Case
    {
        int iw, ih;
        double max_w, max_h;
    };
    // The largest allowed size by the image's own size against an 800 x 600 view.
    const Case limits[] = {{799, 599, 1600, 1200},   {800, 100, 4800, 3600},
                           {3199, 2399, 4800, 3600}, {3200, 100, 8000, 6000},
                           {6399, 4799, 8000, 6000}, {6400, 100, 6400, 100}};
    // By these cases an image smaller than the view may grow to twice the view, one as wide as the
    // view to six times it, one four views wide to ten times it, and one eight views wide only to
    // its own size; the asked ratio 1000 is cut to the tighter of width and height over the 100 x
    // 100 start.
    for (const Case& c : limits) {
        const Placement start{0, 0, 100, 100};
        EXPECT_DOUBLE_EQ(limit_zoom_ratio(start, 1000.0, 800, 600, c.iw, c.ih),
                         std::min(c.max_w / 100.0, c.max_h / 100.0))
            << c.iw << "x" << c.ih;
    }
}

TEST(ImageGeom, ZoomAboutACentreKeepsThatPointFixed)
{
    const Placement p{100, 50, 200, 100};
    EXPECT_EQ(zoom_placement(p, 2.0, 100, 50), (Placement{100, 50, 400, 200}));
    // The given centre stays put: x = 200 - (200 - 100) x 2 = 0 and y = 100 - (100 - 50) x 2 = 0.
    EXPECT_EQ(zoom_placement(p, 2.0, 200, 100), (Placement{0, 0, 400, 200}));
    EXPECT_EQ(zoom_placement(p, 0.5, 300, 150), (Placement{200, 100, 100, 50}));
}

TEST(ImageGeom, WheelNotchesGiveRatios)
{
    struct Case
    {
        double angle, want;
    };
    // Angles count 120 per notch, rounded half to even (60 gives 0, 180 gives 2); n notches give n
    // x 1.1 rather than 1.1^n, and backward notches divide by the same.
    const Case cases[] = {{120, 1.1}, {-120, 1 / 1.1}, {-240, 1 / 2.2}, {240, 2.2},     {0, 1.0},
                          {59, 1.0},  {60, 1.0},       {180, 2.2},      {-180, 1 / 2.2}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(wheel_zoom_ratio(c.angle, 1.1), c.want) << c.angle;
}

TEST(ImageGeom, KeepsAStripOfTwoPixelsInView)
{
    struct Case
    {
        Placement p, want;
    };
    // At least two pixels stay visible: x is clamped to 800 - 2 = 798 on the right and to -(100 -
    // 2) = -98 on the left.
    const Case cases[] = {
        {{900, 700, 100, 100}, {798, 598, 100, 100}},
        {{-500, -400, 100, 100}, {-98, -98, 100, 100}},
        {{10, 20, 100, 100}, {10, 20, 100, 100}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keep_in_view(c.p, 800, 600), c.want);
}

TEST(ImageGeom, LocationsMapBothWays)
{
    const Placement p{10, 20, 200, 100};
    EXPECT_EQ(marker_position({0.5, 0.25}, p), (Point{110, 45}));
    // marker_position adds location times size to the origin: 10 + 0.333 x 200 = 76.6 truncates to
    // 76, while exact_position keeps 10 + 0.3325 x 200 = 76.5.
    EXPECT_EQ(marker_position({0.333, 0.333}, p), (Point{76, 53})); // truncated
    EXPECT_EQ(exact_position({0.3325, 0.335}, p), (Point{76.5, 53.5}));
    EXPECT_EQ(view_to_location({110, 45}, p), (Point{0.5, 0.25}));
    // The reverse map clamps to 0..1: (-50 - 10) / 200 is below 0 and (500 - 20) / 100 = 4.8 above
    // 1.
    EXPECT_EQ(view_to_location({-50, 500}, p), (Point{0.0, 1.0}));

    struct Case
    {
        Point loc;
        int w, h;
        std::array<int, 2> want;
    };
    // A location maps to round(location x (size - 1)), so 1 lands on the last pixel, 9 of 0-9.
    const Case pixels[] = {{{0, 0}, 10, 5, {0, 0}},
                           {{1, 1}, 10, 5, {9, 4}},
                           {{0.5, 0.5}, 10, 5, {4, 2}}, // 4.5 rounds to even 4
                           {{0.5, 0.5}, 12, 4, {6, 2}}, // 5.5 rounds to even 6; 1.5 to 2
                           {{1.5, -1}, 10, 5, {9, 0}}}; // never outside the image
    for (const Case& c : pixels)
        EXPECT_EQ(location_pixel(c.loc, c.w, c.h), c.want);
    EXPECT_TRUE(inside_placement({11, 21}, p));
    // Both edges count as outside: x 10 is the left edge and 210 = 10 + 200 the right.
    EXPECT_FALSE(inside_placement({10, 21}, p));
    EXPECT_FALSE(inside_placement({210, 50}, p));
}

TEST(ImageGeom, HitTestPrefersColorsInOrderThenAssistantPoints)
{
    std::array<std::optional<Point>, 5> colors{};
    std::array<std::vector<std::optional<Point>>, 5> assits{};
    colors[1] = Point{100, 100};
    colors[3] = Point{110, 100};
    assits[1] = {std::nullopt, Point{200, 200}};
    assits[2] = {Point{300, 300}}; // color 2 has no location: skipped
    const double rw = 24;

    struct Case
    {
        Point pt;
        std::optional<MarkerHit> want;
    };
    // (133, 100) is 23 from color 3 and still hits, so color markers reach farther than the 16 for
    // assistant points; the assistant hit has index 1 because entry 0 is empty.
    const Case cases[] = {
        {{105, 100}, MarkerHit{1, -1}}, // both colors near: the lower index wins
        {{133, 100}, MarkerHit{3, -1}}, {{200, 215}, MarkerHit{1, 1}}, // within rw * 2 / 3 = 16
        {{200, 217}, std::nullopt},     {{300, 300}, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = hit_marker(c.pt, colors, assits, rw);
        ASSERT_EQ(got.has_value(), c.want.has_value()) << c.pt.x << "," << c.pt.y;
        if (got) {
            EXPECT_EQ(got->color, c.want->color);
            EXPECT_EQ(got->assit, c.want->assit);
        }
    }
}

TEST(ImageGeom, FreeSlotScansUpwardFromTheActivatedPoint)
{
    // The scan starts just after the activated index (-1 starts at 0) and does not wrap, so the
    // free index 0 in the third case is not found.
    EXPECT_EQ(first_free_slot({true, false, true, false}, -1), 1);
    EXPECT_EQ(first_free_slot({true, false, true, false}, 2), 3);
    EXPECT_EQ(first_free_slot({false, true, true}, 1), std::nullopt);
    EXPECT_EQ(first_free_slot({}, -1), std::nullopt);
}

TEST(ImageGeom, CropRectanglesNormalize)
{
    struct Case
    {
        CropRect in, want;
    };
    const Case cases[] = {
        {{50, 60, 20, 10}, {20, 10, 50, 60}},         // corners ordered
        {{100, 100, 100, 100}, {100, 100, 110, 110}}, // a click becomes 10 x 10
        {{-50, -50, 900, 700}, {-10, -10, 810, 610}}, // clamped to 10 beyond the view
        {{805, 605, 805, 605}, {800, 600, 810, 610}}, // no room to the right: from W to W + 10
    };
    for (const Case& c : cases)
        EXPECT_EQ(normalize_crop(c.in, 800, 600), c.want);
}

TEST(ImageGeom, CropBoxMissesOrClamps)
{
    const Placement p{100, 100, 200, 100};
    // The box is the overlap as fractions of the image: left (150 - 100) / 200 = 0.25, right
    // min(400, 300) gives 1.0, bottom (150 - 100) / 100 = 0.5.
    const auto box = crop_box({150, 125, 400, 150}, p);
    ASSERT_TRUE(box);
    EXPECT_EQ(*box, (std::array<double, 4>{0.25, 0.25, 1.0, 0.5}));
    EXPECT_FALSE(crop_box({310, 100, 400, 150}, p)); // beside the image on the right
    EXPECT_FALSE(crop_box({0, 0, 90, 90}, p));       // above and left
    EXPECT_TRUE(crop_box({0, 0, 100, 100}, p));      // touching the corner still hits
}

TEST(ImageGeom, CropBandsLeaveOutEmptyOnes)
{
    EXPECT_EQ(crop_bands({100, 50, 300, 200}, 800, 600).size(), 4u);
    const auto bands = crop_bands({-10, -10, 810, 300}, 800, 600);
    ASSERT_EQ(bands.size(), 1u); // only the bottom band remains
    // The bottom band runs from the crop's bottom at 300 down to 600, 820 wide from -10.
    EXPECT_EQ(bands[0], (Box{-10, 300, 820, 300}));
}

TEST(ImageGeom, LoadingScreenLayout)
{
    // Bar and label are 0.8 W by 0.1 H at x = 0.1 W with tops at 0.88 H and 0.76 H; the icon is
    // centred, (800 - 360) / 2 = 220, with its top at 0.08 H.
    const LoadingLayout l = loading_layout(800, 600);
    EXPECT_EQ(l.bar, (Box{80, 528, 640, 60}));
    EXPECT_EQ(l.label, (Box{80, 456, 640, 60}));
    EXPECT_EQ(l.icon, (Box{220, 48, 360, 360})); // side min(0.8 W, 0.6 H)
}
