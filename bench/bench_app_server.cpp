// Load and faults of the local result service over real loopback sockets: sequential "data"
// requests (rate and resident memory growth), ten clients at once, and faulty clients (silent,
// invalid UTF-8, 10 MB of garbage) followed by a normal one. The shared state is answered from an
// owner thread with its own event loop, as the GUI thread does in the program.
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

bool framed_ok(const QByteArray& reply)
{
    return reply.size() > 10 && reply.left(10).trimmed().toInt() == reply.size() - 10;
}

// The program's shape: Args and the server object on an owner thread with an event loop.
struct Service
{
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

void BM_SequentialData(benchmark::State& state)
{
    const quint16 port = service().server->port();
    request(port, "data"); // warm up
    const long before = resident_kb();
    long failures = 0;
    for (auto _ : state) {
        if (!framed_ok(request(port, "data")))
            ++failures;
    }
    const long after = resident_kb();
    state.SetItemsProcessed(state.iterations());
    state.counters["failures"] = double(failures);
    state.counters["rss_before_kb"] = double(before);
    state.counters["rss_growth_pct"] =
        before > 0 ? 100.0 * double(after - before) / double(before) : 0.0;
}
BENCHMARK(BM_SequentialData)->Iterations(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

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
