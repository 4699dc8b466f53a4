// The start-up widgets: the splash screen's language and picture, its indifference to the mouse,
// the resource pictures and the main window's title.

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include "app_context.h"
#include "main_window.h"
#include "support/gui_test.h"
#include "support/test_env.h"
#include "wgets/splash.h"

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void splash_language_data();
    void splash_language();
    void splash_picture_data();
    void splash_picture();
    void splash_picture_decoder_refuses_damage();
    void splash_ignores_mouse();
    void resource_pictures_data();
    void resource_pictures();
    void main_window_title();
};

void TestStartup::initTestCase()
{
    // Qt Test calls initTestCase once before every other slot, so each test below builds its
    // widgets with the home that `use_throwaway_home` sets up.
    test_env::use_throwaway_home();
}

void TestStartup::splash_language_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("locale");
    // An empty value makes the test write no file, so the folder has no settings.json at all.
    QTest::addColumn<QByteArray>("settings"); // settings.json of the resource folder, "" for none
    QTest::addColumn<QString>("expected");

    auto row = [](const char* name, const char* lang, const char* locale, const char* settings,
                  const char* expected) {
        // Each row carries a name, an explicit language, a system locale, the raw settings.json
        // bytes and the language the splash must pick; the expected result is always "zh" or "en".
        QTest::newRow(name) << QString::fromUtf8(lang) << QString::fromUtf8(locale)
                            << QByteArray(settings) << QString::fromUtf8(expected);
    };
    // A given language decides alone.
    row("ja", "ja", "en_US", "", "zh");
    // The explicit language is matched without regard to case: "KO_KR" picks zh just as "ja" does,
    // while "pt_BR" falls back to en even on a Japanese locale.
    row("KO_KR", "KO_KR", "en_US", "", "zh");
    // An explicit "en" wins over both a Chinese locale and a settings file asking for zh.
    row("en on a Chinese system", "en", "zh_CN", R"({"lang": "zh"})", "en");
    row("pt_BR", "pt_BR", "ja_JP", "", "en");
    // Then the system locale, then the resource folder's settings.json.
    row("Korean locale", "", "ko_KR", "", "zh");
    row("English locale", "", "en_GB", "", "en");
    // The "C" locale does not decide, so the settings file does.
    row("C locale, settings zh", "", "C", R"({"lang": "zh"})", "zh");
    // An en_US locale does not decide either, so settings.json is read; its language is matched
    // without regard to case, and other keys are ignored.
    row("settings JA_jp", "", "en_US", R"({"portable": true, "lang": "JA_jp"})", "zh");
    row("settings en", "", "en_US", R"({"lang": "en"})", "en");
    // Settings that cannot be used (unclosed JSON, a number, an array or an invalid UTF-8 byte)
    // all fall back to en.
    row("settings broken", "", "en_US", R"({"lang": "zh")", "en");
    row("settings lang not text", "", "en_US", R"({"lang": 7})", "en");
    row("settings not an object", "", "en_US", R"(["zh"])", "en");
    row("settings bad UTF-8", "", "en_US", "{\"lang\": \"zh\xff\"}", "en");
}

void TestStartup::splash_language()
{
    QFETCH(QString, lang);
    QFETCH(QString, locale);
    QFETCH(QByteArray, settings);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Only rows with settings get a file; the temporary folder is otherwise empty.
    if (!settings.isEmpty()) {
        QFile file(dir.filePath(QStringLiteral("settings.json")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(settings);
    }
    // choose_language is static, so the rule is checked without building a splash.
    QCOMPARE(ZTSplash::choose_language(lang, locale, dir.path()), expected);
}

void TestStartup::splash_picture_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("picture");
    QTest::newRow("zh") << QStringLiteral("zh") << QStringLiteral(":/images/images/design_zh.png");
    QTest::newRow("en") << QStringLiteral("en") << QStringLiteral(":/images/images/design_en.png");
}

void TestStartup::splash_picture()
{
    QFETCH(QString, lang);
    QFETCH(QString, picture);
    SysArgv sys_argv;
    sys_argv.lang = lang;
    QTemporaryDir dir;
    // The splash is given an empty temporary folder, so the language comes from `sys_argv.lang`
    // alone.
    ZTSplash splash(dir.path(), sys_argv);
    const QPixmap shown = splash.pixmap();
    QCOMPARE(shown.devicePixelRatio(), 2.0);
    // QPixmap::size is in device pixels; at ratio 2.0 this is a 780 × 500 logical picture.
    QCOMPARE(shown.size(), QSize(1560, 1000));
    QImage expected(picture);
    QVERIFY(!expected.isNull());
    // The ratio is set on the expected image so both sides carry the same ratio as the shown
    // pixmap.
    expected.setDevicePixelRatio(2.0);
    // Both sides are converted to one format so the pixel comparison does not depend on how each
    // image was stored.
    QCOMPARE(shown.toImage().convertToFormat(QImage::Format_ARGB32),
             expected.convertToFormat(QImage::Format_ARGB32));
}

// The start decodes the picture itself; what it cannot read is read again by Qt's own reader.
void TestStartup::splash_picture_decoder_refuses_damage()
{
    const QByteArray png = ZTSplash::picture_file(QStringLiteral("en"));
    QVERIFY(!png.isEmpty());
    // Empty bytes, text and a PNG cut to half its length must each decode to a null image.
    QVERIFY(ZTSplash::decode_picture(QByteArray()).isNull());
    QVERIFY(ZTSplash::decode_picture(QByteArray("not a picture")).isNull());
    QVERIFY(ZTSplash::decode_picture(png.left(png.size() / 2)).isNull());
    // A null image handed to the constructor still yields the full 1560 × 1000 picture.
    ZTSplash splash(QStringLiteral("en"), QImage());
    QCOMPARE(splash.pixmap().size(), QSize(1560, 1000));
}

void TestStartup::splash_ignores_mouse()
{
    QTemporaryDir dir;
    ZTSplash splash(dir.path(), SysArgv());
    splash.show();
    // Events sent before the window is exposed could be lost, so the test waits first.
    QVERIFY(QTest::qWaitForWindowExposed(&splash));
    QTest::mouseClick(&splash, Qt::LeftButton);
    QTest::mouseDClick(&splash, Qt::LeftButton);
    QTest::mouseMove(&splash, QPoint(10, 10));
    // Flushes any events the clicks and the move queued before checking that the splash is still
    // shown.
    QCoreApplication::processEvents();
    QVERIFY(splash.isVisible());
}

void TestStartup::resource_pictures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::newRow("design_en") << "design_en.png" << QSize(1560, 1000);
    QTest::newRow("design_zh") << "design_zh.png" << QSize(1560, 1000);
    QTest::newRow("icon") << "icon_128.png" << QSize(128, 128);
    QTest::newRow("file_set") << "file_set_128.png" << QSize(128, 128);
    QTest::newRow("file_depot") << "file_depot_128.png" << QSize(128, 128);
    // Not square: the number in the file name is the width only, 256 × 640.
    QTest::newRow("info") << "info_256.png" << QSize(256, 640);
    QTest::newRow("icon_trans") << "icon_trans_1024.png" << QSize(1024, 1024);
}

void TestStartup::resource_pictures()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    // Pictures are read from the Qt resource system under this prefix, not from disk.
    const QImage image(QStringLiteral(":/images/images/") + name);
    // On failure the file name is printed, so a missing resource is named.
    QVERIFY2(!image.isNull(), qPrintable(name));
    QCOMPARE(image.size(), size);
}

void TestStartup::main_window_title()
{
    SysArgv sys_argv;
    // The port set in the arguments must appear in the window title.
    sys_argv.port = 5000;
    QTemporaryDir dir;
    Pallisto window(dir.path(), sys_argv);
    QCOMPARE(window.windowTitle(), QStringLiteral("Pallisto v2.8.27-pre (Port: 5000)"));
    // The window must have an icon set at construction.
    QVERIFY(!window.windowIcon().isNull());
}

PALLISTO_GUI_TEST("tst_startup", TestStartup)
#include "tst_startup.moc"
