#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QImage>
#include <QHash>
#include <QMap>
#include <QPointF>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include "pacore/color/transpt.h"
#include "pacore/image/frame.h"
#include "pacore/check.h"
#include "pacore/views/image_geom.h"
#include "pacore/views/image_requests.h"
#include "wgets/view_support.h"
#include "wgets/script.h"

class Args;
class Image3C;
class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QShortcut;

// The image view: shows one derived image of the worker (Image3C), lets the user pick the five
// colors and their assistant points from it through markers, zoom and pan, and drives the
// worker's commands (opening, categories, extraction, transformations, crop, freeze). Geometry
// comes from pacore/views/image_geom; the worker is only asked, never waited for.
class Image : public QWidget
{
    Q_OBJECT

public:
    // The simulated color vision the view paints through (none: as it is).
    void set_vision(const VisionFilter* filter)
    {
        _vision = filter;
        update();
    }
    Image(Args* args, QWidget* parent = nullptr);
    ~Image() override;

    // True while an image is open (the worker holds a base image).
    bool has_image() const;
    // True while a derived image is displayed (not while a file opens: the loading screen shows).
    bool has_display() const { return !_frame.isNull() && !_pending_open; }
    // The displayed image as painted (8-bit RGB, shared with the worker's frame).
    const QImage& displayed_image() const { return _frame; }
    const std::optional<Placement>& placement() const { return _placement; }
    bool transformation_locked() const { return _locked; }
    bool crop_armed() const { return _crop_armed; }
    const QSet<int>& ready_codes() const { return _ready; }
    Image3C* worker() const { return _worker.get(); }
    QMenu* context_menu() const { return _menu; }
    QShortcut* shortcut(const QString& key) const { return _shortcuts.value(key, nullptr); }
    // The texts of the loading screen: the stage text and the progress.
    QString stage_text() const;
    int progress() const;

    // Opening: a file, an image given directly, or the current base image again through a
    // script (filter, zoom or crop). Refused with a warning while the worker is busy.
    void open_image(const QString& path,
                    const std::vector<std::vector<ImageLocation>>& with_full_locs = {});
    void open_image_direct(const QImage& image);
    void open_script(const ImageScript& script);
    void open_image_dialog();
    // Paste: an image file named on the clipboard, or image data.
    void clipboard_in();

    // Navigation (each only while shown with a displayed image).
    void home();
    // ratio about the view's centre, or about `center`.
    void zoom(double ratio, std::optional<QPointF> center = std::nullopt);
    void move(int shift_x, int shift_y);

    // Drops markers whose pixel no longer matches their color.
    void update_color_loc();
    // Reloads the loading screen's picture (after an interface style change), at its next use.
    void init_icon();

    // Editing.
    void open_category();
    void extract_image(int kind);
    void enhance_image(const TransformRequest& request);
    void crop_image(bool value);
    // Leaves crop mode; true when it was on.
    bool cancel_croping_or_locating();
    void freeze_image();
    void save_image();
    void clipboard_img();

    void update_skey();
    void update_action_text();
    void update_text() { update_action_text(); }
    void _func_tr_();

    // The file dialogs, replaceable by tests: (title, folder, filter) -> chosen path or empty;
    // the save dialog also gives the filter chosen in it.
    using FileDialog = std::function<QString(const QString&, const QString&, const QString&)>;
    using SaveDialog =
        std::function<QString(const QString&, const QString&, const QString&, QString*)>;
    void set_file_dialogs(FileDialog open_dialog, SaveDialog save_dialog);

signals:
    void ps_color_changed(bool value);
    void ps_image_changed(bool value);
    void ps_status_changed(const QStringList& value);
    void ps_recover_channel(bool value);
    void ps_modify_rule(bool value);
    void ps_assit_pt_changed(bool relativity);
    void ps_history_backup(bool value);
    void ps_undo(bool undo);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    const VisionFilter* _vision = nullptr;
    enum class Source
    {
        Path,
        Direct,
        Script
    };
    void _open(Source source, const QString& path, const QImage& image, const ImageScript& script,
               const std::vector<std::vector<ImageLocation>>& with_full_locs);
    bool _busy_refused(bool check_running, bool check_lock);
    void _start(const QVariant& command, const QVariantList& args);
    // True while the worker runs a command that reads or writes the display data (extraction or
    // a transformation): the GUI thread must not load or discard it meanwhile.
    bool _display_in_use() const;
    void _start_current_category();
    void _warning(const QString& text);
    QString _image_filter(bool for_saving) const;

    // Worker answers.
    void _on_describe(int stage);
    void _on_progress(int percent);
    void _on_finished(int code, const ImageFrame& frame);
    void _on_enhanced(int state, const ImageFrame& frame);
    void _on_idle();
    // Steps of opening that wait for the decoded picture: markers, category and channel reset.
    void _apply_open(const std::vector<std::vector<ImageLocation>>& with_full_locs);
    // Gives the worker the shown derived image before a command that reads the display data.
    void _prepare_display_source();
    void _on_extracts(const QVector<QPointF>& locations);
    void _on_failed(const QString& message);

    // Painting.
    void _set_frame(const ImageFrame& frame, int code);
    void _show_frame(const ImageFrame& frame);
    void _paint_markers(QPainter& p);
    void _paint_crop(QPainter& p);
    void _paint_info_circles(QPainter& p);
    void _emit_status();
    void _show_loading(bool loading);
    void _load_icon_if_needed();

    // Markers and picking.
    std::optional<Point> _color_marker(int i, bool exact) const;
    std::optional<Point> _assit_marker(int i, std::size_t k, bool exact) const;
    bool _press_pick(Point p, QMouseEvent* event);
    void _ask_free_assit();
    void _pick_to(Point p);
    void _modify_color_loc();
    std::optional<Rgb> _pixel(const ImageLocation& loc) const;
    void _update_hover(Point p);
    void _set_mode(int mode);
    void _reset_marker_locations();

    void _build_menu();

    Args* _args;
    std::unique_ptr<Image3C> _worker;
    bool _opened = false;        // an image was opened (the worker holds a base image)
    ImageFrame _derived;         // the derived image of _frame_code, as the worker gave it
    QImage _frame;               // the picture shown: _derived's or a transformation result's
    std::vector<QImage> _levels; // _frame, then its halves
    int _frame_code = -1;        // the image code of the category and channel _frame shows
    int _source_code = -1;       // the code whose pixels the worker's display data hold
    QImage _base;                // the base image's 8-bit RGB pixels (picking, status)
    bool _rgb_ready = false;     // _base holds the open image's pixels
    // The full images of categories received since the image was opened, least recently shown
    // dropped first past the worker's budget: a switch to one of them shows it at once, even
    // while the worker is busy with another.
    struct Received
    {
        ImageFrame frame;
        std::uint64_t used = 0;
    };
    QHash<int, Received> _received;
    std::uint64_t _clock = 0;
    void _keep_received(int code, const ImageFrame& frame);
    bool _show_received(int code);
    // An open of a file waits for its decoding: the locations to restore then.
    std::optional<std::vector<std::vector<ImageLocation>>> _pending_open;
    QSet<int> _ready;            // image codes received since the image was opened
    std::optional<Placement> _placement;
    bool _home_flag = false;
    bool _fitted = false; // the placement is the fitted one: no zoom or move since
    int _mode = 0; // 0 none, 2 Ctrl, 3 Space
    std::optional<Point> _pan_start;
    bool _picking = false;
    bool _locked = false; // a transformation runs
    bool _crop_armed = false;
    std::optional<CropRect> _crop_rect; // corners as drawn
    HoverCircles _hover{this};
    FileDrops _drops{[](const QString& path) { return openable_image_path(path); }};
    int _stage = 0;
    bool _display_command = false;  // the last command started reads or writes the display data
    bool _init_with_script = false; // the last command started was an init with a script

    QLabel* _tip = nullptr;
    QProgressBar* _bar = nullptr;
    QLabel* _icon = nullptr;
    QImage _icon_image;

    FileDialog _open_dialog;
    SaveDialog _save_dialog;

    QMap<QString, QShortcut*> _shortcuts;
    QMenu* _menu = nullptr;
    std::array<QAction*, 10> _actions{}; // undo, redo, reset, paste, open, copy, freeze, save,
                                         // zoom in, zoom out

    struct Texts
    {
        QStringList actions;
        QStringList stages;
        QString open_hint, error, ok, busy, no_temp_dir, broken, too_large, empty_image, detail,
            freeze_failed, cover_size, cover_size_needed, cover_invalid, save_failed, open_title,
            save_title, cover_title;
        QStringList filter_names;
    } _tr;
};
