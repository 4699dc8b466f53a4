/*
 * Builds the Operation dock with a file group of two buttons and a view group of four, and runs
 * the document commands behind them. The file buttons are rewired between import/export of one set
 * and open/save of the depot. Each exec_ method asks for a path through the replaceable _ask_file,
 * moves usr_color to the chosen folder and calls the matching zt_ command. The zt_ commands read
 * or write through the document functions, change Args on success, emit their signal and show any
 * message in a modal warning box.
 */
#include "wgets/operation.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "pacore/state/args.h"
#include "pacore/state/work_record.h"
#include "wgets/general.h"
#include "pacore/tr_in.h"

// The asker starts as the static dialog function; set_file_asker swaps it, and _run uses whatever
// is set at its next call.
Operation::Operation(Args* args, QWidget* parent)
    : QWidget(parent), _args(args), _ask_file(&Operation::_default_ask_file)
{
    QWidget* contents = build_dock_scroll_area(this);
    auto* layout = new QVBoxLayout(contents);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->setSpacing(6);

    _file_box = new QGroupBox(contents);
    auto* file_layout = new QGridLayout(_file_box);
    file_layout->setContentsMargins(3, 6, 3, 6);
    file_layout->setSpacing(4);
    _import_btn = new QPushButton(_file_box);
    _import_btn->setObjectName(QStringLiteral("import_btn"));
    _export_btn = new QPushButton(_file_box);
    _export_btn->setObjectName(QStringLiteral("export_btn"));
    file_layout->addWidget(_import_btn, 0, 0);
    file_layout->addWidget(_export_btn, 1, 0);
    layout->addWidget(_file_box);

    _view_box = new QGroupBox(contents);
    auto* view_layout = new QGridLayout(_view_box);
    view_layout->setContentsMargins(3, 6, 3, 6);
    view_layout->setSpacing(4);
    for (int i = 0; i < 4; ++i) {
        auto* button = new QPushButton(_view_box);
        button->setObjectName(QStringLiteral("functn_%1").arg(i));
        view_layout->addWidget(button, i, 0);
        // i is captured by value, so each button emits its own index 0-3.
        connect(button, &QPushButton::clicked, this, [this, i] { emit ps_functn(i); });
        _functn[size_t(i)] = button;
    }
    layout->addWidget(_view_box);
    layout->addStretch(1);

    // _func_tr_ must come first, because show_import_export, update_text and update_functn_text
    // index the lists it fills, which start empty.
    _func_tr_();
    show_import_export();
    update_text();
    update_functn_text(0);
}

void Operation::show_import_export()
{
    // disconnect(this) drops every connection from the button whose receiver or context is this
    // object, so the previous pair of lambdas stops firing before the new pair is connected.
    _import_btn->disconnect(this);
    _export_btn->disconnect(this);
    connect(_import_btn, &QPushButton::clicked, this, [this] { exec_import(); });
    connect(_export_btn, &QPushButton::clicked, this, [this] { exec_export(); });
    _open_and_save = false;
    _import_btn->setText(_file_descs[2]);
    _export_btn->setText(_file_descs[3]);
}

void Operation::show_open_and_save()
{
    _import_btn->disconnect(this);
    _export_btn->disconnect(this);
    connect(_import_btn, &QPushButton::clicked, this, [this] { exec_open(); });
    connect(_export_btn, &QPushButton::clicked, this, [this] { exec_save(); });
    _open_and_save = true;
    _import_btn->setText(_file_descs[4]);
    _export_btn->setText(_file_descs[5]);
}

void Operation::update_functn_text(int view_idx)
{
    // An index outside 0-3 changes neither the labels nor _view_idx.
    if (view_idx < 0 || view_idx > 3)
        return;
    _view_idx = view_idx;
    for (size_t i = 0; i < 4; ++i)
        _functn[i]->setText(_functn_descs[size_t(view_idx)][int(i)]);
}

void Operation::warning(const QString& text)
{
    // No standard button is used, so the single button carries the translated _ok_text instead of
    // a built-in label.
    QMessageBox box(QMessageBox::Warning, _error_title, text, QMessageBox::NoButton, this);
    box.addButton(_ok_text, QMessageBox::AcceptRole);
    box.exec();
}

void Operation::exec_open()
{
    _run(FileCommand::Open, [this](const QString& path) { zt_open(DocSource::file(path)); });
}

void Operation::exec_save()
{
    _run(FileCommand::Save, [this](const QString& path) { zt_save(path); });
}

void Operation::exec_import()
{
    _run(FileCommand::Import, [this](const QString& path) { zt_import(DocSource::file(path)); });
}

void Operation::exec_export(std::optional<int> cell)
{
    _run(FileCommand::Export, [this, cell](const QString& path) { zt_export(path, cell); });
}

// Cancelled dialogs change nothing; an accepted one moves the dialogs' starting folder first.
void Operation::_run(FileCommand command, const std::function<void(const QString&)>& then)
{
    const QString path = _ask_file(file_dialog_spec(command, _args->usr_color, QDate::currentDate()));
    if (path.isEmpty())
        return;
    // The folder is stored before the command runs, so it stays even if the command then fails and
    // shows a warning.
    _args->usr_color = chosen_folder(path);
    then(path);
}

QString Operation::_default_ask_file(const FileDialogSpec& spec)
{
    // spec.save picks the save dialog; both dialogs have no parent widget and return an empty
    // string when cancelled.
    return spec.save ? QFileDialog::getSaveFileName(nullptr, spec.title, spec.start, spec.filter)
                     : QFileDialog::getOpenFileName(nullptr, spec.title, spec.start, spec.filter);
}

void Operation::_func_tr_()
{
    // show_import_export, show_open_and_save and update_text address these six strings by
    // position, so their order must not change.
    _file_descs = QStringList{tr_in("MainWindow", "File"),   tr_in("MainWindow", "View"),
                               tr_in("MainWindow", "Import"), tr_in("MainWindow", "Export"),
                               tr_in("MainWindow", "Open"),   tr_in("MainWindow", "Save")};
    // The outer order is the view index used by update_functn_text, and each inner order is the
    // button order 0-3.
    _functn_descs = {
        QStringList{tr_in("Wheel", "Add More Colors"), tr_in("MainWindow", "Create Colors"),
                    tr_in("Wheel", "Reset"), tr_in("Wheel", "Generate Palette")},
        QStringList{tr_in("Image", "Open Image"), tr_in("Image", "Save Image"),
                    tr_in("MainWindow", "Locate Colors"), tr_in("Wheel", "Generate Palette")},
        QStringList{tr_in("Image", "Save Image"), tr_in("Board", "Gradient - Fixed"),
                    tr_in("Board", "Gradient - Ref"), tr_in("Board", "Reset")},
        QStringList{tr_in("Depot", "Import Color Set"), tr_in("Depot", "Attach Color Set"),
                    tr_in("Depot", "Export Color Set"), tr_in("Depot", "Show Detail")},
    };
    _settings_descs = QStringList{
        tr_in("Operation", "Could not load settings. Settings file is broken. Old settings file has "
                           "been backed up as 'settings_bak.json'."),
        tr_in("Operation", "Could not load settings. Version does not match. Old settings file has "
                           "been backed up as 'settings_bak.json'."),
        tr_in("Operation", "Could not load settings. Version does not exist. Old settings file has "
                           "been backed up as 'settings_bak.json'.")};
    _error_title = tr_in("Operation", "Error");
    _ok_text = tr_in("Operation", "OK");
}

void Operation::update_text()
{
    _file_box->setTitle(_file_descs[0]);
    _view_box->setTitle(_file_descs[1]);
    _import_btn->setText(_file_descs[_open_and_save ? 4 : 2]);
    _export_btn->setText(_file_descs[_open_and_save ? 5 : 3]);
}

QString Operation::settings_failure_text(int code) const
{
    // Example: code 2 yields _settings_descs[1], the version mismatch text, while 0 or 4 yields an
    // empty string.
    return code >= 1 && code <= 3 ? _settings_descs[code - 1] : QString();
}

// ---- The document commands. ----

std::optional<PaletteRecord> Operation::zt_import(const DocSource& source, bool return_set)
{
    // The document settings are derived from Args once and passed to either reader.
    const DocumentSettings settings = document_settings(*_args);
    const SetReadResult result = source.direct ? read_set_document(source.document, settings)
                                               : read_set_file(source.path, settings);
    // A message aborts the import: Args stay unchanged and nothing is returned, even if a record
    // came back.
    if (result.message) {
        warning(document_message_text(*result.message));
        return std::nullopt;
    }
    // With return_set the record is only returned; a note is still shown after the record has been
    // applied.
    if (result.record && !return_set) {
        apply_imported_set(*_args, *result.record);
        emit ps_update(true);
    }
    if (result.note) // read, but not all as written: the user is told what differs
        warning(document_message_text(*result.note));
    return result.record;
}

Operation::Opened Operation::zt_open(const DocSource& source, const QString& folder)
{
    // folder is passed only to the in-memory reader; a file read gets none.
    const DepotReadResult result =
        source.direct ? read_depot_document(source.document, folder) : read_depot_file(source.path);
    // Message 14 reports discarded entries; the good ones are still used.
    if (result.message)
        warning(document_message_text(*result.message));
    // Example: message 14 shows the warning, then replaces the depot and returns InPart; any other
    // message shows it and returns No; no message returns Whole.
    if (result.message && result.message->number != 14)
        return Opened::No;
    // Emitted only if the depot held sets, and before they are overwritten, so listeners can still
    // read them.
    if (!_args->stab_ucells.empty())
        emit ps_depot_replacing(true);
    _args->stab_ucells = result.records;
    emit ps_opened(true);
    return result.message ? Opened::InPart : Opened::Whole;
}

std::optional<DocumentMessage> Operation::write_set(const QString& path, std::optional<int> cell,
                                                    SaveTarget target) const
{
    PaletteRecord record;
    // A given cell is checked against the depot size; a value outside it returns message 23
    // without writing a file.
    if (cell) {
        const std::vector<PaletteRecord>& records = _args->stab_ucells;
        if (*cell < 0 || size_t(*cell) >= records.size())
            return DocumentMessage{23, QStringLiteral("no color set at this place of the depot.")};
        record = records[size_t(*cell)];
    } else {
        record = current_record(*_args);
    }
    return write_set_file(path, record, document_settings(*_args), target);
}

bool Operation::zt_export(const QString& path, std::optional<int> cell, SaveTarget target)
{
    // An index outside the depot writes nothing and shows nothing, as before.
    if (cell && (*cell < 0 || size_t(*cell) >= _args->stab_ucells.size()))
        return false;
    const std::optional<DocumentMessage> message = write_set(path, cell, target);
    if (message)
        warning(document_message_text(*message));
    return !message;
}

bool Operation::zt_save(const QString& path, SaveTarget target)
{
    const std::optional<DocumentMessage> message =
        write_depot_file(path, _args->stab_ucells, document_settings(*_args), target);
    if (message)
        warning(document_message_text(*message));
    return !message;
}
