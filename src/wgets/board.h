#pragma once

#include <QImage>
#include <QVector>
#include <QWidget>

#include "pacore/documents/doc_source.h"

class Args;

// The color board view. A plain placeholder for now: it offers the signals and slots the main
// window wires.
class Board : public QWidget
{
    Q_OBJECT

public:
    Board(Args* args, QWidget* parent = nullptr);

    // Binds the view's own entries of the keymap (none yet).
    void update_skey() {}

    void update_index();
    void home();
    void move(int dx, int dy);
    void zoom(double ratio);
    void save_image();
    void freeze_image();
    void reset_locations();
    void clear_or_gen_grid_list();
    void clear_or_gen_assit_color_list();
    // Hides the color box dialog when shown; true when it was.
    bool hide_detail();

signals:
    void ps_index_changed(bool value);
    void ps_value_changed(bool value);
    void ps_color_changed(bool value);
    void ps_status_changed(const QVector<int>& value);
    void ps_dropped(const DocSource& source);
    void ps_linked(bool value);
    void ps_assit_pt_changed(bool relativity);
    void ps_history_backup(bool value);
    void ps_undo(bool undo);
    void ps_transfer_image(const QImage& image);

private:
    Args* _args;
};
