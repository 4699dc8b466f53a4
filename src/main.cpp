#include <clocale>
#include <cstdio>
#include <future>
#include <system_error>

#include <QApplication>
#include <QImage>
#include <QLocale>
#include <QStringList>
#include <QTimer>

#include "app_context.h"
#include "cmdline.h"
#include "main_window.h"
#include "wgets/splash.h"

namespace {

// The arguments after the program name, decoded as the system locale says.
QStringList arguments(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    return args;
}

void print(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}

// Starts decoding the splash picture on another thread; where no thread can be started, the
// future holds nothing and the splash decodes its picture itself.
std::future<QImage> decode_in_background(const QByteArray& png)
{
    try {
        return std::async(std::launch::async, ZTSplash::decode_picture, png);
    } catch (const std::system_error&) {
        return std::future<QImage>();
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The locale decides how argument bytes are decoded; the application object is not there yet.
    std::setlocale(LC_ALL, "");
    const CommandLine command_line = parse_command_line(arguments(argc, argv));
    switch (command_line.action) {
    case CommandAction::Help:
        print(stdout, help_text());
        return 0;
    case CommandAction::Version:
        print(stdout, version_text());
        return 0;
    case CommandAction::SyntaxError:
        print(stderr, command_line.error + QLatin1Char('\n'));
        return 1;
    case CommandAction::Start:
        break;
    }
    const SysArgv sys_argv = command_line.sys_argv;

    // These must be set before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    // Every view is drawn by the raster engine. On X11, Qt would otherwise load and probe the
    // OpenGL libraries when the first window is made, which alone took longer than building the
    // whole main window; a user's own setting of this variable still wins.
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    // The splash picture is decoded on a second core while the application object is built.
    const QString resource_dir = AppContext::app_resource_dir();
    init_app_resources();
    const QString splash_language =
        ZTSplash::choose_language(sys_argv.lang, QLocale::system().name(), resource_dir);
    std::future<QImage> splash_picture =
        decode_in_background(ZTSplash::picture_file(splash_language));

    static char fallback_name[] = "pallisto";
    static char* fallback_argv[] = {fallback_name, nullptr};
    AppContext context(argc > 0 && argv[0] ? argv : fallback_argv, resource_dir);

    auto* splash =
        new ZTSplash(splash_language, splash_picture.valid() ? splash_picture.get() : QImage());
    splash->show();
    QApplication::processEvents();

    Pallisto window(context.resource_dir(), sys_argv);
    window.show();
    splash->finish(&window);
    splash->deleteLater();
    // Service requests wait for the main loop: inside the splash's or a warning box's own loop an
    // exit would close the window before the program could end.
    QTimer::singleShot(0, &window, &Pallisto::serve_requests);

    const int status = context.app().exec();
    return status != 0 ? status : window.exit_status();
}
