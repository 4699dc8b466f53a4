#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include <QByteArray>
#include <QMainWindow>
#include <QMap>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

#include "cmdline.h"
#include "pacore/state/history.h"
#include "pacore/documents/doc_source.h"
#include "pacore/views/screen_pick.h"
#include "pacore/views/theme.h"

class Args;
class QDockWidget;
class QAction;
class QSettings;
class QLockFile;
class Wheel;
class Image;
class Board;
class Depot;
class Operation;
class Script;
class Channel;
class Transformation;
class CubeTable;
class Rule;
class Mode;
class ResultServer;
class Choice;
class KeyBinder;
class Settings;
class QTranslator;
class QLabel;
class QTimer;
class QColor;
class ScreenLoupe;
class PortalPick;
class Contrast;
class VisionFilter;
struct ServiceColor;

namespace Ui {
class MainWindow;
}

// The main window: owns the views, the docks and their widgets, switches the central view, and
// makes every connection between widgets (one _connect_xxx() per view or dock).
class Pallisto : public QMainWindow
{
    Q_OBJECT

public:
    Pallisto(const QString& resource_dir, const SysArgv& sys_argv, QWidget* parent = nullptr);
    ~Pallisto() override;

    const SysArgv& sys_argv() const { return _sys_argv; }
    Args& args() { return *_args; }
    // The view shown: 0 wheel, 1 image, 2 board, 3 depot.
    int current_view() const { return _curr_view_idx; }

    // Ends the program without saving the work or the settings.
    void close_without_save();
    // Closes the innermost open thing (a detail dialog, cropping, the settings dialog); when none
    // is open, ends the program saving the work and the settings.
    void close_with_verify();
    // The saving step of the exit: work with its backups, geometry.ini and settings.json.
    void save_main_settings();
    // The program's exit status as the exit made it: 1 when the -o export failed, else 0.
    int exit_status() const { return _exit_status; }
    // Lets the local result service carry out its requests; called once the main event loop runs.
    void serve_requests();

    // Picking a color from the screen: the X11 loupe (made at its first use) and the portal
    // client (only where the portal may serve), for tests.
    ScreenLoupe* screen_loupe() const { return _loupe; }
    PortalPick* portal_pick() const { return _portal; }

    // The program's face (main_window_face.cpp). Driven by the settings dialog's
    // ps_lang_changed and ps_theme_changed.
    //
    // Installs the translation of the `lang` setting (none for "default") and refreshes every
    // text of the window, its docks and dialogs, and the title.
    void _install_translator();
    // Applies the theme of style_id and bakgd_id: style sheet, themed icons and, when
    // `change_pn_colors`, the theme's outline colors as settings.
    void _setup_interface_style(bool change_pn_colors);
    // Shows the modal about box.
    void _show_about();
    // Toggles win_on_top and applies it to the window at once.
    void _chg_win_on_top();

protected:
    void closeEvent(QCloseEvent* event) override;
    // While the service's requests are held at start-up: a modal box that opens publishes the
    // state the service answers from, and closes at once when a peer asked to exit.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Construction steps.
    void _setup_work_area();
    void _setup_docks();
    void _setup_actions();
    void _setup_toolbar();
    void _open_input_file();
    void _restore_layout();
    void _apply_dock_mask(int mask);
    void _register_fonts();

    // Wiring, one function per view or dock.
    void _connect_wheel();
    void _connect_image();
    void _connect_board();
    void _connect_depot();
    void _connect_result();
    void _connect_rule();
    void _connect_mode();
    void _connect_operation();
    void _connect_script();
    void _connect_channel();
    void _connect_transformation();

    // View switching.
    void _switch_to_wheel();
    void _switch_to_image();
    void _switch_to_board();
    void _switch_to_depot();
    void _switch_to(int view_idx);
    void _raise_view_docks(int view_idx);

    // Menu commands.
    void _ins_create();
    void _ins_open_image();
    void _ins_save_image();
    void _ins_locate();
    void _ins_derive();
    void _ins_attach();
    void _inner_all_show_or_hide();
    void _toggle_dock(QDockWidget* dock);
    void _sync_window_checks();

    // Routed requests.
    void _functn(int button);
    void _inner_open(const DocSource& source);
    void _inner_import(const DocSource& source);
    void _inner_append(const DocSource& source);
    // A view was given a file it does not read (dropped or pasted): says so.
    void _tell_refused_file(const QString& path);
    void _inner_backup();
    void _show_status(int view_idx, const QVector<int>& value);
    void _update_info_cbox();
    void _update_info_args();
    void _track_mouse_from_settings();
    void _setup_geometry();
    void _update_title();
    void _func_tr_();
    void _apply_themed_icons(const QString& forecolor, const QString& backcolor);
    // The rest of a theme once `_apply_style_sheet(palette)` gave `sheet_read`: the load-failure
    // text, the themed icons and, when `change_pn_colors`, the outline colors.
    void _apply_theme(const std::optional<theme::Palette>& palette, bool sheet_read,
                      bool change_pn_colors);
    QString _style_sheet_path() const;
    // Sets the theme's style sheet (none without a palette) on the application unless it is in
    // force already; false when the sheet's template could not be read.
    bool _apply_style_sheet(const std::optional<theme::Palette>& palette);
    // What could not be loaded, by kind ("translation", "style", "language"); an empty text
    // clears the kind. Shown in a label of its own on the status bar, which the views' status
    // messages do not cover.
    void _set_load_failure(const QString& kind, const QString& text);
    // At start: a language asked for with -l that the langs folder does not have.
    void _report_missing_language();

    // Keyboard shortcuts and the settings dialog (main_window_keys.cpp).
    void _setup_skey();
    void _setup_settings();
    Settings* _settings_dialog();
    void _apply_settings();

    // Picking a color from the screen (main_window_pick.cpp).
    void _setup_screen_pick();
    void _update_pick_action();
    void _pick_from_screen();
    void _take_picked(const QColor& color);
    void _report_pick_failure(const QString& reason);
    void _show_pick_status(const QString& text);

    // Simulated color vision and the Contrast dock (main_window_vision.cpp).
    void _setup_vision();
    void _apply_vision();
    void _choose_vision(int kind);
    void _choose_severity(int percent);
    void _update_vision_text();

    // Work between runs, exit, undo history and the local service (main_window_work.cpp).
    void _load_last_work();
    void _setup_history();
    void _setup_server();
    // The state "stat" and "data" answer from while requests are held (start-up).
    void _publish_service_state();
    void _inner_undo_or_redo(bool undo);
    void _inner_modify_color(const ServiceColor& color);
    void _print_console_result();
    bool _store_in_use(const QString& store);
    void _keep_refused(const QString& store, const QString& kind, bool in_part);
    // Before the depot's sets are replaced or removed all at once: keeps them as the newest
    // depot backup of the store and says where on the status bar.
    void _keep_replaced_depot();
    void _report_work_failure(const QString& text, bool box = true);
    void _save_geometry(const QString& path);

    std::unique_ptr<Ui::MainWindow> _ui;
    QString _resource_dir;
    SysArgv _sys_argv;
    std::unique_ptr<Args> _args;
    std::unique_ptr<QSettings> _geo_args;
    bool _save_settings_before_close = true;
    int _exit_status = 0;
    std::unique_ptr<History> _history;    // created at the end of construction
    ResultServer* _server = nullptr;       // only with a port
    Choice* _choice = nullptr;             // only with a port
    bool _requests_served = false;         // serve_requests() has run: the start is done
    std::optional<bool> _exit_requested;   // an exit (with saving?) asked for during start-up
    std::unique_ptr<KeyBinder> _keys;   // the window-wide entries of the keymap
    Settings* _settings = nullptr;         // made at its first showing by the Settings action
    bool _choice_showup_pending = false;   // one refresh of the choice dialog for many requests
    std::unique_ptr<QLockFile> _store_lock; // held while this window may save into the store
    QString _locked_store;                  // the lock file's path
    int _curr_view_idx = 0;
    std::unique_ptr<QTranslator> _tr;
    std::unique_ptr<QTranslator> _qt_tr; // Qt's own texts (dialogs, buttons, edit menus)
    QStringList _info_descs;      // the about box's texts, by app_info::AboutText
    QStringList _failure_descs;   // what could not be loaded: translation, style sheet, language
    QMap<QString, QString> _load_failures;
    QLabel* _load_failure_label = nullptr;
    QLabel* _kept_depot_label = nullptr; // where the last depot replaced in one click was kept
    QByteArray _default_state;
    QSize _default_size;
    ScreenLoupe* _loupe = nullptr;
    PortalPick* _portal = nullptr;
    bool _wayland_session = false;
    bool _pick_ready = false;
    QLabel* _pick_status = nullptr;    // the picker's texts on the status bar, made at first use
    QTimer* _pick_status_timer = nullptr;
    screen_pick::PickWay _pick_way = screen_pick::PickWay::None;

    Wheel* _wget_wheel = nullptr;
    Image* _wget_image = nullptr;
    Board* _wget_board = nullptr;
    Depot* _wget_depot = nullptr;
    CubeTable* _wget_cube_table = nullptr;
    Rule* _wget_rule = nullptr;
    Mode* _wget_mode = nullptr;
    Operation* _wget_operation = nullptr;
    Script* _wget_script = nullptr;
    Channel* _wget_channel = nullptr;
    Transformation* _wget_transformation = nullptr;
    Contrast* _wget_contrast = nullptr;
    std::unique_ptr<VisionFilter> _vision; // what every view that shows colors paints through
    QLabel* _vision_status = nullptr;      // the status bar's note while a simulation is on

    // The seven docks in the bit order of the -w/-e mask, with their Window-menu actions.
    std::array<QDockWidget*, 7> _docks{};
    std::array<QAction*, 7> _dock_actions{};
    // Which docks show their contents (a tab behind another does not), as their visibility
    // signals tell; the raised ones are remembered while Window > All has hidden every dock.
    std::array<bool, 7> _dock_on_screen{};
    std::vector<QDockWidget*> _raised_before_all_hidden;
};
