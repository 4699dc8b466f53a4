/*
 * Builds the title, start path and filter text for the file dialogs of the four document commands,
 * and gives the folder that the next dialog starts in. The save dialogs, Save and Export, suggest
 * a dated file name inside the folder. The open dialogs, Open and Import, start at the folder
 * itself. Each filter is a template with "{}" places, passed to fill_places together with the
 * translated descriptions in the same order as those places.
 */
#include "pacore/documents/doc_dialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include "pacore/fill_places.h"

namespace {

QString in_folder(const QString& folder, const QString& name)
{
    // An empty folder leaves the bare file name, so the dialog falls back to its own start folder.
    // Any other folder is joined to the name with Qt's separator.
    return folder.isEmpty() ? name : QDir(folder).filePath(name);
}

} // namespace

FileDialogSpec file_dialog_spec(FileCommand command, const QString& folder, const QDate& today)
{
    // The date uses underscores, so a suggested name reads like Pallisto_Depot_YYYY_MM_DD.ztc.
    const QString date = today.toString(QStringLiteral("yyyy_MM_dd"));
    const QString all = QCoreApplication::translate("Operation", "All Acceptable Files");
    const QString depot = QCoreApplication::translate("Operation", "Pallisto Depot File");
    const QString set = QCoreApplication::translate("Operation", "Pallisto Set File");
    const QString json = QCoreApplication::translate("Operation", "Pallisto Json File");
    const QStringList exchange = {QCoreApplication::translate("Operation", "Plain Text File"),
                                  QCoreApplication::translate("Operation", "Adobe Swatch File"),
                                  QCoreApplication::translate("Operation", "Adobe Exchange File"),
                                  QCoreApplication::translate("Operation", "GIMP Palette File"),
                                  QCoreApplication::translate("Operation", "Pencil Palette File")};
    // The five places match the five entries of `exchange`, in the order txt, aco, ase, gpl, xml.
    const QString exchange_filter =
        QStringLiteral("{} (*.txt);;{} (*.aco);;{} (*.ase);;{} (*.gpl);;{} (*.xml)");
    switch (command) {
    case FileCommand::Open:
        // Open dialogs get the folder alone as their start, with no suggested file.
        return {false, QCoreApplication::translate("Operation", "Open"), folder,
                fill_places(QStringLiteral("{} (*.ztc *.json);;{} (*.ztc);;{} (*.json)"),
                            {all, depot, json})};
    case FileCommand::Save:
        // Depot saves offer only .ztc and the exchange formats, never .json.
        return {true, QCoreApplication::translate("Operation", "Save"), in_folder(folder, QStringLiteral("Pallisto_Depot_%1.ztc").arg(date)),
                fill_places(QStringLiteral("{} (*.ztc);;") + exchange_filter, QStringList{depot} + exchange)};
    case FileCommand::Import:
        return {false, QCoreApplication::translate("Operation", "Import"), folder,
                fill_places(QStringLiteral("{} (*.zts *.json *.txt *.aco *.ase *.gpl *.xml);;"
                                           "{} (*.zts);;{} (*.json);;") + exchange_filter,
                            QStringList{all, set, json} + exchange)};
    case FileCommand::Export:
        return {true, QCoreApplication::translate("Operation", "Export"), in_folder(folder, QStringLiteral("Pallisto_Set_%1.zts").arg(date)),
                fill_places(QStringLiteral("{} (*.zts);;") + exchange_filter, QStringList{set} + exchange)};
    }
    // Reached only for a value outside the enum, which gets a default open dialog with empty
    // texts.
    return {};
}

QString chosen_folder(const QString& chosen)
{
    // QFileInfo resolves a relative choice against the current directory before taking its folder.
    return QFileInfo(chosen).absolutePath();
}
