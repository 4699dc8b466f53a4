#pragma once

// Set-up shared by the widget tests: the shared state makes its store folders under the user's
// Documents, so every test points HOME at a throw-away folder and keeps QStandardPaths in test
// mode; nothing a test does reaches the user's own folders.

#include <QByteArray>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

#include "app_context.h"

namespace test_env {

// HOME becomes `dir`; the XDG variables that could lead elsewhere are cleared.
inline void point_home_at(const QString& dir)
{
    qputenv("HOME", dir.toLocal8Bit());
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DOCUMENTS_DIR", "XDG_PICTURES_DIR"})
        qunsetenv(name);
    QStandardPaths::setTestModeEnabled(true);
}

// For initTestCase(): one throw-away home for the whole test executable, and the program's
// compiled-in pictures registered. Returns the home's path.
inline QString use_throwaway_home()
{
    static QTemporaryDir home;
    if (!home.isValid())
        qFatal("cannot create a temporary home folder");
    point_home_at(home.path());
    init_app_resources();
    return home.path();
}

} // namespace test_env
