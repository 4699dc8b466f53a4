#pragma once

#include <array>
#include <utility>
#include <vector>

#include <QColor>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QIcon>
#include <QPointF>
#include <QRectF>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QString>
#include <QWheelEvent>
#include <QWidget>

#include "pacore/color/color.h"
#include "pacore/color/transpt.h"
#include "pacore/views/slide_map.h"

class QCheckBox;
class QLabel;
class QPainter;
class Args;
struct PaletteRecord;
struct InfoCirclesDrawing;

// The core's plain points, boxes and colors in Qt's terms, and back.
inline QPointF qpoint(Point p)
{
    return {p.x, p.y};
}
inline Point point(const QPointF& p)
{
    return {p.x(), p.y()};
}
inline QRectF qrect(const Box& b)
{
    return {b.left, b.top, b.width, b.height};
}
inline QColor qcolor(const std::array<int, 3>& rgb, int alpha = 255)
{
    return QColor(rgb[0], rgb[1], rgb[2], alpha);
}
inline QColor qcolor(const Color& color, int alpha = 255)
{
    return QColor(color.r(), color.g(), color.b(), alpha);
}

// The program's icon (icon_128.png). Its size is given, so the picture is decoded only when it
// is first drawn, not while the window starts.
QIcon app_icon();

// Paints the info circles as the core describes them (pacore/views/info_circles.h).
void paint_info_circles(QPainter& painter, const InfoCirclesDrawing& drawing);

// A scroll area that scrolls only up and down: it asks for the width of its contents, so that a
// dock never cuts its controls at the side.
class VerticalScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    using QScrollArea::QScrollArea;
    QSize minimumSizeHint() const override;
};

// The framed, scrolling area of a control dock (Rule, Mode, Operation): `owner` gets a grid
// layout without margins holding a scroll area with a box frame, the vertical scroll bar always
// shown, the horizontal never, and contents resized with it. Returns the contents widget, which
// takes the dock's controls.
QWidget* build_dock_scroll_area(QWidget* owner);

// Whether a focused control keeps `event`, a key that the window's shortcuts also use (arrows,
// Home, End, Page Up and Down without modifiers); it then claims the key for itself.
bool keep_navigation_key(QEvent* event);

// A control that a mouse wheel merely passing over leaves alone: the wheel never gives it the
// keyboard focus (a click or Tab does), and a wheel turn goes on to its parent, the scroll area
// around it, unless the control already has the focus. While focused it keeps the navigation keys
// that window shortcuts also use. Every slider, number box and list of the docks and dialogs is
// one of these.
template <class Base>
class NoWheel : public Base
{
public:
    template <class... Args>
    explicit NoWheel(Args&&... args) : Base(std::forward<Args>(args)...)
    {
        this->setFocusPolicy(Qt::StrongFocus);
    }

protected:
    bool event(QEvent* event) override { return keep_navigation_key(event) || Base::event(event); }
    void wheelEvent(QWheelEvent* event) override
    {
        if (this->hasFocus())
            Base::wheelEvent(event);
        else
            event->ignore();
    }
};

class NoWheelSlider : public NoWheel<QSlider>
{
    Q_OBJECT

public:
    using NoWheel::NoWheel;
};

class NoWheelSpinBox : public NoWheel<QSpinBox>
{
    Q_OBJECT

public:
    using NoWheel::NoWheel;
};

class NoWheelDoubleSpinBox : public NoWheel<QDoubleSpinBox>
{
    Q_OBJECT

public:
    using NoWheel::NoWheel;
};

class NoWheelComboBox : public NoWheel<QComboBox>
{
    Q_OBJECT

public:
    using NoWheel::NoWheel;
};

// A label, a decimal box ("dsp_local") and a slider ("sdr_local") bound to one value within a
// range. The slider runs over whole positions 0..maxlen; the box shows `decimals` decimals.
// Values set by the program are never announced.
class SlideText : public QWidget
{
    Q_OBJECT

public:
    // The range may be given in either order; its ends must differ (InvalidArgument otherwise).
    explicit SlideText(QWidget* parent = nullptr, std::pair<double, double> num_range = {0.0, 1.0},
                       int maxlen = 100000, int interval = 10000, int step = 1000,
                       int decimals = 2, double default_value = 0.0);

    // Clamped into the range, stored and shown without announcement.
    void set_value(double value);
    double get_value() const { return _value; }
    void set_text(const QString& text);
    // A new range keeping the slider position; no announcement.
    void set_num_range(std::pair<double, double> num_range);
    std::pair<double, double> get_num_range() const { return {_range.lo, _range.hi}; }
    void set_disabled(bool state);
    // Ends the user's edit: announces ps_edit_finished when the value was changed since the last
    // one. Called on its own when the slider is released or moved by keys and when the box's
    // editing finishes.
    void finish_edit();

signals:
    // The user changed the value. A slider move that changes the shown number announces the
    // rounded value twice (once for the box's echo); receivers treat a repeat as no change.
    void ps_value_changed(double value);
    // The user finished an edit that changed the value (one drag, one typed number, one key step):
    // the moment for an undo step.
    void ps_edit_finished(double value);

private:
    void _box_changed(double value);
    void _slider_changed(int pos);

    SlideRange _range;
    int _interval = 10000;
    int _step = 1000;
    int _decimals = 2;
    double _value = 0.0;
    bool _emitting = true;
    bool _edit_pending = false; // a change was announced and its edit has not finished

    QLabel* _lab_local = nullptr;
    NoWheelDoubleSpinBox* _dsp_local = nullptr;
    NoWheelSlider* _sdr_local = nullptr;
};

// Six channel check boxes, "R" "G" "B" over "H" "S" "V", with a label that lists the selection.
// In one-line mode the selection always lies within one of the two lines.
class RGBHSVCkb : public QWidget
{
    Q_OBJECT

public:
    // default_values: letters of any case; others are dropped. Selected without announcement.
    explicit RGBHSVCkb(QWidget* parent = nullptr, const QString& default_values = QString(),
                       bool oneline_mode = true);

    // Replaces the selection without announcement and checks the boxes to match.
    void set_values(const QString& values);
    // The selected letters in canonical order, lower case ("rgb", "s", ...).
    QString get_values() const { return _values; }
    // (prompt shown when nothing is selected, prefix before the selected letters).
    void set_prefix_text(const QString& prompt, const QString& prefix);
    void set_prefix_text(const QString& text) { set_prefix_text(text, text); }

signals:
    // The user changed the selection; never sent with an empty selection, so a receiver keeps the
    // last non-empty one.
    void ps_value_changed(const QString& values);

private:
    void _box_toggled(int idx, bool checked);
    void _sync_boxes();
    void _update_label();

    QString _values;
    std::pair<QString, QString> _prefix_text;
    bool _oneline_mode = true;
    bool _emitting = true;

    QLabel* _lab_link = nullptr;
    std::array<QCheckBox*, 6> _boxes{};
};

// The frame every control dock shares: a boxed scroll area (vertical bar always shown, no
// horizontal one) filling `dock`, holding a grid with margins (3, 9, 3, 3) and spacing 3 across
// and 12 down, into which the dock puts its group boxes. Returns that grid.
class QGridLayout;
QGridLayout* dock_scroll_grid(QWidget* dock);
// A group box with inner margins (3, 12, 3, 12) and its grid layout.
class QGroupBox;
QGroupBox* dock_group_box(QWidget* parent, QGridLayout*& grid);
// Spacers after the last row of a group's grid that push its contents to the top left.
void push_to_top(QGridLayout* grid, int row, int columns);

// The temporary document that a drag out of a view carries: `records` as a set document (one
// record) or, with `depot`, a depot document, written into the shared temporary folder under a
// name made from its text. The path, or empty when it cannot be written.
QString write_drag_document(const Args& args, const std::vector<PaletteRecord>& records,
                            bool depot);
// Drags the document file at `path` out of `source`, into another program or a folder, shown by
// the picture of a set or (with `depot`) a depot document; returns once it was dropped.
void drag_document_out(QWidget* source, const QString& path, bool depot);
