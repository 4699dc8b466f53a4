#include "main_window.h"

#include <QIcon>

#include "app_info.h"

Pallisto::Pallisto(const QString& resource_dir, const SysArgv& sys_argv, QWidget* parent)
    : QMainWindow(parent), _resource_dir(resource_dir), _sys_argv(sys_argv)
{
    setWindowIcon(QIcon(QStringLiteral(":/images/images/icon_128.png")));
    _update_title();
}

// The title follows the display language and names the service port when there is one.
void Pallisto::_update_title()
{
    setWindowTitle(app_info::window_title(_sys_argv.lang, _sys_argv.port));
}
