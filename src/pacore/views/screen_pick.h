#pragma once

#include <array>
#include <optional>
#include <vector>

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <QString>

// The rules of picking a color from anywhere on the screen that need no screen: which way of
// picking a desktop offers, the device pixel under the pointer on screens of any device-pixel
// ratio, the arrow keys' one-pixel steps, the area the loupe shows and how it is grabbed, where the
// loupe stands so that it never covers what is picked, the pixel's hex text, and the desktop
// portal's answer.
namespace screen_pick {

// ---- The way of picking. ----

enum class PickWay
{
    X11Loupe, // the program's own loupe on an X11 display
    Portal,   // the desktop portal's PickColor (Wayland, or wherever it answers)
    None,
};

// The way to pick on a desktop: the own loupe on an X11 display ("xcb") outside a Wayland
// session; the portal where it answers; on an X display inside a Wayland session (XWayland)
// without a portal the loupe still, which is all there is; otherwise none.
PickWay pick_way(const QString& platform, bool wayland_session, bool portal_answers);

// ---- Screens and device pixels. ----

// A screen as the windowing system gives it: its place and size in logical (device-independent)
// pixels and its device pixels per logical pixel (1, 2, or a fraction such as 1.5).
struct ScreenInfo
{
    QRect logical;
    double dpr = 1.0;

    // The screen's size in device pixels.
    QSize device_size() const;
};

// One device pixel: the index of its screen and its column and row counted from the screen's
// top-left corner, in device pixels.
struct DevicePoint
{
    int screen = -1;
    QPoint pixel;

    bool operator==(const DevicePoint& other) const
    {
        return screen == other.screen && pixel == other.pixel;
    }
    bool operator!=(const DevicePoint& other) const { return !(*this == other); }
};

// The device pixel under a logical point of the desktop (a pointer position, which may fall
// between logical pixels at ratios above 1); no value when no screen holds the point.
std::optional<DevicePoint> device_point(const std::vector<ScreenInfo>& screens, QPointF logical);

// The logical desktop point of a point of the windowing system's own (device) coordinates. Each
// screen keeps its device origin as its logical origin and counts dpr device pixels per logical
// pixel from there. No value when no screen holds the point.
std::optional<QPointF> logical_of_device(const std::vector<ScreenInfo>& screens, QPoint device);

// The whole logical point the pointer is put on to stand over a device pixel: the logical pixel
// that holds it (at ratio 2 the device pixels 6 and 7 both give logical 3).
QPoint logical_point(const std::vector<ScreenInfo>& screens, const DevicePoint& at);

// An arrow key's step of one device pixel (dx, dy each -1, 0 or 1). A step over a screen's edge
// goes onto the screen that continues there; where none does, the pixel stays at the edge.
DevicePoint step(const std::vector<ScreenInfo>& screens, const DevicePoint& from, int dx, int dy);

// The device pixel the picker stands on. A pointer move sets it; an arrow step sets it and
// tells where to put the pointer. The pointer can only stand on whole logical pixels, so the
// pointer move that putting it there causes is recognised and does not undo a step to a device
// pixel between two logical ones.
class PointerTrack
{
public:
    std::optional<DevicePoint> at() const { return _at; }
    // A pointer move to a logical desktop point.
    void moved(const std::vector<ScreenInfo>& screens, QPointF logical);
    // An arrow step; gives the logical point to put the pointer on. No value before any move.
    std::optional<QPoint> stepped(const std::vector<ScreenInfo>& screens, int dx, int dy);

private:
    std::optional<DevicePoint> _at;
    std::optional<QPoint> _echo; // the point the pointer was put on, until its move arrives
};

// ---- The loupe. ----

// The pixels shown per side (odd, so one pixel is the centre) and the loupe's logical pixels per
// shown pixel.
constexpr int loupe_span = 15;
constexpr int loupe_zoom = 9;

// The loupe window's parts in its own logical pixels: the enlarged grid of shown pixels, the
// frame around the centre pixel, and the band below the grid that holds the hex text.
struct LoupeLayout
{
    QSize size;
    QRect grid;
    QRect centre;
    QRect text;
};

LoupeLayout loupe_layout(int span, int zoom, int text_height);

// How the pixels around a device pixel are read from its screen. The area wanted is span x span
// device pixels centred on the pixel, cut to the screen. A screen is grabbed in whole logical
// pixels, so `logical` (relative to the screen's top-left, for a grab of the screen) covers the
// area, `source` is the area within the grabbed picture (device pixels, as the grab starts at
// the device pixel round(logical start x ratio)), and `cell` is where its top-left lands in the
// span x span grid (cells outside the screen stay empty).
struct GrabPlan
{
    QRect logical;
    QRect source;
    QPoint cell;
};

// No value when the pixel is not on the screen.
std::optional<GrabPlan> grab_plan(const ScreenInfo& screen, QPoint pixel, int span);

// Where the loupe's top-left corner goes, in logical desktop pixels: beside the pointer and clear
// of the square `reach` logical pixels around it (which holds every pixel the loupe shows), `gap`
// pixels away, below-right first, then below-left, above-right and above-left, the first that
// lies wholly within `area` (the pointer's screen). When none fits, the first that fits after
// moving it onto the area without covering the square; failing that, below-right moved onto the
// area.
QPoint loupe_place(QPoint pointer, QSize loupe, const QRect& area, int reach, int gap);

// The logical reach that holds every pixel of a span at a device-pixel ratio: half the span in
// logical pixels, rounded up, and one more for the pixel the pointer stands in.
int loupe_reach(int span, double dpr);

// "#RRGGBB" of a pixel, upper case.
QString pixel_hex(QRgb pixel);

// ---- The desktop portal. ----

// The portal's color: three components in [0, 1]. Values just outside (rounding in the portal)
// are clamped; a missing or non-number component gives no value.
std::optional<std::array<int, 3>> portal_rgb(double r, double g, double b);

// A Request's response code: 0 the user picked, 1 the user cancelled, anything else failed.
enum class PortalOutcome
{
    Picked,
    Cancelled,
    Failed,
};
PortalOutcome portal_outcome(unsigned code);

// The object path of the Request that a portal call with `token` as its handle_token makes for
// the caller of unique bus name `sender` (":1.42" becomes "1_42"), so that its Response can be
// listened for before the call is made.
QString request_path(const QString& sender, const QString& token);

// The parent window handle a portal wants: "x11:" and the window id in hex on X11, empty on other
// platforms (and without a window).
QString parent_handle(const QString& platform, unsigned long long window_id);

} // namespace screen_pick
