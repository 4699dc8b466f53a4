#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QImage>
#include <QString>
#include <QVector>
#include <QWidget>

#include "pacore/color/color_array.h"
#include "pacore/color/grid.h"
#include "pacore/color/transpt.h"
#include "pacore/documents/doc_source.h"
#include "pacore/views/board_geom.h"
#include "wgets/view_support.h"

class QAction;
class QLabel;
class QMenu;
class QShortcut;
class Args;
class ColorBox;
class KeyBinder;

// The color board view: a square grid of col x col colors, either the gradient of the five
// result colors placed at draggable main points with their assistant points, or a fixed board of
// color boxes (the shared state's grid list) that the user selects and edits. The geometry comes
// from pacore/views/board_geom, the box rules from pacore/views/board_boxes; every change is
// announced by a signal.
class Board : public QWidget
{
    Q_OBJECT

public:
    // The simulated color vision the view paints through (none: as it is).
    void set_vision(const VisionFilter* filter)
    {
        _vision = filter;
        update();
    }
    Board(Args* args, QWidget* parent = nullptr);
    ~Board() override;

    // Transformation dock requests; nothing while hidden.
    void home();
    void move(int dx, int dy);
    void zoom(double ratio);

    // After every change of the result: a linked box takes the activated result color.
    void update_index();
    // Keeps the selection within the boxes, reloads the color box dialog, records a step.
    void update_select_idx();

    // The board image: to the image view, to a file chosen in a dialog, to the clipboard.
    void freeze_image();
    void save_image();
    // Writes the board image to `path` in the format of its extension; false on failure.
    bool save_image_to(const QString& path);
    void clipboard_img();
    // Copies the selected box's color (fixed board) or the activated result color as text of
    // kind "rgb", "hsv" or "hec".
    void clipboard_cur(const QString& kind);
    // Paste: a color file from the clipboard's URL, or a set document from its text.
    void clipboard_in();
    // Hides the color box dialog when shown; true when it was.
    bool hide_detail();

    // Box and point editing.
    void insert_point(bool insert_pt_beside = false);
    void act_rev_insert_color_box();
    void act_append_beside_color_box();
    void act_append_color_box();
    void switch_point();
    void delete_point(bool direct_delete = false);
    void confirm_delete_point();
    void detail_point();
    void link_point(bool link);
    void show_or_hide_points();
    void clear_or_gen_grid_list();
    void clear_or_gen_assit_color_list();
    void reset_locations();
    QString get_box_name(int idx) const;
    // The confirmation box: `action` runs only on OK.
    void prompt(const QString& text, const std::function<void()>& action);

    // (Re)binds the board's own shortcuts from the keymap.
    void update_skey();
    void _func_tr_();
    void update_action_text();
    void update_text();

    // Writes the current set as a set document into the temporary folder of the run; empty when
    // it could not be written. Used by the Shift drag-out.
    QString write_drag_document() const;

    // Inspection.
    bool is_fixed() const;
    bool points_shown() const { return _show_points; }
    int selecting_idx() const { return _selecting_idx; }
    int last_selecting_idx() const { return _last_selecting_idx; }
    BoardGeometry geometry_now() const;
    std::array<Point, 5> main_centers(const BoardGeometry& geom) const;
    std::array<std::vector<Point>, 5> assit_centers(const BoardGeometry& geom) const;
    // The grid of the current inputs, recomputed only when they changed.
    const RgbArray& color_grid();
    // The grid scaled to the board square (cs x cs), cell by cell without smoothing.
    QImage board_image();
    ColorBox* color_box();
    QMenu* context_menu() const { return _menu; }
    QShortcut* shortcut(const QString& key) const;
    const std::optional<OuterCircles>& hover_result() const { return _hover.result(); }

signals:
    void ps_index_changed(bool value);
    void ps_value_changed(bool value);
    void ps_color_changed(bool value);
    void ps_status_changed(const QVector<int>& value);
    void ps_dropped(const DocSource& source);
    // A file was dropped or pasted that this view does not read.
    void ps_refused_file(const QString& path);
    void ps_linked(bool value);
    void ps_assit_pt_changed(bool relativity);
    void ps_history_backup(bool value);
    void ps_undo(bool undo);
    void ps_transfer_image(const QImage& image);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    const VisionFilter* _vision = nullptr;
    bool _valid_assit() const;
    bool _selected_holds_color() const;
    void _paint_fixed(QPainter& p, const BoardGeometry& geom);
    void _paint_gradient(QPainter& p, const BoardGeometry& geom);
    void _paint_info_circles(QPainter& p);
    void _select_box_at(Point p);
    void _press_info_circle(Point p);
    void _insert_at(Point p);
    void _replace_color();
    void _rev_replace_color();
    void _insert_beside();
    void _append_box();
    void _insert_random_assit_point();
    void _delete_assit_point();
    void _toggle_fix();
    void _drag_out();
    void _update_hover(Point p);
    void _set_press_key(int key);
    void _build_menu();
    void _to_gradient_board();

    Args* _args;
    bool _show_points = true;
    bool _moving_maintp = false;
    bool _moving_assitp = false;
    int _moving_assit_k = -1; // the record that the assistant drag moves
    int _last_moving = 0;     // kind of point moved last: 0 main, 1 assistant
    int _selecting_idx = -1;
    int _last_selecting_idx = -1;
    FileDrops _drops;
    HoverCircles _hover;
    int _press_key = 0;                   // 0 none, 1 Shift, 2 Ctrl, 4 Alt
    std::optional<QPoint> _drag_out_from; // a Shift press waiting for the pointer to move

    // The grid and its image are cached against the inputs that made them.
    struct GridInputs
    {
        std::array<Color, 5> colors;
        GridLocations locations;
        GridAssitLocs assitlocs;
        GridList list;
        GridValues values;
    };
    std::optional<GridInputs> _grid_inputs;
    RgbArray _color_grid;
    QImage _grid_image;  // col x col
    QImage _board_image; // cs x cs
    bool _painted = false;

    QLabel* _tip_selected = nullptr;
    QLabel* _tip_last = nullptr;
    ColorBox* _color_box = nullptr; // made at its first use
    bool _color_box_shown() const;
    std::unique_ptr<KeyBinder> _keys;

    QMenu* _menu = nullptr;
    struct Actions
    {
        QAction *undo, *redo, *reset, *paste, *copy_rgb, *copy_hsv, *copy_hec, *copy_img, *freeze,
            *save, *zoom_in, *zoom_out, *insert, *fix, *rev_replace, *del, *insert_beside, *append,
            *switch_boxes, *show_hide, *link, *gen_clear, *gen_assit, *detail;
    } _act{};

    struct Texts
    {
        QString undo, redo, reset, paste, copy_rgb, copy_hsv, copy_hec, copy_img, freeze, save,
            zoom_in, zoom_out, replace, insert_ref, fix, unfix, rev_replace, del_box, del_ref,
            insert_beside, append, switch_boxes, hide, show, link, unlink, make_gradient,
            make_fixed, make_ref, detail;
        QString warning, ok, cancel, error, delete_box_question, delete_ref_question, save_failed,
            box_default, main_color, ref_color;
        QString save_title, all_images, png, bmp, jpg, tif, webp;
    } _tr;
};
