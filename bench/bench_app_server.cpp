// Load and faults of the local result service over real loopback sockets: sequential "data"
// requests from a client that half-closes (rate and resident memory growth, beside a bare
// loopback echo server answering the same client in the same run), ten clients at once, and
// faulty clients (silent, invalid UTF-8, 10 MB of garbage) followed by a normal one. The shared
// state is answered from an owner thread with its own event loop, as the GUI thread does in the
// program. Throughout, 5,000 unrelated loopback sockets stay open, as on a busy desktop.
#include <benchmark/benchmark.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QHostAddress>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "../tests/core/support/loopback_sockets.h"
#include "clibs/server.h"
#include "pacore/state/args.h"

namespace {

long resident_kb()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
    }
    return 0;
}

// One request on its own connection; the whole reply up to end of stream.
QByteArray request(quint16 port, const QByteArray& bytes, int wait_ms = 5000)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(wait_ms))
        return "<no connection>";
    socket.write(bytes);
    socket.waitForBytesWritten(wait_ms);
    QByteArray reply;
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(wait_ms))
        reply += socket.readAll();
    return reply + socket.readAll();
}

sockaddr_in loopback(quint16 port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// One request as `nc -N` makes it: connect, send, end the sending side, read to end of stream.
QByteArray half_closing_request(quint16 port, const char* bytes, std::size_t size)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in address = loopback(port);
    QByteArray reply;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        ::send(fd, bytes, size, MSG_NOSIGNAL);
        ::shutdown(fd, SHUT_WR);
        char buffer[4096];
        ssize_t got;
        while ((got = ::recv(fd, buffer, sizeof buffer, 0)) > 0)
            reply.append(buffer, int(got));
    }
    ::close(fd);
    return reply;
}

// The baseline of the service's rate: a server that only reads a request to its end and sends
// a fixed reply of the same size as "data" on the same loopback, one connection at a time.
class EchoServer
{
public:
    explicit EchoServer(QByteArray reply) : _reply(std::move(reply))
    {
        _listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_in address = loopback(0);
        ::bind(_listener, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        ::listen(_listener, 5);
        sockaddr_in bound{};
        socklen_t size = sizeof bound;
        ::getsockname(_listener, reinterpret_cast<sockaddr*>(&bound), &size);
        _port = ntohs(bound.sin_port);
        _thread = std::thread([this] {
            for (;;) {
                const int fd = ::accept4(_listener, nullptr, nullptr, SOCK_CLOEXEC);
                if (fd < 0 || _stop)
                    break;
                char buffer[4096];
                while (::recv(fd, buffer, sizeof buffer, 0) > 0) {
                }
                ::send(fd, _reply.constData(), size_t(_reply.size()), MSG_NOSIGNAL);
                ::close(fd);
            }
        });
    }
    ~EchoServer()
    {
        _stop = true;
        ::shutdown(_listener, SHUT_RDWR);
        _thread.join();
        ::close(_listener);
    }
    quint16 port() const { return _port; }

private:
    QByteArray _reply;
    int _listener = -1;
    quint16 _port = 0;
    std::atomic<bool> _stop{false};
    std::thread _thread;
};

bool framed_ok(const QByteArray& reply)
{
    return reply.size() > 10 && reply.left(10).trimmed().toInt() == reply.size() - 10;
}

// The program's shape: Args and the server object on an owner thread with an event loop.
struct Service
{
    UnrelatedSockets unrelated{5000};
    QTemporaryDir home;
    QThread owner;
    std::unique_ptr<Args> args;
    std::unique_ptr<ResultServer> server;

    Service()
    {
        QStandardPaths::setTestModeEnabled(true);
        qputenv("HOME", home.path().toUtf8());
        args = std::make_unique<Args>(home.filePath("resources"), true);
        server = std::make_unique<ResultServer>(args.get(), 0);
        server->set_timeout(2000);
        owner.start();
        server->moveToThread(&owner);
        server->start();
        while (server->state() == ResultServer::State::Starting)
            QThread::msleep(5);
    }
    ~Service()
    {
        server.reset();
        owner.quit();
        owner.wait();
    }
};

std::unique_ptr<Service> g_service; // ended in main, while the application object exists

Service& service()
{
    if (!g_service)
        g_service = std::make_unique<Service>();
    return *g_service;
}

template <typename Ask> void sequential(benchmark::State& state, Ask ask)
{
    ask(); // warm up
    const long before = resident_kb();
    long failures = 0;
    for (auto _ : state) {
        if (!framed_ok(ask()))
            ++failures;
    }
    const long after = resident_kb();
    state.SetItemsProcessed(state.iterations());
    state.counters["failures"] = double(failures);
    state.counters["rss_before_kb"] = double(before);
    state.counters["rss_growth_kb"] = double(after - before);
    state.counters["unrelated_sockets"] = double(service().unrelated.count());
}

// "data" requests one after another from a client that half-closes, as `nc -N` does.
void BM_SequentialData(benchmark::State& state)
{
    const quint16 port = service().server->port();
    sequential(state, [port] { return half_closing_request(port, "data", 4); });
}
BENCHMARK(BM_SequentialData)->Iterations(100000)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The baseline: the same client against a bare loopback server that sends a reply as long as
// "data"'s without looking at anything.
void BM_SequentialBareEcho(benchmark::State& state)
{
    const quint16 port = service().server->port();
    EchoServer echo(half_closing_request(port, "data", 4));
    sequential(state, [&echo] { return half_closing_request(echo.port(), "data", 4); });
}
BENCHMARK(BM_SequentialBareEcho)->Iterations(100000)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_TenClientsAtOnce(benchmark::State& state)
{
    const quint16 port = service().server->port();
    long unanswered = 0;
    for (auto _ : state) {
        std::atomic<long> missing{0};
        std::vector<std::thread> clients;
        for (int c = 0; c < 10; ++c) {
            clients.emplace_back([&] {
                for (int i = 0; i < 1000; ++i) {
                    // stat answers one byte; data a framed record: both must arrive whole.
                    const bool data = i % 2 == 0;
                    const QByteArray reply = request(port, data ? "data" : "stat");
                    if (data ? !framed_ok(reply) : reply != "0")
                        ++missing;
                }
            });
        }
        for (std::thread& client : clients)
            client.join();
        unanswered += missing;
    }
    state.SetItemsProcessed(state.iterations() * 10000);
    state.counters["unanswered"] = double(unanswered);
}
BENCHMARK(BM_TenClientsAtOnce)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The time until a normal client is answered behind a silent client (held for the 2 s timeout),
// one sending invalid UTF-8 and one sending 10 MB of garbage.
void BM_FaultyClientsThenNormal(benchmark::State& state)
{
    const quint16 port = service().server->port();
    long failures = 0;
    for (auto _ : state) {
        std::thread silent([port] {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, port);
            socket.waitForConnected(5000);
            socket.waitForDisconnected(10000); // the service drops it
        });
        QThread::msleep(20);
        std::thread invalid([port] { request(port, "\xff\xfe\xfd\xfcstar \xc3\x28"); });
        std::thread garbage([port] {
            QByteArray junk(10 * 1024 * 1024, 'x');
            for (int i = 0; i < junk.size(); i += 7)
                junk[i] = char(i * 31);
            junk.replace(0, 4, "star");
            request(port, junk);
        });
        QThread::msleep(20);
        if (!framed_ok(request(port, "data", 10000)))
            ++failures;
        silent.join();
        invalid.join();
        garbage.join();
        if (!framed_ok(request(port, "data")))
            ++failures;
    }
    state.counters["failures"] = double(failures);
    state.counters["choices_added"] = double(service().args->sys_choice_stat.size());
}
BENCHMARK(BM_FaultyClientsThenNormal)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The baseline of the two below: "data" requests with nothing else going on.
void BM_DataAlone(benchmark::State& state)
{
    const quint16 port = service().server->port();
    long failures = 0;
    for (auto _ : state) {
        if (!framed_ok(request(port, "data")))
            ++failures;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["failures"] = double(failures);
}
BENCHMARK(BM_DataAlone)->Iterations(200)->Unit(benchmark::kMillisecond)->UseRealTime();

// "data" requests while 60 clients (more than the system queues) hold connections open without
// sending anything; compare the time per request with BM_DataAlone.
void BM_DataBehindIdleClients(benchmark::State& state)
{
    const quint16 port = service().server->port();
    std::vector<std::unique_ptr<QTcpSocket>> idle;
    for (int i = 0; i < 60; ++i) {
        idle.push_back(std::make_unique<QTcpSocket>());
        idle.back()->connectToHost(QHostAddress::LocalHost, port);
        idle.back()->waitForConnected(5000);
    }
    long failures = 0;
    for (auto _ : state) {
        if (!framed_ok(request(port, "data")))
            ++failures;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["failures"] = double(failures);
}
BENCHMARK(BM_DataBehindIdleClients)->Iterations(200)->Unit(benchmark::kMillisecond)->UseRealTime();

// "data" requests after 1,000 "star" requests: the pending list is bounded, so the time per
// request stays that of BM_DataAlone.
void BM_DataAfterManyStars(benchmark::State& state)
{
    const quint16 port = service().server->port();
    for (int i = 0; i < 1000; ++i)
        request(port, "star client " + QByteArray::number(i));
    long failures = 0;
    for (auto _ : state) {
        if (!framed_ok(request(port, "data")))
            ++failures;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["failures"] = double(failures);
    state.counters["choices_kept"] = double(service().args->sys_choice_stat.size());
}
BENCHMARK(BM_DataAfterManyStars)->Iterations(200)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_service.reset();
    return 0;
}
