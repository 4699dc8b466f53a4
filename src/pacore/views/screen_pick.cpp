/*
 * Implements screen-independent colour-picking rules over a list of ScreenInfo: logical desktop
 * points map to device pixels on a particular screen and back. Arrow steps move one device pixel
 * and may cross onto a neighbouring screen. PointerTrack keeps the current device pixel across
 * pointer moves and steps, and ignores the single pointer move its own step causes. The loupe
 * helpers size the loupe, plan which region to grab around the pixel and place the loupe clear of
 * it, and the portal helpers interpret the portal's colour, response code and request path.
 */
#include "pacore/views/screen_pick.h"

#include <algorithm>
#include <cmath>

#include <QColor>

namespace screen_pick {

PickWay pick_way(const QString& platform, bool wayland_session, bool portal_answers)
{
    // X11 outside Wayland is checked first so the loupe wins there even when a portal answers.
    const bool x11 = platform == QLatin1String("xcb");
    if (x11 && !wayland_session)
        return PickWay::X11Loupe;
    if (portal_answers)
        return PickWay::Portal;
    return x11 ? PickWay::X11Loupe : PickWay::None;
}

QSize ScreenInfo::device_size() const
{
    // Rounded per axis: a logical width of 1366 at ratio 1.5 gives 2049 device pixels.
    return QSize(int(std::lround(logical.width() * dpr)), int(std::lround(logical.height() * dpr)));
}

namespace {

bool holds(const QRect& logical, QPointF p)
{
    // Half-open on the far sides, computed as left + width because QRect::right() is one less and
    // the point may be fractional.
    return p.x() >= logical.left() && p.y() >= logical.top() && p.x() < logical.left() + logical.width() &&
           p.y() < logical.top() + logical.height();
}

QPoint clamp_to(QPoint p, QSize size)
{
    // The max with 0 keeps clamp's bounds ordered when a size is empty.
    return QPoint(std::clamp(p.x(), 0, std::max(0, size.width() - 1)),
                  std::clamp(p.y(), 0, std::max(0, size.height() - 1)));
}

} // namespace

std::optional<DevicePoint> device_point(const std::vector<ScreenInfo>& screens, QPointF logical)
{
    // Screens are tried in list order, so where rectangles overlap the first listed screen wins.
    for (size_t i = 0; i < screens.size(); ++i) {
        const ScreenInfo& s = screens[i];
        if (!holds(s.logical, logical))
            continue;
        const double dx = (logical.x() - s.logical.left()) * s.dpr;
        const double dy = (logical.y() - s.logical.top()) * s.dpr;
        // A tiny tolerance: 50.5 x 2 must give 101 even when it came out as 100.99999.
        const QPoint pixel(int(std::floor(dx + 1e-6)), int(std::floor(dy + 1e-6)));
        // The clamp keeps a point near the far edge inside when rounding makes the device size
        // smaller than logical size x ratio.
        return DevicePoint{int(i), clamp_to(pixel, s.device_size())};
    }
    return std::nullopt;
}

std::optional<QPointF> logical_of_device(const std::vector<ScreenInfo>& screens, QPoint device)
{
    for (const ScreenInfo& s : screens) {
        const QRect area(s.logical.topLeft(), s.device_size());
        if (area.contains(device))
            return QPointF(s.logical.topLeft()) + QPointF(device - s.logical.topLeft()) / s.dpr;
    }
    return std::nullopt;
}

QPoint logical_point(const std::vector<ScreenInfo>& screens, const DevicePoint& at)
{
    // An index outside the list gives the origin point.
    if (at.screen < 0 || size_t(at.screen) >= screens.size())
        return QPoint();
    const ScreenInfo& s = screens[size_t(at.screen)];
    return s.logical.topLeft() + QPoint(int(std::floor((at.pixel.x() + 1e-6) / s.dpr)),
                                        int(std::floor((at.pixel.y() + 1e-6) / s.dpr)));
}

DevicePoint step(const std::vector<ScreenInfo>& screens, const DevicePoint& from, int dx, int dy)
{
    if (from.screen < 0 || size_t(from.screen) >= screens.size())
        return from;
    const ScreenInfo& s = screens[size_t(from.screen)];
    const QSize size = s.device_size();
    const QPoint next = from.pixel + QPoint(dx, dy);
    if (next.x() >= 0 && next.y() >= 0 && next.x() < size.width() && next.y() < size.height())
        return DevicePoint{from.screen, next};
    // Over the edge: the device pixel beyond, as a logical point just inside its near edge (its
    // middle across the step), may lie on a neighbouring screen.
    const auto inside = [](int coordinate, int delta) {
        // Stepping right lands just past the beyond pixel's left edge, stepping left just before
        // its right edge, and an axis without movement uses the pixel's middle.
        return delta > 0 ? coordinate + 1e-6 : delta < 0 ? coordinate + 1 - 1e-6 : coordinate + 0.5;
    };
    const QPointF beyond(s.logical.left() + inside(next.x(), dx) / s.dpr,
                         s.logical.top() + inside(next.y(), dy) / s.dpr);
    // At ratio 1 with screens side by side at x 0 and 1920, stepping right from column 1919 gives
    // beyond x = 1920.000001, held by the second screen, which device_point resolves.
    for (size_t i = 0; i < screens.size(); ++i)
        if (int(i) != from.screen && holds(screens[i].logical, beyond))
            return *device_point(screens, beyond);
    // No other screen continues there, so the pixel is clamped back to the edge it tried to leave.
    return DevicePoint{from.screen, clamp_to(next, size)};
}

void PointerTrack::moved(const std::vector<ScreenInfo>& screens, QPointF logical)
{
    // Exact match on the point stepped() asked for; without this, stepping to device pixel 7 at
    // ratio 2 would put the pointer at logical 3, whose move maps back to pixel 6 and undoes the
    // step.
    if (_echo && logical == QPointF(*_echo)) {
        _echo.reset(); // the pointer arrived where a step put it: the step's pixel stands
        return;
    }
    _echo.reset();
    if (const std::optional<DevicePoint> at = device_point(screens, logical))
        _at = at;
}

std::optional<QPoint> PointerTrack::stepped(const std::vector<ScreenInfo>& screens, int dx, int dy)
{
    if (!_at)
        return std::nullopt;
    // step() is called on the current pixel, and the logical point the pointer will be put on is
    // stored as the expected echo.
    _at = step(screens, *_at, dx, dy);
    _echo = logical_point(screens, *_at);
    return _echo;
}

LoupeLayout loupe_layout(int span, int zoom, int text_height)
{
    LoupeLayout layout;
    const int side = span * zoom;
    // One pixel of border on each side: span 15 and zoom 9 give a 135-pixel grid and a loupe 137
    // wide.
    layout.grid = QRect(1, 1, side, side); // a one-pixel border around the grid
    const int middle = span / 2;
    // Frames the middle cell one pixel outside it: with span 15 and zoom 9, middle 7 gives an
    // 11-pixel square at (63, 63).
    layout.centre = QRect(layout.grid.left() + middle * zoom - 1, layout.grid.top() + middle * zoom - 1,
                          zoom + 2, zoom + 2);
    layout.text = QRect(1, layout.grid.bottom() + 1, side, text_height);
    layout.size = QSize(side + 2, side + text_height + 2);
    return layout;
}

std::optional<GrabPlan> grab_plan(const ScreenInfo& screen, QPoint pixel, int span)
{
    const QSize device = screen.device_size();
    const QRect whole(QPoint(0, 0), device);
    if (!whole.contains(pixel))
        return std::nullopt;
    const int half = span / 2;
    // Worked at ratio 1.5: pixel (2, 2), span 15 gives wanted (-5, -5) 15x15, cut (0, 0) 10x10,
    // and cell (5, 5), so the first five rows and columns of the grid stay empty.
    const QRect wanted(pixel - QPoint(half, half), QSize(span, span));
    const QRect cut = wanted & whole;

    const double r = screen.dpr;
    // The small epsilons keep exact multiples of the ratio from being floored or ceiled one pixel
    // too far by floating-point error.
    const int x0 = int(std::floor(cut.left() / r + 1e-9));
    const int y0 = int(std::floor(cut.top() / r + 1e-9));
    // Clamped to the screen's logical size so the grab never extends past the screen.
    const int x1 = std::min(screen.logical.width(), int(std::ceil((cut.right() + 1) / r - 1e-9)));
    const int y1 = std::min(screen.logical.height(), int(std::ceil((cut.bottom() + 1) / r - 1e-9)));
    GrabPlan plan;
    // Width and height are at least 1.
    plan.logical = QRect(x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0));
    const QPoint grab_start(int(std::lround(x0 * r)), int(std::lround(y0 * r)));
    // In the example the logical rect is (0, 0) 7x7 and the grab starts at device 0, so the source
    // is (0, 0) 10x10.
    plan.source = QRect(cut.topLeft() - grab_start, cut.size());
    plan.cell = cut.topLeft() - wanted.topLeft();
    return plan;
}

QPoint loupe_place(QPoint pointer, QSize loupe, const QRect& area, int reach, int gap)
{
    // A (2 x reach + 1)-pixel square centred on the pointer.
    const QRect keep(pointer - QPoint(reach, reach), QSize(2 * reach + 1, 2 * reach + 1));
    const int right = keep.right() + 1 + gap;
    const int left = keep.left() - gap - loupe.width();
    const int below = keep.bottom() + 1 + gap;
    const int above = keep.top() - gap - loupe.height();
    const std::array<QPoint, 4> candidates = {QPoint(right, below), QPoint(left, below),
                                              QPoint(right, above), QPoint(left, above)};
    for (const QPoint& p : candidates)
        if (area.contains(QRect(p, loupe)))
            return p;
    const auto onto_area = [&](QPoint p) {
        // Taking the max with the area's start keeps clamp's bounds ordered when the loupe is
        // larger than the area.
        const int max_x = std::max(area.left(), area.left() + area.width() - loupe.width());
        const int max_y = std::max(area.top(), area.top() + area.height() - loupe.height());
        return QPoint(std::clamp(p.x(), area.left(), max_x), std::clamp(p.y(), area.top(), max_y));
    };
    // Second pass: each candidate clamped onto the area, accepted if it still avoids the square.
    for (const QPoint& p : candidates) {
        const QPoint moved = onto_area(p);
        if (!QRect(moved, loupe).intersects(keep))
            return moved;
    }
    // Only on a screen hardly larger than the loupe: beside the kept square along one axis.
    for (const QPoint& p : candidates) {
        for (const QPoint& moved : {QPoint(p.x(), onto_area(p).y()), QPoint(onto_area(p).x(), p.y())})
            if (!QRect(moved, loupe).intersects(keep))
                return moved;
    }
    return onto_area(candidates[0]);
}

int loupe_reach(int span, double dpr)
{
    // Integer half span: 15 gives 7, so ratio 2 gives ceil(3.5) + 1 = 5 and ratio 1 gives 8. The
    // ratio is floored at 1e-3 so the division never divides by zero.
    return int(std::ceil((span / 2) / std::max(dpr, 1e-3))) + 1;
}

QString pixel_hex(QRgb pixel)
{
    // toUpper affects only the hex letters; each component is padded to two digits.
    return QStringLiteral("#%1%2%3")
        .arg(qRed(pixel), 2, 16, QLatin1Char('0'))
        .arg(qGreen(pixel), 2, 16, QLatin1Char('0'))
        .arg(qBlue(pixel), 2, 16, QLatin1Char('0'))
        .toUpper();
}

std::optional<std::array<int, 3>> portal_rgb(double r, double g, double b)
{
    std::array<int, 3> rgb{};
    const std::array<double, 3> values{r, g, b};
    for (size_t i = 0; i < 3; ++i) {
        const double v = values[i];
        // NaN and infinities fail isfinite; -0.02 or 1.02 are rejected while 1.005 is clamped to
        // 1.
        if (!std::isfinite(v) || v < -0.01 || v > 1.01)
            return std::nullopt;
        // nearbyint uses the current rounding mode, by default to nearest with ties to even: 0.5 x
        // 255 = 127.5 gives 128.
        rgb[i] = int(std::nearbyint(std::clamp(v, 0.0, 1.0) * 255.0));
    }
    return rgb;
}

PortalOutcome portal_outcome(unsigned code)
{
    if (code == 0)
        return PortalOutcome::Picked;
    if (code == 1)
        return PortalOutcome::Cancelled;
    return PortalOutcome::Failed;
}

QString request_path(const QString& sender, const QString& token)
{
    QString name = sender;
    if (name.startsWith(QLatin1Char(':')))
        name.remove(0, 1);
    name.replace(QLatin1Char('.'), QLatin1Char('_'));
    // Sender ":1.42" and token "t" give ".../request/1_42/t".
    return QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(name, token);
}

QString parent_handle(const QString& platform, unsigned long long window_id)
{
    if (platform != QLatin1String("xcb") || window_id == 0)
        return QString();
    // Window id 255 gives "x11:ff".
    return QStringLiteral("x11:%1").arg(window_id, 0, 16);
}

} // namespace screen_pick
