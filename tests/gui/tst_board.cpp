// The color board driven by the mouse and keys: main and assistant point drags with and without
// snapping and past the edge, insertion by Ctrl and its limit, the boxes of a fixed board (select,
// double-click actions, link, switch, delete down to the last white box), the conversions and the
// reset and their refusal while the color box dialog is shown, the dialog's edits, the board image
// against the grid, keyboard steps and zoom, drops and pastes; then on the real main window: undo
// across board edits, a dialog edit reaching the exported set, and a set with a grid list turning
// the board fixed.

#include <memory>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QtTest>

#include "main_window.h"
#include "pacore/color/contrast.h"
#include "pacore/color/uniform.h"
#include "pacore/documents/doc_source.h"
#include "pacore/documents/export.h"
#include "pacore/state/args.h"
#include "pacore/state/work_record.h"
#include "support/gui_test.h"
#include "support/mouse.h"
#include "support/test_env.h"
#include "wgets/board.h"
#include "wgets/depot.h"
#include "wgets/color_box.h"
#include "wgets/cube.h"
#include "wgets/operation.h"

namespace {

// Accepts each modal message box as it appears and keeps the text of the last one.
struct BoxCatcher
{
    QString text;
    QTimer timer;

    BoxCatcher()
    {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                text = box->text();
                box->accept();
            }
        });
        timer.start(20);
    }
};

GridList boxes(std::vector<std::string> colors)
{
    GridList list;
    list.names.assign(colors.size(), std::string());
    list.colors = std::move(colors);
    return list;
}

QColor cell_color(const RgbArray& grid, int row, int column)
{
    return QColor(grid.at(row, column, 0), grid.at(row, column, 1), grid.at(row, column, 2));
}

// Every cell of the board image (one pixel inside each corner and at its centre) shows its grid
// color.
void check_image_matches_grid(const QImage& image, const RgbArray& grid)
{
    QVERIFY(!image.isNull());
    const int col = grid.width;
    const double sw = double(image.width()) / col;
    for (int row = 0; row < col; ++row)
        for (int column = 0; column < col; ++column) {
            const QColor want = cell_color(grid, row, column);
            for (const QPointF& at : {QPointF(column * sw + 1, row * sw + 1),
                                      QPointF((column + 0.5) * sw, (row + 0.5) * sw),
                                      QPointF((column + 1) * sw - 1, (row + 1) * sw - 1)})
                QCOMPARE(image.pixelColor(at.toPoint()), want);
        }
}

// Clicks the button of the active message box whose text is `button` as soon as it shows.
void answer_message_box(QObject* context, const QString& button)
{
    QTimer::singleShot(0, context, [button] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        for (QAbstractButton* b : box->buttons())
            if (b->text() == button)
                b->click();
    });
}

} // namespace

class TestBoard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void drag_main_point_data();
    void drag_main_point();
    void drag_assistant_point_data();
    void drag_assistant_point();
    void ctrl_press_inserts_and_drags();
    void right_press_activates_only();
    void plus_circle_inserts();
    void box_double_clicks();
    void delete_down_to_last_white_box();
    void selected_white_slot_shows_its_outline();
    void switch_and_keyboard_selection();
    void conversions_data();
    void conversions();
    void reset_spreads_assistants();
    void dialog_edits_data();
    void dialog_edits();
    void dialog_previews_typed_colors();
    void image_matches_grid_data();
    void image_matches_grid();
    void keyboard_steps_and_zoom();
    void drops_and_pastes_data();
    void drops_and_pastes();
    void copy_selected_box();
    void window_undo_across_board_edits();
    void window_dialog_edit_reaches_exported_set();
    void window_opened_grid_list_turns_board_fixed();
    void window_names_a_file_it_does_not_read();
    void window_tells_what_a_palette_import_read_otherwise();

private:
    // The centre of box k of the fixed board.
    QPoint box_center(int k) const;
    void make_fixed(const std::vector<std::string>& colors, int col);
    std::unique_ptr<Pallisto> start_window();

    QString _home;
    std::unique_ptr<Args> _args;
    std::unique_ptr<Board> _board;
    std::unique_ptr<CubeTable> _table;
};

void TestBoard::initTestCase()
{
    _home = test_env::use_throwaway_home();
    qRegisterMetaType<DocSource>();
    set_uniform_source([] { return 0.25; });
}

void TestBoard::init()
{
    _args = std::make_unique<Args>(QDir(_home).filePath(QStringLiteral("resources")), true);
    _args->global_temp_dir = std::make_unique<QTemporaryDir>();
    _args->hm_rule = QStringLiteral("custom");
    _args->sys_color_set.recover(
        std::array<Color, 5>{Color("3366CC", "hec"), Color("CC3366", "hec"), Color("66CC33", "hec"),
                             Color("808080", "hec"), Color("FFCC00", "hec")});
    _args->sys_activated_idx = 0;
    _args->show_info_pts = {0, 0, 0};
    _board = std::make_unique<Board>(_args.get());
    _table = std::make_unique<CubeTable>(_args.get());
    // The main window's wiring, reduced to the table.
    connect(_board.get(), &Board::ps_color_changed, _table.get(), &CubeTable::update_color);
    connect(_table.get(), &CubeTable::ps_color_changed, _board.get(), &Board::update_index);
    _board->resize(600, 500); // board square (75, 25) with side 450
    _board->show();
    QVERIFY(QTest::qWaitForWindowExposed(_board.get()));
    QApplication::setActiveWindow(_board.get());
    _board->setFocus();
    _board->update_skey();
}

void TestBoard::cleanup()
{
    _table.reset();
    _board.reset();
    _args.reset();
}

QPoint TestBoard::box_center(int k) const
{
    return pixel_at(get_box_center(box_rect(_board->geometry_now(), k)));
}

void TestBoard::make_fixed(const std::vector<std::string>& colors, int col)
{
    _args->sys_grid_list = boxes(colors);
    _args->sys_grid_values.col = col;
    _board->repaint();
    QVERIFY(!_board->points_shown());
}

void TestBoard::drag_main_point_data()
{
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    // col 9: the snap step is 1/18 = 25 pixels, snapping within 3.75 pixels of a step.
    QTest::newRow("snapped") << QPoint(75 + 75 + 3, 25 + 175 - 3) << 3.0 / 18 << 7.0 / 18;
    QTest::newRow("free") << QPoint(75 + 85, 25 + 225) << 85.0 / 450 << 0.5;
    QTest::newRow("beyond the edge") << QPoint(900, -200) << 1.0 << 0.0;
}

// Pressing on main point 2 activates it; the move puts it under the pointer; release records.
void TestBoard::drag_main_point()
{
    QFETCH(QPoint, to);
    QFETCH(double, x);
    QFETCH(double, y);
    QSignalSpy index(_board.get(), &Board::ps_index_changed);
    QSignalSpy backup(_board.get(), &Board::ps_history_backup);
    const QPoint from = pixel_at(_board->main_centers(_board->geometry_now())[2]);
    drag(_board.get(), from + QPoint(5, -5), to);
    QCOMPARE(_args->sys_activated_idx, 2);
    QCOMPARE(index.count(), 1);
    QCOMPARE(backup.count(), 1);
    QVERIFY(qAbs(_args->sys_grid_locations[2].x - x) < 1e-12);
    QVERIFY(qAbs(_args->sys_grid_locations[2].y - y) < 1e-12);
    QCOMPARE(_args->sys_grid_locations[0], default_grid_locations()[0]);
}

void TestBoard::drag_assistant_point_data()
{
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<double>("dx");
    QTest::addColumn<double>("dy");
    // Offsets from main point 0 at pixel (300, 250).
    QTest::newRow("snapped") << QPoint(352, 224) << 2.0 / 18 << -1.0 / 18;
    QTest::newRow("free") << QPoint(360, 260) << 60.0 / 450 << 10.0 / 450;
    QTest::newRow("beyond the edge") << QPoint(1500, -700) << 1.0 << -1.0;
}

void TestBoard::drag_assistant_point()
{
    QFETCH(QPoint, to);
    QFETCH(double, dx);
    QFETCH(double, dy);
    _args->sys_grid_assitlocs[0] = {{0.1, 0.1, 20, 0, 0, true}, {-0.1, 0.1, 40, 0, 0, false}};
    _args->sys_assit_color_locs[0] = {std::nullopt, std::nullopt};
    _board->repaint();
    const Point at = _board->assit_centers(_board->geometry_now())[0][0];
    QCOMPARE(at, (Point{345, 295}));
    drag(_board.get(), pixel_at(at) + QPoint(2, 2), to);
    QCOMPARE(_args->sys_activated_assit_idx, 0);
    const AssistRecord& r = _args->sys_grid_assitlocs[0][0];
    QVERIFY(qAbs(r.dx - dx) < 1e-12);
    QVERIFY(qAbs(r.dy - dy) < 1e-12);
    QCOMPARE(r.h, 20.0); // only the place moves
    QCOMPARE(_args->sys_grid_assitlocs[0][1].dx, -0.1);
    QCOMPARE(_args->sys_grid_locations[0], default_grid_locations()[0]);
}

// Ctrl + press inserts an assistant point at the pointer, 15 degrees above its color, and the same
// gesture drags it; a color with 31 points takes no more.
void TestBoard::ctrl_press_inserts_and_drags()
{
    QSignalSpy value(_board.get(), &Board::ps_value_changed);
    QTest::keyPress(_board.get(), Qt::Key_Control);
    QTest::mousePress(_board.get(), Qt::LeftButton, Qt::ControlModifier, QPoint(400, 150));
    QCOMPARE(_args->sys_grid_assitlocs[0].size(), std::size_t(1));
    QCOMPARE(_args->sys_assit_color_locs[0].size(), std::size_t(1));
    QCOMPARE(_args->sys_activated_assit_idx, 0);
    QCOMPARE(value.count(), 1);
    const AssistRecord inserted = _args->sys_grid_assitlocs[0][0];
    QCOMPARE(inserted.h, 15.0);
    QVERIFY(inserted.relativity);
    QVERIFY(qAbs(inserted.dx - 100.0 / 450) < 1e-12); // between steps: stays
    QVERIFY(qAbs(inserted.dy + 2.0 / 9) < 1e-12);     // -100/450, a step: stays
    move(_board.get(), QPoint(352, 224));
    QTest::mouseRelease(_board.get(), Qt::LeftButton, Qt::ControlModifier, QPoint(352, 224));
    QVERIFY(qAbs(_args->sys_grid_assitlocs[0][0].dx - 2.0 / 18) < 1e-12);

    _args->sys_grid_assitlocs[0].resize(31);
    _args->sys_assit_color_locs[0].resize(31);
    QTest::mousePress(_board.get(), Qt::LeftButton, Qt::ControlModifier, QPoint(200, 100));
    QTest::mouseRelease(_board.get(), Qt::LeftButton, Qt::ControlModifier, QPoint(200, 100));
    QTest::keyRelease(_board.get(), Qt::Key_Control);
    QCOMPARE(_args->sys_grid_assitlocs[0].size(), std::size_t(31));
}

void TestBoard::right_press_activates_only()
{
    const QPoint on = pixel_at(_board->main_centers(_board->geometry_now())[3]);
    QTest::mousePress(_board.get(), Qt::RightButton, {}, on);
    move(_board.get(), QPoint(100, 100), Qt::RightButton);
    QTest::mouseRelease(_board.get(), Qt::RightButton, {}, QPoint(100, 100));
    QCOMPARE(_args->sys_activated_idx, 3);
    QCOMPARE(_args->sys_grid_locations[3], default_grid_locations()[3]);
}

// With info circles on, the pointer just outside main point 0 shows its plus circle; a press on it
// hangs an assistant point there. Inside the point, no circles.
void TestBoard::plus_circle_inserts()
{
    _args->show_info_pts[2] = 3;
    _board->setMouseTracking(true); // as the main window does for this setting
    _args->sys_activated_idx = 2;
    move(_board.get(), QPoint(300, 250), Qt::NoButton);
    QVERIFY(!_board->hover_result());
    move(_board.get(), QPoint(340, 250), Qt::NoButton); // ring radius 28.8 + 12
    QVERIFY(_board->hover_result());
    QCOMPARE(_board->hover_result()->main_idx, 0);
    QCOMPARE(_board->hover_result()->circles.size(), std::size_t(1));
    QCOMPARE(_board->hover_result()->info_idx, 0);
    QTest::mouseClick(_board.get(), Qt::LeftButton, {}, QPoint(340, 250));
    QCOMPARE(_args->sys_activated_idx, 0);
    QCOMPARE(_args->sys_grid_assitlocs[0].size(), std::size_t(1));
    QVERIFY(qAbs(_args->sys_grid_assitlocs[0][0].dx - 40.0 / 450) < 1e-12);
    QCOMPARE(_args->sys_grid_assitlocs[0][0].dy, 0.0);
    QCOMPARE(_args->sys_activated_assit_idx, 0);
}

// Double-clicks on a 4-box board with col 3: the empty slot (and any cell past it, which a press
// selects as the empty slot) appends, Ctrl writes the result color
// into a box and links it, a plain one takes the box color into the result and unlinks, Shift
// inserts the result color before the box.
void TestBoard::box_double_clicks()
{
    make_fixed({"111111", "222222", "333333", "444444"}, 3);
    const std::string result = _args->sys_color_set[0].hec();
    QSignalSpy linked(_board.get(), &Board::ps_linked);

    QTest::mouseDClick(_board.get(), Qt::LeftButton, {}, box_center(7));
    QCOMPARE(_args->sys_grid_list.colors,
             (std::vector<std::string>{"111111", "222222", "333333", "444444", result}));
    QCOMPARE(_board->selecting_idx(), 4);

    QTest::keyPress(_board.get(), Qt::Key_Control);
    QTest::mouseDClick(_board.get(), Qt::LeftButton, Qt::ControlModifier, box_center(1));
    QTest::keyRelease(_board.get(), Qt::Key_Control);
    QCOMPARE(_args->sys_grid_list.colors[1], result);
    QVERIFY(_args->sys_link_colors[0]);
    QCOMPARE(linked.count(), 1);

    // Linked: a change of the result reaches the selected box once.
    Color edited("ABCDEF", "hec");
    _args->sys_color_set.modify("custom", 0, edited);
    _table->update_color();
    QCOMPARE(_args->sys_grid_list.colors[1], std::string("ABCDEF"));

    QTest::mouseDClick(_board.get(), Qt::LeftButton, {}, box_center(2));
    QCOMPARE(_args->sys_color_set[0].hec(), std::string("333333"));
    QVERIFY(!_args->sys_link_colors[0]);
    QCOMPARE(_args->sys_grid_list.colors[1], std::string("ABCDEF"));

    QTest::keyPress(_board.get(), Qt::Key_Shift);
    QTest::mouseDClick(_board.get(), Qt::LeftButton, Qt::ShiftModifier, box_center(0));
    QTest::keyRelease(_board.get(), Qt::Key_Shift);
    QCOMPARE(_args->sys_grid_list.colors.size(), std::size_t(6));
    QCOMPARE(_args->sys_grid_list.colors[0], std::string("333333"));
    QCOMPARE(_args->sys_grid_list.colors[1], std::string("111111"));
    QCOMPARE(_board->selecting_idx(), 0);

    // A double-click outside the square does nothing.
    const GridList before = _args->sys_grid_list;
    QTest::mouseDClick(_board.get(), Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(_args->sys_grid_list, before);
}

// Del whitens a colored box, removes a white one, and leaves the last white box; D removes a
// colored box at once after OK.
void TestBoard::delete_down_to_last_white_box()
{
    make_fixed({"111111", "FFFFFF", "333333"}, 3);
    QTest::mouseClick(_board.get(), Qt::LeftButton, {}, box_center(2));
    QCOMPARE(_board->selecting_idx(), 2);
    answer_message_box(this, QStringLiteral("Cancel"));
    QTest::keyClick(_board.get(), Qt::Key_D);
    QCOMPARE(_args->sys_grid_list.colors.size(), std::size_t(3));
    QApplication::setActiveWindow(_board.get()); // the closed box took the activation
    answer_message_box(this, QStringLiteral("OK"));
    QTest::keyClick(_board.get(), Qt::Key_D);
    QCOMPARE(_args->sys_grid_list.colors, (std::vector<std::string>{"111111", "FFFFFF"}));
    QCOMPARE(_board->selecting_idx(), 2); // the empty slot after the last box
    QApplication::setActiveWindow(_board.get());

    QTest::mouseClick(_board.get(), Qt::LeftButton, {}, box_center(0));
    QTest::keyClick(_board.get(), Qt::Key_Delete);
    QCOMPARE(_args->sys_grid_list.colors, (std::vector<std::string>{"FFFFFF", "FFFFFF"}));
    for (int n = 0; n < 4; ++n)
        QTest::keyClick(_board.get(), Qt::Key_Delete);
    QCOMPARE(_args->sys_grid_list.colors, std::vector<std::string>{"FFFFFF"});
    QVERIFY(_board->is_fixed());

    // Del on a linked box unlinks it first: the refresh that follows every edit would otherwise
    // write the result's color straight back into it.
    make_fixed({"111111", "222222"}, 3);
    QTest::mouseClick(_board.get(), Qt::LeftButton, {}, box_center(1));
    _board->link_point(true);
    QTest::keyClick(_board.get(), Qt::Key_Delete);
    _table->update_color();
    QCOMPARE(_args->sys_grid_list.colors, (std::vector<std::string>{"111111", "FFFFFF"}));
    QVERIFY(!_args->sys_link_colors[0]);
}

// With the default outline colors (white for the selection), the selected empty slot and a
// selected white box are outlined in a color seen on their white; a dark box keeps the white.
void TestBoard::selected_white_slot_shows_its_outline()
{
    _args->positive_color = {255, 255, 255};
    make_fixed({"111111", "FFFFFF"}, 3);
    // The pixel along box k's bottom edge (away from the board's frame and the neighbours) that
    // stands out most from white, as a contrast ratio.
    const auto outline_contrast = [this](int k) {
        const Box b = box_rect(_board->geometry_now(), k);
        const QRect box = QRectF(b.left, b.top, b.width, b.height).toRect();
        const QImage image = _board->grab().toImage();
        double best = 1.0;
        for (int x = box.left() + 4; x <= box.right() - 4; ++x)
            for (int y : {box.bottom() - 1, box.bottom(), box.bottom() + 1}) {
                const QColor c = image.pixelColor(x, y);
                best = std::max(best, contrast::ratio({c.red(), c.green(), c.blue()}, {255, 255, 255}));
            }
        return best;
    };
    for (int k : {2, 1}) { // the empty slot after the last box, then the white box
        QTest::mouseClick(_board.get(), Qt::LeftButton, {}, box_center(k));
        QCOMPARE(_board->selecting_idx(), k);
        QVERIFY2(outline_contrast(k) >= 3.0, qPrintable(QString("box %1").arg(k)));
    }
}

void TestBoard::switch_and_keyboard_selection()
{
    make_fixed({"000000", "111111", "222222", "333333", "444444", "555555", "666666"}, 3);
    QTest::mouseClick(_board.get(), Qt::LeftButton, {}, box_center(1));
    QTest::mouseClick(_board.get(), Qt::LeftButton, {}, box_center(4));
    QCOMPARE(_board->last_selecting_idx(), 1);
    QTest::keyClick(_board.get(), Qt::Key_S);
    QCOMPARE(_args->sys_grid_list.colors[1], std::string("444444"));
    QCOMPARE(_args->sys_grid_list.colors[4], std::string("111111"));

    // Keyboard steps: right and down is +1 + col; the selection stops at the empty slot (7).
    _board->move(1, 1);
    QCOMPARE(_board->selecting_idx(), 7);
    QCOMPARE(_board->last_selecting_idx(), 4);
    _board->home();
    QCOMPARE(_board->selecting_idx(), 0);
    QCOMPARE(_board->last_selecting_idx(), 0);
}

void TestBoard::conversions_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("fixed") << "fixed";
    QTest::newRow("reference") << "reference";
    QTest::newRow("reset") << "reset";
}

// Each conversion and the reset do nothing while the dialog is shown; then "fixed" gives the
// gradient's cells and returns, "reference" gives the reference board and returns, and the reset
// returns a fixed board to a gradient with default locations and values.
void TestBoard::conversions()
{
    QFETCH(QString, kind);
    _args->sys_grid_assitlocs[0] = {{0.3, 0.3, 30, 0, 0, true}};
    _args->sys_assit_color_locs[0] = {std::nullopt};
    _args->sys_grid_locations[1] = {0.6, 0.7};
    _args->sys_grid_values.sum_factor = 2.0;
    _board->repaint();
    const RgbArray grid = _board->color_grid();
    const auto convert = [this, &kind] {
        if (kind == QLatin1String("fixed"))
            _board->clear_or_gen_grid_list();
        else if (kind == QLatin1String("reference"))
            _board->clear_or_gen_assit_color_list();
        else
            _board->reset_locations();
    };

    if (kind == QLatin1String("reset")) {
        _board->clear_or_gen_grid_list();
        QVERIFY(_board->is_fixed());
    } else {
        make_fixed({"123456"}, 9);
        _board->clear_or_gen_grid_list(); // back to the gradient first
        QVERIFY(!_board->is_fixed());
        QVERIFY(_board->points_shown());
        _board->repaint();
    }
    QTest::mouseClick(_board.get(), Qt::LeftButton, {}, QPoint(300, 250));
    const GridList list_before = _args->sys_grid_list;
    const GridLocations locations_before = _args->sys_grid_locations;
    _board->color_box()->show();
    convert();
    QCOMPARE(_args->sys_grid_list, list_before);
    QCOMPARE(_args->sys_grid_locations, locations_before);
    QVERIFY(_board->hide_detail());
    QVERIFY(!_board->hide_detail());

    QSignalSpy backup(_board.get(), &Board::ps_history_backup);
    convert();
    QCOMPARE(backup.count(), 1);
    QCOMPARE(_board->selecting_idx(), -1);
    if (kind == QLatin1String("fixed")) {
        QCOMPARE(_args->sys_grid_list.colors.size(), std::size_t(81));
        for (int k = 0; k < 81; ++k) {
            const QColor c = cell_color(grid, k / 9, k % 9);
            QCOMPARE(QString::fromStdString(_args->sys_grid_list.colors[std::size_t(k)]),
                     c.name().mid(1).toUpper());
        }
        QVERIFY(!_board->points_shown());
    } else if (kind == QLatin1String("reference")) {
        QCOMPARE(_args->sys_grid_list.colors.size(), std::size_t(12));
        QCOMPARE(_args->sys_grid_list.names[9], std::string("Reference Color 0-0"));
    } else {
        QVERIFY(!_board->is_fixed());
        QVERIFY(_board->points_shown());
        QCOMPARE(_args->sys_grid_locations, default_grid_locations());
        QCOMPARE(_args->sys_grid_values, GridValues{});
        return;
    }
    convert(); // and back to the gradient
    QVERIFY(!_board->is_fixed());
    QVERIFY(_board->points_shown());
    QCOMPARE(_board->color_grid(), grid);
}

void TestBoard::reset_spreads_assistants()
{
    _args->sys_grid_assitlocs[4] = {{0.5, 0.5, 10, 0.1, 0, true},
                                    {-0.5, 0.2, 20, 0.2, 0.1, false},
                                    {0.0, -0.9, 30, 0, 0, true}};
    _args->sys_assit_color_locs[4] = {QPointF(0.5, 0.5), std::nullopt, QPointF(0.1, 0.1)};
    _args->sys_activated_assit_idx = 1;
    _board->reset_locations();
    QCOMPARE(_args->sys_activated_assit_idx, -1);
    const auto& records = _args->sys_grid_assitlocs[4];
    for (std::size_t k = 0; k < 3; ++k) {
        const double t = 2.0 * M_PI * double(k) / 3.0;
        QVERIFY(qAbs(records[k].dx - 0.2 * std::cos(t)) < 1e-12);
        QVERIFY(qAbs(records[k].dy - 0.2 * std::sin(t)) < 1e-12);
    }
    QCOMPARE(records[1].h, 20.0);
    QVERIFY(!records[1].relativity);
    QCOMPARE(_args->sys_assit_color_locs[4], (std::vector<ImageLocation>(3)));
}

void TestBoard::dialog_edits_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("OK") << "OK";
    QTest::newRow("Apply") << "Apply";
}

// Box 3's dialog moved to index 1 with a new name and color: OK closes, Apply stays open on the
// box that is now third. A history step follows either.
void TestBoard::dialog_edits()
{
    QFETCH(QString, button);
    _args->sys_grid_list = GridList{{"111111", "222222", "333333", "444444"}, {"a", "", "c", "d"}};
    _board->repaint();
    QTest::mouseClick(_board.get(), Qt::LeftButton, {}, box_center(2));
    QTest::keyClick(_board.get(), Qt::Key_F);
    ColorBox* dialog = _board->color_box();
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->index_box()->value(), 3);
    QCOMPARE(dialog->name_edit()->text(), QStringLiteral("c"));
    QCOMPARE(dialog->hec_edit()->text(), QStringLiteral("#333333"));

    dialog->name_edit()->setText(QStringLiteral("  moved\nsecond line"));
    dialog->hec_edit()->setText(QStringLiteral("#12ab34"));
    dialog->index_box()->setValue(1);
    QSignalSpy backup(_board.get(), &Board::ps_history_backup);
    for (QAbstractButton* b : dialog->buttons()->buttons())
        if (b->text() == button)
            QTest::mouseClick(b, Qt::LeftButton);
    QCOMPARE(_args->sys_grid_list.colors,
             (std::vector<std::string>{"12AB34", "111111", "222222", "444444"}));
    QCOMPARE(_args->sys_grid_list.names, (std::vector<std::string>{"moved", "a", "", "d"}));
    QCOMPARE(backup.count(), 1);
    if (button == QLatin1String("OK")) {
        QVERIFY(!dialog->isVisible());
    } else {
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->index_box()->value(), 3);
        QCOMPARE(dialog->hec_edit()->text(), QStringLiteral("#222222"));
        // A box without name shows the default name, which an unchanged store keeps.
        QCOMPARE(dialog->name_edit()->text(), QStringLiteral("Pallisto Color Box"));
        for (QAbstractButton* b : dialog->buttons()->buttons())
            if (b->text() == QLatin1String("OK"))
                QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(_args->sys_grid_list.names[2], std::string("Pallisto Color Box"));
    }
}

void TestBoard::dialog_previews_typed_colors()
{
    make_fixed({"111111", "222222"}, 3);
    QTest::mouseClick(_board.get(), Qt::LeftButton, {}, box_center(2)); // the empty slot
    ColorBox* dialog = _board->color_box();
    QCOMPARE(dialog->index_box()->value(), 3);
    QCOMPARE(dialog->index_box()->minimum(), 3);
    QCOMPARE(dialog->name_edit()->text(), QStringLiteral("Uninitialized Color Box"));
    dialog->hec_edit()->clear();
    QTest::keyClicks(dialog->hec_edit(), QStringLiteral("#12ab"));
    QCOMPARE(dialog->square()->color().hec(), std::string("FFFFFF"));
    QTest::keyClicks(dialog->hec_edit(), QStringLiteral("34"));
    QCOMPARE(dialog->square()->color().hec(), std::string("12AB34"));
    dialog->application();
    QCOMPARE(_args->sys_grid_list.colors, (std::vector<std::string>{"111111", "222222", "12AB34"}));
}

void TestBoard::image_matches_grid_data()
{
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<int>("col");
    QTest::newRow("gradient col 9") << false << 9;
    QTest::newRow("gradient col 7") << false << 7; // cells of 64.28 pixels
    QTest::newRow("fixed col 3") << true << 3;
}

// Freeze hands over, and save writes, the board square's picture: every cell shows its grid color.
void TestBoard::image_matches_grid()
{
    QFETCH(bool, fixed);
    QFETCH(int, col);
    _args->sys_grid_assitlocs[1] = {{-0.2, 0.1, 90, 0.2, 0, true}};
    _args->sys_assit_color_locs[1] = {std::nullopt};
    _args->sys_grid_values.col = col;
    if (fixed)
        make_fixed({"FF0000", "00FF00", "0000FF", "123456"}, col);
    _board->repaint();
    const RgbArray grid = _board->color_grid();
    QCOMPARE(grid.width, col);

    QSignalSpy transfer(_board.get(), &Board::ps_transfer_image);
    _board->freeze_image();
    QCOMPARE(transfer.count(), 1);
    const QImage frozen = transfer.first().first().value<QImage>();
    QCOMPARE(frozen.size(), QSize(450, 450));
    check_image_matches_grid(frozen, grid);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("board.png"));
    QVERIFY(_board->save_image_to(path));
    check_image_matches_grid(QImage(path), grid);
    QVERIFY(_board->save_image_to(dir.filePath(QStringLiteral("board.bmp"))));
    QCOMPARE(QImage(dir.filePath(QStringLiteral("board.bmp"))).size(), QSize(450, 450));
    // A folder that does not exist: failure, not a pretend success.
    QVERIFY(!_board->save_image_to(dir.filePath(QStringLiteral("missing/board.png"))));

    _board->clipboard_img();
    check_image_matches_grid(QApplication::clipboard()->image(), grid);
}

// Keyboard steps on the gradient: a main point wraps, an assistant point clamps; zoom stays in
// 1-51.
void TestBoard::keyboard_steps_and_zoom()
{
    _args->sys_grid_locations[0] = {1.0, 0.5};
    _board->move(1, 0);
    QVERIFY(qAbs(_args->sys_grid_locations[0].x - 1.0 / 18) < 1e-12);
    _board->move(0, -1);
    QVERIFY(qAbs(_args->sys_grid_locations[0].y - 8.0 / 18) < 1e-12);

    _args->sys_grid_assitlocs[0] = {{0.99, 0, 0, 0, 0, true}};
    drag(_board.get(), pixel_at(_board->assit_centers(_board->geometry_now())[0][0]),
         QPoint(1000, 250)); // last moved: assistant
    _board->move(1, 1);
    QCOMPARE(_args->sys_grid_assitlocs[0][0].dx, 1.0);
    QVERIFY(qAbs(_args->sys_grid_assitlocs[0][0].dy - 2.0 / 18) < 1e-12);

    QSignalSpy value(_board.get(), &Board::ps_value_changed);
    _args->sys_grid_values.col = 1;
    _board->zoom(1.5);
    QCOMPARE(_args->sys_grid_values.col, 1);
    _args->sys_grid_values.col = 51;
    _board->zoom(1 / 1.5);
    QCOMPARE(_args->sys_grid_values.col, 51);
    _board->zoom(1.5);
    QCOMPARE(_args->sys_grid_values.col, 50);
    QCOMPARE(value.count(), 3);

    _board->hide(); // a hidden board ignores requests
    _board->zoom(1.5);
    _board->move(1, 0);
    QCOMPARE(_args->sys_grid_values.col, 50);
}

void TestBoard::drops_and_pastes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("set") << "a.zts" << true;
    QTest::newRow("palette, upper case") << "a.GPL" << true;
    QTest::newRow("depot") << "a.ztc" << false;
    QTest::newRow("image") << "a.png" << false;
    QTest::newRow("no extension") << "palette" << false;
}

void TestBoard::drops_and_pastes()
{
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QSignalSpy dropped(_board.get(), &Board::ps_dropped);
    QSignalSpy refused(_board.get(), &Board::ps_refused_file);

    // Every file is let in, so that a file the board does not read can be answered: it is
    // refused by name, not silently.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(300, 250), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(_board.get(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(300, 250), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(_board.get(), &drop);
    QCOMPARE(dropped.count(), accepted ? 1 : 0);
    QCOMPARE(refused.count(), accepted ? 0 : 1);

    auto* clip = new QMimeData;
    clip->setUrls({QUrl::fromLocalFile(path)});
    QApplication::clipboard()->setMimeData(clip);
    _board->clipboard_in();
    QCOMPARE(dropped.count(), accepted ? 2 : 0);
    QCOMPARE(refused.count(), accepted ? 0 : 2);
    if (!accepted)
        QCOMPARE(refused.last().first().toString(), path);
    if (accepted)
        QCOMPARE(dropped.last().first().value<DocSource>().path, path);

    // Text: a set document is taken as parsed, a depot document is not.
    const std::string set_text = "{\"type\": \"set\", \"palettes\": []}";
    QApplication::clipboard()->setText(QString::fromStdString(set_text));
    _board->clipboard_in();
    QCOMPARE(dropped.last().first().value<DocSource>().direct, true);
    const int count = dropped.count();
    QApplication::clipboard()->setText(QStringLiteral("{\"type\": \"depot\", \"palettes\": []}"));
    _board->clipboard_in();
    QCOMPARE(dropped.count(), count);
}

void TestBoard::copy_selected_box()
{
    QApplication::clipboard()->clear();
    _board->clipboard_cur(QStringLiteral("hec"));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("'#3366CC'"));
    make_fixed({"FF0000", "00FF00"}, 3);
    QTest::mouseClick(_board.get(), Qt::LeftButton, {}, box_center(1));
    QTest::keyClick(_board.get(), Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("(0, 255, 0)"));
    QTest::mouseClick(_board.get(), Qt::LeftButton, {}, box_center(2)); // empty: the result color
    _board->clipboard_cur(QStringLiteral("hec"));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("'#3366CC'"));
}

// ---- On the real main window. ----

std::unique_ptr<Pallisto> TestBoard::start_window()
{
    SysArgv argv;
    argv.temporary = true;
    auto window =
        std::make_unique<Pallisto>(QDir(_home).filePath(QStringLiteral("resources")), argv);
    window->resize(1200, 900);
    window->show();
    (void)QTest::qWaitForWindowExposed(window.get());
    window->findChild<QAction*>(QStringLiteral("actionBoard"))->trigger();
    return window;
}

// A point drag, an assistant point added with Ctrl and a zoom each record a step that undo takes
// back in order; redo brings them again.
void TestBoard::window_undo_across_board_edits()
{
    auto window = start_window();
    Args& args = window->args();
    auto* board = window->findChild<Board*>();
    QVERIFY(board && board->isVisible());
    board->repaint();
    const GridLocations start = args.sys_grid_locations;

    const QPoint from = pixel_at(board->main_centers(board->geometry_now())[0]);
    drag(board, from, from + QPoint(60, 40));
    const GridLocations dragged = args.sys_grid_locations;
    QVERIFY(dragged != start);
    QTest::keyPress(board, Qt::Key_Control);
    QTest::mouseClick(board, Qt::LeftButton, Qt::ControlModifier, from + QPoint(-80, -80));
    QTest::keyRelease(board, Qt::Key_Control);
    QCOMPARE(args.sys_grid_assitlocs[0].size(), std::size_t(1));
    board->zoom(1.5);
    QCOMPARE(args.sys_grid_values.col, 8);

    emit board->ps_undo(true);
    QCOMPARE(args.sys_grid_values.col, 9);
    QCOMPARE(args.sys_grid_assitlocs[0].size(), std::size_t(1));
    emit board->ps_undo(true);
    QVERIFY(args.sys_grid_assitlocs[0].empty());
    QCOMPARE(args.sys_grid_locations, dragged);
    emit board->ps_undo(true);
    QCOMPARE(args.sys_grid_locations, start);
    emit board->ps_undo(false);
    emit board->ps_undo(false);
    emit board->ps_undo(false);
    QCOMPARE(args.sys_grid_values.col, 8);
    QCOMPARE(args.sys_grid_locations, dragged);
}

// "Make Fixed Board" from the Operation dock's button, a box renamed in the dialog, and the set
// exported by the Operation dock carries the edited box; undo returns to the gradient.
void TestBoard::window_dialog_edit_reaches_exported_set()
{
    auto window = start_window();
    Args& args = window->args();
    auto* board = window->findChild<Board*>();
    auto* operation = window->findChild<Operation*>();
    QVERIFY(board && operation);
    board->repaint();
    emit operation->ps_functn(1);
    QCOMPARE(args.sys_grid_list.colors.size(), std::size_t(81));

    QTest::mouseClick(board, Qt::LeftButton, {},
                      pixel_at(get_box_center(box_rect(board->geometry_now(), 10))));
    board->detail_point();
    ColorBox* dialog = board->color_box();
    dialog->name_edit()->setText(QStringLiteral("Sea"));
    dialog->hec_edit()->setText(QStringLiteral("0A1B2C"));
    dialog->application();
    QCOMPARE(args.sys_grid_list.colors[10], std::string("0A1B2C"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.zts"));
    QVERIFY(operation->zt_export(path));
    const SetReadResult read = read_set_file(path, document_settings(args));
    QVERIFY(read.record);
    QCOMPARE(read.record->grid_list.colors[10], std::string("0A1B2C"));
    QCOMPARE(read.record->grid_list.names[10], std::string("Sea"));

    board->hide_detail();
    emit board->ps_undo(true);
    QVERIFY(args.sys_grid_list.colors[10] != "0A1B2C");
}

// Importing a set document that carries a grid list turns the board fixed and hides its points;
// its status names the boxes.
void TestBoard::window_opened_grid_list_turns_board_fixed()
{
    auto window = start_window();
    Args& args = window->args();
    auto* board = window->findChild<Board*>();
    auto* operation = window->findChild<Operation*>();
    QVERIFY(board && operation);
    QVERIFY(board->points_shown());

    PaletteRecord record = current_record(args);
    record.grid_list = GridList{{"FF0000", "00FF00", "0000FF"}, {"r", "g", "b"}};
    record.grid_values.col = 2;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fixed.zts"));
    QVERIFY(!write_set_file(path, record, document_settings(args)));
    QVERIFY(operation->zt_import(DocSource::file(path)));

    QSignalSpy status(board, &Board::ps_status_changed);
    board->repaint();
    QVERIFY(board->is_fixed());
    QVERIFY(!board->points_shown());
    QVERIFY(!status.isEmpty());
    QCOMPARE(status.last().first().value<QVector<int>>(), (QVector<int>{0, 2, 2, 3, -1}));
    QCOMPARE(board->get_box_name(1), QStringLiteral("g"));
    const RgbArray& grid = board->color_grid();
    QCOMPARE(cell_color(grid, 1, 0), QColor(0, 0, 255));
    QCOMPARE(cell_color(grid, 1, 1), QColor(255, 255, 255));
}

// A pasted file that no view reads is answered with a box that names it, in the board and in the
// depot; the work stays as it was.
void TestBoard::window_names_a_file_it_does_not_read()
{
    auto window = start_window();
    QTemporaryDir dir;
    const QString path = dir.filePath("scan.pdf");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const GridList before = window->args().sys_grid_list;
    for (const char* view : {"actionBoard", "actionDepot"}) {
        window->findChild<QAction*>(QString::fromLatin1(view))->trigger();
        auto* clip = new QMimeData;
        clip->setUrls({QUrl::fromLocalFile(path)});
        QApplication::clipboard()->setMimeData(clip);
        BoxCatcher catcher;
        if (QLatin1String(view) == QLatin1String("actionBoard"))
            window->findChild<Board*>()->clipboard_in();
        else
            window->findChild<Depot*>()->clipboard_in();
        QTRY_VERIFY(!catcher.text.isEmpty());
        QVERIFY2(catcher.text.contains(path) && catcher.text.contains("not a palette file"),
                 qPrintable(catcher.text));
    }
    QCOMPARE(window->args().sys_grid_list, before);
}

// Importing a palette that was read otherwise than written (Latin-1 text, lines left out) imports
// its colors and then says so in a box, with the reader's remark as the detail.
void TestBoard::window_tells_what_a_palette_import_read_otherwise()
{
    auto window = start_window();
    BoxCatcher catcher;
    const QString latin1 = QStringLiteral(PALLISTO_TEST_DATA "/palettes/gimp_latin1.gpl");
    QVERIFY(window->findChild<Operation*>()->zt_import(DocSource::file(latin1)));
    QTRY_VERIFY(!catcher.text.isEmpty());
    QVERIFY2(catcher.text.contains("not read as written") && catcher.text.contains("Latin-1"),
             qPrintable(catcher.text));
    QCOMPARE(window->args().sys_grid_list.names[1], std::string("Gr\xc3\xbcn"));
}

PALLISTO_GUI_TEST("tst_board", TestBoard)
#include "tst_board.moc"
