// The depot view driven by the mouse and keys: activation and navigation at the first, last and
// blank cells, moves by drag, a second button during a move, zoom and resize, every set action
// with and without an activated set, the link, deletion with its confirmation, drag-in, copy and
// paste, the information dialog, and undo after applying a set in the real main window.

#include <functional>
#include <memory>
#include <tuple>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <QtTest>

#include "main_window.h"
#include "pacore/documents/export.h"
#include "pacore/json_writer.h"
#include "pacore/state/args.h"
#include "pacore/state/work_record.h"
#include "pacore/views/depot_cell.h"
#include "support/gui_test.h"
#include "support/test_env.h"
#include "wgets/depot.h"

Q_DECLARE_METATYPE(ImageDesc)

namespace {

// Seven sets whose main colors tell them apart: "000010", "000020", ...
PaletteRecord numbered_set(int n)
{
    PaletteRecord r;
    for (int i = 0; i < 5; ++i)
        r.colors[size_t(i)] = Color(Triple(0, i * 40, (n + 1) * 16), "rgb");
    r.rule = QStringLiteral("custom");
    r.name = QStringLiteral("Set %1").arg(n);
    r.time = {1000.0, 2000.0};
    return r;
}

QString main_hex(const PaletteRecord& r)
{
    return QString::fromStdString(r.colors[0].hec());
}

// The main colors in depot order as one text: "0 1 2 ..." by the numbers of numbered_set.
QString order(const Args& args)
{
    QStringList numbers;
    for (const PaletteRecord& r : args.stab_ucells)
        numbers << QString::number(r.colors[0].b() / 16 - 1);
    return numbers.join(' ');
}

void move_to(QWidget* w, QPoint to, Qt::MouseButtons buttons = Qt::LeftButton)
{
    QMouseEvent event(QEvent::MouseMove, to, w->mapToGlobal(to), Qt::NoButton, buttons, {});
    QApplication::sendEvent(w, &event);
}

// What the platform sends for a double-click: press, release, press, double-click, release.
// With Ctrl held a left press starts dragging the whole depot out, a nested drag loop that the
// offscreen platform never ends; then only the double-click itself is sent.
void depot_double_click(QWidget* w, QPoint at, bool with_presses = true)
{
    if (with_presses) {
        QTest::mouseClick(w, Qt::LeftButton, {}, at);
        QTest::mousePress(w, Qt::LeftButton, {}, at);
    }
    QMouseEvent event(QEvent::MouseButtonDblClick, at, w->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, {});
    QApplication::sendEvent(w, &event);
    if (with_presses)
        QTest::mouseRelease(w, Qt::LeftButton, {}, at);
}

// Clicks the button with this text in the next modal message box.
void press_in_next_box(const QString& text)
{
    QTimer::singleShot(0, [text] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        for (QAbstractButton* button : box->buttons())
            if (button->text() == text)
                button->click();
    });
}

QPushButton* dialog_button(QWidget* dialog, const QString& text)
{
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

} // namespace

class TestDepot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void status_and_presses_data();
    void status_and_presses();
    void navigation_data();
    void navigation();
    void home_and_end();
    void move_by_drag_data();
    void move_by_drag();
    void small_moves_and_second_button();
    void zoom_and_resize();
    void actions_without_set_cell();
    void double_click_actions_data();
    void double_click_actions();
    void plain_double_click_applies_and_unlinks();
    void link_follows_result();
    void delete_with_confirmation();
    void delete_last_activates_blank();
    void drag_in();
    void drag_out_documents();
    void key_state_and_drag_scroll();
    void copy_and_paste();
    void context_menu_entries();
    void info_dialog();
    void info_dialog_follows_rev_replace();
    void undo_after_apply();
    void apply_opens_image_at_its_locations();

private:
    Depot* depot() const { return _depot.get(); }
    QWidget* canvas() const { return _depot->canvas(); }
    QPoint center(int index) const { return _depot->cell_center(index); }

    QTemporaryDir _home;
    std::unique_ptr<Args> _args;
    std::unique_ptr<Depot> _depot;
};

void TestDepot::initTestCase()
{
    QVERIFY(_home.isValid());
    test_env::use_throwaway_home();
    qRegisterMetaType<DocSource>();
    qRegisterMetaType<ImageDesc>();
}

void TestDepot::init()
{
    _args = std::make_unique<Args>(_home.filePath(QStringLiteral("resources")), true);
    _args->global_temp_dir = std::make_unique<QTemporaryDir>();
    _args->hm_rule = QStringLiteral("triad");
    _args->sys_color_set.recover(
        std::array<Color, 5>{Color("3366CC", "hec"), Color("CC3366", "hec"), Color("66CC33", "hec"),
                             Color("808080", "hec"), Color("FFCC00", "hec")});
    _args->stab_column = 3;
    for (int n = 0; n < 7; ++n)
        _args->stab_ucells.push_back(numbered_set(n));
    _depot = std::make_unique<Depot>(_args.get());
    _depot->initialize();
    _depot->update_skey();
    _depot->resize(640, 760);
    _depot->show();
    QVERIFY(QTest::qWaitForWindowExposed(_depot.get()));
    QApplication::setActiveWindow(_depot.get());
    _depot->setFocus();
}

void TestDepot::cleanup()
{
    _depot.reset();
    _args.reset();
}

void TestDepot::status_and_presses_data()
{
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::addColumn<int>("expected"); // activated index, -1 none
    QTest::newRow("first") << 0 << 0 << 0;
    QTest::newRow("last set") << 0 << 2 << 6;
    QTest::newRow("blank") << 1 << 2 << 7;
    QTest::newRow("right of the columns") << 3 << 0 << -1;
    QTest::newRow("below the blank") << 2 << 2 << -1;
}

// Seven sets in three columns: Row 3, Col 3, Total 7 and the 1-based index; a press outside the
// cells activates nothing and hides the information dialog.
void TestDepot::status_and_presses()
{
    QFETCH(int, dx);
    QFETCH(int, dy);
    QFETCH(int, expected);
    QSignalSpy status(depot(), &Depot::ps_status_changed);
    depot()->activate_idx(1);
    depot()->detail_set();
    QVERIFY(depot()->detail_state());
    const int cell = depot()->grid().cell;
    const QPoint at(dx * cell + cell / 2, dy * cell + cell / 2);
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, at);
    QCOMPARE(depot()->current_idx().value_or(-1), expected);
    QCOMPARE(status.last().first().value<QVector<int>>(), (QVector<int>{3, 3, 7, expected + 1}));
    QCOMPARE(depot()->detail_state(), expected >= 0);
    QCOMPARE(order(*_args), QStringLiteral("0 1 2 3 4 5 6")); // a click moves nothing
}

void TestDepot::navigation_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::addColumn<int>("expected");
    QTest::newRow("none, right") << -1 << 1 << 0 << 0;
    QTest::newRow("first, left") << 0 << -1 << 0 << 0;
    QTest::newRow("first, up") << 0 << 0 << -1 << 0;
    QTest::newRow("second, up") << 1 << 0 << -1 << 0;
    QTest::newRow("last set, right") << 6 << 1 << 0 << 7;
    QTest::newRow("blank, right") << 7 << 1 << 0 << 7;
    QTest::newRow("blank, down") << 7 << 0 << 1 << 7;
    QTest::newRow("blank, up") << 7 << 0 << -1 << 4;
    QTest::newRow("five, down") << 5 << 0 << 1 << 7;
}

void TestDepot::navigation()
{
    QFETCH(int, start);
    QFETCH(int, dx);
    QFETCH(int, dy);
    QFETCH(int, expected);
    depot()->activate_idx(start < 0 ? std::nullopt : std::optional<int>(start));
    depot()->move(dx, dy);
    QCOMPARE(depot()->current_idx().value_or(-1), expected);
    // Hidden, the view ignores navigation.
    depot()->hide();
    depot()->move(-1, 0);
    QCOMPARE(depot()->current_idx().value_or(-1), expected);
}

// Home on a view scrolled by two rows scrolls to the top, Home again activates the first cell;
// End scrolls to the end, End again activates the blank cell.
void TestDepot::home_and_end()
{
    for (int n = 7; n < 40; ++n)
        _args->stab_ucells.push_back(numbered_set(n % 7));
    depot()->initialize();
    const int cell = depot()->grid().cell;
    depot()->set_scroll_value(2 * cell);
    QCOMPARE(depot()->scroll_value(), 2 * cell);
    depot()->home();
    QCOMPARE(depot()->scroll_value(), 0);
    QVERIFY(!depot()->current_idx());
    depot()->home();
    QCOMPARE(depot()->current_idx(), std::optional<int>(0));

    QTest::keyClick(depot(), Qt::Key_End);
    QVERIFY(depot()->scroll_value() > 0);
    QCOMPARE(depot()->current_idx(), std::optional<int>(0));
    QTest::keyClick(depot(), Qt::Key_End);
    QCOMPARE(depot()->current_idx(), std::optional<int>(40));
    QTest::keyClick(depot(), Qt::Key_PageUp);
    QCOMPARE(depot()->scroll_value(), depot()->scroll_area()->verticalScrollBar()->maximum() -
                                          depot()->scroll_area()->viewport()->height());
}

void TestDepot::move_by_drag_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("expected");
    QTest::newRow("to the front") << 4 << 0 << "4 0 1 2 3 5 6";
    QTest::newRow("to the end") << 1 << 6 << "0 2 3 4 5 6 1";
    QTest::newRow("onto the blank") << 2 << 7 << "0 1 2 3 4 5 6";
    QTest::newRow("past the blank") << 5 << 8 << "0 1 2 3 4 5 6";
}

void TestDepot::move_by_drag()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, expected);
    QSignalSpy backup(depot(), &Depot::ps_history_backup);
    const QPoint target = center(to);
    QTest::mousePress(canvas(), Qt::LeftButton, {}, center(from));
    QVERIFY(depot()->moving());
    // Out of the dead zone within the own cell first, then straight to the target.
    move_to(canvas(), center(from) + QPoint(depot()->grid().cell / 4, 0));
    QCOMPARE(order(*_args), QStringLiteral("0 1 2 3 4 5 6"));
    move_to(canvas(), target);
    QTest::mouseRelease(canvas(), Qt::LeftButton, {}, target);
    QVERIFY(!depot()->moving());
    QCOMPARE(order(*_args), expected);
    const int landed = expected.split(' ').indexOf(QString::number(from));
    QCOMPARE(depot()->current_idx(), std::optional<int>(landed));
    QCOMPARE(backup.count(), 0); // a move records no history step
}

// Moves within a fifth of the cell keep the order; a right press during a move puts the held set
// back and activates the cell under the pointer.
void TestDepot::small_moves_and_second_button()
{
    const int cell = depot()->grid().cell;
    const QPoint start = center(0);
    QTest::mousePress(canvas(), Qt::LeftButton, {}, start);
    move_to(canvas(), start + QPoint(cell / 8, cell / 8));
    move_to(canvas(), start + QPoint(cell / 6, 0));
    QTest::mouseRelease(canvas(), Qt::LeftButton, {}, start);
    QCOMPARE(order(*_args), QStringLiteral("0 1 2 3 4 5 6"));

    QTest::mousePress(canvas(), Qt::LeftButton, {}, center(0));
    move_to(canvas(), center(2));
    QCOMPARE(order(*_args), QStringLiteral("1 2 0 3 4 5 6"));
    QTest::mousePress(canvas(), Qt::RightButton, {}, center(4), 0);
    QVERIFY(!depot()->moving());
    QCOMPARE(depot()->current_idx(), std::optional<int>(4));
    move_to(canvas(), center(5), Qt::LeftButton | Qt::RightButton);
    QTest::mouseRelease(canvas(), Qt::LeftButton, {}, center(5));
    QCOMPARE(order(*_args), QStringLiteral("1 2 0 3 4 5 6"));
}

// Zoom stays within 1-12 columns; a wider view gets more columns of about the same size.
void TestDepot::zoom_and_resize()
{
    depot()->zoom(1.25);
    QCOMPARE(_args->stab_column, 2);
    depot()->zoom(0.8);
    depot()->zoom(0.8);
    QCOMPARE(_args->stab_column, 4);
    const int cell = depot()->grid().cell;
    depot()->resize(depot()->width() * 2, depot()->height());
    QTRY_COMPARE(_args->stab_column, 8);
    QVERIFY(std::abs(depot()->grid().cell - cell) <= cell / 10);
    for (int i = 0; i < 20; ++i)
        depot()->zoom(0.5);
    QCOMPARE(_args->stab_column, 12);
    for (int i = 0; i < 20; ++i)
        depot()->zoom(2.0);
    QCOMPARE(_args->stab_column, 1);
    depot()->resize(200, depot()->height());
    QTRY_COMPARE(_args->stab_column, 1);
    QVERIFY(depot()->grid().cell >= 1);
}

// Without an activated set (none, or the blank cell) the set actions change nothing.
void TestDepot::actions_without_set_cell()
{
    const std::vector<std::pair<const char*, std::function<void()>>> actions{
        {"import", [this] { depot()->import_set(); }},
        {"rev import", [this] { depot()->import_set(true); }},
        {"export", [this] { depot()->export_set(); }},
        {"detail", [this] { depot()->detail_set(); }},
        {"delete", [this] { depot()->delete_set(); }},
        {"confirm delete", [this] { depot()->confirm_delete_set(); }},
    };
    QSignalSpy update(depot(), &Depot::ps_update);
    QSignalSpy exported(depot(), &Depot::ps_export);
    const QString result = QString::fromStdString(_args->sys_color_set[0].hec());
    for (const std::optional<int> idx : {std::optional<int>(), std::optional<int>(7)}) {
        for (const auto& [name, action] : actions) {
            depot()->activate_idx(idx);
            action();
            QVERIFY2(order(*_args) == "0 1 2 3 4 5 6", name);
            QVERIFY2(!depot()->detail_state(), name);
        }
    }
    QCOMPARE(update.count(), 0);
    QCOMPARE(exported.count(), 0);
    QCOMPARE(QString::fromStdString(_args->sys_color_set[0].hec()), result);

    // With a set: export names it, detail shows it, Insert on the blank cell appends.
    depot()->activate_idx(3);
    depot()->export_set();
    QCOMPARE(exported.count(), 1);
    QCOMPARE(exported.first().first().toInt(), 3);
    QTest::keyClick(depot(), Qt::Key_F);
    QVERIFY(depot()->detail_state());
    depot()->activate_idx(7);
    QTest::keyClick(depot(), Qt::Key_Insert);
    QCOMPARE(_args->stab_ucells.size(), size_t(8));
    QCOMPARE(depot()->current_idx(), std::optional<int>(7));
    QCOMPARE(main_hex(_args->stab_ucells[7]), result);
    // Append from the menu entry works with nothing activated too.
    depot()->activate_idx(std::nullopt);
    depot()->attach_set();
    QCOMPARE(_args->stab_ucells.size(), size_t(9));
}

void TestDepot::double_click_actions_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("cell");
    QTest::addColumn<QString>("expected_order"); // "r" marks the result as a new set
    QTest::addColumn<int>("overwritten");        // index of a set that took the result, or -1
    QTest::addColumn<bool>("linked");
    QTest::newRow("blank appends") << 0 << 7 << "0 1 2 3 4 5 6 r" << -1 << false;
    QTest::newRow("shift inserts before")
        << int(Qt::Key_Shift) << 2 << "0 1 r 2 3 4 5 6" << -1 << false;
    QTest::newRow("alt overwrites") << int(Qt::Key_Alt) << 2 << "0 1 r 3 4 5 6" << 2 << false;
    QTest::newRow("ctrl overwrites and links")
        << int(Qt::Key_Control) << 2 << "0 1 r 3 4 5 6" << 2 << true;
}

void TestDepot::double_click_actions()
{
    QFETCH(int, key);
    QFETCH(int, cell);
    QFETCH(QString, expected_order);
    QFETCH(int, overwritten);
    QFETCH(bool, linked);
    const QString result = QString::fromStdString(_args->sys_color_set[0].hec());
    const double before = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0 - 1.0;
    if (key)
        QTest::keyPress(depot(), Qt::Key(key));
    depot_double_click(canvas(), center(cell), key != Qt::Key_Control);
    if (key)
        QTest::keyRelease(depot(), Qt::Key(key));

    QStringList shown;
    for (const PaletteRecord& r : _args->stab_ucells)
        shown << (main_hex(r) == result ? QStringLiteral("r")
                                        : QString::number(r.colors[0].b() / 16 - 1));
    QCOMPARE(shown.join(' '), expected_order);
    QCOMPARE(_args->sys_link_colors[1], linked);
    const int result_idx = expected_order.split(' ').indexOf("r");
    const PaletteRecord& cell_now = _args->stab_ucells[size_t(result_idx)];
    QVERIFY(cell_now.time.second >= before);
    QCOMPARE(cell_now.rule, QStringLiteral("triad"));
    if (overwritten >= 0) {
        QCOMPARE(cell_now.name, QStringLiteral("Set %1").arg(overwritten)); // the name stays
        QCOMPARE(cell_now.time.first, 1000.0);
    } else {
        QCOMPARE(cell_now.name, QString());
        QVERIFY(cell_now.time.first >= before);
    }
    QCOMPARE(depot()->current_idx(), std::optional<int>(result_idx));
}

// A plain double-click while linked applies the set to the result and removes the link.
void TestDepot::plain_double_click_applies_and_unlinks()
{
    QSignalSpy update(depot(), &Depot::ps_update);
    QSignalSpy backup(depot(), &Depot::ps_history_backup);
    QSignalSpy linked(depot(), &Depot::ps_linked);
    QSignalSpy image(depot(), &Depot::ps_open_image_url);
    depot()->activate_idx(1);
    depot()->link_set(true);
    _args->stab_ucells[3].grid_values.col = 21;
    depot_double_click(canvas(), center(3));
    QCOMPARE(QString::fromStdString(_args->sys_color_set[0].hec()),
             main_hex(_args->stab_ucells[3]));
    QCOMPARE(_args->hm_rule, QStringLiteral("custom"));
    QCOMPARE(_args->sys_grid_values.col, 21);
    QVERIFY(!_args->sys_link_colors[1]);
    QCOMPARE(update.count(), 1);
    QCOMPARE(backup.count(), 1);
    QCOMPARE(linked.count(), 2);
    QCOMPARE(image.count(), 0);
    QCOMPARE(order(*_args), QStringLiteral("0 1 2 3 4 5 6"));
}

// While linked, result edits reach the activated set; another activated set becomes the linked
// one; without the link nothing is written.
void TestDepot::link_follows_result()
{
    depot()->activate_idx(2);
    depot()->link_set(true);
    _args->sys_color_set.recover(
        std::array<Color, 5>{Color("112233", "hec"), Color("445566", "hec"), Color("778899", "hec"),
                             Color("AABBCC", "hec"), Color("DDEEFF", "hec")});
    depot()->update_index();
    QCOMPARE(main_hex(_args->stab_ucells[2]), QStringLiteral("112233"));
    QCOMPARE(_args->stab_ucells[2].name, QStringLiteral("Set 2"));

    depot()->activate_idx(4);
    _args->sys_color_set.recover(
        std::array<Color, 5>{Color("010203", "hec"), Color("445566", "hec"), Color("778899", "hec"),
                             Color("AABBCC", "hec"), Color("DDEEFF", "hec")});
    depot()->update_index();
    QCOMPARE(main_hex(_args->stab_ucells[4]), QStringLiteral("010203"));
    QCOMPARE(main_hex(_args->stab_ucells[2]), QStringLiteral("112233"));

    depot()->link_set(false);
    depot()->activate_idx(5);
    depot()->update_index();
    QCOMPARE(main_hex(_args->stab_ucells[5]), main_hex(numbered_set(5)));
    // The blank cell never takes the result.
    depot()->link_set(true);
    depot()->activate_idx(7);
    depot()->update_index();
    QCOMPARE(_args->stab_ucells.size(), size_t(7));
}

void TestDepot::delete_with_confirmation()
{
    depot()->activate_idx(1);
    press_in_next_box(QStringLiteral("Cancel"));
    QTest::keyClick(depot(), Qt::Key_D);
    QCOMPARE(order(*_args), QStringLiteral("0 1 2 3 4 5 6"));
    // The closed box leaves no active window on the offscreen platform.
    QApplication::setActiveWindow(depot());
    press_in_next_box(QStringLiteral("OK"));
    QTest::keyClick(depot(), Qt::Key_D);
    QCOMPARE(order(*_args), QStringLiteral("0 2 3 4 5 6"));
    QCOMPARE(depot()->current_idx(), std::optional<int>(1));
    // Del asks nothing.
    QApplication::setActiveWindow(depot());
    QTest::keyClick(depot(), Qt::Key_Delete);
    QCOMPARE(order(*_args), QStringLiteral("0 3 4 5 6"));
}

void TestDepot::delete_last_activates_blank()
{
    depot()->activate_idx(6);
    QTest::keyClick(depot(), Qt::Key_Delete);
    QCOMPARE(_args->stab_ucells.size(), size_t(6));
    QCOMPARE(depot()->current_idx(), std::optional<int>(6));
    QSignalSpy replacing(depot(), &Depot::ps_replacing);
    press_in_next_box("Cancel"); // clean up asks before it empties a depot that holds sets
    depot()->clean_up();
    QCOMPARE(_args->stab_ucells.size(), size_t(6));
    QCOMPARE(replacing.count(), 0);
    press_in_next_box("OK");
    depot()->clean_up();
    QCOMPARE(replacing.count(), 1); // before the sets go, so that they can be kept
    QVERIFY(_args->stab_ucells.empty());
    QVERIFY(!depot()->current_idx());
    QCOMPARE(depot()->grid().rows, 1);
}

// A .zts file is appended, a .ztc file opened, a file of another kind let in and refused by name
// (pasted too), a missing file not let in.
void TestDepot::drag_in()
{
    QSignalSpy appended(depot(), &Depot::ps_appended);
    QSignalSpy dropped(depot(), &Depot::ps_dropped);
    QSignalSpy refused(depot(), &Depot::ps_refused_file);
    const QString data = QStringLiteral(PALLISTO_TEST_DATA);
    const QString other = _home.filePath(QStringLiteral("notes.pdf"));
    QFile file(other);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const std::vector<std::pair<QString, bool>> cases{{data + "/set.zts", true},
                                                      {data + "/depot.ztc", true},
                                                      {other, true},
                                                      {data + "/missing.png", false}};
    for (const auto& [path, let_in] : cases) {
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(depot(), &enter);
        QCOMPARE(enter.isAccepted(), let_in);
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(depot(), &drop);
    }
    QCOMPARE(appended.count(), 1);
    QCOMPARE(appended.first().first().value<DocSource>().path, data + "/set.zts");
    QCOMPARE(dropped.count(), 1);
    QCOMPARE(dropped.first().first().value<DocSource>().path, data + "/depot.ztc");
    QCOMPARE(refused.count(), 1);
    QCOMPARE(refused.first().first().toString(), other);

    auto* clip = new QMimeData;
    clip->setUrls({QUrl::fromLocalFile(other)});
    QApplication::clipboard()->setMimeData(clip);
    depot()->clipboard_in();
    QCOMPARE(refused.count(), 2);
}

// The documents a drag carries out: the whole depot, or one set, named from their text.
void TestDepot::drag_out_documents()
{
    const QString depot_path = depot()->write_drag_document(std::nullopt);
    QVERIFY(QRegularExpression("/Pallisto_Depot_\\d+\\.ztc$").match(depot_path).hasMatch());
    const DepotReadResult whole = read_depot_file(depot_path);
    QVERIFY(!whole.message);
    QCOMPARE(whole.records.size(), size_t(7));
    QCOMPARE(whole.records[6].name, QStringLiteral("Set 6"));

    const QString set_path = depot()->write_drag_document(2);
    QVERIFY(QRegularExpression("/Pallisto_Set_\\d+\\.zts$").match(set_path).hasMatch());
    const SetReadResult one = read_set_file(set_path, document_settings(*_args));
    QVERIFY(one.record);
    QCOMPARE(one.record->name, QStringLiteral("Set 2"));
    QCOMPARE(main_hex(*one.record), main_hex(_args->stab_ucells[2]));
    QCOMPARE(depot()->write_drag_document(7), QString()); // the blank cell is no set
}

// Shift, Ctrl, Alt and Space set the key state with its cursor, other keys and releases clear
// it; the middle button and Space with the left button scroll by drag.
void TestDepot::key_state_and_drag_scroll()
{
    const std::vector<std::tuple<Qt::Key, int, Qt::CursorShape>> keys{
        {Qt::Key_Shift, 1, Qt::PointingHandCursor},
        {Qt::Key_Control, 2, Qt::PointingHandCursor},
        {Qt::Key_Alt, 4, Qt::PointingHandCursor},
        {Qt::Key_Space, 3, Qt::ClosedHandCursor},
        {Qt::Key_A, 0, Qt::ArrowCursor}};
    for (const auto& [key, state, cursor] : keys) {
        QTest::keyPress(depot(), key);
        QCOMPARE(depot()->key_state(), state);
        QCOMPARE(depot()->cursor().shape(), cursor);
    }
    QTest::keyPress(depot(), Qt::Key_Alt);
    QTest::keyRelease(depot(), Qt::Key_Alt);
    QCOMPARE(depot()->key_state(), 0);
    QCOMPARE(depot()->cursor().shape(), Qt::ArrowCursor);

    for (int n = 7; n < 40; ++n)
        _args->stab_ucells.push_back(numbered_set(n % 7));
    depot()->initialize();
    const QPoint start(50, 300);
    QTest::mousePress(canvas(), Qt::MiddleButton, {}, start);
    QCOMPARE(depot()->cursor().shape(), Qt::ClosedHandCursor);
    move_to(canvas(), start - QPoint(0, 120), Qt::MiddleButton);
    QCOMPARE(depot()->scroll_value(), 120);
    QTest::mouseRelease(canvas(), Qt::MiddleButton, {}, start - QPoint(0, 120));
    QCOMPARE(depot()->cursor().shape(), Qt::ArrowCursor);
    QVERIFY(!depot()->current_idx()); // scrolling activates nothing

    QTest::keyPress(depot(), Qt::Key_Space);
    const QPoint from(50, 400);
    QTest::mousePress(canvas(), Qt::LeftButton, {}, from);
    QVERIFY(!depot()->moving());
    move_to(canvas(), from - QPoint(0, 50));
    QCOMPARE(depot()->scroll_value(), 170);
    QTest::mouseRelease(canvas(), Qt::LeftButton, {}, from - QPoint(0, 50));
    QTest::keyRelease(depot(), Qt::Key_Space);
    QCOMPARE(order(*_args).left(13), QStringLiteral("0 1 2 3 4 5 6"));
}

// Ctrl+X copies the result with nothing activated and the set when one is; a set document pasted
// as text is appended, a depot document opened, other text ignored.
void TestDepot::copy_and_paste()
{
    QTest::keyClick(depot(), Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(),
             QStringLiteral("['#66CC33', '#CC3366', '#3366CC', '#808080', '#FFCC00']"));
    depot()->activate_idx(2);
    QTest::keyClick(depot(), Qt::Key_C, Qt::ControlModifier);
    QVERIFY(QApplication::clipboard()->text().contains("#" + main_hex(_args->stab_ucells[2])));

    QSignalSpy appended(depot(), &Depot::ps_appended);
    QSignalSpy dropped(depot(), &Depot::ps_dropped);
    const DocumentSettings settings = document_settings(*_args);
    // The main window's part: read the appended set and attach it.
    connect(depot(), &Depot::ps_appended, depot(), [this, settings](const DocSource& source) {
        const SetReadResult read = read_set_document(source.document, settings);
        QVERIFY(read.record);
        depot()->attach_set(*read.record);
    });
    QApplication::clipboard()->setText(QString::fromStdString(
        write_json(document_json("set", {_args->stab_ucells[2]}, settings), 4)));
    QTest::keyClick(depot(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(appended.count(), 1);
    QCOMPARE(_args->stab_ucells.size(), size_t(8));
    QCOMPARE(main_hex(_args->stab_ucells[7]), main_hex(_args->stab_ucells[2]));
    QCOMPARE(_args->stab_ucells[7].name, QStringLiteral("Set 2"));
    QCOMPARE(depot()->current_idx(), std::optional<int>(7));

    QApplication::clipboard()->setText(QString::fromStdString(
        write_json(document_json("depot", _args->stab_ucells, settings), 4)));
    depot()->clipboard_in();
    QCOMPARE(dropped.count(), 1);
    QApplication::clipboard()->setText(QStringLiteral("just some words {\"type\": \"set\"}"));
    depot()->clipboard_in();
    QCOMPARE(appended.count() + dropped.count(), 2);
}

void TestDepot::context_menu_entries()
{
    auto visible_texts = [this] {
        QStringList texts;
        for (QAction* action : depot()->context_menu()->actions())
            if (action->isVisible() && !action->isSeparator())
                texts << action->text();
        return texts;
    };
    QTest::mouseClick(canvas(), Qt::RightButton, {}, center(7));
    QContextMenuEvent blank_menu(QContextMenuEvent::Mouse, center(7),
                                 canvas()->mapToGlobal(center(7)));
    QApplication::sendEvent(canvas(), &blank_menu);
    QCOMPARE(visible_texts(),
             (QStringList{"Undo", "Redo", "Paste", "Zoom In", "Zoom Out", "Append Color Set"}));
    depot()->context_menu()->hide();

    depot()->link_set(true);
    QTest::mouseClick(canvas(), Qt::RightButton, {}, center(1));
    QContextMenuEvent set_menu(QContextMenuEvent::Mouse, center(1),
                               canvas()->mapToGlobal(center(1)));
    QApplication::sendEvent(canvas(), &set_menu);
    const QStringList texts = visible_texts();
    QCOMPARE(texts.size(), 16);
    QVERIFY(texts.contains("Un-Link with Result (Ctrl+DK)"));
    QVERIFY(texts.contains("Insert Color Set  (Shift+DK)"));
    depot()->context_menu()->hide();
    // The entry toggles the link.
    for (QAction* action : depot()->context_menu()->actions())
        if (action->text().startsWith("Un-Link"))
            action->trigger();
    QVERIFY(!_args->sys_link_colors[1]);
}

// The dialog follows the activated cell; OK stores the shown default name, Cancel nothing, Reset
// drops edits; the blank cell shows the uninitialized texts and the result's rule.
void TestDepot::info_dialog()
{
    _args->stab_ucells[1].name.clear();
    _args->stab_ucells[1].desc.clear();
    depot()->activate_idx(1);
    depot()->detail_set();
    Info* info = depot()->info();
    auto* name = info->findChild<QLineEdit*>("name_ledit");
    auto* desc = info->findChild<QTextEdit*>("desc_tedit");
    auto* rule = info->findChild<QLabel*>("hm_rule_label");
    auto* times = info->findChild<QLabel*>("cr_time_label");
    QVERIFY(name && desc && rule && times);
    QCOMPARE(info->windowTitle(), QStringLiteral("Information"));
    QCOMPARE(name->text(), QStringLiteral("Pallisto Color Set"));
    QVERIFY(desc->toPlainText().startsWith("This color set includes: "));
    QVERIFY(desc->toPlainText().endsWith("A gradient color board is attached."));
    QCOMPARE(rule->text(), QStringLiteral("Custom"));
    QCOMPARE(times->text().split('\n').size(), 2);

    name->setText("Edited");
    QTest::mouseClick(dialog_button(info, "Reset"), Qt::LeftButton);
    QCOMPARE(name->text(), QStringLiteral("Pallisto Color Set"));
    name->setText("Not kept");
    QTest::mouseClick(dialog_button(info, "Cancel"), Qt::LeftButton);
    QVERIFY(!depot()->detail_state());
    QCOMPARE(_args->stab_ucells[1].name, QString());

    depot()->detail_set();
    QCOMPARE(name->text(), QStringLiteral("Pallisto Color Set"));
    QTest::mouseClick(dialog_button(info, "OK"), Qt::LeftButton);
    QCOMPARE(_args->stab_ucells[1].name, QStringLiteral("Pallisto Color Set"));
    QVERIFY(_args->stab_ucells[1].desc.startsWith("This color set includes: "));
    QVERIFY(_args->stab_ucells[1].time.second > 2000.0);
    QCOMPARE(_args->stab_ucells[1].time.first, 1000.0);

    depot()->detail_set();
    name->setText("  Two  ");
    desc->setPlainText("Keeps\nbreaks\fnot this");
    QTest::mouseClick(dialog_button(info, "Apply"), Qt::LeftButton);
    QCOMPARE(_args->stab_ucells[1].name, QStringLiteral("Two"));
    QCOMPARE(_args->stab_ucells[1].desc, QStringLiteral("Keeps\nbreaks"));
    QCOMPARE(name->text(), QStringLiteral("Two"));

    // The dialog follows activation; the blank cell shows the uninitialized texts.
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, center(7));
    QVERIFY(depot()->detail_state());
    QCOMPARE(name->text(), QStringLiteral("Uninitialized Color Set"));
    QCOMPARE(desc->toPlainText(), QStringLiteral("Double Click The Blank Set to Initialize."));
    QCOMPARE(rule->text(), QStringLiteral("Triad"));
    QCOMPARE(times->text(), QStringLiteral("Unknown\nUnknown"));
    QVERIFY(depot()->hide_detail());
    QVERIFY(!depot()->hide_detail());
}

// A Ctrl double-click (Rev-Replace) while the dialog shows a set without name or description: the
// set takes the result's colors and keeps its empty name and description (the dialog's filled-in
// texts are no edits here), and the dialog describes the new colors.
void TestDepot::info_dialog_follows_rev_replace()
{
    _args->stab_ucells[2].name.clear();
    _args->stab_ucells[2].desc.clear();
    depot()->activate_idx(2);
    depot()->detail_set();
    Info* info = depot()->info();
    auto* name = info->findChild<QLineEdit*>("name_ledit");
    auto* desc = info->findChild<QTextEdit*>("desc_tedit");
    const QString old_desc = desc->toPlainText();
    QTest::keyPress(depot(), Qt::Key_Control);
    depot_double_click(canvas(), center(2), false);
    QTest::keyRelease(depot(), Qt::Key_Control);

    const PaletteRecord& cell = _args->stab_ucells[2];
    QCOMPARE(main_hex(cell), QString::fromStdString(_args->sys_color_set[0].hec()));
    QCOMPARE(cell.name, QString());
    QCOMPARE(cell.desc, QString());
    QCOMPARE(name->text(), QStringLiteral("Pallisto Color Set"));
    QCOMPARE(desc->toPlainText(), depot_cell::generated_description(cell));
    QVERIFY(desc->toPlainText() != old_desc);
}

// In the main window: applying a set is one undo step.
void TestDepot::undo_after_apply()
{
    QTemporaryDir resources;
    Pallisto window(resources.path(), SysArgv{});
    window.show();
    auto* view = window.findChild<Depot*>();
    QVERIFY(view);
    window.args().stab_ucells = {numbered_set(0), numbered_set(1)};
    view->initialize();
    window.findChild<QAction*>("actionDepot")->trigger();
    QVERIFY(view->isVisible());
    QTRY_VERIFY(view->grid().cell > 1);
    const QString before = QString::fromStdString(window.args().sys_color_set[0].hec());
    depot_double_click(view->canvas(), view->cell_center(1));
    QCOMPARE(QString::fromStdString(window.args().sys_color_set[0].hec()),
             main_hex(numbered_set(1)));
    emit view->ps_undo(true);
    QCOMPARE(QString::fromStdString(window.args().sys_color_set[0].hec()), before);
    emit view->ps_undo(false);
    QCOMPARE(QString::fromStdString(window.args().sys_color_set[0].hec()),
             main_hex(numbered_set(1)));
    window.close_without_save();
}

// In the main window: applying a set whose description names an image and its color locations
// opens the image with the colors' markers at those locations, not at the picked defaults.
void TestDepot::apply_opens_image_at_its_locations()
{
    QTemporaryDir resources;
    const QString picture = resources.filePath("picture.png");
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QVERIFY(image.save(picture));
    Pallisto window(resources.path(), SysArgv{});
    window.show();
    auto* view = window.findChild<Depot*>();
    PaletteRecord located = numbered_set(0);
    located.desc = "img=" + picture + "::loc=0.25,0.75;;N;;0.5,0.125;;N;;1,0";
    window.args().stab_ucells = {located};
    view->initialize();
    window.findChild<QAction*>("actionDepot")->trigger();
    QTRY_VERIFY(view->grid().cell > 1);
    depot_double_click(view->canvas(), view->cell_center(0));
    const std::array<ImageLocation, 5>& locs = window.args().sys_color_locs;
    QCOMPARE(locs[0], ImageLocation(QPointF(0.25, 0.75)));
    QCOMPARE(locs[2], ImageLocation(QPointF(0.5, 0.125)));
    QCOMPARE(locs[4], ImageLocation(QPointF(1, 0)));
    window.close_without_save();
}

PALLISTO_GUI_TEST("tst_depot", TestDepot)
#include "tst_depot.moc"
