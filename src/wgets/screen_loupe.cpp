/*
 * Runs an on-screen loupe on X11: start snapshots the screens, reads the pointer from the server,
 * places and shows a small window, reads the pixels around the pointer and then retries grabbing
 * input on a timer. Pointer moves, arrow keys and follow all go the same way: update the
 * PointerTrack, place the window, reread the pixels and repaint. A left click or a key picks the
 * centre pixel, and _finish undoes the grabs, the override cursor and the application event
 * filter. _uncovered and the settle timer make sure pixels the window has just moved off are read
 * again once their owner had time to repaint them.
 */
#include "wgets/screen_loupe.h"

#include <algorithm>
#include <cstdlib>

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <xcb/xcb.h>

using namespace screen_pick;

namespace {

// How long the owner of a window may take to repaint pixels that the loupe stood on, before
// they are read: without a compositor the server leaves them to their owner.
constexpr int settle_ms = 80;
// Tries to take the pointer and the keyboard, 20 ms apart (two seconds in all).
constexpr int grab_interval_ms = 20;
constexpr int grab_tries = 100;
// Logical pixels between the loupe and the pixels it shows.
constexpr int loupe_gap = 12;

// The pointer in the X server's own pixels. Qt gives the pointer's place only in whole logical
// pixels (rounded), which at ratio 2 misses every other device pixel and may lie past the
// screen's last column.
std::optional<QPoint> server_pointer()
{
    // A fresh connection to the default display on every call, closed again before returning; only
    // the first screen's root is asked.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    std::optional<QPoint> point;
    if (!xcb_connection_has_error(connection)) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        xcb_query_pointer_reply_t* reply =
            xcb_query_pointer_reply(connection, xcb_query_pointer(connection, screen->root), nullptr);
        // The pointer counts only when it is on that screen; otherwise the caller falls back to
        // Qt's rounded position.
        if (reply && reply->same_screen)
            point = QPoint(reply->root_x, reply->root_y);
        free(reply);
    }
    xcb_disconnect(connection);
    return point;
}

} // namespace

ScreenLoupe::ScreenLoupe(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::X11BypassWindowManagerHint | Qt::WindowDoesNotAcceptFocus),
      _pixels(loupe_span, loupe_span, QImage::Format_ARGB32)
{
    setObjectName(QStringLiteral("screen_loupe"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    // The window's size and the rectangles for the grid, centre frame and text come from
    // loupe_layout, with the text row six pixels taller than one line of the font.
    _layout = loupe_layout(loupe_span, loupe_zoom, fontMetrics().height() + 6);
    setFixedSize(_layout.size);
    // Before the first read, every cell shows as beyond the screen.
    _pixels.fill(Qt::transparent);

    _grab_timer = new QTimer(this);
    _grab_timer->setInterval(grab_interval_ms);
    connect(_grab_timer, &QTimer::timeout, this, &ScreenLoupe::_try_grab);
    _settle_timer = new QTimer(this);
    _settle_timer->setSingleShot(true);
    // The settle timer may fire after the loupe ended; then there is nothing to reread.
    connect(_settle_timer, &QTimer::timeout, this, [this] {
        if (!_running)
            return;
        _read_pixels();
        update();
    });
}

ScreenLoupe::~ScreenLoupe()
{
    // Ending here releases the grabs, the override cursor and the event filter even when the loupe
    // is destroyed while it runs.
    if (_running)
        _finish();
}

std::vector<ScreenInfo> ScreenLoupe::_screens_now() const
{
    std::vector<ScreenInfo> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.push_back(ScreenInfo{screen->geometry(), screen->devicePixelRatio()});
    return screens;
}

void ScreenLoupe::start()
{
    if (_running)
        return;
    _running = true;
    _grabbed = false;
    _grab_tries = 0;
    // The screens are captured once per run; device and logical points are converted against this
    // snapshot.
    _screens = _screens_now();
    _track = PointerTrack();
    const std::optional<QPoint> server = server_pointer();
    // The server gives device pixels, which are turned into a logical point; when the server
    // cannot answer, Qt's position is used instead.
    const std::optional<QPointF> logical = server ? logical_of_device(_screens, *server) : std::nullopt;
    _track.moved(_screens, logical ? *logical : QPointF(QCursor::pos()));
    // Clearing _shown makes _place move the window, and an invalid _uncovered means no settle wait
    // on the first read.
    _shown = QRect();
    _uncovered.invalidate();
    // Pairs with restoreOverrideCursor in _finish; each start must be matched by one _finish.
    QGuiApplication::setOverrideCursor(Qt::CrossCursor);
    qApp->installEventFilter(this);
    _place();
    show();
    _read_pixels();
    update();
    // Grabbing is left to the timer, since it can only succeed once the shown window is exposed.
    _grab_timer->start();
}

void ScreenLoupe::cancel()
{
    if (!_running)
        return;
    _finish();
    emit ps_cancelled();
}

// The window must be on the screen before the server lets it take the pointer.
void ScreenLoupe::_try_grab()
{
    if (!_running) {
        _grab_timer->stop();
        return;
    }
    QWindow* window = windowHandle();
    if (window && window->isExposed()) {
        grabMouse();
        grabKeyboard();
        // Both the widget grabs and the window grabs are asked for, and the grab counts only when
        // both window grabs succeed; otherwise the next tick tries again.
        if (window->setMouseGrabEnabled(true) && window->setKeyboardGrabEnabled(true)) {
            _grabbed = true;
            _grab_timer->stop();
            return;
        }
    }
    // Ticks while the window is not yet exposed count as tries as well.
    if (++_grab_tries < grab_tries)
        return;
    _finish();
    emit ps_failed(tr("The pointer and the keyboard could not be taken: another program holds them."));
}

void ScreenLoupe::follow(QPointF logical)
{
    // When follow is called before start, the screens are snapshotted here so the track has
    // something to map against.
    _track.moved(_screens.empty() ? (_screens = _screens_now()) : _screens, logical);
    _place();
    _read_pixels();
    update();
}

void ScreenLoupe::_place()
{
    const std::optional<DevicePoint> at = _track.at();
    if (!at)
        return;
    const ScreenInfo& screen = _screens[size_t(at->screen)];
    const QPoint pointer = logical_point(_screens, *at);
    // The reach is how far, in logical pixels, the shown pixels extend from the pointer on this
    // screen's pixel ratio.
    const int reach = loupe_reach(loupe_span, screen.dpr);
    const QPoint place = loupe_place(pointer, size(), screen.logical, reach, loupe_gap);
    // The square the loupe must keep clear: with a reach of 5 it spans 11 by 11 logical pixels
    // centred on the pointer.
    const QRect keep(pointer - QPoint(reach, reach), QSize(2 * reach + 1, 2 * reach + 1));
    if (isVisible() && _shown.intersects(keep))
        _uncovered.restart();
    if (QRect(place, size()) != _shown) {
        move(place);
        _shown = QRect(place, size());
    }
}

void ScreenLoupe::_read_pixels()
{
    // Clearing first keeps cells beyond any screen transparent, and they are painted grey
    // underneath.
    _pixels.fill(Qt::transparent);
    const std::optional<DevicePoint> at = _track.at();
    const QList<QScreen*> screens = QGuiApplication::screens();
    // Both the live screen list and the snapshot are checked, since a screen may have gone since
    // start.
    if (!at || at->screen >= screens.size() || size_t(at->screen) >= _screens.size())
        return;
    const std::optional<GrabPlan> plan = grab_plan(_screens[size_t(at->screen)], at->pixel, loupe_span);
    if (!plan)
        return;
    const QRect& l = plan->logical;
    const QImage grabbed = screens[at->screen]
                               ->grabWindow(0, l.x(), l.y(), l.width(), l.height())
                               .toImage()
                               .convertToFormat(QImage::Format_RGB32);
    // The grab may come back smaller than asked for at a screen's edge, so only the overlap is
    // copied, each pixel moved by the offset from source to cell.
    const QRect source = plan->source & grabbed.rect();
    for (int y = source.top(); y <= source.bottom(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(grabbed.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(_pixels.scanLine(plan->cell.y() + y - plan->source.top()));
        for (int x = source.left(); x <= source.right(); ++x)
            to[plan->cell.x() + x - plan->source.left()] = from[x] | 0xff000000u;
    }
    if (_running && _uncovered.isValid() && _uncovered.elapsed() < settle_ms)
        _settle_timer->start(int(settle_ms - _uncovered.elapsed()));
}

QString ScreenLoupe::hex_text() const
{
    // The middle cell of the grid, which is the device pixel under the pointer.
    return pixel_hex(_pixels.pixel(loupe_span / 2, loupe_span / 2));
}

void ScreenLoupe::_pick()
{
    // Without a known position there is nothing to pick, so the loupe cancels instead.
    if (!_track.at()) {
        cancel();
        return;
    }
    // Pixels the loupe has just left are read once their owner had time to repaint them.
    if (_uncovered.isValid() && _uncovered.elapsed() < settle_ms) {
        const int wait = int(settle_ms - _uncovered.elapsed());
        // Invalidated before waiting, so the delayed pick reads at once instead of waiting again.
        _uncovered.invalidate();
        QTimer::singleShot(wait, this, [this] {
            if (_running)
                _pick();
        });
        return;
    }
    // A fresh read right before ending, so the color is that of the screen at this moment and not
    // of the last repaint.
    _read_pixels();
    const QColor color = QColor::fromRgb(_pixels.pixel(loupe_span / 2, loupe_span / 2));
    // _finish hides the window, so the color is taken first.
    _finish();
    emit ps_picked(color);
}

void ScreenLoupe::_finish()
{
    _running = false;
    _grab_timer->stop();
    _settle_timer->stop();
    // Releases only what a successful grab took.
    if (_grabbed) {
        releaseKeyboard();
        releaseMouse();
        if (QWindow* window = windowHandle()) {
            window->setKeyboardGrabEnabled(false);
            window->setMouseGrabEnabled(false);
        }
    }
    _grabbed = false;
    QGuiApplication::restoreOverrideCursor();
    qApp->removeEventFilter(this);
    hide();
}

void ScreenLoupe::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Cells beyond the screen show through the transparent pixels as the lighter grey.
    painter.fillRect(rect(), QColor(0x20, 0x20, 0x20));
    painter.fillRect(_layout.grid, QColor(0x50, 0x50, 0x50)); // cells beyond the screen
    painter.drawImage(_layout.grid, _pixels); // whole cells, no smoothing
    const QRect centre = _layout.centre;
    painter.setPen(QPen(Qt::black, 1));
    // A black ring with a white ring inside it, so the frame is visible on any color.
    painter.drawRect(centre.adjusted(0, 0, -1, -1));
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(centre.adjusted(1, 1, -2, -2));
    painter.setPen(Qt::white);
    painter.drawText(_layout.text, Qt::AlignCenter, hex_text());
}

void ScreenLoupe::mouseMoveEvent(QMouseEvent* event)
{
    // screenPos is a logical desktop point with fractions, the same kind of value follow expects.
    if (_running)
        follow(event->screenPos());
}

void ScreenLoupe::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (!_running)
        return;
    if (event->button() == Qt::LeftButton)
        _pick();
    else if (event->button() == Qt::RightButton)
        cancel();
}

void ScreenLoupe::mouseReleaseEvent(QMouseEvent* event)
{
    // Accepted so that the release does not pass on to a parent widget.
    event->accept();
}

void ScreenLoupe::keyPressEvent(QKeyEvent* event)
{
    // While the loupe runs, the application event filter takes key presses first; this handler is
    // reached mostly when the loupe is not running, and _handle_key then ignores the key.
    _handle_key(event);
}

// While the loupe runs, every key is its own: no shortcut of the program's windows fires.
bool ScreenLoupe::eventFilter(QObject* watched, QEvent* event)
{
    if (!_running)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Accepting the override and eating it keeps any shortcut from taking the key away from
        // the loupe.
        event->accept();
        return true;
    case QEvent::KeyPress:
        _handle_key(static_cast<QKeyEvent*>(event));
        return true;
    case QEvent::KeyRelease:
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void ScreenLoupe::_handle_key(QKeyEvent* event)
{
    event->accept();
    if (!_running)
        return;
    int dx = 0;
    int dy = 0;
    switch (event->key()) {
    case Qt::Key_Escape:
        cancel();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        _pick();
        return;
    case Qt::Key_Left:
        dx = -1;
        break;
    case Qt::Key_Right:
        dx = 1;
        break;
    case Qt::Key_Up:
        dy = -1;
        break;
    case Qt::Key_Down:
        dy = 1;
        break;
    default:
        return;
    }
    // The track moves one device pixel and returns the logical point to move the pointer to;
    // nothing happens when the step is not possible.
    const std::optional<QPoint> logical = _track.stepped(_screens, dx, dy);
    if (!logical)
        return;
    const QList<QScreen*> screens = QGuiApplication::screens();
    const int screen = _track.at()->screen;
    if (screen < screens.size())
        QCursor::setPos(screens[screen], *logical);
    // The window is placed and repainted here rather than waiting for a mouse move event.
    _place();
    _read_pixels();
    update();
}
