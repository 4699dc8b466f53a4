/*
 * Paints and edits the color wheel: a hue disc with the five colors' points and their assistant
 * points, plus two bars for the component the radius does not show. A press selects the topmost
 * point under the pointer, or acts on an info circle, or follows a mode set by a held key. Later
 * moves rewrite either the activated color or its active assistant record. Color drags rebuild
 * from _base, the snapshot taken at press, and pass through the set's harmony rule, so each move
 * replaces the last rather than adding to it. Edits emit ps_color_changed, and a left release
 * emits ps_history_backup, so one drag becomes one undo step.
 */
#include "wgets/wheel.h"

#include <cmath>
#include <cstdint>
#include <string>

#include <QApplication>
#include <QClipboard>
#include <QConicalGradient>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMenu>
#include <QMimeData>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QPushButton>
#include <QRadialGradient>
#include <QShortcut>

#include "pacore/state/args.h"
#include "pacore/views/info_circles.h"
#include "pacore/views/window_rules.h"
#include "pacore/documents/export.h"
#include "pacore/color/grid.h"
#include "pacore/color/okhsv.h"
#include "pacore/json_writer.h"
#include "pacore/color/uniform.h"
#include "pacore/json_depth.h"
#include "pacore/save_file.h"
#include "pacore/state/keymap.h"
#include "pacore/state/work_record.h"
#include "wgets/general.h"
#include "wgets/key_binder.h"

namespace {

// Color::hsv2rgb does the conversion, so h, s and v must be in the ranges Color uses.
QColor hsv_color(double h, double s, double v)
{
    const Rgb rgb = Color::hsv2rgb(Triple{h, s, v});
    return QColor(rgb[0], rgb[1], rgb[2]);
}

const char* radial_letter(WheelSpace space)
{
    // When the radius shows value the bars carry saturation, and the other way round; these
    // letters pick the component that setti writes.
    return space.radial_value ? "v" : "s";
}

const char* bar_letter(WheelSpace space)
{
    return space.radial_value ? "s" : "v";
}

} // namespace

Wheel::Wheel(Args* args, QWidget* parent)
    : QWidget(parent), _args(args), _drops(window_rules::accepted_color_file, [this](const QString& path) { emit ps_refused_file(path); }), _hover(this),
      _keys(std::make_unique<KeyBinder>(this))
{
    if (parent)
        parent->setProperty("class", QStringLiteral("WorkArea"));
    // Strong focus lets the wheel receive the held keys that switch its modes.
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    setMinimumSize(150, 100);
    // The main window switches tracking when the setting changes; start in step with it.
    setMouseTracking(_args->show_info_pts[0] != 0);
    // _base starts as a snapshot, so code that recovers from it before any press still has a valid
    // set.
    _base = _args->sys_color_set.backup();
    // The menu must exist and _tr must be filled before update_action_text writes texts onto the
    // menu's actions.
    _build_menu();
    _func_tr_();
    update_action_text();
}

// ---- Geometry. ----

WheelSpace Wheel::_space() const
{
    return WheelSpace::from_color_sys(_args->color_sys);
}

WheelGeometry Wheel::geometry_now() const
{
    return wheel_geometry(width(), height(), _args->wheel_ratio, _args->volum_ratio,
                          _args->s_tag_radius, _args->v_tag_radius);
}

std::array<Point, 5> Wheel::color_points(const WheelGeometry& geom) const
{
    std::array<Point, 5> pts;
    // Each color is placed from its stored HSV in the current wheel space.
    for (int i = 0; i < 5; ++i)
        pts[std::size_t(i)] = color_position(geom, _space(), _args->sys_color_set[i].hsv());
    return pts;
}

std::array<std::vector<Point>, 5> Wheel::assit_points(const WheelGeometry& geom) const
{
    std::array<std::vector<Point>, 5> pts;
    for (int i = 0; i < 5; ++i) {
        const Hsv& hsv = _args->sys_color_set[i].hsv();
        // Each assistant point is placed from its own color's HSV and its record. Inner index k
        // matches the record index in sys_grid_assitlocs, which hit tests and painting rely on.
        for (const AssistRecord& record : _args->sys_grid_assitlocs[std::size_t(i)])
            pts[std::size_t(i)].push_back(assit_position(geom, _space(), hsv, record));
    }
    return pts;
}

bool Wheel::_valid_assit() const
{
    const int a = _args->sys_activated_idx;
    const int k = _args->sys_activated_assit_idx;
    // An assistant index of -1 means the color itself is active and fails the k >= 0 test, as does
    // any index past that color's records.
    return a >= 0 && a < 5 && k >= 0 && k < int(_args->sys_grid_assitlocs[std::size_t(a)].size());
}

Hsv Wheel::_bar_hsv() const
{
    const Color& color = _args->sys_color_set[_args->sys_activated_idx];
    // With no valid assistant the bars show the activated color itself; otherwise they show the
    // assistant's derived color.
    if (!_valid_assit())
        return color.hsv();
    const AssistRecord& r = _args->sys_grid_assitlocs[std::size_t(_args->sys_activated_idx)]
                                                     [std::size_t(_args->sys_activated_assit_idx)];
    return gen_assit_color(color, r.h, r.s, r.v, r.relativity).hsv();
}

// ---- Painting. ----

const QImage& Wheel::_disc(const WheelGeometry& geom)
{
    const WheelSpace space = _space();
    // Cache key: widget size, color system, edge color and width, and radius. The colors
    // themselves do not appear on the disc, so dragging points reuses the cached image.
    if (_disc_size == size() && _disc_color_sys == _args->color_sys &&
        _disc_ed_color == _args->wheel_ed_color && _disc_ed_wid == _args->wheel_ed_wid &&
        _disc_radius == geom.radius && !_disc_image.isNull())
        return _disc_image;
    _disc_size = size();
    _disc_color_sys = _args->color_sys;
    _disc_ed_color = _args->wheel_ed_color;
    _disc_ed_wid = _args->wheel_ed_wid;
    _disc_radius = geom.radius;

    _disc_image = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    _disc_image.fill(Qt::transparent);
    QPainter p(&_disc_image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(qcolor(_args->wheel_ed_color), _args->wheel_ed_wid));
    const QPointF c = qpoint(geom.center);

    // The OKHSV disc comes as a finished image; only its outline is stroked over it with the edge
    // pen.
    if (space.okhsv) {
        p.drawImage(0, 0, okhsv_disc(width(), height(), geom.center, geom.radius,
                                     space.radial_value));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, geom.radius, geom.radius);
        return _disc_image;
    }

    QConicalGradient conical(c, 0.0);
    // In RYB, yellow sits at 0.667 instead of 0.833, so red to yellow spans the last third of the
    // circle while blue, cyan and green are squeezed between 0.333 and 0.667.
    const std::array<double, 7> stops = space.ryb
                                            ? std::array<double, 7>{0.0, 0.16667, 0.33333, 0.44444,
                                                                    0.55555, 0.66667, 1.0}
                                            : std::array<double, 7>{0.0, 0.16667, 0.33333, 0.5,
                                                                    0.66667, 0.83333, 1.0};
    const std::array<QColor, 7> colors{Qt::red,   Qt::magenta, Qt::blue, Qt::cyan,
                                       Qt::green, Qt::yellow,  Qt::red};
    for (std::size_t i = 0; i < stops.size(); ++i)
        conical.setColorAt(stops[i], colors[i]);
    p.setBrush(conical);
    p.drawEllipse(c, geom.radius, geom.radius);

    // The overlay fades from black (value on the radius) or white (saturation on the radius) at
    // the centre to clear at the rim. The centre therefore reads as zero value or zero saturation.
    QRadialGradient radial(c, geom.radius);
    const QColor centre = space.radial_value ? QColor(0, 0, 0) : QColor(255, 255, 255);
    radial.setColorAt(0.0, centre);
    QColor edge = centre;
    edge.setAlpha(0);
    radial.setColorAt(1.0, edge);
    p.setBrush(radial);
    p.drawEllipse(c, geom.radius, geom.radius);
    return _disc_image;
}

void Wheel::paintEvent(QPaintEvent*)
{
    const WheelGeometry geom = geometry_now();
    const WheelSpace space = _space();
    const ColorSet& set = _args->sys_color_set;
    const int a = _args->sys_activated_idx;
    const int ak = _valid_assit() ? _args->sys_activated_assit_idx : -1;
    const QColor pos_color = qcolor(_args->positive_color);
    const QColor neg_color = qcolor(_args->negative_color);
    const int pos_wid = _args->positive_wid;
    const int neg_wid = _args->negative_wid;

    // frame is declared before p so that p is destroyed first, before frame's destructor maps the
    // image onto the widget.
    SimulatedFrame frame(this, _vision);
    QPainter p(frame.device());
    p.drawImage(0, 0, _disc(geom));
    p.setRenderHint(QPainter::Antialiasing);

    // The value bars and their markers.
    // The components shown: the stored HSV, or OKHSV in the OKHSV spaces.
    const std::array<double, 3> shown = shown_components(space, _bar_hsv());
    const double h = shown[0];
    const double s = shown[1];
    const double v = shown[2];
    // t is the component both bars control, chosen by bar_index; it places both markers at the
    // same height.
    const double t = shown[std::size_t(space.bar_index())];
    const auto color_at = [&](double hh, double ss, double vv) {
        if (!space.okhsv)
            return hsv_color(hh, ss, vv);
        const Rgb rgb = okhsv_to_rgb8({hh, ss, vv});
        // OKHSV colors come from okhsv_to_rgb8; the other spaces go through Color's HSV
        // conversion.
        return QColor(rgb[0], rgb[1], rgb[2]);
    };
    // Each bar runs from (s, v) at its top to (s, v) at its bottom.
    const std::array<std::array<std::array<double, 2>, 2>, 2> bar_ends =
        space.radial_value
            ? std::array<std::array<std::array<double, 2>, 2>, 2>{{{{{0, 1}, {1, 1}}},
                                                                  {{{0, v}, {1, v}}}}}
            : std::array<std::array<std::array<double, 2>, 2>, 2>{{{{{0, 0}, {0, 1}}},
                                                                  {{{s, 0}, {s, 1}}}}};
    // OKHSV ramps are not straight lines in RGB: more stops keep the bar true to the space.
    const int stops = space.okhsv ? 16 : 1;
    const std::array<const Box*, 2> bars{&geom.left_bar, &geom.right_bar};
    for (std::size_t i = 0; i < 2; ++i) {
        const Box& bar = *bars[i];
        QLinearGradient gradient(QPointF(bar.left, bar.top), QPointF(bar.left, bar.top + bar.height));
        // With value on the radius, the left bar runs saturation 0 to 1 at full value and the
        // right bar saturation 0 to 1 at the current value. Otherwise the left bar is a value ramp
        // at zero saturation and the right one a value ramp at the current saturation. Hue stays h
        // throughout.
        const auto& ends = bar_ends[i];
        for (int k = 0; k <= stops; ++k) {
            // With 16 stops, OKHSV bars get 17 color stops at 0, 1/16, up to 1; other spaces get
            // just the two ends.
            const double f = double(k) / stops;
            gradient.setColorAt(f, color_at(h, ends[0][0] + (ends[1][0] - ends[0][0]) * f,
                                            ends[0][1] + (ends[1][1] - ends[0][1]) * f));
        }
        p.setPen(QPen(qcolor(_args->wheel_ed_color), _args->wheel_ed_wid));
        p.setBrush(gradient);
        p.drawRect(QRectF(bar.left, bar.top, bar.width, bar.height));
        p.setPen(QPen(pos_color, pos_wid));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(qpoint(bar_marker(bar, t)), geom.marker_radius, geom.marker_radius);
    }

    const std::array<Point, 5> pts = color_points(geom);
    const std::array<std::vector<Point>, 5> apts = assit_points(geom);
    // The same order is walked forwards to draw and backwards to hit-test, so whatever is drawn
    // last is hit first.
    const std::vector<int> order = color_visit_order(a);
    const QPointF c = qpoint(geom.center);

    // Lines: dashed to the assistant points, solid from the centre to each color.
    for (int i : order) {
        const auto& records = _args->sys_grid_assitlocs[std::size_t(i)];
        // Only the activated color passes its active assistant index to assit_visit_order; the
        // other colors pass -1.
        for (int k : assit_visit_order(records.size(), i == a ? ak : -1)) {
            const bool on = i == a && k == ak;
            // The dashed line to the active assistant takes the positive color but keeps the
            // negative width.
            p.setPen(QPen(on ? pos_color : neg_color, neg_wid, Qt::DashLine));
            p.drawLine(qpoint(pts[std::size_t(i)]), qpoint(apts[std::size_t(i)][std::size_t(k)]));
        }
        p.setPen(i == a ? QPen(pos_color, pos_wid) : QPen(neg_color, neg_wid));
        p.drawLine(c, qpoint(pts[std::size_t(i)]));
    }

    p.setPen(Qt::NoPen);
    p.setBrush(pos_color);
    // A dot of radius pos_wid marks the centre in the positive color.
    p.drawEllipse(c, pos_wid, pos_wid);

    // Points: assistant points, then the color's own point.
    for (int i : order) {
        const Color& color = set[i];
        const auto& records = _args->sys_grid_assitlocs[std::size_t(i)];
        for (int k : assit_visit_order(records.size(), i == a ? ak : -1)) {
            const AssistRecord& r = records[std::size_t(k)];
            const QColor frame = i == a && k == ak ? pos_color : neg_color;
            const QPointF at = qpoint(apts[std::size_t(i)][std::size_t(k)]);
            p.setPen(QPen(frame, neg_wid));
            p.setBrush(qcolor(gen_assit_color(color, r.h, r.s, r.v, r.relativity)));
            p.drawEllipse(at, geom.assit_radius, geom.assit_radius);
            // A fixed, non-relative point gets a filled dot of radius two thirds of neg_wid in its
            // frame color; for example, neg_wid 3 gives a dot of radius 2.
            if (!r.relativity) {
                p.setPen(Qt::NoPen);
                p.setBrush(frame);
                p.drawEllipse(at, neg_wid * 2.0 / 3.0, neg_wid * 2.0 / 3.0);
            }
        }
        p.setPen(i == a ? QPen(pos_color, pos_wid) : QPen(neg_color, neg_wid));
        p.setBrush(qcolor(color));
        p.drawEllipse(qpoint(pts[std::size_t(i)]), geom.pt_radius, geom.pt_radius);
    }

    _paint_info_circles(p);
    // Ending the painter here lets the frame's destructor draw the finished picture when the
    // method returns.
    p.end();

    // Each repaint reports Color::sign of the activated color as two integers to the status
    // signal.
    const std::pair<int, int> sign = Color::sign(set[a].hsv());
    emit ps_status_changed(QVector<int>{sign.first, sign.second});
}

void Wheel::_paint_info_circles(QPainter& p)
{
    if (_hover)
        paint_info_circles(p, info_circles_drawing(*_hover, *_args, 160));
}

// ---- Mouse. ----

void Wheel::mousePressEvent(QMouseEvent* event)
{
    // Checks in order: an info circle in mode 0, drag-out in mode 1, insert in mode 2. Only after
    // these do left or right presses select a point; other buttons do nothing.
    const Point p = point(event->pos());
    const bool left = event->button() == Qt::LeftButton;
    const WheelGeometry geom = geometry_now();

    if (_mode == 0 && left && _hover && _hover->info_idx >= 0) {
        _press_info_circle();
        return;
    }
    if (_mode == 1 && left) {
        _drag_out();
        return;
    }
    if (_mode == 2 && left) {
        if (inside_wheel(geom, p))
            _insert_at(p);
        return;
    }
    if (!left && event->button() != Qt::RightButton)
        return;

    // A fresh snapshot at each press makes every drag move start from the colors as they were
    // before this press.
    _base = _args->sys_color_set.backup();
    const std::array<Point, 5> pts = color_points(geom);
    const std::array<std::vector<Point>, 5> apts = assit_points(geom);
    std::vector<int> order = color_visit_order(_args->sys_activated_idx);
    bool hit = false;
    // Walks the drawing order backwards so the topmost point wins. Within a color, its own point
    // (found -1) beats its assistants (found k), and -2 means no hit; the first hit ends the loop.
    for (auto it = order.rbegin(); it != order.rend() && !hit; ++it) {
        const int i = *it;
        int found = -2;
        if (inside_circle(pts[std::size_t(i)], geom.pt_radius, p))
            found = -1;
        for (std::size_t k = 0; found == -2 && k < apts[std::size_t(i)].size(); ++k)
            if (inside_circle(apts[std::size_t(i)][k], geom.assit_radius, p))
                found = int(k);
        if (found != -2) {
            hit = true;
            _args->sys_activated_idx = i;
            _args->sys_activated_assit_idx = found;
            emit ps_index_changed(true);
        }
    }
    // A right press only selects; the context menu comes from contextMenuEvent, and no drag
    // starts.
    if (!left) {
        update();
        return;
    }
    // A drag starts on a hit point, or anywhere inside the wheel when press_move is set. Otherwise
    // a bar's marker always grabs, its body only with press_move, and the left bar is tried first.
    if (hit || (_args->press_move && inside_wheel(geom, p))) {
        _drag = Drag::Wheel;
    } else {
        const double t = shown_components(_space(), _bar_hsv())[std::size_t(_space().bar_index())];
        const std::array<std::pair<const Box*, Drag>, 2> bars{
            std::make_pair(&geom.left_bar, Drag::LeftBar),
            std::make_pair(&geom.right_bar, Drag::RightBar)};
        for (const auto& [bar, kind] : bars) {
            const bool on_marker = inside_circle(bar_marker(*bar, t), geom.marker_radius, p);
            if ((inside_bar(*bar, p) || on_marker) && (on_marker || _args->press_move)) {
                _drag = kind;
                break;
            }
        }
    }
    update();
}

void Wheel::_press_info_circle()
{
    // The hover result is copied because _hover.clear below drops it.
    const OuterCircles hover = *_hover;
    _args->sys_activated_idx = hover.main_idx;
    _args->sys_activated_assit_idx = hover.assit_idx;
    emit ps_index_changed(true);
    // Info circle 0 on an assistant, or any info circle of a main point, inserts a zero-offset
    // point and starts dragging it. Circle 1 deletes the point, and circle 2 toggles fixed and
    // relative.
    if (hover.assit_idx < 0 || hover.info_idx == 0) {
        _hover.clear(false);
        _base = _args->sys_color_set.backup();
        if (insert_assit_point(0.0, 0.0, 0.0))
            _drag = Drag::Wheel;
    } else if (hover.info_idx == 1) {
        _hover.clear(false);
        delete_assit_point();
    } else if (hover.info_idx == 2 && _valid_assit()) {
        const auto& r = _args->sys_grid_assitlocs[std::size_t(hover.main_idx)]
                                                 [std::size_t(hover.assit_idx)];
        change_assit_point(!r.relativity);
    }
    update();
    emit ps_color_changed(true);
}

void Wheel::_insert_at(Point p)
{
    const Color& color = _args->sys_color_set[_args->sys_activated_idx];
    // The offsets are chosen so the new point lands under the pointer; the drag then lets the same
    // press move it further.
    const auto offsets = insert_offsets_at(geometry_now(), _space(), color.hsv(), p);
    _base = _args->sys_color_set.backup();
    if (insert_assit_point(offsets[0], offsets[1], offsets[2]))
        _drag = Drag::Wheel;
    emit ps_color_changed(true);
}

void Wheel::mouseMoveEvent(QMouseEvent* event)
{
    _pointer = event->pos();
    const Point p = point(event->pos());
    if (_drag == Drag::None) {
        // With no drag, a move only refreshes the hover marks, and only in mode 0, with no
        // incoming drag and with the wheel's show_info_pts entry set. In any other case the marks
        // are dropped.
        if (_mode == 0 && !_drops.holds_drag() && _args->show_info_pts[0] != 0)
            _update_hover(p);
        else
            _hover.clear(false);
        return;
    }
    _hover.clear(false);
    const WheelGeometry geom = geometry_now();
    if (_drag == Drag::Wheel)
        _drag_wheel(p);
    else
        _drag_bar(_drag == Drag::LeftBar ? geom.left_bar : geom.right_bar, p.y);
    update();
    emit ps_color_changed(true);
}

void Wheel::_modify_from_base(int idx, const Color& color)
{
    ColorSet& set = _args->sys_color_set;
    // Hues are taken from the current set before the recovery, so the RYB correction below works
    // from the previous move's hues. The records are not part of the snapshot that recover
    // restores.
    std::array<double, 5> old_hues{};
    for (int i = 0; i < 5; ++i)
        old_hues[std::size_t(i)] = set[i].h();
    set.recover(_base);
    // Recovering and then modifying through hm_rule lets the other colors follow the harmony rule
    // from their press-time values.
    set.modify(_args->hm_rule.toStdString(), idx, color);
    if (!_space().ryb)
        return;
    // Relative points keep their offset in RYB degrees while their color turns.
    for (int i = 0; i < 5; ++i) {
        // A color whose hue did not change keeps its records as they are; only relative records of
        // changed colors are corrected.
        const double h_old = old_hues[std::size_t(i)];
        const double h_new = set[i].h();
        if (h_old == h_new)
            continue;
        for (AssistRecord& r : _args->sys_grid_assitlocs[std::size_t(i)])
            if (r.relativity)
                r.h = ryb_corrected_offset(h_old, h_new, r.h);
    }
}

void Wheel::_drag_wheel(Point p)
{
    const WheelSpace space = _space();
    const WheelReading reading = read_wheel(geometry_now(), space, p);
    const int a = _args->sys_activated_idx;
    if (_valid_assit()) {
        AssistRecord& r =
            _args->sys_grid_assitlocs[std::size_t(a)][std::size_t(_args->sys_activated_assit_idx)];
        // An active assistant's record is rewritten against its color's current HSV; the color set
        // itself stays untouched.
        r = assit_moved_on_wheel(r, space, _args->sys_color_set[a].hsv(), reading);
        return;
    }
    const std::string overflow = _args->sys_color_set.get_overflow();
    // The color is built from its press-time value on every move, so the result follows the
    // pointer's absolute position instead of adding up increments.
    Color color(_base[std::size_t(a)], "color", overflow);
    if (space.okhsv) {
        color.set_hsv(okhsv_moved_on_wheel(space, color.hsv(), reading, overflow));
    } else {
        // Outside OKHSV, the pointer's distance from the centre becomes saturation or value, and
        // its angle becomes the hue.
        color.setti(reading.radial, radial_letter(space));
        color.set_h(reading.hue);
    }
    _modify_from_base(a, color);
}

void Wheel::_drag_bar(const Box& bar, double y)
{
    const WheelSpace space = _space();
    const double t = read_bar(bar, y);
    const int a = _args->sys_activated_idx;
    if (_valid_assit()) {
        AssistRecord& r =
            _args->sys_grid_assitlocs[std::size_t(a)][std::size_t(_args->sys_activated_assit_idx)];
        r = assit_moved_on_bar(r, space, _args->sys_color_set[a].hsv(), t);
        return;
    }
    const std::string overflow = _args->sys_color_set.get_overflow();
    Color color(_base[std::size_t(a)], "color", overflow);
    if (space.okhsv)
        color.set_hsv(okhsv_moved_on_bar(space, color.hsv(), t, overflow));
    else
        color.setti(t, bar_letter(space));
    _modify_from_base(a, color);
}

void Wheel::mouseReleaseEvent(QMouseEvent* event)
{
    // Every release ends the drag. A left release emits a history backup even when the press only
    // selected a point.
    setCursor(Qt::ArrowCursor);
    _drag = Drag::None;
    if (event->button() == Qt::LeftButton)
        emit ps_history_backup(true);
}

void Wheel::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Double-clicking the active assistant's circle toggles fixed and relative; the press before
    // it has already made that point active.
    if (event->button() != Qt::LeftButton || !_valid_assit())
        return;
    const int a = _args->sys_activated_idx;
    const WheelGeometry geom = geometry_now();
    const Point at = assit_points(geom)[std::size_t(a)][std::size_t(_args->sys_activated_assit_idx)];
    if (!inside_circle(at, geom.assit_radius, point(event->pos())))
        return;
    const auto& r =
        _args->sys_grid_assitlocs[std::size_t(a)][std::size_t(_args->sys_activated_assit_idx)];
    change_assit_point(!r.relativity);
    emit ps_color_changed(true);
}

void Wheel::leaveEvent(QEvent* event)
{
    // Forgetting the pointer stops resizeEvent from rebuilding hover marks for a pointer that has
    // left.
    _pointer.reset();
    QWidget::leaveEvent(event);
}

// The points move with the size while the pointer stays: the hover marks are worked out again
// for the pointer where it is.
void Wheel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The conditions match mouseMoveEvent's, plus mouse tracking being on; when they fail, any
    // marks left over are cleared with a repaint.
    if (_pointer && _drag == Drag::None && _mode == 0 && !_drops.holds_drag() &&
        _args->show_info_pts[0] != 0 && hasMouseTracking())
        _update_hover(point(*_pointer));
    else if (_hover)
        _hover.clear(true);
}

void Wheel::_update_hover(Point p)
{
    const WheelGeometry geom = geometry_now();
    const std::array<Point, 5> pts = color_points(geom);
    const std::array<std::vector<Point>, 5> apts = assit_points(geom);
    // Hit radii are 1.2 times the drawn radii, so marks appear slightly outside a point; a
    // pt_radius of 10 hits within 12.
    _hover.track(p, _args->sys_activated_idx, {pts.begin(), pts.end()}, {apts.begin(), apts.end()},
                 1.2 * geom.pt_radius, 1.2 * geom.assit_radius, geom.assit_radius,
                 _args->show_info_pts[0]);
}


// ---- Keys. ----

void Wheel::_set_mode(int mode)
{
    _mode = mode;
    // Only mode 1, drag-out, shows the pointing-hand cursor.
    setCursor(mode == 1 ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void Wheel::keyPressEvent(QKeyEvent* event)
{
    _hover.clear(true);
    // held_key_state maps the key to mode 0, 1 or 2. A key that gives 0 is ignored, so it can
    // still reach the parent.
    const int state = window_rules::held_key_state(event->key(), false);
    _set_mode(state);
    if (state == 0)
        event->ignore();
    else
        event->accept();
}

void Wheel::keyReleaseEvent(QKeyEvent* event)
{
    _hover.clear(true);
    // Releasing any key returns to mode 0, not only the key that set the mode.
    _set_mode(0);
    event->ignore();
}

// ---- Assistant points. ----

bool Wheel::insert_assit_point(double delta_h, double delta_s, double delta_v)
{
    // A hidden wheel inserts nothing and returns false, so callers do not start a drag.
    if (isHidden())
        return false;
    const std::size_t a = std::size_t(_args->sys_activated_idx);
    auto& records = _args->sys_grid_assitlocs[a];
    // can_insert_assit limits how many points a color may have; at that limit nothing is added.
    if (!can_insert_assit(records.size()))
        return false;
    records.push_back(new_assit_record(delta_h, delta_s, delta_v));
    // sys_assit_color_locs is kept parallel to the records with a blank location. The new point
    // becomes active as the last index.
    _args->sys_assit_color_locs[a].push_back(ImageLocation{});
    _args->sys_activated_assit_idx = int(records.size()) - 1;
    update();
    emit ps_color_changed(true);
    return true;
}

void Wheel::insert_random_assit_point()
{
    const double u_h = uniform();
    const double u_sign = uniform();
    const double u_s = uniform();
    // Three uniform draws go to random_assit_offsets, which turns them into hue, saturation and
    // value offsets.
    const auto offsets = random_assit_offsets(u_h, u_sign, u_s);
    insert_assit_point(offsets[0], offsets[1], offsets[2]);
}

void Wheel::change_assit_point(bool relativity)
{
    if (!_valid_assit())
        return;
    const int a = _args->sys_activated_idx;
    AssistRecord& r =
        _args->sys_grid_assitlocs[std::size_t(a)][std::size_t(_args->sys_activated_assit_idx)];
    // Asking for the state the point already has changes nothing and emits nothing.
    if (r.relativity == relativity)
        return;
    // The conversion uses the color's current HSV, so the point keeps its place on the wheel while
    // its kind changes.
    r = with_relativity(r, _args->sys_color_set[a].hsv(), relativity);
    update();
    emit ps_color_changed(true);
}

void Wheel::delete_assit_point()
{
    if (!_valid_assit())
        return;
    const std::size_t a = std::size_t(_args->sys_activated_idx);
    const std::size_t k = std::size_t(_args->sys_activated_assit_idx);
    auto& records = _args->sys_grid_assitlocs[a];
    records.erase(records.begin() + std::ptrdiff_t(k));
    auto& locs = _args->sys_assit_color_locs[a];
    // The location list may be shorter than the records, so its entry is erased only when it
    // exists.
    if (k < locs.size())
        locs.erase(locs.begin() + std::ptrdiff_t(k));
    // Afterwards no assistant is active; the color itself stays activated.
    _args->sys_activated_assit_idx = -1;
    update();
    emit ps_color_changed(true);
}

void Wheel::confirm_delete_assit_point()
{
    if (isHidden())
        return;
    QMessageBox box(QMessageBox::Warning, _tr.warning, _tr.delete_question, QMessageBox::NoButton,
                    this);
    QPushButton* ok = box.addButton(_tr.ok, QMessageBox::AcceptRole);
    box.addButton(_tr.cancel, QMessageBox::RejectRole);
    // The modal box blocks until it closes. Only the OK button deletes; Cancel or closing the box
    // leaves the point.
    box.exec();
    if (box.clickedButton() == ok)
        delete_assit_point();
}

void Wheel::reset_assit_point()
{
    if (isHidden())
        return;
    // Reset clears every color's assistant points and locations, not just the activated color's.
    _args->sys_grid_assitlocs = GridAssitLocs{};
    _args->sys_assit_color_locs = {};
    _args->sys_activated_assit_idx = -1;
    update();
    emit ps_color_changed(true);
}

// ---- Clipboard and drag and drop. ----

std::function<void()> Wheel::clipboard_all(const QString& kind)
{
    // Any other kind gives a function that does nothing, so a wrong kind wired to an action is
    // harmless.
    if (kind != QLatin1String("rgb") && kind != QLatin1String("hsv") &&
        kind != QLatin1String("hec"))
        return [] {};
    // kind is captured by value and the colors are read when the function runs, so the copy
    // reflects the set at click time.
    return [this, kind] {
        QApplication::clipboard()->setText(color_set_text(
            _args->sys_color_set.colors(), kind, color_text_prefixes(*_args)));
    };
}

void Wheel::clipboard_in()
{
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    // Pasted colors come first. Otherwise a color file that cannot be taken is reported, and other
    // clipboard content is ignored without a message.
    if (const auto source = window_rules::pasted_colors(mime)) {
        emit ps_dropped(*source);
        // The backup follows ps_dropped, so the pasted colors are what the new history entry
        // records.
        emit ps_history_backup(true);
    } else if (const QString path = window_rules::refused_color_file(mime); !path.isEmpty()) {
        emit ps_refused_file(path);
    }
}

QString Wheel::write_drag_document() const
{
    return ::write_drag_document(*_args, {current_record(*_args)}, false);
}

void Wheel::_drag_out()
{
    const QString path = write_drag_document();
    // An empty path means no document was written, so no drag starts.
    if (path.isEmpty())
        return;
    // While this runs, _drops refuses the wheel's own document if it comes back onto the wheel.
    _drops.drag_out(this, path, false);
    setCursor(Qt::ArrowCursor);
}

void Wheel::dragEnterEvent(QDragEnterEvent* event)
{
    // Hover marks are cleared as a drag enters so they do not show beneath it.
    _hover.clear(true);
    _drops.enter(event);
}

void Wheel::dragLeaveEvent(QDragLeaveEvent*)
{
    _drops.leave();
}

void Wheel::dropEvent(QDropEvent* event)
{
    _hover.clear(true);
    const QString path = _drops.drop(event);
    // Refused files were already reported inside drop, which returns an empty path for them.
    if (!path.isEmpty())
        emit ps_dropped(DocSource::file(path));
}

// ---- Menu, shortcuts and texts. ----

void Wheel::_build_menu()
{
    // Actions start with empty text; update_action_text fills it from _tr.
    _menu = new QMenu(this);
    _act_undo = _menu->addAction(QString());
    _act_redo = _menu->addAction(QString());
    _menu->addSeparator();
    _act_reset = _menu->addAction(QString());
    _act_paste = _menu->addAction(QString());
    _menu->addSeparator();
    _act_copy_rgb = _menu->addAction(QString());
    _act_copy_hsv = _menu->addAction(QString());
    _act_copy_hec = _menu->addAction(QString());
    _menu->addSeparator();
    _act_insert = _menu->addAction(QString());
    _act_delete = _menu->addAction(QString());
    _act_fix = _menu->addAction(QString());

    // Undo and redo share one signal: true for undo, false for redo.
    connect(_act_undo, &QAction::triggered, this, [this] { emit ps_undo(true); });
    connect(_act_redo, &QAction::triggered, this, [this] { emit ps_undo(false); });
    connect(_act_reset, &QAction::triggered, this, &Wheel::reset_assit_point);
    connect(_act_paste, &QAction::triggered, this, &Wheel::clipboard_in);
    // The copy functions are made once here but read the colors only when triggered.
    connect(_act_copy_rgb, &QAction::triggered, this, clipboard_all(QStringLiteral("rgb")));
    connect(_act_copy_hsv, &QAction::triggered, this, clipboard_all(QStringLiteral("hsv")));
    connect(_act_copy_hec, &QAction::triggered, this, clipboard_all(QStringLiteral("hec")));
    connect(_act_insert, &QAction::triggered, this, &Wheel::insert_random_assit_point);
    connect(_act_delete, &QAction::triggered, this, &Wheel::delete_assit_point);
    // Toggles the active assistant between fixed and relative; the action is hidden when there is
    // none.
    connect(_act_fix, &QAction::triggered, this, [this] {
        if (!_valid_assit())
            return;
        const auto& r = _args->sys_grid_assitlocs[std::size_t(_args->sys_activated_idx)]
                                                 [std::size_t(_args->sys_activated_assit_idx)];
        change_assit_point(!r.relativity);
    });
}

void Wheel::add_menu_action(QAction* action)
{
    // Added actions go at the end of the menu, each behind its own separator.
    _menu->addSeparator();
    _menu->addAction(action);
}

void Wheel::contextMenuEvent(QContextMenuEvent* event)
{
    // Texts are refreshed before each popup, so the fix label and the visibility of delete and fix
    // match the point active at that moment.
    update_action_text();
    _menu->popup(event->globalPos());
}

void Wheel::update_action_text()
{
    _act_undo->setText(_tr.undo);
    _act_redo->setText(_tr.redo);
    _act_reset->setText(_tr.reset);
    _act_paste->setText(_tr.paste);
    _act_copy_rgb->setText(_tr.copy_rgb);
    _act_copy_hsv->setText(_tr.copy_hsv);
    _act_copy_hec->setText(_tr.copy_hec);
    _act_insert->setText(_tr.insert);
    _act_delete->setText(_tr.del);
    const bool assit = _valid_assit();
    const bool relative =
        assit && _args->sys_grid_assitlocs[std::size_t(_args->sys_activated_idx)]
                                          [std::size_t(_args->sys_activated_assit_idx)]
                                              .relativity;
    // The label names the action it performs: a relative point offers "Fix", and a fixed one
    // "Un-Fix".
    _act_fix->setText(relative ? _tr.fix : _tr.unfix);
    _act_delete->setVisible(assit);
    _act_fix->setVisible(assit);
}

void Wheel::_func_tr_()
{
    _tr.undo = QCoreApplication::translate("Wheel", "Undo");
    _tr.redo = QCoreApplication::translate("Wheel", "Redo");
    _tr.paste = QCoreApplication::translate("Wheel", "Paste");
    _tr.reset = QCoreApplication::translate("Wheel", "Reset");
    // These strings use the "Board" context, so they share their translations with the board's
    // menu.
    _tr.copy_rgb = QCoreApplication::translate("Board", "Copy RGB");
    _tr.copy_hsv = QCoreApplication::translate("Board", "Copy HSV");
    _tr.copy_hec = QCoreApplication::translate("Board", "Copy Hex Code");
    _tr.insert = QCoreApplication::translate("Board", "Insert Ref Point (Ctrl+MV)");
    _tr.del = QCoreApplication::translate("Board", "Delete Ref Point");
    _tr.fix = QCoreApplication::translate("Board", "Fix Ref Point (DK)");
    _tr.unfix = QCoreApplication::translate("Board", "Un-Fix Ref Point (DK)");
    _tr.warning = QCoreApplication::translate("Info", "Warning");
    _tr.ok = QCoreApplication::translate("Info", "OK");
    _tr.cancel = QCoreApplication::translate("Info", "Cancel");
    _tr.delete_question =
        QCoreApplication::translate("Info", "The selected assistant point will be removed from board.");
}

// The destructor is defined here, where KeyBinder is a complete type, as std::unique_ptr needs for
// deleting it.
Wheel::~Wheel() = default;

QShortcut* Wheel::shortcut(const QString& key) const
{
    return _keys->shortcut(key);
}

void Wheel::update_skey()
{
    const auto keys = [this](const char* label) {
        // at() throws std::out_of_range when keymap_index gives an index past the end of
        // shortcut_keymaps.
        return _args->shortcut_keymaps.at(size_t(keymap_index(label)));
    };
    // Each label's key sequence is read from Args at each call, so this must run again after
    // shortcut_keymaps changes.
    _keys->bind({{keys("Delete"), [this] { delete_assit_point(); }},
                 {keys("Delete_Ver"), [this] { confirm_delete_assit_point(); }},
                 {keys("Copy"), clipboard_all(QStringLiteral("hec"))},
                 {keys("Paste"), [this] { clipboard_in(); }},
                 {keys("Insert"), [this] { insert_random_assit_point(); }}});
}
