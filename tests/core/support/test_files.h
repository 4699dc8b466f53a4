#pragma once

#include <QByteArray>
#include <QFile>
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
