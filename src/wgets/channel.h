#pragma once

#include <QWidget>

class Args;

// The Channel dock's widget. A plain placeholder for now: it offers the signal and slots the
// main window wires to the image view.
class Channel : public QWidget
{
    Q_OBJECT

public:
    Channel(Args* args, QWidget* parent = nullptr);

    void reset();
    void recover();

signals:
    void ps_channel_changed(bool value);

private:
    Args* _args;
};
