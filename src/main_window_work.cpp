// The main window's work between runs, its exit sequence, the undo history and the local result
// service: loading the last work, the three ways of closing, saving with rotating backups, undo
// and redo, and the requests of the service carried out on the GUI thread.
#include "main_window.h"

#include <cstdio>

#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QSettings>
#include <QShortcut>

#include "clibs/server.h"
#include "pacore/state/args.h"
#include "pacore/documents/export.h"
#include "pacore/color/history.h"
#include "pacore/state/keymap.h"
#include "pacore/documents/work_store.h"
#include "wgets/board.h"
#include "wgets/choice.h"
#include "wgets/cube.h"
#include "wgets/depot.h"
#include "wgets/image.h"
#include "wgets/mode.h"
#include "wgets/operation.h"
#include "wgets/rule.h"
#include "wgets/settings.h"
#include "wgets/wheel.h"


// ---- Loading the last work. ----

void Pallisto::_load_last_work()
{
    if (_sys_argv.temporary)
        return;
    const QString store = _args->store_folder();
    QDir(store).mkpath(QStringLiteral("MyColors"));
    const QString& reset = _sys_argv.reset;
    const auto resets = [&reset](std::initializer_list<const char*> kinds) {
        for (const char* kind : kinds) {
            if (reset == QLatin1String(kind))
                return true;
        }
        return false;
    };
    const QString depot = QDir(store).filePath(QStringLiteral("depot.json"));
    if (QFileInfo(depot).isFile() && !resets({"depot", "work", "all"}))
        _wget_operation->zt_open(DocSource::file(depot));
    const QString set = QDir(store).filePath(QStringLiteral("set.json"));
    if (QFileInfo(set).isFile() && !resets({"set", "work", "all"}))
        _wget_operation->zt_import(DocSource::file(set));
}

// ---- Undo history. ----

void Pallisto::_setup_history()
{
    _history = std::make_unique<History>(*_args);
    _history->backup();
    connect(_wget_wheel, &Wheel::ps_undo, this, &Pallisto::_inner_undo_or_redo);
    connect(_wget_image, &Image::ps_undo, this, &Pallisto::_inner_undo_or_redo);
    connect(_wget_board, &Board::ps_undo, this, &Pallisto::_inner_undo_or_redo);
    connect(_wget_depot, &Depot::ps_undo, this, &Pallisto::_inner_undo_or_redo);
}

void Pallisto::_inner_backup()
{
    if (!_history)
        return; // nothing is recorded before the first snapshot at the end of construction
    _history->backup();
    _wget_cube_table->update_color();
}

void Pallisto::_inner_undo_or_redo(bool undo)
{
    if (!_history)
        return;
    _args->sys_activated_assit_idx = -1;
    if (undo)
        _history->undo();
    else
        _history->redo();
    _wget_rule->update_rule();
    _wget_mode->update_grid_vales();
    _wget_cube_table->update_color(); // its ps_color_changed refreshes the other views
}

// ---- The local result service. ----

void Pallisto::_setup_server()
{
    if (!_sys_argv.port)
        return;
    _server = new ResultServer(_args.get(), static_cast<quint16>(*_sys_argv.port), this);
    _choice = new Choice(this, _args.get());
    connect(
        _server, &ResultServer::ps_iset, this,
        [this](const QString& path) { _inner_import(DocSource::file(path)); },
        Qt::QueuedConnection);
    connect(
        _server, &ResultServer::ps_oset, this,
        [this](const QString& path) { _wget_operation->zt_export(path); }, Qt::QueuedConnection);
    connect(
        _server, &ResultServer::ps_idpt, this,
        [this](const QString& path) { _inner_open(DocSource::file(path)); }, Qt::QueuedConnection);
    connect(
        _server, &ResultServer::ps_odpt, this,
        [this](const QString& path) { _wget_operation->zt_save(path); }, Qt::QueuedConnection);
    connect(_server, &ResultServer::ps_cidx, this, &Pallisto::_inner_modify_color,
            Qt::QueuedConnection);
    connect(_server, &ResultServer::ps_star, _choice, &Choice::showup, Qt::QueuedConnection);
    connect(
        _server, &ResultServer::ps_exit, this,
        [this](bool save) { save ? close_with_verify() : close_without_save(); },
        Qt::QueuedConnection);
    _server->start();
}

void Pallisto::_inner_modify_color(const ServiceColor& color)
{
    if (color.index) {
        _args->sys_activated_idx = *color.index;
        _args->sys_activated_assit_idx = -1;
    }
    ColorSet& set = _args->sys_color_set;
    const Color changed(Triple(color.hsv), "hsv", set.get_overflow());
    set.modify(_args->hm_rule.toStdString(), _args->sys_activated_idx, changed);
    _wget_cube_table->update_color();
    _wget_cube_table->update_index();
}

// ---- Closing. ----

void Pallisto::close_with_verify()
{
    // The first press closes the innermost open thing only.
    if (_wget_board->hide_detail() || _wget_depot->hide_detail())
        return;
    if (_settings && _settings->isVisible()) {
        _settings->hide();
        return;
    }
    _save_settings_before_close = true;
    close();
}

void Pallisto::close_without_save()
{
    _save_settings_before_close = false;
    close();
}

void Pallisto::_print_console_result()
{
    PaletteRecord record = current_record(*_args);
    record.name = QStringLiteral("Console Results");
    record.desc.clear();
    const QStringList lines = console_result_lines(export_text({record}), _args->sys_activated_idx);
    const QByteArray bytes = (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

void Pallisto::closeEvent(QCloseEvent* event)
{
    if (_sys_argv.output)
        _wget_operation->zt_export(*_sys_argv.output);
    _print_console_result();
    if (_save_settings_before_close && !_sys_argv.temporary)
        save_main_settings();
    _args->remove_temp_dir();
    delete _server; // stops the service thread before the widgets it reaches go
    _server = nullptr;
    _wget_wheel->close();
    _wget_image->close();
    _wget_depot->close();
    event->accept();
}

void Pallisto::save_main_settings()
{
    const QString store = _args->store_folder();
    const QDateTime now = QDateTime::currentDateTime();
    const auto written = [](bool ok) -> std::optional<DocumentMessage> {
        if (ok)
            return std::nullopt;
        return DocumentMessage{23, QString()}; // the Operation dock has shown its warning
    };
    save_work_document(
        store, QStringLiteral("depot"), QStringLiteral("History/Depots"), _args->max_history_files,
        [&](const QString& path) { return written(_wget_operation->zt_save(path)); }, now);
    save_work_document(
        store, QStringLiteral("set"), QStringLiteral("History/Sets"), _args->max_history_files,
        [&](const QString& path) { return written(_wget_operation->zt_export(path)); }, now);
    remove_temp_files(store);
    if (!_args->geometry_args.isEmpty()) {
        QSettings geometry(QDir(store).filePath(QStringLiteral("geometry.ini")),
                           QSettings::IniFormat);
        geometry.setValue(QStringLiteral("main_win_state"), saveState());
        geometry.setValue(QStringLiteral("main_win_geometry"), saveGeometry());
        geometry.sync();
    }
    _args->save_settings();
}
