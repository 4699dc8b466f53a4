// The Transformation, Script and Channel docks driven by clicks, checking the requests they send
// and the shared state they change.

#include <memory>

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QtTest>

#include "pacore/state/args.h"
#include "support/gui_test.h"
#include "support/test_env.h"
#include "wgets/channel.h"
#include "wgets/general.h"
#include "wgets/script.h"
#include "wgets/transformation.h"

namespace {

// Returns the descendant with this object name, and stops the whole run with qFatal instead of
// returning null, so a renamed control shows up as its name rather than as a crash on a null
// pointer.
template <typename T> T* child(QWidget* parent, const QString& name)
{
    T* found = parent->findChild<T*>(name);
    if (!found)
        qFatal("no control %s", qPrintable(name));
    return found;
}

// Presses the centre of the indicator the button's own style draws, not the centre of the widget,
// so the press lands on the box or circle whatever width the layout gives the button.
void click_check(QAbstractButton* button)
{
    QStyleOptionButton opt;
    opt.initFrom(button);
    // Radio buttons and check boxes have different indicator elements, and measuring one with the
    // other's element could put the click outside the drawn mark.
    const auto element = qobject_cast<QRadioButton*>(button) ? QStyle::SE_RadioButtonIndicator
                                                             : QStyle::SE_CheckBoxIndicator;
    QTest::mouseClick(button, Qt::LeftButton, {},
                      button->style()->subElementRect(element, &opt, button).center());
}

// Checks the channel boxes of an RGBHSVCkb so that exactly `letters` are selected.
void select_channels(QWidget* ckb, const QString& letters)
{
    // The cast assumes the caller passes one of the rhc_* controls; get_values below is only
    // reachable through this type.
    auto* rhc = static_cast<RGBHSVCkb*>(ckb);
    const QList<QCheckBox*> boxes = rhc->findChildren<QCheckBox*>();
    // Boxes in creation order: R G B H S V. A box of the other line switches lines at once.
    for (QCheckBox* box : boxes) {
        const QString letter = box->text().toLower();
        if (letters.contains(letter) != box->isChecked())
            click_check(box);
    }
    // Re-reads every state after the first pass and clicks only the boxes that still differ from
    // letters; boxes already right are left alone.
    for (QCheckBox* box : boxes) {
        const QString letter = box->text().toLower();
        if (letters.contains(letter) != box->isChecked())
            click_check(box);
    }
    // get_values gives the checked letters in R G B H S V order, so letters must be written in
    // that order too: "sv", not "vs".
    QCOMPARE(rhc->get_values(), letters);
}

// Maps a value in the SlideText's numeric range to a slider position, assuming the slider starts
// at 0. For a range of 0 to 100 and a maximum of 1000, the value 50 gives 0.5 × 1000 = 500. The
// position is rounded to the nearest step, so a value between steps lands on the nearest one.
void set_slider(QWidget* slide_text, double value)
{
    auto* slider = slide_text->findChild<QSlider*>(QStringLiteral("sdr_local"));
    const auto range = static_cast<SlideText*>(slide_text)->get_num_range();
    // setValue emits valueChanged, so the SlideText takes the new value just as it would from a
    // drag.
    slider->setValue(
        int(std::lround((value - range.first) / (range.second - range.first) * slider->maximum())));
}

} // namespace

class TestImageDocks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void move_and_zoom_buttons();
    void enhance_requests_data();
    void enhance_requests();
    void enhance_with_nothing_selected_sends_nothing();
    void inverse_and_cover_requests();
    void reserve_boxes_share_one_state();
    void script_buttons();
    void zoom_button_label_follows_ratio();
    void channel_clicks_and_recover();

private:
    // Lives for the whole test case and holds both the home folder and the resources folder that
    // every Args is built on.
    QTemporaryDir _home;
    // Rebuilt in init() and dropped in cleanup(), so each test starts from fresh state and no test
    // sees another's changes.
    std::unique_ptr<Args> _args;
};

void TestImageDocks::initTestCase()
{
    QVERIFY(_home.isValid());
    // Done once and before any Args exists, since init() builds the first one.
    test_env::point_home_at(_home.path());
    // QSignalSpy can only record signal arguments of registered types, and the tests later read
    // them back with qvariant_cast.
    qRegisterMetaType<TransformRequest>();
    qRegisterMetaType<ImageScript>();
}

void TestImageDocks::init()
{
    _args = std::make_unique<Args>(_home.filePath(QStringLiteral("resources")), true);
}

void TestImageDocks::cleanup()
{
    _args.reset();
}

void TestImageDocks::move_and_zoom_buttons()
{
    Transformation dock(_args.get());
    QSignalSpy moves(&dock, &Transformation::ps_move);
    QSignalSpy zooms(&dock, &Transformation::ps_zoom);
    QSignalSpy homes(&dock, &Transformation::ps_home);
    // Read at the moment of the click, like zoom_step below. The up and left buttons send the step
    // negated, as in the expected list.
    _args->move_step = 7;
    _args->zoom_step = 1.25; // read at the moment of the click
    for (const char* name : {"pbtn_up", "pbtn_down", "pbtn_left", "pbtn_right"})
        QTest::mouseClick(child<QPushButton>(&dock, QLatin1String(name)), Qt::LeftButton);
    QCOMPARE(moves.count(), 4);
    // Entries are in the order the buttons were clicked just above.
    const QList<QPair<int, int>> want{{0, -7}, {0, 7}, {-7, 0}, {7, 0}};
    for (int i = 0; i < 4; ++i)
        QCOMPARE((QPair<int, int>(moves[i][0].toInt(), moves[i][1].toInt())), want[i]);
    QTest::mouseClick(child<QPushButton>(&dock, "pbtn_zoom_in"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(&dock, "pbtn_zoom_out"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(&dock, "pbtn_home"), Qt::LeftButton);
    QCOMPARE(zooms.count(), 2);
    QCOMPARE(zooms[0][0].toDouble(), 1.25);
    // Zoom out sends the reciprocal of the step: 1 / 1.25 = 0.8.
    QCOMPARE(zooms[1][0].toDouble(), 0.8);
    QCOMPARE(homes.count(), 1);
    // Four move buttons, two zoom buttons and home give the 7 buttons.
    QCOMPARE(dock.move_btns().size(), size_t(7));
}

void TestImageDocks::enhance_requests_data()
{
    QTest::addColumn<QString>("letters");
    QTest::addColumn<bool>("use_result");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QVector<double>>("separations");
    // Without "use result", each separation is the space slider's fraction (50 gives 0.5) times
    // the full scale of its channel: 360 for H gives 180, 1 for S and V gives 0.5, and 255 for RGB
    // gives 127.5.
    QTest::newRow("sv from space") << "sv" << false << "enhance_hsv" << QVector<double>{0.5, 0.5};
    QTest::newRow("hv from space") << "hv" << false << "enhance_hsv" << QVector<double>{180.0, 0.5};
    QTest::newRow("rgb from space")
        << "rgb" << false << "enhance_rgb" << QVector<double>{127.5, 127.5, 127.5};
    // With "use result", the separations are the activated color's own channel values: R and G of
    // (10, 200, 30) give 10 and 200.
    QTest::newRow("rg from the color") << "rg" << true << "enhance_rgb" << QVector<double>{10, 200};
}

void TestImageDocks::enhance_requests()
{
    QFETCH(QString, letters);
    QFETCH(bool, use_result);
    QFETCH(QString, command);
    QFETCH(QVector<double>, separations);
    // Index 2 is made the activated color so the "use result" rows have known channel values to
    // read.
    _args->sys_activated_idx = 2;
    _args->sys_color_set[2] = Color(Rgb{10, 200, 30}, "rgb");
    Transformation dock(_args.get());
    dock.show();
    QSignalSpy requests(&dock, &Transformation::ps_enhance);
    select_channels(child<QWidget>(&dock, "rhc_ehs"), letters);
    set_slider(child<QWidget>(&dock, "sdt_space"), 50);
    // The factor and width sliders reach the request divided by 100: 40 becomes 0.4 and 30 becomes
    // 0.3.
    set_slider(child<QWidget>(&dock, "sdt_factor"), 40);
    set_slider(child<QWidget>(&dock, "sdt_width"), 30);
    if (use_result)
        click_check(child<QCheckBox>(&dock, "ckb_use_result"));
    // The space slider is disabled while "use result" is checked, because its value is then not
    // used.
    QCOMPARE(child<QWidget>(&dock, "sdt_space")->findChild<QSlider*>()->isEnabled(), !use_result);
    QTest::mouseClick(child<QPushButton>(&dock, "pbtn_enhance"), Qt::LeftButton);
    QCOMPARE(requests.count(), 1);
    const auto request = qvariant_cast<TransformRequest>(requests[0][0]);
    QCOMPARE(QString::fromStdString(request.command), command);
    QCOMPARE(QVector<double>(request.separations.begin(), request.separations.end()), separations);
    QCOMPARE(request.factor, 0.4);
    QCOMPARE(request.width, 0.3);
    QVERIFY(!request.reserve);
}

void TestImageDocks::enhance_with_nothing_selected_sends_nothing()
{
    Transformation dock(_args.get());
    dock.show();
    QSignalSpy requests(&dock, &Transformation::ps_enhance);
    // Unchecks every box of the line, so the dock has no channel to build a request from.
    auto* rhc = child<QWidget>(&dock, "rhc_ehs");
    for (QCheckBox* box : rhc->findChildren<QCheckBox*>()) {
        if (box->isChecked())
            click_check(box);
    }
    QVERIFY(static_cast<RGBHSVCkb*>(rhc)->get_values().isEmpty());
    QTest::mouseClick(child<QPushButton>(&dock, "pbtn_enhance"), Qt::LeftButton);
    // With no channel selected, the click is dropped instead of sending a request.
    QCOMPARE(requests.count(), 0);
}

void TestImageDocks::inverse_and_cover_requests()
{
    Transformation dock(_args.get());
    dock.show();
    QSignalSpy requests(&dock, &Transformation::ps_enhance);
    // Channel indices count within their own line: G and B of R G B become {1, 2}, H of H S V
    // becomes {0}. The command's suffix tells which line is meant.
    select_channels(child<QWidget>(&dock, "rhc_inv"), "gb");
    QTest::mouseClick(child<QPushButton>(&dock, "pbtn_inverse"), Qt::LeftButton);
    select_channels(child<QWidget>(&dock, "rhc_cov"), "h");
    // Only cover has its reserve box checked, so the two requests differ in reserve.
    click_check(child<QCheckBox>(&dock, "ckb_reserve_2"));
    QTest::mouseClick(child<QPushButton>(&dock, "pbtn_cover"), Qt::LeftButton);
    QCOMPARE(requests.count(), 2);
    const auto inverse = qvariant_cast<TransformRequest>(requests[0][0]);
    QCOMPARE(inverse.command, std::string("inverse_rgb"));
    QCOMPARE(inverse.channels, (std::vector<int>{1, 2}));
    QVERIFY(!inverse.reserve);
    const auto cover = qvariant_cast<TransformRequest>(requests[1][0]);
    QCOMPARE(cover.command, std::string("cover_hsv"));
    QCOMPARE(cover.channels, (std::vector<int>{0}));
    QVERIFY(cover.reserve);
}

void TestImageDocks::reserve_boxes_share_one_state()
{
    Transformation dock(_args.get());
    dock.show();
    auto* enhance = child<QCheckBox>(&dock, "ckb_reserve_0");
    auto* inverse = child<QCheckBox>(&dock, "ckb_reserve_1");
    auto* cover = child<QCheckBox>(&dock, "ckb_reserve_2");
    // The three reserve boxes mirror one shared state: checking cover checks all three, and
    // unchecking enhance clears all three.
    click_check(cover);
    QVERIFY(enhance->isChecked() && inverse->isChecked() && cover->isChecked());
    click_check(enhance);
    QVERIFY(!enhance->isChecked() && !inverse->isChecked() && !cover->isChecked());
}

void TestImageDocks::script_buttons()
{
    Script dock(_args.get());
    dock.show();
    QSignalSpy extracts(&dock, &Script::ps_extract);
    QSignalSpy filters(&dock, &Script::ps_filter);
    QSignalSpy crops(&dock, &Script::ps_crop);
    QSignalSpy freezes(&dock, &Script::ps_freeze);
    QSignalSpy prints(&dock, &Script::ps_print);
    // Each extract button sends its own index, so button 5 sends 5.
    for (int i = 0; i < 6; ++i)
        QTest::mouseClick(child<QPushButton>(&dock, QStringLiteral("pbtn_extract_%1").arg(i)),
                          Qt::LeftButton);
    QCOMPARE(extracts.count(), 6);
    QCOMPARE(extracts[5][0].toInt(), 5);
    // Filter button i sends names[i] with no value; only the zoom button adds one.
    const QStringList names{"BLUR",   "CONTOUR",    "DETAIL",  "EDGE_ENHANCE", "EDGE_ENHANCE_MORE",
                            "EMBOSS", "FIND_EDGES", "SHARPEN", "SMOOTH",       "SMOOTH_MORE"};
    for (int i = 0; i < 10; ++i)
        QTest::mouseClick(child<QPushButton>(&dock, QStringLiteral("pbtn_filter_%1").arg(i)),
                          Qt::LeftButton);
    QCOMPARE(filters.count(), 10);
    for (int i = 0; i < 10; ++i) {
        const auto script = qvariant_cast<ImageScript>(filters[i][0]);
        QCOMPARE(script.name, names[i]);
        QVERIFY(!script.value.isValid());
    }
    QTest::mouseClick(child<QPushButton>(&dock, "pbtn_crop"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(&dock, "pbtn_cancel"), Qt::LeftButton);
    QCOMPARE(crops.count(), 2);
    // Crop and cancel share one signal, told apart by its boolean.
    QCOMPARE(crops[0][0].toBool(), true);
    QCOMPARE(crops[1][0].toBool(), false);
    QTest::mouseClick(child<QPushButton>(&dock, "pbtn_freeze"), Qt::LeftButton);
    // The save button's signal is ps_print.
    QTest::mouseClick(child<QPushButton>(&dock, "pbtn_save"), Qt::LeftButton);
    QCOMPARE(freezes.count(), 1);
    QCOMPARE(prints.count(), 1);
}

void TestImageDocks::zoom_button_label_follows_ratio()
{
    Script dock(_args.get());
    dock.show();
    QSignalSpy filters(&dock, &Script::ps_filter);
    auto* button = child<QPushButton>(&dock, "pbtn_zoom");
    auto* ratio = child<QWidget>(&dock, "sdt_zoom");
    // The label reads "Zoom" at the starting ratio, "Zoom In" above 1 and "Zoom Out" below 1.
    QCOMPARE(button->text(), QStringLiteral("Zoom"));
    set_slider(ratio, 2.0);
    QCOMPARE(button->text(), QStringLiteral("Zoom In"));
    set_slider(ratio, 0.5);
    QCOMPARE(button->text(), QStringLiteral("Zoom Out"));
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(filters.count(), 1);
    const auto script = qvariant_cast<ImageScript>(filters[0][0]);
    QCOMPARE(script.name, QStringLiteral("ZOOM"));
    // The click sends the ratio the slider holds, not a fixed step.
    QCOMPARE(script.value.toDouble(), 0.5);
}

void TestImageDocks::channel_clicks_and_recover()
{
    Channel dock(_args.get());
    dock.show();
    QSignalSpy changes(&dock, &Channel::ps_channel_changed);
    auto* channel_1 = child<QRadioButton>(&dock, "rbtn_channel_1");
    // The label text is compared exactly as the dock spells it.
    QCOMPARE(channel_1->text(), QStringLiteral("Chnnel R"));
    click_check(child<QRadioButton>(&dock, "rbtn_channel_2"));
    QCOMPARE(_args->sys_channel, 2);
    click_check(child<QRadioButton>(&dock, "rbtn_category_5"));
    QCOMPARE(_args->sys_category, 5);
    // The channel labels follow the category: category 5 renames channel 1 from R to H.
    QCOMPARE(channel_1->text(), QStringLiteral("Chnnel H"));
    click_check(child<QRadioButton>(&dock, "rbtn_category_5")); // the checked one emits as well
    // Three signals: channel 2, category 5, and category 5 clicked again while already checked.
    QCOMPARE(changes.count(), 3);

    // A refused choice: back to the pair before the last click, with its labels.
    click_check(child<QRadioButton>(&dock, "rbtn_category_1"));
    QCOMPARE(channel_1->text(), QStringLiteral("Chnnel R"));
    // Stands for the refused click already having been written into the state; recover must still
    // return to the pair before it.
    _args->sys_category = 1;
    // Restores category 5 and channel 2 together with the matching radio checks and labels.
    dock.recover();
    QCOMPARE(_args->sys_category, 5);
    QCOMPARE(_args->sys_channel, 2);
    QVERIFY(child<QRadioButton>(&dock, "rbtn_category_5")->isChecked());
    QCOMPARE(channel_1->text(), QStringLiteral("Chnnel H"));

    // reset rebuilds the checks and labels from whatever the state holds, here category 0 and
    // channel 0.
    _args->sys_category = 0;
    _args->sys_channel = 0;
    dock.reset();
    QVERIFY(child<QRadioButton>(&dock, "rbtn_category_0")->isChecked());
    QVERIFY(child<QRadioButton>(&dock, "rbtn_channel_0")->isChecked());
    QCOMPARE(child<QRadioButton>(&dock, "rbtn_channel_0")->text(), QStringLiteral("Full RGB"));
}

PALLISTO_GUI_TEST("tst_image_docks", TestImageDocks)
#include "tst_image_docks.moc"
