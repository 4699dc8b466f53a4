// The X11 loupe on a real X server (Xvfb, the xcb platform), at the device-pixel ratio that
// QT_SCALE_FACTOR gives: a window of known device pixels stands at the screen's right edge and
// the loupe is driven with real pointer and key events (xdotool, in the server's device pixels).
// It picks the exact pixels of the window's edges, of a one-pixel line (reached with the arrow
// keys, also between two logical pixels at ratio 2) and of the screen's last column; Esc and a
// right click cancel; the loupe never stands over the pixels it shows.

#include <QProcess>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

#include "support/gui_test.h"
#include "wgets/screen_loupe.h"

namespace {

const QColor background(0x10, 0x20, 0x30);
const QColor left_edge(0x00, 0xFF, 0x00);
const QColor right_edge(0x00, 0x00, 0xFF);
const QColor line(0xFF, 0x00, 0x00);
const QColor top_edge(0xFF, 0xFF, 0x00);
constexpr int line_column = 101; // odd: between two logical pixels at ratio 2

// A window painted in device pixels: its first column green, its last blue, its top row yellow,
// a one-pixel red line at column 101, the rest dark blue-grey.
class Pattern : public QWidget
{
public:
    Pattern()
        : QWidget(nullptr, Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint |
                               Qt::WindowStaysOnTopHint)
    {
    }
    QImage image;

protected:
    void paintEvent(QPaintEvent*) override
    {
        const qreal ratio = devicePixelRatioF();
        image = QImage(int(width() * ratio), int(height() * ratio), QImage::Format_RGB32);
        image.fill(background);
        for (int y = 0; y < image.height(); ++y) {
            image.setPixelColor(0, y, left_edge);
            image.setPixelColor(image.width() - 1, y, right_edge);
            image.setPixelColor(line_column, y, line);
        }
        for (int x = 1; x < image.width() - 1; ++x)
            if (x != line_column)
                image.setPixelColor(x, 0, top_edge);
        image.setDevicePixelRatio(ratio);
        QPainter(this).drawImage(0, 0, image);
    }
};

void xdotool(const QStringList& arguments)
{
    QCOMPARE(QProcess::execute(QStringLiteral("xdotool"), arguments), 0);
}

// The server's (device) pixel of a logical desktop point of the only screen.
int device(int logical)
{
    return int(logical * qApp->primaryScreen()->devicePixelRatio());
}

} // namespace

class TestScreenLoupe : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { delete _pattern; }
    void picks_the_exact_device_pixel_data();
    void picks_the_exact_device_pixel();
    void esc_and_a_right_click_cancel();

private:
    // Starts the loupe with the pointer on a device pixel of the desktop, waits until it holds
    // the pointer and the keyboard.
    void start_at(ScreenLoupe& loupe, QPoint device_pixel);

    Pattern* _pattern = nullptr;
    QPoint _origin; // the pattern's top-left device pixel
    QSize _size;    // in device pixels
};

void TestScreenLoupe::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server (run under Xvfb with QT_QPA_PLATFORM=xcb)");
    QScreen* screen = qApp->primaryScreen();
    const QRect area = screen->geometry();
    _pattern = new Pattern;
    // Its last column is the screen's last column.
    _pattern->setGeometry(area.right() - 199, area.top() + 100, 200, 120);
    _pattern->show();
    QVERIFY(QTest::qWaitForWindowExposed(_pattern));
    QTest::qWait(200);
    _origin = QPoint(device(_pattern->x()), device(_pattern->y()));
    _size = QSize(device(200), device(120));
    QCOMPARE(_origin.x() + _size.width(), device(area.width()));
}

void TestScreenLoupe::start_at(ScreenLoupe& loupe, QPoint device_pixel)
{
    xdotool({"mousemove", QString::number(device_pixel.x()), QString::number(device_pixel.y())});
    QTest::qWait(50);
    loupe.start();
    QTRY_VERIFY_WITH_TIMEOUT(loupe.holds_input(), 3000);
}

void TestScreenLoupe::picks_the_exact_device_pixel_data()
{
    QTest::addColumn<QPoint>("at");     // device pixel within the pattern where the pointer goes
    QTest::addColumn<QStringList>("keys"); // then these keys
    QTest::addColumn<QColor>("want");
    QTest::newRow("inside") << QPoint(40, 40) << QStringList() << background;
    QTest::newRow("left edge") << QPoint(0, 50) << QStringList() << left_edge;
    QTest::newRow("top edge") << QPoint(60, 0) << QStringList() << top_edge;
    QTest::newRow("line by the arrow key") << QPoint(line_column - 1, 60) << QStringList{"Right"} << line;
    QTest::newRow("line and back") << QPoint(line_column - 1, 60) << QStringList{"Right", "Left"}
                                   << background;
    QTest::newRow("line from below") << QPoint(line_column, 61) << QStringList{"Up", "Up"} << line;
    QTest::newRow("line itself") << QPoint(line_column, 30) << QStringList() << line;
    QTest::newRow("last screen column") << QPoint(-1, 70) << QStringList() << right_edge;
    QTest::newRow("no step beyond the screen") << QPoint(-1, 70) << QStringList{"Right", "Right"}
                                               << right_edge;
}

void TestScreenLoupe::picks_the_exact_device_pixel()
{
    QFETCH(QPoint, at);
    QFETCH(QStringList, keys);
    QFETCH(QColor, want);
    const QPoint pixel = _origin + QPoint(at.x() < 0 ? _size.width() + at.x() : at.x(), at.y());

    ScreenLoupe loupe;
    QSignalSpy picked(&loupe, &ScreenLoupe::ps_picked);
    start_at(loupe, pixel);
    for (const QString& key : keys) {
        xdotool({"key", key});
        QTest::qWait(30);
    }
    // The loupe shows the pixel under the pointer in its centre and stands clear of every pixel
    // it shows.
    QTRY_COMPARE(loupe.hex_text(), screen_pick::pixel_hex(want.rgb()));
    const qreal ratio = qApp->primaryScreen()->devicePixelRatio();
    const QRect shown_device(loupe.at()->pixel - QPoint(screen_pick::loupe_span / 2, screen_pick::loupe_span / 2),
                             QSize(screen_pick::loupe_span, screen_pick::loupe_span));
    const QRect loupe_device(QPoint(int(loupe.x() * ratio), int(loupe.y() * ratio)),
                             QSize(int(loupe.width() * ratio), int(loupe.height() * ratio)));
    QVERIFY(!loupe_device.intersects(shown_device));

    xdotool({"click", "1"});
    QVERIFY(picked.wait(3000));
    QCOMPARE(picked.at(0).at(0).value<QColor>(), want);
    QVERIFY(!loupe.running());
    QVERIFY(!loupe.isVisible());
}

void TestScreenLoupe::esc_and_a_right_click_cancel()
{
    ScreenLoupe loupe;
    QSignalSpy picked(&loupe, &ScreenLoupe::ps_picked);
    QSignalSpy cancelled(&loupe, &ScreenLoupe::ps_cancelled);
    start_at(loupe, _origin + QPoint(40, 40));
    xdotool({"key", "Escape"});
    QVERIFY(cancelled.wait(3000));

    start_at(loupe, _origin + QPoint(40, 40));
    xdotool({"click", "3"});
    QVERIFY(cancelled.wait(3000));
    QCOMPARE(picked.size(), 0);
    QVERIFY(!loupe.isVisible());

    // After a cancel the pointer is free again: the pattern window gets the click itself.
    xdotool({"click", "1"});
    QTest::qWait(100);
    QCOMPARE(picked.size(), 0);
}

PALLISTO_GUI_TEST("tst_screen_loupe", TestScreenLoupe)
#include "tst_screen_loupe.moc"
