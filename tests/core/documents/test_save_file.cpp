#include "pacore/save_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "pacore/image/save_image.h"
#include "support/file_size_limit.h"
#include "support/test_files.h"

namespace {



QStringList entries(const QTemporaryDir& dir)
{
    return QDir(dir.path())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                   QDir::Name);
}

} // namespace

// A full disk, here a file-size limit: small documents used to stay in Qt's buffer, look written,
// and replace the old file with a cut one when the final flush failed.
TEST(SaveFile, FullDiskKeepsTheOldFileByteForByte)
{
    struct Case
    {
        const char* name;
        int size;
    };
    const Case cases[] = {{"smaller than Qt's buffer", 2000}, {"larger than Qt's buffer", 70000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath("depot.json");
        const QByteArray old_bytes(300, 'o');
        write_file(path, old_bytes);
        std::optional<QString> failure;
        {
            const FileSizeLimit limit(1000);
            failure = save_file(path, QByteArray(c.size, 'n'));
        }
        ASSERT_TRUE(failure.has_value());
        EXPECT_FALSE(failure->isEmpty());
        EXPECT_EQ(bytes_or_missing(path), old_bytes);
        EXPECT_EQ(entries(dir), QStringList{"depot.json"}); // no temporary file left behind

        // A new name that cannot be written is not left behind as an empty file either.
        const QString fresh = dir.filePath("fresh.zts");
        {
            const FileSizeLimit limit(1000);
            EXPECT_TRUE(save_file(fresh, QByteArray(c.size, 'n'), SaveTarget::PlainFileOnly));
        }
        EXPECT_FALSE(QFileInfo::exists(fresh));
    }
}

// Pictures (the board's and the image view's Save Image) take the same way: a full disk leaves
// the old picture as it was; a good save writes a picture that reads back.
TEST(SaveFile, ImagesGoThroughTheSameSave)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("board.png");
    const QByteArray old_bytes(300, 'o');
    write_file(path, old_bytes);
    QImage image(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            image.setPixel(x, y, qRgb(x * 4, y * 4, (x * y) % 256)); // hard to compress
    {
        const FileSizeLimit limit(1000);
        EXPECT_TRUE(save_image_file(path, image));
    }
    EXPECT_EQ(bytes_or_missing(path), old_bytes);
    EXPECT_EQ(entries(dir), QStringList{"board.png"});

    EXPECT_FALSE(save_image_file(path, image));
    EXPECT_EQ(QImage(path).convertToFormat(QImage::Format_RGB32), image);
    EXPECT_TRUE(save_image_file(dir.filePath("board.unknown"), image)); // no such format
    EXPECT_TRUE(save_image_file(dir.filePath("empty.png"), QImage()));
}

TEST(SaveFile, WritesNewAndExistingFiles)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.zts");
    for (const SaveTarget target : {SaveTarget::UserPath, SaveTarget::PlainFileOnly}) {
        EXPECT_FALSE(save_file(path, "first", target));
        EXPECT_EQ(bytes_or_missing(path), "first");
        EXPECT_FALSE(save_file(path, "second", target));
        EXPECT_EQ(bytes_or_missing(path), "second");
        QFile::remove(path);
    }
    EXPECT_TRUE(save_file(dir.filePath("missing/a.zts"), "x"));
}

// A long document handed over in pieces of uneven size, many larger than Qt's buffer: the file
// holds every piece in order.
TEST(SaveStream, PiecesMakeTheFileInOrder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("depot.ztc");
    write_file(path, QByteArray(300, 'o'));
    QByteArray expected;
    {
        SaveStream save(path);
        for (int i = 0; i < 150; ++i) {
            const QByteArray piece(65536 + i, char('a' + i % 26));
            save.write(piece.constData(), piece.size());
            expected += piece;
        }
        EXPECT_FALSE(save.commit());
    }
    EXPECT_EQ(bytes_or_missing(path), expected);
    EXPECT_EQ(entries(dir), QStringList{"depot.ztc"});
}

// Nothing replaces the old file unless the save is committed in full: neither a save given up
// half-way (the maker failed) nor one whose disk filled after the first megabytes, whose later
// pieces are dropped.
TEST(SaveStream, UnfinishedOrFailedSavesKeepTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("depot.ztc");
    const QByteArray old_bytes(300, 'o');
    write_file(path, old_bytes);
    const QByteArray piece(1 << 20, 'n');
    {
        SaveStream save(path);
        save.write(piece.constData(), piece.size());
    } // given up
    EXPECT_EQ(bytes_or_missing(path), old_bytes);
    EXPECT_EQ(entries(dir), QStringList{"depot.ztc"});
    {
        // The limit falls inside a piece: the system writes part of it first, and the user is
        // still told why the rest could not be written.
        const FileSizeLimit limit((5 << 20) + 1000);
        SaveStream save(path);
        for (int i = 0; i < 8; ++i)
            save.write(piece.constData(), piece.size());
        const std::optional<QString> failure = save.commit();
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(*failure, QString::fromLocal8Bit(std::strerror(EFBIG)));
    }
    EXPECT_EQ(bytes_or_missing(path), old_bytes);
    EXPECT_EQ(entries(dir), QStringList{"depot.ztc"});

    // A new name claimed for a plain file is not left behind when the save is given up.
    const QString fresh = dir.filePath("fresh.ztc");
    {
        SaveStream save(fresh, SaveTarget::PlainFileOnly);
        save.write(piece.constData(), piece.size());
    }
    EXPECT_FALSE(QFileInfo::exists(fresh));
}

// Paths from other programs must never write through a link planted by another account, nor
// onto anything but a regular file.
TEST(SaveFile, PlainFileOnlyRefusesLinksAndSpecialFiles)
{
    QTemporaryDir dir;
    const QString victim = dir.filePath("victim");
    write_file(victim, "precious");
    const QString link = dir.filePath("x.zts");
    ASSERT_TRUE(QFile::link(victim, link));
    const QString dangling = dir.filePath("dangling.zts");
    ASSERT_TRUE(QFile::link(dir.filePath("created_through_link"), dangling));
    const QString folder = dir.filePath("folder.zts");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString fifo = dir.filePath("fifo.zts");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    for (const QString& path : {link, dangling, folder, fifo}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_TRUE(save_file(path, "attack", SaveTarget::PlainFileOnly));
    }
    EXPECT_EQ(bytes_or_missing(victim), "precious");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("created_through_link")));

    // A path the user chose may be a link to the file they mean.
    EXPECT_FALSE(save_file(link, "mine", SaveTarget::UserPath));
    EXPECT_EQ(bytes_or_missing(victim), "mine");
}
