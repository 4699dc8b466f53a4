// Simulated color vision and the Contrast dock in the running window: the View menu's choice
// repaints the views that show colors while the stored colors and an export stay as they were,
// the status bar names the simulation, the dock follows the colors, and colors that look alike
// are marked.

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QSpinBox>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "main_window.h"
#include "pacore/color/vision.h"
#include "pacore/state/args.h"
#include "pacore/views/cube_layout.h"
#include "support/gui_test.h"
#include "support/test_env.h"
#include "wgets/board.h"
#include "wgets/contrast.h"
#include "wgets/cube.h"
#include "wgets/image.h"
#include "wgets/operation.h"
#include "wgets/settings.h"
#include "wgets/wheel.h"

namespace {

// Opens a shown main window on an empty resource folder and answers its file dialogs with
// `answer`, so exports run without a dialog.
struct VisionWindow
{
    // Its path is handed to the window as the resource folder.
    QTemporaryDir resources;
    // Exported files are written here.
    QTemporaryDir files;
    // Declared after both folders, so the window is destroyed before them (members are destroyed
    // in reverse order).
    std::unique_ptr<Pallisto> window;
    // The path that the replaced file asker returns; export_gpl sets it before each export.
    QString answer;

    VisionWindow()
    {
        SysArgv argv;
        argv.temporary = true;
        window = std::make_unique<Pallisto>(resources.path(), argv);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // Every file dialog the Operation widget would open now returns `answer` at once.
        window->findChild<Operation*>()->set_file_asker([this](const FileDialogSpec&) { return answer; });
    }
    template <typename T> T* find(const QString& name = QString()) const
    {
        // findChild searches the whole widget tree, and an empty name matches any object of type
        // T, so the first found is returned.
        return window->findChild<T*>(name);
    }
    Args& args() { return window->args(); }
    // The bytes of the exported file, or empty when no file was written, which lets callers detect
    // a failed export.
    QByteArray export_gpl(const QString& name)
    {
        // Set before the click, since the click makes the Operation widget ask for a path.
        answer = files.filePath(name);
        QTest::mouseClick(find<QPushButton>("export_btn"), Qt::LeftButton);
        QFile file(answer);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return file.readAll();
    }
};

QAction* entry_of(QMenu* menu, const QString& text)
{
    // Matches the whole visible text, so the entry text must be written exactly as the menu shows
    // it, accelerator marks included; nullptr when nothing matches.
    for (QAction* action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

// Opens `path[0]` from the menu bar, then each submenu in turn, and clicks the last entry, as a
// user does with the mouse.
void click_menu(QMainWindow* window, const QStringList& path)
{
    QMenuBar* bar = window->menuBar();
    QMenu* menu = nullptr;
    for (QAction* action : bar->actions())
        if (action->text() == path[0])
            menu = action->menu();
    QVERIFY2(menu, qPrintable("no menu " + path[0]));
    // Clicks the centre of the menu's title in the bar, as a user would.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    // The popup opens asynchronously, so the check is repeated until it shows or times out.
    QTRY_VERIFY(menu->isVisible());
    for (int i = 1; i < path.size(); ++i) {
        QAction* entry = entry_of(menu, path[i]);
        QVERIFY2(entry, qPrintable("no entry " + path[i]));
        // A disabled entry fails the test here rather than being clicked without effect.
        QVERIFY(entry->isEnabled());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
        // Only the entries before the last must open a submenu; the last is clicked as an action.
        if (i + 1 < path.size()) {
            QVERIFY(entry->menu());
            menu = entry->menu();
            QTRY_VERIFY(menu->isVisible());
        }
    }
    // All popups closing shows that the last click triggered its action.
    QTRY_VERIFY(!QApplication::activePopupWidget());
}

// The reddest pixel of an image: its position.
QPoint reddest(const QImage& image)
{
    QPoint best;
    // Below the lowest possible score, -510 for (0, 255, 255), so the first pixel is always taken.
    int score = -1000;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // For example, (220, 30, 40) scores 220 - 30 - 40 = 150, while a gray scores minus its
            // level.
            const int s = c.red() - c.green() - c.blue();
            // Strict > keeps the first of equal scores, so ties resolve to the topmost, then
            // leftmost pixel; an empty image yields QPoint(0, 0).
            if (s > score) {
                score = s;
                best = QPoint(x, y);
            }
        }
    return best;
}

int distance(const QColor& a, const Rgb& b)
{
    // The largest single-channel difference: (220, 30, 40) against (218, 33, 40) gives 3.
    return std::max({std::abs(a.red() - b[0]), std::abs(a.green() - b[1]), std::abs(a.blue() - b[2])});
}

QPoint box_center(const Box& box)
{
    // int() truncates, so the centre is rounded toward zero on each axis.
    return QPoint(int(box.left + box.width / 2), int(box.top + box.height / 2));
}

} // namespace

class TestVision : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { test_env::use_throwaway_home(); }
    void menu_simulation_repaints_but_keeps_the_colors();
    void severity_and_normal_vision_from_the_menu();
    void settings_dialog_chooses_the_simulation();
    void every_view_paints_through_the_simulation();
    void contrast_dock_follows_the_colors();
    void alike_colors_are_marked();
};

void TestVision::menu_simulation_repaints_but_keeps_the_colors()
{
    VisionWindow s;
    auto* wheel = s.find<Wheel>();
    Square* square = s.find<CubeTable>()->cube(0)->square();
    // Exported before the simulation, so it can be compared byte for byte after it.
    const QByteArray exported_before = s.export_gpl("before.gpl");
    QVERIFY(!exported_before.isEmpty());
    const std::string stored = s.args().sys_color_set[0].hec();
    const Rgb main = s.args().sys_color_set[0].rgb();

    const QImage wheel_before = wheel->grab().toImage();
    // The wheel's reddest pixel is the probe; its position is reused after the repaint.
    const QPoint red = reddest(wheel_before);
    const QColor red_before = wheel_before.pixelColor(red);
    // Checks that the probe really is a strong red, so the later "changed by more than 20" check
    // means something.
    QVERIFY(red_before.red() > 200 && red_before.green() < 60);
    const QPoint swatch = box_center(square->color_rect());
    // Without a simulation the swatch centre shows the stored main color within 1 per channel.
    QVERIFY(distance(square->grab().toImage().pixelColor(swatch), main) <= 1);
    auto* note = s.find<QLabel>("vision_status");
    QVERIFY(note && note->isHidden());

    click_menu(s.window.get(), {"View", "Color Vision", "Deutan (Green-Weak)"});
    QCOMPARE(s.args().vision_sim, QStringLiteral("deutan"));
    QVERIFY(s.find<QAction>("actionVisionDeutan")->isChecked());
    // Choosing a deficiency leaves the severity at 100, so the 100 entry is checked.
    QVERIFY(s.find<QAction>("actionSeverity100")->isChecked());

    // The wheel's red is painted as a deutan eye sees it; the swatch likewise.
    const Rgb seen_red = vision::simulate(
        Rgb{std::uint8_t(red_before.red()), std::uint8_t(red_before.green()), std::uint8_t(red_before.blue())},
        vision::Deficiency::Deutan, 100);
    // Same position, grabbed again after the menu choice.
    const QColor red_after = wheel->grab().toImage().pixelColor(red);
    QVERIFY2(distance(red_after, seen_red) <= 2, qPrintable(red_after.name()));
    // Also requires a visible change, so an unchanged wheel cannot pass by luck.
    QVERIFY(distance(red_after, {std::uint8_t(red_before.red()), std::uint8_t(red_before.green()),
                                 std::uint8_t(red_before.blue())}) > 20);
    QVERIFY(distance(square->grab().toImage().pixelColor(swatch),
                     vision::simulate(main, vision::Deficiency::Deutan, 100)) <= 2);

    // The colors, the export and the status bar.
    QCOMPARE(s.args().sys_color_set[0].hec(), stored);
    QCOMPARE(s.export_gpl("after.gpl"), exported_before);
    QVERIFY(!note->isHidden());
    QCOMPARE(note->text(), QStringLiteral("Simulated vision: Deutan (Green-Weak), 100 %"));
}

void TestVision::severity_and_normal_vision_from_the_menu()
{
    VisionWindow s;
    // Severities are offered only for a deficiency.
    QVERIFY(!s.find<QAction>("actionSeverity50")->isEnabled());
    click_menu(s.window.get(), {"View", "Color Vision", "Protan (Red-Weak)"});
    // click_menu waits for the menus to close, so each choice opens the menu again from the bar.
    click_menu(s.window.get(), {"View", "Color Vision", "Severity 50 %"});
    QCOMPARE(s.args().vision_severity, 50);
    QVERIFY(s.find<QAction>("actionSeverity50")->isChecked());
    // Severity entries are exclusive: checking 50 unchecks 100.
    QVERIFY(!s.find<QAction>("actionSeverity100")->isChecked());
    QCOMPARE(s.find<QLabel>("vision_status")->text(), QStringLiteral("Simulated vision: Protan (Red-Weak), 50 %"));

    Square* square = s.find<CubeTable>()->cube(0)->square();
    const QPoint swatch = box_center(square->color_rect());
    const Rgb main = s.args().sys_color_set[0].rgb();
    QVERIFY(distance(square->grab().toImage().pixelColor(swatch),
                     vision::simulate(main, vision::Deficiency::Protan, 50)) <= 2);

    click_menu(s.window.get(), {"View", "Color Vision", "Normal Vision"});
    QCOMPARE(s.args().vision_sim, QStringLiteral("normal"));
    QVERIFY(s.find<QLabel>("vision_status")->isHidden());
    // Back to normal vision, the swatch shows the stored color again within 1.
    QVERIFY(distance(square->grab().toImage().pixelColor(swatch), main) <= 1);
}

// The settings dialog's Color Vision rows: the list and the severity, applied with OK, reach the
// menu, the status bar and the painting.
void TestVision::settings_dialog_chooses_the_simulation()
{
    VisionWindow s;
    // Triggering the action directly opens the settings dialog without going through the menu.
    s.find<QAction>("actionSettings")->trigger();
    auto* settings = s.find<Settings>();
    QVERIFY(QTest::qWaitForWindowExposed(settings));
    auto* kind = settings->findChild<QComboBox*>("vision_sim_0");
    auto* severity = settings->findChild<QSpinBox*>("vision_severity_0");
    QVERIFY(kind && severity);
    // Defaults: the first entry of the list and severity 100.
    QCOMPARE(kind->currentIndex(), 0);
    QCOMPARE(severity->value(), 100);
    // Index 3 selects tritan, as the stored value checked below shows.
    kind->setCurrentIndex(3);
    // 60 is not one of the menu's severities, so afterwards no severity entry may be checked.
    severity->setValue(60);
    QTest::mouseClick(settings->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    QCOMPARE(s.args().vision_sim, QStringLiteral("tritan"));
    QCOMPARE(s.args().vision_severity, 60);
    QVERIFY(s.find<QAction>("actionVisionTritan")->isChecked());
    for (const char* name : {"actionSeverity25", "actionSeverity50", "actionSeverity75", "actionSeverity100"})
        QVERIFY(!s.find<QAction>(name)->isChecked());
    QCOMPARE(s.find<QLabel>("vision_status")->text(), QStringLiteral("Simulated vision: Tritan (Blue-Weak), 60 %"));
    Square* square = s.find<CubeTable>()->cube(0)->square();
    // The swatch is painted with tritan at 60 %, the value typed into the dialog.
    QVERIFY(distance(square->grab().toImage().pixelColor(box_center(square->color_rect())),
                     vision::simulate(s.args().sys_color_set[0].rgb(), vision::Deficiency::Tritan, 60)) <= 2);
}

void TestVision::every_view_paints_through_the_simulation()
{
    VisionWindow s;
    auto* image = s.find<Image>();
    // A solid red picture, so every pixel of it scores the same in reddest.
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(QColor(220, 30, 40));
    s.find<QAction>("actionImage")->trigger();
    image->open_image_direct(picture);
    // Waits until the picture is painted somewhere other than the origin.
    QTRY_VERIFY(reddest(image->grab().toImage()) != QPoint());
    // Under normal vision the picture's pixel must show its exact color.
    QTRY_VERIFY(image->grab().toImage().pixelColor(reddest(image->grab().toImage())) == QColor(220, 30, 40));
    // The position is kept for the check after the simulation is switched on.
    const QPoint at = reddest(image->grab().toImage());

    s.find<QAction>("actionBoard")->trigger();
    auto* board = s.find<Board>();
    const QImage board_before = board->grab().toImage();

    click_menu(s.window.get(), {"View", "Color Vision", "Achromatopsia (No Color)"});
    const QImage board_after = board->grab().toImage();
    // A changed grab shows the board repainted when the simulation changed.
    QVERIFY(board_after != board_before);
    // Achromatopsia leaves grays only, wherever the board shows a color.
    for (int y = 0; y < board_after.height(); y += 7)
        for (int x = 0; x < board_after.width(); x += 7) {
            const QColor c = board_after.pixelColor(x, y);
            QVERIFY2(std::abs(c.red() - c.green()) <= 1 && std::abs(c.green() - c.blue()) <= 1,
                     qPrintable(QString("%1,%2 %3").arg(x).arg(y).arg(c.name())));
        }

    s.find<QAction>("actionImage")->trigger();
    const Rgb gray = vision::simulate(Rgb{220, 30, 40}, vision::Deficiency::Achromat, 100);
    // QTRY_VERIFY keeps grabbing until the pixel matches or the timeout passes.
    QTRY_VERIFY(distance(image->grab().toImage().pixelColor(at), gray) <= 2);
}

void TestVision::contrast_dock_follows_the_colors()
{
    VisionWindow s;
    auto* dock = s.find<QDockWidget>("contrast_dock_widget");
    // The dock starts hidden and its action unchecked.
    QVERIFY(dock && dock->isHidden());
    QVERIFY(!s.find<QAction>("actionContrast")->isChecked());
    click_menu(s.window.get(), {"Window", "Contrast"});
    QTRY_VERIFY(dock->isVisible());
    QVERIFY(s.find<QAction>("actionContrast")->isChecked());
    // When opened, the dock shares a tab area with the result dock only.
    QCOMPARE(s.window->tabifiedDockWidgets(dock), QList<QDockWidget*>{s.find<QDockWidget>("result_dock_widget")});
    auto* contrast = s.find<Contrast>();
    QTableWidget* table = contrast->table();
    // One row per color and 7 columns; column 5 is against white, column 6 against black.
    QCOMPARE(table->rowCount(), 5);
    QCOMPARE(table->columnCount(), 7);
    QCOMPARE(table->horizontalHeaderItem(5)->text(), QStringLiteral("White"));

    // The main color stands in the middle row (display order 2, 1, 0, 3, 4). Typed black into
    // its hex field, its row says 21 against white and 1 against black.
    QLineEdit* hex = s.find<CubeTable>()->cube(0)->findChild<QLineEdit*>("le_hec");
    hex->setFocus();
    // Selecting all makes the typed text replace the old hex, and Return commits it.
    hex->selectAll();
    QTest::keyClicks(hex, "000000");
    QTest::keyClick(hex, Qt::Key_Return);
    // The stored color changes asynchronously, hence the polling compare.
    QTRY_COMPARE(s.args().sys_color_set[0].hec(), std::string("000000"));
    // Black on white: (1 + 0.05) / (0 + 0.05) = 21, the largest ratio, which passes every level.
    QVERIFY(table->item(2, 5)->text().startsWith("21.00 : 1\nnormal AAA · large AAA\nLc 106.0"));
    // Black on black: equal luminances give 1 : 1, which fails every level.
    QVERIFY(table->item(2, 6)->text().startsWith("1.00 : 1\nnormal fail · large fail\nLc 0.0"));
    // Without a simulation the cell has no "seen" figures.
    QVERIFY(!table->item(2, 5)->text().contains("seen"));

    // Under a simulation each cell also gives the simulated colors' figures.
    click_menu(s.window.get(), {"View", "Color Vision", "Tritan (Blue-Weak)"});
    // Under tritan, black against white keeps 21 : 1 and Lc 106.0 in the seen figures.
    QVERIFY(table->item(2, 5)->text().endsWith("seen: 21.00 : 1 · Lc 106.0"));
}

void TestVision::alike_colors_are_marked()
{
    VisionWindow s;
    click_menu(s.window.get(), {"Window", "Contrast"});
    auto* contrast = s.find<Contrast>();
    CubeTable* cubes = s.find<CubeTable>();
    // Colors 1 and 3: a red and a green of the same lightness, through their hex fields; black,
    // white and an orange beside them.
    for (auto [index, text] : {std::pair<int, const char*>{0, "000000"}, {2, "FFFFFF"}, {4, "E69F00"},
                               {1, "B4503C"}, {3, "7D783C"}}) {
        QLineEdit* hex = cubes->cube(index)->findChild<QLineEdit*>("le_hec");
        // Kept at custom before each edit; the checks below expect each typed hex to be stored
        // exactly as typed.
        s.args().hm_rule = "custom";
        hex->setFocus();
        hex->selectAll();
        QTest::keyClicks(hex, text);
        QTest::keyClick(hex, Qt::Key_Return);
    }
    // Waits for the last edit; the earlier one at index 1 is then compared directly.
    QTRY_COMPARE(s.args().sys_color_set[3].hec(), std::string("7D783C"));
    QCOMPARE(s.args().sys_color_set[1].hec(), std::string("B4503C"));
    QVERIFY(contrast->summary()->text().startsWith("Unsafe"));
    // The list names the deficiency and both hex codes of the pair that look alike.
    QVERIFY(contrast->conflicts()->text().contains("Deutan (Green-Weak): #B4503C and #7D783C"));

    Square* marked = cubes->cube(1)->square();
    QVERIFY(!marked->conflicts().empty());
    QVERIFY(marked->conflict_text().contains("#7D783C under Deutan"));
    // The conflict badge's box is derived from the swatch rectangle.
    const Box badge = cube_conflict_box(marked->color_rect());
    const QColor inside = marked->grab().toImage().pixelColor(
        int(badge.left + badge.width * 0.2), int(badge.top + badge.height / 2));
    // A pixel with every channel under 80 shows the dark badge is painted there.
    QVERIFY2(inside.red() < 80 && inside.green() < 80 && inside.blue() < 80, qPrintable(inside.name()));
    // The colors that look alike to none are not marked.
    QCOMPARE(contrast->shown().conflicts.size(), size_t(1));
    // Black, white and the orange belong to no flagged pair, so their squares carry no conflicts.
    for (int i : {0, 2, 4})
        QVERIFY(cubes->cube(i)->square()->conflicts().empty());
}

PALLISTO_GUI_TEST("tst_vision", TestVision)
#include "tst_vision.moc"
