/*
 * Checks the icon module: every named template renders to a well-formed SVG whose only colors are
 * the two given theme colors. get_icon writes the rendered text as "<name>.svg" into a folder, and
 * writes it again when the colors change. The fallback icon comes back when the template or a
 * usable folder is missing. The read helper gives a file's text, or an empty string if it cannot
 * be opened.
 */
#include "pacore/views/icon.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace {

QString read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST(Icon, EveryTemplateIsWellFormedSvgInTheFrame)
{
    // Pinning the count at 19 means adding or removing a template also requires updating this
    // check and the small list below.
    ASSERT_EQ(icon::names().size(), 19);
    const QStringList small = {"up",    "down",    "left",     "right",
                               "reset", "zoom_in", "zoom_out", "info"};
    for (const QString& name : icon::names()) {
        SCOPED_TRACE(name.toStdString());
        const QString text = *icon::svg_text(name, "A1B2C3", "D4E5F6");
        const QStringList lines = text.split('\n');
        ASSERT_GE(lines.size(), 4);
        EXPECT_EQ(lines[0], R"(<?xml version="1.0" encoding="UTF-8" standalone="no"?>)");
        // The eight small icons draw on a 24-unit viewBox and the rest on 100 units; both print at
        // 100 mm.
        const QString size = small.contains(name) ? "24" : "100";
        EXPECT_TRUE(lines[1].startsWith(
            QString(R"(<svg width="100mm" height="100mm" viewBox="0 0 %1 %1" version="1.1")")
                .arg(size)));
        EXPECT_TRUE(text.endsWith("</svg>\n"));
        EXPECT_FALSE(text.contains('{')) << "placeholder left";
        // Only the first color must appear; the check lets a template leave the second unused.
        EXPECT_TRUE(text.contains("#A1B2C3"));
        // Every color the artwork uses is one of the two theme colors.
        const QRegularExpression hex("#([0-9A-Fa-f]{6})");
        for (auto it = hex.globalMatch(text); it.hasNext();) {
            const QString used = it.next().captured(1);
            EXPECT_TRUE(used == "A1B2C3" || used == "D4E5F6") << used.toStdString();
        }
        // Reading to the end proves only that the XML is well formed, not that it is valid SVG.
        QXmlStreamReader xml(text);
        while (!xml.atEnd())
            xml.readNext();
        EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    }
    // A name close to a real one ("wheel") still yields no template.
    EXPECT_FALSE(icon::svg_text("wheels", "000000", "FFFFFF"));
}

TEST(Icon, WrittenIntoTheFolderAndRewrittenOnThemeChange)
{
    QTemporaryDir dir;
    const QIcon first = icon::get_icon("wheel", "111111", "222222", dir.path(), QIcon());
    const QString path = QDir(dir.path()).filePath("wheel.svg");
    EXPECT_EQ(read(path), *icon::svg_text("wheel", "111111", "222222"));
    EXPECT_FALSE(first.isNull());

    // A second call with other colors overwrites the existing file rather than keeping it.
    icon::get_icon("wheel", "333333", "444444", dir.path(), QIcon());
    EXPECT_TRUE(read(path).contains("#333333"));
    EXPECT_FALSE(read(path).contains("#111111"));
}

TEST(Icon, FallbackWithoutFolderOrTemplate)
{
    QTemporaryDir dir;
    // The application icon in the program; a null icon stands for it here.
    const QIcon fallback;
    EXPECT_TRUE(icon::get_icon("nothing", "111111", "222222", dir.path(), fallback).isNull());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    // The three unusable folders are an empty path, a folder that does not exist and a path that
    // is a plain file.
    for (const QString& folder : {QString(), dir.filePath("missing"), dir.filePath("file")}) {
        QFile(dir.filePath("file")).open(QIODevice::WriteOnly);
        EXPECT_TRUE(icon::get_icon("wheel", "111111", "222222", folder, fallback).isNull());
    }
    // The missing folder is not created on demand.
    EXPECT_FALSE(QFile::exists(dir.filePath("missing/wheel.svg")));
}

} // namespace
