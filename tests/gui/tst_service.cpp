// The local result service over real loopback sockets (port 0) and the choice dialog: every verb
// with its reply and signal, the choice round trip, timeouts of silent and half clients, and a
// second server on a port in use.

#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include "clibs/server.h"
#include "pacore/state/args.h"
#include "pacore/service/server_req.h"
#include "wgets/choice.h"
#include "support/test_env.h"

namespace {

// One client connection from a thread of its own (the GUI thread must keep its event loop
// running to answer): sends `bytes`, optionally closes, and returns everything received.
std::future<QByteArray> send_async(quint16 port, QByteArray bytes, bool close_after = false)
{
    return std::async(std::launch::async, [port, bytes, close_after] {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (!socket.waitForConnected(5000))
            return QByteArray("<no connection>");
        if (!bytes.isEmpty()) {
            socket.write(bytes);
            socket.waitForBytesWritten(5000);
        }
        if (close_after) {
            socket.disconnectFromHost();
            return QByteArray();
        }
        QByteArray reply;
        for (int i = 0; i < 100 && socket.state() == QAbstractSocket::ConnectedState; ++i) {
            socket.waitForReadyRead(100);
            reply += socket.readAll();
        }
        return reply + socket.readAll();
    });
}

QByteArray finish(std::future<QByteArray>& reply)
{
    for (int i = 0;
         i < 200 && reply.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready; ++i)
        QTest::qWait(25);
    return reply.get();
}

QByteArray ask(quint16 port, const QByteArray& bytes, bool close_after = false)
{
    auto reply = send_async(port, bytes, close_after);
    return finish(reply);
}

} // namespace

class TestService : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void dataReplyIsFramedAndFollowsTheSet();
    void requestsBecomeSignals();
    void choiceRoundTrip();
    void choiceText_data();
    void choiceText();
    void silentAndHalfClientsAreDropped();
    void portInUseOffersNoService();

private:
    QTemporaryDir _home;
    std::unique_ptr<Args> _args;
    std::unique_ptr<ResultServer> _server;
};

void TestService::init()
{
    test_env::point_home_at(_home.path());
    _args = std::make_unique<Args>(_home.filePath("resources"), true);
    _server = std::make_unique<ResultServer>(_args.get(), 0);
    _server->set_timeout(300);
    _server->start();
    QTRY_VERIFY(_server->state() != ResultServer::State::Starting);
    QCOMPARE(_server->state(), ResultServer::State::Listening);
}

void TestService::cleanup()
{
    _server.reset();
    _args.reset();
}

void TestService::dataReplyIsFramedAndFollowsTheSet()
{
    _args->hm_rule = "triad";
    _args->sys_activated_idx = 4;
    const QByteArray reply = ask(_server->port(), "data");
    QVERIFY(reply.size() > 10);
    QCOMPARE(reply.left(10).trimmed().toInt(), reply.size() - 10);
    const QString text = QString::fromUtf8(reply.mid(10));
    QVERIFY2(
        text.startsWith("Triad; 4; " + QString::fromStdString(_args->sys_color_set[2].hec()) + " "),
        qPrintable(text));
    QVERIFY(text.endsWith("; "));

    _args->sys_grid_list.colors = {"ABCDEF"};
    _args->sys_grid_list.names = {"sky"};
    QVERIFY(QString::fromUtf8(ask(_server->port(), "data")).endsWith("; ABCDEF; \"PA 1: sky\""));
    QCOMPARE(ask(_server->port(), "stat"), QByteArray("0"));
}

void TestService::requestsBecomeSignals()
{
    QSignalSpy cidx(_server.get(), &ResultServer::ps_cidx);
    QSignalSpy iset(_server.get(), &ResultServer::ps_iset);
    QSignalSpy oset(_server.get(), &ResultServer::ps_oset);
    QSignalSpy exits(_server.get(), &ResultServer::ps_exit);
    QTemporaryDir dir;
    QFile file(dir.filePath("a.zts"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    QCOMPARE(ask(_server->port(), "cidx2; 120 0.5 0.8"), QByteArray());
    QCOMPARE(ask(_server->port(), "cidx2; 1 2"), QByteArray());
    QCOMPARE(ask(_server->port(), "iset" + dir.filePath("a.zts").toUtf8()), QByteArray());
    ask(_server->port(), "iset" + dir.filePath("a.ZTS").toUtf8());
    ask(_server->port(), "oset " + dir.filePath("out.zts").toUtf8() + "\n");
    ask(_server->port(), "junk");
    ask(_server->port(), "\xff\xfe\x00\x01");
    ask(_server->port(), "exitT");
    ask(_server->port(), "exit", true);

    QTRY_COMPARE(exits.count(), 2);
    QCOMPARE(cidx.count(), 1);
    const auto color = cidx.at(0).at(0).value<ServiceColor>();
    QCOMPARE(color.index, std::optional<int>(2));
    QCOMPARE(color.hsv, (std::array<double, 3>{120, 0.5, 0.8}));
    QCOMPARE(iset.count(), 1);
    QCOMPARE(iset.at(0).at(0).toString(), dir.filePath("a.zts"));
    QCOMPARE(oset.count(), 1);
    QCOMPARE(oset.at(0).at(0).toString(), dir.filePath("out.zts"));
    QCOMPARE(exits.at(0).at(0).toBool(), true);
    QCOMPARE(exits.at(1).at(0).toBool(), false);
}

void TestService::choiceRoundTrip()
{
    Choice choice(nullptr, _args.get());
    connect(_server.get(), &ResultServer::ps_star, &choice, &Choice::showup);
    auto* label = choice.findChild<QLabel*>("choice_label");
    auto* button = choice.findChild<QPushButton*>("choice_btn");
    QVERIFY(label && button);
    QCOMPARE(button->text(), QString("It seems well"));

    ask(_server->port(), "star   ");
    QCOMPARE(ask(_server->port(), "stat"), QByteArray("0"));
    ask(_server->port(), "star A\n");
    QTRY_VERIFY(choice.isVisible());
    QCOMPARE(label->text(), QString("A wanna set of colors."));
    QCOMPARE(ask(_server->port(), "stat"), QByteArray("1"));
    ask(_server->port(), "starB");
    QTRY_COMPARE(label->text(), QString("A and B wanna set of colors."));

    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!choice.isVisible());
    QCOMPARE(ask(_server->port(), "stat"), QByteArray("0"));

    ask(_server->port(), "starC");
    QTRY_VERIFY(choice.isVisible());
    choice.close(); // the title bar's close does the same as the button
    QVERIFY(_args->sys_choice_stat.isEmpty());
    QCOMPARE(ask(_server->port(), "stat"), QByteArray("0"));
}

void TestService::choiceText_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("spaced");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none") << QStringList{} << false << "";
    QTest::newRow("one") << QStringList{"A"} << false << "A wanna.";
    QTest::newRow("three") << QStringList{"A", "B", "C"} << false << "A, B and C wanna.";
    QTest::newRow("cjk latin") << QStringList{"A", "B"} << true << "A 和 B 要.";
    QTest::newRow("cjk mixed") << QStringList{"甲", "B"} << true << "甲和 B 要.";
    QTest::newRow("cjk single") << QStringList{"乙"} << true << "乙要.";
}

void TestService::choiceText()
{
    QFETCH(QStringList, texts);
    QFETCH(bool, spaced);
    QFETCH(QString, expected);
    const QString ending = spaced ? QString("要.") : QString(" wanna.");
    const QString conj = spaced ? QString("和") : QString(" and ");
    QCOMPARE(Choice::choice_text(texts, ", ", conj, ending, spaced), expected);
}

void TestService::silentAndHalfClientsAreDropped()
{
    auto silent = send_async(_server->port(), QByteArray());
    auto half = send_async(_server->port(), "sta");
    auto no_argument = send_async(_server->port(), "star");
    QTest::qWait(50);
    auto next = send_async(_server->port(), "stat");
    QCOMPARE(finish(next), QByteArray("0"));
    QCOMPARE(finish(silent), QByteArray());
    QCOMPARE(finish(half), QByteArray());
    QCOMPARE(finish(no_argument), QByteArray());
    QVERIFY(_args->sys_choice_stat.isEmpty());
}

void TestService::portInUseOffersNoService()
{
    ResultServer second(_args.get(), _server->port());
    second.start();
    QTRY_VERIFY(second.state() != ResultServer::State::Starting);
    QCOMPARE(second.state(), ResultServer::State::Failed);
    QTRY_VERIFY(second.isFinished());
    QCOMPARE(ask(_server->port(), "stat"), QByteArray("0"));
}

QTEST_MAIN(TestService)
#include "tst_service.moc"
