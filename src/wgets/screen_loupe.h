#pragma once

#include <optional>
#include <vector>

#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QRect>
#include <QWidget>

#include "pacore/views/screen_pick.h"

class QTimer;

// Picking a color on an X11 display: a small window that follows the pointer and shows the
// pixels around it enlarged, with the centre pixel framed and its hex code. While it runs it
// holds the pointer (a cross) and the keyboard: a left click (or Return) picks the pixel under the
// pointer, Esc or a right click cancels, the arrow keys move the pointer by one device pixel. It
// stands beside the pointer, clear of every pixel it shows, so it never covers what is picked.
// The geometry comes from pacore/views/screen_pick.
class ScreenLoupe : public QWidget
{
    Q_OBJECT

public:
    explicit ScreenLoupe(QWidget* parent = nullptr);
    ~ScreenLoupe() override;

    // Shows the loupe at the pointer and takes the pointer and the keyboard.
    void start();
    // Ends without a color (emits ps_cancelled).
    void cancel();
    bool running() const { return _running; }
    // Whether the pointer and the keyboard are held (a moment after start).
    bool holds_input() const { return _grabbed; }

    // Moves to a logical desktop point as a pointer move would, reads the pixels there and
    // repaints (the work of one pointer move).
    void follow(QPointF logical);
    // The span x span pixels shown, and the device pixel under the pointer.
    const QImage& pixels() const { return _pixels; }
    std::optional<screen_pick::DevicePoint> at() const { return _track.at(); }
    // The hex text shown under the grid.
    QString hex_text() const;

signals:
    void ps_picked(const QColor& color);
    void ps_cancelled();
    // The pointer or the keyboard could not be taken (another program holds it).
    void ps_failed(const QString& reason);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<screen_pick::ScreenInfo> _screens_now() const;
    void _try_grab();
    void _read_pixels();
    void _place();
    void _pick();
    void _finish();
    void _handle_key(QKeyEvent* event);

    bool _running = false;
    bool _grabbed = false;
    int _grab_tries = 0;
    std::vector<screen_pick::ScreenInfo> _screens;
    screen_pick::PointerTrack _track;
    screen_pick::LoupeLayout _layout;
    QImage _pixels;        // span x span, transparent where no screen is
    QRect _shown;          // where the loupe stands, in logical desktop pixels
    QElapsedTimer _uncovered; // since the loupe last left pixels that it now shows
    QTimer* _grab_timer = nullptr;
    QTimer* _settle_timer = nullptr;
};
