// The main window's work between runs, its exit sequence, the undo history and the local result
// service: loading the last work, the three ways of closing, saving with rotating backups, undo
// and redo, and the requests of the service carried out on the GUI thread.
#include "main_window.h"

#include <cstdio>

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QLockFile>
#include <QSettings>
#include <QShortcut>
#include <QStatusBar>
#include <QTemporaryFile>
#include <QTimer>

#include "clibs/server.h"
#include "pacore/state/args.h"
#include "pacore/documents/export.h"
#include "pacore/state/history.h"
#include "pacore/state/keymap.h"
#include "pacore/documents/work_store.h"
#include "pacore/state/work_record.h"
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
    if (_store_in_use(store)) {
        // Two programs saving into one store would overwrite each other's work.
        _sys_argv.temporary = true;
        _wget_operation->warning(
            QCoreApplication::translate("Info", "Another Pallisto is using the store folder %1. "
                                                "The work of this window will not be saved there.")
                .arg(QDir::toNativeSeparators(store)));
        return;
    }
    const QString& reset = _sys_argv.reset;
    const auto resets = [&reset](std::initializer_list<const char*> kinds) {
        for (const char* kind : kinds) {
            if (reset == QLatin1String(kind))
                return true;
        }
        return false;
    };
    const QString depot = QDir(store).filePath(QStringLiteral("depot.json"));
    if (QFileInfo(depot).isFile() && !resets({"depot", "work", "all"})) {
        const Operation::Opened opened = _wget_operation->zt_open(DocSource::file(depot));
        if (opened != Operation::Opened::Whole) // the discarded sets would go at exit
            _keep_refused(store, QStringLiteral("depot"), opened == Operation::Opened::InPart);
    }
    const QString set = QDir(store).filePath(QStringLiteral("set.json"));
    if (QFileInfo(set).isFile() && !resets({"set", "work", "all"}) &&
        !_wget_operation->zt_import(DocSource::file(set)))
        _keep_refused(store, QStringLiteral("set"), false);
}

// True when another running Pallisto holds the store folder's lock; otherwise this window takes
// it now if it does not hold it yet. A lock that cannot be made at all (a full disk, a read-only
// folder) is no sign of another program: the work is read and saved as usual, and a save that
// fails there is reported as such.
bool Pallisto::_store_in_use(const QString& store)
{
    const QString path = QDir(store).filePath(QStringLiteral(".pallisto.lock"));
    if (_store_lock && _locked_store == path)
        return false;
    auto lock = std::make_unique<QLockFile>(path);
    lock->setStaleLockTime(0); // a lock is stale only when its program is gone
    if (!lock->tryLock(0))
        return lock->error() == QLockFile::LockFailedError;
    _store_lock = std::move(lock);
    _locked_store = path;
    return false;
}

// A set.json or depot.json that could not be read, or a depot read `in_part`, would be
// overwritten at exit: a copy is kept.
void Pallisto::_keep_refused(const QString& store, const QString& kind, bool in_part)
{
    const QString file =
        QDir::toNativeSeparators(QDir(store).filePath(kind + QStringLiteral(".json")));
    const QString kept = keep_refused_document(store, kind, QDateTime::currentDateTime());
    QString text;
    if (kept.isEmpty())
        text = QCoreApplication::translate("Info", "%1 could not be read, and no copy of it could "
                                                   "be kept. It will be replaced at exit.")
                   .arg(file);
    else if (in_part)
        text = QCoreApplication::translate("Info", "Some color sets of %1 could not be read. The "
                                                   "file is kept unchanged as %2.")
                   .arg(file, QDir::toNativeSeparators(kept));
    else
        text = QCoreApplication::translate("Info", "%1 could not be read. It is kept unchanged "
                                                   "as %2.")
                   .arg(file, QDir::toNativeSeparators(kept));
    _wget_operation->warning(text);
}

void Pallisto::_keep_replaced_depot()
{
    if (_args->stab_ucells.empty())
        return;
    const QString store = _args->store_folder();
    const KeptWork kept = keep_replaced_work(
        store, QStringLiteral("depot"), QStringLiteral("History/Depots"), _args->max_history_files,
        [this](const QString& path) {
            return write_depot_file(path, _args->stab_ucells, document_settings(*_args),
                                    SaveTarget::PlainFileOnly);
        },
        QDateTime::currentDateTime(), !_sys_argv.temporary);
    const QString text =
        kept.path.isEmpty()
            ? QCoreApplication::translate("Info", "The replaced depot could not be kept: %1")
                  .arg(kept.message ? document_message_text(*kept.message) : QString())
            : QCoreApplication::translate("Info", "The replaced depot is kept as %1.")
                  .arg(QDir::toNativeSeparators(kept.path));
    // In a label of its own: the views' status messages, which change with every mouse move,
    // would cover it at once.
    if (!_kept_depot_label) {
        _kept_depot_label = new QLabel(statusBar());
        _kept_depot_label->setObjectName(QStringLiteral("kept_depot_label"));
        _kept_depot_label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        statusBar()->addPermanentWidget(_kept_depot_label);
    }
    _kept_depot_label->setText(text);
}

// Problems of saving the work at exit: on the console, and in a box while the window is up
// (unless a box has already told it).
void Pallisto::_report_work_failure(const QString& text, bool box)
{
    const QByteArray bytes = (text + QLatin1Char('\n')).toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    std::fflush(stderr);
    if (box && isVisible())
        _wget_operation->warning(text);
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
    // An edit still in progress in the result table or the Mode dock becomes its own step first,
    // so that undo returns to the state before it and redo can bring it back.
    _wget_cube_table->finish_edit();
    _wget_mode->finish_edit();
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
    _server->hold_requests(); // until serve_requests(): nothing runs inside a start-up dialog
    _choice = new Choice(this, _args.get());
    connect(
        _server, &ResultServer::ps_iset, this,
        [this](const QString& path) { _inner_import(DocSource::file(path)); },
        Qt::QueuedConnection);
    connect(
        _server, &ResultServer::ps_oset, this,
        [this](const QString& path) {
            _wget_operation->zt_export(path, std::nullopt, SaveTarget::PlainFileOnly);
        },
        Qt::QueuedConnection);
    connect(
        _server, &ResultServer::ps_idpt, this,
        [this](const QString& path) { _inner_open(DocSource::file(path)); }, Qt::QueuedConnection);
    connect(
        _server, &ResultServer::ps_odpt, this,
        [this](const QString& path) { _wget_operation->zt_save(path, SaveTarget::PlainFileOnly); },
        Qt::QueuedConnection);
    connect(_server, &ResultServer::ps_cidx, this, &Pallisto::_inner_modify_color,
            Qt::QueuedConnection);
    connect(
        _server, &ResultServer::ps_star, this,
        [this] {
            // Many requests in a row refresh the dialog once.
            if (_choice_showup_pending)
                return;
            _choice_showup_pending = true;
            QTimer::singleShot(0, this, [this] {
                _choice_showup_pending = false;
                _choice->showup();
            });
        },
        Qt::QueuedConnection);
    connect(
        _server, &ResultServer::ps_exit, this,
        [this](bool save) {
            if (!_requests_served) {
                // Still starting, perhaps inside a warning box that nobody is there to dismiss:
                // the box closes, any later one too, and the exit runs once the start is done.
                _exit_requested = save;
                if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                    dialog->reject();
                return;
            }
            save ? close_with_verify() : close_without_save();
            if (!isVisible()) // closed, not only a dialog: the program ends
                QCoreApplication::quit();
        },
        Qt::QueuedConnection);
    // Until the requests are served: every box that opens publishes the state that "stat" and
    // "data" answer from, and closes at once when an exit was asked for.
    qApp->installEventFilter(this);
    _server->publish_state();
    _server->start();
}

bool Pallisto::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && _server && !_requests_served) {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (dialog && dialog->isModal()) {
            _server->publish_state();
            if (_exit_requested)
                QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void Pallisto::_publish_service_state()
{
    if (_server && !_requests_served)
        _server->publish_state();
}

void Pallisto::serve_requests()
{
    if (!_server || _requests_served)
        return;
    qApp->removeEventFilter(this);
    _requests_served = true;
    _server->serve_requests();
    if (_exit_requested) {
        *_exit_requested ? close_with_verify() : close_without_save();
        if (!isVisible())
            QCoreApplication::quit();
    }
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
    if (_wget_board->hide_detail() || _wget_depot->hide_detail() ||
        _wget_image->cancel_croping_or_locating())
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
    // The exit goes on whatever the -o export gives: a box here would hold an unattended run
    // forever, so a failure goes to standard error and into the exit status.
    if (_sys_argv.output) {
        if (const std::optional<DocumentMessage> failed =
                _wget_operation->write_set(*_sys_argv.output)) {
            const QByteArray text =
                (document_message_text(*failed) + QLatin1Char('\n')).toLocal8Bit();
            std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stderr);
            std::fflush(stderr);
            _exit_status = 1;
        }
    }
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
    if (_store_in_use(store)) { // portable mode switched to a store another Pallisto uses
        _report_work_failure(
            QCoreApplication::translate("Info", "Another Pallisto is using the store folder %1. "
                                                "The work was not saved there.")
                .arg(QDir::toNativeSeparators(store)));
        return;
    }
    const auto written = [](bool ok) -> std::optional<DocumentMessage> {
        if (ok)
            return std::nullopt;
        return DocumentMessage{23, QString()}; // the Operation dock has shown its warning
    };
    const auto save_kind = [&](const QString& kind, const QString& history, auto writer) {
        const WorkSaveResult result = save_work_document(
            store, kind, history, _args->max_history_files,
            [&](const QString& path) { return written(writer(path)); }, now);
        const QString file = QDir::toNativeSeparators(QDir(store).filePath(kind + ".json"));
        const QString folder = QDir::toNativeSeparators(QDir(store).filePath(history));
        if (result.message) // the Operation dock's box has shown the failure
            _report_work_failure(QCoreApplication::translate("Info", "%1 could not be saved; the "
                                                                     "previous file is unchanged.")
                                     .arg(file),
                                 false);
        else if (result.backup_failed && !result.backup.isEmpty())
            _report_work_failure(
                QCoreApplication::translate("Info", "The backup of %1 could not be made in %2. "
                                                    "The previous file is kept as %3.")
                    .arg(file, folder, QDir::toNativeSeparators(result.backup)));
        else if (result.backup_failed)
            _report_work_failure(
                QCoreApplication::translate("Info", "The backup of %1 could not be made in %2, "
                                                    "so it was not replaced: this work is not "
                                                    "saved.")
                    .arg(file, folder));
    };
    save_kind(QStringLiteral("depot"), QStringLiteral("History/Depots"),
              [this](const QString& path) { return _wget_operation->zt_save(path); });
    save_kind(QStringLiteral("set"), QStringLiteral("History/Sets"),
              [this](const QString& path) { return _wget_operation->zt_export(path); });
    remove_temp_files(store);
    if (!_args->geometry_args.isEmpty())
        _save_geometry(_args->geometry_args);
    _args->save_settings();
}

// geometry.ini in Qt's INI form, written through the program's one save routine.
void Pallisto::_save_geometry(const QString& path)
{
    QTemporaryFile staging;
    if (!staging.open())
        return;
    staging.close();
    {
        QSettings geometry(staging.fileName(), QSettings::IniFormat);
        geometry.setValue(QStringLiteral("main_win_state"), saveState());
        geometry.setValue(QStringLiteral("main_win_geometry"), saveGeometry());
        geometry.sync();
        if (geometry.status() != QSettings::NoError)
            return;
    }
    QFile file(staging.fileName());
    if (file.open(QIODevice::ReadOnly))
        save_file(path, file.readAll());
}
