#pragma once

#include <array>

#include <QString>
#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QGridLayout;
class QGroupBox;
class QRadioButton;
class Args;
class RGBHSVCkb;
class SlideText;

// The Mode dock: the wheel's color space, the info points of the shown view, which numeric
// groups the result table shows and the parameters of the board's gradient grid. Every change is
// written into the shared state and announced; a finished change of a grid parameter asks for an
// undo step.
class Mode : public QWidget
{
    Q_OBJECT

public:
    explicit Mode(Args* args, QWidget* parent = nullptr);

    QSize sizeHint() const override;

    // "RGB" and "HSV" boxes from show_rgb / show_hsv (a box that changes announces like a click)
    // and the color space button of color_sys.
    void update_mode();
    // major + 2 x minor of the two info boxes, 0-3.
    int get_info() const;
    // Sets the two info boxes without announcing them.
    void update_info(bool major, bool minor);
    // The grid controls from sys_grid_values; only the reverse box announces (when it changes).
    void update_grid_vales();
    // Ends an unfinished edit of a grid value (before an undo): see SlideText::finish_edit.
    void finish_edit();

    void _func_tr_();
    void update_text();

signals:
    void ps_mode_changed(bool changed);     // show_rgb or show_hsv changed
    void ps_assistp_changed(bool changed);  // a grid value changed
    void ps_info_changed(bool checked);     // an info box changed; its new state
    void ps_color_sys_changed(bool changed); // color_sys changed
    void ps_history_backup(bool changed);   // a grid value was changed by the user

private:
    QGroupBox* _add_group(QGridLayout* grid, int row, const char* name);
    void _space_clicked(int idx);
    void _display_toggled(bool rgb, bool checked);
    void _grid_changed();

    Args* _args;
    QGroupBox* _gbox_space = nullptr;
    QGroupBox* _gbox_info = nullptr;
    QGroupBox* _gbox_display = nullptr;
    QGroupBox* _gbox_grid = nullptr;
    static constexpr int space_count = 6; // the values of color_sys
    std::array<QRadioButton*, space_count> _space_buttons{};
    QButtonGroup* _space_group = nullptr;
    QCheckBox* _ckb_major = nullptr;
    QCheckBox* _ckb_minor = nullptr;
    QCheckBox* _ckb_rgb = nullptr;
    QCheckBox* _ckb_hsv = nullptr;
    RGBHSVCkb* _cbox_ctp = nullptr;
    QCheckBox* _ckb_rev = nullptr;
    SlideText* _sdt_col = nullptr;
    SlideText* _sdt_sum = nullptr;
    SlideText* _sdt_dim = nullptr;
    SlideText* _sdt_asst = nullptr;
    bool _filling = false; // update_grid_vales() at work: its echoes are no user change

    struct Texts
    {
        QString space, info, display, grid;
        std::array<QString, space_count> spaces;
        QString major, minor, rgb, hsv, select, selected, reverse, col, sum, dim, asst;
    } _tr;
};
