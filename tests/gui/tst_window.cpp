// The main window: its docks, menus and tool bar as built, view switching through the menus, the
// tool bar and the Operation dock, the Window menu, the dock mask of the command line, the input
// file and the status bar.

#include <atomic>
#include <functional>
#include <thread>

#include <sys/stat.h>

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QDockWidget>
#include <QFile>
#include <QImage>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include "app_context.h"
#include "main_window.h"
#include "pacore/color/uniform.h"
#include "pacore/documents/export.h"
#include "pacore/json_writer.h"
#include "pacore/state/args.h"
#include "support/gui_test.h"
#include "support/test_env.h"
#include "wgets/board.h"
#include "wgets/cube.h"
#include "wgets/depot.h"
#include "wgets/image.h"
#include "wgets/mode.h"
#include "wgets/operation.h"
#include "wgets/rule.h"
#include "wgets/wheel.h"

namespace {

// A started window with its own empty resource folder; nothing touches the user's folders.
struct Started
{
    // Created before the window so its path exists when the window is built, and, as members are
    // destroyed in reverse order, removed only after the window is gone.
    QTemporaryDir resources;
    std::unique_ptr<Pallisto> window;

    // Whatever the caller passes, temporary is forced on before the window is built, so every test
    // window gets it.
    explicit Started(SysArgv argv = {})
    {
        argv.temporary = true;
        window = std::make_unique<Pallisto>(resources.path(), argv);
        window->show();
        // A failed check here returns only from the constructor: the failure is recorded, but the
        // calling test keeps running with the object as it stands.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    // findChild searches all descendants, and an empty name matches any object name, so with no
    // name the first child of type T is returned.
    template <typename T> T* find(const QString& name = QString()) const
    {
        return window->findChild<T*>(name);
    }
    QAction* action(const QString& name) const { return find<QAction>(name); }
    // Docks are looked up by object name, the short name followed by "_dock_widget", so "rule"
    // finds "rule_dock_widget".
    QDockWidget* dock(const QString& name) const { return find<QDockWidget>(name + "_dock_widget"); }
    QPushButton* button(const QString& name) const { return find<QPushButton>(name); }
    // The view shown, by class, and the view index it should match.
    QWidget* shown_view() const
    {
        // Compared against one expected view, so a null result (none shown, or a second shown view
        // clearing the first) makes that comparison fail.
        QWidget* shown = nullptr;
        for (QWidget* view : {static_cast<QWidget*>(find<Wheel>()), static_cast<QWidget*>(find<Image>()),
                              static_cast<QWidget*>(find<Board>()), static_cast<QWidget*>(find<Depot>())})
            if (!view->isHidden())
                shown = shown ? nullptr : view; // two shown views count as none
        return shown;
    }
};

// A tabbed dock whose tab is raised shows its contents; one behind another tab shows nothing.
bool on_top(QDockWidget* dock)
{
    // isHidden alone cannot tell tabs apart, because a tab behind another is not hidden; only its
    // contents' visible region is empty.
    return !dock->isHidden() && !dock->widget()->visibleRegion().isEmpty();
}

// Clicks a menu entry the way a user does: opens the menu from the menu bar, then clicks the entry.
void click_menu(QMainWindow* window, const QString& menu_title, const QString& entry)
{
    // The menu is found by its title text in the bar; if two titles matched, the later one would
    // be used.
    QMenuBar* bar = window->menuBar();
    QMenu* menu = nullptr;
    for (QAction* action : bar->actions())
        if (action->text() == menu_title)
            menu = action->menu();
    QVERIFY2(menu, qPrintable("no menu " + menu_title));
    // Clicks the centre of the title's geometry in the bar, as a user would, instead of calling
    // popup on the menu directly.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    // The popup opens through the event loop, so this waits, up to QtTest's default timeout, until
    // it is visible before looking for the entry.
    QTRY_VERIFY(menu->isVisible());
    QAction* target = nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == entry)
            target = action;
    QVERIFY2(target, qPrintable("no entry " + entry));
    // The entry is clicked at the centre of its own geometry inside the open menu, so its
    // triggered handler runs as it would for a user.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(target).center());
    // Waiting for the popup to close keeps a following click_menu from reaching a menu that is
    // still open.
    QTRY_VERIFY(!menu->isVisible());
}

} // namespace

// QtTest runs these private slots in declaration order, and each foo_data fills the rows that foo
// is then run once for.
class TestWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void docks_data();
    void docks();
    void tabbed_pairs();
    void menus_data();
    void menus();
    void toolbar();
    void switch_views_data();
    void switch_views();
    void operation_buttons_follow_view();
    void generate_palette_switches_to_board();
    void add_more_colors_offsets();
    void window_menu_toggles();
    void all_docks();
    void all_docks_keep_the_raised_tabs();
    void first_window_shows_the_controls_data();
    void first_window_shows_the_controls();
    void rule_groups_follow_the_dock_width();
    void dock_mask_data();
    void dock_mask();
    void input_file_data();
    void input_file();
    void input_picture_never_holds_the_window();
    void status_bar_data();
    void status_bar();
    void docks_hold_their_widgets();
    void rule_dock_regenerates_result();
    void import_refreshes_result();
    void info_boxes_follow_view();
};

void TestWindow::initTestCase()
{
    // initTestCase runs once before every other slot, so this happens before any window is
    // created.
    test_env::use_throwaway_home();
}

void TestWindow::docks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<int>("allowed");
    QTest::addColumn<int>("area");

    // Side docks may go left or right; the result dock alone is limited to top and bottom.
    const int sides = Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea;
    QTest::newRow("result") << "result" << "Result" << QSize(400, 125)
                            << int(Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea)
                            << int(Qt::BottomDockWidgetArea);
    QTest::newRow("rule") << "rule" << "Rule" << QSize(165, 90) << sides << int(Qt::LeftDockWidgetArea);
    QTest::newRow("operation") << "operation" << "Operation" << QSize(165, 90) << sides
                               << int(Qt::RightDockWidgetArea);
    QTest::newRow("script") << "script" << "Script" << QSize(165, 90) << sides << int(Qt::RightDockWidgetArea);
    QTest::newRow("mode") << "mode" << "Mode" << QSize(165, 90) << sides << int(Qt::RightDockWidgetArea);
    QTest::newRow("channel") << "channel" << "Channel" << QSize(165, 90) << sides << int(Qt::LeftDockWidgetArea);
    QTest::newRow("transformation") << "transformation" << "Transformation" << QSize(165, 90) << sides
                                    << int(Qt::RightDockWidgetArea);
}

void TestWindow::docks()
{
    QFETCH(QString, name);
    QFETCH(QString, title);
    QFETCH(QSize, minimum);
    QFETCH(int, allowed);
    QFETCH(int, area);

    Started s;
    QDockWidget* dock = s.dock(name);
    QVERIFY(dock);
    QCOMPARE(dock->windowTitle(), title);
    QCOMPARE(dock->toolTip(), title + ".");
    QCOMPARE(dock->statusTip(), title + ".");
    // The contents may ask for more room than the dock's own minimum.
    QVERIFY(dock->minimumWidth() >= minimum.width() && dock->minimumHeight() >= minimum.height());
    QCOMPARE(int(dock->allowedAreas()), allowed);
    QCOMPARE(int(s.window->dockWidgetArea(dock)), area);
    QVERIFY(!dock->isHidden());
    // The dock holds its widget in a grid layout with 2-pixel margins.
    QVERIFY(dock->widget()->layout());
    // Margins of exactly 2 pixels on all four sides.
    QCOMPARE(dock->widget()->layout()->contentsMargins(), QMargins(2, 2, 2, 2));
    // Exactly one item in the layout: the dock's widget holds a single child, checked in more
    // detail by docks_hold_their_widgets.
    QCOMPARE(dock->widget()->layout()->count(), 1);
}

void TestWindow::tabbed_pairs()
{
    Started s;
    // Each pair is one tab group, with the first raised when the window first appears.
    const QList<QPair<QString, QString>> pairs = {
        {"operation", "script"}, {"mode", "transformation"}, {"rule", "channel"}};
    for (const auto& pair : pairs) {
        QDockWidget* raised = s.dock(pair.first);
        QDockWidget* behind = s.dock(pair.second);
        // tabifiedDockWidgets lists the other docks in the same group, so a one-element list means
        // each group holds exactly two docks.
        QCOMPARE(s.window->tabifiedDockWidgets(raised), QList<QDockWidget*>{behind});
        // The first of each pair is the raised tab: its contents are on screen, the other's not.
        QVERIFY(on_top(raised));
        QVERIFY(!on_top(behind));
    }
    // The first window size, also used as the "first size" row of first_window_shows_the_controls.
    QCOMPARE(s.window->size(), QSize(900, 640));
    QCOMPARE(s.window->minimumSize(), QSize(600, 460));
}

void TestWindow::menus_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("entries"); // action names, "-" for separators

    QTest::newRow("File") << "File"
                          << QStringList{"actionImport", "actionExport", "-", "actionOpen", "actionSave",
                                         "-", "actionOpenImage", "actionSaveImage", "-", "actionQuit",
                                         "actionDirectQuit"};
    QTest::newRow("Edit") << "Edit"
                          << QStringList{"actionCreate", "actionLocate", "actionDerive", "actionAttach",
                                         "-", "actionPickScreen", "-", "actionSettings"};
    QTest::newRow("View") << "View"
                          << QStringList{"actionWheel", "actionImage", "actionBoard", "actionDepot", "-",
                                         "menuVision"};
    QTest::newRow("Window") << "Window"
                            << QStringList{"actionRule", "actionChannel", "actionOperation", "actionScript",
                                           "actionMode", "actionTransformation", "actionResult",
                                           "actionContrast", "-",
                                           "actionAll"};
    QTest::newRow("Help") << "Help"
                          << QStringList{"actionHomepage", "actionUpdate", "actionAbout", "-", "actionInfo"};
}

// Both the order of the menu bar titles and the exact order of entries, separators included, are
// compared.
void TestWindow::menus()
{
    QFETCH(QString, menu);
    QFETCH(QStringList, entries);

    Started s;
    QStringList titles;
    QMenu* found = nullptr;
    for (QAction* action : s.window->menuBar()->actions()) {
        titles << action->text();
        if (action->text() == menu)
            found = action->menu();
    }
    QCOMPARE(titles, (QStringList{"File", "Edit", "View", "Window", "Help"}));
    QVERIFY(found);
    QStringList names;
    for (QAction* action : found->actions()) {
        // Separators become "-", a submenu is named by its menu's object name (such as menuVision)
        // and any other entry by its action name.
        names << (action->isSeparator() ? QStringLiteral("-")
                  : action->menu()    ? action->menu()->objectName()
                                      : action->objectName());
        // Separators and submenus have no status tip or check state of their own, so the remaining
        // checks skip them.
        if (action->isSeparator() || action->menu())
            continue;
        // The status tip is the text with a full stop; Window entries start checked but for the
        // Contrast dock, which starts closed.
        QCOMPARE(action->statusTip(), action->text() + ".");
        // Only Window menu entries are checkable, apart from actionAll; for example actionRule is
        // checkable and actionAll is not.
        QCOMPARE(action->isCheckable(), menu == "Window" && action->objectName() != "actionAll");
        // A checked entry must be checkable, so actionAll is unchecked, and actionContrast is
        // checkable but starts unchecked.
        QCOMPARE(action->isChecked(), action->isCheckable() && action->objectName() != "actionContrast");
    }
    QCOMPARE(names, entries);
}

void TestWindow::toolbar()
{
    Started s;
    // The tool bar is found by its object name "toolbar".
    auto* bar = s.find<QToolBar>("toolbar");
    QVERIFY(bar);
    QCOMPARE(bar->windowTitle(), QStringLiteral("ToolBar"));
    QCOMPARE(bar->iconSize(), QSize(60, 60));
    QCOMPARE(s.window->toolBarArea(bar), Qt::RightToolBarArea);
    QStringList names;
    for (QAction* action : bar->actions())
        names << (action->objectName().isEmpty() ? QStringLiteral("spacer") : action->objectName());
    QCOMPARE(names, (QStringList{"actionWheel", "actionImage", "actionBoard", "actionDepot", "spacer",
                                 "actionSettings", "actionAbout"}));
    // These three actions are not on the tool bar; their texts are checked here because they
    // differ from what their names suggest.
    QCOMPARE(s.action("actionInfo")->text(), QStringLiteral("Support"));
    QCOMPARE(s.action("actionCreate")->text(), QStringLiteral("Create Colors"));
    QCOMPARE(s.action("actionDirectQuit")->text(), QStringLiteral("Direct Quit"));
}

void TestWindow::switch_views_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("view");
    QTest::addColumn<QString>("raised_left");  // "" when the left pair is not touched
    QTest::addColumn<QString>("raised_right");
    QTest::addColumn<QStringList>("labels");

    // View indexes are 0 wheel, 1 image, 2 board, 3 depot; the labels are the texts of buttons
    // functn_0 to functn_3 in that view, in order.
    QTest::newRow("image") << "Image" << 1 << "channel" << "transformation"
                           << QStringList{"Open Image", "Save Image", "Locate Colors", "Generate Palette"};
    QTest::newRow("board") << "Board" << 2 << "rule" << "mode"
                           << QStringList{"Save Image", "Gradient - Fixed", "Gradient - Ref", "Reset"};
    QTest::newRow("depot") << "Depot" << 3 << "rule" << "transformation"
                           << QStringList{"Import Color Set", "Attach Color Set", "Export Color Set",
                                          "Show Detail"};
    QTest::newRow("wheel") << "Wheel" << 0 << "rule" << "mode"
                           << QStringList{"Add More Colors", "Create Colors", "Reset", "Generate Palette"};
}

void TestWindow::switch_views()
{
    QFETCH(QString, entry);
    QFETCH(int, view);
    QFETCH(QString, raised_left);
    QFETCH(QString, raised_right);
    QFETCH(QStringList, labels);

    Started s;
    // Start from another view so that each switch really changes something.
    click_menu(s.window.get(), "View", view == 3 ? "Image" : "Depot");
    click_menu(s.window.get(), "View", entry);

    // current_view, the single shown view and keyboard focus must all agree on the chosen index.
    QCOMPARE(s.window->current_view(), view);
    const QList<QWidget*> views = {s.find<Wheel>(), s.find<Image>(), s.find<Board>(), s.find<Depot>()};
    QCOMPARE(s.shown_view(), views[view]);
    // Focus moves through the event loop, hence the retrying comparison.
    QTRY_COMPARE(QApplication::focusWidget(), views[view]);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(s.button(QStringLiteral("functn_%1").arg(i))->text(), labels[i]);
    // Switching views raises one tab of the left pair and one of the right; for the image, channel
    // and transformation.
    QVERIFY(on_top(s.dock(raised_left)));
    QVERIFY(on_top(s.dock(raised_right)));
    const bool depot = view == 3;
    // Only the depot renames the Operation dock's file buttons, to Open and Save.
    QCOMPARE(s.button("import_btn")->text(), depot ? QStringLiteral("Open") : QStringLiteral("Import"));
    QCOMPARE(s.button("export_btn")->text(), depot ? QStringLiteral("Save") : QStringLiteral("Export"));
}

void TestWindow::operation_buttons_follow_view()
{
    Started s;
    auto* operation = s.find<Operation>();
    QList<FileCommand> asked;
    // Replaces the file dialog, so no real dialog opens; each request's title is recorded as a
    // command, and any unknown title is recorded as Export.
    operation->set_file_asker([&asked](const FileDialogSpec& spec) {
        asked << (spec.title == "Open"     ? FileCommand::Open
                  : spec.title == "Save"   ? FileCommand::Save
                  : spec.title == "Import" ? FileCommand::Import
                                           : FileCommand::Export);
        return QString(); // cancelled
    });
    // The tool bar's depot button, then back to the wheel by the tool bar's wheel button.
    auto* bar = s.find<QToolBar>("toolbar");
    // widgetForAction gives the tool button the tool bar made for the action, so the click goes
    // through the tool bar as a user's would.
    QTest::mouseClick(bar->widgetForAction(s.action("actionDepot")), Qt::LeftButton);
    QCOMPARE(s.window->current_view(), 3);
    QTest::mouseClick(s.button("import_btn"), Qt::LeftButton);
    QTest::mouseClick(s.button("export_btn"), Qt::LeftButton);
    QTest::mouseClick(bar->widgetForAction(s.action("actionWheel")), Qt::LeftButton);
    QCOMPARE(s.window->current_view(), 0);
    QTest::mouseClick(s.button("import_btn"), Qt::LeftButton);
    QTest::mouseClick(s.button("export_btn"), Qt::LeftButton);
    // Expected: in the depot import asks Open and export asks Save; back in the wheel they ask
    // Import and Export.
    QCOMPARE(asked, (QList<FileCommand>{FileCommand::Open, FileCommand::Save, FileCommand::Import,
                                        FileCommand::Export}));
}

void TestWindow::generate_palette_switches_to_board()
{
    Started s;
    // In the starting wheel view functn_3 is "Generate Palette", per the wheel row of
    // switch_views_data.
    QTest::mouseClick(s.button("functn_3"), Qt::LeftButton);
    QCOMPARE(s.window->current_view(), 2);
    QCOMPARE(s.shown_view(), static_cast<QWidget*>(s.find<Board>()));
    // The buttons were relabelled for the board: functn_1 now reads as in the board row.
    QCOMPARE(s.button("functn_1")->text(), QStringLiteral("Gradient - Fixed"));
}

// "Add More Colors" in the wheel view appends a relative assistant point to the activated color:
// a hue offset of 15 to 30 degrees with a random sign and a saturation offset within +-0.15.
void TestWindow::add_more_colors_offsets()
{
    Started s;
    // A reference into the window's settings, so changes made by the click are read back directly.
    Args& args = s.window->args();
    const size_t idx = size_t(args.sys_activated_idx);
    const size_t before = args.sys_grid_assitlocs[idx].size();
    // Worked case: a size draw of 0.0 gives the smallest hue offset, 15; the sign draw 0.9 gives a
    // positive sign; a saturation draw just under 1 gives nearly +0.15.
    const QList<double> draws = {0.0, 0.9, 1.0 - 1e-9}; // size, sign, saturation
    int taken = 0;
    // Past the end of the list value() returns 0.5 but still counts, so taken shows how many draws
    // the click really made.
    set_uniform_source([&] { return draws.value(taken++, 0.5); });
    QTest::mouseClick(s.button("functn_0"), Qt::LeftButton);
    // An empty source is set right after the click, so the lambda, which holds draws and taken by
    // reference, does not stay in use past this test.
    set_uniform_source({});
    // Exactly three draws: size, sign and saturation, one each.
    QCOMPARE(taken, 3);
    QCOMPARE(s.window->current_view(), 0);
    QCOMPARE(args.sys_grid_assitlocs[idx].size(), before + 1);
    const AssistRecord& added = args.sys_grid_assitlocs[idx].back();
    QVERIFY(added.relativity);
    QCOMPARE(added.h, 15.0);
    // The draw is 1e-9 short of 1, so the saturation lands just under 0.15 and is compared with a
    // tolerance.
    QVERIFY(qAbs(added.s - 0.15) < 1e-6);
    // No value offset is drawn; it stays at zero.
    QCOMPARE(added.v, 0.0);
}

void TestWindow::window_menu_toggles()
{
    Started s;
    QDockWidget* script = s.dock("script");
    QAction* action = s.action("actionScript");
    // A dock tabbed behind another still counts as open.
    QVERIFY(action->isChecked());
    click_menu(s.window.get(), "Window", "Script");
    QVERIFY(script->isHidden());
    QVERIFY(!action->isChecked());
    click_menu(s.window.get(), "Window", "Script");
    QVERIFY(!script->isHidden());
    QVERIFY(action->isChecked());
    // Closing a dock by its own close button clears the mark too.
    s.dock("result")->close();
    QVERIFY(!s.action("actionResult")->isChecked());
}

void TestWindow::all_docks()
{
    Started s;
    const QStringList names = {"result", "rule", "operation", "script", "mode", "channel", "transformation"};
    // Closing one of the seven leaves six open, so All has to open the remaining one instead of
    // closing all.
    s.dock("mode")->close();
    click_menu(s.window.get(), "Window", "All"); // six open: the seventh opens
    for (const QString& name : names)
        QVERIFY2(!s.dock(name)->isHidden(), qPrintable(name));
    click_menu(s.window.get(), "Window", "All"); // all open: all close
    for (const QString& name : names) {
        QVERIFY2(s.dock(name)->isHidden(), qPrintable(name));
        // Action names come from dock names with the first letter upper-cased: "result" gives
        // "actionResult".
        QVERIFY(!s.action("action" + name.left(1).toUpper() + name.mid(1))->isChecked());
    }
}

// Hiding and showing every dock brings back the tabs that were raised, also in the saved layout.
void TestWindow::all_docks_keep_the_raised_tabs()
{
    // The tabs that start behind their partner in each pair.
    const QStringList behind = {"channel", "script", "transformation"};
    // Raised tabs are waited for, as raising can settle only after the docks are shown again; tabs
    // behind are checked at once.
    const auto raised_are = [](const Started& s, const QStringList& raised, const QStringList& hidden) {
        for (const QString& name : raised)
            QTRY_VERIFY2(on_top(s.dock(name)), qPrintable(name));
        for (const QString& name : hidden)
            QVERIFY2(!on_top(s.dock(name)), qPrintable(name));
    };
    Started s;
    // Starting layout: the first dock of each pair raised, as in tabbed_pairs.
    raised_are(s, {"rule", "operation", "mode"}, behind);
    click_menu(s.window.get(), "Window", "All");
    click_menu(s.window.get(), "Window", "All");
    raised_are(s, {"rule", "operation", "mode"}, behind);

    // Raising script puts it in front of operation; the All round trip must keep that choice and
    // not bring back the starting tab.
    s.dock("script")->raise(); // a tab the user chose stays chosen
    click_menu(s.window.get(), "Window", "All");
    click_menu(s.window.get(), "Window", "All");
    raised_are(s, {"rule", "script", "mode"}, {"channel", "operation", "transformation"});

    // A second window, with its own empty resource folder, takes the first window's saved state,
    // so the raised tabs must survive saveState and restoreState too.
    Started next;
    next.window->restoreState(s.window->saveState());
    raised_are(next, {"rule", "script", "mode"}, {"channel", "operation", "transformation"});
}

void TestWindow::first_window_shows_the_controls_data()
{
    QTest::addColumn<QSize>("size");
    // The first window size and a larger one; both must show every listed control unclipped.
    QTest::newRow("first size") << QSize(900, 640);
    QTest::newRow("large") << QSize(1600, 1000);
}

// A newcomer sees every dock's main controls, and per color the hex field and a whole channel
// group, without scrolling: no ancestor clips them.
void TestWindow::first_window_shows_the_controls()
{
    QFETCH(QSize, size);
    Started s;
    s.window->resize(size);
    // The resize is applied through the event loop, so the size is awaited before layouts are
    // measured.
    QTRY_COMPARE(s.window->size(), size);
    // A short extra wait so that layouts can settle after the resize before positions are read.
    QTest::qWait(50);
    QStringList names = {"import_btn", "export_btn", "functn_0",     "functn_1", "functn_2",
                         "functn_3",   "rbtn_rgb",   "rbtn_rev_rgb", "rbtn_ryb", "rbtn_rev_ryb"};
    // Eight rule buttons, rbtn_rule_0 to 7, and seven sync buttons, rbtn_sync_0 to 6.
    for (int i = 0; i < 8; ++i)
        names << QStringLiteral("rbtn_rule_%1").arg(i);
    for (int i = 0; i < 7; ++i)
        names << QStringLiteral("rbtn_sync_%1").arg(i);
    QList<QWidget*> controls;
    for (const QString& name : names)
        controls.append(s.find<QWidget>(name));
    auto* table = s.find<CubeTable>();
    // Five cubes in the result table, indexes 0 to 4, each checked for its hex field, RGB group
    // and blue slider.
    for (int idx = 0; idx < 5; ++idx) {
        QWidget* cube = table->cube(idx);
        for (const char* name : {"le_hec", "gbox_rgb", "hs_rgb_b"})
            controls.append(cube->findChild<QWidget*>(name));
        // The numeric spin box is listed only when the table shows numeric boxes.
        if (table->numeric_boxes_shown()) // a narrow table hides them on purpose
            controls.append(cube->findChild<QWidget*>("sp_rgb_b"));
    }
    for (QWidget* control : controls) {
        QVERIFY(control);
        QVERIFY2(control->isVisible(), qPrintable(control->objectName()));
        // Starts in the control's own coordinates, a rect at 0,0 with the control's size.
        QRect rect = control->rect();
        // Climbs up to the top-level window, moving the rect into each parent's coordinates and
        // checking that the parent's rect contains it.
        for (QWidget* w = control; !w->isWindow(); w = w->parentWidget()) {
            // Worked case: a 10x10 control at pos 5,5 becomes rect 5,5 10x10 in its parent; in a
            // 12x12 parent it reaches 15 and is reported as clipped.
            rect.translate(w->pos());
            const QRect outer = w->parentWidget()->rect();
            QVERIFY2(outer.contains(rect),
                     qPrintable(QStringLiteral("%1 clipped by %2 (%3): %4,%5 %6x%7 in %8x%9")
                                    .arg(control->objectName(), w->parentWidget()->objectName(),
                                         w->parentWidget()->metaObject()->className())
                                    .arg(rect.x())
                                    .arg(rect.y())
                                    .arg(rect.width())
                                    .arg(rect.height())
                                    .arg(outer.width())
                                    .arg(outer.height())));
        }
    }
}

// The Rule dock stands its groups side by side where the first window makes it short and wide,
// and one under the other again when the user narrows it (it can always be narrowed back).
void TestWindow::rule_groups_follow_the_dock_width()
{
    Started s;
    auto* dock = s.find<QDockWidget>("rule_dock_widget");
    auto* first_rule = s.find<QWidget>("rbtn_rule_0");
    auto* first_sync = s.find<QWidget>("rbtn_sync_0");
    // Side by side means the first sync button lies to the right of the first rule button in the
    // dock's coordinates; stacked, it does not.
    const auto side_by_side = [&] {
        return first_sync->mapTo(dock, QPoint()).x() > first_rule->mapTo(dock, QPoint()).x();
    };
    QVERIFY(side_by_side());
    // Narrows the dock to its own minimum size hint, the narrowest width its layout asks for.
    s.window->resizeDocks({dock}, {dock->minimumSizeHint().width()}, Qt::Horizontal);
    QTRY_VERIFY(!side_by_side());
    // The dock must actually reach that width, so the stacked layout really lets it be narrowed
    // that far.
    QTRY_COMPARE(dock->width(), dock->minimumSizeHint().width());
    // Widening to 400 pixels must bring the groups side by side again.
    s.window->resizeDocks({dock}, {400}, Qt::Horizontal);
    QTRY_VERIFY(side_by_side());
}

void TestWindow::dock_mask_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<QStringList>("shown");

    // The rows fit bit i standing for the i-th name of the list in dock_mask: 17 is 1 + 16, result
    // and operation; 72 is 8 + 64, script and rule.
    QTest::newRow("0") << 0 << QStringList{};
    // 200 is 128 + 72: bit 7 matches no dock, so only script and rule show.
    QTest::newRow("200 acts like 72") << 200 << QStringList{"script", "rule"};
    // 127 sets the seven low bits, so every dock shows.
    QTest::newRow("127") << 127
                         << QStringList{"result", "transformation", "mode", "script", "operation", "channel",
                                        "rule"};
    QTest::newRow("17") << 17 << QStringList{"result", "operation"};
}

void TestWindow::dock_mask()
{
    QFETCH(int, mask);
    QFETCH(QStringList, shown);

    SysArgv argv;
    // The dock mask passed as if given on the command line.
    argv.window = mask;
    Started s(argv);
    const QStringList all = {"result", "transformation", "mode", "script", "operation", "channel", "rule"};
    for (const QString& name : all) {
        // Each dock's shown state and its Window entry's check mark must both follow the mask.
        QCOMPARE(!s.dock(name)->isHidden(), shown.contains(name));
        QCOMPARE(s.action("action" + name.left(1).toUpper() + name.mid(1))->isChecked(), shown.contains(name));
    }
}

void TestWindow::input_file_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content"); // "" writes a small PNG picture
    QTest::addColumn<int>("view");

    PaletteRecord record;
    // Hues 0, 60, 120, 180 and 240, with saturation 0.5 and value 0.75; only the first, hue 0, is
    // compared later.
    for (int i = 0; i < 5; ++i)
        record.colors[size_t(i)] = Color(Triple(i * 60.0, 0.5, 0.75), "hsv");
    const QByteArray set_document =
        QByteArray::fromStdString(write_json(document_json("set", {record}, DocumentSettings{})));
    // A set document loads its colors but leaves the wheel shown.
    QTest::newRow("set document keeps the wheel") << "a.zts" << set_document << 0;
    QTest::newRow("depot document shows the depot")
        << "b.json" << QByteArray(R"({"version": "v2.8.27-x2d3s3-pre", "type": "depot", "palettes": []})") << 3;
    // The extension is matched regardless of case: ".PNG" is still taken as a picture.
    QTest::newRow("upper-case PNG shows the image") << "c.PNG" << QByteArray() << 1;
    // Content that is not JSON, a JSON object of unknown type, or a JSON array leaves the starting
    // wheel view.
    QTest::newRow("not JSON is ignored") << "d.zts" << QByteArray("not json") << 0;
    QTest::newRow("unknown type is ignored") << "e.json" << QByteArray(R"({"type": "other"})") << 0;
    QTest::newRow("array is ignored") << "f.json" << QByteArray(R"([1, 2])") << 0;
}

void TestWindow::input_file()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(int, view);

    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    // An empty content column means a picture: an 8x6 red PNG saved under the row's name.
    if (content.isEmpty()) {
        QImage picture(8, 6, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(path, "PNG"));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    SysArgv argv;
    argv.input = path;
    // The file is handed to the window as its command-line input at construction.
    Started s(argv);
    QCOMPARE(s.window->current_view(), view);
    // A picture is decoded on the image worker's thread: it opens shortly after the window.
    QTRY_COMPARE(s.find<Image>()->has_image(), view == 1);
    // Only the set document changes the current set: its main color has hue 0.
    const Color& main_color = s.window->args().sys_color_set.colors()[0];
    QCOMPARE(main_color.hec() == Color(Triple(0.0, 0.5, 0.75), "hsv").hec(), name == "a.zts");
}

// The command line's picture is read and decoded off the GUI thread: a picture that is slow to
// come (a pipe whose writer waits) does not keep the window from appearing.
void TestWindow::input_picture_never_holds_the_window()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("slow.png"));
    // A named pipe: opening it for reading blocks until a writer opens it, so a reader on the GUI
    // thread would keep the window from showing.
    QVERIFY(mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // The PNG is encoded in memory first, so the writer thread only has to write bytes.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(picture.save(&buffer, "PNG"));
    // Atomic because the writer thread sets it while the test thread reads it.
    std::atomic<bool> writing{false};
    std::thread writer([&] {
        // The writer waits 500 ms, well past the window's appearance if the window does not wait
        // for the picture.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        writing = true; // from here on a reader blocked on the pipe could go on
        // Opening the pipe for writing blocks until a reader has it open, so the bytes go out only
        // once the window reads.
        QFile out(path);
        if (out.open(QIODevice::WriteOnly))
            out.write(bytes);
    });
    SysArgv argv;
    argv.input = path;
    bool shown_before_the_picture_came = false;
    {
        Started s(argv);
        // Sampled just after the constructor returned with the window exposed: if writing is still
        // false, the window appeared before any picture data could come.
        shown_before_the_picture_came = !writing && s.window->isVisible();
        // The picture still has to arrive and be displayed once the writer sends it.
        QTRY_VERIFY(s.find<Image>()->has_display());
        // Joined while the window is alive, and before the std::thread object is destroyed, which
        // a joinable thread must not be.
        writer.join();
    }
    QVERIFY(shown_before_the_picture_came);
}

void TestWindow::status_bar_data()
{
    QTest::addColumn<int>("view");
    QTest::addColumn<QVector<int>>("value");
    QTest::addColumn<QString>("text");

    // Each row emits its view's status signal with these values and expects the status bar to show
    // this exact text.
    QTest::newRow("wheel") << 0 << QVector<int>{7, 6} << "Current Color: Bright Blue.";
    QTest::newRow("image") << 1 << QVector<int>{10, 20} << "Image Size: 10 x 20.";
    QTest::newRow("board") << 2 << QVector<int>{0, 2, 2, 3, 1} << "Board Volume: Row 2, Col 2; Total 3, Index 2.";
    QTest::newRow("depot") << 3 << QVector<int>{1, 3, 0, 0} << "Depot Volume: Row 1, Col 3; Total 0, Index 0.";
}

void TestWindow::status_bar()
{
    QFETCH(int, view);
    QFETCH(QVector<int>, value);
    QFETCH(QString, text);

    Started s;
    switch (view) {
    // Emits the view's signal straight from the test, without any user action in the view.
    case 0: emit s.find<Wheel>()->ps_status_changed(value); break;
    case 1: {
        QStringList texts; // the image view sends its values as texts (one-decimal percents)
        for (int v : value)
            texts << QString::number(v);
        emit s.find<Image>()->ps_status_changed(texts);
        break;
    }
    case 2: emit s.find<Board>()->ps_status_changed(value); break;
    case 3: emit s.find<Depot>()->ps_status_changed(value); break;
    }
    // Read right after the emit with no wait, so the window has to set the message while the
    // signal is being emitted.
    QCOMPARE(s.window->statusBar()->currentMessage(), text);
}

void TestWindow::docks_hold_their_widgets()
{
    Started s;
    // The table inside the result dock must be the same object as the one found by type anywhere
    // in the window.
    QCOMPARE(s.dock("result")->widget()->findChild<CubeTable*>(), s.find<CubeTable>());
    QVERIFY(s.dock("rule")->widget()->findChild<Rule*>());
    QVERIFY(s.dock("mode")->widget()->findChild<Mode*>());
    QVERIFY(s.dock("operation")->widget()->findChild<Operation*>());
}

// A click on a rule button in the Rule dock regenerates the live set, and the result table shows
// the new colors.
void TestWindow::rule_dock_regenerates_result()
{
    Started s;
    Args& args = s.window->args();
    // The second color's hex before the rule changes, to detect that the set was regenerated.
    const std::string before = args.sys_color_set.colors()[1].hec();
    // Rule button 2 stands for the triad rule, as the check on hm_rule below shows.
    auto* triad = s.find<QRadioButton>("rbtn_rule_2");
    QVERIFY(triad);
    // Clicked 5 pixels from the left edge at half height, not at the button's centre.
    QTest::mouseClick(triad, Qt::LeftButton, {}, QPoint(5, triad->height() / 2));
    QCOMPARE(args.hm_rule, QStringLiteral("triad"));
    QVERIFY(args.sys_color_set.colors()[1].hec() != before); // the default rule is analogous
    // Every cube's hex field, cube_0 to cube_4, must show the hex of the set's color at the same
    // index.
    for (int i = 0; i < 5; ++i) {
        auto* hec = s.find<QWidget>(QStringLiteral("cube_%1").arg(i))->findChild<QLineEdit*>("le_hec");
        QCOMPARE(hec->text(), QString::fromStdString(args.sys_color_set.colors()[size_t(i)].hec()));
    }
}

// Importing a document through the Operation dock refreshes the result table and the Rule dock.
void TestWindow::import_refreshes_result()
{
    Started s;
    PaletteRecord record;
    for (int i = 0; i < 5; ++i)
        record.colors[size_t(i)] = Color(Triple(10.0 + i * 70.0, 0.8, 0.9), "hsv");
    // The rule is saved in the document too; pentad corresponds to rule button 4, checked below.
    record.rule = "pentad";
    QTemporaryDir dir;
    const QString path = dir.filePath("five.zts");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(write_json(document_json("set", {record}, DocumentSettings{}))));
    file.close();

    // The asker returns the written path without any dialog, so the import reads that file.
    s.find<Operation>()->set_file_asker([&path](const FileDialogSpec&) { return path; });
    QTest::mouseClick(s.button("import_btn"), Qt::LeftButton);
    auto* main_hec = s.find<QWidget>("cube_0")->findChild<QLineEdit*>("le_hec");
    // The main cube's hex field must show the imported first color.
    QCOMPARE(main_hec->text(), QString::fromStdString(record.colors[0].hec()));
    QVERIFY(s.find<QRadioButton>("rbtn_rule_4")->isChecked()); // pentad
}

// The Mode dock's info boxes show and change the setting of the view shown; with the depot shown
// they change no setting.
void TestWindow::info_boxes_follow_view()
{
    Started s;
    Args& args = s.window->args();
    auto* major = s.find<QCheckBox>("ckb_major");
    QVERIFY(major);
    // A copy of the per-view info settings, indexed by view as in current_view.
    const auto before = args.show_info_pts;
    click_menu(s.window.get(), "View", "Board");
    // With the board shown the box shows entry 2: checked when that entry is 1 or 3.
    QCOMPARE(major->isChecked(), before[2] == 1 || before[2] == 3);
    QTest::mouseClick(major, Qt::LeftButton, {}, QPoint(5, major->height() / 2));
    // The click sets bit 0 of the board's entry to match the new check state.
    QCOMPARE(args.show_info_pts[2] & 1, major->isChecked() ? 1 : 0);
    // The board tracks the mouse only while its entry is nonzero.
    QCOMPARE(s.find<Board>()->hasMouseTracking(), args.show_info_pts[2] != 0);
    // The wheel's entry, index 0, is left as it was.
    QCOMPARE(args.show_info_pts[0], before[0]);

    click_menu(s.window.get(), "View", "Depot");
    const auto in_depot = args.show_info_pts;
    QTest::mouseClick(major, Qt::LeftButton, {}, QPoint(5, major->height() / 2));
    // With the depot shown the click leaves every entry of the array unchanged.
    QCOMPARE(args.show_info_pts, in_depot);
}

PALLISTO_GUI_TEST("tst_window", TestWindow)
#include "tst_window.moc"
