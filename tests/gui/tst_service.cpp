// The local result service over real loopback sockets (port 0) and the choice dialog: every verb
// with its reply and signal, the choice round trip, timeouts of silent and half clients, and a
// second server on a port in use.

#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include <QElapsedTimer>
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
#include "../core/support/loopback_sockets.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include "support/gui_test.h"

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

// The three ways an ordinary client ends a request.
enum class Client
{
    HalfCloses,         // ends its sending side after the request, then reads to the end (nc -N)
    // Reads the reply it expects (one byte, a framed text) and closes; for a request without reply
    // it waits for the end of the stream. (A socket closed before the service took its bytes has
    // no owner any more, so the service cannot tell who sent them and drops them.)
    ClosesAfterReading,
    ReadsToTheEnd       // keeps its side open and reads until the service ends the stream
};

bool wait_readable(int fd)
{
    pollfd polled{fd, POLLIN, 0};
    return ::poll(&polled, 1, 5000) > 0;
}

// How many reply bytes a client that closes after reading waits for.
int expected_reply_size(const QByteArray& request, const QByteArray& received)
{
    if (request.startsWith("stat"))
        return 1;
    if (request.startsWith("data"))
        return received.size() < 10 ? 10 : 10 + received.left(10).trimmed().toInt();
    return 0;
}

// One request through a plain system socket, from a thread of its own.
std::future<QByteArray> posix_request(quint16 port, QByteArray bytes, Client how)
{
    return std::async(std::launch::async, [port, bytes, how] {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd);
            return QByteArray("<no connection>");
        }
        ::send(fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL);
        if (how == Client::HalfCloses)
            ::shutdown(fd, SHUT_WR);
        QByteArray reply;
        char buffer[4096];
        const bool expects_reply = expected_reply_size(bytes, reply) > 0;
        while (how != Client::ClosesAfterReading || !expects_reply ||
               reply.size() < expected_reply_size(bytes, reply)) {
            if (!wait_readable(fd))
                break;
            const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
            if (got <= 0)
                break;
            reply.append(buffer, int(got));
        }
        ::close(fd);
        return reply;
    });
}

// A "data" request from a client running as user 65534 (the caller must be root): 0 when it got
// no reply but the end of the stream, another number when it got bytes or could not ask.
int other_user_request(quint16 port)
{
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setuid(65534) != 0)
            ::_exit(100);
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            ::_exit(101);
        ::send(fd, "data", 4, MSG_NOSIGNAL);
        ::shutdown(fd, SHUT_WR);
        char buffer[64];
        // Waits for the end of the stream (or a reset): no reply.
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        ::_exit(got <= 0 ? 0 : 102);
    }
    int status = -1;
    for (int i = 0; i < 200 && ::waitpid(child, &status, WNOHANG) == 0; ++i)
        QTest::qWait(25);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
    void everyVerbForEveryClient_data();
    void everyVerbForEveryClient();
    void idleClientsHoldNobodyUp();
    void heldRequestsWaitForTheMainLoop();
    void pendingChoicesAreBounded();
    void otherUsersAreRefused();
    void servesAmongThousandsOfSockets();
    void portInUseOffersNoService();

private:
    QTemporaryDir _home;
    std::unique_ptr<Args> _args;
    std::unique_ptr<ResultServer> _server;
    QTemporaryDir _files;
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
    // A color changed between two requests shows in the second reply.
    _args->sys_color_set[2] = Color(Triple{1, 2, 3}, "rgb");
    const QString changed = QString::fromUtf8(ask(_server->port(), "data").mid(10));
    QVERIFY2(changed.startsWith("Triad; 4; 010203 "), qPrintable(changed));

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
    auto bare_exit = posix_request(_server->port(), "exit", Client::HalfCloses);
    QCOMPARE(finish(bare_exit), QByteArray());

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

void TestService::everyVerbForEveryClient_data()
{
    QTest::addColumn<int>("client");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("reply"); // "<framed>" for the data reply
    QTest::addColumn<QString>("signal");   // the signal the request must emit once
    QTemporaryDir* dir = &_files;
    const QByteArray set = dir->filePath("a.zts").toUtf8();
    const QByteArray depot = dir->filePath("a.ztc").toUtf8();
    const struct
    {
        const char* name;
        QByteArray request;
        QByteArray reply;
        const char* signal;
    } verbs[] = {
        {"cidx", "cidx2; 120 0.5 0.8", "", "cidx"},
        {"star", "starA", "", "star"},
        {"stat", "stat", "0", ""},
        {"iset", "iset" + set, "", "iset"},
        {"oset", "oset" + dir->filePath("out.zts").toUtf8(), "", "oset"},
        {"idpt", "idpt" + depot, "", "idpt"},
        {"odpt", "odpt" + dir->filePath("out.ztc").toUtf8(), "", "odpt"},
        {"data", "data", "<framed>", ""},
        {"exitT", "exitT", "", "exit true"},
        {"exit without its byte", "exit", "", "exit false"},
    };
    const std::pair<const char*, Client> clients[] = {{"half-closes", Client::HalfCloses},
                                                      {"closes after reading",
                                                       Client::ClosesAfterReading},
                                                      {"reads to the end", Client::ReadsToTheEnd}};
    for (const auto& verb : verbs) {
        for (const auto& [client_name, client] : clients) {
            // Without its byte, "exit" is only complete when the stream ends.
            if (verb.request == "exit" && client != Client::HalfCloses)
                continue;
            QTest::addRow("%s, %s", verb.name, client_name)
                << int(client) << verb.request << verb.reply << QString(verb.signal);
        }
    }
}

void TestService::everyVerbForEveryClient()
{
    QFETCH(int, client);
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, reply);
    QFETCH(QString, signal);
    for (const char* name : {"a.zts", "a.ztc"}) {
        QFile file(_files.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QSignalSpy cidx(_server.get(), &ResultServer::ps_cidx);
    QSignalSpy star(_server.get(), &ResultServer::ps_star);
    QSignalSpy iset(_server.get(), &ResultServer::ps_iset);
    QSignalSpy oset(_server.get(), &ResultServer::ps_oset);
    QSignalSpy idpt(_server.get(), &ResultServer::ps_idpt);
    QSignalSpy odpt(_server.get(), &ResultServer::ps_odpt);
    QSignalSpy exits(_server.get(), &ResultServer::ps_exit);

    auto pending = posix_request(_server->port(), request, Client(client));
    const QByteArray received = finish(pending);
    if (reply == "<framed>") {
        QVERIFY2(received.size() > 10, received.constData());
        QCOMPARE(received.left(10).trimmed().toInt(), received.size() - 10);
    } else {
        QCOMPARE(received, reply);
    }
    const std::pair<const char*, QSignalSpy*> spies[] = {
        {"cidx", &cidx}, {"star", &star}, {"iset", &iset}, {"oset", &oset},
        {"idpt", &idpt}, {"odpt", &odpt}, {"exit", &exits}};
    for (const auto& [name, spy] : spies) {
        const bool expected = signal.startsWith(QLatin1String(name));
        QTRY_COMPARE_WITH_TIMEOUT(spy->count(), expected ? 1 : 0, 2000);
    }
    if (signal.startsWith("exit"))
        QCOMPARE(exits.at(0).at(0).toBool(), signal == "exit true");
}

// Idle connections are dropped after the timeout each, but side by side: a client behind many
// of them (more than the system queues) is answered at once.
void TestService::idleClientsHoldNobodyUp()
{
    std::vector<int> idle;
    for (int i = 0; i < 80; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(_server->port());
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        idle.push_back(fd);
    }
    _server->set_timeout(3000); // one at a time, 80 idle clients would take four minutes
    QTest::qWait(100);
    QElapsedTimer clock;
    clock.start();
    auto pending = posix_request(_server->port(), "stat", Client::HalfCloses);
    QCOMPARE(finish(pending), QByteArray("0"));
    QVERIFY2(clock.elapsed() < 4000, qPrintable(QString::number(clock.elapsed())));
    for (const int fd : idle)
        ::close(fd);
}

// While held (the program is starting, perhaps inside a warning box): "stat" and "data" are
// answered at once from the published state and "exit" goes out at once; a change waits.
void TestService::heldRequestsWaitForTheMainLoop()
{
    QSignalSpy exits(_server.get(), &ResultServer::ps_exit);
    QSignalSpy changes(_server.get(), &ResultServer::ps_cidx);
    const QByteArray data_now = ask(_server->port(), "data"); // served: read on the GUI thread
    QVERIFY(data_now.size() > 10);
    _server->hold_requests();
    _args->sys_choice_stat = QStringList{QStringLiteral("waiting")};
    _server->publish_state();
    _args->sys_choice_stat.clear(); // not published: the held answer is the published one
    auto change = posix_request(_server->port(), "cidx0; 120 0.5 0.8", Client::HalfCloses);
    auto stat = posix_request(_server->port(), "stat", Client::HalfCloses);
    auto data = posix_request(_server->port(), "data", Client::HalfCloses);
    auto exit = posix_request(_server->port(), "exitT", Client::HalfCloses);
    // Answered without the GUI thread's help: nothing here runs its event loop.
    QCOMPARE(stat.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    QCOMPARE(stat.get(), QByteArray("1"));
    QCOMPARE(data.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    QCOMPARE(data.get(), data_now);
    QCOMPARE(finish(exit), QByteArray());
    QTRY_COMPARE(exits.count(), 1);
    QTest::qWait(600); // twice the timeout: a held change is not dropped, nor carried out
    QCOMPARE(changes.count(), 0);
    QCOMPARE(change.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
    _server->serve_requests();
    QCOMPARE(finish(change), QByteArray());
    QTRY_COMPARE(changes.count(), 1);
}

void TestService::pendingChoicesAreBounded()
{
    QSignalSpy star(_server.get(), &ResultServer::ps_star);
    for (int i = 0; i < ResultServer::max_pending_choices + 20; ++i)
        ask(_server->port(), "star" + QByteArray::number(i));
    QCOMPARE(_args->sys_choice_stat.size(), ResultServer::max_pending_choices);
    QCOMPARE(star.count(), ResultServer::max_pending_choices);
    QCOMPARE(_args->sys_choice_stat.last(), QString::number(ResultServer::max_pending_choices - 1));
    QCOMPARE(ask(_server->port(), "stat"), QByteArray("1"));
}

// A client running as another local user is closed unread; the program's own user is served.
void TestService::otherUsersAreRefused()
{
    if (::geteuid() != 0)
        QSKIP("needs root to run a client as another user");
    QSignalSpy exits(_server.get(), &ResultServer::ps_exit);
    const quint16 port = _server->port();
    QCOMPARE(other_user_request(port), 0); // no reply, only the end of the stream
    auto own = posix_request(port, "exitF", Client::HalfCloses);
    finish(own);
    QTRY_COMPARE(exits.count(), 1);
}

// With thousands of unrelated loopback sockets open, as on a busy desktop, every kind of client
// of the program's user is still answered and another user's client still refused.
void TestService::servesAmongThousandsOfSockets()
{
    const UnrelatedSockets unrelated(3000);
    QVERIFY2(unrelated.count() >= 2000, "too few files may be opened here");
    const quint16 port = _server->port();
    for (const Client how : {Client::HalfCloses, Client::ClosesAfterReading, Client::ReadsToTheEnd}) {
        auto reply = posix_request(port, "data", how);
        const QByteArray bytes = finish(reply);
        QVERIFY(bytes.size() > 10);
        QCOMPARE(bytes.left(10).trimmed().toInt(), bytes.size() - 10);
    }
    if (::geteuid() == 0)
        QCOMPARE(other_user_request(port), 0);
    auto stat = posix_request(port, "stat", Client::HalfCloses);
    QCOMPARE(finish(stat), QByteArray("0"));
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

PALLISTO_GUI_TEST("tst_service", TestService)
#include "tst_service.moc"
