#pragma once

#include <cstdlib>
#include <string>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

// A throw-away home folder and resource folder for tests of the shared state: HOME points into a
// temporary folder (so Documents/Pallisto and Pictures are created there) and the XDG variables
// that could point at the real user's folders are cleared.
class ArgsEnv
{
public:
    ArgsEnv()
    {
        QStandardPaths::setTestModeEnabled(true);
        _old_home = qgetenv("HOME");
        qputenv("HOME", home().toUtf8());
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DOCUMENTS_DIR", "XDG_PICTURES_DIR"})
            qunsetenv(name);
        QDir().mkpath(resources());
        QDir().mkpath(home());
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    }
    ~ArgsEnv()
    {
        qputenv("HOME", _old_home);
        QLocale::setDefault(QLocale::c());
    }

    QString root() const { return _root.path(); }
    QString home() const { return _root.filePath("home"); }
    QString resources() const { return _root.filePath("res"); }
    QString store() const { return home() + "/Documents/Pallisto"; }
    QString store_file() const { return store() + "/settings.json"; }

    static void write(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
    static QByteArray read(const QString& path)
    {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

private:
    QTemporaryDir _root;
    QByteArray _old_home;
};
