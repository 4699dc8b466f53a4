#pragma once

#include <array>

#include <QStringList>
#include <QWidget>

#include "pacore/views/image_requests.h"

class Args;
class QCheckBox;
class QGroupBox;
class QPushButton;
class RGBHSVCkb;
class SlideText;

Q_DECLARE_METATYPE(TransformRequest)

// The Transformation dock: move, zoom and home requests for whichever view is shown, and the
// enhance, inverse and cover requests for the image view's displayed image.
class Transformation : public QWidget
{
    Q_OBJECT

public:
    Transformation(Args* args, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {210, 60}; }

    // The move and zoom buttons (also bound to keyboard shortcuts by the main window); each
    // reads move_step or zoom_step at the moment it acts.
    void move_up();
    void move_down();
    void move_left();
    void move_right();
    void reset_home();
    void zoom_in();
    void zoom_out();

    // Up, down, left, right, home, zoom in, zoom out: the interface style gives them icons.
    const std::array<QPushButton*, 7>& move_btns() const { return _move_btns; }

    void _func_tr_();
    void update_text();

signals:
    void ps_home(bool value);
    void ps_move(int dx, int dy);
    void ps_zoom(double factor);
    void ps_enhance(const TransformRequest& request);

private:
    void _enhance();
    void _inverse();
    void _cover();
    void _set_reserve(bool checked);

    Args* _args;
    std::array<QPushButton*, 7> _move_btns{};
    std::array<QGroupBox*, 5> _groups{};
    RGBHSVCkb* _rhc_ehs = nullptr;
    RGBHSVCkb* _rhc_inv = nullptr;
    RGBHSVCkb* _rhc_cov = nullptr;
    std::array<QCheckBox*, 3> _reserve_boxes{}; // enhance, inverse, cover: one shared state
    QCheckBox* _ckb_use_result = nullptr;
    SlideText* _sdt_width = nullptr;
    SlideText* _sdt_space = nullptr;
    SlideText* _sdt_factor = nullptr;
    QPushButton* _btn_enhance = nullptr;
    QPushButton* _btn_inverse = nullptr;
    QPushButton* _btn_cover = nullptr;

    QStringList _tr_groups;
    QStringList _tr_texts; // reserve, use result, width, space, factor, enhance, inverse, cover,
                           // link prompt, link prefix
};
