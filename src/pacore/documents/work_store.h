#pragma once

#include <functional>
#include <optional>

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "pacore/documents/export.h"

// Keeping the work between runs: set.json and depot.json in the store folder, written through a
// .temp file and compared by MD5, with rotating backups in History/Sets and History/Depots.
//
// At every moment of a save K.json is either the old or the new complete file: the document is
// written to K.temp first, the backup is made as a second name (or a copy) of the old K.json, and
// K.temp then replaces K.json in one atomic rename.

// Writes the document to the path given (K.temp); a message when writing failed.
using DocumentWriter = std::function<std::optional<DocumentMessage>(const QString& path)>;

// Called with the step's name before every change on disk ("write", "rotate", "backup",
// "replace"); tests throw from it to stop a save where a crash would.
using StoreFaultHook = std::function<void(const char* step)>;

struct WorkSaveResult
{
    std::optional<DocumentMessage> message; // the writer's failure; nothing was replaced then
    bool replaced = false;                  // K.json now holds the new document
    QString backup;                         // the previous K.json's new path, empty when none
    // The history folder could not take the backup (not a folder, read-only, full): the previous
    // K.json was then kept in the store folder itself under `backup`, or, when even that failed,
    // K.json was not replaced.
    bool backup_failed = false;
};

// "K_{stamp}_bak_{n}.json" with n written with at least three digits.
QString work_backup_name(const QString& kind, const QDateTime& stamp, int n);

// Renames source to target, replacing a file at target in one step; false when it failed, and
// then both stay as they were.
bool rename_replacing(const QString& source, const QString& target);

// True when both files can be read and their MD5 digests are equal.
bool same_md5(const QString& path_a, const QString& path_b);

// Shifts the backups of `kind` in `folder` by one number: number M - 1 is deleted, n becomes
// n + 1 for n < M - 1 and numbers M and above are left alone. Highest numbers first, so no rename
// ever lands on a backup that is still to be moved. Errors are skipped.
void rotate_work_backups(const QString& folder, const QString& kind, int max_files,
                         const StoreFaultHook& hook = {});

// Saves one kind ("set" or "depot") into `store`, its backups in `store`/`history_folder`:
// K.temp through `writer`; when K.json exists, differs by MD5 and max_files > 0 the backups are
// rotated and the old K.json becomes backup 000 stamped `now`; then K.temp replaces K.json.
// An unchanged document leaves K.json and the backups untouched. A failed write removes K.temp
// and leaves everything else as it was.
WorkSaveResult save_work_document(const QString& store, const QString& kind,
                                  const QString& history_folder, int max_files,
                                  const DocumentWriter& writer, const QDateTime& now,
                                  const StoreFaultHook& hook = {});

// Where a document that the program is about to replace was kept, or why it was not.
struct KeptWork
{
    QString path;                           // the backup, empty when none was made
    std::optional<DocumentMessage> message; // the writer's failure
    bool reused = false;                    // an identical newest backup already held it
};

// Keeps the document that is about to be replaced inside the program (the depot before a depot
// document is opened or dropped, or before "clean up" empties it) as the newest backup of `kind`
// in `store`/`history_folder`, so that one click cannot lose it: written through `writer`, the
// backups rotated as at exit (at least one is kept even when max_files is 0) and the document
// made backup 000 stamped `now`; a document equal to backup 000 is not kept twice. With `rotate`
// false (a temporary start, whose store another program may be saving into) the backup takes a
// name of its own, "K_{stamp}_kept.json", that no rotation touches.
KeptWork keep_replaced_work(const QString& store, const QString& kind,
                            const QString& history_folder, int max_files,
                            const DocumentWriter& writer, const QDateTime& now, bool rotate = true);

// Keeps K.json of `store` aside as "K_refused_{stamp}.json" before anything can overwrite it, for
// a document the program could not read (a newer version, a broken file). A second name when
// the file system allows it, else a copy; an identical refused file already kept is reused.
// Returns the kept file's path, or an empty text when nothing could be kept.
QString keep_refused_document(const QString& store, const QString& kind, const QDateTime& now);

// Deletes every regular file of `store` whose name ends in ".temp".
void remove_temp_files(const QString& store);

// The console result: each line of `report` marked "+ *" (the activated color's row, its third
// character being the index's digit, first character dropped), "+ " (other lines longer than
// three characters) or "+" alone.
QStringList console_result_lines(const QString& report, int activated_idx);
