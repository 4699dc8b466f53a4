/*
 * Tests for keeping a work document and its history. save_work_document hands a path to a
 * DocumentWriter callback, which is never the live document, since a failing writer leaves
 * set.json unchanged. The result then replaces the document, and the previous content becomes the
 * newest numbered backup in a history folder, where older backups move up one index and those past
 * the limit are dropped. keep_refused_document and keep_replaced_work set copies aside outside
 * that exit path. A fixed clock makes the names predictable, and a fault hook lets a test stop the
 * save between its steps.
 */
#include "pacore/documents/work_store.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Every call gets this one moment, so the stamp in each expected backup name is this time written
// as digits in the form yyyyMMdd_hhmmss.
const QDateTime now(QDate(2026, 3, 4), QTime(5, 6, 7));



// The bytes are captured by value, so the returned writer still holds them after the argument is
// gone; it writes to whatever path the save chooses and reports no message.
DocumentWriter writing(const QByteArray& bytes)
{
    return [bytes](const QString& path) -> std::optional<DocumentMessage> {
        write_file(path, bytes);
        return std::nullopt;
    };
}

// Each test gets a fresh temporary store; the document is set.json at its root and the backups
// live two folders down.
class WorkStore : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString store() const { return dir.path(); }
    QString history() const { return dir.filePath("History/Sets"); }
    QString json() const { return dir.filePath("set.json"); }

    // name -> bytes of every file in the history folder
    std::map<QString, QByteArray> backups() const
    {
        // A history folder that does not exist gives an empty listing, so the map is empty rather
        // than an error.
        std::map<QString, QByteArray> files;
        for (const QString& name : QDir(history()).entryList(QDir::Files))
            files[name] = bytes_or_missing(QDir(history()).filePath(name));
        return files;
    }
    // Only the store root is searched, and only for regular files ending in .temp.
    bool temp_left() const { return !QDir(store()).entryList({"*.temp"}, QDir::Files).isEmpty(); }
    WorkSaveResult save(int max_files, const DocumentWriter& writer,
                        const StoreFaultHook& hook = {})
    {
        // The history folder is passed relative to the store, and an empty hook means no step is
        // interrupted.
        return save_work_document(store(), "set", "History/Sets", max_files, writer, now, hook);
    }
};

TEST_F(WorkStore, FirstSaveThenUnchangedSaveWritesNoBackup)
{
    // With no earlier set.json there is nothing to back up, yet the save still counts as a
    // replacement.
    WorkSaveResult first = save(3, writing("one"));
    EXPECT_TRUE(first.replaced);
    EXPECT_EQ(bytes_or_missing(json()), "one");
    EXPECT_TRUE(backups().empty());

    // Equal bytes leave the file untouched: the modification time is the same and no backup
    // appears.
    const QDateTime modified = QFileInfo(json()).lastModified();
    WorkSaveResult again = save(3, writing("one"));
    EXPECT_FALSE(again.replaced);
    EXPECT_TRUE(again.backup.isEmpty());
    EXPECT_EQ(QFileInfo(json()).lastModified(), modified);
    EXPECT_TRUE(backups().empty());
    EXPECT_FALSE(temp_left());
}

// With limit 3, indexes 000 to 002 are kept. Old becomes 000 under the current stamp, b0 and b1
// shift to 001 and 002 keeping their own stamps, and b2, which would become 003, is dropped. Index
// 005, another base name and non-matching files are left alone.
TEST_F(WorkStore, ChangedSaveRotatesBackupsWithTheirOwnStamps)
{
    write_file(json(), "old");
    write_file(history() + "/set_20250101_000000_bak_000.json", "b0");
    write_file(history() + "/set_20240101_000000_bak_001.json", "b1");
    write_file(history() + "/set_20230101_000000_bak_002.json", "b2");
    write_file(history() + "/set_20220101_000000_bak_005.json", "left from a larger limit");
    write_file(history() + "/depot_20250101_000000_bak_000.json", "other kind");
    write_file(history() + "/notes.txt", "not a backup");

    WorkSaveResult result = save(3, writing("new"));
    EXPECT_TRUE(result.replaced);
    EXPECT_EQ(bytes_or_missing(json()), "new");
    const std::map<QString, QByteArray> expected{
        {"set_20260304_050607_bak_000.json", "old"},
        {"set_20250101_000000_bak_001.json", "b0"},
        {"set_20240101_000000_bak_002.json", "b1"},
        {"set_20220101_000000_bak_005.json", "left from a larger limit"},
        {"depot_20250101_000000_bak_000.json", "other kind"},
        {"notes.txt", "not a backup"},
    };
    EXPECT_EQ(backups(), expected);
    EXPECT_FALSE(temp_left());
}

// All stamps are equal here, so names differ only by index; every backup still ends one index
// higher with its content intact.
TEST_F(WorkStore, BackupsWithTheSameStampAreNotOverwritten)
{
    write_file(json(), "old");
    write_file(history() + "/set_20260304_050607_bak_000.json", "b0");
    write_file(history() + "/set_20260304_050607_bak_001.json", "b1");
    save(5, writing("new"));
    const std::map<QString, QByteArray> expected{
        {"set_20260304_050607_bak_000.json", "old"},
        {"set_20260304_050607_bak_001.json", "b0"},
        {"set_20260304_050607_bak_002.json", "b1"},
    };
    EXPECT_EQ(backups(), expected);
}

// The first pass uses limit 0: it writes "zero", makes no backup and leaves b0 as it was. The
// second pass uses limit 1: "zero" becomes 000, and b0, which would move to 001, is dropped.
TEST_F(WorkStore, WithoutBackupsTheNewDocumentReplacesTheOld)
{
    write_file(json(), "old");
    for (int limit : {0, 1}) {
        write_file(history() + "/set_20250101_000000_bak_000.json", "b0");
        const QByteArray bytes = limit == 0 ? "zero" : "one";
        save(limit, writing(bytes));
        EXPECT_EQ(bytes_or_missing(json()), bytes);
        // limit 0 makes no backup and keeps the old ones; limit 1 keeps only the newest
        const auto files = backups();
        if (limit == 0)
            EXPECT_EQ(files,
                      (std::map<QString, QByteArray>{{"set_20250101_000000_bak_000.json", "b0"}}));
        else
            EXPECT_EQ(files, (std::map<QString, QByteArray>{
                                 {"set_20260304_050607_bak_000.json", "zero"}}));
    }
}

// The half writer reports a message, and the throwing writer is caught inside the save. Both cases
// are expected to yield number 23, keep the old document and backups, and leave no temporary file.
TEST_F(WorkStore, FailingWriterLeavesOldFilesAndNoTemp)
{
    write_file(json(), "old complete document");
    write_file(history() + "/set_20250101_000000_bak_000.json", "b0");
    const auto before = backups();
    const DocumentWriter half = [](const QString& path) -> std::optional<DocumentMessage> {
        write_file(path, "new compl"); // the disk fills up part-way
        return DocumentMessage{23, "No space left on device"};
    };
    const DocumentWriter throwing = [](const QString& path) -> std::optional<DocumentMessage> {
        write_file(path, "{");
        throw std::runtime_error("write failed");
    };
    for (const DocumentWriter& writer : {half, throwing}) {
        WorkSaveResult result = save(3, writer);
        ASSERT_TRUE(result.message.has_value());
        EXPECT_EQ(result.message->number, 23);
        EXPECT_FALSE(result.replaced);
        EXPECT_EQ(bytes_or_missing(json()), "old complete document");
        EXPECT_EQ(backups(), before);
        EXPECT_FALSE(temp_left());
    }
}

// Stops the save before each of its steps in turn, as a crash would, and checks that set.json is
// always a whole document and no backup content was lost.
TEST_F(WorkStore, CrashAtAnyStepKeepsAWholeDocumentAndEveryBackup)
{
    // Each round rebuilds a fresh store and lets the hook throw at a later call. The loop ends at
    // the first round where the hook never reached stop_at, meaning the save ran to the end.
    for (int stop_at = 0;; ++stop_at) {
        QTemporaryDir root;
        const QString store = root.path();
        const QString hist = store + "/History/Sets";
        write_file(store + "/set.json", "old");
        write_file(hist + "/set_20250101_000000_bak_000.json", "b0");
        write_file(hist + "/set_20240101_000000_bak_001.json", "b1");
        write_file(hist + "/set_20230101_000000_bak_002.json", "b2");
        write_file(hist + "/set_20220101_000000_bak_003.json", "b3");
        int calls = 0;
        bool stopped = false;
        try {
            save_work_document(store, "set", "History/Sets", 4, writing("new"), now,
                               [&](const char*) {
                                   // The post-increment compares against the number of earlier
                                   // calls, so stop_at 0 interrupts the save before its first
                                   // step.
                                   if (calls++ == stop_at)
                                       throw std::runtime_error("crash");
                               });
        } catch (const std::runtime_error&) {
            stopped = true;
        }
        const QByteArray current = bytes_or_missing(store + "/set.json");
        // Whatever step was interrupted, the document is one of the two whole versions, never a
        // mix or missing.
        EXPECT_TRUE(current == "old" || current == "new")
            << stop_at << ": " << current.toStdString();
        std::multiset<QByteArray> contents;
        for (const QString& name : QDir(hist).entryList(QDir::Files))
            contents.insert(bytes_or_missing(hist + "/" + name));
        // Backups b0 to b2 must each exist exactly once even in the middle of rotation, when a
        // duplicate or a loss would show up.
        for (const char* kept : {"b0", "b1", "b2"})
            EXPECT_EQ(contents.count(kept), 1u) << stop_at << " " << kept;
        // Once the new document is in place, the old one must already be kept as a backup.
        if (current == "new") {
            EXPECT_EQ(contents.count("old"), 1u) << stop_at;
        }
        // A save that ran to the end drops b3, since limit 4 keeps indexes 000 to 003 and b3 would
        // move to 004. Requiring stop_at above 3 confirms the hook saw at least four steps.
        if (!stopped) {
            EXPECT_EQ(current, "new");
            EXPECT_EQ(contents.count("b3"), 0u);
            ASSERT_GT(stop_at, 3);
            break;
        }
        // This bounds the loop in case the hook is never skipped.
        ASSERT_LT(stop_at, 20);
    }
}

// The history folder cannot take the backup: the previous work must not vanish with it.
TEST_F(WorkStore, UnusableHistoryKeepsThePreviousWorkInTheStore)
{
    write_file(json(), "old");
    // A file named History blocks creation of History/Sets, so the backup falls back to the store
    // root under its usual name.
    write_file(dir.filePath("History"), "a plain file where the folder belongs");
    WorkSaveResult result = save(3, writing("new"));
    EXPECT_TRUE(result.backup_failed);
    EXPECT_TRUE(result.replaced);
    EXPECT_EQ(bytes_or_missing(json()), "new");
    EXPECT_EQ(result.backup, dir.filePath("set_20260304_050607_bak_000.json"));
    EXPECT_EQ(bytes_or_missing(result.backup), "old");
    EXPECT_FALSE(temp_left());

    // A second failed backup in the same second does not overwrite the first one kept.
    WorkSaveResult again = save(3, writing("newer"));
    // The same stamp a second time must yield a different name, and that backup holds the previous
    // document "new".
    EXPECT_TRUE(again.backup_failed);
    EXPECT_NE(again.backup, result.backup);
    EXPECT_EQ(bytes_or_missing(again.backup), "new");
    EXPECT_EQ(bytes_or_missing(result.backup), "old");
}

// A document the program refused at start is kept aside before an exit can overwrite it.
TEST_F(WorkStore, RefusedDocumentIsKeptAsideOnce)
{
    // With no depot.json there is nothing to keep, and the empty path says so.
    EXPECT_TRUE(keep_refused_document(store(), "depot", now).isEmpty()); // nothing to keep
    write_file(dir.filePath("depot.json"), "{\"version\": \"v9\"}");
    const QString kept = keep_refused_document(store(), "depot", now);
    EXPECT_EQ(kept, dir.filePath("depot_refused_20260304_050607.json"));
    EXPECT_EQ(bytes_or_missing(kept), "{\"version\": \"v9\"}");
    // Identical content a minute later returns the existing copy instead of writing one under a
    // new stamp.
    EXPECT_EQ(keep_refused_document(store(), "depot", now.addSecs(60)), kept); // same bytes

    // A limit of 0 makes no backup, so the copy set aside beforehand is the only one left of the
    // refused document.
    save_work_document(store(), "depot", "History/Depots", 0, writing("empty depot"), now);
    EXPECT_EQ(bytes_or_missing(dir.filePath("depot.json")), "empty depot");
    EXPECT_EQ(bytes_or_missing(kept), "{\"version\": \"v9\"}");
}

// A depot replaced inside the program becomes the newest backup, rotating the older ones as an
// exit does; the same depot twice is kept once; a write that fails leaves nothing behind.
TEST_F(WorkStore, ReplacedWorkBecomesTheNewestBackup)
{
    const QString depots = dir.filePath("History/Depots");
    const auto keep = [&](const QByteArray& bytes, int max_files, const QDateTime& at) {
        return keep_replaced_work(store(), "depot", "History/Depots", max_files, writing(bytes), at);
    };
    // The replaced work is written by the writer straight into the history folder as index 000.
    const KeptWork first = keep("first", 2, now);
    EXPECT_EQ(first.path, QDir(depots).filePath("depot_20260304_050607_bak_000.json"));
    EXPECT_EQ(bytes_or_missing(first.path), "first");
    EXPECT_FALSE(first.message);

    const KeptWork same = keep("first", 2, now.addSecs(5));
    EXPECT_TRUE(same.reused);
    EXPECT_EQ(same.path, first.path);

    // "first" moves to 001 and keeps its original stamp while "second" takes 000.
    const KeptWork second = keep("second", 2, now.addSecs(10));
    EXPECT_EQ(bytes_or_missing(second.path), "second");
    EXPECT_EQ(bytes_or_missing(QDir(depots).filePath("depot_20260304_050607_bak_001.json")), "first");
    // With limit 2, "first" would become 002 and is dropped. The name sort lists the 050617 backup
    // at 001 before the 050627 one at 000.
    keep("third", 2, now.addSecs(20)); // with two kept, "first" goes
    EXPECT_EQ(QDir(depots).entryList(QDir::Files),
              (QStringList{"depot_20260304_050617_bak_001.json", "depot_20260304_050627_bak_000.json"}));

    // Even with no backups wanted at exit, the depot replaced in one click is kept once.
    const KeptWork zero = keep("fourth", 0, now.addSecs(30));
    // Limit 0 still keeps this work, and the folder holds two files afterwards.
    EXPECT_EQ(bytes_or_missing(zero.path), "fourth");
    EXPECT_EQ(QDir(depots).entryList(QDir::Files).size(), 2);

    const KeptWork failed = keep_replaced_work(
        store(), "depot", "History/Depots", 2,
        [](const QString& path) -> std::optional<DocumentMessage> {
            write_file(path, "half");
            return DocumentMessage{23, "disk full"};
        },
        now.addSecs(40));
    // A failing writer yields an empty path and its own detail text, with no partial file and no
    // rotation.
    EXPECT_TRUE(failed.path.isEmpty());
    ASSERT_TRUE(failed.message);
    EXPECT_EQ(failed.message->detail, QStringLiteral("disk full"));
    EXPECT_EQ(QDir(depots).entryList(QDir::Files).size(), 2); // no half file, nothing rotated
    EXPECT_EQ(bytes_or_missing(zero.path), "fourth");

    // A temporary start keeps it under a name of its own, beside the rotated backups.
    const KeptWork own = keep_replaced_work(store(), "depot", "History/Depots", 2, writing("temp"),
                                            now, false);
    // Passing false gives a _kept name that does not take part in rotation.
    EXPECT_EQ(own.path, QDir(depots).filePath("depot_20260304_050607_kept.json"));
    const KeptWork own_again = keep_replaced_work(store(), "depot", "History/Depots", 2,
                                                  writing("temp 2"), now, false);
    // A second kept copy with the same stamp gets its own path and leaves the first untouched.
    EXPECT_NE(own_again.path, own.path);
    EXPECT_EQ(bytes_or_missing(own.path), "temp");
}

TEST(WorkStoreNames, BackupNamesAndRenaming)
{
    // The index is padded to three digits, and wider numbers such as 1234 are written in full.
    EXPECT_EQ(work_backup_name("depot", now, 7), "depot_20260304_050607_bak_007.json");
    EXPECT_EQ(work_backup_name("set", now, 1234), "set_20260304_050607_bak_1234.json");
    EXPECT_EQ(work_backup_name("set", now, 0).right(13), "_bak_000.json");

    QTemporaryDir dir;
    write_file(dir.filePath("a"), "A");
    write_file(dir.filePath("b"), "B");
    EXPECT_TRUE(rename_replacing(dir.filePath("a"), dir.filePath("b")));
    EXPECT_EQ(bytes_or_missing(dir.filePath("b")), "A");
    EXPECT_FALSE(QFile::exists(dir.filePath("a")));
    // A missing source reports failure and leaves the target as it was.
    EXPECT_FALSE(rename_replacing(dir.filePath("missing"), dir.filePath("b")));
    EXPECT_EQ(bytes_or_missing(dir.filePath("b")), "A");

    write_file(dir.filePath("x.temp"), "x");
    write_file(dir.filePath("x.json"), "x");
    QDir().mkpath(dir.filePath("folder.temp"));
    // Only regular files ending in .temp are removed; folders with that suffix and other files
    // stay.
    remove_temp_files(dir.path());
    EXPECT_FALSE(QFile::exists(dir.filePath("x.temp")));
    EXPECT_TRUE(QFile::exists(dir.filePath("x.json")));
    EXPECT_TRUE(QFileInfo(dir.filePath("folder.temp")).isDir());
}

TEST(ConsoleResult, MarksTheActivatedRowAndShortLines)
{
    // The report ends with a newline, so six lines plus the empty tail give the seven expected
    // entries.
    const QString report = "# Name: Console Results 1\n"
                           "  2     10\n"
                           "  0     20\n"
                           "  03A0B0C 112233\n"
                           "abc\n"
                           "\n";
    // Each line gets a "+ " prefix. A marked row has its first character replaced by "*", while
    // lines like "abc" and empty ones become a bare "+".
    const QStringList expected = {"+ # Name: Console Results 1",
                                  "+   2     10",
                                  "+ * 0     20",
                                  "+ * 03A0B0C 112233",
                                  "+",
                                  "+",
                                  "+"};
    EXPECT_EQ(console_result_lines(report, 0), expected);
    // Activating 2 marks the row whose first field is 2 and leaves the row with 0 unmarked.
    EXPECT_EQ(console_result_lines(report, 2)[1], "+ * 2     10");
    EXPECT_EQ(console_result_lines(report, 2)[2], "+   0     20");
}

} // namespace
