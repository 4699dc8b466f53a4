// The main window's keyboard shortcuts and its settings dialog.

#include "main_window.h"

#include <QAction>
#include <QMessageBox>

#include "pacore/state/args.h"
#include "pacore/state/keymap.h"
#include "ui_main_window.h"
#include "wgets/board.h"
#include "wgets/cube.h"
#include "wgets/depot.h"
#include "wgets/image.h"
#include "wgets/key_binder.h"
#include "wgets/mode.h"
#include "wgets/rule.h"
#include "wgets/settings.h"
#include "wgets/transformation.h"
#include "wgets/wheel.h"

// Every entry of the keymap that the main window holds: the menu actions get the entry's keys as
// their shortcuts, the window-wide entries a shortcut object each; then every view binds its own.
void Pallisto::_setup_skey()
{
    // The keymap lives in the program's arguments, so a later call, made after the settings dialog
    // changed it, reads the new keys; every label used below has to be one that keymap_index
    // knows.
    const Keymap& keymap = _args->shortcut_keymaps;
    // Returns the label's whole list of key strings, so one command can have several shortcuts.
    const auto keys = [&keymap](const char* label) { return keymap.at(size_t(keymap_index(label))); };

    // The labels must match the keymap's labels exactly, spaces and punctuation included, as
    // "Support Pallisto!" shows.
    const std::pair<const char*, QAction*> actions[] = {
        {"Homepage", _ui->actionHomepage},  {"Update", _ui->actionUpdate},
        {"About", _ui->actionAbout},        {"Settings", _ui->actionSettings},
        {"Open", _ui->actionOpen},          {"Save", _ui->actionSave},
        {"Import", _ui->actionImport},      {"Export", _ui->actionExport},
        {"Create", _ui->actionCreate},      {"Locate", _ui->actionLocate},
        {"Derive", _ui->actionDerive},      {"Attach", _ui->actionAttach},
        {"Show_Hide_All", _ui->actionAll},  {"Support Pallisto!", _ui->actionInfo},
        {"Wheel_View", _ui->actionWheel},   {"Image_View", _ui->actionImage},
        {"Board_View", _ui->actionBoard},   {"Depot_View", _ui->actionDepot},
        {"Pick_Screen", _ui->actionPickScreen},
    };
    // setShortcuts replaces an action's shortcuts rather than adding to them, so a rerun drops the
    // old keys, and a label with no keys leaves its action with none.
    for (const auto& [label, action] : actions) {
        QList<QKeySequence> sequences;
        for (const QString& key : keys(label))
            sequences << QKeySequence(key);
        action->setShortcuts(sequences);
    }

    // Made on the first call only; every later call binds through the same binder.
    if (!_keys)
        _keys = std::make_unique<KeyBinder>(this);
    // The lambdas below hold these widget pointers as they are at this call, and a rerun builds
    // them again.
    CubeTable* table = _wget_cube_table;
    Transformation* transformation = _wget_transformation;
    // The clipboard and activation entries are callables that clipboard_act, clipboard_all and
    // active_by_num build now, not when the key is pressed. "Withdraw" passes true to
    // _inner_undo_or_redo (undo) and "Redo" passes false.
    _keys->bind({
        {keys("Close"), [this] { close_with_verify(); }},
        {keys("No_Save_Close"), [this] { close_without_save(); }},
        {keys("Clipboard_Cur_RGB"), table->clipboard_act(QStringLiteral("rgb"))},
        {keys("Clipboard_Cur_HSV"), table->clipboard_act(QStringLiteral("hsv"))},
        {keys("Clipboard_Cur_Hec"), table->clipboard_act(QStringLiteral("hec"))},
        {keys("Clipboard_All_RGB"), _wget_wheel->clipboard_all(QStringLiteral("rgb"))},
        {keys("Clipboard_All_HSV"), _wget_wheel->clipboard_all(QStringLiteral("hsv"))},
        {keys("Clipboard_All_Hec"), _wget_wheel->clipboard_all(QStringLiteral("hec"))},
        {keys("Activate_Color_2"), table->active_by_num(2)},
        {keys("Activate_Color_1"), table->active_by_num(1)},
        {keys("Activate_Color_0"), table->active_by_num(0)},
        {keys("Activate_Color_3"), table->active_by_num(3)},
        {keys("Activate_Color_4"), table->active_by_num(4)},
        {keys("Move_Up"), [transformation] { transformation->move_up(); }},
        {keys("Move_Down"), [transformation] { transformation->move_down(); }},
        {keys("Move_Left"), [transformation] { transformation->move_left(); }},
        {keys("Move_Right"), [transformation] { transformation->move_right(); }},
        {keys("Zoom_In"), [transformation] { transformation->zoom_in(); }},
        {keys("Zoom_Out"), [transformation] { transformation->zoom_out(); }},
        {keys("Reset_Home"), [transformation] { transformation->reset_home(); }},
        {keys("Withdraw"), [this] { _inner_undo_or_redo(true); }},
        {keys("Win_On_Top"), [this] { _chg_win_on_top(); }},
        {keys("Redo"), [this] { _inner_undo_or_redo(false); }},
    });

    // Runs on every call, so a keymap change from the settings dialog reaches each view too.
    _wget_wheel->update_skey();
    _wget_image->update_skey();
    _wget_board->update_skey();
    _wget_depot->update_skey();
}

void Pallisto::_chg_win_on_top()
{
    // The stored flag is the one the settings keep; the window flag follows it.
    _args->win_on_top = !_args->win_on_top;
    // Read before setWindowFlag, which can hide the window. A window that was not yet shown stays
    // hidden, so toggling before the first show does not bring it up.
    const bool was_visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, _args->win_on_top);
    if (was_visible && !isVisible())
        show(); // changing the flag hides a shown window
}

// The dialog is built when the user first opens it: it holds hundreds of controls that the
// window does not need to show itself.
void Pallisto::_setup_settings()
{
    // Each trigger goes through _settings_dialog, which returns the same dialog after the first
    // time.
    connect(_ui->actionSettings, &QAction::triggered, this, [this] { _settings_dialog()->showup(); });
}

// Creates and wires the dialog once; because the connections are made only here, later calls add
// no duplicate connections.
Settings* Pallisto::_settings_dialog()
{
    if (_settings)
        return _settings;
    // Parented to the main window, so Qt deletes the dialog with it.
    _settings = new Settings(_args.get(), this);
    connect(_settings, &Settings::ps_rule_changed, _wget_cube_table, &CubeTable::modify_rule);
    // A change of keys reruns the whole binding of shortcuts.
    connect(_settings, &Settings::ps_skey_changed, this, &Pallisto::_setup_skey);
    connect(_settings, &Settings::ps_lang_changed, this, &Pallisto::_install_translator);
    connect(_settings, &Settings::ps_theme_changed, this, &Pallisto::_setup_interface_style);
    connect(_settings, &Settings::ps_settings_changed, this, &Pallisto::_apply_settings);
    connect(_settings, &Settings::ps_clean_up, _wget_depot, &Depot::clean_up);
    // Returns the docks and the size to the _default_state and _default_size values this window
    // holds.
    connect(_settings, &Settings::ps_restore_layout, this, [this] {
        restoreState(_default_state);
        resize(_default_size);
    });
    // Parented to the dialog so the modal box appears over it, and it blocks until dismissed.
    connect(_settings, &Settings::ps_refused, this, [this](const QString& text) {
        QMessageBox::warning(_settings, tr("Error"), text);
    });
    return _settings;
}

// After the settings dialog applied its values: every view and dock shows them at once.
void Pallisto::_apply_settings()
{
    // The color set takes the new settings first, so the views repaint from it.
    _args->apply_to_color_set();
    // The dialog may have changed win_on_top in the arguments directly. For example, the flag is
    // off and win_on_top is now true: it is set back to false, and _chg_win_on_top flips it to
    // true and sets the flag. When both agree, nothing runs, so the window is not hidden and shown
    // again.
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) != _args->win_on_top) {
        _args->win_on_top = !_args->win_on_top; // the toggle inverts it back
        _chg_win_on_top();
    }
    _wget_wheel->update();
    _wget_image->update();
    _wget_board->update();
    _wget_depot->update_all();
    _wget_cube_table->update_all();
    _wget_cube_table->modify_box_visibility();
    _wget_rule->update_rule();
    _wget_mode->update_mode();
    _update_info_cbox();
    _track_mouse_from_settings();
    // The vision settings may have changed too.
    _apply_vision();
    update();
}
