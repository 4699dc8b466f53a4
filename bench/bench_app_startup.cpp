// Start-up time: from a fresh process to its main window shown on the offscreen platform. Each
// iteration forks a child that creates the application object, builds the window, shows it and
// waits until it is exposed; the parent times the child from fork to exit. The baseline child
// shows a bare QMainWindow, so the ratio of the two is the cost of Pallisto's own construction.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>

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

namespace {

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
    return true;
}

// Runs `show_window` in a child process with its own application object; false on failure.
bool run_child(const std::function<bool()>& show_window)
{
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        static char name[] = "pallisto";
        static char* argv[] = {name, nullptr};
        int argc = 1;
        QApplication app(argc, argv);
        _exit(show_window() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void time_children(benchmark::State& state, const std::function<bool()>& show_window)
{
    for (auto _ : state)
        if (!run_child(show_window))
            state.SkipWithError("the child process failed");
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
    QTemporaryDir resources;
    SysArgv argv;
    argv.temporary = true;
    Pallisto window(resources.path(), argv);
    return show_and_wait(window);
}

void BM_StartToShown_BareWindow(benchmark::State& state)
{
    time_children(state, show_bare_window);
}
BENCHMARK(BM_StartToShown_BareWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_StartToShown_Pallisto(benchmark::State& state)
{
    time_children(state, show_pallisto);
}
BENCHMARK(BM_StartToShown_Pallisto)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// Both children in turn within each iteration, so that a busy machine weighs on both alike; the
// counter "ratio_to_bare" is Pallisto's start time over the bare window's.
void BM_StartToShown_RatioToBareWindow(benchmark::State& state)
{
    double bare = 0.0;
    double pallisto = 0.0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        if (!run_child(show_bare_window))
            state.SkipWithError("the bare child failed");
        bare += double(timer.nsecsElapsed());
        timer.restart();
        if (!run_child(show_pallisto))
            state.SkipWithError("the Pallisto child failed");
        pallisto += double(timer.nsecsElapsed());
    }
    state.counters["ratio_to_bare"] = bare > 0.0 ? pallisto / bare : 0.0;
    state.counters["extra_ms"] = (pallisto - bare) / 1e6 / double(state.iterations());
}
BENCHMARK(BM_StartToShown_RatioToBareWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    // The children inherit this; the user's folders stay untouched through a temporary HOME.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
