#include "clibs/server.h"

#include <algorithm>
#include <memory>
#include <utility>

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWaitCondition>

#include "pacore/state/args.h"
#include "pacore/documents/export.h"
#include "pacore/service/server_req.h"

namespace {

constexpr int poll_ms = 50; // how often blocking waits look for a stop request

ServiceAccess args_access(Args* args)
{
    ServiceAccess access;
    access.data_text = [args] {
        PaletteRecord record = current_record(*args);
        record.name = QStringLiteral("PA");
        return service_data_text(record, args->sys_activated_idx);
    };
    access.choices_pending = [args] { return !args->sys_choice_stat.isEmpty(); };
    access.add_choice = [args](const QString& text) { args->sys_choice_stat.append(text); };
    return access;
}

} // namespace

ResultServer::ResultServer(Args* args, quint16 port, QObject* parent)
    : ResultServer(args_access(args), port, parent)
{
}

ResultServer::ResultServer(ServiceAccess access, quint16 port, QObject* parent)
    : QThread(parent), _access(std::move(access)), _port(port)
{
}

ResultServer::~ResultServer()
{
    requestInterruption();
    quit();
    wait();
}

template <typename T> std::optional<T> ResultServer::_on_gui(std::function<T()> call)
{
    struct Answer
    {
        QMutex mutex;
        QWaitCondition ready;
        std::optional<T> value;
    };
    auto answer = std::make_shared<Answer>();
    // This object lives on the GUI thread, so the call runs there; a plain blocking queued call
    // would dead-lock when the GUI thread waits for this thread at exit.
    QMetaObject::invokeMethod(
        this,
        [answer, call] {
            T value = call();
            QMutexLocker lock(&answer->mutex);
            answer->value = std::move(value);
            answer->ready.wakeAll();
        },
        Qt::QueuedConnection);
    QMutexLocker lock(&answer->mutex);
    while (!answer->value && !isInterruptionRequested())
        answer->ready.wait(&answer->mutex, poll_ms);
    return answer->value;
}

void ResultServer::run()
{
    QTcpServer server;
    server.setMaxPendingConnections(5);
    if (!server.listen(QHostAddress(QHostAddress::LocalHost), _port)) {
        _state = State::Failed;
        return;
    }
    _bound_port = server.serverPort();
    _state = State::Listening;
    while (!isInterruptionRequested()) {
        if (!server.hasPendingConnections() && !server.waitForNewConnection(poll_ms))
            continue;
        std::unique_ptr<QTcpSocket> socket(server.nextPendingConnection());
        if (socket)
            _serve(*socket);
    }
}

bool ResultServer::_wait_readable(QTcpSocket& socket, const QDeadlineTimer& deadline)
{
    while (socket.bytesAvailable() == 0) {
        if (socket.state() != QAbstractSocket::ConnectedState || deadline.hasExpired() ||
            isInterruptionRequested())
            return false;
        const int slice = static_cast<int>(
            std::min<qint64>(poll_ms, std::max<qint64>(1, deadline.remainingTime())));
        socket.waitForReadyRead(slice);
    }
    return true;
}

void ResultServer::_reply(QTcpSocket& socket, const QByteArray& bytes,
                          const QDeadlineTimer& deadline)
{
    socket.write(bytes);
    while (socket.bytesToWrite() > 0 && socket.state() == QAbstractSocket::ConnectedState &&
           !deadline.hasExpired() && !isInterruptionRequested())
        socket.waitForBytesWritten(poll_ms);
}

void ResultServer::_serve(QTcpSocket& socket)
{
    if (socket.peerAddress() != QHostAddress(QHostAddress::LocalHost)) {
        socket.abort();
        return;
    }
    // Never buffer more than one request, however much a client sends.
    socket.setReadBufferSize(service_verb_bytes + service_argument_bytes);
    const QDeadlineTimer deadline(_timeout_ms.load());
    const auto finish = [&] {
        socket.disconnectFromHost();
        if (socket.state() != QAbstractSocket::UnconnectedState)
            socket.waitForDisconnected(
                std::max<qint64>(1, std::min<qint64>(200, deadline.remainingTime())));
        socket.abort();
    };

    QByteArray verb_bytes;
    while (verb_bytes.size() < service_verb_bytes) {
        if (!_wait_readable(socket, deadline)) {
            // End of stream before a whole verb is simply an unknown verb; a timeout drops the
            // client.
            socket.abort();
            return;
        }
        verb_bytes += socket.read(service_verb_bytes - verb_bytes.size());
    }
    const std::optional<ServiceVerb> verb = parse_service_verb(verb_bytes);
    if (!verb) {
        socket.abort();
        return;
    }
    QByteArray argument;
    const int argument_size = service_argument_size(*verb);
    if (argument_size > 0) {
        if (_wait_readable(socket, deadline)) {
            argument = socket.read(argument_size); // one receive
        } else if (socket.state() == QAbstractSocket::ConnectedState) {
            socket.abort(); // half a request and no end of stream: dropped
            return;
        }
    }
    const std::optional<ServiceRequest> request = parse_service_request(*verb, argument);
    if (!request) {
        finish();
        return;
    }
    switch (request->verb) {
    case ServiceVerb::Cidx:
        emit ps_cidx(ServiceColor{request->index, request->hsv});
        break;
    case ServiceVerb::Star:
        if (_on_gui<bool>([this, text = request->text] {
                _access.add_choice(text);
                return true;
            }))
            emit ps_star(true);
        break;
    case ServiceVerb::Stat:
        if (const std::optional<bool> pending = _on_gui<bool>(_access.choices_pending))
            _reply(socket, service_stat_reply(*pending), QDeadlineTimer(_timeout_ms.load()));
        break;
    case ServiceVerb::Iset:
        emit ps_iset(request->text);
        break;
    case ServiceVerb::Oset:
        emit ps_oset(request->text);
        break;
    case ServiceVerb::Idpt:
        emit ps_idpt(request->text);
        break;
    case ServiceVerb::Odpt:
        emit ps_odpt(request->text);
        break;
    case ServiceVerb::Data:
        if (const std::optional<QString> text = _on_gui<QString>(_access.data_text))
            _reply(socket, service_framed_reply(*text), QDeadlineTimer(_timeout_ms.load()));
        break;
    case ServiceVerb::Exit:
        emit ps_exit(request->save);
        break;
    }
    finish();
}
