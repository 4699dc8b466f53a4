#pragma once

#include <QWidget>

class Args;

// The Transformation dock's widget. A plain placeholder for now: it offers the move, zoom and
// home requests that the main window sends to the image view, the board and the depot.
class Transformation : public QWidget
{
    Q_OBJECT

public:
    Transformation(Args* args, QWidget* parent = nullptr);

    // The move, zoom and home requests by the settings' steps.
    void move_up();
    void move_down();
    void move_left();
    void move_right();
    void zoom_in();
    void zoom_out();
    void reset_home();

signals:
    void ps_home(bool value);
    void ps_move(int dx, int dy);
    void ps_zoom(double factor);

private:
    Args* _args;
};
