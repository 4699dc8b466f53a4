#include "app_context.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <utility>

AppContext::AppContext(char** argv, QString resource_dir)
    : _app(std::make_unique<QApplication>(_argc, argv)), _resource_dir(std::move(resource_dir))
{
    QApplication::setApplicationName(QStringLiteral("Pallisto"));
    // The desktop entry's name: Wayland compositors find the window's icon and menu entry by it.
    QApplication::setDesktopFileName(QStringLiteral("org.example.pallisto.Pallisto"));
    init_app_resources();
}

QString AppContext::app_resource_dir()
{
    // What QCoreApplication::applicationDirPath() reads on Linux, available before that object.
    const QString exe_dir = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    return find_resource_dir(qEnvironmentVariable("PALLISTO_RESOURCE_DIR"), exe_dir);
}

AppContext::~AppContext() = default;

QString AppContext::find_resource_dir(const QString& env_dir, const QString& exe_dir)
{
    const QString dir =
        env_dir.isEmpty() ? exe_dir + QStringLiteral("/../share/pallisto") : env_dir;
    return QDir::cleanPath(QDir(dir).absolutePath());
}

// Q_INIT_RESOURCE must be used outside any namespace.
static void init_pallisto_images()
{
    Q_INIT_RESOURCE(pallisto_images);
}

void init_app_resources()
{
    static bool done = false;
    if (!done) {
        init_pallisto_images();
        done = true;
    }
}
