// The result table driven by keys and the mouse: hex typing, sliders and boxes through the
// harmony rule, the refresh rules, presses and double-clicks on the squares, copying,
// activation actions and the narrow-table rule.

#include <memory>

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QtTest>

#include "pacore/color/color_set.h"
#include "pacore/color/grid.h"
#include "pacore/color/uniform.h"
#include "pacore/state/args.h"
#include "pacore/views/cube_layout.h"
#include "support/cube_controls.h"
#include "support/gui_test.h"
#include "support/test_env.h"
#include "wgets/cube.h"

namespace {

// Builds five colors from hex codes, each read as the "hec" kind, and passes them in index order
// to the set's recover, so hecs[i] becomes color i of the set.
void set_colors(ColorSet& set, const std::array<const char*, 5>& hecs)
{
    std::array<Color, 5> colors;
    for (int i = 0; i < 5; ++i)
        colors[i] = Color(hecs[i], "hec");
    set.recover(colors);
}

// Rounds the box's midpoint to whole pixels. For example, left 10 and width 25 give 22.5, which
// toPoint rounds to 23.
QPoint center_of(const Box& box)
{
    return QPointF(box.left + box.width / 2, box.top + box.height / 2).toPoint();
}

// A double-click as the window system delivers it: press, release, double-click, release.
void double_click(QWidget* widget, QPoint pos)
{
    // The press and release come first, as in a real double-click. The press is what activates the
    // square, so the cancelled-dialog case can still check the activation.
    QTest::mousePress(widget, Qt::LeftButton, {}, pos);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, pos);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, pos);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, pos);
}

// Types text into a field or box after selecting what it shows.
void retype(QWidget* widget, const QString& text)
{
    // Ctrl+A selects the whole text first, so the typed keys replace what the control showed
    // instead of adding to it.
    QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(widget, text);
}

} // namespace

// Each test gets a fresh Args and CubeTable from init, and cleanup drops them. The temporary home
// directory is shared by all tests for the whole run.
class TestCube : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void layout_and_ranges();
    void hex_typing_data();
    void hex_typing();
    void box_typing_follows_rule();
    void sliders_and_zero_values();
    void assistant_shown_and_edited();
    void refresh_skip_rule_data();
    void refresh_skip_rule();
    void hsv_slider_positions();
    void press_data();
    void press();
    void double_click_edits_assistant();
    void double_click_edits_set_color();
    void copy_data();
    void copy();
    void activation_actions();
    void rule_and_create();
    void narrow_table();
    void number_boxes_fit_their_values_data();
    void number_boxes_fit_their_values();

private:
    // The temporary directory serves as both the home and the resources location. It is removed
    // when the test object is destroyed.
    QTemporaryDir _home;
    std::unique_ptr<Args> _args;
    // The table is given _args.get() and keeps using it, so it must be destroyed before _args;
    // cleanup keeps that order.
    std::unique_ptr<CubeTable> _table;
};

// Runs once before all tests. The uniform source becomes a function that always returns 0.25, so
// any result drawn through it repeats between runs, and between the table and the expected sets
// the tests build.
void TestCube::initTestCase()
{
    QVERIFY(_home.isValid());
    test_env::point_home_at(_home.path());
    set_uniform_source([] { return 0.25; });
}

void TestCube::init()
{
    _args = std::make_unique<Args>(_home.filePath(QStringLiteral("resources")), true);
    // Guards against writing to the real user store: every test must work inside the temporary
    // home.
    QVERIFY(_args->usr_store.startsWith(_home.path()));
    // The custom rule is the default here. box_typing_follows_rule switches to analogous to see
    // the other colors follow an edit.
    _args->hm_rule = QStringLiteral("custom");
    set_colors(_args->sys_color_set, {"3366CC", "CC3366", "66CC33", "808080", "FFCC00"});
    _table = std::make_unique<CubeTable>(_args.get());
    // 900 pixels is wider than the 650-pixel limit in narrow_table, so the number boxes start out
    // shown.
    _table->resize(900, 400);
    _table->show();
    QVERIFY(QTest::qWaitForWindowExposed(_table.get()));
}

// The table goes first because it still points into _args.
void TestCube::cleanup()
{
    _table.reset();
    _args.reset();
}

void TestCube::layout_and_ranges()
{
    // Left to right the cubes show the colors 2, 1, 0, 3, 4.
    for (int k = 0; k + 1 < 5; ++k)
        QVERIFY(_table->cube(cube_display_order[k])->x() <
                _table->cube(cube_display_order[k + 1])->x());
    const Controls ui(_table->cube(0));
    // The hue slider counts thousandths of a degree: 359999 stands for 359.999. Saturation and
    // value sliders count thousandths of the unit range.
    QCOMPARE(ui.hs_hsv_h->maximum(), 359999);
    QCOMPARE(ui.hs_hsv_s->maximum(), 1000);
    QCOMPARE(ui.hs_rgb_r->maximum(), 255);
    QCOMPARE(ui.hs_rgb_g->pageStep(), 0);
    QCOMPARE(ui.dp_hsv_h->maximum(), 360.0);
    QCOMPARE(ui.dp_hsv_s->decimals(), 3);
    QCOMPARE(ui.le_hec->maxLength(), 100);
    QCOMPARE(ui.le_hec->text(), QStringLiteral("3366CC"));
    // 0xCC (204) is the blue part of 3366CC, color 0.
    QCOMPARE(ui.sp_rgb_b->value(), 0xCC);
    QCOMPARE(Controls(_table->cube(4)).le_hec->text(), QStringLiteral("FFCC00"));
    // The color area keeps 0.72 of its width.
    QTRY_COMPARE(ui.cube_color->height(), cube_area_height(ui.cube_color->width()));
}

// Both cases must store the same color, FF0000; only the text left in the field differs.
void TestCube::hex_typing_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("upper case") << "FF0000";
    QTest::newRow("lower case") << "ff0000";
}

// The first four characters are not yet a full code. The set must stay unchanged, and the field
// must keep the partial text without rewriting it.
void TestCube::hex_typing()
{
    QFETCH(QString, typed);
    const Controls ui(_table->cube(1));
    const auto before = _args->sys_color_set.backup();
    QSignalSpy backup(_table.get(), &CubeTable::ps_history_backup);

    retype(ui.le_hec, typed.left(4));
    QCOMPARE(_args->sys_color_set.backup(), before);
    QCOMPARE(ui.le_hec->text(), typed.left(4));

    QTest::keyClicks(ui.le_hec, typed.mid(4));
    // The lower-case entry is stored upper-case, while the next check shows the field keeps the
    // letters as typed.
    QCOMPARE(_args->sys_color_set[1].hec(), std::string("FF0000"));
    QCOMPARE(ui.le_hec->text(), typed); // the typed text stays
    QCOMPARE(ui.hs_rgb_r->value(), 255);
    QCOMPARE(ui.sp_rgb_r->value(), 255);
    QCOMPARE(ui.hs_rgb_b->value(), 0);
    QCOMPARE(ui.dp_hsv_s->value(), 1.0);
    QCOMPARE(ui.hs_hsv_v->value(), 1000);
    QCOMPARE(backup.count(), 0); // typing asks for its undo step when it is finished
    // Return finishes the edit, and only then is the undo step asked for.
    QTest::keyClick(ui.le_hec, Qt::Key_Return);
    QCOMPARE(backup.count(), 1);
}

void TestCube::box_typing_follows_rule()
{
    // The set is first brought in line with the analogous rule, and update_color makes the
    // controls show it. Without this, the expected set would start from colors the rule never
    // produced.
    _args->hm_rule = QStringLiteral("analogous");
    _args->sys_color_set.create("analogous");
    _table->update_color();
    ColorSet expected = _args->sys_color_set;
    QSignalSpy changed(_table.get(), &CubeTable::ps_color_changed);

    const Controls ui(_table->cube(0));
    retype(ui.dp_hsv_s, QStringLiteral("0.3"));
    // Each keystroke that changes the number is one edit: "0", then "0.3".
    for (double s : {0.0, 0.3}) {
        // Each edit copies the color as it stands after the previous modify. This mirrors the
        // table, which applies every keystroke to the already-moved set.
        Color copy = expected[0];
        copy.set_s(s);
        expected.modify("analogous", 0, copy);
    }
    QCOMPARE(_args->sys_color_set.backup(), expected.backup());
    // Saturation is compared as a float, so the literal must be 0.3f.
    QCOMPARE(_args->sys_color_set[0].s(), 0.3f);
    QCOMPARE(ui.dp_hsv_s->text(), QStringLiteral("0.3"));
    QVERIFY(changed.count() >= 1);
    // The other cubes show the colors the rule moved.
    for (int i = 1; i < 5; ++i)
        QCOMPARE(Controls(_table->cube(i)).le_hec->text(),
                 QString::fromStdString(expected[i].hec()));
}

void TestCube::sliders_and_zero_values()
{
    const Controls ui(_table->cube(2));
    QSignalSpy backup(_table.get(), &CubeTable::ps_history_backup);
    // Color 2 is 66CC33; moving red to 0 leaves 00CC33.
    QTest::keyClick(ui.hs_rgb_r, Qt::Key_Home); // R slider to its left end
    QCOMPARE(backup.count(), 1);                // a key step is an undo step at once
    QCOMPARE(_args->sys_color_set[2].r(), 0);
    QCOMPARE(ui.sp_rgb_r->value(), 0);
    QCOMPARE(ui.le_hec->text(), QStringLiteral("00CC33"));

    // A value of 0 makes any color black, hence 000000, with the V slider at 0.
    retype(ui.dp_hsv_v, QStringLiteral("0"));
    QCOMPARE(double(_args->sys_color_set[2].v()), 0.0);
    QCOMPARE(ui.le_hec->text(), QStringLiteral("000000"));
    QCOMPARE(ui.hs_hsv_v->value(), 0);
    QCOMPARE(ui.dp_hsv_v->text(), QStringLiteral("0")); // typing is not rewritten
    QCOMPARE(backup.count(), 1);                         // nor recorded before it is finished
    QTest::keyClick(ui.dp_hsv_v, Qt::Key_Return);
    QCOMPARE(backup.count(), 2);

    // End moves the V slider to its maximum of 1000, which is a value of 1.0.
    QTest::keyClick(ui.hs_hsv_v, Qt::Key_End);
    QCOMPARE(double(_args->sys_color_set[2].v()), 1.0);
    QCOMPARE(ui.dp_hsv_v->value(), 1.0); // after a slider every control follows
    QCOMPARE(backup.count(), 3);
}

void TestCube::assistant_shown_and_edited()
{
    // Cube 1 gets one assistant with a hue shift of 30 and a saturation shift of -0.2. Activating
    // it with index 0 makes cube 1's controls show the assistant color.
    _args->sys_grid_assitlocs[1] = {AssistRecord{0.1, 0.1, 30.0, -0.2, 0.0, true}};
    _args->sys_activated_idx = 1;
    _args->sys_activated_assit_idx = 0;
    _table->update_color();
    const Controls ui(_table->cube(1));
    const auto assist = [this] {
        return gen_assit_color(_args->sys_color_set[1], 30.0, -0.2, 0.0, true);
    };
    QCOMPARE(ui.le_hec->text(), QString::fromStdString(assist().hec()));
    // Without this check the test could not tell the assistant color from the set color.
    QVERIFY(assist().hec() != _args->sys_color_set[1].hec());

    // The slider edits the set color; the controls then show the assistant color derived from it.
    QTest::keyClick(ui.hs_rgb_r, Qt::Key_End);
    // Red reaches 255 in the set color itself, while the field and boxes show the assistant color
    // derived from the new set color.
    QCOMPARE(_args->sys_color_set[1].r(), 255);
    QCOMPARE(ui.le_hec->text(), QString::fromStdString(assist().hec()));
    QCOMPARE(ui.sp_rgb_r->value(), assist().r());
}

void TestCube::refresh_skip_rule_data()
{
    QTest::addColumn<QString>("hec");
    QTest::addColumn<bool>("refreshed");
    // 3366CC has green 0x66 (102), so a stale 7 stays only if the refresh is skipped. For grey
    // 808080, green is 128; for FCFCFC it is 252.
    QTest::newRow("chromatic, unchanged: skipped") << "3366CC" << false;
    QTest::newRow("grey: always refreshed") << "808080" << true;
    QTest::newRow("near white: always refreshed") << "FCFCFC" << true;
}

void TestCube::refresh_skip_rule()
{
    QFETCH(QString, hec);
    QFETCH(bool, refreshed);
    _args->sys_color_set[0].set_hec(hec.toStdString());
    _table->update_color();
    const Controls ui(_table->cube(0));
    {
        // The blocker keeps the table from seeing the change, so the slider goes stale while the
        // stored color is unchanged.
        const QSignalBlocker block(ui.hs_rgb_g);
        ui.hs_rgb_g->setValue(7); // a stale control with the hex code unchanged
    }
    // This second update has the same hex code as the first. Only the rule in the data decides
    // whether the slider is rewritten.
    _table->update_color();
    QCOMPARE(ui.hs_rgb_g->value() != 7, refreshed);
}

void TestCube::hsv_slider_positions()
{
    _args->sys_color_set[0].set_hsv(Triple(120.5, 0.29, 0.5));
    _table->update_color();
    const Controls ui(_table->cube(0));
    // 120.5 degrees in thousandths of a degree gives 120500; saturation 0.29 gives 290.
    QCOMPARE(ui.hs_hsv_h->value(), 120500);
    QCOMPARE(ui.hs_hsv_s->value(), 290);
    QCOMPARE(ui.dp_hsv_h->value(), 120.5);

    // A hue slider move sets the hue in thousandths of a degree.
    QTest::keyClick(ui.hs_hsv_h, Qt::Key_End);
    // End moves the slider to 359999, which is stored as 359.999 degrees.
    QCOMPARE(_args->sys_color_set[0].h(), 359.999f);
}

void TestCube::press_data()
{
    QTest::addColumn<int>("idx");
    QTest::addColumn<QString>("where"); // "assist", "main", "outside"
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("activated");
    QTest::addColumn<int>("assist");

    // Square 2 has two assistants; pressing the second one's box activates cube 2 with assistant
    // 1, and the right button does the same.
    QTest::newRow("assistant box") << 2 << "assist" << int(Qt::LeftButton) << 2 << 1;
    QTest::newRow("assistant box, right button") << 2 << "assist" << int(Qt::RightButton) << 2 << 1;
    // A point at 10% across and 30% down the color rectangle lies outside both assistant boxes, so
    // the activation takes assistant index -1.
    QTest::newRow("main part") << 2 << "main" << int(Qt::LeftButton) << 2 << -1;
    // In these rows the state stays at the starting 0 and 0 that press sets before pressing.
    QTest::newRow("outside the rectangle") << 3 << "outside" << int(Qt::LeftButton) << 0 << 0;
    QTest::newRow("middle button") << 3 << "main" << int(Qt::MiddleButton) << 0 << 0;
}

void TestCube::press()
{
    QFETCH(int, idx);
    QFETCH(QString, where);
    QFETCH(int, button);
    QFETCH(int, activated);
    QFETCH(int, assist);

    // Cube 0 gets one default assistant, so the starting assistant index 0 refers to an existing
    // record.
    _args->sys_grid_assitlocs[0] = {AssistRecord{}};
    _args->sys_grid_assitlocs[2] = {AssistRecord{}, AssistRecord{0.1, 0.1, 0, 0, 0, false}};
    _args->sys_activated_idx = 0;
    _args->sys_activated_assit_idx = 0;
    QSignalSpy changed(_table.get(), &CubeTable::ps_color_changed);

    Square* square = _table->cube(idx)->square();
    const Box rect = square->color_rect();
    QPoint pos;
    if (where == QLatin1String("assist"))
        pos = center_of(square->assist_boxes()[1]);
    else if (where == QLatin1String("main"))
        pos = QPointF(rect.left + rect.width * 0.1, rect.top + rect.height * 0.3).toPoint();
    else
        pos = QPoint(1, 1);
    QTest::mousePress(square, Qt::MouseButton(button), {}, pos);
    QTest::mouseRelease(square, Qt::MouseButton(button), {}, pos);

    QCOMPARE(_args->sys_activated_idx, activated);
    QCOMPARE(_args->sys_activated_assit_idx, assist);
    // A color change is announced exactly when the activation moves away from cube 0. Rows
    // expecting 0 must see none.
    QCOMPARE(changed.isEmpty(), activated == 0);
}

void TestCube::double_click_edits_assistant()
{
    _args->sys_grid_assitlocs[3] = {AssistRecord{0.1, 0.1, 0.0, 0.0, 0.0, false},
                                    AssistRecord{0.2, 0.2, 10.0, 0.1, -0.1, true}};
    Square* square = _table->cube(3)->square();
    const QPoint pos = center_of(square->assist_boxes()[1]);
    const Color picked("00FF80", "hec");
    QSignalSpy backup(_table.get(), &CubeTable::ps_history_backup);
    QString initial;
    // The dialog runs modally inside double_click and blocks it. This zero-delay timer fires from
    // the dialog's event loop, which lets the test read the starting color and then pick 00FF80.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        initial = dialog->currentColor().name().toUpper();
        dialog->setCurrentColor(QColor(0x00, 0xFF, 0x80));
        dialog->accept();
    });
    double_click(square, pos);

    QCOMPARE(_args->sys_activated_idx, 3);
    QCOMPARE(_args->sys_activated_assit_idx, 1);
    // The dialog opened with the assistant color, not the set color.
    const Color grey("808080", "hec");
    // Color 3 is still 808080 from init; the dialog had to start from the assistant 1 color
    // derived from it.
    QCOMPARE(initial, QStringLiteral("#") +
                          QString::fromStdString(gen_assit_color(grey, 10.0, 0.1, -0.1, true).hec()));
    const AssistRecord& rec = _args->sys_grid_assitlocs[3][1];
    // The stored shifts must equal those that turn the unchanged set color into the picked color.
    const auto args = gen_assit_args(_args->sys_color_set[3], picked, true);
    QCOMPARE(rec.h, args[0]);
    QCOMPARE(rec.s, args[1]);
    QCOMPARE(rec.v, args[2]);
    QCOMPARE(_args->sys_color_set[3].hec(), std::string("808080")); // the set color stays
    QCOMPARE(backup.count(), 1);
    // With assistant 1 active, cube 3's controls show the picked color rather than the set color.
    QCOMPARE(Controls(_table->cube(3)).le_hec->text(), QStringLiteral("00FF80"));
}

void TestCube::double_click_edits_set_color()
{
    Square* square = _table->cube(4)->square();
    const Box rect = square->color_rect();
    const QPoint pos = center_of(rect);
    QSignalSpy backup(_table.get(), &CubeTable::ps_history_backup);

    // Cancelled: nothing changes but the activation of the press.
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    double_click(square, pos);
    QCOMPARE(_args->sys_activated_idx, 4);
    QCOMPARE(_args->sys_color_set[4].hec(), std::string("FFCC00"));
    QCOMPARE(backup.count(), 0);

    // This time the dialog is accepted. The set color becomes 123456 and one undo step is asked
    // for.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        dialog->setCurrentColor(QColor(0x12, 0x34, 0x56));
        dialog->accept();
    });
    double_click(square, pos);
    QCOMPARE(_args->sys_color_set[4].hec(), std::string("123456"));
    QCOMPARE(backup.count(), 1);
    QCOMPARE(Controls(_table->cube(4)).le_hec->text(), QStringLiteral("123456"));
}

void TestCube::copy_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("rgb") << "rgb" << "(255, 0, 0)";
    QTest::newRow("hec") << "hec" << "'#FF0000'";
    QTest::newRow("hsv") << "hsv" << "(0.0, 1.0, 1.0)";
    // An unknown kind must leave the clipboard as the test set it.
    QTest::newRow("unknown kind copies nothing") << "lab" << "untouched";
}

void TestCube::copy()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    _args->sys_color_set[3].set_hec("FF0000");
    // The assistant's 120-degree hue shift would give a color other than red. The expected red
    // text proves the set color is copied.
    _args->sys_grid_assitlocs[3] = {AssistRecord{0.1, 0.1, 120.0, 0.0, 0.0, true}};
    _args->sys_activated_idx = 3;
    _args->sys_activated_assit_idx = 0; // the set color is copied, not the assistant color
    QGuiApplication::clipboard()->setText(QStringLiteral("untouched"));
    // clipboard_act returns a callable, which is called at once here.
    _table->clipboard_act(kind)();
    QCOMPARE(QGuiApplication::clipboard()->text(), text);
}

void TestCube::activation_actions()
{
    _args->sys_activated_assit_idx = 0;
    QSignalSpy changed(_table.get(), &CubeTable::ps_color_changed);
    // The shortcuts bind the cubes left to right: the first activates 2, the third 0.
    _table->active_by_num(cube_display_order[0])();
    QCOMPARE(_args->sys_activated_idx, 2);
    QCOMPARE(_args->sys_activated_assit_idx, -1);
    QCOMPARE(changed.count(), 1);
    _table->active_by_num(cube_display_order[2])();
    QCOMPARE(_args->sys_activated_idx, 0);
    // 7 is not a cube index: activation stays at 0 and the signal count stays 2.
    _table->active_by_num(7)();
    QCOMPARE(_args->sys_activated_idx, 0);
    QCOMPARE(changed.count(), 2);
}

void TestCube::rule_and_create()
{
    QSignalSpy backup(_table.get(), &CubeTable::ps_history_backup);
    _args->hm_rule = QStringLiteral("triad");
    // modify_rule applies the new rule to the current set. The check below re-runs create("triad")
    // on a copy of the result and expects an unchanged backup.
    _table->modify_rule();
    ColorSet expected = _args->sys_color_set;
    expected.create("triad");
    QCOMPARE(_args->sys_color_set.backup(), expected.backup());
    QCOMPARE(Controls(_table->cube(3)).le_hec->text(),
             QString::fromStdString(_args->sys_color_set[3].hec()));
    QCOMPARE(backup.count(), 1);

    const auto before = _args->sys_color_set.backup();
    // The set must actually change, yet still match a copy run again through create("triad"). Each
    // call asks for one undo step.
    _table->create_set(true);
    QVERIFY(_args->sys_color_set.backup() != before);
    expected = _args->sys_color_set;
    expected.create("triad");
    QCOMPARE(_args->sys_color_set.backup(), expected.backup());
    QCOMPARE(Controls(_table->cube(0)).le_hec->text(),
             QString::fromStdString(_args->sys_color_set[0].hec()));
    QCOMPARE(backup.count(), 2);
}

void TestCube::narrow_table()
{
    // Checks the four listed number boxes in every cube against the wanted state. The R slider and
    // the hex field must stay shown either way.
    const auto boxes_hidden = [this](bool hidden) {
        for (int i = 0; i < 5; ++i) {
            const Controls ui(_table->cube(i));
            for (QWidget* box : {static_cast<QWidget*>(ui.sp_rgb_r), static_cast<QWidget*>(ui.sp_rgb_b),
                                 static_cast<QWidget*>(ui.dp_hsv_h), static_cast<QWidget*>(ui.dp_hsv_v)})
                if (box->isHidden() != hidden)
                    return false;
            if (ui.hs_rgb_r->isHidden() || ui.le_hec->isHidden())
                return false;
        }
        return true;
    };
    // 649 is below the 650-pixel limit, so the boxes hide.
    _table->resize(649, 300);
    QTRY_VERIFY(boxes_hidden(true));
    QVERIFY(!_table->numeric_boxes_shown());
    _table->resize(650, 300);
    QTRY_COMPARE(_table->width(), 650);
    QVERIFY(boxes_hidden(true)); // exactly 650 keeps the state
    // Only a width above 650 shows them again.
    _table->resize(651, 300);
    QTRY_VERIFY(boxes_hidden(false));

    // Hiding the RGB group does not change the boxes' own state.
    _args->show_rgb = false;
    _table->modify_box_visibility();
    QVERIFY(Controls(_table->cube(0)).gbox_rgb->isHidden());
    QVERIFY(boxes_hidden(false));
    // Shrinking still hides the boxes while the RGB group is hidden. Showing the group again does
    // not bring them back while the table is narrow.
    _table->resize(600, 300);
    QTRY_VERIFY(boxes_hidden(true));
    _args->show_rgb = true;
    _table->modify_box_visibility();
    QVERIFY(boxes_hidden(true));
}

void TestCube::number_boxes_fit_their_values_data()
{
    QTest::addColumn<int>("pixels");
    for (int pixels : {4, 9, 12, 17, 24, 64}) // the font sizes the settings allow run 4-64
        QTest::addRow("%dpx", pixels) << pixels;
}

// 143 must not show as "14", 207.500 as "207" or 0.750 as "0.7": every box's edit field holds
// its whole text at every allowed font size.
void TestCube::number_boxes_fit_their_values()
{
    QFETCH(int, pixels);
    // 207.5 shows as "207.500" with the box's three decimals; 8F is 143, the red of 8F8F8F.
    _args->sys_color_set[0].set_hsv({207.5, 0.75, 0.888});
    _args->sys_color_set[1].set_hec("8F8F8F");
    _table->resize(1600, 600);
    QFont font = _table->font();
    font.setPixelSize(pixels);
    _table->setFont(font);
    _table->update_color();
    QCOMPARE(Controls(_table->cube(1)).sp_rgb_r->text(), QStringLiteral("143"));
    QCOMPARE(Controls(_table->cube(0)).dp_hsv_h->text(), QStringLiteral("207.500"));
    for (int idx = 0; idx < 5; ++idx) {
        for (QAbstractSpinBox* box : _table->cube(idx)->findChildren<QAbstractSpinBox*>()) {
            const auto* edit = box->findChild<QLineEdit*>();
            // The room the box's current text needs in its own font is compared with the edit
            // field's width. QTRY waits for the layout to settle after the font change.
            const int needed = QFontMetrics(box->font()).horizontalAdvance(box->text());
            // The edit field keeps a margin of 2 pixels on each side of its text.
            QTRY_VERIFY2(edit->width() - 4 >= needed,
                         qPrintable(QStringLiteral("%1 of cube %2: \"%3\" needs %4, has %5")
                                        .arg(box->objectName()).arg(idx).arg(box->text())
                                        .arg(needed).arg(edit->width() - 4)));
        }
    }
}

PALLISTO_GUI_TEST("tst_cube", TestCube)
#include "tst_cube.moc"
