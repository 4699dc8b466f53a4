#pragma once

#include <memory>
#include <optional>

#include <QByteArray>
#include <QString>

// The one way the program writes a file. The bytes go to a temporary file beside the target that
// replaces it only after every byte was written, flushed to the disk and checked; whatever fails,
// the previous file stays byte for byte. (Qt 5's QSaveFile alone renames even when its last
// buffered bytes could not be written, which turns a full disk into an empty file.)

// What a save may replace.
enum class SaveTarget
{
    // A regular file or a new name; through a symbolic link the file it names is replaced. For
    // paths the user chose.
    UserPath,
    // Only a new name or a regular file owned by this user: a symbolic link, a device, a folder
    // or another account's file is refused. For paths that come from other programs.
    PlainFileOnly
};

// Writes `bytes` to `path`. No value on success; otherwise the failure text (the system's, such
// as "No space left on device").
std::optional<QString> save_file(const QString& path, const QByteArray& bytes,
                                 SaveTarget target = SaveTarget::UserPath);

// The same save with the bytes handed over in pieces as they are made, so that a long document's
// text is never held whole. The target is replaced only by commit(); a save destroyed without it
// leaves the previous file as it was.
class SaveStream
{
public:
    explicit SaveStream(const QString& path, SaveTarget target = SaveTarget::UserPath);
    ~SaveStream();
    SaveStream(const SaveStream&) = delete;
    SaveStream& operator=(const SaveStream&) = delete;

    // Appends `size` bytes. After a failure the rest are dropped; commit() reports it.
    void write(const char* data, qint64 size);
    // Flushes every byte to the disk and replaces the target. No value on success; otherwise the
    // failure text, and the previous file stays.
    std::optional<QString> commit();

private:
    struct Private;
    std::unique_ptr<Private> _d;
};
