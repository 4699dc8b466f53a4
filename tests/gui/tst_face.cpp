// The program's face: themed icons render cleanly, every theme gives a style sheet Qt accepts,
// a language change retranslates the running window, the about box, the stays-on-top switch, and
// a start without its style or translation files.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFileDialog>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QStyleOptionComboBox>
#include <QStyleOptionSpinBox>
#include <QStatusBar>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include "main_window.h"
#include "pacore/color/contrast.h"
#include "pacore/state/args.h"
#include "pacore/state/keymap.h"
#include "pacore/views/icon.h"
#include "pacore/views/theme.h"
#include "support/gui_test.h"
#include "support/test_env.h"
#include "wgets/depot.h"
#include "wgets/operation.h"
#include "wgets/rule.h"
#include "wgets/settings.h"

namespace {

// Warnings Qt prints while `work` runs, without the offscreen platform's harmless ones.
QStringList warnings_during(const std::function<void()>& work)
{
    // The handler is a capture-less lambda, so it reaches the caller's list through this static
    // pointer, which is set only while `work` runs and cleared afterwards; only one capture can be
    // active at a time.
    static QStringList* sink = nullptr;
    QStringList caught;
    sink = &caught;
    // The previous handler is kept so it can be put back once `work` returns; a failed QVERIFY
    // inside `work` returns only from that lambda, so the handler is still restored.
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            // Debug and info messages are dropped. Warnings, criticals and fatals are kept unless
            // they contain one of the two offscreen-platform phrases.
            if (type != QtDebugMsg && type != QtInfoMsg && !text.contains("propagateSizeHints") &&
                !text.contains("XDG_RUNTIME_DIR"))
                *sink << text;
        });
    work();
    qInstallMessageHandler(previous);
    sink = nullptr;
    return caught;
}

// The built style-sheet template, empty when it cannot be read.
QString built_style_template()
{
    // The template is read from the built resource folder that PALLISTO_RESOURCE_DIR names.
    // Returning an empty string on failure lets each caller stop at its own QVERIFY rather than
    // fill nothing.
    QFile file(QDir(qEnvironmentVariable("PALLISTO_RESOURCE_DIR")).filePath("styles/default.qss"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The template filled for theme `style` on background `background`, with the arrow pictures it
// names made as the program makes them.
QString themed_sheet(const QString& style_template, int style, int background)
{
    // The folder is static, so it lives for the whole run and the arrow paths written into a
    // returned sheet stay valid. Each call rewrites the pictures for its own palette, so a sheet
    // is only good until the next call.
    static QTemporaryDir icons;
    // The palette is dereferenced without a check. Callers here pass only styles 1 to 16; the
    // depot test shows that style 0 can give no palette.
    const theme::Palette palette = *theme::palette(style, background);
    // A failed write only warns and the sheet is still returned. The call is outside any
    // warnings_during, so this warning does not fail the sheet check itself.
    if (!theme::write_arrows(palette, icons.path()))
        qWarning("the arrow pictures were not written");
    // The fonts and the two numbers are the same for every call, so sheets for different themes
    // differ only in palette colors.
    return theme::fill_style_sheet(style_template, palette, {"LXGW WenKai", "Noto Sans"}, 6, 12,
                                   icons.path());
}

// A resource folder with the built langs and styles, or parts of them left out or broken.
struct Resources
{
    // Removed with the Resources object. FaceWindow passes its path to the window, so each test
    // declares Resources before FaceWindow, which makes the folder outlive the window.
    QTemporaryDir dir;
    explicit Resources(bool with_style = true, bool broken_zh = false)
    {
        // Every copy below comes from the built folder. QFile::copy results are ignored, so a
        // missing built file just leaves a gap.
        const QDir built(qEnvironmentVariable("PALLISTO_RESOURCE_DIR"));
        QDir(dir.path()).mkpath("langs");
        QDir(dir.path()).mkpath("styles");
        for (const char* name : {"langs/zh.qm", "langs/en.qm"})
            QFile::copy(built.filePath(name), QDir(dir.path()).filePath(name));
        // With `with_style` false, `styles` stays empty and the window starts without default.qss.
        if (with_style)
            QFile::copy(built.filePath("styles/default.qss"),
                        QDir(dir.path()).filePath("styles/default.qss"));
        // This replaces the copied zh.qm with plain text that is not a translation file, while
        // keeping its name.
        if (broken_zh) {
            QFile file(QDir(dir.path()).filePath("langs/zh.qm"));
            // Owner read and write are set first, so the open for writing can succeed whatever
            // permissions the copy got.
            file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
            file.open(QIODevice::WriteOnly | QIODevice::Truncate);
            file.write("not a translation");
        }
    }
};

// Starts a real Pallisto window on a Resources folder and offers shortcuts into it: actions and
// docks by object name, menu titles, and direct calls that change its language or theme the way
// the window's own handlers do.
struct FaceWindow
{
    std::unique_ptr<Pallisto> window;
    explicit FaceWindow(const Resources& resources, const QString& lang = "default")
    {
        // Only `temporary` and `lang` are set. `lang` "default" gives the source (English) texts,
        // as the language test shows on switching back.
        SysArgv argv;
        argv.temporary = true;
        argv.lang = lang;
        window = std::make_unique<Pallisto>(resources.dir.path(), argv);
        window->show();
        // A failed QVERIFY here returns only from the constructor, so the test goes on with a
        // window that may not be exposed.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    // Looks the action up by object name. A wrong name gives null, and the callers dereference the
    // result directly.
    QAction* action(const QString& name) const { return window->findChild<QAction*>(name); }
    // Titles are joined with '|' so one comparison checks all of them in order, for example
    // "File|Edit|View|Window|Help".
    QString menu_titles() const
    {
        QStringList titles;
        for (QAction* action : window->menuBar()->actions())
            titles << action->text();
        return titles.join('|');
    }
    QString dock_title(const QString& name) const
    {
        // Dock object names are the given name plus "_dock_widget", for example "rule" gives
        // "rule_dock_widget". The lookup is dereferenced without a check.
        return window->findChild<QDockWidget*>(name + "_dock_widget")->windowTitle();
    }
    void set_language(const QString& lang)
    {
        // The new language is written into the window's args before _install_translator runs, and
        // the tests expect that call to take it from there and retranslate the open window.
        window->args().lang = lang;
        window->_install_translator();
    }
    void set_theme(int style_id, int bakgd_id, bool change_pn_colors = true)
    {
        // Both ids go into args before _setup_interface_style. Style 0 clears the application
        // style sheet (see the checks after it). `change_pn_colors` false keeps the outline colors
        // already in args.
        window->args().style_id = style_id;
        window->args().bakgd_id = bakgd_id;
        window->_setup_interface_style(change_pn_colors);
    }
};

// Runs `check` on the first modal box that opens while `open` runs.
void on_modal_box(const std::function<void()>& open, const std::function<void(QMessageBox*)>& check)
{
    // `seen` is checked only after `open` returns. If no modal box ran an event loop, the timer
    // has not fired yet and the test fails here.
    bool seen = false;
    // A zero-delay timer queued before `open` fires inside the modal box's own event loop. The
    // check therefore runs while the box is showing, and reject() then ends that loop so `open`
    // can return.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // On failure this returns before reject(), and `seen` stays false.
        QVERIFY(box);
        seen = true;
        check(box);
        box->reject();
    });
    open();
    QVERIFY(seen);
}

} // namespace

class TestFace : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before any test.
    void initTestCase() { test_env::use_throwaway_home(); }
    // Runs after each test. Windows put their sheet on the whole application (see the
    // platform-look checks), so clearing it here stops one test's theme from leaking into the
    // next.
    void cleanup() { qApp->setStyleSheet(QString()); }

    void icons_render_cleanly_at_every_size_data();
    void icons_render_cleanly_at_every_size();
    void every_theme_gives_an_accepted_style_sheet();
    void unchosen_marks_show_in_every_theme();
    void step_arrows_show_in_every_theme();
    void depot_blank_cell_stands_out_data();
    void depot_blank_cell_stands_out();
    void theme_change_rewrites_icons_and_outlines();
    void platform_look_keeps_the_other_icons();
    void language_switch_retranslates_the_running_window();
    void about_box_shows_version_date_and_rights();
    void about_box_in_chinese();
    void stays_on_top_switch_applies_at_once();
    void start_without_style_or_translation_files();
    void chinese_reaches_shortcut_labels_and_qt_texts();
};

void TestFace::icons_render_cleanly_at_every_size_data()
{
    QTest::addColumn<QString>("fore");
    QTest::addColumn<QString>("back");
    // Palettes 1, 4 and 13 are the rows' light, dark and dark-green themes. Each row pairs the
    // selected-item color as foreground with the hover color as background.
    const theme::Palette light = *theme::palette(1, 0);
    const theme::Palette dark = *theme::palette(4, 0);
    const theme::Palette tinted = *theme::palette(13, 0);
    QTest::newRow("light") << light.qc_list_selected << light.qc_list_over;
    QTest::newRow("dark") << dark.qc_list_selected << dark.qc_list_over;
    QTest::newRow("dark green") << tinted.qc_list_selected << tinted.qc_list_over;
}

void TestFace::icons_render_cleanly_at_every_size()
{
    QFETCH(QString, fore);
    QFETCH(QString, back);
    QTemporaryDir dir;
    // For every icon name, get_icon writes `<name>.svg` into the temporary folder, and that file
    // is what the renderer reads back below.
    for (const QString& name : icon::names()) {
        const QIcon made = icon::get_icon(name, fore, back, dir.path(), QIcon());
        QVERIFY2(!made.isNull(), qPrintable(name));
        const QStringList warnings = warnings_during([&] {
            QSvgRenderer renderer(QDir(dir.path()).filePath(name + ".svg"));
            QVERIFY2(renderer.isValid(), qPrintable(name));
            // Each icon is drawn at three common icon sizes on a transparent image, so any pixel
            // with alpha over 128 was painted by the icon.
            for (int side : {16, 24, 48}) {
                QImage image(side, side, QImage::Format_ARGB32);
                image.fill(Qt::transparent);
                QPainter painter(&image);
                renderer.render(&painter);
                painter.end();
                // Something is drawn in the foreground color.
                int drawn = 0;
                for (int y = 0; y < side; ++y)
                    for (int x = 0; x < side; ++x)
                        drawn += qAlpha(image.pixel(x, y)) > 128;
                // The icon needs at least as many solid pixels as the side is long. For example, a
                // 16×16 image needs 16 of its 256 pixels.
                QVERIFY2(drawn >= side, qPrintable(QString("%1 at %2").arg(name).arg(side)));
            }
            // The icon the actions get draws too.
            QVERIFY(!made.pixmap(16).isNull());
        });
        // Warnings raised while parsing or painting an SVG fail the row and are listed with the
        // icon's name.
        QVERIFY2(warnings.isEmpty(), qPrintable(name + ": " + warnings.join("; ")));
    }
}

void TestFace::every_theme_gives_an_accepted_style_sheet()
{
    const QString style_template = built_style_template();
    QVERIFY(!style_template.isEmpty());
    // A small tree of the kinds of widgets the rules name; Qt parses a sheet when it polishes.
    QMainWindow sample;
    auto* central = new QGroupBox("Group", &sample);
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(new QPushButton("Button"));
    layout->addWidget(new QRadioButton("Radio"));
    layout->addWidget(new QLineEdit("Line"));
    layout->addWidget(new QSlider(Qt::Horizontal));
    layout->addWidget(new QScrollBar(Qt::Vertical));
    sample.setCentralWidget(central);
    sample.addDockWidget(Qt::LeftDockWidgetArea, new QDockWidget("Dock"));
    sample.menuBar()->addMenu("Menu")->addAction("Entry");
    // The sample is shown so that its widgets get polished, which is when Qt parses a sheet.
    sample.show();
    // 16 styles × 17 backgrounds gives 272 sheets, all checked on the same sample.
    for (int style = 1; style <= 16; ++style) {
        for (int background = 0; background <= 16; ++background) {
            const QString sheet = themed_sheet(style_template, style, background);
            // No '$' may remain once the template has been filled.
            QVERIFY(!sheet.contains('$'));
            const QStringList warnings = warnings_during([&] {
                sample.setStyleSheet(sheet);
                // repaint() forces the sheet to be applied and drawn inside the capture, so parse
                // or paint warnings land in `warnings`.
                sample.repaint();
            });
            QVERIFY2(warnings.isEmpty(), qPrintable(QString("style %1 background %2: %3")
                                                        .arg(style)
                                                        .arg(background)
                                                        .arg(warnings.join("; "))));
        }
    }
    // The window applies it to the whole application; the platform look clears it.
    Resources resources;
    FaceWindow started(resources);
    // Style 0 sits between two themed styles, so the check also covers a themed sheet coming back
    // after the platform look.
    for (int style : {4, 0, 9}) {
        const QStringList warnings = warnings_during([&] {
            started.set_theme(style, 0);
            started.window->repaint();
        });
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join("; ")));
        QCOMPARE(qApp->styleSheet().isEmpty(), style == 0);
    }
}

// An unchecked check box and an unchosen radio button show the outline of their mark in every
// theme, so that they read as something to click.
void TestFace::unchosen_marks_show_in_every_theme()
{
    const QString style_template = built_style_template();
    QVERIFY(!style_template.isEmpty());
    QWidget sample;
    auto* layout = new QVBoxLayout(&sample);
    auto* box = new QCheckBox("win on top");
    auto* radio = new QRadioButton("Triad");
    layout->addWidget(box);
    layout->addWidget(radio);
    sample.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sample));
    // Whether the mark's place (the first line's height from the left edge) holds a pixel far
    // from the widget's own background.
    const auto mark_drawn = [](QWidget* button) {
        // Grabbing from the parent at the button's geometry gives the button as drawn over its
        // parent. The top-right pixel is taken as the background, on the assumption that the mark
        // and text never reach it.
        const QImage image = button->parentWidget()->grab(button->geometry()).toImage();
        const QColor background = image.pixelColor(image.width() - 1, 0);
        // The mark is looked for in a top-left square of up to 20 pixels, or the image height if
        // that is smaller.
        const int side = std::min(image.height(), 20);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const QColor c = image.pixelColor(x, y);
                // The channel differences are summed. For example, a mark of (200,200,200) on
                // (40,40,40) differs by 480, which is well over the 120 needed.
                if (std::abs(c.red() - background.red()) +
                        std::abs(c.green() - background.green()) +
                        std::abs(c.blue() - background.blue()) >
                    120)
                    return true;
            }
        return false;
    };
    // Only background 0 is used. The sheet goes on the sample widget alone, not on the
    // application.
    for (int style = 1; style <= 16; ++style) {
        sample.setStyleSheet(themed_sheet(style_template, style, 0));
        QVERIFY2(mark_drawn(box), qPrintable(QString("style %1: check box").arg(style)));
        QVERIFY2(mark_drawn(radio), qPrintable(QString("style %1: radio button").arg(style)));
    }
}

// The step buttons of a number box and the arrow of a list show a mark that stands out from
// their face, in every theme and on light and dark backgrounds.
void TestFace::step_arrows_show_in_every_theme()
{
    const QString style_template = built_style_template();
    QVERIFY(!style_template.isEmpty());
    QWidget sample;
    auto* layout = new QVBoxLayout(&sample);
    auto* box = new QSpinBox;
    box->setRange(0, 100);
    box->setValue(50);
    auto* list = new QComboBox;
    list->addItems({"Cutoff", "Return"});
    layout->addWidget(box);
    layout->addWidget(list);
    sample.resize(200, 90);
    sample.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sample));
    // How many pixels of `part` of `widget` stand apart from the part's most common color (its
    // face) by 3:1 or more.
    const auto marks = [](QWidget* widget, const QRect& part) {
        // The most common color in the part is taken as its face, and marks are the pixels that
        // contrast with it.
        const QImage image = widget->grab(part).toImage();
        QHash<QRgb, int> counts;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ++counts[image.pixel(x, y)];
        // The search starts from key 0, whose count is zero unless that color is present, so the
        // first color that is more frequent replaces it. Ties keep whichever the hash visits
        // first.
        QRgb face = 0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (it.value() > counts.value(face))
                face = it.key();
        int seen = 0;
        // The face itself has a contrast ratio of 1 with itself, so it is never counted. Only
        // colors at 3:1 or more add their pixel counts.
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (contrast::ratio({qRed(it.key()), qGreen(it.key()), qBlue(it.key())},
                                {qRed(face), qGreen(face), qBlue(face)}) >= 3.0)
                seen += it.value();
        return seen;
    };
    // Three backgrounds × 16 styles gives 48 sheets.
    for (int background : {0, 1, 4}) {
        for (int style = 1; style <= 16; ++style) {
            sample.setStyleSheet(themed_sheet(style_template, style, background));
            const QString what = QString("style %1 on background %2").arg(style).arg(background);
            // The option is filled by hand with both steps enabled and arrow symbols, so that
            // subControlRect returns the step-button rectangles the current style would use.
            QStyleOptionSpinBox spin;
            spin.initFrom(box);
            spin.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
            spin.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
            spin.buttonSymbols = QAbstractSpinBox::UpDownArrows;
            const QRect up =
                box->style()->subControlRect(QStyle::CC_SpinBox, &spin, QStyle::SC_SpinBoxUp, box);
            const QRect down =
                box->style()->subControlRect(QStyle::CC_SpinBox, &spin, QStyle::SC_SpinBoxDown, box);
            QStyleOptionComboBox combo;
            combo.initFrom(list);
            const QRect arrow =
                list->style()->subControlRect(QStyle::CC_ComboBox, &combo, QStyle::SC_ComboBoxArrow, list);
            // Six contrasting pixels are the least each step button and the list arrow must show.
            QVERIFY2(marks(box, up) >= 6, qPrintable(what + ": step up"));
            QVERIFY2(marks(box, down) >= 6, qPrintable(what + ": step down"));
            QVERIFY2(marks(list, arrow) >= 6, qPrintable(what + ": list arrow"));
        }
    }
}

void TestFace::depot_blank_cell_stands_out_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("background");
    QTest::newRow("Black, the default") << 4 << 0;
    QTest::newRow("Dark Blue") << 15 << 0;
    QTest::newRow("Light Green") << 7 << 0;
    // Style 0 has no palette, so in that row only the contrast check below runs.
    QTest::newRow("the platform's look") << 0 << 0;
}

// The depot lies on the work-area color, not on the color of its inactive outlines, and its blank
// cell, which shows nothing but outlines, stands out from it by 3:1.
void TestFace::depot_blank_cell_stands_out()
{
    QFETCH(int, style);
    QFETCH(int, background);
    Resources resources;
    FaceWindow started(resources);
    // The theme is set before the depot opens, so the depot paints with it from the start.
    started.set_theme(style, background);
    started.action("actionDepot")->trigger();
    auto* depot = started.window->findChild<Depot*>();
    QTRY_VERIFY(depot->isVisible());
    Args& args = started.window->args();
    // With no user cells in args, the canvas holds only the blank cell.
    QCOMPARE(args.stab_ucells.size(), size_t(0)); // the blank cell alone
    QWidget* canvas = depot->canvas();
    const QImage image = canvas->grab().toImage();
    // The ground color is sampled two pixels in from the bottom-right corner, away from the cell
    // drawn at the top left.
    const QColor ground = image.pixelColor(image.width() - 2, image.height() - 2);
    const contrast::Rgb ground_rgb{ground.red(), ground.green(), ground.blue()};
    // theme::palette gives nothing for style 0, so the color-match checks are skipped there.
    if (const auto palette = theme::palette(style, background)) {
        // QColor::name gives "#rrggbb" in lower case, and this turns it into the palette's form,
        // for example "#f2f2f2" becomes "F2F2F2".
        QCOMPARE(ground.name().mid(1).toUpper(), palette->qc_workarea);
        QVERIFY(ground_rgb != args.negative_color); // inactive outlines differ from the ground
    }
    // The cell side is the canvas width divided by the column count, capped at the image height.
    // For example, 400 pixels across 5 columns gives 80, and the cell is read from the top-left
    // corner.
    const int cell = std::min(canvas->width() / args.stab_column, image.height());
    int marks = 0;
    for (int y = 0; y < cell; ++y)
        for (int x = 0; x < cell; ++x) {
            const QColor c = image.pixelColor(x, y);
            marks += contrast::ratio({c.red(), c.green(), c.blue()}, ground_rgb) >= 3.0 ? 1 : 0;
        }
    // More pixels than the cell's side length must reach 3:1 against the ground.
    QVERIFY2(marks > cell, qPrintable(QString("%1 pixels stand out").arg(marks)));
}

void TestFace::theme_change_rewrites_icons_and_outlines()
{
    Resources resources;
    FaceWindow started(resources);
    Args& args = started.window->args();
    // The wheel icon's SVG is written into the window's global temporary folder, and the same path
    // is read again after the theme change.
    const QString wheel_svg = QDir(args.global_temp_dir->path()).filePath("wheel.svg");
    QFile before(wheel_svg);
    QVERIFY(before.open(QIODevice::ReadOnly));
    QVERIFY(before.readAll().contains("#FFFFFF")); // "Black": white foreground
    // cacheKey identifies the QIcon, so a different key after the change shows that the action got
    // a new icon.
    const qint64 old_icon = started.action("actionWheel")->icon().cacheKey();
    // The default theme gives the settings' default outlines.
    QCOMPARE(args.positive_color, (std::array<int, 3>{255, 255, 255}));

    // Style 1 on background 0 gives outlines of 0x59 = 89 and 0xEB = 235, and a wheel color of
    // 0xF2 = 242. These match the "#595959" in the SVG and the "#F2F2F2" in the sheet.
    started.set_theme(1, 0);
    QFile after(wheel_svg);
    QVERIFY(after.open(QIODevice::ReadOnly));
    const QByteArray text = after.readAll();
    QVERIFY(text.contains("#595959") && !text.contains("#FFFFFF"));
    QVERIFY(started.action("actionWheel")->icon().cacheKey() != old_icon);
    // After the change, the create action carries the same icon object as the wheel action.
    QCOMPARE(started.action("actionCreate")->icon().cacheKey(),
             started.action("actionWheel")->icon().cacheKey());
    QCOMPARE(args.positive_color, (std::array<int, 3>{89, 89, 89}));
    QCOMPARE(args.negative_color, (std::array<int, 3>{235, 235, 235}));
    QCOMPARE(args.wheel_ed_color, (std::array<int, 3>{242, 242, 242}));
    QVERIFY(qApp->styleSheet().contains("#F2F2F2"));

    // A font change alone keeps the outline colors the user may have set.
    args.positive_color = {1, 2, 3};
    args.font_size = 20;
    // With `change_pn_colors` false, the hand-set outline color survives. The "20px" in the sheet
    // shows the font size was still applied.
    started.set_theme(1, 0, false);
    QCOMPARE(args.positive_color, (std::array<int, 3>{1, 2, 3}));
    QVERIFY(qApp->styleSheet().contains("20px"));
}

void TestFace::platform_look_keeps_the_other_icons()
{
    Resources resources;
    FaceWindow started(resources);
    const qint64 create = started.action("actionCreate")->icon().cacheKey();
    const qint64 homepage = started.action("actionHomepage")->icon().cacheKey();
    const qint64 wheel = started.action("actionWheel")->icon().cacheKey();
    // The platform look clears the sheet but leaves the create and homepage icons as they were.
    // Only the wheel action changes, to the program's 128-pixel picture, and the outline color
    // becomes 80,80,80.
    started.set_theme(0, 0);
    QVERIFY(qApp->styleSheet().isEmpty());
    QCOMPARE(started.action("actionCreate")->icon().cacheKey(), create);
    QCOMPARE(started.action("actionHomepage")->icon().cacheKey(), homepage);
    QVERIFY(started.action("actionWheel")->icon().cacheKey() != wheel);
    const QImage app_icon = QIcon(":/images/images/icon_128.png").pixmap(32).toImage();
    QCOMPARE(started.action("actionWheel")->icon().pixmap(32).toImage(), app_icon);
    QCOMPARE(started.window->args().positive_color, (std::array<int, 3>{80, 80, 80}));
}

void TestFace::language_switch_retranslates_the_running_window()
{
    Resources resources;
    FaceWindow started(resources);
    // The buttons are collected once and read again after each switch, so the test expects the
    // same widgets to be retranslated in place.
    const auto rule_buttons = started.window->findChild<Rule*>()->findChildren<QRadioButton*>();
    auto* operation = started.window->findChild<Operation*>();
    const auto operation_texts = [operation] {
        QStringList texts;
        for (QPushButton* button : operation->findChildren<QPushButton*>())
            texts << button->text();
        return texts.join('|');
    };
    const auto rule_texts = [&rule_buttons] {
        QStringList texts;
        for (QRadioButton* button : rule_buttons)
            texts << button->text();
        return texts.join('|');
    };
    QCOMPARE(started.menu_titles(), QString("File|Edit|View|Window|Help"));
    // The title suffix is translated too: "-pre" in English and "-预览版" in Chinese.
    QVERIFY(started.window->windowTitle().endsWith("-pre"));
    const QString english_operation = operation_texts();
    const QString english_rules = rule_texts();
    QVERIFY(english_operation.contains("Import"));
    // The settings dialog, once opened, follows the language too.
    started.action("actionSettings")->trigger();
    started.window->findChild<Settings*>()->hide();

    started.set_language("zh");
    QCOMPARE(started.menu_titles(), QString("文件|编辑|视图|窗口|帮助"));
    QCOMPARE(started.dock_title("rule"), QString("规则"));
    QCOMPARE(started.dock_title("result"), QString("结果"));
    QCOMPARE(started.dock_title("transformation"), QString("变换"));
    QCOMPARE(started.action("actionAbout")->text(), QString("关于"));
    QCOMPARE(started.window->findChild<Settings*>()->windowTitle(), QString("设置"));
    // The settings' language list names each language in the language shown.
    const auto language_items = [&started] {
        // The language list is found as the combo box whose items mention "default". If none do,
        // the result is an empty list.
        for (auto* list : started.window->findChild<Settings*>()->findChildren<QComboBox*>()) {
            QStringList items;
            for (int i = 0; i < list->count(); ++i)
                items << list->itemText(i);
            if (items.join('|').contains("default"))
                return items;
        }
        return QStringList();
    };
    // In Chinese each entry is the translated name with the code in full-width brackets. Source
    // texts give "zh (zh)", and the English translation gives "Chinese (zh)".
    QVERIFY2(language_items().contains(QString("默认（default）")),
             qPrintable(language_items().join('|')));
    QVERIFY(language_items().contains(QString("中文（zh）")));
    QVERIFY(language_items().contains(QString("英语（en）")));
    QVERIFY(operation_texts().contains("导入"));
    QVERIFY(rule_texts().contains("互补"));
    QVERIFY(started.window->windowTitle().endsWith(QString("-预览版")));
    on_modal_box([&] { started.action("actionAbout")->trigger(); },
                 [](QMessageBox* box) { QCOMPARE(box->windowTitle(), QString("关于")); });

    // Back to the source texts, everywhere.
    started.set_language("default");
    QCOMPARE(started.menu_titles(), QString("File|Edit|View|Window|Help"));
    QCOMPARE(started.dock_title("rule"), QString("Rule"));
    QCOMPARE(started.window->findChild<Settings*>()->windowTitle(), QString("Settings"));
    QVERIFY(language_items().contains(QString("zh (zh)")));
    // The English translation names them.
    started.set_language("en");
    QVERIFY2(language_items().contains(QString("Chinese (zh)")),
             qPrintable(language_items().join('|')));
    QVERIFY(language_items().contains(QString("Default (default)")));
    // Under the English translation, operation and rule texts must equal the source texts captured
    // at start.
    QCOMPARE(operation_texts(), english_operation);
    QCOMPARE(rule_texts(), english_rules);
    QVERIFY(started.window->windowTitle().endsWith("-pre"));
}

void TestFace::about_box_shows_version_date_and_rights()
{
    Resources resources;
    FaceWindow started(resources);
    on_modal_box([&] { started.action("actionAbout")->trigger(); },
                 [](QMessageBox* box) {
                     QCOMPARE(box->windowTitle(), QString("About"));
                     QCOMPARE(box->textFormat(), Qt::RichText);
                     const QString text = box->text();
                     QVERIFY(text.contains("Version: " + Args::info_version_en));
                     QVERIFY(text.contains("Update: " + Args::info_date_en));
                     QVERIFY(text.contains("Author: " + Args::info_author_en));
                     QVERIFY(text.contains("Copyright"));
                     QVERIFY(text.contains(QT_VERSION_STR));
                     QVERIFY(!box->iconPixmap().isNull());
                     QStringList buttons;
                     for (QAbstractButton* button : box->buttons())
                         buttons << button->text();
                     QVERIFY(buttons.contains("OK") && buttons.contains("Visit Website") &&
                             buttons.contains("Support Pallisto!"));
                     // OK is also the default button among the three.
                     QCOMPARE(box->defaultButton()->text(), QString("OK"));
                 });
}

void TestFace::about_box_in_chinese()
{
    Resources resources;
    // Starting directly in Chinese, rather than switching to it later, must also give the Chinese
    // version label and date.
    FaceWindow started(resources, "zh");
    on_modal_box([&] { started.action("actionAbout")->trigger(); },
                 [](QMessageBox* box) {
                     QVERIFY(box->text().contains(QString("版本：") + Args::info_version_zh));
                     QVERIFY(box->text().contains(Args::info_date_zh));
                     QVERIFY(box->text().contains(QString("（调色板软件）")));
                 });
}

void TestFace::stays_on_top_switch_applies_at_once()
{
    Resources resources;
    FaceWindow started(resources);
    const bool before = started.window->args().win_on_top;
    // Each call flips both args and the window flag. The visibility checks matter because changing
    // window flags hides a widget until it is shown again.
    started.window->_chg_win_on_top();
    QCOMPARE(started.window->args().win_on_top, !before);
    QCOMPARE(bool(started.window->windowFlags() & Qt::WindowStaysOnTopHint), !before);
    QVERIFY(started.window->isVisible());
    started.window->_chg_win_on_top();
    QCOMPARE(bool(started.window->windowFlags() & Qt::WindowStaysOnTopHint), before);
    QVERIFY(started.window->isVisible());
}

void TestFace::start_without_style_or_translation_files()
{
    // No style sheet, and a zh.qm that cannot be loaded, while Chinese is asked for.
    Resources resources(false, true);
    FaceWindow started(resources, "zh");
    // English texts, the built-in look, and a note on the status bar naming what was missing,
    // which the views' status messages do not cover.
    QCOMPARE(started.menu_titles(), QString("File|Edit|View|Window|Help"));
    QVERIFY(qApp->styleSheet().isEmpty());
    const auto note = [](const FaceWindow& s) {
        // Empty when the label is missing or hidden, so `contains` checks fail rather than crash.
        auto* label = s.window->statusBar()->findChild<QLabel*>("load_failure_label");
        return label && label->isVisible() ? label->text() : QString();
    };
    QVERIFY2(note(started).contains("zh.qm") && note(started).contains("default.qss"),
             qPrintable(note(started)));
    // A status-bar message must not hide the note, because the note lives in its own label.
    started.window->statusBar()->showMessage("Current Color: Red.");
    QVERIFY(note(started).contains("zh.qm"));
    // Choosing what loads takes the note back.
    started.set_language("en");
    started.set_theme(0, 0);
    QVERIFY2(note(started).isEmpty(), qPrintable(note(started)));

    Resources plain;
    // A language code with no file at all is named in the note by its code.
    FaceWindow unknown(plain, "xx");
    QVERIFY2(note(unknown).contains("xx"), qPrintable(note(unknown)));
}

// The Shortcuts tab names its actions in the language shown (none stays a keymap identifier such
// as Clipboard_Cur_RGB), and Qt's own texts follow the language too: message box buttons, the
// edit menu of a text field and the file dialog, whose texts only Qt's own translations carry.
void TestFace::chinese_reaches_shortcut_labels_and_qt_texts()
{
    Resources resources;
    FaceWindow started(resources);
    started.action("actionSettings")->trigger();
    auto* settings = started.window->findChild<Settings*>();
    settings->hide();
    // The tab is looked up by object name and is still found while the dialog is hidden.
    auto* shortcuts = settings->findChild<QWidget*>("shortcuts_contents");
    QVERIFY(shortcuts);
    const auto identifier_labels = [shortcuts] {
        QStringList found;
        for (QLabel* label : shortcuts->findChildren<QLabel*>())
            for (const char* id : global_keymap_labels)
                if (label->text() == QLatin1String(id))
                    found << label->text();
        return found;
    };
    const auto has_chinese = [](const QString& text) {
        // U+4E00 to U+9FFF is the CJK Unified Ideographs block, for example "文" is U+6587.
        for (QChar c : text)
            if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF)
                return true;
        return false;
    };
    const auto qt_texts = [] {
        // Fresh Qt widgets are built on each call, so their texts come from whatever translators
        // are installed at that moment.
        QMessageBox box(QMessageBox::Warning, "t", "x", QMessageBox::Ok | QMessageBox::Cancel);
        QLineEdit edit;
        std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        QStringList menu_texts;
        for (QAction* action : menu->actions())
            menu_texts << action->text();
        QFileDialog dialog;
        // The non-native dialog builds Qt's own widgets, whose labels can be found by object name.
        // A missing label gives an empty string, which fails the Chinese check below.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        auto* name_label = dialog.findChild<QLabel*>("fileNameLabel");
        auto* type_label = dialog.findChild<QLabel*>("fileTypeLabel");
        return QStringList{box.button(QMessageBox::Ok)->text(),
                           box.button(QMessageBox::Cancel)->text(), menu_texts.join('|'),
                           name_label ? name_label->text() : QString(),
                           type_label ? type_label->text() : QString()};
    };
    // English first: the source texts, identifiers included, as the keymap names them.
    QVERIFY(identifier_labels().contains("Clipboard_Cur_RGB"));
    // Before switching, Qt's buttons read OK and Cancel.
    QCOMPARE(qt_texts().mid(0, 2), (QStringList{"OK", "Cancel"}));

    started.set_language("zh");
    QVERIFY2(identifier_labels().isEmpty(), qPrintable(identifier_labels().join(", ")));
    int chinese_labels = 0;
    for (QLabel* label : shortcuts->findChildren<QLabel*>())
        chinese_labels += has_chinese(label->text());
    // There must be at least as many labels with Chinese characters as there are keymap
    // identifiers.
    QVERIFY2(chinese_labels >= int(global_keymap_labels.size()),
             qPrintable(QString::number(chinese_labels)));
    const QStringList zh = qt_texts();
    for (const QString& text : zh)
        QVERIFY2(has_chinese(text), qPrintable(zh.join(" / ")));

    // The English translation names the actions in words, and Qt's texts go back to English.
    started.set_language("en");
    // Under English, a label may still equal an identifier only if that identifier has no
    // underscore.
    const QStringList joined = identifier_labels().filter("_");
    QVERIFY2(joined.isEmpty(), qPrintable(joined.join(", ")));
    const QStringList en = qt_texts();
    QCOMPARE(en.mid(0, 2), (QStringList{"OK", "Cancel"}));
    for (const QString& text : en)
        QVERIFY2(!has_chinese(text), qPrintable(en.join(" / ")));
}

PALLISTO_GUI_TEST("tst_face", TestFace)
#include "tst_face.moc"
