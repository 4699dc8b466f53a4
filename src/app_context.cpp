#include "app_context.h"

#include <QApplication>
#include <QDir>

AppContext::AppContext(char** argv) : _app(std::make_unique<QApplication>(_argc, argv))
{
    QApplication::setApplicationName(QStringLiteral("Pallisto"));
    init_app_resources();
    _resource_dir = find_resource_dir(qEnvironmentVariable("PALLISTO_RESOURCE_DIR"),
                                      QApplication::applicationDirPath());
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
