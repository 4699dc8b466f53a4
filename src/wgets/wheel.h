#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include <QImage>
#include <QMap>
#include <QString>
#include <QVector>
#include <QWidget>

#include "pacore/color/color.h"
#include "pacore/documents/doc_source.h"
#include "pacore/color/transpt.h"
#include "pacore/views/wheel_geom.h"
#include "wgets/view_support.h"

class QAction;
class QMenu;
class QShortcut;
class KeyBinder;
class Args;

// The color wheel view: the five colors of the shared set as points on a hue wheel with two value
// bars, their assistant points, and the gestures that move, insert and delete them. It keeps no
// color data; the geometry comes from pacore/wheel_geom and every change is announced by a signal.
class Wheel : public QWidget
{
    Q_OBJECT

public:
    Wheel(Args* args, QWidget* parent = nullptr);
    ~Wheel() override;

    // Appends a relative assistant point to the activated color and activates it; false while
    // hidden or when the color already holds the most assistant points.
    bool insert_assit_point(double delta_h, double delta_s, double delta_v);
    // Sets the relativity of the activated assistant point; the point keeps its color.
    void change_assit_point(bool relativity);
    void delete_assit_point();
    void confirm_delete_assit_point();
    void reset_assit_point();
    // A random relative assistant point near the activated color.
    void insert_random_assit_point();

    // Paste: a color file from the clipboard's URL, or a set document from its text.
    void clipboard_in();
    // An action that copies the five colors as "rgb", "hsv" or "hec" text.
    std::function<void()> clipboard_all(const QString& kind);

    // (Re)binds the wheel's own shortcuts from the keymap.
    void update_skey();
    // Language change: _func_tr_ rebuilds the texts, update_action_text applies them.
    void _func_tr_();
    void update_action_text();
    void update_text() { update_action_text(); }
    // The simulated color vision the view paints through (none: as it is).
    void set_vision(const VisionFilter* filter)
    {
        _vision = filter;
        update();
    }

    // Writes the current set as a set document into the temporary folder of the run and gives
    // its path; empty when it could not be written. Used by the Shift drag-out.
    QString write_drag_document() const;

    // The geometry at the current size (recomputed at every paint).
    WheelGeometry geometry_now() const;
    // Screen positions of the five colors and of each color's assistant points.
    std::array<Point, 5> color_points(const WheelGeometry& geom) const;
    std::array<std::vector<Point>, 5> assit_points(const WheelGeometry& geom) const;
    // The shortcut object bound to a key text, or null.
    QShortcut* shortcut(const QString& key) const;
    QMenu* context_menu() const { return _menu; }
    // An action of the main window shown at the end of the context menu (after a separator).
    void add_menu_action(QAction* action);
    const std::optional<OuterCircles>& hover_result() const { return _hover.result(); }

signals:
    void ps_color_changed(bool value);
    void ps_index_changed(bool value);
    void ps_status_changed(const QVector<int>& value);
    void ps_dropped(const DocSource& source);
    // A file was dropped or pasted that this view does not read.
    void ps_refused_file(const QString& path);
    void ps_history_backup(bool value);
    void ps_undo(bool undo);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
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
    enum class Drag
    {
        None,
        Wheel,
        LeftBar,
        RightBar
    };

    void _build_menu();
    WheelSpace _space() const;
    // The HSV whose bar component the bars show: the activated color's, or its activated
    // assistant point's color.
    Hsv _bar_hsv() const;
    bool _valid_assit() const;
    void _drag_wheel(Point p);
    void _drag_bar(const Box& bar, double y);
    // Restores the set from the drag base and applies the rule with color idx set to `color`.
    void _modify_from_base(int idx, const Color& color);
    void _press_info_circle();
    void _insert_at(Point p);
    void _drag_out();
    void _update_hover(Point p);
    void _set_mode(int mode);
    const QImage& _disc(const WheelGeometry& geom);
    void _paint_info_circles(QPainter& painter);

    Args* _args;
    std::array<Color, 5> _base;     // the five colors at the last ordinary press
    int _mode = 0;                  // modifier: 0 none, 1 Shift, 2 Ctrl, 4 Alt
    Drag _drag = Drag::None;
    FileDrops _drops;
    HoverCircles _hover;
    std::optional<QPoint> _pointer; // the last pointer position over the wheel, for hover marks
    std::unique_ptr<KeyBinder> _keys;

    // The disc is cached and rebuilt only when its inputs change.
    QImage _disc_image;
    QSize _disc_size;
    int _disc_color_sys = -1;
    std::array<int, 3> _disc_ed_color{-1, -1, -1};
    int _disc_ed_wid = -1;
    double _disc_radius = -1.0;

    QMenu* _menu = nullptr;
    QAction* _act_undo = nullptr;
    QAction* _act_redo = nullptr;
    QAction* _act_reset = nullptr;
    QAction* _act_paste = nullptr;
    QAction* _act_copy_rgb = nullptr;
    QAction* _act_copy_hsv = nullptr;
    QAction* _act_copy_hec = nullptr;
    QAction* _act_insert = nullptr;
    QAction* _act_delete = nullptr;
    QAction* _act_fix = nullptr;

    struct Texts
    {
        QString undo, redo, reset, paste, copy_rgb, copy_hsv, copy_hec, insert, del, fix, unfix;
        QString warning, ok, cancel, delete_question;
    } _tr;
};
