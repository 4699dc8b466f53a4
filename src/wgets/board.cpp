/*
 * A Qt widget for the board view, working in two modes on the shared Args state: a gradient board,
 * where five main points and their assistant points on a grid produce a color grid through
 * gen_color_grid, and a fixed board, a list of color boxes selected and edited cell by cell. The
 * mode is not stored: is_fixed derives it from whether the box list holds colors, so generating or
 * clearing that list switches modes. Pointer, key, menu and shortcut handlers change Args directly
 * and report through signals: value, color and index changes, history backups, and status vectors
 * that window_rules turns into texts. The color grid and its image are rebuilt only when their
 * inputs differ, and the scaled board image only when the board size or the grid changes. A held
 * key, kept in _press_key, changes what a press, a double-click or an insertion does.
 */
#include "wgets/board.h"

#include <cmath>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <QPushButton>
#include <QShortcut>

#include "pacore/color/uniform.h"
#include "pacore/documents/export.h"
#include "pacore/json_writer.h"
#include "pacore/state/args.h"
#include "pacore/views/image_requests.h"
#include "pacore/views/info_circles.h"
#include "pacore/views/window_rules.h"
#include "pacore/state/keymap.h"
#include "pacore/views/board_boxes.h"
#include "pacore/views/wheel_geom.h"
#include "wgets/color_box.h"
#include "pacore/image/save_image.h"
#include "pacore/state/work_record.h"
#include "wgets/general.h"
#include "wgets/key_binder.h"
#include "pacore/tr_in.h"

namespace {

// The grid as a col x col image, row by row, in the form the painter draws fastest.
QImage grid_to_image(const RgbArray& grid)
{
    // One pixel per grid cell; the painter scales the image to the board square when it draws it.
    QImage image(grid.width, grid.height, QImage::Format_RGB32);
    for (int y = 0; y < grid.height; ++y) {
        // For RGB32 a scan line is a row of QRgb values, so each row is written directly rather
        // than pixel by pixel through setPixel.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < grid.width; ++x)
            line[x] = qRgb(grid.at(y, x, 0), grid.at(y, x, 1), grid.at(y, x, 2));
    }
    return image;
}

} // namespace

// The drop helper gets the accepted-file test and a callback that reports refused paths. The menu
// must exist before update_text, because update_action_text sets texts on the actions _build_menu
// creates.
Board::Board(Args* args, QWidget* parent)
    : QWidget(parent), _args(args), _drops(window_rules::accepted_color_file, [this](const QString& path) { emit ps_refused_file(path); }), _hover(this),
      _keys(std::make_unique<KeyBinder>(this))
{
    // Gives the parent the dynamic property class = WorkArea, which style sheets can match.
    if (parent)
        parent->setProperty("class", QStringLiteral("WorkArea"));
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    setMinimumSize(150, 100);
    // Hover circles need move events while no button is pressed, so tracking is on only when the
    // board's info point setting (index 2) is nonzero.
    setMouseTracking(_args->show_info_pts[2] != 0);
    // Invisible labels over the selected and the previous box carry the box names as tooltips.
    _tip_selected = new QLabel(this);
    _tip_last = new QLabel(this);
    _tip_selected->hide();
    _tip_last->hide();
    _build_menu();
    _func_tr_();
    update_text();
}

// ---- State. ----

bool Board::is_fixed() const
{
    // Any box in the list makes the board fixed; an empty list means the gradient board.
    return !_args->sys_grid_list.colors.empty();
}

bool Board::_valid_assit() const
{
    // Both indices are checked before any lookup with them, so an index of -1 or one left behind
    // by a deletion gives false.
    const int a = _args->sys_activated_idx;
    const int k = _args->sys_activated_assit_idx;
    return a >= 0 && a < 5 && k >= 0 && k < int(_args->sys_grid_assitlocs[std::size_t(a)].size());
}

bool Board::_selected_holds_color() const
{
    // The selection may be -1 or the empty slot past the last box; box_holds_color decides whether
    // a color sits there.
    return box_holds_color(_args->sys_grid_list, _selecting_idx);
}

BoardGeometry Board::geometry_now() const
{
    // Worked out anew from the current widget size, board_ratio and column count on each call;
    // nothing is cached.
    return board_geometry(width(), height(), _args->board_ratio, _args->sys_grid_values.col);
}

std::array<Point, 5> Board::main_centers(const BoardGeometry& geom) const
{
    std::array<Point, 5> pts;
    for (std::size_t i = 0; i < 5; ++i)
        pts[i] = main_point_pixel(geom, _args->sys_grid_locations[i]);
    return pts;
}

std::array<std::vector<Point>, 5> Board::assit_centers(const BoardGeometry& geom) const
{
    const std::array<Point, 5> mains = main_centers(geom);
    std::array<std::vector<Point>, 5> pts;
    for (std::size_t i = 0; i < 5; ++i)
        for (const AssistRecord& r : _args->sys_grid_assitlocs[i])
            pts[i].push_back(assit_point_pixel(geom, mains[i], r));
    return pts;
}

const RgbArray& Board::color_grid()
{
    // A copy of everything gen_color_grid reads, kept so the next call can tell whether the grid
    // must be rebuilt.
    GridInputs inputs{_args->sys_color_set.colors(), _args->sys_grid_locations,
                      _args->sys_grid_assitlocs, _args->sys_grid_list, _args->sys_grid_values};
    // The first call has no stored inputs, so it always builds; later calls compare every field
    // with the last inputs.
    const bool same = _grid_inputs && _grid_inputs->colors == inputs.colors &&
                      _grid_inputs->locations == inputs.locations &&
                      _grid_inputs->assitlocs == inputs.assitlocs &&
                      _grid_inputs->list == inputs.list && _grid_inputs->values == inputs.values;
    if (!same) {
        _color_grid = gen_color_grid(inputs.colors, inputs.locations, inputs.assitlocs,
                                     &inputs.list, inputs.values);
        _grid_image = grid_to_image(_color_grid);
        // Cleared so that board_image scales the new grid rather than returning the old scaled
        // copy.
        _board_image = QImage();
        _grid_inputs = std::move(inputs);
    }
    // The reference stays valid until the next rebuild replaces _color_grid.
    return _color_grid;
}

QImage Board::board_image()
{
    // Brings the grid and its image up to date, which may clear the scaled copy.
    color_grid();
    const int cs = geometry_now().cs;
    if (cs <= 0)
        return QImage();
    // A cleared image has width 0, so a rebuilt grid always gets rescaled; at cs 400 the grid is
    // scaled to 400 x 400 once and reused while size and inputs stay the same.
    if (_board_image.width() != cs)
        _board_image = _grid_image.scaled(cs, cs, Qt::KeepAspectRatio, Qt::FastTransformation);
    return _board_image;
}

// ---- Painting. ----

void Board::paintEvent(QPaintEvent*)
{
    const bool fixed = is_fixed();
    // A fixed board never shows points, so painting it always turns them off.
    if (fixed)
        _show_points = false;
    const BoardGeometry geom = geometry_now();
    color_grid();
    // clipboard_img copies nothing until this has been set by a first paint.
    _painted = true;

    // Painting goes to the frame's device, with _vision handed to the frame; the painter is ended
    // below before the status signals.
    SimulatedFrame frame(this, _vision);
    QPainter p(frame.device());
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                     QPainter::SmoothPixmapTransform);
    p.setPen(QPen(qcolor(_args->wheel_ed_color), _args->wheel_ed_wid));
    p.setBrush(Qt::white);
    // The white fill under the grid image stays visible where the image does not cover the square.
    const QRectF square(geom.x0, geom.y0, geom.cs, geom.cs);
    p.drawRect(square);
    if (geom.cs > 0) {
        // Scaled by the painter, nearest neighbour: cells stay crisp squares and no board-sized
        // image is made on every change.
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        p.drawImage(square, _grid_image);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    }

    if (fixed)
        _paint_fixed(p, geom);
    else
        _paint_gradient(p, geom);
    p.end();

    if (fixed) {
        const int col = _args->sys_grid_values.col;
        // Fixed: (0, col, col, box count, selection); with col 8, 40 boxes and the empty selection
        // -1, the status shows "Total 40, Index 0".
        emit ps_status_changed(
            QVector<int>{0, col, col, int(_args->sys_grid_list.colors.size()), _selecting_idx});
    } else if (_show_points) {
        // The activated color index is used here unchecked, so with points shown it must lie in
        // 0-4.
        const int a = _args->sys_activated_idx;
        emit ps_status_changed(
            QVector<int>{1, int(_args->sys_grid_assitlocs[std::size_t(a)].size())});
    } else {
        // With points hidden only the kind (2) is sent, which window_rules shows as its hint text.
        emit ps_status_changed(QVector<int>{2});
    }
}

void Board::_paint_fixed(QPainter& p, const BoardGeometry& geom)
{
    // Boxes fill a col x col square, so only selections in 0 to col x col - 1 are drawn; others
    // hide their tooltip labels.
    const int cells = geom.col * geom.col;
    // Moves an invisible label over the box and shows it, so the pointer resting there shows the
    // box's name as a tooltip.
    const auto place_tip = [this](QLabel* label, const Box& box, int idx) {
        label->setGeometry(qrect(box).toRect());
        label->setToolTip(get_box_name(idx));
        label->show();
    };
    p.setBrush(Qt::NoBrush);
    // The previous selection is outlined dashed in the negative color, which is what switch_point
    // swaps with.
    if (_last_selecting_idx >= 0 && _last_selecting_idx < cells) {
        const Box box = box_rect(geom, _last_selecting_idx);
        const auto outline =
            box_outline(_args->sys_grid_list, _last_selecting_idx, _args->negative_color);
        p.setPen(QPen(qcolor(outline), _args->negative_wid, Qt::DashLine));
        p.drawRect(qrect(box));
        place_tip(_tip_last, box, _last_selecting_idx);
    } else {
        _tip_last->hide();
    }
    if (_selecting_idx >= 0 && _selecting_idx < cells) {
        const Box box = box_rect(geom, _selecting_idx);
        // Also on the white of an empty slot or on a box of about its own color.
        const QColor pos =
            qcolor(box_outline(_args->sys_grid_list, _selecting_idx, _args->positive_color));
        p.setPen(QPen(pos, _args->positive_wid));
        p.drawRect(qrect(box));
        // The link tag, two rounded squares joined by a line, shows only while the selected box
        // follows the result.
        if (_args->sys_link_colors[0]) {
            const LinkTag tag = get_link_tag(box);
            p.drawRoundedRect(qrect(tag.left_square), tag.shift, tag.shift);
            p.drawRoundedRect(qrect(tag.right_square), tag.shift, tag.shift);
            p.drawLine(qpoint(tag.line_start), qpoint(tag.line_end));
        }
        place_tip(_tip_selected, box, _selecting_idx);
    } else {
        _tip_selected->hide();
    }
}

void Board::_paint_gradient(QPainter& p, const BoardGeometry& geom)
{
    // The gradient board has no boxes, so both tooltip labels are hidden.
    _tip_last->hide();
    _tip_selected->hide();
    const ColorSet& set = _args->sys_color_set;
    const int a = _args->sys_activated_idx;
    // -1 when the assistant index is invalid, so no assistant point is drawn as activated.
    const int ak = _valid_assit() ? _args->sys_activated_assit_idx : -1;
    const std::array<Point, 5> mains = main_centers(geom);
    const std::array<std::vector<Point>, 5> assits = assit_centers(geom);
    const QColor pos_color = qcolor(_args->positive_color);
    const QColor neg_color = qcolor(_args->negative_color);
    const int pos_wid = _args->positive_wid;
    const int neg_wid = _args->negative_wid;
    const double r_in = _args->circle_dist;
    const double r_out = _args->dep_circle_dist_wid;

    // The activated color comes last in the visit order, so its points are drawn on top of the
    // others.
    for (int i : color_visit_order(a)) {
        const std::size_t si = std::size_t(i);
        const QPointF c = qpoint(mains[si]);
        const Color& color = set[i];
        const auto& records = _args->sys_grid_assitlocs[si];
        // Only the activated color draws its activated point last; the other colors pass -1 and
        // keep their stored order.
        for (int k : assit_visit_order(records.size(), i == a ? ak : -1)) {
            const AssistRecord& r = records[std::size_t(k)];
            const QPointF q = qpoint(assits[si][std::size_t(k)]);
            // White outlines while points are hidden, the positive color for the activated
            // assistant point, the negative color for the rest.
            const QColor frame = !_show_points         ? QColor(Qt::white)
                                 : (i == a && k == ak) ? pos_color
                                                       : neg_color;
            p.setPen(QPen(frame, neg_wid, Qt::DashLine));
            p.drawLine(c, q);
            p.setPen(QPen(frame, neg_wid));
            if (_show_points)
                p.setBrush(qcolor(gen_assit_color(color, r.h, r.s, r.v, r.relativity)));
            else
                p.setBrush(Qt::NoBrush);
            p.drawEllipse(q, r_in, r_in);
            // A fixed (not relative) point gets a solid centre dot of radius 2/3 of the negative
            // width, e.g. width 3 gives 2.
            if (!r.relativity) {
                p.setPen(Qt::NoPen);
                p.setBrush(frame);
                const double dot = neg_wid * 2.0 / 3.0;
                p.drawEllipse(q, dot, dot);
            }
        }

        // The outer ring uses the inverse of the color, so it contrasts with the grid beneath it:
        // activated color with a full pen and 128 alpha fill, others dashed with 64 alpha fill,
        // hidden points white and unfilled.
        const QColor inverse(255 - color.r(), 255 - color.g(), 255 - color.b());
        QColor half = inverse;
        if (_show_points && i == a) {
            half.setAlpha(128);
            p.setPen(QPen(inverse, pos_wid));
            p.setBrush(half);
        } else if (_show_points) {
            half.setAlpha(128);
            QColor quarter = inverse;
            quarter.setAlpha(64);
            p.setPen(QPen(half, neg_wid, Qt::DashLine));
            p.setBrush(quarter);
        } else {
            p.setPen(QPen(Qt::white, neg_wid, Qt::DashLine));
            p.setBrush(Qt::NoBrush);
        }
        p.drawEllipse(c, r_out, r_out);

        // The inner disc shows the color itself while points are shown, otherwise only a black
        // outline.
        if (_show_points) {
            p.setPen(i == a ? QPen(pos_color, pos_wid) : QPen(neg_color, neg_wid));
            p.setBrush(qcolor(color));
        } else {
            p.setPen(QPen(Qt::black, neg_wid));
            p.setBrush(Qt::NoBrush);
        }
        p.drawEllipse(c, r_in, r_in);
    }
    // Painted last, so the info circles lie over every point.
    _paint_info_circles(p);
}

void Board::_paint_info_circles(QPainter& p)
{
    // Drawn only while a hover is tracked, at full opacity (255).
    if (_hover)
        paint_info_circles(p, info_circles_drawing(*_hover, *_args, 255));
}

// ---- Pointer. ----

void Board::mousePressEvent(QMouseEvent* event)
{
    const Point p = point(event->pos());
    const bool left = event->button() == Qt::LeftButton;
    const bool fixed = is_fixed();
    const bool info_press =
        left && _press_key == 0 && _hover && _hover->info_idx >= 0;

    // Shift only records where the press was; the drag starts in mouseMoveEvent once the pointer
    // has moved far enough.
    if (_press_key == 1 && left) {
        // The drag starts once the pointer moves, so a Shift double-click still reaches the box.
        _drag_out_from = event->pos();
        return;
    }
    // An info circle press or a Ctrl press on a gradient board with shown points is handled before
    // the hit test, so Ctrl over an existing point still inserts rather than activating it.
    if ((info_press || (_press_key == 2 && left)) && !fixed && _show_points) {
        if (info_press)
            _press_info_circle(p);
        else
            _insert_at(p);
        update();
        return;
    }
    const BoardGeometry geom = geometry_now();
    // On a fixed board a press selects only; presses outside the board change nothing.
    if (fixed) {
        if (inside_board(geom, p)) {
            _select_box_at(p);
            update_select_idx();
            update();
        }
        return;
    }
    if (!_show_points)
        return;

    // Main points are hit within the outer ring radius and assistant points within the inner
    // circle radius, the same radii used for painting.
    const std::optional<BoardPointHit> hit = hit_board_point(
        p, main_centers(geom), assit_centers(geom), _args->dep_circle_dist_wid, _args->circle_dist);
    if (hit) {
        _args->sys_activated_idx = hit->color;
        _args->sys_activated_assit_idx = hit->assit;
        emit ps_index_changed(true);
    }
    // Any button activates the point hit; only the left button goes on to start a move.
    if (!left) {
        update();
        return;
    }
    const bool main_hit = hit && hit->assit < 0;
    const bool assit_hit = hit && hit->assit >= 0;
    const bool inside = inside_board(geom, p);
    const auto& records = _args->sys_grid_assitlocs[std::size_t(_args->sys_activated_idx)];
    // A main point hit moves the main point; with press_move a press anywhere inside the board
    // repeats the kind last moved (_last_moving 0 main, 1 assistant), the assistant kind only when
    // the color has assistant points.
    if (main_hit || (_args->press_move && _last_moving == 0 && !assit_hit && inside)) {
        _moving_maintp = true;
        _last_moving = 0;
    } else if (assit_hit || (!records.empty() && _args->press_move && _last_moving == 1 &&
                             !main_hit && inside)) {
        _moving_assitp = true;
        _last_moving = 1;
        // The activated assistant point moves if valid, else the color's last one.
        _moving_assit_k = _valid_assit() ? _args->sys_activated_assit_idx : int(records.size()) - 1;
    }
    update();
}

void Board::_select_box_at(Point p)
{
    const int box = box_at(geometry_now(), p);
    // A negative box means no box under the pointer; pressing the selected box again leaves the
    // previous selection as it was, so switch_point still has two boxes.
    if (box < 0 || box == _selecting_idx)
        return;
    _last_selecting_idx = _selecting_idx;
    _selecting_idx = box;
}

void Board::_press_info_circle(Point p)
{
    // A copy, since _hover is cleared below before the hover's indices are used.
    const OuterCircles hover = *_hover;
    _args->sys_activated_idx = hover.main_idx;
    _args->sys_activated_assit_idx = hover.assit_idx;
    emit ps_index_changed(true);
    // The main circle or info circle 0 inserts, info circle 1 deletes the point after clearing the
    // hover so its circles go with it, info circle 2 asks for the opposite relativity.
    if (hover.assit_idx < 0 || hover.info_idx == 0) {
        _insert_at(p);
    } else if (hover.info_idx == 1) {
        _hover.clear(false);
        _delete_assit_point();
    } else if (hover.info_idx == 2 && _valid_assit()) {
        const AssistRecord& r =
            _args->sys_grid_assitlocs[std::size_t(hover.main_idx)][std::size_t(hover.assit_idx)];
        emit ps_assit_pt_changed(!r.relativity);
    }
}

void Board::_insert_at(Point p)
{
    const std::size_t a = std::size_t(_args->sys_activated_idx);
    auto& records = _args->sys_grid_assitlocs[a];
    // A full list (max_assit_points entries) takes no new point and the press does nothing.
    if (!can_insert_assit(records.size()))
        return;
    const auto offset = assit_offset_at(geometry_now(), p, _args->sys_grid_locations[a]);
    // The new point is relative, placed at the pointer's offset from its main location, with hue
    // offset 15 and no S or V offset.
    records.push_back({offset.first, offset.second, 15.0, 0.0, 0.0, true});
    // Keeps the image locations parallel to the assistant records.
    _args->sys_assit_color_locs[a].push_back(ImageLocation{});
    _args->sys_activated_assit_idx = int(records.size()) - 1;
    // Moving starts at once, so the same press drags the new point until release.
    _moving_assitp = true;
    _moving_assit_k = _args->sys_activated_assit_idx;
    _last_moving = 1;
    emit ps_value_changed(true);
}

void Board::mouseMoveEvent(QMouseEvent* event)
{
    if (_drag_out_from) {
        // The drag starts only with the left button held and a Manhattan distance of at least the
        // platform's drag distance from the press.
        if ((event->buttons() & Qt::LeftButton) &&
            (event->pos() - *_drag_out_from).manhattanLength() >=
                QApplication::startDragDistance()) {
            _drag_out_from.reset();
            _drag_out();
        }
        return;
    }
    if (!_show_points || is_fixed())
        return;
    const Point p = point(event->pos());
    const BoardGeometry geom = geometry_now();
    const std::size_t a = std::size_t(_args->sys_activated_idx);
    // The moved index is checked again because a deletion may have shortened the list since the
    // press; the hover is cleared so its circles do not follow the point.
    if (_moving_assitp) {
        _hover.clear(false);
        auto& records = _args->sys_grid_assitlocs[a];
        if (_moving_assit_k >= 0 && _moving_assit_k < int(records.size())) {
            const auto offset = assit_offset_at(geom, p, _args->sys_grid_locations[a]);
            records[std::size_t(_moving_assit_k)].dx = offset.first;
            records[std::size_t(_moving_assit_k)].dy = offset.second;
        }
        update();
    } else if (_moving_maintp) {
        _hover.clear(false);
        _args->sys_grid_locations[a] = main_location_at(geom, p);
        update();
    } else if (_args->show_info_pts[2] != 0 && _press_key == 0 && !_drops.holds_drag()) {
        _update_hover(p);
    } else {
        _hover.clear(false);
    }
}

void Board::mouseReleaseEvent(QMouseEvent* event)
{
    // Every release ends moves and any pending drag; a left release records a history step, after
    // a move or a plain selection alike.
    _moving_maintp = false;
    _moving_assitp = false;
    _moving_assit_k = -1;
    _drag_out_from.reset();
    if (event->button() == Qt::LeftButton)
        emit ps_history_backup(true);
}

void Board::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const Point p = point(event->pos());
    if (is_fixed()) {
        if (!inside_board(geometry_now(), p))
            return;
        // As a press does: a cell past the empty slot selects the empty slot, which then appends.
        _select_box_at(p);
        update_select_idx();
        insert_point();
        return;
    }
    if (!_show_points || !_valid_assit())
        return;
    const std::size_t a = std::size_t(_args->sys_activated_idx);
    const std::size_t k = std::size_t(_args->sys_activated_assit_idx);
    // The double-click toggles relativity only inside the activated point's inner circle;
    // elsewhere it does nothing.
    const Point at = assit_centers(geometry_now())[a][k];
    if (!inside_circle(at, _args->circle_dist, p))
        return;
    emit ps_assit_pt_changed(!_args->sys_grid_assitlocs[a][k].relativity);
    emit ps_color_changed(true);
    update();
}

void Board::_update_hover(Point p)
{
    const BoardGeometry geom = geometry_now();
    const std::array<Point, 5> mains = main_centers(geom);
    const std::array<std::vector<Point>, 5> assits = assit_centers(geom);
    // The hover radii are 1.2 times the painted ones, so the circles appear before the pointer
    // reaches a point; an outer ring of 20 pixels hovers from 24.
    _hover.track(p, _args->sys_activated_idx, {mains.begin(), mains.end()},
                 {assits.begin(), assits.end()}, 1.2 * _args->dep_circle_dist_wid,
                 1.2 * _args->circle_dist, _args->circle_dist, _args->show_info_pts[2]);
}


// ---- Keys. ----

void Board::_set_press_key(int key)
{
    _press_key = key;
    // The hand cursor marks keys that change a click: Shift and Ctrl always, Alt only on a fixed
    // board, where it reverse-replaces.
    const bool hand = key == 1 || key == 2 || (key == 4 && is_fixed());
    setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void Board::keyPressEvent(QKeyEvent* event)
{
    // The hover is cleared so circles drawn under the old key state do not remain.
    _hover.clear(true);
    const int state = window_rules::held_key_state(event->key(), false);
    _set_press_key(state);
    // Keys that set no state are ignored so the window's shortcuts still receive them.
    if (state == 0)
        event->ignore();
    else
        event->accept();
}

void Board::keyReleaseEvent(QKeyEvent* event)
{
    _hover.clear(true);
    // Any release returns to no key, whichever key was held, and is passed on.
    _set_press_key(0);
    event->ignore();
}

// ---- Selection, navigation and zoom. ----

void Board::update_select_idx()
{
    // Both selections are normalized against the box count and column count; the box dialog
    // follows the new selection and a history step is recorded.
    const BoxSelection s =
        normalized_selection({_selecting_idx, _last_selecting_idx},
                             int(_args->sys_grid_list.colors.size()), _args->sys_grid_values.col);
    _selecting_idx = s.selecting;
    _last_selecting_idx = s.last;
    if (_color_box)
        _color_box->set_context(_selecting_idx);
    emit ps_history_backup(true);
}

void Board::home()
{
    if (isHidden())
        return;
    // A fixed board selects its first box; a gradient board resets all point locations.
    if (is_fixed()) {
        _selecting_idx = 0;
        _last_selecting_idx = 0;
        update();
    } else {
        reset_locations();
    }
}

void Board::move(int dx, int dy)
{
    if (isHidden())
        return;
    const int col = _args->sys_grid_values.col;
    if (is_fixed()) {
        const int moved = stepped_selection(_selecting_idx, dx, dy, col);
        // The previous selection changes only when the step actually moves, so a step against an
        // edge keeps both selections.
        if (moved != _selecting_idx) {
            _last_selecting_idx = _selecting_idx;
            _selecting_idx = moved;
        }
        update_select_idx();
        update();
        return;
    }
    const std::size_t a = std::size_t(_args->sys_activated_idx);
    // The arrow keys move the kind of point last dragged; with no assistant points nothing moves
    // and nothing is repainted.
    if (_last_moving == 1) {
        auto& records = _args->sys_grid_assitlocs[a];
        if (records.empty())
            return;
        const std::size_t k =
            _valid_assit() ? std::size_t(_args->sys_activated_assit_idx) : records.size() - 1;
        records[k] = assit_point_stepped(records[k], dx, dy, col);
    } else {
        _args->sys_grid_locations[a] =
            main_point_stepped(_args->sys_grid_locations[a], dx, dy, col);
    }
    update();
}

void Board::zoom(double ratio)
{
    if (isHidden())
        return;
    // zoomed_col derives the new column count from the current one and the ratio; zoom out passes
    // 1 / zoom_step.
    _args->sys_grid_values.col = zoomed_col(_args->sys_grid_values.col, ratio);
    emit ps_value_changed(true);
    emit ps_history_backup(true);
    update();
}

void Board::update_index()
{
    // With the link on, the selected box takes the activated color of the result on each refresh.
    if (_args->sys_link_colors[0] && is_fixed() && _selected_holds_color()) {
        _args->sys_grid_list.colors[std::size_t(_selecting_idx)] =
            _args->sys_color_set[_args->sys_activated_idx].hec();
        // As update_select_idx, but without a history step: this runs inside the refresh that
        // follows one.
        const BoxSelection s = normalized_selection({_selecting_idx, _last_selecting_idx},
                                                    int(_args->sys_grid_list.colors.size()),
                                                    _args->sys_grid_values.col);
        _selecting_idx = s.selecting;
        _last_selecting_idx = s.last;
        if (_color_box)
            _color_box->set_context(_selecting_idx);
    }
    emit ps_value_changed(true);
    update();
}

// The box dialog is built when it is first needed, not while the window starts.
ColorBox* Board::color_box()
{
    // The dialog is created on first use; its value changes repaint the board and record a history
    // step.
    if (_color_box)
        return _color_box;
    _color_box = new ColorBox(_args, this);
    connect(_color_box, &ColorBox::ps_value_changed, this, [this] {
        update();
        emit ps_history_backup(true);
    });
    _color_box->set_default_name(_tr.box_default);
    _color_box->_func_tr_();
    _color_box->update_text();
    _color_box->set_context(_selecting_idx);
    return _color_box;
}

bool Board::_color_box_shown() const
{
    return _color_box && _color_box->isVisible();
}

bool Board::hide_detail()
{
    if (!_color_box_shown())
        return false;
    _color_box->hide();
    return true;
}

// ---- Box and point editing. ----

void Board::_replace_color()
{
    ColorSet& set = _args->sys_color_set;
    // The box's hex code is read with the set's overflow mode and handed to modify together with
    // the current rule.
    const Color color(_args->sys_grid_list.colors[std::size_t(_selecting_idx)], "hec",
                      set.get_overflow());
    set.modify(_args->hm_rule.toStdString(), _args->sys_activated_idx, color);
    emit ps_color_changed(true);
}

void Board::_rev_replace_color()
{
    // The opposite direction: the activated result color is written into the selected box.
    _args->sys_grid_list.colors[std::size_t(_selecting_idx)] =
        _args->sys_color_set[_args->sys_activated_idx].hec();
}

void Board::_insert_beside()
{
    insert_box(_args->sys_grid_list, _selecting_idx,
               _args->sys_color_set[_args->sys_activated_idx].hec());
}

void Board::_append_box()
{
    append_box(_args->sys_grid_list, _args->sys_color_set[_args->sys_activated_idx].hec());
}

void Board::insert_point(bool insert_pt_beside)
{
    if (isHidden())
        return;
    if (!is_fixed()) {
        _insert_random_assit_point();
        return;
    }
    const int n = int(_args->sys_grid_list.colors.size());
    const int col = _args->sys_grid_values.col;
    // Selections outside the board square are ignored.
    if (_selecting_idx < 0 || _selecting_idx >= col * col)
        return;
    // The empty slot right after the last box appends; a color box is reverse-replaced with Ctrl
    // or Alt, gets a box beside it with Shift or insert_pt_beside, and is replaced otherwise.
    if (_selecting_idx == n) {
        _append_box();
    } else if (_selected_holds_color()) {
        if (_press_key == 2 || _press_key == 4)
            _rev_replace_color();
        else if (_press_key == 1 || insert_pt_beside)
            _insert_beside();
        else
            _replace_color();
        // Ctrl also toggles the link; any other insertion turns an existing link off.
        if (_press_key == 2)
            link_point(!_args->sys_link_colors[0]);
        else if (_args->sys_link_colors[0])
            link_point(false);
    } else {
        // A selection past the empty slot holds no color and changes nothing.
        return;
    }
    update_select_idx();
    update();
}

void Board::_insert_random_assit_point()
{
    const std::size_t a = std::size_t(_args->sys_activated_idx);
    auto& records = _args->sys_grid_assitlocs[a];
    if (!can_insert_assit(records.size()))
        return;
    // Example: u 0.5, a first draw of 0.3 (sign -1) and v 0.5 give a hue offset of -22.5 and S
    // offset 0; hue offsets lie in 15 to 30 degrees on either side, S offsets in -0.15 to 0.15.
    const double u = uniform();
    const double sign = uniform() < 0.5 ? -1.0 : 1.0;
    const double v = uniform();
    records.push_back({0.1, 0.1, sign * (15.0 + 15.0 * u), 0.3 * v - 0.15, 0.0, true});
    _args->sys_assit_color_locs[a].push_back(ImageLocation{});
    _args->sys_activated_assit_idx = int(records.size()) - 1;
    emit ps_color_changed(true);
    update();
}

void Board::act_rev_insert_color_box()
{
    if (isHidden() || !is_fixed() || !_selected_holds_color())
        return;
    _rev_replace_color();
    update_select_idx();
    update();
}

void Board::act_append_beside_color_box()
{
    if (isHidden() || !is_fixed() || !_selected_holds_color())
        return;
    _insert_beside();
    update_select_idx();
    update();
}

void Board::act_append_color_box()
{
    if (isHidden() || !is_fixed())
        return;
    _append_box();
    update_select_idx();
    update();
}

void Board::switch_point()
{
    if (isHidden() || !is_fixed())
        return;
    // The selection is normalized only after an actual swap.
    if (switch_boxes(_args->sys_grid_list, _selecting_idx, _last_selecting_idx))
        update_select_idx();
    update();
}

void Board::delete_point(bool direct_delete)
{
    if (isHidden())
        return;
    if (is_fixed()) {
        // A linked box would take the result's color back at the next refresh.
        if (_args->sys_link_colors[0])
            link_point(false);
        // direct_delete comes from confirm_delete_point as true after the user agreed.
        if (delete_box(_args->sys_grid_list, _selecting_idx, _args->sys_grid_values.col,
                       direct_delete) != BoxDeletion::None)
            update_select_idx();
    } else {
        _delete_assit_point();
    }
    update();
}

void Board::_delete_assit_point()
{
    if (!_valid_assit())
        return;
    const std::size_t a = std::size_t(_args->sys_activated_idx);
    const std::size_t k = std::size_t(_args->sys_activated_assit_idx);
    auto& records = _args->sys_grid_assitlocs[a];
    // The record and, when present, its image location at the same index are erased, keeping the
    // lists parallel; no point stays activated.
    records.erase(records.begin() + std::ptrdiff_t(k));
    auto& locs = _args->sys_assit_color_locs[a];
    if (k < locs.size())
        locs.erase(locs.begin() + std::ptrdiff_t(k));
    _args->sys_activated_assit_idx = -1;
    emit ps_color_changed(true);
    update();
}

void Board::confirm_delete_point()
{
    if (isHidden())
        return;
    if (is_fixed())
        prompt(_tr.delete_box_question, [this] { delete_point(true); });
    else
        prompt(_tr.delete_ref_question, [this] { delete_point(); });
}

void Board::prompt(const QString& text, const std::function<void()>& action)
{
    // Modal; the action runs only when OK was clicked, so closing the box counts as cancel.
    QMessageBox box(QMessageBox::Warning, _tr.warning, text, QMessageBox::NoButton, this);
    QPushButton* ok = box.addButton(_tr.ok, QMessageBox::AcceptRole);
    box.addButton(_tr.cancel, QMessageBox::RejectRole);
    box.exec();
    if (box.clickedButton() == ok)
        action();
}

void Board::detail_point()
{
    if (isHidden() || !is_fixed() || !_selected_holds_color())
        return;
    color_box()->set_context(_selecting_idx);
    _color_box->show();
    _color_box->raise();
}

void Board::link_point(bool link)
{
    // Linking needs a selected box with a color; the new state is reported and repainted.
    if (isHidden() || !_selected_holds_color())
        return;
    _args->sys_link_colors[0] = link;
    emit ps_linked(true);
    update();
}

void Board::_toggle_fix()
{
    if (!_valid_assit())
        return;
    const AssistRecord& r = _args->sys_grid_assitlocs[std::size_t(_args->sys_activated_idx)]
                                                     [std::size_t(_args->sys_activated_assit_idx)];
    // Only the requested relativity is emitted; the receiver changes the record.
    emit ps_assit_pt_changed(!r.relativity);
}

void Board::show_or_hide_points()
{
    if (isHidden() || is_fixed())
        return;
    _show_points = !_show_points;
    update();
}

void Board::_to_gradient_board()
{
    // An empty box list is what makes is_fixed false, so this alone switches to the gradient
    // board, with its points shown.
    _args->sys_grid_list = GridList{};
    _show_points = true;
}

void Board::clear_or_gen_grid_list()
{
    // Refused while the box dialog is shown, since it edits boxes by index.
    if (isHidden() || _color_box_shown())
        return;
    // The link is dropped because the boxes are about to be replaced or removed.
    _args->sys_link_colors[0] = false;
    emit ps_linked(true);
    if (is_fixed()) {
        _to_gradient_board();
    } else {
        // From the grid of the current inputs, which is the painted one whenever a paint ran.
        _args->sys_grid_list = fixed_board_from_grid(color_grid());
        _show_points = false;
    }
    // The old indices do not fit the new board, so both selections are cleared.
    _selecting_idx = -1;
    _last_selecting_idx = -1;
    emit ps_history_backup(true);
    update();
}

void Board::clear_or_gen_assit_color_list()
{
    if (isHidden() || _color_box_shown())
        return;
    _args->sys_link_colors[0] = false;
    emit ps_linked(true);
    if (is_fixed()) {
        _to_gradient_board();
    } else {
        // Builds boxes from the five main colors and their assistant records, named with the
        // translated main and reference labels.
        _args->sys_grid_list =
            reference_board(_args->sys_color_set.colors(), _args->sys_grid_assitlocs,
                            _tr.main_color.toStdString(), _tr.ref_color.toStdString());
        _show_points = false;
    }
    _selecting_idx = -1;
    _last_selecting_idx = -1;
    emit ps_history_backup(true);
    update();
}

void Board::reset_locations()
{
    if (_color_box_shown())
        return;
    if (is_fixed())
        _to_gradient_board();
    // Points return to default locations and assistant offsets are spread anew by count; each
    // record's hue, S, V and relativity are kept, and the grid values return to their defaults.
    _args->sys_grid_locations = default_grid_locations();
    _args->sys_activated_assit_idx = -1;
    for (std::size_t i = 0; i < 5; ++i) {
        auto& records = _args->sys_grid_assitlocs[i];
        _args->sys_assit_color_locs[i].assign(records.size(), ImageLocation{});
        const auto offsets = spread_assit_offsets(records.size());
        for (std::size_t k = 0; k < records.size(); ++k) {
            records[k].dx = offsets[k].first;
            records[k].dy = offsets[k].second;
        }
    }
    _args->sys_grid_values = GridValues{};
    _selecting_idx = -1;
    _last_selecting_idx = -1;
    emit ps_value_changed(true);
    emit ps_history_backup(true);
    update();
}

QString Board::get_box_name(int idx) const
{
    const GridList& list = _args->sys_grid_list;
    // Empty for a slot without a color; a missing or empty stored name gives the translated
    // default name.
    if (!box_holds_color(list, idx))
        return QString();
    const std::size_t k = std::size_t(idx);
    if (k >= list.names.size() || list.names[k].empty())
        return _tr.box_default;
    return QString::fromStdString(list.names[k]);
}

// ---- The board image. ----

void Board::freeze_image()
{
    if (isHidden())
        return;
    const QImage image = board_image();
    if (!image.isNull())
        emit ps_transfer_image(image);
}

void Board::save_image()
{
    if (isHidden())
        return;
    // The suggested name holds the current date and lies in the last image folder used.
    const QString name =
        QDate::currentDate().toString(QStringLiteral("'Pallisto_Image_'yyyy_MM_dd'.png'"));
    const QString filter = QStringLiteral("%1 (*.png *.bmp *.jpg *.jpeg *.tif *.tiff *.webp);; "
                                          "%2 (*.png);; %3 (*.bmp);; %4 (*.jpg *.jpeg);; "
                                          "%5 (*.tif *.tiff);; %6 (*.webp)")
                               .arg(_tr.all_images, _tr.png, _tr.bmp, _tr.jpg, _tr.tif, _tr.webp);
    QString selected_filter;
    const QString chosen = QFileDialog::getSaveFileName(
        this, _tr.save_title, QDir(_args->usr_image).filePath(name), filter, &selected_filter);
    if (chosen.isEmpty())
        return;
    // The chosen folder is remembered for the next save.
    _args->usr_image = QFileInfo(chosen).absolutePath();
    // A name without the extension of a format written gets the chosen filter's one.
    const QString path = image_save_path(chosen, selected_filter);
    if (!save_image_to(path)) {
        QMessageBox box(QMessageBox::Critical, _tr.error, _tr.save_failed.arg(path),
                        QMessageBox::NoButton, this);
        box.addButton(_tr.ok, QMessageBox::AcceptRole);
        box.exec();
    }
}

bool Board::save_image_to(const QString& path)
{
    // save_image_file's result is negated: a false result from it means the file was written.
    return !save_image_file(path, board_image());
}

void Board::clipboard_img()
{
    // Nothing is copied before the first paint.
    if (!_painted)
        return;
    const QImage image = board_image();
    if (!image.isNull())
        QApplication::clipboard()->setImage(image);
}

void Board::clipboard_cur(const QString& kind)
{
    if (kind != QLatin1String("rgb") && kind != QLatin1String("hsv") &&
        kind != QLatin1String("hec"))
        return;
    // A fixed board with a color box selected copies that box; otherwise the activated result
    // color.
    const Color color = is_fixed() && _selected_holds_color()
                            ? Color(_args->sys_grid_list.colors[std::size_t(_selecting_idx)], "hec")
                            : _args->sys_color_set[_args->sys_activated_idx];
    QApplication::clipboard()->setText(color_text(color, kind, color_text_prefixes(*_args)));
}

// ---- Clipboard and drag and drop of sets. ----

void Board::clipboard_in()
{
    if (isHidden())
        return;
    _hover.clear(true);
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    // An accepted source is handed on as a drop and recorded in history; a refused regular file is
    // reported; anything else is ignored.
    if (const auto source = window_rules::pasted_colors(mime)) {
        emit ps_dropped(*source);
        emit ps_history_backup(true);
    } else if (const QString path = window_rules::refused_color_file(mime); !path.isEmpty()) {
        emit ps_refused_file(path);
    }
}

QString Board::write_drag_document() const
{
    return ::write_drag_document(*_args, {current_record(*_args)}, false);
}

void Board::_drag_out()
{
    const QString path = write_drag_document();
    if (path.isEmpty())
        return;
    // The cursor is reset after the drag, since the Shift hand cursor would otherwise stay.
    _drops.drag_out(this, path, false);
    setCursor(Qt::ArrowCursor);
}

void Board::dragEnterEvent(QDragEnterEvent* event)
{
    _hover.clear(true);
    _drops.enter(event);
}

void Board::dragLeaveEvent(QDragLeaveEvent*)
{
    _drops.leave();
    _hover.clear(true);
}

void Board::dropEvent(QDropEvent* event)
{
    _hover.clear(true);
    // The drop helper returns an empty path for drops it refuses, which emit nothing.
    const QString path = _drops.drop(event);
    if (!path.isEmpty())
        emit ps_dropped(DocSource::file(path));
}

// ---- Menu, shortcuts and texts. ----

void Board::_build_menu()
{
    _menu = new QMenu(this);
    // Actions start with empty text; update_action_text sets their texts and visibility on each
    // menu opening, so both follow the current language and board state.
    const auto add = [this] { return _menu->addAction(QString()); };
    _act.undo = add();
    _act.redo = add();
    _act.reset = add();
    _act.paste = add();
    _menu->addSeparator();
    _act.copy_rgb = add();
    _act.copy_hsv = add();
    _act.copy_hec = add();
    _act.copy_img = add();
    _act.freeze = add();
    _act.save = add();
    _menu->addSeparator();
    _act.zoom_in = add();
    _act.zoom_out = add();
    _menu->addSeparator();
    _act.insert = add();
    _act.fix = add();
    _act.rev_replace = add();
    _act.del = add();
    _act.insert_beside = add();
    _act.append = add();
    _act.switch_boxes = add();
    _act.show_hide = add();
    _act.link = add();
    _menu->addSeparator();
    _act.gen_clear = add();
    _act.gen_assit = add();
    _act.detail = add();

    connect(_act.undo, &QAction::triggered, this, [this] { emit ps_undo(true); });
    connect(_act.redo, &QAction::triggered, this, [this] { emit ps_undo(false); });
    connect(_act.reset, &QAction::triggered, this, &Board::reset_locations);
    connect(_act.paste, &QAction::triggered, this, &Board::clipboard_in);
    connect(_act.copy_rgb, &QAction::triggered, this,
            [this] { clipboard_cur(QStringLiteral("rgb")); });
    connect(_act.copy_hsv, &QAction::triggered, this,
            [this] { clipboard_cur(QStringLiteral("hsv")); });
    connect(_act.copy_hec, &QAction::triggered, this,
            [this] { clipboard_cur(QStringLiteral("hec")); });
    connect(_act.copy_img, &QAction::triggered, this, &Board::clipboard_img);
    connect(_act.freeze, &QAction::triggered, this, &Board::freeze_image);
    connect(_act.save, &QAction::triggered, this, &Board::save_image);
    connect(_act.zoom_in, &QAction::triggered, this, [this] { zoom(_args->zoom_step); });
    connect(_act.zoom_out, &QAction::triggered, this, [this] { zoom(1.0 / _args->zoom_step); });
    connect(_act.insert, &QAction::triggered, this, [this] { insert_point(); });
    connect(_act.fix, &QAction::triggered, this, &Board::_toggle_fix);
    connect(_act.rev_replace, &QAction::triggered, this, &Board::act_rev_insert_color_box);
    connect(_act.del, &QAction::triggered, this, [this] { delete_point(); });
    connect(_act.insert_beside, &QAction::triggered, this, &Board::act_append_beside_color_box);
    connect(_act.append, &QAction::triggered, this, &Board::act_append_color_box);
    connect(_act.switch_boxes, &QAction::triggered, this, &Board::switch_point);
    connect(_act.show_hide, &QAction::triggered, this, &Board::show_or_hide_points);
    connect(_act.link, &QAction::triggered, this,
            [this] { link_point(!_args->sys_link_colors[0]); });
    connect(_act.gen_clear, &QAction::triggered, this, &Board::clear_or_gen_grid_list);
    connect(_act.gen_assit, &QAction::triggered, this, &Board::clear_or_gen_assit_color_list);
    connect(_act.detail, &QAction::triggered, this, &Board::detail_point);
}

void Board::contextMenuEvent(QContextMenuEvent* event)
{
    update_action_text();
    _menu->popup(event->globalPos());
}

void Board::update_action_text()
{
    const bool f = is_fixed();
    const bool p = _show_points && !f;
    // True when the selection is the empty slot or beyond, where box actions have nothing to work
    // on.
    const bool e = _selecting_idx >= int(_args->sys_grid_list.colors.size());
    const bool a = _valid_assit();
    // The relativity is read only when the assistant index is valid, so the indexing below never
    // goes out of range.
    const bool relative = a && _args
                                   ->sys_grid_assitlocs[std::size_t(_args->sys_activated_idx)]
                                                       [std::size_t(_args->sys_activated_assit_idx)]
                                   .relativity;
    const auto set = [](QAction* action, const QString& text, bool shown) {
        action->setText(text);
        action->setVisible(shown);
    };
    set(_act.undo, _tr.undo, true);
    set(_act.redo, _tr.redo, true);
    set(_act.reset, _tr.reset, true);
    set(_act.paste, _tr.paste, true);
    set(_act.copy_rgb, _tr.copy_rgb, !(f && e));
    set(_act.copy_hsv, _tr.copy_hsv, !(f && e));
    set(_act.copy_hec, _tr.copy_hec, !(f && e));
    set(_act.copy_img, _tr.copy_img, true);
    set(_act.freeze, _tr.freeze, true);
    set(_act.save, _tr.save, true);
    set(_act.zoom_in, _tr.zoom_in, true);
    set(_act.zoom_out, _tr.zoom_out, true);
    set(_act.insert, f ? _tr.replace : _tr.insert_ref, f || p);
    set(_act.fix, relative ? _tr.fix : _tr.unfix, !f && p && a);
    set(_act.rev_replace, _tr.rev_replace, f);
    set(_act.del, f ? _tr.del_box : _tr.del_ref, f || p);
    set(_act.insert_beside, _tr.insert_beside, f && !e);
    set(_act.append, _tr.append, f);
    set(_act.switch_boxes, _tr.switch_boxes, f && !e);
    set(_act.show_hide, p ? _tr.hide : _tr.show, !f);
    set(_act.link, _args->sys_link_colors[0] ? _tr.unlink : _tr.link, f && !e);
    set(_act.gen_clear, f ? _tr.make_gradient : _tr.make_fixed, true);
    set(_act.gen_assit, f ? _tr.make_gradient : _tr.make_ref, !f);
    set(_act.detail, _tr.detail, f && !e);
}

void Board::_func_tr_()
{
    _tr.undo = QCoreApplication::translate("Wheel", "Undo");
    _tr.redo = QCoreApplication::translate("Wheel", "Redo");
    _tr.paste = QCoreApplication::translate("Wheel", "Paste");
    _tr.reset = tr_in("Board", "Reset");
    _tr.copy_rgb = tr_in("Board", "Copy RGB");
    _tr.copy_hsv = tr_in("Board", "Copy HSV");
    _tr.copy_hec = tr_in("Board", "Copy Hex Code");
    _tr.copy_img = tr_in("Board", "Copy as Image");
    _tr.freeze = tr_in("Image", "Freeze Image");
    _tr.save = tr_in("Image", "Save Image");
    _tr.zoom_in = tr_in("Board", "Zoom In");
    _tr.zoom_out = tr_in("Board", "Zoom Out");
    _tr.replace = tr_in("Board", "Replace Color (DK)");
    _tr.insert_ref = tr_in("Board", "Insert Ref Point (Ctrl+MV)");
    _tr.fix = tr_in("Board", "Fix Ref Point (DK)");
    _tr.unfix = tr_in("Board", "Un-Fix Ref Point (DK)");
    _tr.rev_replace = tr_in("Board", "Rev-Replace Color (Alt+DK)");
    _tr.del_box = tr_in("Board", "Delete Color Box");
    _tr.del_ref = tr_in("Board", "Delete Ref Point");
    _tr.insert_beside = tr_in("Board", "Insert Color Box (Shift+DK)");
    _tr.append = tr_in("Board", "Append Color Box");
    _tr.switch_boxes = tr_in("Board", "Switch Color Boxes");
    _tr.hide = tr_in("Board", "Hide Points");
    _tr.show = tr_in("Board", "Show Points");
    _tr.link = tr_in("Board", "Link with Result (Ctrl+DK)");
    _tr.unlink = tr_in("Board", "Un-Link with Result (Ctrl+DK)");
    _tr.make_gradient = tr_in("Board", "Make Gradient Board");
    _tr.make_fixed = tr_in("Board", "Make Fixed Board");
    _tr.make_ref = tr_in("Board", "Make Ref Board");
    _tr.detail = tr_in("Board", "Show Detail");
    _tr.warning = tr_in("Info", "Warning");
    _tr.ok = tr_in("Info", "OK");
    _tr.cancel = tr_in("Info", "Cancel");
    _tr.error = tr_in("Info", "Error");
    _tr.delete_box_question = tr_in("Info", "The selected color box will be removed from board.");
    _tr.delete_ref_question =
        tr_in("Info", "The selected assistant point will be removed from board.");
    // The "{}" place becomes "%1" so that save_image can fill in the path with arg.
    _tr.save_failed = tr_in("Info", "The image could not be written to {}.")
                          .replace(QStringLiteral("{}"), QStringLiteral("%1"));
    _tr.box_default = tr_in("Info", "Pallisto Color Box");
    _tr.main_color = tr_in("Info", "Main Color");
    _tr.ref_color = tr_in("Info", "Reference Color");
    _tr.save_title = tr_in("Image", "Save");
    _tr.all_images = tr_in("Image", "All Acceptable Images");
    _tr.png = tr_in("Image", "PNG Image");
    _tr.bmp = tr_in("Image", "BMP Image");
    _tr.jpg = tr_in("Image", "JPG Image");
    _tr.tif = tr_in("Image", "TIF Image");
    _tr.webp = tr_in("Image", "WEBP Image");
}

void Board::update_text()
{
    update_action_text();
    // A dialog not yet built gets its texts when color_box creates it.
    if (!_color_box)
        return;
    _color_box->set_default_name(_tr.box_default);
    _color_box->_func_tr_();
    _color_box->update_text();
}

Board::~Board() = default;

QShortcut* Board::shortcut(const QString& key) const
{
    return _keys->shortcut(key);
}

void Board::update_skey()
{
    const auto keys = [this](const char* label) {
        // Each label's keys are found in the shortcut keymaps by the label's keymap index.
        return _args->shortcut_keymaps.at(std::size_t(keymap_index(label)));
    };
    // The kind is a string literal, so the closure can keep its pointer.
    const auto copy = [this](const char* kind) {
        return [this, kind] { clipboard_cur(QLatin1String(kind)); };
    };
    _keys->bind({{keys("Clipboard_Set_RGB"), copy("rgb")},
                 {keys("Clipboard_Set_HSV"), copy("hsv")},
                 {keys("Clipboard_Set_Hec"), copy("hec")},
                 {keys("Insert"), [this] { insert_point(); }},
                 {keys("Delete"), [this] { delete_point(); }},
                 {keys("Delete_Ver"), [this] { confirm_delete_point(); }},
                 {keys("Show_Info"), [this] { detail_point(); }},
                 {keys("Switch"), [this] { switch_point(); }},
                 {keys("Show_Hide"), [this] { show_or_hide_points(); }},
                 {keys("Gen_Clear"), [this] { clear_or_gen_grid_list(); }},
                 {keys("Copy"), [this] { clipboard_img(); }},
                 {keys("Paste"), [this] { clipboard_in(); }},
                 {keys("Gen_Assit"), [this] { clear_or_gen_assit_color_list(); }}});
}
