#include "pacore/save_file.h"

#include <cerrno>
#include <cstring>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString system_error(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString refused_text()
{
    return QCoreApplication::translate("Operation",
                                       "Refused to write over a link or a special file.");
}

// Makes sure `path` is a new name or a regular file of this user before the save starts. A new
// name is taken at once (created empty, never through a link), so no link can be planted there
// between this check and the rename; `created` tells the caller to remove it if the save fails.
std::optional<QString> claim_plain_target(const QByteArray& path, bool& created)
{
    created = false;
    struct stat info
    {
    };
    if (::lstat(path.constData(), &info) == 0) {
        if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid())
            return refused_text();
        return std::nullopt;
    }
    if (errno != ENOENT)
        return system_error(errno);
    const int fd =
        ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno == EEXIST || errno == ELOOP ? refused_text() : system_error(errno);
    ::close(fd);
    created = true;
    return std::nullopt;
}

} // namespace

struct SaveStream::Private
{
    explicit Private(const QString& path) : native(QFile::encodeName(path)), file(path) {}

    // Ends a failed save: the temporary file goes, and so does a name this save claimed.
    void fail(const QString& text)
    {
        if (!failure)
            failure = text.isEmpty() ? QStringLiteral("Unknown error") : text;
        if (file.isOpen())
            file.cancelWriting();
        if (created) {
            ::unlink(native.constData());
            created = false;
        }
    }

    const QByteArray native;
    QSaveFile file;
    bool created = false;
    bool committed = false;
    std::optional<QString> failure;
};

SaveStream::SaveStream(const QString& path, SaveTarget target) : _d(std::make_unique<Private>(path))
{
    if (target == SaveTarget::PlainFileOnly) {
        if (std::optional<QString> refused = claim_plain_target(_d->native, _d->created)) {
            _d->failure = refused;
            return;
        }
    }
    if (!_d->file.open(QIODevice::WriteOnly))
        _d->fail(_d->file.errorString());
}

SaveStream::~SaveStream()
{
    if (!_d->committed)
        _d->fail(QString());
}

void SaveStream::write(const char* data, qint64 size)
{
    if (_d->failure || size <= 0)
        return;
    // The write, the flush of Qt's buffer and (in commit) the system's fsync each report a full
    // disk in some cases where the others do not. A write cut short by a full disk says nothing;
    // writing the rest then fails with the system's reason.
    while (size > 0) {
        const qint64 written = _d->file.write(data, size);
        if (written <= 0 || _d->file.error() != QFileDevice::NoError) {
            _d->fail(_d->file.errorString());
            return;
        }
        data += written;
        size -= written;
    }
}

std::optional<QString> SaveStream::commit()
{
    if (_d->failure) {
        _d->fail(QString());
        return _d->failure;
    }
    // Every byte must reach the disk before the rename.
    if (!_d->file.flush() || _d->file.error() != QFileDevice::NoError) {
        _d->fail(_d->file.errorString());
        return _d->failure;
    }
    if (::fsync(_d->file.handle()) != 0) {
        _d->fail(system_error(errno));
        return _d->failure;
    }
    if (!_d->file.commit()) {
        _d->fail(_d->file.errorString());
        return _d->failure;
    }
    _d->committed = true;
    return std::nullopt;
}

std::optional<QString> save_file(const QString& path, const QByteArray& bytes, SaveTarget target)
{
    SaveStream save(path, target);
    save.write(bytes.constData(), bytes.size());
    return save.commit();
}
