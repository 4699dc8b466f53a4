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

std::optional<QString> save_file(const QString& path, const QByteArray& bytes, SaveTarget target)
{
    const QByteArray native = QFile::encodeName(path);
    bool created = false;
    if (target == SaveTarget::PlainFileOnly) {
        if (std::optional<QString> refused = claim_plain_target(native, created))
            return refused;
    }
    const auto fail = [&](const QString& text) -> std::optional<QString> {
        if (created)
            ::unlink(native.constData());
        return text.isEmpty() ? QStringLiteral("Unknown error") : text;
    };

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    // Every byte must reach the disk before the rename: the write, the flush of Qt's buffer and
    // the system's fsync each report a full disk in some cases where the others do not.
    if (file.write(bytes) != bytes.size() || !file.flush() ||
        file.error() != QFileDevice::NoError) {
        const QString text = file.errorString();
        file.cancelWriting();
        return fail(text);
    }
    if (::fsync(file.handle()) != 0) {
        const QString text = system_error(errno);
        file.cancelWriting();
        return fail(text);
    }
    if (!file.commit())
        return fail(file.errorString());
    return std::nullopt;
}
