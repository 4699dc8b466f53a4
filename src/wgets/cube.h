#pragma once

#include <array>
#include <functional>
#include <memory>

#include <QString>
#include <QWidget>

#include "pacore/color/transpt.h"
#include "pacore/color/vision.h"
#include "wgets/view_support.h"

class QAction;
class QMenu;
class QScrollArea;
class Args;
class Color;
namespace Ui {
class ScrollCube;
}

// The painted color area of one color index, with its assistant boxes. A press activates the
// index (and the assistant box under the pointer); a double-click edits the color in the color
// dialog. It owns no color data and reads the shared state on every paint.
class Square : public QWidget
{
    Q_OBJECT

public:
    Square(Args* args, int idx, QWidget* parent = nullptr);

    // The color rectangle and the assistant boxes (by assistant index) at the current size.
    Box color_rect() const;
    std::vector<Box> assist_boxes() const;

signals:
    void ps_color_changed(bool changed); // a color was edited in the dialog; always true
    void ps_index_changed(bool changed); // the activated index was set here; always true

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

public:
    void set_vision(const VisionFilter* filter)
    {
        _vision = filter;
        update();
    }
    // The set's pairs that look alike under some deficiency involving this color, and its tool tip.
    std::vector<vision::Conflict> conflicts() const;
    QString conflict_text() const;

private:
    Args* _args;
    int _idx;
    const VisionFilter* _vision = nullptr;
};

// The panel of one color index: its square, hex field and RGB and HSV sliders and boxes.
class Cube : public QWidget
{
    Q_OBJECT

public:
    Cube(Args* args, int idx, QWidget* parent = nullptr);
    ~Cube() override;

    int index() const { return _idx; }
    Square* square() const { return _square; }
    Ui::ScrollCube* ui() const { return _ui.get(); }

protected:
    void changeEvent(QEvent* event) override;

private:
    // Gives each numeric box the width of its widest value in its current font and style.
    void _fit_number_boxes();

    std::unique_ptr<Ui::ScrollCube> _ui;
    Square* _square = nullptr;
    int _idx;
};

// The result table: the five cubes of the current color set, left to right in display order
// 2, 1, 0, 3, 4. Edits in a cube go through the harmony rule; outside changes arrive through
// update_color and update_index.
class CubeTable : public QWidget
{
    Q_OBJECT

public:
    explicit CubeTable(Args* args, QWidget* parent = nullptr);

    QSize sizeHint() const override;

    // Refreshes every cube's controls from the shared state, then update_index().
    void update_color();
    // Repaints the cubes and emits ps_color_changed (the activated index changed elsewhere).
    void update_index();
    // Regenerates the set under the current rule, refreshes and asks for an undo step.
    void modify_rule();
    // With `direct`: new random colors within the HSV ranges, regenerated under the current rule,
    // refreshed, and an undo step asked for. Without it nothing happens.
    void create_set(bool direct);
    // Shows or hides the RGB and HSV group boxes of every cube from show_rgb / show_hsv.
    void modify_box_visibility();
    // Repaints the cubes and the table (after a link or settings change).
    void update_all();
    // The simulated color vision the squares paint through (none: as they are).
    void set_vision(const VisionFilter* filter);
    // Actions for shortcuts: copy the activated set color as "rgb", "hsv" or "hec" text; activate
    // color idx (0-4) without assistant color. An unknown kind or index gives an action that does
    // nothing.
    std::function<void()> clipboard_act(const QString& kind);
    std::function<void()> active_by_num(int idx);

    // The activated index's set color becomes `color` as an edit of its hex field makes it
    // (through the harmony rule); then a refresh and a request for an undo step.
    void replace_activated(const Color& color);
    // An action of the main window on the table's context menu.
    void add_menu_action(QAction* action);
    QMenu* context_menu() const { return _menu; }

    // The cube of color index idx (0-4), and whether the numeric boxes are shown (narrow rule).
    Cube* cube(int idx) const { return _cubes[idx]; }
    // Language change: the cubes' generated forms take the current translation.
    void update_text();
    // Ends an edit through the controls: when one changed the set since the last undo step, asks
    // for one. A slider asks on release (or at once when moved by keys), a number box and the hex
    // field when their editing finishes; the main window also calls it before an undo.
    void finish_edit();
    bool numeric_boxes_shown() const { return _numeric_boxes_shown; }

signals:
    // The colors or the activated index may have changed.
    void ps_color_changed(bool changed);
    // A change worth an undo step was made (rule regeneration, create, a dialog edit, a finished
    // edit through the controls).
    void ps_history_backup(bool changed);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The controls a cube edits through; HSV sliders count in thousandths.
    enum class Channel
    {
        Hec,
        R,
        G,
        B,
        H,
        S,
        V
    };

    void _connect_cube(Cube* cube);
    void _edit(int idx, Channel channel, double value, QWidget* source, bool from_slider);
    // Refreshes the controls; `source` (a box or hex field of cube src_idx) is left untouched and
    // that cube is never skipped.
    void _refresh(int src_idx, const QWidget* source);
    void _apply_numeric_boxes(bool shown);

    Args* _args;
    std::array<Cube*, 5> _cubes{};
    QScrollArea* _scroll = nullptr;
    bool _updated_colors = false; // true while the table itself changes the set or the controls
    bool _numeric_boxes_shown = true;
    bool _edit_pending = false; // a control changed the set and no undo step was asked for yet
    QMenu* _menu = nullptr;     // made with its first action
};
