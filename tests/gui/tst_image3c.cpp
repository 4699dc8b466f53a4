// The image worker thread: one command per start on its own thread, answers delivered queued on
// the GUI thread in order, refusal of broken and oversized images with a message.

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "clibs/image3c.h"
#include "support/gui_test.h"

class TestImage3C : public QObject
{
    Q_OBJECT

private slots:
    void runs_a_category_on_its_own_thread();
    void refuses_broken_and_oversized_files();
    void extraction_arrives_as_five_points();
};

namespace {

QImage gradient(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, 90));
    return img;
}

} // namespace

void TestImage3C::runs_a_category_on_its_own_thread()
{
    QTemporaryDir dir;
    Image3C worker(dir.path());
    worker.set_base_image(gradient(40, 30));
    QSignalSpy finished(&worker, &Image3C::ps_finished);
    QSignalSpy progress(&worker, &Image3C::ps_proceses);
    QSignalSpy failed(&worker, &Image3C::ps_failed);
    QThread* receiver_thread = nullptr;
    int received = 0;
    connect(&worker, &Image3C::ps_finished, this, [&](int, const ImageFrame&) {
        receiver_thread = QThread::currentThread();
        ++received;
    });

    worker.run_category = 3;
    worker.start();
    worker.start(); // a second start while running does nothing
    QVERIFY(worker.wait(20000));
    // The base image (0 and 40), then the asked image (once more if the second start came
    // after the first had ended).
    QVERIFY(finished.count() >= 3);
    QCOMPARE(finished.at(1).at(0).toInt(), 40);
    QTRY_COMPARE(received, finished.count()); // queued: delivered by the GUI thread's loop
    QCOMPARE(failed.count(), 0);
    QCOMPARE(receiver_thread, QThread::currentThread());
    QCOMPARE(finished.last().at(0).toInt(), 30);
    QCOMPARE(finished.last().at(1).value<ImageFrame>().full.size(), QSize(40, 30));
    QCOMPARE(progress.last().at(0).toInt(), 100);
}

void TestImage3C::refuses_broken_and_oversized_files()
{
    QTemporaryDir dir;
    Image3C worker(dir.path());
    const QString broken = dir.filePath("broken.png");
    QImage(gradient(20, 20)).save(broken);
    QFile file(broken);
    QVERIFY(file.open(QIODevice::ReadWrite));
    file.resize(file.size() / 2);
    file.close();
    for (const QString& path : {broken, dir.filePath("missing.png")}) {
        QSignalSpy refused(&worker, &Image3C::ps_failed);
        worker.run_category = QStringLiteral("open");
        worker.run_args = {path};
        worker.start();
        QVERIFY(worker.wait(20000));
        QTRY_COMPARE(refused.count(), 1);
    }
    QVERIFY(worker.img_data.isNull());

    // An image given directly (from the board or the clipboard) is checked when it is prepared.
    QImage huge(8000, 6000, QImage::Format_Grayscale8);
    QVERIFY(!huge.isNull());
    huge.fill(Qt::gray);
    worker.set_base_image(huge);
    QSignalSpy failed(&worker, &Image3C::ps_failed);
    QSignalSpy finished(&worker, &Image3C::ps_finished);
    worker.run_category = QStringLiteral("init");
    worker.run_args = {};
    worker.start();
    QVERIFY(worker.wait(20000));
    QTRY_COMPARE(failed.count(), 1);
    QVERIFY2(failed.first().at(0).toString().contains("too large"),
             qPrintable(failed.first().at(0).toString()));
    QCOMPARE(finished.count(), 0);
}

void TestImage3C::extraction_arrives_as_five_points()
{
    QTemporaryDir dir;
    Image3C worker(dir.path());
    const QString path = dir.filePath("in.png");
    QVERIFY(gradient(30, 20).save(path));
    QSignalSpy finished(&worker, &Image3C::ps_finished);
    worker.run_category = QStringLiteral("open");
    worker.run_args = {path};
    worker.start();
    QVERIFY(worker.wait(20000));
    QTRY_COMPARE(finished.count(), 2);
    worker.show_image(finished.first().at(1).value<ImageFrame>().full);
    QSignalSpy extracts(&worker, &Image3C::ps_extracts);
    worker.run_category = QStringLiteral("extract");
    worker.run_args = {10000, 3};
    worker.start();
    QVERIFY(worker.wait(20000));
    QTRY_COMPARE(extracts.count(), 1);
    const auto points = extracts.first().at(0).value<QVector<QPointF>>();
    QCOMPARE(points.size(), 5);
    for (const QPointF& p : points)
        QVERIFY(p.x() >= 0 && p.x() <= 1 && p.y() >= 0 && p.y() <= 1);
}

PALLISTO_GUI_TEST("tst_image3c", TestImage3C)
#include "tst_image3c.moc"
