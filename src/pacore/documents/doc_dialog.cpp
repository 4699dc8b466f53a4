#include "pacore/documents/doc_dialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include "pacore/views/window_rules.h"

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("Operation", text);
}

QString in_folder(const QString& folder, const QString& name)
{
    return folder.isEmpty() ? name : QDir(folder).filePath(name);
}

} // namespace

FileDialogSpec file_dialog_spec(FileCommand command, const QString& folder, const QDate& today)
{
    const QString date = today.toString(QStringLiteral("yyyy_MM_dd"));
    const QString all = tr("All Acceptable Files");
    const QString depot = tr("Pallisto Depot File");
    const QString set = tr("Pallisto Set File");
    const QString json = tr("Pallisto Json File");
    const QStringList exchange = {tr("Plain Text File"), tr("Adobe Swatch File"),
                                  tr("Adobe Exchange File"), tr("GIMP Palette File"),
                                  tr("Pencil Palette File")};
    const QString exchange_filter =
        QStringLiteral("{} (*.txt);;{} (*.aco);;{} (*.ase);;{} (*.gpl);;{} (*.xml)");
    using window_rules::fill_places;
    switch (command) {
    case FileCommand::Open:
        return {false, tr("Open"), folder,
                fill_places(QStringLiteral("{} (*.ztc *.json);;{} (*.ztc);;{} (*.json)"),
                            {all, depot, json})};
    case FileCommand::Save:
        return {true, tr("Save"), in_folder(folder, QStringLiteral("Pallisto_Depot_%1.ztc").arg(date)),
                fill_places(QStringLiteral("{} (*.ztc);;") + exchange_filter, QStringList{depot} + exchange)};
    case FileCommand::Import:
        return {false, tr("Import"), folder,
                fill_places(QStringLiteral("{} (*.zts *.json *.txt *.aco *.ase *.gpl *.xml);;"
                                           "{} (*.zts);;{} (*.json);;") + exchange_filter,
                            QStringList{all, set, json} + exchange)};
    case FileCommand::Export:
        return {true, tr("Export"), in_folder(folder, QStringLiteral("Pallisto_Set_%1.zts").arg(date)),
                fill_places(QStringLiteral("{} (*.zts);;") + exchange_filter, QStringList{set} + exchange)};
    }
    return {};
}

QString chosen_folder(const QString& chosen)
{
    return QFileInfo(chosen).absolutePath();
}
