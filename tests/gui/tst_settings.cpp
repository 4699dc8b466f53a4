// Keyboard shortcuts of the three kinds and the settings dialog, driven by real key presses and
// clicks on a real main window: keys act only where the keymap puts them, rebinding takes effect
// at once, and every setting changed in the dialog survives an exit and a new start.

#include <memory>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include "main_window.h"
#include "pacore/state/args.h"
#include "pacore/state/keymap.h"
#include "pacore/views/settings_form.h"
#include "support/gui_test.h"
#include "support/test_env.h"
#include "wgets/settings.h"
#include "wgets/wheel.h"

namespace form = settings_form;
using Json = nlohmann::ordered_json;

class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void shortcuts_act_where_the_keymap_puts_them();
    void rebinding_moves_and_removes_keys_at_once();
    void conflicting_key_is_marked_and_not_applied();
    void refused_value_is_reported_and_kept();
    void every_setting_survives_exit_and_start();
    void reset_restores_defaults_and_cancel_changes_nothing();
    void reset_binds_the_default_keys_again();
    void ok_leaves_untouched_values_alone();

private:
    std::unique_ptr<Pallisto> start(bool temporary = true)
    {
        SysArgv argv;
        argv.temporary = temporary;
        auto window = std::make_unique<Pallisto>(_resources->path(), argv);
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("the main window did not become active");
        return window;
    }
    static Settings* dialog(Pallisto& window)
    {
        window.findChild<QAction*>("actionSettings")->trigger();
        auto* settings = window.findChild<Settings*>();
        if (!QTest::qWaitForWindowExposed(settings))
            qWarning("the settings dialog did not show");
        return settings;
    }
    static void click(Settings* settings, QDialogButtonBox::StandardButton which)
    {
        QTest::mouseClick(settings->findChild<QDialogButtonBox*>()->button(which), Qt::LeftButton);
    }
    static void type_key(Settings* settings, const char* label, int column, const QString& text)
    {
        QLineEdit* field = settings->key_field(keymap_index(label), column);
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }
    // Presses a key in the main window, as a user whose focus is in the work area.
    static void press(Pallisto& window, const QKeySequence& key)
    {
        QWidget* target = window.focusWidget() ? window.focusWidget() : &window;
        QTest::keySequence(target, key);
    }
    static size_t assistant_points(Pallisto& window)
    {
        const auto& locs = window.args().sys_grid_assitlocs;
        return locs[size_t(window.args().sys_activated_idx)].size();
    }

    std::unique_ptr<QTemporaryDir> _home;
    std::unique_ptr<QTemporaryDir> _resources;
};

void TestSettings::init()
{
    _home = std::make_unique<QTemporaryDir>();
    _resources = std::make_unique<QTemporaryDir>();
    test_env::point_home_at(_home->path());
    init_app_resources();
}

void TestSettings::cleanup()
{
    _resources.reset();
    _home.reset();
}

void TestSettings::shortcuts_act_where_the_keymap_puts_them()
{
    auto window = start();
    Pallisto& w = *window;
    w.findChild<Wheel*>()->setFocus();

    // Menu action: Ctrl+O asks for a depot document.
    QAction* open = w.findChild<QAction*>("actionOpen");
    QCOMPARE(open->shortcuts(), QList<QKeySequence>{QKeySequence("Ctrl+O")} << QKeySequence("Alt+O"));
    QAction* depot_view = w.findChild<QAction*>("actionDepot");
    QSignalSpy switched(depot_view, &QAction::triggered);
    press(w, QKeySequence("F8"));
    QCOMPARE(switched.count(), 1);
    QCOMPARE(w.current_view(), 3);
    press(w, QKeySequence("F5"));
    QCOMPARE(w.current_view(), 0);

    // Window shortcut: "1" activates the color shown first, color 2.
    press(w, QKeySequence("1"));
    QCOMPARE(w.args().sys_activated_idx, 2);
    press(w, QKeySequence("3"));
    QCOMPARE(w.args().sys_activated_idx, 0);

    // View shortcut: Insert adds an assistant point in the wheel view only.
    const size_t before = assistant_points(w);
    press(w, QKeySequence("Ins"));
    QCOMPARE(assistant_points(w), before + 1);
    press(w, QKeySequence("F6")); // image view
    QCOMPARE(w.current_view(), 1);
    press(w, QKeySequence("Ins"));
    QCOMPARE(assistant_points(w), before + 1);
}

void TestSettings::rebinding_moves_and_removes_keys_at_once()
{
    auto window = start();
    Pallisto& w = *window;
    Settings* settings = dialog(w);
    QSignalSpy rebound(settings, &Settings::ps_skey_changed);
    // "1" leaves Activate_Color_2 for F9; Del leaves the wheel's Delete for Activate_Color_0.
    type_key(settings, "Activate_Color_2", 0, "F9");
    type_key(settings, "Delete", 0, "");
    type_key(settings, "Activate_Color_0", 2, "Del");
    click(settings, QDialogButtonBox::Ok);
    QCOMPARE(rebound.count(), 1);
    QVERIFY(settings->isHidden());
    QCOMPARE(w.args().shortcut_keymaps[size_t(keymap_index("Activate_Color_0"))],
             (QStringList{"3", "8", "Del"}));

    // The offscreen platform gives the activation back to no window when a dialog hides.
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.findChild<Wheel*>()->setFocus();
    w.args().sys_activated_idx = 4;
    press(w, QKeySequence("1")); // removed: nothing happens
    QCOMPARE(w.args().sys_activated_idx, 4);
    press(w, QKeySequence("F9"));
    QCOMPARE(w.args().sys_activated_idx, 2);

    // Del now belongs to the window entry only: it activates color 0 and deletes nothing.
    press(w, QKeySequence("Ins"));
    const size_t points = assistant_points(w);
    QVERIFY(points > 0);
    press(w, QKeySequence("Del"));
    QCOMPARE(w.args().sys_activated_idx, 0);
    w.args().sys_activated_idx = 2;
    press(w, QKeySequence("Del"));
    QCOMPARE(w.args().sys_activated_idx, 0);
}

void TestSettings::conflicting_key_is_marked_and_not_applied()
{
    auto window = start();
    Settings* settings = dialog(*window);
    type_key(settings, "Open", 1, "Ctrl+S");
    QLineEdit* open_field = settings->key_field(keymap_index("Open"), 1);
    QLineEdit* save_field = settings->key_field(keymap_index("Save"), 0);
    QVERIFY(open_field->styleSheet().contains("#FFB6AE"));
    QVERIFY(save_field->styleSheet().contains("#FFB6AE"));
    // The tooltips say what Apply will do: the field that held the key keeps it, although the
    // new place comes first in the dialog.
    QCOMPARE(open_field->toolTip(), QString("\"Save\" keeps this key: Apply leaves this field empty."));
    QCOMPARE(save_field->toolTip(),
             QString("This key also stands in \"Open\": Apply keeps it here and empties the field there."));
    click(settings, QDialogButtonBox::Apply);
    const Keymap& keymap = window->args().shortcut_keymaps;
    QCOMPARE(keymap[size_t(keymap_index("Save"))], (QStringList{"Ctrl+S", "Alt+S"}));
    QCOMPARE(keymap[size_t(keymap_index("Open"))], QStringList{"Ctrl+O"});
    // Applying fills the dialog again: the fields show what is kept, in the normal look.
    QCOMPARE(open_field->text(), QString());
    QVERIFY(!save_field->styleSheet().contains("#FFB6AE"));
}

void TestSettings::refused_value_is_reported_and_kept()
{
    auto window = start();
    Settings* settings = dialog(*window);
    QSignalSpy refused(settings, &Settings::ps_refused);
    const QString folder = window->args().usr_image;
    auto* field = settings->findChild<QLineEdit*>("usr_image_0");
    field->clear();
    QTest::keyClicks(field, "/no/such/folder");
    QTimer::singleShot(0, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->accept();
    });
    click(settings, QDialogButtonBox::Apply);
    QCOMPARE(refused.count(), 1);
    QVERIFY(refused.at(0).at(0).toString().contains("usr image"));
    QCOMPARE(window->args().usr_image, folder);
    QCOMPARE(field->text(), folder);
}

namespace {

// A value different from the one shown, and valid, for every kind of row.
void change_row(Settings* settings, const form::Field& field)
{
    const QString key = QString::fromLatin1(field.key);
    const auto control = [&](int i) { return settings->findChild<QWidget*>(key + '_' + QString::number(i)); };
    switch (field.kind) {
    case form::Kind::Int: {
        auto* box = static_cast<QSpinBox*>(control(0));
        box->setValue(box->value() == box->minimum() ? box->minimum() + 1 : box->minimum());
        break;
    }
    case form::Kind::Real: {
        auto* box = static_cast<QDoubleSpinBox*>(control(0));
        box->setValue(box->value() == box->minimum() ? box->minimum() + box->singleStep()
                                                     : box->minimum());
        break;
    }
    case form::Kind::Check: {
        auto* box = static_cast<QCheckBox*>(control(0));
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        break;
    }
    case form::Kind::Choice: {
        auto* list = static_cast<QComboBox*>(control(0));
        if (list->count() > 1)
            list->setCurrentIndex((list->currentIndex() + 1) % list->count());
        break;
    }
    case form::Kind::Rgb:
        static_cast<QSpinBox*>(control(1))->setValue(17);
        break;
    case form::Kind::Range:
        static_cast<QDoubleSpinBox*>(control(0))->setValue(0.0);
        static_cast<QDoubleSpinBox*>(control(2))->setValue(field.high / 2);
        break;
    case form::Kind::Text: {
        auto* text = static_cast<QLineEdit*>(control(0));
        if (key == "export_grid_extns")
            text->setText("_Board");
        else // folders: one that exists
            text->setText(QDir::tempPath());
        break;
    }
    case form::Kind::FontList:
        static_cast<QLineEdit*>(control(0))->setText("Noto Sans; LXGW WenKai");
        break;
    case form::Kind::Texts:
        static_cast<QLineEdit*>(control(0))->setText("<\\t");
        break;
    case form::Kind::InfoFlags: {
        auto* minor = static_cast<QCheckBox*>(control(1));
        QTest::mouseClick(minor, Qt::LeftButton, {}, QPoint(6, minor->height() / 2));
        break;
    }
    case form::Kind::Button:
        break;
    }
}

} // namespace

void TestSettings::every_setting_survives_exit_and_start()
{
    std::string defaults;
    std::vector<Json> changed;
    {
        auto window = start(false);
        defaults = window->args().settings_text("now");
        Settings* settings = dialog(*window);
        // Theme rows change the outline colors' fate; change everything in two applications so
        // that both the theme and the outline colors are written.
        for (const form::Field& field : form::fields())
            if (qstrcmp(field.tab, "System") != 0 || qstrcmp(field.group, "Theme") != 0)
                change_row(settings, field);
        click(settings, QDialogButtonBox::Apply);
        for (const form::Field& field : form::fields())
            if (qstrcmp(field.tab, "System") == 0 && qstrcmp(field.group, "Theme") == 0)
                change_row(settings, field);
        click(settings, QDialogButtonBox::Ok);
        for (const form::Field& field : form::fields())
            changed.push_back(form::shown_value(window->args(), field));
        window->close();
    }
    auto again = start(false);
    QVERIFY(again->args().settings_text("now") != defaults);
    const auto& fields = form::fields();
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].kind == form::Kind::Button)
            continue;
        const Json kept = form::shown_value(again->args(), fields[i]);
        QVERIFY2(kept == changed[i], fields[i].key);
        // and each really differs from its default
        if (qstrcmp(fields[i].key, "lang") != 0) // one language installed: nothing to choose
            QVERIFY2(Json::parse(defaults)[fields[i].key] != Json::parse(again->args().settings_text("now"))[fields[i].key],
                     fields[i].key);
    }
}

void TestSettings::reset_restores_defaults_and_cancel_changes_nothing()
{
    auto window = start();
    Args& args = window->args();
    const std::string defaults = args.settings_text("now");
    Settings* settings = dialog(*window);
    auto* size = settings->findChild<QSpinBox*>("font_size_0");
    size->setValue(30);
    click(settings, QDialogButtonBox::Cancel);
    QVERIFY(settings->isHidden());
    QCOMPARE(args.font_size, 12);

    settings = dialog(*window);
    QCOMPARE(size->value(), 12); // filled again from the state
    size->setValue(30);
    auto* rule = settings->findChild<QComboBox*>("hm_rule_0");
    rule->setCurrentIndex(3);
    click(settings, QDialogButtonBox::Apply);
    QCOMPARE(args.font_size, 30);
    QCOMPARE(args.hm_rule, QString("tetrad"));

    QSignalSpy rule_changed(settings, &Settings::ps_rule_changed);
    QSignalSpy theme_changed(settings, &Settings::ps_theme_changed);
    click(settings, QDialogButtonBox::Reset);
    QCOMPARE(args.settings_text("now"), defaults);
    QCOMPARE(size->value(), 12);
    QCOMPARE(rule_changed.count(), 1);
    QCOMPARE(theme_changed.count(), 1);
    QVERIFY(settings->isVisible()); // Reset keeps the dialog open
}

// F9 given to Close and applied, then Reset and Cancel: the keymap is the default again (Esc
// only), and so are the keys that act.
void TestSettings::reset_binds_the_default_keys_again()
{
    auto window = start();
    Pallisto& w = *window;
    Settings* settings = dialog(w);
    type_key(settings, "Close", 1, "F9");
    click(settings, QDialogButtonBox::Apply);
    QCOMPARE(w.args().shortcut_keymaps[size_t(keymap_index("Close"))], (QStringList{"Esc", "F9"}));
    QSignalSpy rebound(settings, &Settings::ps_skey_changed);
    click(settings, QDialogButtonBox::Reset);
    QCOMPARE(rebound.count(), 1);
    click(settings, QDialogButtonBox::Cancel);
    QCOMPARE(w.args().shortcut_keymaps[size_t(keymap_index("Close"))], QStringList{"Esc"});

    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.findChild<Wheel*>()->setFocus();
    press(w, QKeySequence("F9"));
    QVERIFY2(w.isVisible(), "F9 still closes the window");
    // The default keys act again: "1" activates the first cube's color, 2.
    w.args().sys_activated_idx = 4;
    press(w, QKeySequence("1"));
    QCOMPARE(w.args().sys_activated_idx, 2);
}

// Values that the two-decimal boxes cannot show survive an OK without a touch; a touched box
// writes what it shows.
void TestSettings::ok_leaves_untouched_values_alone()
{
    auto window = start();
    Args& args = window->args();
    QVERIFY(args.modify_settings("volum_ratio", 0.855));
    QVERIFY(args.modify_settings("s_tag_radius", 0.095));
    QVERIFY(args.modify_settings("v_range", Json::array({0.125, 0.875})));
    const std::string before = args.settings_text("now");

    Settings* settings = dialog(*window);
    QSignalSpy changed(settings, &Settings::ps_settings_changed);
    QCOMPARE(settings->findChild<QDoubleSpinBox*>("volum_ratio_0")->text(), QString("0.85"));
    click(settings, QDialogButtonBox::Ok);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(args.settings_text("now"), before);

    settings = dialog(*window);
    auto* upper = settings->findChild<QDoubleSpinBox*>("v_range_2");
    upper->setFocus();
    QTest::keyClick(upper, Qt::Key_Down); // 0.88 shown, one step of 0.1 down
    click(settings, QDialogButtonBox::Ok);
    QCOMPARE(args.v_range[0], 0.125);
    QCOMPARE(args.v_range[1], 0.78);
    QCOMPARE(args.volum_ratio, 0.855);
    QCOMPARE(args.s_tag_radius, 0.095);
}

PALLISTO_GUI_TEST("tst_settings", TestSettings)
#include "tst_settings.moc"
