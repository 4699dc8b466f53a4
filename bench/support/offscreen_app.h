#pragma once

#include <QApplication>
#include <QStandardPaths>

// The one application object of a widget benchmark: offscreen, with Qt's test paths, so that the
// user's folders stay untouched.
inline QApplication& offscreen_app()
{
    static int argc = 1;
    static char name[] = "pallisto_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* instance = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QStandardPaths::setTestModeEnabled(true);
        return new QApplication(argc, argv);
    }();
    return *instance;
}
