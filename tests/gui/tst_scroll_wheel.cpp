// The mouse wheel over the docks and the settings dialog scrolls them and never changes or
// focuses a control it merely passes over; a control that already has the focus takes the wheel.
// Every change made through a control of the work is one undo step. The wheel turns are delivered
// as the window system delivers them: to the widget under the pointer, marked spontaneous, so
// that Qt's focus-on-wheel rule and the hand-over to the parents act as for a real mouse.

#include <memory>

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QMouseEvent>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>
#include <QtTest/qtestspontaneevent.h>

#include "main_window.h"
#include "pacore/state/args.h"
#include "support/gui_test.h"
#include "support/test_env.h"
#include "wgets/cube.h"
#include "wgets/general.h"
#include "wgets/settings.h"
#include "wgets/wheel.h"

namespace {

// The controls a wheel could change: number boxes, lists and sliders (scroll bars are the
// wheel's own business).
bool is_value_control(QWidget* w)
{
    return qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w) ||
           (qobject_cast<QAbstractSlider*>(w) && !qobject_cast<QScrollBar*>(w));
}

QList<QWidget*> value_controls(QWidget* within)
{
    QList<QWidget*> controls;
    for (QWidget* w : within->findChildren<QWidget*>())
        if (is_value_control(w) && w->isVisible())
            controls << w;
    return controls;
}

// What every control of `window` shows, one line per control.
QString shown_values(QWidget* window)
{
    QStringList lines;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const QString name = w->objectName();
        if (auto* box = qobject_cast<QAbstractSpinBox*>(w))
            lines << name + '=' + box->text();
        else if (auto* list = qobject_cast<QComboBox*>(w))
            lines << name + '=' + QString::number(list->currentIndex());
        else if (auto* slider = qobject_cast<QSlider*>(w))
            lines << name + '=' + QString::number(slider->value());
        else if (auto* button = qobject_cast<QAbstractButton*>(w); button && button->isCheckable())
            lines << name + '=' + QString::number(button->isChecked());
    }
    return lines.join('\n');
}

// The work and the settings as the program holds them.
QString held_state(Pallisto& window)
{
    const Args& args = window.args();
    QString colors;
    for (int i = 0; i < 5; ++i)
        colors += QString::fromStdString(args.sys_color_set[i].hec()) + ' ';
    const GridValues& g = args.sys_grid_values;
    return colors + QString::fromStdString(args.settings_text("now")) +
           QString(" %1 %2 %3 %4 %5 %6")
               .arg(g.col)
               .arg(g.sum_factor)
               .arg(g.dim_factor)
               .arg(g.assist_factor)
               .arg(QString::fromStdString(g.ctp))
               .arg(g.rev_grid);
}

// A wheel turn of `notches` (positive: away from the user, up) with the pointer at the centre of
// `over`, sent the way the window system sends it. Returns whether the widget under the pointer
// is `over` or one of its parts, so that the turn really passed over it.
bool turn_wheel(QWidget* over, int notches)
{
    QWidget* window = over->window();
    const QPoint at = over->mapTo(window, over->rect().center());
    QWidget* target = window->childAt(at);
    if (!target)
        target = window;
    const QPointF local = target->mapFrom(window, at);
    QWheelEvent wheel(local, target->mapToGlobal(local.toPoint()), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    // As Qt Test sends its mouse events: sendEvent() would take the spontaneous mark off.
    qApp->notify(target, &wheel);
    return target == over || over->isAncestorOf(target);
}

// The scroll area that holds `control`.
QScrollArea* area_of(QWidget* control)
{
    for (QWidget* w = control->parentWidget(); w; w = w->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(w))
            return area;
    return nullptr;
}

// Turns the wheel over every control of `page` in turn and checks that nothing changed but the
// scroll position, which moved wherever the area could move. `label` names the page in messages.
void wheel_over_controls(Pallisto& window, QWidget* page, const QString& label, QWidget* focused)
{
    const QList<QWidget*> controls = value_controls(page);
    for (QWidget* control : controls) {
        const QString what = label + ": " + control->objectName() + " (" +
                             control->metaObject()->className() + ')';
        QScrollArea* area = area_of(control);
        QVERIFY2(area, qPrintable(what));
        area->ensureWidgetVisible(control, 0, 0);
        QScrollBar* bar = area->verticalScrollBar();
        const int position = bar->value();
        const bool down = position < bar->maximum();
        const QString values = shown_values(control->window());
        const QString state = held_state(window);

        QVERIFY2(turn_wheel(control, down ? -1 : 1), qPrintable(what + " is not under the pointer"));
        QVERIFY2(shown_values(control->window()) == values, qPrintable(what + " changed a value"));
        QVERIFY2(held_state(window) == state, qPrintable(what + " changed the work or a setting"));
        QVERIFY2(QApplication::focusWidget() == focused,
                 qPrintable(what + " moved the focus to " +
                            (QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                         : QString("nothing"))));
        if (bar->maximum() > 0)
            QVERIFY2(bar->value() != position, qPrintable(what + ": the area did not scroll"));
        // Nor would a turn with the pointer off the control's centre take the focus.
        QVERIFY2((control->focusPolicy() & Qt::WheelFocus) != Qt::WheelFocus, qPrintable(what));
    }
}

QDockWidget* dock(Pallisto& window, const QString& name)
{
    return window.findChild<QDockWidget*>(name + "_dock_widget");
}

} // namespace

class TestScrollWheel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void wheel_scrolls_every_dock_data();
    void wheel_scrolls_every_dock();
    void wheel_scrolls_the_settings_dialog();
    void focused_control_takes_the_wheel();
    void every_control_edit_is_one_undo_step_data();
    void every_control_edit_is_one_undo_step();

private:
    // A started window, small enough that the docks scroll, with the focus in the wheel view.
    void start()
    {
        SysArgv argv;
        argv.temporary = true;
        _window = std::make_unique<Pallisto>(_resources->path(), argv);
        // Wide enough for the result table's number boxes, low enough that the docks scroll.
        _window->resize(1500, 560);
        _window->show();
        _window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(_window.get()));
        focus_work_area();
    }
    void focus_work_area()
    {
        _window->findChild<Wheel*>()->setFocus();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(_window->findChild<Wheel*>()));
    }
    void undo()
    {
        focus_work_area();
        QTest::keySequence(_window.get(), QKeySequence("Ctrl+Z"));
    }
    QString colors() const
    {
        QString out;
        for (int i = 0; i < 5; ++i)
            out += QString::fromStdString(_window->args().sys_color_set[i].hec()) + ' ';
        return out;
    }

    std::unique_ptr<QTemporaryDir> _resources;
    std::unique_ptr<Pallisto> _window;
};

void TestScrollWheel::initTestCase()
{
    test_env::use_throwaway_home();
}

void TestScrollWheel::init()
{
    _resources = std::make_unique<QTemporaryDir>();
}

void TestScrollWheel::cleanup()
{
    _window.reset();
    _resources.reset();
}

void TestScrollWheel::wheel_scrolls_every_dock_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("with_controls");
    QTest::newRow("result") << "result" << true;
    QTest::newRow("mode") << "mode" << true;
    QTest::newRow("script") << "script" << true;
    QTest::newRow("transformation") << "transformation" << true;
    QTest::newRow("rule") << "rule" << false;
    QTest::newRow("operation") << "operation" << false;
    QTest::newRow("channel") << "channel" << false;
}

void TestScrollWheel::wheel_scrolls_every_dock()
{
    QFETCH(QString, name);
    QFETCH(bool, with_controls);
    start();
    QDockWidget* d = dock(*_window, name);
    QVERIFY(d);
    d->show();
    d->raise();
    QTRY_VERIFY(!d->widget()->visibleRegion().isEmpty());
    QWidget* wheel_view = _window->findChild<Wheel*>();
    QCOMPARE(value_controls(d).isEmpty(), !with_controls);
    if (name == "result")
        QVERIFY(_window->findChild<CubeTable*>()->numeric_boxes_shown());
    wheel_over_controls(*_window, d, name, wheel_view);

    // Over the rest of the dock (buttons, labels, free space) the wheel scrolls as well.
    auto* area = d->findChild<QScrollArea*>();
    QVERIFY(area);
    QScrollBar* bar = area->verticalScrollBar();
    bar->setValue(0);
    const QString state = held_state(*_window);
    QVERIFY(turn_wheel(area->viewport(), -1));
    QCOMPARE(bar->value() > 0, bar->maximum() > 0);
    QCOMPARE(held_state(*_window), state);
    QCOMPARE(QApplication::focusWidget(), wheel_view);

    // The window's keys still act: "2" activates color 1, "U" undoes.
    _window->args().sys_activated_idx = 0;
    QTest::keyClick(wheel_view, Qt::Key_2);
    QCOMPARE(_window->args().sys_activated_idx, 1);
}

void TestScrollWheel::wheel_scrolls_the_settings_dialog()
{
    start();
    _window->findChild<QAction*>("actionSettings")->trigger();
    auto* settings = _window->findChild<Settings*>();
    QVERIFY(QTest::qWaitForWindowExposed(settings));
    auto* tabs = settings->findChild<QTabWidget*>();
    QVERIFY(tabs);
    QWidget* focused = QApplication::focusWidget();
    int scrolled_pages = 0;
    int controls = 0;
    for (int tab = 0; tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        QWidget* page = tabs->widget(tab);
        QTRY_VERIFY(page->isVisible());
        QCOMPARE(QApplication::focusWidget(), focused);
        controls += value_controls(page).size();
        wheel_over_controls(*_window, page, tabs->tabText(tab), focused);
        auto* area = page->findChild<QScrollArea*>();
        QVERIFY(area);
        scrolled_pages += area->verticalScrollBar()->maximum() > 0 ? 1 : 0;
    }
    QVERIFY(scrolled_pages >= 3); // the pages are taller than the dialog: the scrolling was seen
    QVERIFY(controls > 30);       // every number box and list of the three setting pages
}

// A control the user clicked into keeps the wheel: the wheel then steps its value, and the step
// is recorded for undo when the control loses the focus.
void TestScrollWheel::focused_control_takes_the_wheel()
{
    start();
    Cube* cube = _window->findChild<CubeTable*>()->cube(0);
    auto* hue = cube->findChild<QDoubleSpinBox*>("dp_hsv_h");
    QVERIFY(hue && hue->isVisible());
    area_of(hue)->ensureWidgetVisible(hue);
    const double before = hue->value();
    const QString colors_before = colors();
    QTest::mouseClick(hue, Qt::LeftButton);
    QVERIFY(hue->hasFocus());
    QVERIFY(turn_wheel(hue, 1));
    QVERIFY(hue->value() != before);
    QVERIFY(colors() != colors_before);
    undo(); // leaves the box first: its change becomes a step, which undo then takes back
    QCOMPARE(colors(), colors_before);
}

void TestScrollWheel::every_control_edit_is_one_undo_step_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("typed into the H box") << "type hue";
    QTest::newRow("typed into the hex field") << "type hex";
    QTest::newRow("R slider dragged") << "drag red";
    QTest::newRow("R slider moved by a key") << "key red";
    QTest::newRow("Dim F typed") << "type dim";
    QTest::newRow("Dim F slider moved by a key") << "key dim";
}

// One edit through a control, then undo: the work is back where it was, and redo brings the edit
// back, so the edit was exactly one step.
void TestScrollWheel::every_control_edit_is_one_undo_step()
{
    QFETCH(QString, how);
    start();
    Cube* cube = _window->findChild<CubeTable*>()->cube(0);
    const auto held = [this] { return held_state(*_window); };
    const QString before = held();

    if (how == "type hue" || how == "type hex") {
        auto* field = how == "type hue" ? static_cast<QWidget*>(cube->findChild<QDoubleSpinBox*>("dp_hsv_h"))
                                        : static_cast<QWidget*>(cube->findChild<QLineEdit*>("le_hec"));
        area_of(field)->ensureWidgetVisible(field);
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keySequence(field, QKeySequence::SelectAll);
        QTest::keyClicks(field, how == "type hue" ? "123" : "12AB56");
        QTest::keyClick(field, Qt::Key_Return);
    } else if (how == "drag red") {
        auto* slider = cube->findChild<QSlider*>("hs_rgb_r");
        area_of(slider)->ensureWidgetVisible(slider);
        QStyleOptionSlider option;
        option.initFrom(slider);
        option.orientation = slider->orientation();
        option.minimum = slider->minimum();
        option.maximum = slider->maximum();
        option.sliderPosition = slider->value();
        option.sliderValue = slider->value();
        const QRect handle =
            slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider);
        const QPoint from = handle.center();
        const QPoint to(from.x() > slider->width() / 2 ? 2 : slider->width() - 2, from.y());
        QTest::mousePress(slider, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 4; ++step) {
            const QPoint at = from + (to - from) * step / 4;
            QMouseEvent move(QEvent::MouseMove, at, slider->mapToGlobal(at), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(slider, &move);
        }
        QVERIFY(slider->isSliderDown());
        QTest::mouseRelease(slider, Qt::LeftButton, {}, to);
    } else if (how == "key red") {
        auto* slider = cube->findChild<QSlider*>("hs_rgb_r");
        slider->setFocus();
        QTest::keyClick(slider, slider->value() < slider->maximum() ? Qt::Key_Right : Qt::Key_Left);
    } else {
        auto* dim = _window->findChild<SlideText*>("sdt_dim");
        QDockWidget* mode = dock(*_window, "mode");
        mode->show();
        mode->raise();
        QTRY_VERIFY(dim->isVisible());
        if (how == "type dim") {
            auto* box = dim->findChild<QDoubleSpinBox*>("dsp_local");
            area_of(box)->ensureWidgetVisible(box);
            QTest::mouseClick(box, Qt::LeftButton);
            QTest::keySequence(box, QKeySequence::SelectAll);
            QTest::keyClicks(box, "0.25");
            QTest::keyClick(box, Qt::Key_Return);
            QCOMPARE(_window->args().sys_grid_values.dim_factor, 0.25);
        } else {
            auto* slider = dim->findChild<QSlider*>("sdr_local");
            slider->setFocus();
            QTest::keyClick(slider, Qt::Key_Left);
        }
    }
    const QString edited = held();
    QVERIFY2(edited != before, "the edit changed nothing");
    undo();
    QCOMPARE(held(), before);
    QTest::keySequence(_window.get(), QKeySequence("Shift+Z"));
    QCOMPARE(held(), edited);
}

PALLISTO_GUI_TEST("tst_scroll_wheel", TestScrollWheel)
#include "tst_scroll_wheel.moc"
