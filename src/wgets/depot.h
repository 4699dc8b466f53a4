#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QDialog>
#include <QMap>
#include <QPoint>
#include <QString>
#include <QVector>
#include <QWidget>

#include "pacore/color/transpt.h"
#include "pacore/documents/doc_source.h"
#include "pacore/documents/export.h"
#include "pacore/check.h"
#include "pacore/views/depot_layout.h"
#include "wgets/view_support.h"

class Args;
class QAction;
class QHelpEvent;
class KeyBinder;
class QMenu;
class QPainter;
class QPushButton;
class QScrollArea;
class QShortcut;
class Info;

namespace Ui {
class InfoDialog;
}

// Paints one depot cell into `rect`: the activated background, the five boxes, the fixed-board
// circle and the link tag. `record` is null for the blank cell, whose empty boxes are dashed in a
// color that stands out from `ground` (the color the cell lies on) even when the inactive outline
// color does not. Shared by the depot's one painted view and by UnitCell, so both look the same.
void paint_unit_cell(QPainter& painter, const QRectF& rect, const PaletteRecord* record,
                     bool activated, bool linked, const Args& args, const QColor& ground);

// One depot cell as a widget of its own: the information dialog's preview. The depot itself
// paints its cells in one view (a widget per cell is far too slow for thousands of sets), with the
// same painting and the same data.
class UnitCell : public QWidget
{
    Q_OBJECT

public:
    void set_vision(const VisionFilter* filter) { _vision = filter; update(); }
    // Without a record the cell is the blank cell.
    UnitCell(QWidget* parent, Args* args, std::optional<PaletteRecord> record = std::nullopt);

    // Replaces the colors, the rule and the board data; with update_time the modification time
    // becomes now.
    void update_colors(const PaletteRecord& result, bool update_time = true);
    void set_record(std::optional<PaletteRecord> record);
    const std::optional<PaletteRecord>& record() const { return _record; }
    bool activated = false;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const VisionFilter* _vision = nullptr;
    Args* _args;
    std::optional<PaletteRecord> _record;
};

// The depot's information dialog: the activated set's colors, name, rule, times and description;
// the name and the description can be edited and stored into the set.
class Info : public QDialog
{
    Q_OBJECT

public:
    Info(QWidget* parent, Args* args);
    ~Info() override;

    // Loads the set at this index of the depot; any other value (none, the blank cell) clears the
    // target.
    void clone_cell(std::optional<int> index);
    // Stores the name and description fields into the target set (OK, Apply), the texts the
    // dialog filled in for an empty name or description included; with `store_filled_in` false
    // those stay unstored unless the user edited them.
    void application(bool store_filled_in = true);
    void update_values();
    // After the target set changed under the open dialog (a Rev-Replace): keeps the user's edits
    // and shows the set again, its filled-in name and description following its new colors.
    void follow_cell();
    void reset_values();
    std::optional<int> target() const { return _target; }

    void _func_tr_();
    void update_text();

    Ui::InfoDialog* ui() const { return _ui.get(); }

signals:
    // A set's name or description changed.
    void ps_applied();

private:
    Args* _args;
    std::unique_ptr<Ui::InfoDialog> _ui;
    UnitCell* _preview = nullptr;
    std::optional<int> _target;
    // The name and description texts as loaded: for a set without a name or description, the
    // default name and the generated description.
    QString _shown_name;
    QString _shown_desc;
    QPushButton* _ok = nullptr;
    QPushButton* _cancel = nullptr;
    QPushButton* _apply = nullptr;
    QPushButton* _reset = nullptr;

    struct Texts
    {
        QString title, ok, cancel, apply, reset, default_name, uninitialized, blank_desc, unknown;
    } _tr;
};

// The depot view: a scrolling grid of square cells, one per saved color set in the shared state's
// depot list, followed by the blank cell. All cells are painted by one contents widget; the rules
// (layout, hits, navigation, moves) come from pacore/views/depot_layout.
class Depot : public QWidget
{
    Q_OBJECT

public:
    // The simulated color vision the depot paints its cells through (none: as they are).
    void set_vision(const VisionFilter* filter);
    Depot(Args* args, QWidget* parent = nullptr);
    ~Depot() override;

    // Rebuilds the depot from the shared state's list (after a depot document was read).
    void initialize();
    // Activates the cell at index (clamped), or none.
    void activate_idx(std::optional<int> index);
    std::optional<int> current_idx() const { return _current_idx; }

    void move(int dx, int dy);
    void zoom(double ratio);
    void home();
    void page_up();
    void page_down();
    void page_end();

    void insert_set();
    void import_set(bool rev_import = false);
    // Inserts the result, or the given set, before the set at `location_idx` (before the blank
    // cell when it names no set) and activates it.
    void attach_set(std::optional<PaletteRecord> record = std::nullopt, int location_idx = -1);
    void attach_set(const PaletteRecord& record)
    {
        attach_set(std::optional<PaletteRecord>(record));
    }
    void export_set();
    void detail_set();
    void delete_set();
    void confirm_delete_set();
    void link_set(bool link);
    // Empties the depot; a depot that holds sets is emptied only after the user's OK, and
    // ps_replacing goes out first so that the sets can be kept.
    void clean_up();
    void update_index();

    void clipboard_in();
    void clipboard_cur(const QString& kind);

    bool detail_state() const;
    bool hide_detail();
    void update_all();
    void update_skey();
    // The confirmation box; runs `action` on OK only.
    void prompt(const QString& text, const std::function<void()>& action);
    void _func_tr_();
    void update_text();

    // Writes the whole depot (or the set at `index`) as a document into the temporary folder of
    // the run and gives its path; empty when it could not be written.
    QString write_drag_document(std::optional<int> index) const;

    // For tests and benchmarks.
    QWidget* canvas() const { return _canvas; }
    QScrollArea* scroll_area() const { return _scroll; }
    Info* info();
    QMenu* context_menu() const { return _menu; }
    QShortcut* shortcut(const QString& key) const;
    const depot_layout::Grid& grid() const { return _grid; }
    int key_state() const { return _press_key; }
    bool moving() const { return _held.has_value(); }
    // Contents position of the centre of cell `index`.
    QPoint cell_center(int index) const;
    int scroll_value() const;
    void set_scroll_value(int value);

signals:
    void ps_update(bool value);
    void ps_export(int index);
    void ps_status_changed(const QVector<int>& value);
    void ps_dropped(const DocSource& source);
    void ps_appended(const DocSource& source);
    // A file was dropped or pasted that the depot does not read.
    void ps_refused_file(const QString& path);
    void ps_linked(bool value);
    // The depot's sets are about to be removed all at once (clean up); they are still there.
    void ps_replacing(bool value);
    void ps_history_backup(bool value);
    void ps_undo(bool undo);
    void ps_open_image_url(const ImageDesc& image);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    const VisionFilter* _vision = nullptr;
    // The held set during a move: the slot that its placeholder takes, the press point and where
    // the cell floats (both in contents pixels).
    struct Held
    {
        int slot = 0;
        QPoint press;
        QPoint floating;
        bool left_dead_zone = false;
        bool floats = false;
    };

    int _set_count() const;
    int _cell_count() const { return _set_count() + 1; }
    bool _set_activated() const;
    bool _blocked() const;
    void _relayout();
    void _emit_status();
    void _set_key_state(int state);
    void _paint_canvas(QPaintEvent* event);
    void _press(QMouseEvent* event);
    void _move_pointer(QMouseEvent* event);
    void _release(QMouseEvent* event);
    void _double_click(QMouseEvent* event);
    void _tooltip(QHelpEvent* event);
    void _context_menu(QContextMenuEvent* event);
    void _end_move();
    void _drag_out(std::optional<int> index);
    void _take_result(int index);
    void _build_menu();

    Args* _args;
    QScrollArea* _scroll = nullptr;
    QWidget* _canvas = nullptr;
    Info* _info = nullptr; // made at its first use
    depot_layout::Grid _grid;
    std::optional<int> _current_idx;
    std::optional<int> _preferred_cell;
    std::optional<Held> _held;
    std::optional<int> _drag_scroll_start; // scroll value plus the pointer's y at the press
    FileDrops _drops;
    bool _double_clicking = false;
    int _press_key = 0; // 0 none, 1 Shift, 2 Ctrl, 3 Space, 4 Alt
    std::unique_ptr<KeyBinder> _keys;

    QMenu* _menu = nullptr;
    QAction* _act_undo = nullptr;
    QAction* _act_redo = nullptr;
    QAction* _act_paste = nullptr;
    QAction* _act_copy_rgb = nullptr;
    QAction* _act_copy_hsv = nullptr;
    QAction* _act_copy_hec = nullptr;
    QAction* _act_zoom_in = nullptr;
    QAction* _act_zoom_out = nullptr;
    QAction* _act_replace = nullptr;
    QAction* _act_rev_replace = nullptr;
    QAction* _act_export = nullptr;
    QAction* _act_insert = nullptr;
    QAction* _act_append = nullptr;
    QAction* _act_delete = nullptr;
    QAction* _act_link = nullptr;
    QAction* _act_detail = nullptr;

    struct Texts
    {
        QString undo, redo, paste, copy_rgb, copy_hsv, copy_hec, zoom_in, zoom_out, replace,
            rev_replace, export_set, insert, append, del, link, unlink, detail;
        QString warning, ok, cancel, delete_question, clean_up_question;
    } _tr;
};
