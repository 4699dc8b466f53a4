#pragma once

#include <QPointF>
#include <QString>
#include <QVector>
#include <QWidget>

#include "pacore/documents/doc_source.h"

class Args;
struct PaletteRecord;

// The depot view. A plain placeholder for now: it offers the signals and slots the main window
// wires.
class Depot : public QWidget
{
    Q_OBJECT

public:
    Depot(Args* args, QWidget* parent = nullptr);

    // Binds the view's own entries of the keymap (none yet).
    void update_skey() {}

    // Rebuilds the cells from the shared state's depot list.
    void initialize();
    void update_index();
    void update_all();
    void home();
    void move(int dx, int dy);
    void zoom(double ratio);
    void import_set();
    // Appends the result, or the given set, as a new cell.
    void attach_set();
    void attach_set(const PaletteRecord& record);
    void export_set();
    void detail_set();
    void clean_up();
    // Hides the information dialog when shown; true when it was.
    bool hide_detail();

signals:
    void ps_update(bool value);
    void ps_export(int index);
    void ps_status_changed(const QVector<int>& value);
    void ps_dropped(const DocSource& source);
    void ps_appended(const DocSource& source);
    void ps_linked(bool value);
    void ps_history_backup(bool value);
    void ps_undo(bool undo);
    void ps_open_image_url(const QString& path, const QVector<QPointF>& locations);

private:
    Args* _args;
};
