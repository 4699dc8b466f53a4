// The image view with its real worker, driven by mouse, wheel and key events and by the docks as
// the main window wires them, on small generated images. Each test waits for the worker's answers
// through the event loop; nothing here blocks on the worker thread.

#include <array>
#include <atomic>
#include <memory>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QImageWriter>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include "clibs/image3c.h"
#include "pacore/color/transpt.h"
#include "pacore/image/image_decode.h"
#include "pacore/state/args.h"
#include "support/gui_test.h"
#include "support/test_env.h"
#include "wgets/cube.h"
#include "wgets/general.h"
#include "wgets/image.h"
#include "wgets/transformation.h"

namespace {

constexpr int kTimeout = 20000;

// Four quadrants of distinct colors; the top-left one is `tl`.
QImage quadrants(int w, int h, QRgb tl = qRgb(200, 40, 30))
{
    QImage image(w, h, QImage::Format_RGB888);
    const std::array<QRgb, 4> colors{tl, qRgb(30, 180, 60), qRgb(20, 50, 210), qRgb(240, 220, 90)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, colors[std::size_t((y >= h / 2) * 2 + (x >= w / 2))]);
    return image;
}

QImage uniform_image(int w, int h, QRgb color)
{
    QImage image(w, h, QImage::Format_RGB888);
    image.fill(color);
    return image;
}

// The texts of the warning boxes the view has open; closes them.
QStringList take_warnings(QWidget* view)
{
    QStringList texts;
    for (QMessageBox* box : view->findChildren<QMessageBox*>()) {
        if (box->isVisible())
            texts << box->text();
        box->close();
    }
    QCoreApplication::processEvents();
    return texts;
}

std::uint32_t crc32(const QByteArray& bytes)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char c : bytes) {
        crc ^= std::uint8_t(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A real PNG whose header claims width x height pixels.
QByteArray png_claiming(quint32 width, quint32 height)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    uniform_image(1, 1, qRgb(1, 2, 3)).save(&buffer, "PNG");
    // Signature (8), IHDR length (4), "IHDR" (4), width, height, 5 more bytes, CRC.
    auto put = [&bytes](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = char((v >> (24 - 8 * i)) & 0xFF);
    };
    put(16, width);
    put(20, height);
    put(29, crc32(bytes.mid(12, 17)));
    return bytes;
}

QRgb displayed(const Image& view, int x, int y)
{
    return view.displayed_image().pixel(x, y) & 0xFFFFFF;
}

void send_wheel(QWidget* target, QPoint pos, int angle)
{
    QWheelEvent event(QPointF(pos), QPointF(target->mapToGlobal(pos)), QPoint(), QPoint(0, angle),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

void mouse_move(QWidget* target, QPoint pos, Qt::MouseButtons buttons)
{
    QMouseEvent event(QEvent::MouseMove, QPointF(pos), target->mapToGlobal(pos), Qt::NoButton,
                      buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

} // namespace

class TestImage : public QObject
{
    Q_OBJECT

private slots:
    void opening_never_waits_for_the_file();
    void hostile_pictures_are_refused();
    void initTestCase();
    void init();
    void cleanup();
    void open_zoom_about_pointer_and_home();
    void move_pulls_back_a_strip();
    void pick_color_and_table_follows();
    void drag_marker_and_stale_markers();
    void extract_five_colors();
    void categories_and_channels_data();
    void categories_and_channels();
    void transformations_through_the_dock();
    void cover_with_another_size();
    void crop_and_cancel();
    void category_while_worker_busy();
    void transformation_lock_refuses_category();
    void freeze_and_save_round_trip();
    void unreadable_and_oversized_images();
    void paste_and_drop_rules();
    void minus_keeps_the_assistant_point_active();
    void refits_on_resize_until_zoomed_or_moved();
    void status_percentages_round_half_to_even();
    void transparent_pixels_show_and_pick_white();
    void gif_opens_from_dialog_filter_and_drop();

private:
    // Opens `image` (written as a PNG file) and waits until it is displayed.
    void open_and_wait(const QImage& image, const QString& name = QStringLiteral("in.png"));
    QString write_png(const QImage& image, const QString& name);
    void wait_idle();

    QTemporaryDir _home;
    QTemporaryDir _files;
    std::unique_ptr<Args> _args;
    std::unique_ptr<QWidget> _window;
    Image* _view = nullptr;
};

void TestImage::initTestCase()
{
    QVERIFY(_home.isValid() && _files.isValid());
    test_env::point_home_at(_home.path());
    init_app_resources();
    qRegisterMetaType<TransformRequest>();
}

void TestImage::init()
{
    _args = std::make_unique<Args>(_home.filePath(QStringLiteral("resources")), true);
    _args->global_temp_dir = std::make_unique<QTemporaryDir>();
    _window = std::make_unique<QWidget>();
    _view = new Image(_args.get(), _window.get());
    _view->setGeometry(0, 0, 800, 600);
    _window->resize(800, 600);
    _window->show();
    QVERIFY(QTest::qWaitForWindowExposed(_window.get()));
}

void TestImage::cleanup()
{
    _window.reset();
    _view = nullptr;
    _args.reset();
}

QString TestImage::write_png(const QImage& image, const QString& name)
{
    const QString path = _files.filePath(name);
    if (!image.save(path))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TestImage::wait_idle()
{
    QTRY_VERIFY_WITH_TIMEOUT(!_view->worker()->isRunning(), kTimeout);
    QCoreApplication::processEvents();
}

void TestImage::open_and_wait(const QImage& image, const QString& name)
{
    _view->open_image(write_png(image, name));
    QTRY_VERIFY_WITH_TIMEOUT(_view->has_display(), kTimeout);
    wait_idle();
}

void TestImage::open_zoom_about_pointer_and_home()
{
    QSignalSpy changed(_view, &Image::ps_image_changed);
    QSignalSpy backups(_view, &Image::ps_history_backup);
    _view->open_image(write_png(quadrants(100, 100), "q.png"));
    // The file is decoded on the worker thread; opening completes with the decoded picture.
    QCOMPARE(changed.count(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, kTimeout);
    QCOMPARE(backups.count(), 1);
    // The loading screen shows until the base image is ready.
    QVERIFY(_view->findChild<QLabel*>(QStringLiteral("lab_icon")) != nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(_view->has_display(), kTimeout);
    QCOMPARE(*_view->placement(), (Placement{100, 0, 600, 600}));

    // One notch up about the pointer keeps the image point under it in place.
    const QPoint pointer(250, 150);
    send_wheel(_view, pointer, 120);
    QCOMPARE(*_view->placement(), (Placement{85, -15, 660, 660}));
    for (int i = 0; i < 20; ++i)
        send_wheel(_view, pointer, 120);
    QCOMPARE(_view->placement()->h, 1200); // twice the view's height
    send_wheel(_view, pointer, -240);      // two notches down: 1 / 2.2
    QCOMPARE(_view->placement()->h, 545);

    _view->home();
    QCOMPARE(*_view->placement(), (Placement{100, 0, 600, 600}));
}

void TestImage::move_pulls_back_a_strip()
{
    open_and_wait(quadrants(100, 100));
    _args->rev_direct = true;
    _view->move(0, -5); // the up button: the picture moves down
    QCOMPARE(_view->placement()->y, 5);
    // Panning with the middle button far out of the view leaves a 2-pixel strip.
    QTest::mousePress(_view, Qt::MiddleButton, {}, QPoint(400, 300));
    mouse_move(_view, QPoint(400 + 2000, 300), Qt::MiddleButton);
    QTest::mouseRelease(_view, Qt::MiddleButton, {}, QPoint(2400, 300));
    _view->repaint();
    QCOMPARE(_view->placement()->x, 798);
}

void TestImage::pick_color_and_table_follows()
{
    CubeTable table(_args.get());
    connect(_view, &Image::ps_color_changed, &table, &CubeTable::update_color);
    _args->hm_rule = QStringLiteral("analogous");
    open_and_wait(quadrants(100, 100));
    _args->sys_activated_idx = 0;
    // Top-left quadrant: view x in 100..400, y in 0..300.
    QTest::mousePress(_view, Qt::LeftButton, {}, QPoint(200, 100));
    QCOMPARE(_args->sys_color_locs[0].has_value(), false); // a press without motion picks nothing
    mouse_move(_view, QPoint(201, 101), Qt::LeftButton);
    QTest::mouseRelease(_view, Qt::LeftButton, {}, QPoint(201, 101));
    QCOMPARE(_args->sys_color_set[0].rgb(), (Rgb{200, 40, 30}));
    QVERIFY(_args->sys_color_locs[0].has_value());
    // The rule moved the others; the table shows the picked color.
    QVERIFY(_args->sys_color_set[1].rgb() != (Rgb{200, 40, 30}));
    bool shown = false;
    for (QLineEdit* edit : table.findChildren<QLineEdit*>(QStringLiteral("le_hec")))
        shown = shown || edit->text().contains(QStringLiteral("C8281E"));
    QVERIFY(shown);
}

void TestImage::drag_marker_and_stale_markers()
{
    open_and_wait(quadrants(100, 100));
    _args->sys_activated_idx = 1;
    _args->sys_color_locs[1] = QPointF(0.25, 0.25); // marker at (250, 150)
    _args->sys_color_locs[2] = QPointF(0.75, 0.75);
    _args->press_move = false;
    _args->sys_activated_idx = 0;
    // A press on color 1's marker activates it and drags it to the bottom-right quadrant.
    QTest::mousePress(_view, Qt::LeftButton, {}, QPoint(252, 151));
    QCOMPARE(_args->sys_activated_idx, 1);
    mouse_move(_view, QPoint(600, 500), Qt::LeftButton);
    QTest::mouseRelease(_view, Qt::LeftButton, {}, QPoint(600, 500));
    QCOMPARE(_args->sys_color_set[1].rgb(), (Rgb{240, 220, 90}));
    QCOMPARE(*_args->sys_color_locs[1], QPointF(500.0 / 600, 500.0 / 600));

    // Color 2's marker stands on a yellow pixel that its color (moved by the rule) no longer
    // matches: it is dropped; color 1 matches its pixel and stays.
    _view->update_color_loc();
    QVERIFY(!_args->sys_color_locs[2].has_value());
    QVERIFY(_args->sys_color_locs[1].has_value());

    // A Ctrl press with a placed color creates an assistant point and drags it.
    _args->sys_grid_assitlocs[1].clear();
    _args->sys_assit_color_locs[1].clear();
    const std::size_t before = 0;
    QTest::keyPress(_view, Qt::Key_Control);
    QTest::mousePress(_view, Qt::LeftButton, Qt::ControlModifier, QPoint(150, 50));
    mouse_move(_view, QPoint(160, 60), Qt::LeftButton);
    QTest::mouseRelease(_view, Qt::LeftButton, Qt::ControlModifier, QPoint(160, 60));
    QTest::keyRelease(_view, Qt::Key_Control);
    QCOMPARE(_args->sys_grid_assitlocs[1].size(), before + 1);
    QCOMPARE(_args->sys_activated_assit_idx, int(before));
    QVERIFY(_args->sys_assit_color_locs[1][before].has_value());
    const AssistRecord& r = _args->sys_grid_assitlocs[1][before];
    QCOMPARE(gen_assit_color(_args->sys_color_set[1], r.h, r.s, r.v, r.relativity).rgb(),
             (Rgb{200, 40, 30}));
}

void TestImage::extract_five_colors()
{
    QSignalSpy rules(_view, &Image::ps_modify_rule);
    QSignalSpy backups(_view, &Image::ps_history_backup);
    open_and_wait(quadrants(60, 40));
    _view->extract_image(0);
    QTRY_COMPARE_WITH_TIMEOUT(rules.count(), 1, kTimeout);
    QCOMPARE(_args->hm_rule, QStringLiteral("custom"));
    QCOMPARE(backups.count(), 2); // the opening, then the extraction
    const RgbArray& rgb = _view->worker()->rgb_data();
    for (int i = 0; i < 5; ++i) {
        const ImageLocation& loc = _args->sys_color_locs[std::size_t(i)];
        QVERIFY(loc.has_value());
        const int col = int(std::nearbyint(loc->x() * (rgb.width - 1)));
        const int row = int(std::nearbyint(loc->y() * (rgb.height - 1)));
        const Rgb pixel{rgb.at(row, col, 0), rgb.at(row, col, 1), rgb.at(row, col, 2)};
        QCOMPARE(_args->sys_color_set[i].rgb(), pixel);
    }
}

void TestImage::categories_and_channels_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("channel");
    QTest::addColumn<QRgb>("want"); // at the top-left pixel of a uniform (200, 40, 30) image
    QTest::newRow("norm full") << 0 << 0 << qRgb(200, 40, 30);
    QTest::newRow("norm R") << 0 << 1 << qRgb(200, 0, 0);
    QTest::newRow("norm B") << 0 << 3 << qRgb(0, 0, 30);
    QTest::newRow("norm not R") << 0 << 4 << qRgb(0, 40, 30);
    QTest::newRow("norm not B") << 0 << 6 << qRgb(200, 40, 0);
    QTest::newRow("vertical edges") << 1 << 0 << qRgb(0, 0, 0);
    QTest::newRow("final edges") << 3 << 2 << qRgb(0, 0, 0);
    QTest::newRow("hsv full") << 4 << 0 << qRgb(200, 40, 30);
    QTest::newRow("hsv S") << 4 << 2 << qRgb(255, 38, 38); // (0, S, 1) with S = 0.85
    QTest::newRow("hsv final edges") << 7 << 0 << qRgb(0, 0, 0);
}

void TestImage::categories_and_channels()
{
    QFETCH(int, category);
    QFETCH(int, channel);
    QFETCH(QRgb, want);
    open_and_wait(uniform_image(20, 10, qRgb(200, 40, 30)));
    _args->sys_category = category;
    _args->sys_channel = channel;
    _view->open_category();
    QTRY_VERIFY_WITH_TIMEOUT(_view->ready_codes().contains(category * 10 + channel), kTimeout);
    QTRY_VERIFY_WITH_TIMEOUT(_view->has_display(), kTimeout);
    QCOMPARE(displayed(*_view, 0, 0), want & 0xFFFFFF);
    QCOMPARE(displayed(*_view, 19, 9), want & 0xFFFFFF);
    wait_idle();
}

void TestImage::transformations_through_the_dock()
{
    Transformation dock(_args.get());
    connect(&dock, &Transformation::ps_enhance, _view, &Image::enhance_image);
    dock.show();
    open_and_wait(quadrants(40, 40));

    // Inverse of R, G and B (the preset channels).
    QTest::mouseClick(dock.findChild<QPushButton*>(QStringLiteral("pbtn_inverse")), Qt::LeftButton);
    QVERIFY(_view->transformation_locked());
    QTRY_VERIFY_WITH_TIMEOUT(!_view->transformation_locked(), kTimeout);
    QCOMPARE(displayed(*_view, 0, 0), qRgb(55, 215, 225) & 0xFFFFFF);

    // Enhance with full width and factor at a separation of 50 %: above goes to 255, below to 0.
    auto set_slider = [&dock](const char* name, int value) {
        auto* slider = dock.findChild<QWidget*>(QLatin1String(name))->findChild<QSlider*>();
        slider->setValue(value * slider->maximum() / 100);
    };
    set_slider("sdt_space", 50);
    set_slider("sdt_factor", 100);
    set_slider("sdt_width", 100);
    QTest::mouseClick(dock.findChild<QPushButton*>(QStringLiteral("pbtn_enhance")), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!_view->transformation_locked(), kTimeout);
    QCOMPARE(displayed(*_view, 0, 0), qRgb(255, 0, 0) & 0xFFFFFF); // from (200, 40, 30)

    // Home twice in a row restores the untransformed image.
    _view->home();
    _view->home();
    QCOMPARE(displayed(*_view, 0, 0), qRgb(200, 40, 30) & 0xFFFFFF);
}

void TestImage::cover_with_another_size()
{
    open_and_wait(quadrants(40, 40));
    const QString same = write_png(uniform_image(40, 40, qRgb(9, 8, 7)), "same.png");
    const QString other = write_png(uniform_image(41, 40, qRgb(9, 8, 7)), "other.png");
    QString chosen;
    _view->set_file_dialogs(
        [&chosen](const QString&, const QString&, const QString&) { return chosen; }, nullptr);
    TransformRequest cover{"cover_rgb", {0}, {}, 0.0, false, 1.0, QString()};

    chosen = other;
    _view->enhance_image(cover);
    QTRY_VERIFY_WITH_TIMEOUT(!_view->transformation_locked(), kTimeout);
    // The warning names the size the cover needs.
    QCOMPARE(take_warnings(_view),
             QStringList{QStringLiteral("Could not process image. The size of image is not "
                                        "suitable.\nThe cover image must be 40 x 40 pixels, as "
                                        "the displayed image.")});
    QCOMPARE(displayed(*_view, 0, 0), qRgb(200, 40, 30) & 0xFFFFFF);

    chosen = same;
    _view->enhance_image(cover);
    QTRY_VERIFY_WITH_TIMEOUT(!_view->transformation_locked(), kTimeout);
    QCOMPARE(displayed(*_view, 0, 0), qRgb(9, 40, 30) & 0xFFFFFF);

    chosen.clear(); // a cancelled dialog sends nothing
    _view->enhance_image(cover);
    QVERIFY(!_view->transformation_locked());
}

void TestImage::crop_and_cancel()
{
    open_and_wait(quadrants(100, 100)); // placed at (100, 0, 600, 600)
    _view->crop_image(true);
    _view->crop_image(true); // twice without drawing: still armed
    QVERIFY(_view->crop_armed());
    QVERIFY(_view->cancel_croping_or_locating());
    QVERIFY(!_view->crop_armed());
    QVERIFY(!_view->cancel_croping_or_locating());

    // A rectangle beside the image ends crop mode without cropping.
    _view->crop_image(true);
    QTest::mousePress(_view, Qt::LeftButton, {}, QPoint(20, 100));
    mouse_move(_view, QPoint(60, 200), Qt::LeftButton);
    QTest::mouseRelease(_view, Qt::LeftButton, {}, QPoint(60, 200));
    _view->crop_image(true);
    QVERIFY(!_view->crop_armed());
    QVERIFY(!_view->worker()->isRunning());

    // Escape leaves crop mode.
    _view->crop_image(true);
    QTest::keyClick(_view, Qt::Key_Escape);
    QVERIFY(!_view->crop_armed());

    // The left half of the image: view x 100..400 over the whole height.
    _view->crop_image(true);
    QTest::mousePress(_view, Qt::LeftButton, {}, QPoint(100, 0));
    mouse_move(_view, QPoint(400, 600), Qt::LeftButton);
    QTest::mouseRelease(_view, Qt::LeftButton, {}, QPoint(400, 600));
    _view->crop_image(true);
    QTRY_VERIFY_WITH_TIMEOUT(_view->has_display(), kTimeout);
    wait_idle();
    QCOMPARE(_view->worker()->rgb_data().width, 50);
    QCOMPARE(_view->worker()->rgb_data().height, 100);
    QVERIFY(!_view->crop_armed());
}

void TestImage::category_while_worker_busy()
{
    // A large image keeps the worker busy for a while; a category chosen meanwhile shows its
    // loading screen and is made as soon as the worker is free.
    open_and_wait(quadrants(1600, 1200), "big.png");
    _args->sys_category = 7;
    _view->open_category();
    QVERIFY(_view->worker()->isRunning());
    _args->sys_category = 2;
    _view->open_category();
    QVERIFY(!_view->has_display());
    QTRY_VERIFY_WITH_TIMEOUT(_view->ready_codes().contains(20), kTimeout);
    QTRY_VERIFY_WITH_TIMEOUT(_view->has_display(), kTimeout);
    wait_idle();
    QCOMPARE(_view->displayed_image().pixel(800, 300), qRgb(0, 0, 0)); // a flat quadrant: no edge
}

void TestImage::transformation_lock_refuses_category()
{
    QSignalSpy recover(_view, &Image::ps_recover_channel);
    open_and_wait(quadrants(400, 400));
    _view->enhance_image({"inverse_rgb", {0, 1, 2}, {}, 0.0, false, 1.0, QString()});
    QVERIFY(_view->transformation_locked());
    _args->sys_category = 1;
    _view->open_category();
    QCOMPARE(recover.count(), 1);
    // Opening is refused as well while the lock is set.
    _view->open_image(write_png(quadrants(10, 10), "small.png"));
    QTRY_VERIFY_WITH_TIMEOUT(!_view->transformation_locked(), kTimeout);
    const QStringList warnings = take_warnings(_view);
    QCOMPARE(warnings.count(), 2);
    for (const QString& text : warnings)
        QCOMPARE(text, QStringLiteral(
                           "Could not process image. There is a process of image not finished."));
    QCOMPARE(_view->worker()->rgb_data().width, 400);
}

void TestImage::freeze_and_save_round_trip()
{
    open_and_wait(quadrants(30, 20));
    _view->enhance_image({"inverse_rgb", {0}, {}, 0.0, false, 1.0, QString()});
    QTRY_VERIFY_WITH_TIMEOUT(!_view->transformation_locked(), kTimeout);
    const QImage inverted = _view->displayed_image().convertToFormat(QImage::Format_RGB888);

    const QString saved = _files.filePath(QStringLiteral("saved.png"));
    QString proposed;
    QString offered_filter;
    _view->set_file_dialogs(nullptr, [&](const QString&, const QString& folder,
                                         const QString& filter, QString*) {
        proposed = folder;
        offered_filter = filter;
        return saved;
    });
    _view->save_image();
    QVERIFY(proposed.endsWith(
        QDate::currentDate().toString(QStringLiteral("'Pallisto_Image_'yyyy_MM_dd'.png'"))));
    QCOMPARE(QImage(saved).convertToFormat(QImage::Format_RGB888), inverted);
    QCOMPARE(_args->usr_image, _files.path());

    // Freezing makes the displayed result the new base image.
    _view->freeze_image();
    QTRY_VERIFY_WITH_TIMEOUT(_view->has_display(), kTimeout);
    wait_idle();
    const RgbArray& rgb = _view->worker()->rgb_data();
    QCOMPARE(int(rgb.at(0, 0, 0)), 55);
    QCOMPARE(int(rgb.at(0, 0, 1)), 40);

    // GIF is opened but not written, so the save dialog does not offer it.
    QVERIFY(!offered_filter.contains("gif"));

    // A name without an extension, or with one that names no format written, gets the chosen
    // filter's extension instead of failing.
    struct Case
    {
        const char* chosen;
        const char* filter;
        const char* written;
        const char* format;
    };
    for (const Case& c : {Case{"plain", "JPG Image (*.jpg *.jpeg)", "plain.jpg", "jpeg"},
                          Case{"other.xyz", "BMP Image (*.bmp)", "other.xyz.bmp", "bmp"},
                          Case{"any", "All Acceptable Images (*.png *.bmp)", "any.png", "png"}}) {
        _view->set_file_dialogs(nullptr, [&](const QString&, const QString&, const QString&,
                                             QString* selected) {
            *selected = QString::fromLatin1(c.filter);
            return _files.filePath(QString::fromLatin1(c.chosen));
        });
        _view->save_image();
        QCOMPARE(take_warnings(_view), QStringList());
        QImageReader reader(_files.filePath(QString::fromLatin1(c.written)));
        QCOMPARE(reader.format(), QByteArray(c.format));
        QCOMPARE(reader.size(), QSize(30, 20));
    }

    // A failed write is reported with the reason.
    _view->set_file_dialogs(nullptr,
                            [this](const QString&, const QString&, const QString&, QString*) {
                                return _files.filePath(QStringLiteral("missing/folder/x.png"));
                            });
    _view->save_image();
    const QStringList failed = take_warnings(_view);
    QCOMPARE(failed.size(), 1);
    QVERIFY2(failed[0].contains("\nDetail:\n") && failed[0].contains("x.png"),
             qPrintable(failed[0]));
}

void TestImage::unreadable_and_oversized_images()
{
    open_and_wait(quadrants(30, 20));
    QFile broken(_files.filePath(QStringLiteral("broken.png")));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not an image at all");
    broken.close();
    QFile huge(_files.filePath(QStringLiteral("huge.png")));
    QVERIFY(huge.open(QIODevice::WriteOnly));
    huge.write(png_claiming(60000, 60000));
    huge.close();

    // A JPEG cut short decodes "successfully" with a grey lower part: it must be refused too.
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(quadrants(300, 200).save(&buffer, "JPG"));
    }
    QFile cut(_files.filePath(QStringLiteral("cut.jpg")));
    QVERIFY(cut.open(QIODevice::WriteOnly));
    cut.write(jpeg.left(jpeg.size() / 2));
    cut.close();

    const auto heading = [](QFile* file) {
        return file->fileName().endsWith("huge.png")
                   ? QStringLiteral("Could not open image. This image is too large.\nDetail:\n")
                   : QStringLiteral("Could not open image. This image is broken.\nDetail:\n");
    };
    for (QFile* file : {&broken, &huge, &cut}) {
        _view->open_image(file->fileName());
        wait_idle();
        const QStringList warnings = take_warnings(_view);
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings[0].startsWith(heading(file)), qPrintable(warnings[0]));
        if (file == &huge) // the limit is named
            QVERIFY2(warnings[0].contains("40 megapixels"), qPrintable(warnings[0]));
        if (file == &cut)
            QVERIFY2(warnings[0].contains("end before the image does"), qPrintable(warnings[0]));
        // The previous image stays shown and the view stays usable.
        QVERIFY(_view->has_display());
        QCOMPARE(_view->worker()->rgb_data().width, 30);
        QVERIFY(!_view->worker()->isRunning());
    }
    _view->zoom(2.0);
    QCOMPARE(_view->placement()->w, 1600);
}

void TestImage::paste_and_drop_rules()
{
    const QString webp = _files.filePath(QStringLiteral("pic.webp"));
    QVERIFY(quadrants(20, 20).save(webp, "WEBP") ||
            QFile::copy(write_png(quadrants(20, 20), "w.png"), webp));
    auto* mime = new QMimeData;
    mime->setUrls({QUrl::fromLocalFile(webp)});
    QApplication::clipboard()->setMimeData(mime);
    _view->clipboard_in();
    QVERIFY(!_view->has_image()); // WebP paths are not pasted

    // Image data on the clipboard is written into the temporary folder and opened.
    QApplication::clipboard()->setImage(quadrants(24, 16));
    _view->clipboard_in();
    QTRY_VERIFY_WITH_TIMEOUT(_view->has_display(), kTimeout);
    wait_idle();
    QCOMPARE(_view->worker()->rgb_data().width, 24);
}

// The Part's minus removes only the assistant point's location; the point stays activated, so
// the next drag places it again.
void TestImage::minus_keeps_the_assistant_point_active()
{
    open_and_wait(quadrants(100, 100)); // placed at (100, 0, 600, 600)
    _args->show_info_pts[1] = 3;
    _view->setMouseTracking(true); // as the main window does while info circles are on
    _args->sys_activated_idx = 0;
    _args->sys_activated_assit_idx = -1;
    _args->sys_color_locs[1] = QPointF(0.25, 0.25); // marker at (250, 150)
    _args->sys_grid_assitlocs[1] = {AssistRecord{0.1, 0.1, 15.0, 0.0, 0.0, true}};
    _args->sys_assit_color_locs[1] = {QPointF(0.5, 0.1)}; // marker at (400, 60)
    _view->repaint();

    // Where the view puts the info circles: the same rule it calls, with its radii.
    std::vector<Point> mains(5, Point{-100, -100});
    mains[1] = Point{250, 150};
    std::vector<std::vector<Point>> assits(5);
    assits[1] = {Point{400, 60}};
    const double rm = _args->circle_dist;
    const auto circles_at = [&](Point p, const std::optional<OuterCircles>& last) {
        return get_outer_circles(p, _args->sys_activated_idx, mains, assits,
                                 1.2 * _args->dep_circle_dist_wid, 1.2 * rm, rm, last, true, true);
    };
    const Point near{400, 60 + 1.2 * rm + 4};
    const std::optional<OuterCircles> first = circles_at(near, std::nullopt);
    QVERIFY(first && first->assit_idx == 0 && first->circles.size() == 3);
    const Point minus = get_box_center(first->circles[1].box);
    const std::optional<OuterCircles> second = circles_at(minus, first);
    QVERIFY(second && second->info_idx == 1);

    mouse_move(_view, QPoint(int(near.x), int(near.y)), Qt::NoButton);
    mouse_move(_view, QPoint(int(std::lround(minus.x)), int(std::lround(minus.y))), Qt::NoButton);
    QTest::mousePress(_view, Qt::LeftButton, {},
                      QPoint(int(std::lround(minus.x)), int(std::lround(minus.y))));
    QTest::mouseRelease(_view, Qt::LeftButton, {},
                        QPoint(int(std::lround(minus.x)), int(std::lround(minus.y))));
    QVERIFY(!_args->sys_assit_color_locs[1][0].has_value());
    QCOMPARE(_args->sys_grid_assitlocs[1].size(), std::size_t(1));
    QCOMPARE(_args->sys_activated_idx, 1);
    QCOMPARE(_args->sys_activated_assit_idx, 0);
}

void TestImage::refits_on_resize_until_zoomed_or_moved()
{
    open_and_wait(quadrants(100, 100));
    QCOMPARE(*_view->placement(), (Placement{100, 0, 600, 600}));
    _view->resize(400, 600);
    QCOMPARE(*_view->placement(), (Placement{0, 100, 400, 400}));
    _view->resize(1000, 500);
    QCOMPARE(*_view->placement(), (Placement{250, 0, 500, 500}));

    // Once the user zooms or moves, the picture stays where it was put ...
    _view->zoom(2.0);
    const Placement zoomed = *_view->placement();
    _view->resize(800, 600);
    QCOMPARE(*_view->placement(), zoomed);
    // ... until home fits it again.
    _view->home();
    _view->resize(400, 600);
    QCOMPARE(*_view->placement(), (Placement{0, 100, 400, 400}));
    _view->move(5, 0);
    const Placement moved = *_view->placement();
    _view->resize(800, 600);
    QCOMPARE(*_view->placement(), moved);
}

// Percentages are the location times 100 with one decimal, an exact half going to the even digit.
void TestImage::status_percentages_round_half_to_even()
{
    open_and_wait(quadrants(100, 100));
    QSignalSpy status(_view, &Image::ps_status_changed);
    _args->sys_activated_idx = 0;
    _args->sys_activated_assit_idx = -1;
    _args->sys_color_locs[0] = QPointF(0.0625, 0.5625); // 6.25 % and 56.25 %
    _view->repaint();
    QVERIFY(!status.isEmpty());
    const QStringList value = status.last().at(0).toStringList();
    QCOMPARE(value.mid(0, 4), (QStringList{"100", "100", "6.2", "56.2"}));
}

// A transparent area shows white, not the black its pixels store, and a color picked there is
// the white that shows.
void TestImage::transparent_pixels_show_and_pick_white()
{
    QImage image(100, 100, QImage::Format_ARGB32);
    image.fill(qRgba(0, 0, 0, 0));
    for (int y = 0; y < 100; ++y)
        for (int x = 50; x < 100; ++x)
            image.setPixel(x, y, qRgba(30, 180, 60, 255));
    open_and_wait(image, QStringLiteral("transparent.png"));
    QCOMPARE(displayed(*_view, 10, 10), qRgb(255, 255, 255) & 0xFFFFFF);
    QCOMPARE(displayed(*_view, 90, 10), qRgb(30, 180, 60) & 0xFFFFFF);

    _args->sys_activated_idx = 0;
    QTest::mousePress(_view, Qt::LeftButton, {}, QPoint(200, 100));
    mouse_move(_view, QPoint(201, 101), Qt::LeftButton);
    QTest::mouseRelease(_view, Qt::LeftButton, {}, QPoint(201, 101));
    QCOMPARE(_args->sys_color_set[0].rgb(), (Rgb{255, 255, 255}));
}

void TestImage::gif_opens_from_dialog_filter_and_drop()
{
    // GIF89a, 4 x 3, looping, a red frame then a blue one (Qt writes no GIF).
    const QString gif = _files.filePath(QStringLiteral("anim.gif"));
    QFile file(gif);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromHex(
        "47494638396104000300f00000ff000000000021f904000a00000021ff0b4e45545343415045322e300301"
        "0000002c0000000004000300000203848f560021f904000a0000002c0000000004000300800000ff000000"
        "0203848f56003b"));
    file.close();
    const auto first_frame_shown = [this] {
        const RgbArray& rgb = _view->worker()->rgb_data();
        return rgb.height > 0 && rgb.at(0, 0, 0) == 255 && rgb.at(0, 0, 1) == 0 &&
               rgb.at(0, 0, 2) == 0;
    };
    QString offered;
    _view->set_file_dialogs(
        [&offered, &gif](const QString&, const QString&, const QString& filter) {
            offered = filter;
            return gif;
        },
        nullptr);
    _view->open_image_dialog();
    QVERIFY2(offered.contains("*.gif"), qPrintable(offered));
    QTRY_VERIFY_WITH_TIMEOUT(_view->has_display(), kTimeout);
    wait_idle();
    QVERIFY(first_frame_shown());

    // Dropped from a file manager.
    open_and_wait(quadrants(30, 30));
    auto* mime = new QMimeData;
    mime->setUrls({QUrl::fromLocalFile(gif)});
    QDragEnterEvent enter(QPoint(400, 300), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(_view, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(400, 300), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(_view, &drop);
    QTRY_VERIFY_WITH_TIMEOUT(_view->has_display(), kTimeout);
    wait_idle();
    QVERIFY(first_frame_shown());
    delete mime;
}

PALLISTO_GUI_TEST("tst_image", TestImage)
// The file is read and decoded on the worker thread: a file that is slow to come (a pipe whose
// writer waits) leaves the GUI thread free, and the picture shows once it has come.
void TestImage::opening_never_waits_for_the_file()
{
    const QString fifo = _files.filePath(QStringLiteral("slow.png"));
    QVERIFY(mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(quadrants(60, 40).save(&buffer, "PNG"));
    std::atomic<bool> writing{false};
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        writing = true; // from here on a reader blocked on the pipe could go on
        QFile out(fifo);
        if (out.open(QIODevice::WriteOnly))
            out.write(bytes);
    });
    const QString open_hint = _view->stage_text();
    _view->open_image(fifo);
    const bool returned_before_the_file_came = !writing;
    // While the first picture is read and decoded the loading screen shows, not the open hint.
    _view->repaint();
    const bool loading_shown = _view->findChild<QProgressBar*>()->isVisible() &&
                               _view->stage_text() != open_hint;
    QTRY_VERIFY_WITH_TIMEOUT(_view->has_display(), kTimeout);
    writer.join();
    QVERIFY(returned_before_the_file_came);
    QVERIFY(loading_shown);
    QCOMPARE(_view->worker()->rgb_data().width, 60);
    wait_idle();
}

namespace {

// A gzip member holding data (the form of a compressed drawing).
QByteArray gzip(const QByteArray& data)
{
    const QByteArray z = qCompress(data, 9);
    quint32 crc = 0xffffffffu;
    for (char c : data) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1)));
    }
    crc ^= 0xffffffffu;
    QByteArray out = QByteArray::fromHex("1f8b0800000000000003");
    out += z.mid(4 + 2, z.size() - 4 - 2 - 4); // raw deflate: no length, zlib header or adler
    for (quint32 v : {crc, quint32(data.size())})
        for (int i = 0; i < 4; ++i)
            out.append(char((v >> (8 * i)) & 255));
    return out;
}

// A progressive JPEG whose last scan is repeated until it has `scans` scans.
QByteArray jpeg_with_scans(int scans)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    writer.write(quadrants(32, 32));
    const int last = bytes.lastIndexOf(QByteArray("\xff\xda", 2));
    const QByteArray scan = bytes.mid(last, bytes.size() - 2 - last);
    QByteArray out = bytes.left(bytes.size() - 2);
    for (int n = count_jpeg_scans(bytes); n < scans; ++n)
        out += scan;
    return out + QByteArray("\xff\xd9", 2);
}

} // namespace

void TestImage::hostile_pictures_are_refused()
{
    open_and_wait(quadrants(30, 20));
    const QByteArray drawing = "<svg xmlns='http://www.w3.org/2000/svg' width='4000' "
                               "height='4000'><rect width='4000' height='4000' fill='red'/></svg>";
    const std::pair<const char*, QByteArray> files[] = {
        {"drawing.png", gzip(drawing)}, // a compressed drawing under a picture's name
        {"plain.png", drawing},
        {"scans.jpg", jpeg_with_scans(max_jpeg_scans + 100)},
    };
    for (const auto& [name, bytes] : files) {
        QFile file(_files.filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        _view->open_image(file.fileName());
        wait_idle();
        const QStringList warnings = take_warnings(_view);
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings[0].startsWith(
                     QStringLiteral("Could not open image. This image is broken.\nDetail:\n")),
                 name);
        QCOMPARE(_view->worker()->rgb_data().width, 30);
    }
    // Under the limit the many-scan picture opens.
    QFile fine(_files.filePath(QStringLiteral("fine.jpg")));
    QVERIFY(fine.open(QIODevice::WriteOnly));
    fine.write(jpeg_with_scans(40));
    fine.close();
    _view->open_image(fine.fileName());
    wait_idle();
    QTRY_COMPARE_WITH_TIMEOUT(_view->worker()->rgb_data().width, 32, kTimeout);
}

#include "tst_image.moc"
