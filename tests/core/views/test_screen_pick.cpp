/*
 * Checks the screen color picker's pure helpers against two screens laid out as Qt 5 does. It
 * covers choosing the pick way, mapping logical pointer positions to device pixels and back, and
 * arrow steps across screens. It also covers PointerTrack ignoring the echo of its own pointer
 * move, and the loupe's layout, grab plan and placement. Hex text, portal replies, the request
 * path and the parent handle come last.
 */
#include "pacore/views/screen_pick.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

using namespace screen_pick;

// Two screens side by side as Qt 5 lays them out: the second at ratio 2 keeps its device origin
// and counts half as many logical pixels.
const std::vector<ScreenInfo> two_screens = {
    {QRect(0, 0, 800, 600), 1.0},
    {QRect(800, 0, 400, 300), 2.0},
};

// A missing point prints as "none", so every expected value stays one string.
std::string text(const std::optional<DevicePoint>& p)
{
    if (!p)
        return "none";
    return std::to_string(p->screen) + ":" + std::to_string(p->pixel.x()) + "," +
           std::to_string(p->pixel.y());
}

std::string text(const DevicePoint& p)
{
    return text(std::optional<DevicePoint>(p));
}

TEST(ScreenPickWay, FollowsThePlatformTheSessionAndThePortal)
{
    struct Case
    {
        const char* platform;
        bool wayland_session;
        bool portal;
        PickWay way;
    };
    // xcb uses the loupe except in a Wayland session with the portal; every other platform uses
    // the portal if there is one and otherwise has no way.
    const Case cases[] = {
        {"xcb", false, false, PickWay::X11Loupe},  {"xcb", false, true, PickWay::X11Loupe},
        {"xcb", true, true, PickWay::Portal},      {"xcb", true, false, PickWay::X11Loupe},
        {"wayland", true, true, PickWay::Portal},  {"wayland", true, false, PickWay::None},
        {"offscreen", false, false, PickWay::None}, {"offscreen", false, true, PickWay::Portal},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pick_way(c.platform, c.wayland_session, c.portal), c.way)
            << c.platform << " " << c.wayland_session << " " << c.portal;
}

TEST(ScreenPickPixels, ThePointerStandsOnTheDevicePixelOfItsScreen)
{
    struct Case
    {
        QPointF logical;
        const char* want;
    };
    // The device pixel is the offset from the screen's logical origin times its ratio, truncated:
    // (850.5 - 800) x 2 = 101 and 10.5 x 2 = 21. Points past a screen's logical width or height
    // belong to no screen.
    const Case cases[] = {
        {{0, 0}, "0:0,0"},
        {{799.9, 10}, "0:799,10"},       // the last column of the first screen
        {{800, 0}, "1:0,0"},
        {{850.5, 10.5}, "1:101,21"},     // between two logical pixels: the odd device pixel
        {{850, 10}, "1:100,20"},
        {{1199.5, 299.5}, "1:799,599"},  // the last device pixel of the second screen
        {{1200, 0}, "none"},
        {{-1, 0}, "none"},
        {{900, 450}, "none"},            // below the smaller second screen
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(device_point(two_screens, c.logical)), c.want)
            << c.logical.x() << "," << c.logical.y();

    // The windowing system's own coordinates: the second screen starts at device x 800.
    EXPECT_EQ(logical_of_device(two_screens, {1599, 21}), QPointF(1199.5, 10.5)); // 800 + 799 / 2
    // Device 801 is logical 800.5 and comes back as column 1 of the second screen; device x 799
    // still lies on the first.
    EXPECT_EQ(text(device_point(two_screens, *logical_of_device(two_screens, {801, 21}))), "1:1,21");
    EXPECT_EQ(text(device_point(two_screens, *logical_of_device(two_screens, {799, 599}))), "0:799,599");
    // Device x 2400 lies past 800 + 800, and y 700 past the second screen's 600 device rows.
    EXPECT_FALSE(logical_of_device(two_screens, {2400, 0}));
    EXPECT_FALSE(logical_of_device(two_screens, {900, 700}));

    // Going back truncates to whole logical pixels, so odd 101 and even 100 both give 850.
    EXPECT_EQ(logical_point(two_screens, {1, {101, 21}}), QPoint(850, 10));
    EXPECT_EQ(logical_point(two_screens, {1, {100, 20}}), QPoint(850, 10));
    EXPECT_EQ(logical_point(two_screens, {0, {799, 599}}), QPoint(799, 599));

    const std::vector<ScreenInfo> fractional = {{QRect(0, 0, 100, 100), 1.5}};
    // 100 x 1.5 = 150 device pixels per side, and logical 99.9 is device 149.85, truncated to 149.
    EXPECT_EQ(fractional[0].device_size(), QSize(150, 150));
    EXPECT_EQ(text(device_point(fractional, {99.9, 0})), "0:149,0");
}

TEST(ScreenPickPixels, ArrowStepsMoveOneDevicePixelAndCrossToTheNextScreen)
{
    struct Case
    {
        DevicePoint from;
        int dx, dy;
        const char* want;
    };
    // Crossing a shared edge carries the row through logical coordinates: row 10 on the first
    // screen is row 21 on the second, and 21 comes back as 10. A step that would leave every
    // screen stays put, including (799, 599) to the right, which is below the second screen.
    const Case cases[] = {
        {{0, {10, 10}}, 1, 0, "0:11,10"},
        {{0, {10, 10}}, 0, -1, "0:10,9"},
        {{0, {799, 10}}, 1, 0, "1:0,21"},   // over the shared edge, at the same height
        {{1, {0, 21}}, -1, 0, "0:799,10"},  // and back
        {{1, {100, 20}}, 1, 0, "1:101,20"}, // a device pixel the pointer cannot stand on
        {{0, {0, 5}}, -1, 0, "0:0,5"},      // no screen there: stays at the edge
        {{0, {5, 0}}, 0, -1, "0:5,0"},
        {{1, {799, 599}}, 1, 0, "1:799,599"},
        {{1, {799, 599}}, 0, 1, "1:799,599"},
        {{0, {799, 599}}, 1, 0, "0:799,599"}, // beside the shorter second screen: nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(step(two_screens, c.from, c.dx, c.dy)), c.want)
            << text(c.from) << " by " << c.dx << "," << c.dy;
}

TEST(ScreenPickPixels, TheStepsPointerMoveDoesNotUndoTheStep)
{
    PointerTrack track;
    EXPECT_FALSE(track.stepped(two_screens, 1, 0)); // no pointer seen yet
    track.moved(two_screens, {850, 10});
    EXPECT_EQ(text(track.at()), "1:100,20");

    // Stepping returns where to move the pointer; device 101 has no logical pixel of its own, so
    // the pointer goes to 850, 10 while the track keeps 101.
    EXPECT_EQ(track.stepped(two_screens, 1, 0), QPoint(850, 10));
    EXPECT_EQ(text(track.at()), "1:101,20");
    track.moved(two_screens, {850, 10}); // the pointer arrives where the step put it
    EXPECT_EQ(text(track.at()), "1:101,20");
    track.moved(two_screens, {850, 10}); // a real move there afterwards counts again
    EXPECT_EQ(text(track.at()), "1:100,20");

    EXPECT_EQ(track.stepped(two_screens, 1, 0), QPoint(850, 10));
    track.moved(two_screens, {860.5, 12}); // the user moved on before the echo came
    EXPECT_EQ(text(track.at()), "1:121,24");
    track.moved(two_screens, {1500, 10}); // off every screen: the last pixel stays
    EXPECT_EQ(text(track.at()), "1:121,24");
}

TEST(ScreenPickLoupe, LayoutFramesTheCentrePixel)
{
    // With 15 cells of 9 pixels the grid is 135 square inside a one-pixel border; cell 7 starts at
    // 1 + 7 x 9 = 64, so its frame starts at 63 and is 11 wide; the 20-high text band below gives
    // 137 x 157.
    const LoupeLayout layout = loupe_layout(15, 9, 20);
    EXPECT_EQ(layout.grid, QRect(1, 1, 135, 135));
    EXPECT_EQ(layout.centre, QRect(63, 63, 11, 11)); // cell 7 of 0-14, one pixel around it
    EXPECT_EQ(layout.text, QRect(1, 136, 135, 20));
    EXPECT_EQ(layout.size, QSize(137, 157));
    EXPECT_GE(loupe_span, 11);
    EXPECT_EQ(loupe_span % 2, 1);
}

TEST(ScreenPickLoupe, GrabPlansCoverTheSpanInWholeLogicalPixels)
{
    struct Case
    {
        ScreenInfo screen;
        QPoint pixel;
        QRect logical, source;
        QPoint cell;
    };
    const ScreenInfo one{QRect(0, 0, 800, 600), 1.0};
    const ScreenInfo two{QRect(800, 0, 400, 300), 2.0};
    const ScreenInfo half{QRect(0, 0, 100, 100), 1.5};
    // The plan grabs whole logical pixels around the pixel, clipped to the screen; source is the
    // span's device pixels inside that grab and cell is where the grab starts in the grid. On the
    // ratio 2 screen device 101 lies in logical 50, so logical 47-54 give device 94-109 and the
    // source starts at 0 (94 = 101 - 7); for 100 it starts at 1 (93 = 100 - 7).
    const Case cases[] = {
        {one, {400, 300}, {393, 293, 15, 15}, {0, 0, 15, 15}, {0, 0}},
        {one, {0, 0}, {0, 0, 8, 8}, {0, 0, 8, 8}, {7, 7}},             // top-left corner
        {one, {799, 599}, {792, 592, 8, 8}, {0, 0, 8, 8}, {0, 0}},     // last column and row
        {two, {101, 21}, {47, 7, 8, 8}, {0, 0, 15, 15}, {0, 0}},       // odd device pixel
        {two, {100, 20}, {46, 6, 8, 8}, {1, 1, 15, 15}, {0, 0}},       // even: one device pixel in
        {two, {799, 599}, {396, 296, 4, 4}, {0, 0, 8, 8}, {0, 0}},
        {half, {10, 10}, {2, 2, 10, 10}, {0, 0, 15, 15}, {0, 0}},
        {half, {11, 11}, {2, 2, 11, 11}, {1, 1, 15, 15}, {0, 0}},
    };
    for (const Case& c : cases) {
        const std::optional<GrabPlan> plan = grab_plan(c.screen, c.pixel, 15);
        ASSERT_TRUE(plan);
        EXPECT_EQ(plan->logical, c.logical) << c.pixel.x() << "," << c.pixel.y();
        EXPECT_EQ(plan->source, c.source) << c.pixel.x() << "," << c.pixel.y();
        EXPECT_EQ(plan->cell, c.cell) << c.pixel.x() << "," << c.pixel.y();
        // The grabbed picture holds the source: the grab starts at round(start x ratio).
        const QSize grabbed(int(std::lround(plan->logical.width() * c.screen.dpr)),
                            int(std::lround(plan->logical.height() * c.screen.dpr)));
        EXPECT_TRUE(QRect(QPoint(0, 0), grabbed).contains(plan->source));
    }
    // A pixel off the screen gets no plan.
    EXPECT_FALSE(grab_plan(one, {800, 0}, 15));
    EXPECT_FALSE(grab_plan(one, {-1, 0}, 15));
}

TEST(ScreenPickLoupe, PlacementStaysOnTheScreenAndNeverCoversThePickedArea)
{
    const QSize loupe = loupe_layout(loupe_span, loupe_zoom, 22).size;
    const int reach = loupe_reach(loupe_span, 1.0);
    EXPECT_EQ(reach, 8);
    EXPECT_EQ(loupe_reach(15, 2.0), 5);
    // The kept square reaches 8 from the pointer, covering 92-108, so 100 + 8 + 1 + 12 = 121
    // leaves 12 pixels between it and the loupe.
    EXPECT_EQ(loupe_place({100, 100}, loupe, QRect(0, 0, 800, 600), reach, 12), QPoint(121, 121));

    const QRect areas[] = {QRect(0, 0, 800, 600), QRect(800, 0, 400, 300), QRect(0, 0, 160, 600),
                           QRect(-1280, 0, 1280, 1024)};
    // Pointers at each corner, the centre and near two edges must see the loupe inside the area
    // unless it is wider, and never over the square the picker reads; the last area lies left of
    // the origin.
    for (const QRect& area : areas) {
        const QPoint pointers[] = {
            area.topLeft(), area.topRight(), area.bottomLeft(), area.bottomRight(), area.center(),
            QPoint(area.left() + 5, area.center().y()), QPoint(area.center().x(), area.bottom() - 3),
        };
        for (const QPoint& pointer : pointers) {
            const QPoint place = loupe_place(pointer, loupe, area, reach, 12);
            const QRect shown(place, loupe);
            const QRect keep(pointer - QPoint(reach, reach), QSize(2 * reach + 1, 2 * reach + 1));
            EXPECT_TRUE(area.contains(shown) || loupe.width() > area.width())
                << pointer.x() << "," << pointer.y();
            EXPECT_FALSE(shown.intersects(keep)) << pointer.x() << "," << pointer.y();
        }
    }
}

TEST(ScreenPickTexts, HexAndPortalColors)
{
    // Hex is uppercase and ignores alpha.
    EXPECT_EQ(pixel_hex(qRgb(0x0A, 0xB0, 0xFF)), "#0AB0FF");
    EXPECT_EQ(pixel_hex(qRgba(0, 0, 0, 0)), "#000000");

    struct Case
    {
        double r, g, b;
        std::optional<std::array<int, 3>> want;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Components scale by 255 and round half to even; values a little outside 0..1 are clamped,
    // while 1.5 or NaN make the reply unusable.
    const Case cases[] = {
        {0.2, 0.4, 0.6, std::array<int, 3>{51, 102, 153}},
        {1.0, 0.0, 1.0 / 255.0, std::array<int, 3>{255, 0, 1}},
        {1.004, -0.004, 0.5, std::array<int, 3>{255, 0, 128}}, // clamped; 127.5 rounds to even
        {1.5, 0.0, 0.0, std::nullopt},
        {nan, 0.0, 0.0, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(portal_rgb(c.r, c.g, c.b), c.want) << c.r << " " << c.g << " " << c.b;

    EXPECT_EQ(portal_outcome(0), PortalOutcome::Picked);
    EXPECT_EQ(portal_outcome(1), PortalOutcome::Cancelled);
    EXPECT_EQ(portal_outcome(2), PortalOutcome::Failed);
    // Any reply code other than 0 or 1 counts as a failure.
    EXPECT_EQ(portal_outcome(77), PortalOutcome::Failed);

    // The request path takes the caller's unique bus name without its colon and with dots as
    // underscores, then the token.
    EXPECT_EQ(request_path(":1.42", "pallisto7"),
              "/org/freedesktop/portal/desktop/request/1_42/pallisto7");
    // Only xcb gets a parent handle, "x11:" and the window id in hex; a zero id gives none.
    EXPECT_EQ(parent_handle("xcb", 0x3a00007), "x11:3a00007");
    EXPECT_EQ(parent_handle("xcb", 0), "");
    EXPECT_EQ(parent_handle("wayland", 12), "");
}

} // namespace
