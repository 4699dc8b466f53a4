#pragma once

#include <QWidget>

class Args;

// The Script dock's widget. A plain placeholder for now: it offers the signals the main window
// wires to the image view and the board.
class Script : public QWidget
{
    Q_OBJECT

public:
    Script(Args* args, QWidget* parent = nullptr);

signals:
    void ps_crop(bool value);
    void ps_freeze(bool value);
    void ps_print(bool value);
    void ps_extract(int kind);

private:
    Args* _args;
};
