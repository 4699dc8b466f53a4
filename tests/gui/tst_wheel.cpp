// The color wheel driven by the mouse and keys: color drags in the four color spaces and the three
// overflow modes, press_move, bar drags, assistant point insertion and its limit from every entry
// point, relative and fixed points, the RYB correction, pasting, drag-in, the context menu and
// the dragged-out document. After each gesture the shared state and the result table agree.

#include <cmath>
#include <memory>

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QAbstractButton>
#include <QTimer>
#include <QMimeData>
#include <QShortcut>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include "pacore/color/uniform.h"
#include "pacore/documents/export.h"
#include "pacore/json_writer.h"
#include "pacore/state/args.h"
#include "pacore/state/work_record.h"
#include "pacore/views/wheel_geom.h"
#include "support/gui_test.h"
#include "support/mouse.h"
#include "support/test_env.h"
#include "wgets/cube.h"
#include "wgets/wheel.h"

namespace {

double hue_distance(double a, double b)
{
    return std::fabs(std::remainder(a - b, 360.0));
}

} // namespace

class TestWheel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void hover_marks_follow_a_resize();
    void drag_color_data();
    void drag_color();
    void press_move_data();
    void press_move();
    void bar_drag_data();
    void bar_drag();
    void ctrl_insertion();
    void plus_circle_inserts();
    void limit_from_every_entry_data();
    void limit_from_every_entry();
    void relative_and_fixed_points();
    void ryb_correction();
    void paste_data();
    void paste();
    void drag_in_data();
    void drag_in();
    void context_menu_on_assistant();
    void confirmed_delete_data();
    void confirmed_delete();
    void drag_out_document();
    void shortcuts_rebind();

private:
    // The result table shows what the shared state holds.
    void check_table();
    Point color_point(int idx) const;
    Point assit_point(int idx, int k) const;

    QTemporaryDir _home;
    std::unique_ptr<Args> _args;
    std::unique_ptr<Wheel> _wheel;
    std::unique_ptr<CubeTable> _table;
};

void TestWheel::initTestCase()
{
    QVERIFY(_home.isValid());
    test_env::point_home_at(_home.path());
    qRegisterMetaType<DocSource>();
    set_uniform_source([] { return 0.25; });
}

void TestWheel::init()
{
    _args = std::make_unique<Args>(_home.filePath(QStringLiteral("resources")), true);
    _args->global_temp_dir = std::make_unique<QTemporaryDir>();
    _args->hm_rule = QStringLiteral("analogous");
    std::array<Color, 5> colors{Color("3366CC", "hec"), Color("CC3366", "hec"),
                                Color("66CC33", "hec"), Color("808080", "hec"),
                                Color("FFCC00", "hec")};
    _args->sys_color_set.recover(colors);
    _args->sys_activated_idx = 0;
    _wheel = std::make_unique<Wheel>(_args.get());
    _table = std::make_unique<CubeTable>(_args.get());
    // The main window's wiring, reduced to the table.
    connect(_wheel.get(), &Wheel::ps_color_changed, _table.get(), &CubeTable::update_color);
    _wheel->resize(800, 600);
    _wheel->show();
    _table->show();
    QVERIFY(QTest::qWaitForWindowExposed(_wheel.get()));
    QApplication::setActiveWindow(_wheel.get());
    _wheel->setFocus();
}

void TestWheel::cleanup()
{
    _table.reset();
    _wheel.reset();
    _args.reset();
}

void TestWheel::check_table()
{
    for (int i = 0; i < 5; ++i) {
        auto* hec = _table->cube(i)->findChild<QLineEdit*>(QStringLiteral("le_hec"));
        QVERIFY(hec);
        // The activated cube shows the activated assistant point's color.
        Color shown = _args->sys_color_set[i];
        const int k = _args->sys_activated_assit_idx;
        if (i == _args->sys_activated_idx && k >= 0) {
            const AssistRecord& r = _args->sys_grid_assitlocs[std::size_t(i)][std::size_t(k)];
            shown = gen_assit_color(shown, r.h, r.s, r.v, r.relativity);
        }
        QCOMPARE(hec->text(), QString::fromStdString(shown.hec()));
    }
}

Point TestWheel::color_point(int idx) const
{
    return _wheel->color_points(_wheel->geometry_now())[std::size_t(idx)];
}

Point TestWheel::assit_point(int idx, int k) const
{
    return _wheel->assit_points(_wheel->geometry_now())[std::size_t(idx)][std::size_t(k)];
}

void TestWheel::drag_color_data()
{
    QTest::addColumn<int>("color_sys");
    QTest::addColumn<QString>("overflow");
    QTest::addColumn<double>("radial");
    const std::array<std::pair<const char*, double>, 3> modes{
        {{"cutoff", 1.0}, {"return", 0.8}, {"repeat", 0.2}}};
    for (int sys = 0; sys < 6; ++sys)
        for (const auto& [mode, radial] : modes)
            QTest::addRow("space %d %s", sys, mode) << sys << QString(mode) << radial;
}

// Dragging the main color 1.2 radii out, straight below the centre.
void TestWheel::drag_color()
{
    QFETCH(int, color_sys);
    QFETCH(QString, overflow);
    QFETCH(double, radial);
    QVERIFY(_args->modify_settings("color_sys", color_sys));
    _args->sys_color_set.set_overflow(overflow.toStdString());
    QSignalSpy changed(_wheel.get(), &Wheel::ps_color_changed);
    QSignalSpy backup(_wheel.get(), &Wheel::ps_history_backup);
    const Color before1 = _args->sys_color_set[1];

    const WheelGeometry g = _wheel->geometry_now();
    const QPoint target(int(g.center.x), int(g.center.y + 1.2 * g.radius));
    drag(_wheel.get(), pixel_at(color_point(0)), target);

    // The components the space shows: stored HSV, or OKHSV in the OKHSV spaces.
    const WheelSpace space = WheelSpace::from_color_sys(color_sys);
    const Color& c = _args->sys_color_set[0];
    const auto shown = shown_components(space, c.hsv());
    QVERIFY2(std::fabs(shown[std::size_t(space.radial_index())] - radial) < 0.01,
             qPrintable(QString::number(shown[std::size_t(space.radial_index())])));
    QVERIFY(hue_distance(shown[0], space.okhsv ? 90.0 : angle_to_hue(90.0, space)) < 0.5);
    QVERIFY(_args->sys_color_set[1] != before1); // the rule moved the others
    QVERIFY(changed.count() >= 2);
    QCOMPARE(backup.count(), 1);
    check_table();
    if (overflow == QLatin1String("return")) {
        const Point p = color_point(0);
        QVERIFY(inside_wheel(g, p)); // folded back inside the wheel
    }
}

void TestWheel::press_move_data()
{
    QTest::addColumn<bool>("press_move");
    QTest::newRow("on") << true;
    QTest::newRow("off") << false;
}

void TestWheel::press_move()
{
    QFETCH(bool, press_move);
    _args->press_move = press_move;
    const WheelGeometry g = _wheel->geometry_now();
    const auto before = _args->sys_color_set.backup();
    QSignalSpy backup(_wheel.get(), &Wheel::ps_history_backup);

    // Empty wheel area to the upper left, away from every point.
    const QPoint empty(int(g.center.x + 0.2 * g.radius), int(g.center.y - 0.35 * g.radius));
    QTest::mousePress(_wheel.get(), Qt::LeftButton, {}, empty);
    QCOMPARE(_args->sys_color_set.backup(), before); // a press alone changes nothing
    move(_wheel.get(), empty + QPoint(5, 0));
    QTest::mouseRelease(_wheel.get(), Qt::LeftButton, {}, empty + QPoint(5, 0));
    QCOMPARE(backup.count(), 1); // a release always records a step
    if (press_move) {
        const Point p = color_point(0);
        QVERIFY(std::hypot(p.x - (empty.x() + 5), p.y - empty.y()) < 3.0);
    } else {
        QCOMPARE(_args->sys_color_set.backup(), before);
    }
    check_table();

    // A press on a bar away from its marker.
    const double t = _args->sys_color_set[0].v();
    const Box& bar = g.left_bar;
    const double y = t > 0.5 ? bar.top + 0.1 * bar.height : bar.top + 0.9 * bar.height;
    const QPoint on_bar(int(bar.left + bar.width / 2), int(y));
    const double v_before = _args->sys_color_set[0].v();
    QTest::mousePress(_wheel.get(), Qt::LeftButton, {}, on_bar);
    move(_wheel.get(), on_bar + QPoint(0, 3));
    QTest::mouseRelease(_wheel.get(), Qt::LeftButton, {}, on_bar + QPoint(0, 3));
    if (press_move)
        QVERIFY(std::fabs(_args->sys_color_set[0].v() - read_bar(bar, y + 3)) < 0.01);
    else
        QCOMPARE(_args->sys_color_set[0].v(), v_before);
}

void TestWheel::bar_drag_data()
{
    QTest::addColumn<int>("color_sys");
    QTest::addColumn<bool>("right");
    QTest::newRow("RGB left") << 0 << false;
    QTest::newRow("Rev RGB right") << 1 << true;
}

// Dragging a bar's marker sets the bar component of the activated color.
void TestWheel::bar_drag()
{
    QFETCH(int, color_sys);
    QFETCH(bool, right);
    _args->color_sys = color_sys;
    _args->press_move = false;
    const WheelGeometry g = _wheel->geometry_now();
    const WheelSpace space = WheelSpace::from_color_sys(color_sys);
    const Box& bar = right ? g.right_bar : g.left_bar;
    const std::size_t bi = std::size_t(space.bar_index());
    const Point marker = bar_marker(bar, _args->sys_color_set[0].hsv()[bi]);
    const QPoint target(int(marker.x), int(bar.top + 0.3 * bar.height));
    const float h = _args->sys_color_set[0].h();
    drag(_wheel.get(), pixel_at(marker), target);
    QVERIFY(std::fabs(_args->sys_color_set[0].hsv()[bi] - 0.3) < 0.01);
    QCOMPARE(_args->sys_color_set[0].h(), h);
    check_table();
}

// Ctrl + press inserts an assistant point under the cursor, and the same gesture drags it.
void TestWheel::ctrl_insertion()
{
    const WheelGeometry g = _wheel->geometry_now();
    const QPoint at(int(g.center.x + 0.3 * g.radius), int(g.center.y - 0.6 * g.radius));
    const QPoint to = at + QPoint(-40, 10);
    QTest::keyPress(_wheel.get(), Qt::Key_Control);
    QTest::mousePress(_wheel.get(), Qt::LeftButton, Qt::ControlModifier, at);
    QCOMPARE(_args->sys_grid_assitlocs[0].size(), std::size_t(1));
    QCOMPARE(_args->sys_assit_color_locs[0].size(), std::size_t(1));
    QCOMPARE(_args->sys_activated_assit_idx, 0);
    QVERIFY(_args->sys_grid_assitlocs[0][0].relativity);
    const Point placed = assit_point(0, 0);
    QVERIFY(std::hypot(placed.x - at.x(), placed.y - at.y()) < 2.0);
    move(_wheel.get(), to);
    QTest::mouseRelease(_wheel.get(), Qt::LeftButton, Qt::ControlModifier, to);
    QTest::keyRelease(_wheel.get(), Qt::Key_Control);
    const Point moved = assit_point(0, 0);
    QVERIFY(std::hypot(moved.x - to.x(), moved.y - to.y()) < 2.0);
    check_table();

    // Outside the wheel a Ctrl press does nothing.
    QTest::keyPress(_wheel.get(), Qt::Key_Control);
    QTest::mouseClick(_wheel.get(), Qt::LeftButton, Qt::ControlModifier, QPoint(2, 2));
    QTest::keyRelease(_wheel.get(), Qt::Key_Control);
    QCOMPARE(_args->sys_grid_assitlocs[0].size(), std::size_t(1));
}

// Hovering near a point shows its plus circle; pressing it inserts a point and drags it.
void TestWheel::plus_circle_inserts()
{
    _args->show_info_pts[0] = 1;
    _wheel->setMouseTracking(true);
    const WheelGeometry g = _wheel->geometry_now();
    _args->sys_activated_idx = 4;
    const Point p = color_point(1);
    const QPoint near(int(p.x), int(p.y - g.pt_radius * 1.5));
    move(_wheel.get(), near, Qt::NoButton);
    QVERIFY(_wheel->hover_result().has_value());
    const Box box = _wheel->hover_result()->circles[0].box;
    const QPoint plus(int(box.left + box.width / 2), int(box.top + box.height / 2));
    move(_wheel.get(), plus, Qt::NoButton);
    QVERIFY(_wheel->hover_result().has_value());
    QCOMPARE(_wheel->hover_result()->info_idx, 0);
    // The circles are painted: the picture differs where the plus circle lies until a key clears
    // them.
    const QImage with_circles = _wheel->grab().toImage();
    QTest::keyPress(_wheel.get(), Qt::Key_Shift);
    QTest::keyRelease(_wheel.get(), Qt::Key_Shift);
    QVERIFY(!_wheel->hover_result().has_value());
    const QImage without = _wheel->grab().toImage();
    const QRect circle = QRectF(box.left, box.top, box.width, box.height).toRect();
    QVERIFY(with_circles.copy(circle) != without.copy(circle));
    move(_wheel.get(), near, Qt::NoButton);
    move(_wheel.get(), plus, Qt::NoButton);
    QCOMPARE(_wheel->hover_result()->info_idx, 0);
    QSignalSpy index(_wheel.get(), &Wheel::ps_index_changed);
    const QPoint to = plus + QPoint(-25, -25);
    drag(_wheel.get(), plus, to);
    QCOMPARE(index.count(), 1);
    QCOMPARE(_args->sys_activated_idx, 1);
    QCOMPARE(_args->sys_grid_assitlocs[1].size(), std::size_t(1));
    QCOMPARE(_args->sys_activated_assit_idx, 0);
    const Point moved = assit_point(1, 0);
    QVERIFY(std::hypot(moved.x - to.x(), moved.y - to.y()) < 2.0);
    QVERIFY(!_wheel->hover_result().has_value());
    check_table();
}

// The wheel grows under a still pointer (docks hidden): the marks follow the new geometry.
void TestWheel::hover_marks_follow_a_resize()
{
    _args->show_info_pts[0] = 1;
    _wheel->setMouseTracking(true);
    const WheelGeometry g = _wheel->geometry_now();
    const Point p = color_point(1);
    const QPoint near(int(p.x), int(p.y - g.pt_radius * 1.5));
    move(_wheel.get(), near, Qt::NoButton);
    QVERIFY(_wheel->hover_result().has_value());

    _wheel->resize(1600, 1200); // every point moves far from the pointer
    QVERIFY(!_wheel->hover_result().has_value());

    // Back to the old size the pointer is near the point again.
    _wheel->resize(800, 600);
    QVERIFY(_wheel->hover_result().has_value());
    QCOMPARE(_wheel->hover_result()->main_idx, 1);
}

void TestWheel::limit_from_every_entry_data()
{
    QTest::addColumn<QString>("entry");
    for (const char* entry : {"call", "menu", "shortcut", "ctrl press", "plus circle"})
        QTest::newRow(entry) << QString(entry);
}

// A color holding 31 assistant points refuses another, and no drag starts.
void TestWheel::limit_from_every_entry()
{
    QFETCH(QString, entry);
    _wheel->update_skey();
    const WheelGeometry g = _wheel->geometry_now();
    for (int n = 0; n < 30; ++n)
        QVERIFY(_wheel->insert_assit_point(0.0, -0.05, 0.0));
    // The 31st is still taken.
    QVERIFY(_wheel->insert_assit_point(0.0, -0.05, 0.0));
    _args->sys_activated_assit_idx = -1;
    _table->update_color();
    const auto before = _args->sys_grid_assitlocs;
    const auto colors = _args->sys_color_set.backup();

    if (entry == QLatin1String("call")) {
        QVERIFY(!_wheel->insert_assit_point(10.0, 0.0, 0.0));
    } else if (entry == QLatin1String("menu")) {
        const auto actions = _wheel->context_menu()->actions();
        for (QAction* action : actions)
            if (action->text() == QLatin1String("Insert Ref Point (Ctrl+MV)"))
                action->trigger();
    } else if (entry == QLatin1String("shortcut")) {
        QTest::keyClick(_wheel.get(), Qt::Key_I);
    } else if (entry == QLatin1String("ctrl press")) {
        const QPoint at(int(g.center.x - 0.5 * g.radius), int(g.center.y - 0.5 * g.radius));
        QTest::keyPress(_wheel.get(), Qt::Key_Control);
        drag(_wheel.get(), at, at + QPoint(30, 30), Qt::ControlModifier);
        QTest::keyRelease(_wheel.get(), Qt::Key_Control);
    } else {
        // Info circles are off on a color with more than 25 assistant points, so there is no
        // plus circle to press; a press there is an ordinary press.
        _args->show_info_pts[0] = 3;
        _wheel->setMouseTracking(true);
        const Point p = color_point(0);
        const QPoint near(int(p.x + g.pt_radius * 1.5), int(p.y));
        move(_wheel.get(), near, Qt::NoButton);
        QVERIFY(!_wheel->hover_result().has_value());
        _args->press_move = false;
        drag(_wheel.get(), near + QPoint(int(g.pt_radius), 0), near + QPoint(30, 30));
    }
    QCOMPARE(_args->sys_grid_assitlocs, before);
    QCOMPARE(_args->sys_color_set.backup(), colors);
    QCOMPARE(_args->sys_grid_assitlocs[0].size(), std::size_t(31));
    check_table();
}

// A relative point follows its color; a fixed one stays. Fixing keeps place and color.
void TestWheel::relative_and_fixed_points()
{
    QVERIFY(_wheel->insert_assit_point(40.0, -0.2, 0.0));
    QVERIFY(_wheel->insert_assit_point(-40.0, -0.2, 0.0));
    const Point fixed_at = assit_point(0, 1);
    const Color fixed_color = gen_assit_color(_args->sys_color_set[0], -40.0, -0.2, 0.0, true);
    // A double click on the activated point fixes it.
    const QPoint dc = pixel_at(fixed_at);
    QTest::mouseDClick(_wheel.get(), Qt::LeftButton, {}, dc);
    QTest::mouseRelease(_wheel.get(), Qt::LeftButton, {}, dc);
    const AssistRecord& fixed = _args->sys_grid_assitlocs[0][1];
    QVERIFY(!fixed.relativity);
    QCOMPARE(assit_point(0, 1), fixed_at);
    QCOMPARE(gen_assit_color(_args->sys_color_set[0], fixed.h, fixed.s, fixed.v, false).hec(),
             fixed_color.hec());

    const Point rel_before = assit_point(0, 0);
    const Point color_before = color_point(0);
    const WheelGeometry g = _wheel->geometry_now();
    // Activate the color itself and turn it by a quarter.
    const QPoint to(int(g.center.x), int(g.center.y - 0.5 * g.radius));
    drag(_wheel.get(), pixel_at(color_before), to);
    QCOMPARE(_args->sys_activated_assit_idx, -1);
    const Point rel_after = assit_point(0, 0);
    QVERIFY(std::hypot(rel_after.x - rel_before.x, rel_after.y - rel_before.y) > 20.0);
    QCOMPARE(assit_point(0, 1), fixed_at);
    // The relative point keeps its offset from the color.
    QCOMPARE(_args->sys_grid_assitlocs[0][0].h, 40.0);
    check_table();
}

// Under the RYB layout a relative point keeps its RYB angle from its color.
void TestWheel::ryb_correction()
{
    _args->color_sys = 2;
    _args->hm_rule = QStringLiteral("custom");
    QVERIFY(_wheel->insert_assit_point(30.0, 0.0, 0.0));
    _args->sys_activated_assit_idx = -1;
    const double h0 = _args->sys_color_set[0].h();
    const double ryb_offset = Color::sys_rgb2ryb(h0 + 30.0) - Color::sys_rgb2ryb(h0);
    const WheelGeometry g = _wheel->geometry_now();
    drag(_wheel.get(), pixel_at(color_point(0)),
         QPoint(int(g.center.x - 0.6 * g.radius), int(g.center.y + 0.2 * g.radius)));
    const double h1 = _args->sys_color_set[0].h();
    QVERIFY(hue_distance(h1, h0) > 30.0);
    const double d = _args->sys_grid_assitlocs[0][0].h;
    const double ryb_after = Color::sys_rgb2ryb(h1 + d) - Color::sys_rgb2ryb(h1);
    QVERIFY2(hue_distance(ryb_after, ryb_offset) < 1e-3,
             qPrintable(QStringLiteral("%1 vs %2").arg(ryb_after).arg(ryb_offset)));
    QVERIFY(std::fabs(d - 30.0) > 0.5); // the RGB offset did change
    check_table();
}

void TestWheel::paste_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("taken");
    QTest::newRow("set document") << "set" << true;
    QTest::newRow("depot document") << "depot" << false;
    QTest::newRow("not JSON") << "" << false;
}

void TestWheel::paste()
{
    QFETCH(QString, type);
    QFETCH(bool, taken);
    QString text = QStringLiteral("{not json");
    if (!type.isEmpty())
        text = QString::fromStdString(write_json(
            document_json(type, {current_record(*_args)}, document_settings(*_args))));
    QApplication::clipboard()->setText(text);
    QSignalSpy dropped(_wheel.get(), &Wheel::ps_dropped);
    QSignalSpy backup(_wheel.get(), &Wheel::ps_history_backup);
    _wheel->clipboard_in();
    QCOMPARE(dropped.count(), taken ? 1 : 0);
    QCOMPARE(backup.count(), taken ? 1 : 0);
    if (taken) {
        const DocSource source = dropped.at(0).at(0).value<DocSource>();
        QVERIFY(source.direct);
        QCOMPARE(source.document["type"], "set");
    }

    // A copied color file goes by its path.
    const QString path = _home.filePath(QStringLiteral("colors.GPL"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    auto* mime = new QMimeData;
    mime->setUrls({QUrl::fromLocalFile(path)});
    QApplication::clipboard()->setMimeData(mime);
    dropped.clear();
    _wheel->clipboard_in();
    QCOMPARE(dropped.count(), 1);
    QCOMPARE(dropped.at(0).at(0).value<DocSource>().path, path);
}

void TestWheel::drag_in_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("zts in capitals") << "set.ZTS" << true;
    QTest::newRow("aco") << "swatch.aco" << true;
    QTest::newRow("png") << "picture.png" << false;
    QTest::newRow("no extension") << "README" << false;
}

// Every existing file is let in; one the wheel does not read is refused by name on the drop, not
// silently. A missing file of a kind it does not read is not let in.
void TestWheel::drag_in()
{
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    const QString path = _home.filePath(name);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    QSignalSpy dropped(_wheel.get(), &Wheel::ps_dropped);
    QSignalSpy refused(_wheel.get(), &Wheel::ps_refused_file);
    const QPoint at(100, 100);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(_wheel.get(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(_wheel.get(), &drop);
    QCOMPARE(dropped.count(), accepted ? 1 : 0);
    QCOMPARE(refused.count(), accepted ? 0 : 1);
    if (accepted) {
        const DocSource source = dropped.at(0).at(0).value<DocSource>();
        QVERIFY(!source.direct);
        QCOMPARE(source.path, path);
    } else {
        QCOMPARE(refused.at(0).at(0).toString(), path);
    }

    QMimeData missing;
    missing.setUrls({QUrl::fromLocalFile(_home.filePath("missing_" + name))});
    QDragEnterEvent enter_missing(at, Qt::CopyAction, &missing, Qt::LeftButton, {});
    QApplication::sendEvent(_wheel.get(), &enter_missing);
    QCOMPARE(enter_missing.isAccepted(), accepted); // only a file that is there is refused by name
    QFile::remove(path);
}

// A right click on an assistant point activates it; the menu then offers delete and fix.
void TestWheel::context_menu_on_assistant()
{
    QVERIFY(_wheel->insert_assit_point(60.0, -0.3, 0.0));
    _args->sys_activated_assit_idx = -1;
    QSignalSpy index(_wheel.get(), &Wheel::ps_index_changed);
    const QPoint at = pixel_at(assit_point(0, 0));
    QTest::mouseClick(_wheel.get(), Qt::RightButton, {}, at);
    QContextMenuEvent menu_event(QContextMenuEvent::Mouse, at, _wheel->mapToGlobal(at));
    QApplication::sendEvent(_wheel.get(), &menu_event);
    QCOMPARE(_args->sys_activated_assit_idx, 0);
    QVERIFY(index.count() >= 1);
    QMenu* menu = _wheel->context_menu();
    QTRY_VERIFY(menu->isVisible());
    QStringList visible;
    for (QAction* action : menu->actions())
        if (action->isVisible() && !action->isSeparator())
            visible << action->text();
    QVERIFY(visible.contains(QStringLiteral("Delete Ref Point")));
    QVERIFY(visible.contains(QStringLiteral("Fix Ref Point (DK)")));
    menu->close();

    // The fix entry toggles, and delete removes the point from both lists.
    for (QAction* action : menu->actions())
        if (action->text() == QLatin1String("Fix Ref Point (DK)"))
            action->trigger();
    QVERIFY(!_args->sys_grid_assitlocs[0][0].relativity);
    for (QAction* action : menu->actions())
        if (action->text() == QLatin1String("Delete Ref Point"))
            action->trigger();
    QVERIFY(_args->sys_grid_assitlocs[0].empty());
    QVERIFY(_args->sys_assit_color_locs[0].empty());
    QCOMPARE(_args->sys_activated_assit_idx, -1);
}

void TestWheel::confirmed_delete_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("OK") << "OK" << true;
    QTest::newRow("Cancel") << "Cancel" << false;
}

// The "D" shortcut asks first and deletes only on OK.
void TestWheel::confirmed_delete()
{
    QFETCH(QString, button);
    QFETCH(bool, deleted);
    _wheel->update_skey();
    QVERIFY(_wheel->insert_assit_point(25.0, 0.0, 0.0));
    QString text;
    QTimer::singleShot(0, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        text = box->text();
        for (QAbstractButton* b : box->buttons())
            if (b->text() == button)
                b->click();
    });
    QTest::keyClick(_wheel.get(), Qt::Key_D);
    QCOMPARE(text, QStringLiteral("The selected assistant point will be removed from board."));
    QCOMPARE(_args->sys_grid_assitlocs[0].empty(), deleted);
    QCOMPARE(_args->sys_activated_assit_idx, deleted ? -1 : 0);
}

void TestWheel::drag_out_document()
{
    const QString path = _wheel->write_drag_document();
    QVERIFY(!path.isEmpty());
    QVERIFY(path.startsWith(_args->global_temp_dir->path()));
    QVERIFY(QFileInfo(path).fileName().startsWith(QStringLiteral("Pallisto_Set_")));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const SetReadResult read = read_set_json(file.readAll(), document_settings(*_args));
    QVERIFY(read.record.has_value());
    QCOMPARE(read.record->colors[0].hec(), _args->sys_color_set[0].hec());
}

// One shortcut object per key text; re-binding moves a key to its later action.
void TestWheel::shortcuts_rebind()
{
    _wheel->update_skey();
    QShortcut* del = _wheel->shortcut(QStringLiteral("Del"));
    QVERIFY(del);
    QVERIFY(_wheel->insert_assit_point(10.0, 0.0, 0.0));
    QTest::keyClick(_wheel.get(), Qt::Key_Delete);
    QVERIFY(_args->sys_grid_assitlocs[0].empty());

    // "Del" now also belongs to the insertion (index 38, bound last): it inserts instead.
    _args->shortcut_keymaps[38].append(QStringLiteral("Del"));
    _wheel->update_skey();
    QCOMPARE(_wheel->shortcut(QStringLiteral("Del")), del);
    QTest::keyClick(_wheel.get(), Qt::Key_Delete);
    QCOMPARE(_args->sys_grid_assitlocs[0].size(), std::size_t(1));

    // Copy as hex codes through its default key.
    QTest::keyClick(_wheel.get(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(),
             color_set_text(_args->sys_color_set.colors(), QStringLiteral("hec"),
                            color_text_prefixes(*_args)));
}

PALLISTO_GUI_TEST("tst_wheel", TestWheel)
#include "tst_wheel.moc"
