#pragma once

#include <QMainWindow>
#include <QString>

#include "cmdline.h"

// The main window. For now it holds the start options and shows the title; the views, docks and
// menus come with the shared state.
class Pallisto : public QMainWindow
{
    Q_OBJECT

public:
    Pallisto(const QString& resource_dir, const SysArgv& sys_argv, QWidget* parent = nullptr);

    const SysArgv& sys_argv() const { return _sys_argv; }

private:
    void _update_title();

    QString _resource_dir;
    SysArgv _sys_argv;
};
