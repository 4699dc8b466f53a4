#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <gtest/gtest.h>

// The bytes of a file; a file that cannot be read fails the test and gives no bytes.
inline QByteArray read_file(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// The bytes of a file of the tests' data folder, named relative to it ("web/skies.css").
inline QByteArray fixture(const char* name)
{
    return read_file(QStringLiteral(PALLISTO_TEST_DATA "/") + QString::fromUtf8(name));
}

// The bytes of a file, or "<missing>" when there is none: what a write left behind.
inline QByteArray bytes_or_missing(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Writes a file of the test's own, making its folder first.
inline void write_file(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}
