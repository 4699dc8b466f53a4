#pragma once

#include <memory>

#include <QString>

class QApplication;

// Owns the application object and knows the resource folder, the folder of the data folders
// langs, fonts, styles and samples (and of the store in portable mode).
class AppContext
{
public:
    // Qt is shown only the program name (argv[0]): every other word belongs to Pallisto's own
    // command line, so that Qt never acts on words such as "-reverse" or "-style" in it.
    // `resource_dir` as app_resource_dir() gives it.
    AppContext(char** argv, QString resource_dir);
    ~AppContext();

    QApplication& app() { return *_app; }
    const QString& resource_dir() const { return _resource_dir; }

    // The resource folder of this run, from PALLISTO_RESOURCE_DIR and the executable's folder; it
    // needs no application object.
    static QString app_resource_dir();
    // The resource folder: env_dir when not empty, else share/pallisto beside the folder of the
    // executable (<prefix>/bin -> <prefix>/share/pallisto). Always an absolute, clean path.
    static QString find_resource_dir(const QString& env_dir, const QString& exe_dir);

private:
    int _argc = 1; // QApplication keeps a reference to it
    std::unique_ptr<QApplication> _app;
    QString _resource_dir;
};

// Registers the pictures compiled into the program (":/images/images/..."); the application
// library is static, so its resources need this before first use. Safe to call more than once.
void init_app_resources();
