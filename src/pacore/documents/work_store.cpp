/*
 * Stores a kind's document as a .json file in the store folder and keeps numbered backups of
 * earlier versions. save_work_document writes through the writer to a .temp file. It drops the
 * save when the MD5 matches the current .json; otherwise rotate_work_backups shifts the history
 * folder's backups, the old .json is linked or copied to backup 000, and the .temp is renamed over
 * the .json. keep_replaced_work and keep_refused_document use the same helpers to set a document
 * aside before it is overwritten. The StoreFaultHook is called by name before disk changes so a
 * test can stop there.
 */
#include "pacore/documents/work_store.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

#include "pacore/save_file.h"

namespace {

void step(const StoreFaultHook& hook, const char* name)
{
    // An empty hook does nothing; a hook that throws ends the calling save at this step, with no
    // cleanup.
    if (hook)
        hook(name);
}

QString number_text(int n)
{
    // Zero-padded to at least three digits: 7 gives "007", 1234 stays "1234".
    return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

QString bak_suffix(int n)
{
    return QStringLiteral("_bak_") + number_text(n) + QStringLiteral(".json");
}

QByteArray file_md5(const QString& path, bool* ok)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Md5);
    *ok = file.open(QIODevice::ReadOnly) && hash.addData(&file);
    return hash.result();
}

// A second name for the old file costs no space and cannot be half-written; a copy serves where
// the file system has no hard links.
bool make_backup(const QString& source, const QString& target)
{
    // link fails when the target already exists, so any old target is removed first.
    QFile::remove(target);
    if (::link(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0)
        return true;
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    return file.error() == QFileDevice::NoError && !save_file(target, bytes);
}

// `path`, or the first of "path.1", "path.2", ... (before the extension) that does not exist.
QString unused_name(const QString& path)
{
    // isSymLink catches a dangling link, which exists() reports as missing because it follows the
    // link.
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return path;
    const QFileInfo info(path);
    for (int n = 1;; ++n) {
        // The number goes before ".json" whatever the original extension: "x.json" tries
        // "x.1.json", then "x.2.json", and so on.
        const QString candidate = info.dir().filePath(info.completeBaseName() + QLatin1Char('.') +
                                                      QString::number(n) + QStringLiteral(".json"));
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink())
            return candidate;
    }
}

} // namespace

QString work_backup_name(const QString& kind, const QDateTime& stamp, int n)
{
    // Kind "set" and n 2 give "set_", the yyyyMMdd_HHmmss stamp, then "_bak_002.json".
    return kind + QLatin1Char('_') + stamp.toString(QStringLiteral("yyyyMMdd_HHmmss")) +
           bak_suffix(n);
}

bool rename_replacing(const QString& source, const QString& target)
{
    // POSIX rename replaces a file atomically, so target never goes missing in between (deleting
    // it first would lose it whenever the rename then fails).
    return std::rename(QFile::encodeName(source).constData(),
                       QFile::encodeName(target).constData()) == 0;
}

bool same_md5(const QString& path_a, const QString& path_b)
{
    bool ok_a = false;
    bool ok_b = false;
    const QByteArray a = file_md5(path_a, &ok_a);
    const QByteArray b = file_md5(path_b, &ok_b);
    // Both reads must succeed; an unreadable file never matches, not even itself.
    return ok_a && ok_b && a == b;
}

void rotate_work_backups(const QString& folder, const QString& kind, int max_files,
                         const StoreFaultHook& hook)
{
    if (max_files <= 0)
        return;
    const QString prefix = kind + QLatin1Char('_');
    std::vector<std::pair<int, QString>> backups; // (number, name)
    const QStringList names =
        QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& name : names) {
        // Only regular files starting with kind plus "_" are candidates; the loop below keeps
        // those whose ending is a backup number below max_files, so higher numbers are never
        // touched.
        if (!name.startsWith(prefix) || !QFileInfo(QDir(folder).filePath(name)).isFile())
            continue;
        for (int n = 0; n < max_files; ++n) {
            if (name.endsWith(bak_suffix(n)) &&
                name.size() >= prefix.size() + bak_suffix(n).size()) {
                backups.emplace_back(n, name);
                break;
            }
        }
    }
    // Highest number first. stable_sort keeps the folder's name order among backups with the same
    // number.
    std::stable_sort(backups.begin(), backups.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [n, name] : backups) {
        const QString path = QDir(folder).filePath(name);
        step(hook, "rotate");
        // With max_files 3, backup 002 is deleted, then 001 becomes 002 and 000 becomes 001.
        if (n == max_files - 1) {
            QFile::remove(path);
            continue;
        }
        // Only the number changes; each backup keeps its stamp.
        const QString next = name.left(name.size() - bak_suffix(n).size()) + bak_suffix(n + 1);
        rename_replacing(path, QDir(folder).filePath(next));
    }
}

WorkSaveResult save_work_document(const QString& store, const QString& kind,
                                  const QString& history_folder, int max_files,
                                  const DocumentWriter& writer, const QDateTime& now,
                                  const StoreFaultHook& hook)
{
    WorkSaveResult result;
    const QDir store_dir(store);
    const QString history = store_dir.filePath(history_folder);
    const QString temp = store_dir.filePath(kind + QStringLiteral(".temp"));
    const QString json = store_dir.filePath(kind + QStringLiteral(".json"));
    // The result is not checked here; a history folder that cannot take a file surfaces when
    // make_backup fails.
    QDir().mkpath(history);

    step(hook, "write");
    // A .temp left by an interrupted run is removed, so a stale file is never mistaken for the new
    // document.
    QFile::remove(temp);
    std::optional<DocumentMessage> failed;
    try {
        failed = writer(temp);
    } catch (const std::exception& error) {
        // An exception from the writer becomes a failure message like a returned one.
        failed = DocumentMessage{23, QString::fromStdString(error.what())};
    }
    if (failed) {
        QFile::remove(temp); // a broken K.temp must never replace K.json
        result.message = failed;
        return result;
    }
    // A writer that reports success but leaves no file ends the save with nothing replaced and no
    // message.
    if (!QFileInfo(temp).isFile())
        return result;

    // With max_files 0, or no .json yet, the old file is replaced without any backup.
    if (max_files > 0 && QFileInfo(json).isFile()) {
        // An unchanged document stops here, before rotation, so the backups are not shifted for
        // nothing.
        if (same_md5(json, temp)) {
            QFile::remove(temp);
            return result;
        }
        // Rotating first frees number 000 for the old .json.
        rotate_work_backups(history, kind, max_files, hook);
        const QString backup = QDir(history).filePath(work_backup_name(kind, now, 0));
        step(hook, "backup");
        if (make_backup(json, backup)) {
            result.backup = backup;
        } else {
            // Never let the previous work vanish: it stays in the store folder beside the new one.
            result.backup_failed = true;
            // The fallback name sits in the store folder itself; unused_name adds ".1", ".2" and
            // so on if that stamped name is taken.
            const QString beside = unused_name(store_dir.filePath(work_backup_name(kind, now, 0)));
            if (make_backup(json, beside)) {
                result.backup = beside;
            } else if (rename_replacing(json, beside)) {
                result.backup = beside; // K.json is back from K.temp in the next step
            } else {
                // If the old file can be kept nowhere, the new one is discarded: replaced stays
                // false and backup_failed is true.
                QFile::remove(temp);
                return result;
            }
        }
    }
    step(hook, "replace");
    // If this rename fails, the .temp is removed and the store keeps whatever .json it had.
    result.replaced = rename_replacing(temp, json);
    if (!result.replaced)
        QFile::remove(temp);
    return result;
}

KeptWork keep_replaced_work(const QString& store, const QString& kind,
                            const QString& history_folder, int max_files,
                            const DocumentWriter& writer, const QDateTime& now, bool rotate)
{
    KeptWork kept;
    const QDir history(QDir(store).filePath(history_folder));
    // Unlike save_work_document, a history folder that cannot be made is reported here as a
    // message.
    if (!QDir().mkpath(history.path())) {
        kept.message = DocumentMessage{23, QStringLiteral("the folder %1 cannot be made.")
                                               .arg(QDir::toNativeSeparators(history.path()))};
        return kept;
    }
    // Written beside the backups first, so that a failed write leaves no half backup.
    const QString staging = history.filePath(kind + QStringLiteral(".kept.temp"));
    QFile::remove(staging);
    std::optional<DocumentMessage> failed;
    try {
        failed = writer(staging);
    } catch (const std::exception& error) {
        failed = DocumentMessage{23, QString::fromStdString(error.what())};
    }
    if (failed || !QFileInfo(staging).isFile()) {
        QFile::remove(staging);
        // A missing file with no writer failure still yields a message, with empty text.
        kept.message = failed ? failed : DocumentMessage{23, QString()};
        return kept;
    }
    if (!rotate) {
        // The name has "_kept" instead of a number, so rotation never matches it; a second keep in
        // the same second gets ".1" from unused_name.
        kept.path = unused_name(history.filePath(
            kind + QLatin1Char('_') + now.toString(QStringLiteral("yyyyMMdd_HHmmss")) +
            QStringLiteral("_kept.json")));
    } else {
        // Only this kind's backups numbered 000 are compared; if one holds the same bytes, it is
        // returned as reused.
        const QStringList newest = history.entryList(
            {kind + QStringLiteral("_*") + bak_suffix(0)}, QDir::Files | QDir::Hidden, QDir::Name);
        for (const QString& name : newest) {
            if (same_md5(staging, history.filePath(name))) {
                QFile::remove(staging);
                kept.path = history.filePath(name);
                kept.reused = true;
                return kept;
            }
        }
        // max(max_files, 1) makes rotation run even with a limit of 0; with a limit of 1 the
        // existing 000 is deleted instead of moved.
        rotate_work_backups(history.path(), kind, std::max(max_files, 1));
        kept.path = history.filePath(work_backup_name(kind, now, 0));
    }
    if (!rename_replacing(staging, kept.path)) {
        QFile::remove(staging);
        kept.message = DocumentMessage{23, QStringLiteral("%1 cannot be written.")
                                               .arg(QDir::toNativeSeparators(kept.path))};
        // The path is cleared so a failure never reports a backup that was not made.
        kept.path.clear();
    }
    return kept;
}

QString keep_refused_document(const QString& store, const QString& kind, const QDateTime& now)
{
    const QDir dir(store);
    const QString json = dir.filePath(kind + QStringLiteral(".json"));
    // With no .json in the store there is nothing to keep.
    if (!QFileInfo(json).isFile())
        return QString();
    const QString prefix = kind + QStringLiteral("_refused_");
    for (const QString& name :
         dir.entryList({prefix + QStringLiteral("*.json")}, QDir::Files | QDir::Hidden)) {
        // An earlier refused file with the same MD5 is returned rather than keeping a second one.
        if (same_md5(json, dir.filePath(name)))
            return dir.filePath(name);
    }
    const QString kept = unused_name(dir.filePath(
        prefix + now.toString(QStringLiteral("yyyyMMdd_HHmmss")) + QStringLiteral(".json")));
    return make_backup(json, kept) ? kept : QString();
}

void remove_temp_files(const QString& store)
{
    const QDir dir(store);
    for (const QString& name :
         dir.entryList({QStringLiteral("*.temp")}, QDir::Files | QDir::Hidden)) {
        // The isFile check leaves alone any matching entry that is not a regular file.
        if (QFileInfo(dir.filePath(name)).isFile())
            QFile::remove(dir.filePath(name));
    }
}

QStringList console_result_lines(const QString& report, int activated_idx)
{
    QStringList lines;
    for (const QString& line : report.split(QLatin1Char('\n'))) {
        // Lines of three characters or fewer, empty ones included, become a bare "+".
        if (line.size() <= 3)
            lines.append(QStringLiteral("+"));
        else if (line[2].isDigit() && line[2].digitValue() == activated_idx &&
                 line[2].unicode() < 128)
            lines.append(QStringLiteral("+ *") + line.mid(1));
        else
            lines.append(QStringLiteral("+ ") + line);
    }
    return lines;
}
