// The program's face on the offscreen platform: a theme change (icons rewritten, style sheet
// applied, window repainted) and a language change (translator swapped, every text refreshed,
// window repainted), each against the baseline of repainting the same window unchanged.

#include <benchmark/benchmark.h>

#include <memory>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app_context.h"
#include "main_window.h"
#include "pacore/state/args.h"
#include "pacore/views/icon.h"
#include "pacore/views/theme.h"

namespace {

// One shown main window for all benchmarks, with the built resource folder when
// PALLISTO_RESOURCE_DIR names it.
struct Fixture
{
    QTemporaryDir home;
    std::unique_ptr<Pallisto> window;

    Fixture()
    {
        qputenv("HOME", home.path().toLocal8Bit());
        init_app_resources();
        SysArgv argv;
        argv.temporary = true;
        window = std::make_unique<Pallisto>(qEnvironmentVariable("PALLISTO_RESOURCE_DIR"), argv);
        window->resize(900, 640);
        window->show();
        QCoreApplication::processEvents();
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void repaint(Pallisto& window)
{
    window.repaint();
    QCoreApplication::processEvents();
}

void BM_Repaint_Baseline(benchmark::State& state)
{
    Pallisto& window = *fixture().window;
    for (auto _ : state)
        repaint(window);
}
BENCHMARK(BM_Repaint_Baseline)->Unit(benchmark::kMillisecond);

// Alternates between "Black" and "White" so that every iteration changes the theme.
void BM_ThemeChange(benchmark::State& state)
{
    Pallisto& window = *fixture().window;
    int i = 0;
    for (auto _ : state) {
        window.args().style_id = (i++ % 2) ? 4 : 1;
        window._setup_interface_style(true);
        repaint(window);
    }
}
BENCHMARK(BM_ThemeChange)->Unit(benchmark::kMillisecond);

// The parts of a theme change: the style sheet alone, the icons alone.
void BM_ThemeChange_StyleSheetOnly(benchmark::State& state)
{
    Pallisto& window = *fixture().window;
    QFile file(QDir(qEnvironmentVariable("PALLISTO_RESOURCE_DIR")).filePath("styles/default.qss"));
    file.open(QIODevice::ReadOnly);
    const QString style_template = QString::fromUtf8(file.readAll());
    const QString sheets[2] = {
        theme::fill_style_sheet(style_template, *theme::palette(1, 0), {"LXGW WenKai"}, 6, 12),
        theme::fill_style_sheet(style_template, *theme::palette(4, 0), {"LXGW WenKai"}, 6, 12)};
    int i = 0;
    for (auto _ : state) {
        qApp->setStyleSheet(sheets[i++ % 2]);
        repaint(window);
    }
}
BENCHMARK(BM_ThemeChange_StyleSheetOnly)->Unit(benchmark::kMillisecond);

void BM_ThemeChange_IconsOnly(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString colors[2][2] = {{"595959", "D6D6D6"}, {"FFFFFF", "4F4F4F"}};
    int i = 0;
    for (auto _ : state) {
        const QString* pair = colors[i++ % 2];
        for (const QString& name : icon::names())
            benchmark::DoNotOptimize(icon::get_icon(name, pair[0], pair[1], dir.path(), QIcon()));
    }
}
BENCHMARK(BM_ThemeChange_IconsOnly)->Unit(benchmark::kMillisecond);

// Alternates between Chinese and the source texts.
void BM_LanguageChange(benchmark::State& state)
{
    Pallisto& window = *fixture().window;
    int i = 0;
    for (auto _ : state) {
        window.args().lang = (i++ % 2) ? QStringLiteral("default") : QStringLiteral("zh");
        window._install_translator();
        repaint(window);
    }
}
BENCHMARK(BM_LanguageChange)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
