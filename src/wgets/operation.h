#pragma once

#include <array>
#include <functional>
#include <optional>

#include <QString>
#include <QStringList>
#include <QWidget>

#include "pacore/documents/doc_dialog.h"
#include "pacore/documents/doc_source.h"
#include "pacore/documents/export.h"

class QGroupBox;
class QPushButton;
class Args;

// The Operation dock's widget: the two file buttons (Import/Export of a set, or Open/Save of the
// depot while the depot view is shown), the four view buttons whose clicks the main window routes
// to the view shown, and the document commands with their messages.
class Operation : public QWidget
{
    Q_OBJECT

public:
    // Asks for a file name as `spec` says; empty when cancelled. The default shows the platform's
    // file dialog without parent; tests put their own answer in.
    using FileAsker = std::function<QString(const FileDialogSpec&)>;

    Operation(Args* args, QWidget* parent = nullptr);

    void set_file_asker(FileAsker asker) { _ask_file = std::move(asker); }

    // Ask for a file and run the matching document command. exec_export writes the current set,
    // or the depot cell `cell` when given.
    void exec_open();
    void exec_save();
    void exec_import();
    void exec_export(std::optional<int> cell = std::nullopt);

    // The document commands; each shows its message in the warning box on failure. zt_import
    // replaces the current set (then emits ps_update) or, with `return_set`, returns the set
    // read and leaves the shared state alone. zt_open replaces the depot's sets (then emits
    // ps_opened); `folder` stands for "$curr_path$" in a parsed document.
    std::optional<PaletteRecord> zt_import(const DocSource& source, bool return_set = false);
    enum class Opened
    {
        No,     // refused: the depot is unchanged
        Whole,  // every set was read
        InPart, // some sets were discarded (message 14), the good ones are in the depot
    };
    Opened zt_open(const DocSource& source, const QString& folder = QString());
    bool zt_export(const QString& path, std::optional<int> cell = std::nullopt,
                   SaveTarget target = SaveTarget::UserPath);
    // Writes as zt_export does but shows nothing: the message on failure, no value on success.
    std::optional<DocumentMessage> write_set(const QString& path,
                                             std::optional<int> cell = std::nullopt,
                                             SaveTarget target = SaveTarget::UserPath) const;
    bool zt_save(const QString& path, SaveTarget target = SaveTarget::UserPath);

    void show_import_export();
    void show_open_and_save();
    // True while the file buttons read Open and Save.
    bool shows_open_and_save() const { return _open_and_save; }
    // The view buttons' labels for view 0 wheel, 1 image, 2 board, 3 depot.
    void update_functn_text(int view_idx);

    // A modal box titled "Error" with a warning icon and one "OK" button.
    void warning(const QString& text);
    // The message for a settings file that failed to load (1 broken, 2 wrong version, 3 no
    // version); empty for any other code.
    QString settings_failure_text(int code) const;

    void _func_tr_();
    void update_text();

signals:
    void ps_update(bool value);
    void ps_opened(bool value);
    // A depot document was read and is about to replace the depot's sets, which are still there.
    void ps_depot_replacing(bool value);
    void ps_functn(int button);

private:
    void _run(FileCommand command, const std::function<void(const QString&)>& then);
    static QString _default_ask_file(const FileDialogSpec& spec);

    Args* _args;
    FileAsker _ask_file;
    bool _open_and_save = false;
    int _view_idx = 0;

    QGroupBox* _file_box = nullptr;
    QGroupBox* _view_box = nullptr;
    QPushButton* _import_btn = nullptr;
    QPushButton* _export_btn = nullptr;
    std::array<QPushButton*, 4> _functn{};

    // Translated texts.
    QStringList _file_descs;                 // "File", "View", "Import", "Export", "Open", "Save"
    std::array<QStringList, 4> _functn_descs; // per view, the four button labels
    QString _ok_text;
    QString _error_title;
    QStringList _settings_descs; // the three settings-file messages
};
