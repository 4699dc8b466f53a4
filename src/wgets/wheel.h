#pragma once

#include <QVector>
#include <QWidget>

#include "pacore/doc_source.h"

class Args;

// The color wheel view. A plain placeholder for now: it shows an empty work area and offers the
// signals and slots the main window wires, so that switching and the Operation buttons work.
class Wheel : public QWidget
{
    Q_OBJECT

public:
    Wheel(Args* args, QWidget* parent = nullptr);

    // Appends a relative assistant point to the activated color; false when none was added.
    bool insert_assit_point(double delta_h, double delta_s, double delta_v);
    void change_assit_point(bool relativity);
    void reset_assit_point();

signals:
    void ps_color_changed(bool value);
    void ps_index_changed(bool value);
    void ps_status_changed(const QVector<int>& value);
    void ps_dropped(const DocSource& source);
    void ps_history_backup(bool value);
    void ps_undo(bool undo);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Args* _args;
};
