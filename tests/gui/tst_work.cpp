// The work kept between runs and the exit sequence on the real main window with a throw-away
// home: save and load round trips, backups only for a changed work, -r and -t, -o, the window
// shortcuts for closing, and undo and redo from the shortcuts and from every view.

#include <algorithm>
#include <memory>

#include <QApplication>
#include <QAction>
#include <QPushButton>
#include <QLabel>
#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QMessageBox>
#include <QSlider>
#include <QTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "../core/support/file_size_limit.h"
#include "main_window.h"
#include "pacore/documents/doc_source.h"
#include "pacore/state/args.h"
#include "support/gui_test.h"
#include "support/test_env.h"
#include "wgets/board.h"
#include "wgets/depot.h"
#include "wgets/general.h"
#include "wgets/image.h"
#include "wgets/mode.h"
#include "wgets/operation.h"
#include "wgets/wheel.h"

namespace {

QByteArray read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList hexes(Pallisto& window)
{
    QStringList codes;
    for (int i = 0; i < 5; ++i)
        codes << QString::fromStdString(window.args().sys_color_set[i].hec());
    return codes;
}

// Accepts every message box that opens while it lives, keeping the boxes' texts.
class BoxCatcher
{
public:
    BoxCatcher()
    {
        QObject::connect(&_timer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts << box->text();
                box->accept();
            }
        });
        _timer.start(20);
    }
    bool saw(const QString& part) const
    {
        return std::any_of(texts.begin(), texts.end(),
                           [&part](const QString& text) { return text.contains(part); });
    }
    QStringList texts;

private:
    QTimer _timer;
};

// Clicks the button with this text in the next modal message box; keeps the box's text.
void answer_next_box(const QString& button_text, QString* box_text = nullptr)
{
    QTimer::singleShot(0, [button_text, box_text] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        if (box_text)
            *box_text = box->text();
        for (QAbstractButton* button : box->buttons())
            if (button->text() == button_text)
                button->click();
    });
}

// Every grid control of the Mode dock shows the value the shared state holds.
void compare_mode_with_state(Pallisto& window)
{
    const GridValues& values = window.args().sys_grid_values;
    auto* mode = window.findChild<Mode*>();
    QVERIFY(mode);
    QCOMPARE(mode->findChild<RGBHSVCkb*>("cbox_ctp")->get_values(), QString::fromStdString(values.ctp));
    QCOMPARE(mode->findChild<QCheckBox*>("ckb_rev")->isChecked(), values.rev_grid);
    const std::pair<const char*, double> controls[] = {{"sdt_col", values.col},
                                                       {"sdt_sum", values.sum_factor},
                                                       {"sdt_dim", values.dim_factor},
                                                       {"sdt_asst", values.assist_factor}};
    for (const auto& [name, value] : controls) {
        auto* control = mode->findChild<SlideText*>(name);
        QVERIFY2(control, name);
        const double shown = control->findChild<QDoubleSpinBox*>("dsp_local")->value();
        QVERIFY2(qAbs(shown - value) < 0.005, qPrintable(QStringLiteral("%1 shows %2, state %3")
                                                             .arg(name).arg(shown).arg(value)));
        QVERIFY2(qAbs(control->get_value() - value) < 0.005, name);
    }
}

} // namespace

class TestWork : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void exitAndStartKeepTheSameWork();
    void changedExitMakesOneBackupAndLimitZeroNone();
    void resetAndTemporaryStarts();
    void outputFileAndCloseShortcuts();
    void undoAndRedoFromShortcutsAndViews();
    void secondWindowOnTheStoreSavesNothing();
    void refusedWorkIsKeptAside_data();
    void refusedWorkIsKeptAside();
    void failedBackupKeepsThePreviousWork();
    void fullDiskAtExitKeepsTheOldFiles();
    void depotReplacedInOneClickIsKept();

    void modeDockShowsTheStateAtStart_data();
    void modeDockShowsTheStateAtStart();
    void modeDockFollowsUndoAndRedo();

private:
    std::unique_ptr<Pallisto> start(SysArgv argv = {})
    {
        auto window = std::make_unique<Pallisto>(_resources->path(), argv);
        window->show();
        window->activateWindow();
        // Window shortcuts need the active window; the tests that press keys check the result.
        (void)QTest::qWaitForWindowActive(window.get());
        return window;
    }
    QString store() const { return _home->filePath("Documents/Pallisto"); }
    QStringList backups(const QString& kind) const
    {
        return QDir(store() + "/History/" + kind).entryList(QDir::Files, QDir::Name);
    }

    std::unique_ptr<QTemporaryDir> _home;
    std::unique_ptr<QTemporaryDir> _resources;
};

void TestWork::init()
{
    _home = std::make_unique<QTemporaryDir>();
    _resources = std::make_unique<QTemporaryDir>();
    test_env::point_home_at(_home->path());
}

void TestWork::cleanup()
{
    _resources.reset();
    _home.reset();
}

void TestWork::exitAndStartKeepTheSameWork()
{
    auto first = start();
    first->args().hm_rule = "triad";
    const QStringList saved = hexes(*first);
    first->close();
    QVERIFY(QFileInfo(store() + "/set.json").isFile());
    QVERIFY(QFileInfo(store() + "/depot.json").isFile());
    QVERIFY(QFileInfo(store() + "/MyColors").isDir());
    QVERIFY(QDir(store()).entryList({"*.temp"}).isEmpty());
    QVERIFY(backups("Sets").isEmpty());
    const QByteArray set_json = read(store() + "/set.json");
    first.reset();

    auto second = start();
    QCOMPARE(hexes(*second), saved);
    QCOMPARE(second->args().hm_rule, QString("triad"));
    second->close(); // unchanged: no backup, same bytes
    QCOMPARE(read(store() + "/set.json"), set_json);
    QVERIFY(backups("Sets").isEmpty());
    QVERIFY(backups("Depots").isEmpty());
    QVERIFY(QDir(store()).entryList({"*.temp"}).isEmpty());
}

void TestWork::changedExitMakesOneBackupAndLimitZeroNone()
{
    start()->close();
    const QByteArray old_set = read(store() + "/set.json");
    auto changed = start();
    changed->args().sys_color_set[0].set_hsv({12, 0.9, 0.9});
    changed->close();
    QCOMPARE(backups("Sets").size(), 1);
    QVERIFY(backups("Sets")[0].endsWith("_bak_000.json"));
    QCOMPARE(read(store() + "/History/Sets/" + backups("Sets")[0]), old_set);
    QVERIFY(backups("Depots").isEmpty()); // the depot did not change
    changed.reset();

    auto no_backups = start();
    no_backups->args().max_history_files = 0;
    no_backups->args().sys_color_set[0].set_hsv({200, 0.9, 0.9});
    const QString code = QString::fromStdString(no_backups->args().sys_color_set[0].hec());
    no_backups->close();
    QCOMPARE(backups("Sets").size(), 1);
    QVERIFY(read(store() + "/set.json").contains(code.toUtf8()));
}

void TestWork::resetAndTemporaryStarts()
{
    QDir().mkpath(store());
    QVERIFY(
        QFile::copy(QStringLiteral(PALLISTO_TEST_DATA) + "/depot.ztc", store() + "/depot.json"));
    auto first = start();
    QVERIFY(!first->args().stab_ucells.empty());
    const QStringList saved = hexes(*first);
    first->close(); // the copied depot is rewritten in the program's own form, the copy kept
    first.reset();
    const int depot_backups = backups("Depots").size();
    const QByteArray old_depot = read(store() + "/depot.json");

    SysArgv reset_depot;
    reset_depot.reset = "depot";
    auto second = start(reset_depot);
    QVERIFY(second->args().stab_ucells.empty());
    QCOMPARE(hexes(*second), saved);
    second->close(); // the empty depot replaces the old one, which goes into the history
    QCOMPARE(backups("Depots").size(), depot_backups + 1);
    QVERIFY(read(store() + "/depot.json") != old_depot);
    bool kept = false;
    for (const QString& name : backups("Depots"))
        kept = kept || read(store() + "/History/Depots/" + name) == old_depot;
    QVERIFY(kept);
    second.reset();

    const QByteArray set_json = read(store() + "/set.json");
    const QByteArray settings = read(store() + "/settings.json");
    SysArgv temporary;
    temporary.temporary = true;
    auto third = start(temporary);
    QVERIFY(third->args().check_temp_dir());
    const QString temp_dir = third->args().global_temp_dir->path();
    third->args().sys_color_set[0].set_hsv({99, 1, 1});
    third->args().max_history_steps = 7;
    third->close();
    QCOMPARE(read(store() + "/set.json"), set_json);
    QCOMPARE(read(store() + "/settings.json"), settings);
    QVERIFY(!QFileInfo::exists(temp_dir));
}

void TestWork::outputFileAndCloseShortcuts()
{
    QTemporaryDir out;
    SysArgv argv;
    argv.output = out.filePath("result.txt");
    auto window = start(argv);
    QTest::keyClick(window.get(), Qt::Key_Q, Qt::AltModifier); // No_Save_Close
    QVERIFY(!window->isVisible());
    QVERIFY(read(out.filePath("result.txt")).contains("Pallisto"));
    QVERIFY(!QFileInfo::exists(store() + "/set.json"));
    window.reset();

    window = start();
    QTest::keyClick(window.get(), Qt::Key_Escape); // Close, saving
    QVERIFY(!window->isVisible());
    QVERIFY(QFileInfo::exists(store() + "/set.json"));
}

void TestWork::undoAndRedoFromShortcutsAndViews()
{
    SysArgv temporary;
    temporary.temporary = true;
    auto window = start(temporary);
    const QStringList initial = hexes(*window);
    auto* operation = window->findChild<Operation*>();
    QVERIFY(operation);
    QVERIFY(operation->zt_import(DocSource::file(QStringLiteral(PALLISTO_TEST_DATA) + "/set.zts")));
    const QStringList imported = hexes(*window);
    QVERIFY(imported != initial);

    window->args().sys_activated_assit_idx = 2;
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier); // Withdraw
    QCOMPARE(hexes(*window), initial);
    QCOMPARE(window->args().sys_activated_assit_idx, -1);
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ShiftModifier); // Redo
    QCOMPARE(hexes(*window), imported);

    // Each view's undo request goes to the same line.
    const auto undo_redo = [&](auto* view) {
        QVERIFY(view);
        emit view->ps_undo(true);
        QCOMPARE(hexes(*window), initial);
        emit view->ps_undo(false);
        QCOMPARE(hexes(*window), imported);
    };
    undo_redo(window->findChild<Wheel*>());
    undo_redo(window->findChild<Image*>());
    undo_redo(window->findChild<Board*>());
    undo_redo(window->findChild<Depot*>());
}

// Two programs on one store used to write the same .temp files and lose one depot.
void TestWork::secondWindowOnTheStoreSavesNothing()
{
    auto first = start();
    const QStringList first_colors = hexes(*first);
    BoxCatcher boxes;
    auto second = start();
    QVERIFY(second->sys_argv().temporary);
    QVERIFY(boxes.saw("Another Pallisto is using the store folder"));
    second->args().sys_color_set[0].set_hsv({99, 0.5, 0.5});
    second->close();
    second.reset();
    QVERIFY(!QFileInfo::exists(store() + "/set.json"));
    QVERIFY(QDir(store()).entryList({"*.temp"}).isEmpty());
    first->close();
    first.reset();
    QVERIFY(read(store() + "/set.json").contains(first_colors[0].toUtf8()));

    auto third = start(); // the lock went with the first window
    QVERIFY(!third->sys_argv().temporary);
}

void TestWork::refusedWorkIsKeptAside_data()
{
    QTest::addColumn<QByteArray>("depot");
    QTest::addColumn<QString>("told");
    QTest::newRow("newer format")
        << QByteArray(R"({"version": "v9.0.0-x9d9s9-pre", "type": "depot", "palettes": []})")
        << QString("could not be read. It is kept unchanged");
    // One good set and one without color 3: the good one is used, the other would go at exit.
    const QByteArray good = R"({"color_0": {"hex_code": "E05A2B"}, "color_1": {"hex_code": "F2B134"},
        "color_2": {"hex_code": "3B7DD8"}, "color_3": {"hex_code": "2BAE66"},
        "color_4": {"hex_code": "9B59B6"}})";
    const QByteArray broken = R"({"color_0": {"hex_code": "E05A2B"}, "color_1": {"hex_code": "F2B134"},
        "color_2": {"hex_code": "3B7DD8"}, "color_4": {"hex_code": "9B59B6"}})";
    QTest::newRow("some sets discarded")
        << QByteArray(R"({"version": "v2.8.27-x2d3s3-pre", "type": "depot", "palettes": [)" + good +
                      ", " + broken + "]}")
        << QString("Some color sets of");
}

// A depot.json the program cannot read whole must survive the exit that replaces it, even
// without backups.
void TestWork::refusedWorkIsKeptAside()
{
    QFETCH(QByteArray, depot);
    QFETCH(QString, told);
    QDir().mkpath(store());
    QFile file(store() + "/depot.json");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(depot);
    file.close();

    BoxCatcher boxes;
    auto window = start();
    const QStringList kept = QDir(store()).entryList({"depot_refused_*.json"});
    QCOMPARE(kept.size(), 1);
    QVERIFY2(boxes.saw(kept[0]) && boxes.saw(told), qPrintable(boxes.texts.join('|')));
    window->args().max_history_files = 0;
    window->close();
    QVERIFY(read(store() + "/depot.json") != depot);
    QCOMPARE(read(store() + "/" + kept[0]), depot);
}

void TestWork::failedBackupKeepsThePreviousWork()
{
    start()->close();
    const QByteArray old_set = read(store() + "/set.json");
    QVERIFY(QDir(store() + "/History").removeRecursively());
    QFile blocker(store() + "/History");
    QVERIFY(blocker.open(QIODevice::WriteOnly)); // a plain file where the folder belongs
    blocker.close();

    BoxCatcher boxes;
    auto window = start();
    window->args().sys_color_set[0].set_hsv({300, 0.7, 0.7});
    window->close();
    QVERIFY2(boxes.saw("The backup of"), qPrintable(boxes.texts.join('|')));
    const QStringList kept = QDir(store()).entryList({"set_*_bak_000.json"});
    QCOMPARE(kept.size(), 1);
    QCOMPARE(read(store() + "/" + kept[0]), old_set);
    QVERIFY(read(store() + "/set.json") != old_set);
}

void TestWork::fullDiskAtExitKeepsTheOldFiles()
{
    start()->close();
    const QByteArray old_set = read(store() + "/set.json");
    const QByteArray old_depot = read(store() + "/depot.json");
    QVERIFY(!old_set.isEmpty() && !old_depot.isEmpty());

    BoxCatcher boxes;
    auto window = start();
    window->args().max_history_files = 0;
    window->args().sys_color_set[0].set_hsv({33, 0.6, 0.6});
    {
        const FileSizeLimit full(16);
        window->close();
    }
    QCOMPARE(read(store() + "/set.json"), old_set);
    QCOMPARE(read(store() + "/depot.json"), old_depot);
    QVERIFY(QDir(store()).entryList({"*.temp"}).isEmpty());
    QVERIFY2(boxes.saw("Export color file error."), qPrintable(boxes.texts.join('|')));
}

// Opening a depot document (the Open button, a drop, the service) and "clean up" replace or empty
// the depot at once: the sets they replace are kept as the newest depot backup, the status bar
// says where, and clean up asks first.
void TestWork::depotReplacedInOneClickIsKept()
{
    auto window = start();
    const auto named_sets = [](std::initializer_list<const char*> names) {
        std::vector<PaletteRecord> sets;
        for (const char* name : names) {
            PaletteRecord record;
            record.name = QString::fromLatin1(name);
            sets.push_back(record);
        }
        return sets;
    };
    window->args().stab_ucells = named_sets({"Kept One", "Kept Two"});
    window->findChild<QAction*>("actionDepot")->trigger();
    auto* operation = window->findChild<Operation*>();
    const QString opened = QStringLiteral(PALLISTO_TEST_DATA) + "/depot.ztc";
    operation->set_file_asker([&opened](const FileDialogSpec&) { return opened; });
    QTest::mouseClick(window->findChild<QPushButton*>("import_btn"), Qt::LeftButton); // Open
    QVERIFY(window->args().stab_ucells.size() >= 1);
    QVERIFY(window->args().stab_ucells[0].name != QStringLiteral("Kept One"));

    QCOMPARE(backups("Depots").size(), 1);
    const QString kept = store() + "/History/Depots/" + backups("Depots")[0];
    QVERIFY(kept.endsWith("_bak_000.json"));
    QVERIFY(read(kept).contains("Kept One"));
    QVERIFY(read(kept).contains("Kept Two"));
    auto* label = window->findChild<QLabel*>("kept_depot_label");
    QVERIFY(label && label->isVisible());
    QVERIFY2(label->text().contains(QDir::toNativeSeparators(kept)), qPrintable(label->text()));

    // Clean up asks; Cancel keeps the depot as it is and writes nothing.
    auto* depot = window->findChild<Depot*>();
    const size_t count = window->args().stab_ucells.size();
    QString question;
    answer_next_box("Cancel", &question);
    depot->clean_up();
    QVERIFY2(question.contains(QString::number(count)), qPrintable(question));
    QCOMPARE(window->args().stab_ucells.size(), count);
    QCOMPARE(backups("Depots").size(), 1);

    answer_next_box("OK");
    depot->clean_up();
    QVERIFY(window->args().stab_ucells.empty());
    // The opened depot is the newest backup now, the first one rotated behind it.
    const QStringList both = backups("Depots");
    QCOMPARE(both.size(), 2);
    for (const QString& name : both) {
        const bool newest = name.endsWith("_bak_000.json");
        QVERIFY2(newest || name.endsWith("_bak_001.json"), qPrintable(name));
        QCOMPARE(read(store() + "/History/Depots/" + name).contains("Kept One"), !newest);
        if (newest)
            QVERIFY(label->text().contains(name));
    }

    // An empty depot is emptied without a question and nothing is kept.
    QTimer::singleShot(0, [] { QVERIFY(!QApplication::activeModalWidget()); });
    depot->clean_up();
    QCOMPARE(backups("Depots").size(), 2);
    window->close_without_save();
}

void TestWork::modeDockShowsTheStateAtStart_data()
{
    QTest::addColumn<bool>("temporary");
    QTest::addColumn<QString>("reset");
    QTest::newRow("-t") << true << QString();
    QTest::newRow("first run") << false << QString();
    QTest::newRow("-r set") << false << "set";
    QTest::newRow("-r work") << false << "work";
    QTest::newRow("-r all") << false << "all";
}

void TestWork::modeDockShowsTheStateAtStart()
{
    QFETCH(bool, temporary);
    QFETCH(QString, reset);
    SysArgv argv;
    argv.temporary = temporary;
    argv.reset = reset;
    auto window = start(argv);
    compare_mode_with_state(*window);
}

// Column moved to 20 on the Mode dock's slider, a step recorded by a click on the wheel, then the
// undo and redo shortcuts: the dock follows, and the next touch of the control starts from there.
void TestWork::modeDockFollowsUndoAndRedo()
{
    SysArgv temporary;
    temporary.temporary = true;
    auto window = start(temporary);
    GridValues& values = window->args().sys_grid_values;
    QCOMPARE(values.col, 9);
    auto* column =
        window->findChild<Mode*>()->findChild<SlideText*>("sdt_col")->findChild<QDoubleSpinBox*>("dsp_local");
    column->setFocus();
    column->selectAll();
    QTest::keyClicks(column, "20");
    QCOMPARE(values.col, 20);
    auto* wheel = window->findChild<Wheel*>();
    QTest::mouseClick(wheel, Qt::LeftButton, {}, QPoint(2, 2)); // the release records a step

    wheel->setFocus();
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier); // Withdraw
    QCOMPARE(values.col, 9);
    compare_mode_with_state(*window);
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ShiftModifier); // Redo
    QCOMPARE(values.col, 20);
    compare_mode_with_state(*window);

    // The next touch of the control starts from the value in use.
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    column->setFocus();
    column->selectAll();
    QTest::keyClicks(column, "1");
    QCOMPARE(values.col, 1);
    compare_mode_with_state(*window);
}

PALLISTO_GUI_TEST("tst_work", TestWork)
#include "tst_work.moc"
