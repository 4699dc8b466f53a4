// Start-up time, measured two ways against a bare QMainWindow of the same size in the same run.
//
// As a user sees it (BM_ExecToMapped_*): the real `pallisto` program and a bare-window program are
// started in turn on a private X server, and the time runs from the fork to the moment the server
// maps the program's main window. This includes loading the libraries, the splash screen and the
// store.
//
// The window's construction alone (BM_StartToShown_*): each iteration forks a child of this
// benchmark (libraries already loaded) that creates the application object, builds the window,
// shows it on the offscreen platform and waits until it is exposed; the child reports that moment
// through a pipe. The tear-down that follows is no part of starting.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QWindow>

#include "app_context.h"
#include "cmdline.h"
#include "main_window.h"
#include "support/virtual_display.h"

namespace {

// An empty resource folder for the windows.
QString resources_folder;
// In a child, where it writes the moment its window was shown.
int shown_pipe = -1;

// Shows the window and processes events until the platform reports it exposed (5 s at most).
bool show_and_wait(QWidget& window)
{
    window.show();
    QElapsedTimer timer;
    timer.start();
    while (!(window.windowHandle() && window.windowHandle()->isExposed())) {
        if (timer.elapsed() > 5000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    const std::int64_t shown = steady_now_ns();
    return write(shown_pipe, &shown, sizeof shown) == sizeof shown;
}

// Runs `show_window` in a child process with its own application object; the nanoseconds from
// the fork to the window shown, or -1 on failure.
std::int64_t run_child(const std::function<bool()>& show_window)
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    const std::int64_t start = steady_now_ns();
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        shown_pipe = fds[1];
        static char name[] = "pallisto";
        static char* argv[] = {name, nullptr};
        int argc = 1;
        QApplication app(argc, argv);
        _exit(show_window() ? 0 : 1);
    }
    close(fds[1]);
    std::int64_t shown = -1;
    const bool reported = child > 0 && read(fds[0], &shown, sizeof shown) == sizeof shown;
    close(fds[0]);
    int status = 0;
    if (child > 0)
        waitpid(child, &status, 0);
    const bool ok = reported && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return ok ? shown - start : -1;
}

void time_children(benchmark::State& state, const std::function<bool()>& show_window)
{
    for (auto _ : state) {
        const std::int64_t ns = run_child(show_window);
        if (ns < 0)
            state.SkipWithError("the child process failed");
        state.SetIterationTime(double(ns) / 1e9);
    }
}

bool show_bare_window()
{
    QMainWindow window;
    window.resize(900, 640);
    return show_and_wait(window);
}

bool show_pallisto()
{
    init_app_resources();
    SysArgv argv;
    argv.temporary = true;
    Pallisto window(resources_folder, argv);
    return show_and_wait(window);
}

void BM_StartToShown_BareWindow(benchmark::State& state)
{
    time_children(state, show_bare_window);
}
BENCHMARK(BM_StartToShown_BareWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

void BM_StartToShown_Pallisto(benchmark::State& state)
{
    time_children(state, show_pallisto);
}
BENCHMARK(BM_StartToShown_Pallisto)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// The bare window and Pallisto in turn within each iteration, so that a busy machine weighs on
// both alike; each callable gives one start's nanoseconds, or -1 when it failed. The counter
// "ratio_to_bare" is Pallisto's time over the bare window's, "extra_ms" the difference per start.
void time_pairs(benchmark::State& state, const std::function<std::int64_t()>& bare_start,
                const std::function<std::int64_t()>& pallisto_start)
{
    double bare = 0.0;
    double pallisto = 0.0;
    for (auto _ : state) {
        const std::int64_t bare_ns = bare_start();
        const std::int64_t pallisto_ns = pallisto_start();
        if (bare_ns < 0 || pallisto_ns < 0) {
            state.SkipWithError("a program did not start");
            return;
        }
        bare += double(bare_ns);
        pallisto += double(pallisto_ns);
        state.SetIterationTime(double(bare_ns + pallisto_ns) / 1e9);
    }
    state.counters["bare_ms"] = bare / 1e6 / double(state.iterations());
    state.counters["ratio_to_bare"] = bare > 0.0 ? pallisto / bare : 0.0;
    state.counters["extra_ms"] = (pallisto - bare) / 1e6 / double(state.iterations());
}

void BM_StartToShown_RatioToBareWindow(benchmark::State& state)
{
    time_pairs(state, [] { return run_child(show_bare_window); },
               [] { return run_child(show_pallisto); });
}
BENCHMARK(BM_StartToShown_RatioToBareWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

// The program at `path` started with a fresh process on `display`; the nanoseconds from the fork
// to its main window mapped, or -1.
std::int64_t run_program(VirtualDisplay& display, const char* path)
{
    const std::int64_t start = steady_now_ns();
    const pid_t child = fork();
    if (child == 0) {
        setenv("DISPLAY", display.name().c_str(), 1);
        unsetenv("QT_QPA_PLATFORM");
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, STDOUT_FILENO);
        dup2(devnull, STDERR_FILENO);
        execl(path, path, static_cast<char*>(nullptr));
        _exit(127);
    }
    if (child < 0)
        return -1;
    const std::int64_t mapped = display.wait_for_main_window(10000);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return mapped < 0 ? -1 : mapped - start;
}

// The counters as above, for the time to the main window mapped.
void BM_ExecToMapped_RatioToBareWindow(benchmark::State& state)
{
    VirtualDisplay display;
    if (!display.ok()) {
        state.SkipWithError("no private X server (is Xvfb installed?)");
        return;
    }
    // The first start makes the store folder; it is not measured.
    run_program(display, PALLISTO_PROGRAM);
    time_pairs(state, [&] { return run_program(display, BARE_WINDOW_PROGRAM); },
               [&] { return run_program(display, PALLISTO_PROGRAM); });
}
BENCHMARK(BM_ExecToMapped_RatioToBareWindow)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    // The children inherit this; the user's folders stay untouched through a temporary HOME.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    QTemporaryDir runtime; // made private to this user, as Qt asks of a runtime folder
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    QTemporaryDir resources;
    resources_folder = resources.path();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
