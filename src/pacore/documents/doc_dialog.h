#pragma once

#include <QDate>
#include <QString>

// What the file dialogs of the four document commands ask: their titles, the file or folder they
// start at and their filters, all translated in the context "Operation".
enum class FileCommand
{
    Open,   // a depot document
    Save,   // the depot as a document or exchange file
    Import, // a set document or exchange file
    Export, // one set as a document or exchange file
};

struct FileDialogSpec
{
    bool save = false; // a save dialog (else an open dialog)
    QString title;
    QString start;     // the folder, or for save dialogs the suggested file in that folder
    // ";;"-separated "Description (*.ext *.ext2)" entries: Qt takes the patterns between the
    // parentheses apart at spaces only.
    QString filter;
};

// The dialog of `command`, starting in `folder`; save dialogs suggest
// Pallisto_Depot_YYYY_MM_DD.ztc or Pallisto_Set_YYYY_MM_DD.zts for `today`.
FileDialogSpec file_dialog_spec(FileCommand command, const QString& folder, const QDate& today);

// The folder that the next dialog starts in after `chosen` was accepted: its absolute folder.
QString chosen_folder(const QString& chosen);
