#pragma once

#include <QImage>
#include <QString>
#include <QVector>
#include <QWidget>

class Args;

// The image view. A plain placeholder for now: it offers the signals and slots the main window
// wires and remembers whether an image was opened.
class Image : public QWidget
{
    Q_OBJECT

public:
    Image(Args* args, QWidget* parent = nullptr);

    // Binds the view's own entries of the keymap (none yet).
    void update_skey() {}

    // True once an image is shown.
    bool has_image() const { return _has_image; }

    void open_image(const QString& path);
    void open_image_direct(const QImage& image);
    void open_image_dialog();
    void save_image();
    void extract_image(int kind);
    void update_color_loc();
    void home();
    void move(int dx, int dy);
    void zoom(double ratio);
    void freeze_image();
    void crop_image(bool crop);
    void open_category();

signals:
    void ps_color_changed(bool value);
    void ps_image_changed(bool value);
    void ps_status_changed(const QVector<int>& value);
    void ps_recover_channel(bool value);
    void ps_modify_rule(bool value);
    void ps_assit_pt_changed(bool relativity);
    void ps_history_backup(bool value);
    void ps_undo(bool undo);

private:
    Args* _args;
    bool _has_image = false;
};
