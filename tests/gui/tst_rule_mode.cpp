// The Rule and Mode docks driven by clicks and keys, wired to the result table as the main
// window wires them, checking the shared state and the table afterwards.

#include <memory>

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QtTest>

#include "pacore/color/color_set.h"
#include "pacore/color/uniform.h"
#include "pacore/state/args.h"
#include "support/cube_controls.h"
#include "support/gui_test.h"
#include "support/test_env.h"
#include "wgets/cube.h"
#include "wgets/general.h"
#include "wgets/mode.h"
#include "wgets/rule.h"

namespace {

// Clicks a radio button or check box on its indicator, as a user would.
void click_button(QAbstractButton* button)
{
    // initFrom copies the button's rect, state, direction and style into the option, so
    // subElementRect measures the indicator where this button actually draws it.
    QStyleOptionButton opt;
    opt.initFrom(button);
    // A QRadioButton is measured as a radio indicator, and any other button as a check box
    // indicator.
    const auto element = qobject_cast<QRadioButton*>(button) ? QStyle::SE_RadioButtonIndicator
                                                             : QStyle::SE_CheckBoxIndicator;
    const QRect rect = button->style()->subElementRect(element, &opt, button);
    // The click lands at the indicator's centre, in the button's own coordinates, with no
    // modifiers, so the button toggles just as under a real mouse.
    QTest::mouseClick(button, Qt::LeftButton, {}, rect.center());
}

// The five hex codes: what the table shows, and free of the last-digit noise that repeated
// hue arithmetic leaves in the stored HSV values.
QStringList colors_of(const ColorSet& set)
{
    // Reads indices 0 to 4 of the set, so the set must hold at least five colors. Converting to
    // QString lets QCOMPARE print both lists when they differ.
    QStringList hecs;
    for (int i = 0; i < 5; ++i)
        hecs << QString::fromStdString(set[i].hec());
    return hecs;
}

} // namespace

// The temporary home lives for the whole run, while init and cleanup build and drop a fresh Args
// for each test. Changes to hm_rule, color_sys, grid values or the set therefore never carry over
// from one test to the next.
class TestRuleMode : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void rule_click_data();
    void rule_click();
    void rule_custom_keeps_colors();
    void synchronization_click();
    void update_rule_is_silent();
    void color_space();
    void display_boxes_hide_cube_groups();
    void info_boxes();
    void grid_controls();
    void update_grid_vales();

private:
    QTemporaryDir _home;
    std::unique_ptr<Args> _args;
};

void TestRuleMode::initTestCase()
{
    // QTemporaryDir can fail to create its directory, and then every path built from it would be
    // meaningless.
    QVERIFY(_home.isValid());
    test_env::point_home_at(_home.path());
    // Rules that spread colors at random give the same spread every time.
    set_uniform_source([] { return 0.5; });
}

void TestRuleMode::init()
{
    // Args is built over a resources path inside the temporary home. The next check confirms that
    // the user store also resolved under it, so the tests never touch the real home.
    _args = std::make_unique<Args>(_home.filePath(QStringLiteral("resources")), true);
    QVERIFY(_args->usr_store.startsWith(_home.path()));
}

void TestRuleMode::cleanup()
{
    _args.reset();
}

void TestRuleMode::rule_click_data()
{
    // Row i pairs button rbtn_rule_i, its label and Args::global_hm_rules[i], so the texts must
    // follow the same order as that list. For example, row "Triad" expects rbtn_rule_2 to read
    // "Triad" and hm_rule to become global_hm_rules[2].
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("text");
    const char* texts[] = {"Analogous", "Monochromatic", "Triad", "Tetrad",
                           "Pentad",    "Complementary", "Shades", "Custom"};
    for (int i = 0; i < 8; ++i)
        QTest::newRow(texts[i]) << i << Args::global_hm_rules[i] << texts[i];
}

void TestRuleMode::rule_click()
{
    QFETCH(int, button);
    QFETCH(QString, rule);
    QFETCH(QString, text);

    Rule dock(_args.get());
    CubeTable table(_args.get());
    // This is the main window's wiring. Without it the table never receives the rule, and
    // backup_spy would stay at zero.
    connect(&dock, &Rule::ps_rule_changed, &table, &CubeTable::modify_rule);
    dock.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dock));
    QSignalSpy rule_spy(&dock, &Rule::ps_rule_changed);
    QSignalSpy backup_spy(&table, &CubeTable::ps_history_backup);

    auto* radio = dock.findChild<QRadioButton*>(QStringLiteral("rbtn_rule_%1").arg(button));
    QCOMPARE(radio->text(), text);
    // Twice: clicking the checked button regenerates the set again.
    for (int round = 1; round <= 2; ++round) {
        // Disturbing color 1 before each click means the set is no longer in the rule's form, so
        // the click itself must regenerate it. Each round adds exactly one rule signal and one
        // history backup, giving counts 1 and then 2.
        _args->sys_color_set[1].set_hec("123456");
        click_button(radio);
        QVERIFY(radio->isChecked());
        QCOMPARE(_args->hm_rule, rule);
        QCOMPARE(rule_spy.count(), round);
        QCOMPARE(backup_spy.count(), round);
        // Running create once more on the clicked set must give the same hex codes. That holds
        // only if the click already left the set in the rule's form, with the uniform source fixed
        // at 0.5.
        ColorSet expected = _args->sys_color_set;
        expected.create(rule.toStdString());
        QCOMPARE(colors_of(_args->sys_color_set), colors_of(expected));
    }
}

void TestRuleMode::rule_custom_keeps_colors()
{
    Rule dock(_args.get());
    CubeTable table(_args.get());
    connect(&dock, &Rule::ps_rule_changed, &table, &CubeTable::modify_rule);
    dock.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dock));
    // A distinctive color is set on cube 3 before Custom is clicked. Afterwards both the shared
    // set and the table's hex field for cube 3 still show it, while one history backup is still
    // taken.
    _args->sys_color_set[3].set_hec("00FF00");
    const auto before = colors_of(_args->sys_color_set);
    QSignalSpy backup_spy(&table, &CubeTable::ps_history_backup);
    click_button(dock.findChild<QRadioButton*>(QStringLiteral("rbtn_rule_7")));
    QCOMPARE(_args->hm_rule, QStringLiteral("custom"));
    QCOMPARE(colors_of(_args->sys_color_set), before);
    QCOMPARE(backup_spy.count(), 1);
    QCOMPARE(Controls(table.cube(3)).le_hec->text(), QStringLiteral("00FF00"));
}

void TestRuleMode::synchronization_click()
{
    Rule dock(_args.get());
    dock.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dock));
    // A fresh Args starts with synchronization 0.
    QVERIFY(dock.findChild<QRadioButton*>(QStringLiteral("rbtn_sync_0"))->isChecked());
    const auto before = colors_of(_args->sys_color_set);
    const QString rule = _args->hm_rule;
    QSignalSpy spy(&dock, &Rule::ps_rule_changed);

    auto* locked = dock.findChild<QRadioButton*>(QStringLiteral("rbtn_sync_1"));
    QCOMPARE(locked->text(), QStringLiteral("H Locked"));
    // A synchronization click changes only sys_color_set.synchronization: no rule signal, no color
    // change, and the rule's radio button stays checked.
    click_button(locked);
    QCOMPARE(_args->sys_color_set.synchronization, 1);
    QCOMPARE(colors_of(_args->sys_color_set), before);
    QCOMPARE(_args->hm_rule, rule);
    QCOMPARE(spy.count(), 0);
    // The two groups are independent.
    QVERIFY(dock.findChild<QRadioButton*>(
                    QStringLiteral("rbtn_rule_%1").arg(Args::global_hm_rules.indexOf(rule)))
                ->isChecked());

    // Choosing rbtn_sync_6 unchecks "H Locked", so the synchronization buttons exclude one
    // another.
    click_button(dock.findChild<QRadioButton*>(QStringLiteral("rbtn_sync_6")));
    QCOMPARE(_args->sys_color_set.synchronization, 6);
    QVERIFY(!locked->isChecked());
}

void TestRuleMode::update_rule_is_silent()
{
    // This is set before the dock is built, so the constructor reads synchronization 4 from the
    // state.
    _args->sys_color_set.synchronization = 4;
    Rule dock(_args.get());
    QVERIFY(dock.findChild<QRadioButton*>(QStringLiteral("rbtn_sync_4"))->isChecked());
    QSignalSpy spy(&dock, &Rule::ps_rule_changed);
    _args->hm_rule = QStringLiteral("pentad"); // as undo restores a step of another rule
    // update_rule reads hm_rule and checks the matching button (pentad gives rbtn_rule_4) without
    // emitting ps_rule_changed. Restoring state therefore does not trigger a new rule application.
    dock.update_rule();
    QVERIFY(dock.findChild<QRadioButton*>(QStringLiteral("rbtn_rule_4"))->isChecked());
    QCOMPARE(spy.count(), 0);
}

void TestRuleMode::color_space()
{
    Mode dock(_args.get());
    dock.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dock));
    const auto before = colors_of(_args->sys_color_set);
    QSignalSpy spy(&dock, &Mode::ps_color_sys_changed);

    auto* rev_ryb = dock.findChild<QRadioButton*>(QStringLiteral("rbtn_rev_ryb"));
    QCOMPARE(rev_ryb->text(), QStringLiteral("Rev RYB Space"));
    // Rev RYB sets color_sys to 3 and sets dep_rtp, dep_wtp and the set's dep_wtp to 1. It emits
    // one ps_color_sys_changed and leaves the hex codes as they were.
    click_button(rev_ryb);
    QCOMPARE(_args->color_sys, 3);
    QCOMPARE(_args->dep_rtp, 1);
    QCOMPARE(_args->dep_wtp, 1);
    QCOMPARE(_args->sys_color_set.dep_wtp, 1);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(colors_of(_args->sys_color_set), before);

    // RGB returns color_sys and both dep_wtp values to 0.
    click_button(dock.findChild<QRadioButton*>(QStringLiteral("rbtn_rgb")));
    QCOMPARE(_args->color_sys, 0);
    QCOMPARE(_args->dep_wtp, 0);
    QCOMPARE(_args->sys_color_set.dep_wtp, 0);

    // The two OKHSV spaces: the set turns on the OKHSV circle, no color changes.
    const struct
    {
        const char* name;
        const char* text;
        int sys;
        int rtp;
    } okhsv_spaces[] = {{"rbtn_okhsv", "OKHSV Space", 4, 0},
                        {"rbtn_rev_okhsv", "Rev OKHSV Space", 5, 1}};
    // Both OKHSV rows put the set's dep_wtp at ColorSet::hue_okhsv, even though dep_rtp differs
    // between them (0 and 1).
    for (const auto& c : okhsv_spaces) {
        auto* button = dock.findChild<QRadioButton*>(QLatin1String(c.name));
        QVERIFY(button);
        QCOMPARE(button->text(), QLatin1String(c.text));
        click_button(button);
        QCOMPARE(_args->color_sys, c.sys);
        QCOMPARE(_args->dep_rtp, c.rtp);
        QCOMPARE(_args->sys_color_set.dep_wtp, ColorSet::hue_okhsv);
        QCOMPARE(colors_of(_args->sys_color_set), before);
    }

    // update_mode follows the shared state.
    _args->modify_settings("color_sys", 2);
    // update_mode reads color_sys back from the state: 2 checks rbtn_ryb and 5 checks
    // rbtn_rev_okhsv.
    dock.update_mode();
    QVERIFY(dock.findChild<QRadioButton*>(QStringLiteral("rbtn_ryb"))->isChecked());
    _args->modify_settings("color_sys", 5);
    dock.update_mode();
    QVERIFY(dock.findChild<QRadioButton*>(QStringLiteral("rbtn_rev_okhsv"))->isChecked());
}

void TestRuleMode::display_boxes_hide_cube_groups()
{
    Mode dock(_args.get());
    CubeTable table(_args.get());
    // The table's box visibility follows ps_mode_changed, just as in the main window.
    connect(&dock, &Mode::ps_mode_changed, &table, &CubeTable::modify_box_visibility);
    dock.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dock));
    QSignalSpy spy(&dock, &Mode::ps_mode_changed);

    auto* rgb = dock.findChild<QCheckBox*>(QStringLiteral("ckb_rgb"));
    QVERIFY(rgb->isChecked());
    // Unchecking RGB stores show_rgb false and hides the RGB group of all five cubes, while the
    // HSV groups stay visible.
    click_button(rgb);
    QCOMPARE(_args->show_rgb, false);
    QCOMPARE(spy.count(), 1);
    for (int i = 0; i < 5; ++i) {
        QVERIFY(Controls(table.cube(i)).gbox_rgb->isHidden());
        QVERIFY(!Controls(table.cube(i)).gbox_hsv->isHidden());
    }
    click_button(dock.findChild<QCheckBox*>(QStringLiteral("ckb_hsv")));
    QCOMPARE(_args->show_hsv, false);
    QVERIFY(Controls(table.cube(0)).gbox_hsv->isHidden());

    // update_mode announces only a box that changes.
    _args->show_rgb = true;
    // Three signals in all: the RGB uncheck, the HSV uncheck, and this update_mode re-checking RGB
    // after show_rgb was set back to true. The second update_mode finds nothing to change and adds
    // none.
    dock.update_mode();
    QVERIFY(rgb->isChecked());
    QCOMPARE(spy.count(), 3);
    QVERIFY(!Controls(table.cube(4)).gbox_rgb->isHidden());
    dock.update_mode();
    QCOMPARE(spy.count(), 3);
}

void TestRuleMode::info_boxes()
{
    Mode dock(_args.get());
    dock.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dock));
    QSignalSpy spy(&dock, &Mode::ps_info_changed);
    // The trace shows get_info as two bits: minor alone gives 2, both boxes give 3, and major
    // alone gives 1.
    QCOMPARE(dock.get_info(), 0);

    click_button(dock.findChild<QCheckBox*>(QStringLiteral("ckb_minor")));
    QCOMPARE(dock.get_info(), 2);
    QCOMPARE(spy.count(), 1);
    // The signal's argument is true after minor is checked and false after minor is unchecked.
    QCOMPARE(spy.last().at(0).toBool(), true);
    click_button(dock.findChild<QCheckBox*>(QStringLiteral("ckb_major")));
    QCOMPARE(dock.get_info(), 3);
    click_button(dock.findChild<QCheckBox*>(QStringLiteral("ckb_minor")));
    QCOMPARE(dock.get_info(), 1);
    QCOMPARE(spy.last().at(0).toBool(), false);

    spy.clear();
    // update_info sets the boxes quietly: (false, true) gives 2 and (true, true) gives 3, with no
    // signal. The later click proves the boxes still emit afterwards.
    dock.update_info(false, true);
    QCOMPARE(dock.get_info(), 2);
    dock.update_info(true, true);
    QCOMPARE(dock.get_info(), 3);
    QCOMPARE(spy.count(), 0);
    // Still attached after update_info.
    click_button(dock.findChild<QCheckBox*>(QStringLiteral("ckb_major")));
    QCOMPARE(spy.count(), 1);
}

void TestRuleMode::grid_controls()
{
    Mode dock(_args.get());
    dock.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dock));
    // Each SlideText holds a slider named sdr_local and a spin box named dsp_local, found here by
    // name.
    auto* col = dock.findChild<SlideText*>(QStringLiteral("sdt_col"));
    auto* asst = dock.findChild<SlideText*>(QStringLiteral("sdt_asst"));
    // Built, the controls show the state's values.
    const GridValues& values = _args->sys_grid_values;
    QCOMPARE(col->get_value(), double(values.col));
    QCOMPARE(dock.findChild<SlideText*>(QStringLiteral("sdt_sum"))->get_value(), values.sum_factor);
    QCOMPARE(dock.findChild<SlideText*>(QStringLiteral("sdt_dim"))->get_value(), values.dim_factor);
    QCOMPARE(asst->get_value(), values.assist_factor);
    QCOMPARE(dock.findChild<RGBHSVCkb*>(QStringLiteral("cbox_ctp"))->get_values(),
             QString::fromStdString(values.ctp));

    QSignalSpy spy(&dock, &Mode::ps_assistp_changed);
    // End drives the slider to its maximum, which stores col as 51. More than one signal may
    // arrive, so only "at least one" is required.
    QTest::keyClick(col->findChild<QSlider*>(QStringLiteral("sdr_local")), Qt::Key_End);
    QCOMPARE(_args->sys_grid_values.col, 51);
    QVERIFY(spy.count() >= 1);

    auto* asst_box = asst->findChild<QDoubleSpinBox*>(QStringLiteral("dsp_local"));
    // Selecting all first makes the typed "0.25" replace the shown value instead of appending to
    // it.
    asst_box->selectAll();
    QTest::keyClicks(asst_box, QStringLiteral("0.25"));
    QCOMPARE(_args->sys_grid_values.assist_factor, 0.25);

    auto* sum_slider = dock.findChild<SlideText*>(QStringLiteral("sdt_sum"))
                           ->findChild<QSlider*>(QStringLiteral("sdr_local"));
    // Home drives the slider to its minimum, which stores sum_factor as 0.0.
    QTest::keyClick(sum_slider, Qt::Key_Home);
    QCOMPARE(_args->sys_grid_values.sum_factor, 0.0);

    click_button(dock.findChild<QCheckBox*>(QStringLiteral("ckb_rev")));
    QCOMPARE(_args->sys_grid_values.rev_grid, true);

    // Channels: R G B selected, H replaces them; unchecking H stores nothing new.
    _args->sys_grid_values.ctp = "rgb";
    // The refresh happens before spy.clear, so any signal from pushing "rgb" into the boxes is not
    // counted.
    dock.update_grid_vales();
    spy.clear();
    auto* h = dock.findChild<QCheckBox*>(QStringLiteral("ckb_h"));
    // Checking H replaces "rgb" with "h" and emits once. Unchecking H keeps "h", emits nothing,
    // and leaves the link label reading "Select".
    click_button(h);
    QCOMPARE(_args->sys_grid_values.ctp, std::string("h"));
    QCOMPARE(spy.count(), 1);
    click_button(h);
    QCOMPARE(_args->sys_grid_values.ctp, std::string("h"));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(dock.findChild<QLabel*>(QStringLiteral("lab_link"))->text(), QStringLiteral("Select"));
}

void TestRuleMode::update_grid_vales()
{
    Mode dock(_args.get());
    QSignalSpy spy(&dock, &Mode::ps_assistp_changed);
    // On a freshly built dock, refreshing with the defaults shows assist 0.40 and "Selected: R G
    // B" without emitting.
    dock.update_grid_vales(); // the defaults
    auto* asst = dock.findChild<SlideText*>(QStringLiteral("sdt_asst"));
    QCOMPARE(asst->findChild<QDoubleSpinBox*>(QStringLiteral("dsp_local"))->text(),
             QStringLiteral("0.40"));
    QCOMPARE(dock.findChild<QLabel*>(QStringLiteral("lab_link"))->text(),
             QStringLiteral("Selected: R G B"));
    QCOMPARE(spy.count(), 0);

    // A default GridValues with four fields changed. The refreshed controls must show col 20, sum
    // 2.5, S checked and reverse checked.
    GridValues values;
    values.col = 20;
    values.ctp = "sv";
    values.sum_factor = 2.5;
    values.rev_grid = true;
    _args->sys_grid_values = values;
    dock.update_grid_vales();
    QCOMPARE(dock.findChild<SlideText*>(QStringLiteral("sdt_col"))->get_value(), 20.0);
    QCOMPARE(dock.findChild<SlideText*>(QStringLiteral("sdt_sum"))->get_value(), 2.5);
    QVERIFY(dock.findChild<QCheckBox*>(QStringLiteral("ckb_s"))->isChecked());
    QVERIFY(dock.findChild<QCheckBox*>(QStringLiteral("ckb_rev"))->isChecked());
    QCOMPARE(spy.count(), 1); // only the reverse box, which changed
    // The controls' echo does not rewrite the state: it still equals exactly what was assigned.
    QCOMPARE(_args->sys_grid_values, values);
}

PALLISTO_GUI_TEST("tst_rule_mode", TestRuleMode)
#include "tst_rule_mode.moc"
