// The shared controls: sliders and boxes that leave the mouse wheel to the scroll area, the
// labelled value control with its box-slider binding, and the channel check boxes.

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QStyleOptionButton>
#include <QVBoxLayout>
#include <QtTest>

#include "support/gui_test.h"
#include "wgets/general.h"

namespace {

QDoubleSpinBox* box_of(SlideText* st)
{
    return st->findChild<QDoubleSpinBox*>(QStringLiteral("dsp_local"));
}

QSlider* slider_of(SlideText* st)
{
    return st->findChild<QSlider*>(QStringLiteral("sdr_local"));
}

QList<double> announced(const QSignalSpy& spy)
{
    QList<double> values;
    for (const auto& args : spy)
        values << args.at(0).toDouble();
    return values;
}

// Clicks a check box on its indicator, as a user would.
void click_box(QCheckBox* box)
{
    QStyleOptionButton opt;
    opt.initFrom(box);
    const QRect rect = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, box);
    QTest::mouseClick(box, Qt::LeftButton, {}, rect.center());
}

} // namespace

class TestControls : public QObject
{
    Q_OBJECT

private slots:
    void wheel_scrolls_the_dock();
    void focused_controls_keep_navigation_keys();
    void typing_into_the_box();
    void slider_moves_round_through_the_box();
    void set_value_is_silent_and_clamped();
    void column_control();
    void new_range_keeps_slider_position();
    void channel_clicks_data();
    void channel_clicks();
    void channel_set_values_is_silent();
};

void TestControls::wheel_scrolls_the_dock()
{
    // A wheel turn over the slider or the box is left to the parent (the dock's scroll area) and
    // changes nothing while they have no focus; a plain slider would have taken it. Once focused
    // (by a click or Tab) the box takes the wheel.
    QWidget parent;
    auto* layout = new QVBoxLayout(&parent);
    auto* st = new SlideText(&parent);
    st->set_value(0.5);
    auto* plain = new QSlider(Qt::Horizontal, &parent);
    plain->setRange(0, 100);
    plain->setValue(50);
    layout->addWidget(st);
    layout->addWidget(plain);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));

    QSignalSpy spy(st, &SlideText::ps_value_changed);
    const auto turn = [](QWidget* target) {
        const QPoint pos = target->rect().center();
        QWheelEvent wheel(pos, target->mapToGlobal(pos), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &wheel);
        return wheel.isAccepted();
    };
    plain->setFocus();
    QVERIFY(!turn(slider_of(st)));
    QVERIFY(!turn(box_of(st)));
    QCOMPARE(st->get_value(), 0.5);
    QCOMPARE(slider_of(st)->value(), 50000);
    QCOMPARE(spy.count(), 0);
    QVERIFY(turn(plain));
    QVERIFY(plain->value() != 50);

    QSignalSpy finished(st, &SlideText::ps_edit_finished);
    box_of(st)->setFocus();
    QVERIFY(turn(box_of(st)));
    QCOMPARE(st->get_value(), 0.49); // one step down
    QCOMPARE(spy.count(), 1);
    QCOMPARE(finished.count(), 0); // the edit ends when the box loses the focus
    plain->setFocus();
    QCOMPARE(finished.count(), 1);
}

// The window's arrow shortcuts (the Transformation dock's moves) act unless a slider or number
// box has the focus, which then takes the key itself.
void TestControls::focused_controls_keep_navigation_keys()
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* slider = new NoWheelSlider(Qt::Horizontal);
    slider->setRange(0, 100);
    slider->setValue(50);
    auto* box = new NoWheelDoubleSpinBox;
    box->setRange(0.0, 10.0);
    box->setValue(5.0);
    auto* button = new QPushButton(QStringLiteral("Other"));
    layout->addWidget(slider);
    layout->addWidget(box);
    layout->addWidget(button);
    int moves = 0;
    auto* move_up = new QShortcut(QKeySequence(Qt::Key_Up), &window);
    connect(move_up, &QShortcut::activated, [&moves] { ++moves; });
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Up);
    QCOMPARE(slider->value(), 51);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Up);
    QCOMPARE(box->value(), 6.0);
    QCOMPARE(moves, 0);
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Up);
    QCOMPARE(moves, 1);
    // With a modifier the key stays the window's.
    slider->setFocus();
    auto* ctrl_up = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Up), &window);
    connect(ctrl_up, &QShortcut::activated, [&moves] { moves += 10; });
    QTest::keyClick(slider, Qt::Key_Up, Qt::ControlModifier);
    QCOMPARE(moves, 11);
}

void TestControls::typing_into_the_box()
{
    SlideText st;
    QSignalSpy spy(&st, &SlideText::ps_value_changed);
    QDoubleSpinBox* box = box_of(&st);
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("0.5"));
    QCOMPARE(st.get_value(), 0.5);
    QCOMPARE(slider_of(&st)->value(), 50000);
    QCOMPARE(announced(spy), QList<double>{0.5});
}

void TestControls::slider_moves_round_through_the_box()
{
    SlideText st;
    QSignalSpy spy(&st, &SlideText::ps_value_changed);
    QSlider* slider = slider_of(&st);

    // The shown number changes: the value is rounded to it and the slider follows; the box's
    // echo announces the value a second time.
    slider->setSliderPosition(12345);
    QCOMPARE(st.get_value(), 0.12);
    QCOMPARE(slider->value(), 12000);
    QCOMPARE(box_of(&st)->value(), 0.12);
    QCOMPARE(announced(spy), (QList<double>{0.12, 0.12}));

    // The shown number stays: the slider's exact value is kept and announced once.
    spy.clear();
    slider->setSliderPosition(12400);
    QCOMPARE(st.get_value(), 0.124);
    QCOMPARE(box_of(&st)->value(), 0.12);
    QCOMPARE(announced(spy), QList<double>{0.124});

    // Keys move the slider by its single step (1000 positions).
    spy.clear();
    slider->setSliderPosition(50000);
    spy.clear();
    QTest::keyClick(slider, Qt::Key_Right);
    QCOMPARE(st.get_value(), 0.51);
    QVERIFY(!spy.isEmpty());
    QCOMPARE(spy.last().at(0).toDouble(), 0.51);
}

void TestControls::set_value_is_silent_and_clamped()
{
    SlideText st(nullptr, {0.0, 5.0});
    QSignalSpy spy(&st, &SlideText::ps_value_changed);
    st.set_value(2.5);
    QCOMPARE(st.get_value(), 2.5);
    QCOMPARE(slider_of(&st)->value(), 50000);
    st.set_value(-3.0);
    QCOMPARE(st.get_value(), 0.0);
    QCOMPARE(slider_of(&st)->value(), 0);
    st.set_value(9.0);
    QCOMPARE(st.get_value(), 5.0);
    QCOMPARE(spy.count(), 0);

    st.set_disabled(true);
    QVERIFY(!box_of(&st)->isEnabled());
    QVERIFY(!slider_of(&st)->isEnabled());
    st.set_disabled(false);
    QVERIFY(slider_of(&st)->isEnabled());
}

void TestControls::column_control()
{
    SlideText st(nullptr, {1.0, 51.0}, 50, 10, 1, 0, 9.0);
    QCOMPARE(st.get_value(), 9.0);
    QCOMPARE(slider_of(&st)->value(), 8);
    QCOMPARE(box_of(&st)->text(), QStringLiteral("9"));

    QSignalSpy spy(&st, &SlideText::ps_value_changed);
    QTest::keyClick(slider_of(&st), Qt::Key_End);
    QCOMPARE(st.get_value(), 51.0);
    QCOMPARE(box_of(&st)->text(), QStringLiteral("51"));
    QVERIFY(!spy.isEmpty());
    QCOMPARE(spy.last().at(0).toDouble(), 51.0);
}

void TestControls::new_range_keeps_slider_position()
{
    SlideText st;
    st.set_value(0.5);
    QSignalSpy spy(&st, &SlideText::ps_value_changed);
    st.set_num_range({0.0, 2.0});
    QCOMPARE(st.get_value(), 1.0);
    QCOMPARE(slider_of(&st)->value(), 50000);
    QCOMPARE(box_of(&st)->maximum(), 2.0);

    // Reversed ends are stored in order; a range that shuts out the old value keeps the position.
    st.set_num_range({5.0, 3.0});
    QCOMPARE(st.get_num_range(), std::make_pair(3.0, 5.0));
    QCOMPARE(st.get_value(), 4.0);
    QCOMPARE(slider_of(&st)->value(), 50000);
    QCOMPARE(spy.count(), 0);

    SlideText reversed(nullptr, {5.0, 0.0});
    QCOMPARE(reversed.get_num_range(), std::make_pair(0.0, 5.0));
}

void TestControls::channel_clicks_data()
{
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("clicks"); // letters of the boxes clicked in turn
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QStringList>("announced");

    QTest::newRow("another line leaves only the new letter")
        << "rgb" << "s" << "s" << "Selected: S" << QStringList{"s"};
    QTest::newRow("unchecking the last letter announces nothing")
        << "rgb" << "ss" << "" << "Select" << QStringList{"s"};
    QTest::newRow("same line adds in order") << "b" << "r" << "rb" << "Selected: R B"
                                             << QStringList{"rb"};
    QTest::newRow("H after R and G") << "" << "rgh" << "h" << "Selected: H"
                                     << QStringList{"r", "rg", "h"};
    QTest::newRow("unchecking one of three") << "hsv" << "s" << "hv" << "Selected: H V"
                                             << QStringList{"hv"};
}

void TestControls::channel_clicks()
{
    QFETCH(QString, initial);
    QFETCH(QString, clicks);
    QFETCH(QString, selected);
    QFETCH(QString, label);
    QFETCH(QStringList, announced);

    RGBHSVCkb ckb(nullptr, initial, true);
    ckb.set_prefix_text(QStringLiteral("Select"), QStringLiteral("Selected: "));
    ckb.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ckb));
    QSignalSpy spy(&ckb, &RGBHSVCkb::ps_value_changed);
    for (QChar letter : clicks)
        click_box(ckb.findChild<QCheckBox*>(QStringLiteral("ckb_") + letter));

    QCOMPARE(ckb.get_values(), selected);
    QCOMPARE(ckb.findChild<QLabel*>(QStringLiteral("lab_link"))->text(), label);
    for (QChar letter : QStringLiteral("rgbhsv"))
        QCOMPARE(ckb.findChild<QCheckBox*>(QStringLiteral("ckb_") + letter)->isChecked(),
                 selected.contains(letter));
    QStringList got;
    for (const auto& args : spy)
        got << args.at(0).toString();
    QCOMPARE(got, announced);
}

void TestControls::channel_set_values_is_silent()
{
    RGBHSVCkb ckb(nullptr, QStringLiteral("RG"), true);
    ckb.set_prefix_text(QStringLiteral("Link"), QStringLiteral("Linked: "));
    QCOMPARE(ckb.get_values(), QStringLiteral("rg"));
    QSignalSpy spy(&ckb, &RGBHSVCkb::ps_value_changed);
    ckb.set_values(QStringLiteral("b r"));
    QCOMPARE(ckb.get_values(), QStringLiteral("rb"));
    QCOMPARE(ckb.findChild<QLabel*>(QStringLiteral("lab_link"))->text(), QStringLiteral("Linked: R B"));
    QVERIFY(!ckb.findChild<QCheckBox*>(QStringLiteral("ckb_g"))->isChecked());
    ckb.set_values(QString());
    QCOMPARE(ckb.findChild<QLabel*>(QStringLiteral("lab_link"))->text(), QStringLiteral("Link"));
    QCOMPARE(spy.count(), 0);
}

PALLISTO_GUI_TEST("tst_controls", TestControls)
#include "tst_controls.moc"
