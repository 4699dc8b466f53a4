#include "clibs/server.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <utility>
#include <vector>

#include <QDeadlineTimer>
#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QWaitCondition>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "pacore/documents/export.h"
#include "pacore/service/peer_owner.h"
#include "pacore/service/server_req.h"
#include "pacore/state/args.h"
#include "pacore/state/work_record.h"

namespace {

constexpr int poll_ms = 50; // how often the loop looks for a stop request and expired clients

ServiceAccess args_access(Args* args)
{
    // The text is made again only when what it shows has changed: building the board's grid
    // costs more than a whole request otherwise does.
    struct LastData
    {
        std::optional<PaletteRecord> record;
        int activated_idx = -1;
        QString text;
    };
    auto last = std::make_shared<LastData>();
    ServiceAccess access;
    access.data_text = [args, last] {
        PaletteRecord record = current_record(*args);
        record.name = QStringLiteral("PA");
        const auto same = [&](const PaletteRecord& old) {
            return old.colors == record.colors && old.rule == record.rule &&
                   old.grid_locations == record.grid_locations &&
                   old.grid_assitlocs == record.grid_assitlocs &&
                   old.grid_list == record.grid_list && old.grid_values == record.grid_values;
        };
        if (!last->record || !same(*last->record) ||
            last->activated_idx != args->sys_activated_idx) {
            last->text = service_data_text(record, args->sys_activated_idx);
            last->record = std::move(record);
            last->activated_idx = args->sys_activated_idx;
        }
        return last->text;
    };
    access.choices_pending = [args] { return !args->sys_choice_stat.isEmpty(); };
    access.add_choice = [args](const QString& text) {
        if (args->sys_choice_stat.size() >= ResultServer::max_pending_choices)
            return false;
        args->sys_choice_stat.append(text);
        return true;
    };
    return access;
}

TcpEnd tcp_end(const sockaddr_in& address)
{
    return TcpEnd{address.sin_addr.s_addr, ntohs(address.sin_port)};
}

// True when the client's socket belongs to the user running the program. Any local account can
// reach the loopback; only the kernel can tell who owns the calling socket. `peer` is the
// address accept() gave; `listening` the service's own end, which every accepted connection
// shares.
bool peer_is_this_user(const sockaddr_in& peer, const TcpEnd& listening, PeerOwnerLookup& owners)
{
    static const uint this_user = ::geteuid();
    if (peer.sin_family != AF_INET || peer.sin_addr.s_addr != htonl(INADDR_LOOPBACK))
        return false;
    const std::optional<uint> owner = owners.owner(tcp_end(peer), listening);
    return owner && *owner == this_user;
}

int open_listener(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 5) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

quint16 bound_port(int fd)
{
    sockaddr_in address{};
    socklen_t size = sizeof address;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        return 0;
    return ntohs(address.sin_port);
}

} // namespace

struct ResultServer::Connection
{
    enum class Phase
    {
        Reading,  // the request is coming in
        Complete, // waits to be carried out
        Writing,  // the reply is going out
        Draining, // the reply has ended; waits for the client's end so that nothing is cut off
        Done
    };
    int fd = -1;
    Phase phase = Phase::Reading;
    QByteArray received;
    bool peer_ended = false; // the client has ended its sending side
    QDeadlineTimer deadline;
    quint64 ticket = 0; // order in which requests became complete
    QByteArray reply;
    qint64 sent = 0;
};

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
            {
                QMutexLocker lock(&answer->mutex);
                answer->value = std::move(value);
            }
            // Woken after unlocking, so that the waiting thread does not wake into a held lock.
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
    const int listener = open_listener(_port);
    if (listener < 0) {
        _state = State::Failed;
        return;
    }
    _bound_port = bound_port(listener);
    const TcpEnd listening{htonl(INADDR_LOOPBACK), _bound_port.load()};
    PeerOwnerLookup owners(listening);
    _state = State::Listening;

    std::vector<Connection> connections;
    std::vector<pollfd> polled;
    while (!isInterruptionRequested()) {
        polled.clear();
        const bool room = int(connections.size()) < max_connections;
        polled.push_back({listener, short(room ? POLLIN : 0), 0});
        for (const Connection& connection : connections) {
            short events = 0;
            if (connection.phase == Connection::Phase::Reading ||
                connection.phase == Connection::Phase::Draining)
                events = POLLIN;
            else if (connection.phase == Connection::Phase::Writing)
                events = POLLOUT;
            // A connection waiting for its turn is not watched: a reset would wake the loop at
            // once.
            polled.push_back({events ? connection.fd : -1, events, 0});
        }
        if (::poll(polled.data(), polled.size(), poll_ms) < 0 && errno != EINTR)
            break;

        for (size_t i = 0; i < connections.size(); ++i) {
            Connection& connection = connections[i];
            const short happened = polled[i + 1].revents;
            const bool expired = connection.deadline.hasExpired();
            switch (connection.phase) {
            case Connection::Phase::Reading:
                if (happened)
                    _receive(connection);
                if (connection.phase == Connection::Phase::Reading && expired)
                    connection.phase = Connection::Phase::Done; // silent or half a request
                break;
            case Connection::Phase::Writing:
                if (happened)
                    _send(connection);
                if (connection.phase == Connection::Phase::Writing && expired)
                    connection.phase = Connection::Phase::Done;
                break;
            case Connection::Phase::Draining:
                if (happened)
                    _receive(connection);
                if (connection.phase == Connection::Phase::Draining && expired)
                    connection.phase = Connection::Phase::Done;
                break;
            default:
                break;
            }
        }
        if (polled[0].revents)
            _accept(listener, listening, connections, owners);

        // Complete requests are carried out one at a time, in the order they became complete;
        // while held, only those answered at once.
        while (!isInterruptionRequested()) {
            const bool serving = _serving;
            Connection* first = nullptr;
            for (Connection& connection : connections) {
                if (connection.phase == Connection::Phase::Complete &&
                    (serving || _answered_while_held(connection)) &&
                    (!first || connection.ticket < first->ticket))
                    first = &connection;
            }
            if (!first)
                break;
            _carry_out(*first);
        }

        const auto done = [](const Connection& connection) {
            return connection.phase == Connection::Phase::Done;
        };
        for (const Connection& connection : connections) {
            if (done(connection))
                ::close(connection.fd);
        }
        connections.erase(std::remove_if(connections.begin(), connections.end(), done),
                          connections.end());
    }
    for (const Connection& connection : connections)
        ::close(connection.fd);
    ::close(listener);
}

void ResultServer::_accept(int listener, const TcpEnd& listening,
                           std::vector<Connection>& connections, PeerOwnerLookup& owners)
{
    // One connection per round of the loop: the next round's poll sees any others waiting, and
    // a client alone is not followed by an accept that finds nothing.
    if (int(connections.size()) >= max_connections)
        return;
    sockaddr_in peer{};
    socklen_t peer_size = sizeof peer;
    const int fd = ::accept4(listener, reinterpret_cast<sockaddr*>(&peer), &peer_size,
                             SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0)
        return;
    if (peer_size != sizeof peer || !peer_is_this_user(peer, listening, owners)) {
        ::close(fd);
        return;
    }
    Connection connection;
    connection.fd = fd;
    connection.deadline = QDeadlineTimer(_timeout_ms.load());
    // A client usually sends its request right after connecting: it is read at once, without
    // waiting for the next round of the loop.
    _receive(connection);
    connections.push_back(std::move(connection));
}

void ResultServer::_receive(Connection& connection)
{
    char buffer[4096];
    while (connection.phase == Connection::Phase::Reading ||
           connection.phase == Connection::Phase::Draining) {
        const bool reading = connection.phase == Connection::Phase::Reading;
        // The verb comes in a receive of its own, its argument in one receive after it.
        const int wanted = reading ? service_receive_size(connection.received) : int(sizeof buffer);
        const ssize_t got = ::recv(connection.fd, buffer, size_t(wanted), 0);
        if (got < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
                return;
            connection.phase = Connection::Phase::Done;
            return;
        }
        if (got == 0)
            connection.peer_ended = true;
        if (!reading) {
            if (got == 0)
                connection.phase = Connection::Phase::Done;
            continue;
        }
        connection.received.append(buffer, int(got));
        switch (service_request_progress(connection.received, connection.peer_ended)) {
        case RequestProgress::Incomplete:
            if (got == 0)
                return;
            break;
        case RequestProgress::Complete:
            connection.phase = Connection::Phase::Complete;
            connection.ticket = _next_ticket++;
            break;
        case RequestProgress::Refused:
            connection.phase = Connection::Phase::Done;
            break;
        }
    }
}

void ResultServer::_send(Connection& connection)
{
    while (connection.sent < connection.reply.size()) {
        const ssize_t sent =
            ::send(connection.fd, connection.reply.constData() + connection.sent,
                   size_t(connection.reply.size() - connection.sent), MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
                return;
            connection.phase = Connection::Phase::Done; // the client is gone
            return;
        }
        connection.sent += sent;
    }
    // The reply ends at the end of the stream. The connection stays open until the client ends
    // its side too, so that closing with unread bytes cannot reset it before the reply is read.
    // A client that half-closed has usually ended its side already: then closing ends the
    // stream cleanly by itself.
    connection.phase = Connection::Phase::Draining;
    _receive(connection);
    if (connection.phase == Connection::Phase::Draining)
        ::shutdown(connection.fd, SHUT_WR);
}

void ResultServer::publish_state()
{
    const QString data = _access.data_text();
    const bool pending = _access.choices_pending();
    QMutexLocker lock(&_published_lock);
    _published_data = data;
    _published_pending = pending;
}

bool ResultServer::_answered_while_held(const Connection& connection)
{
    const std::optional<ServiceVerb> verb =
        parse_service_verb(connection.received.left(service_verb_bytes));
    return verb && (*verb == ServiceVerb::Stat || *verb == ServiceVerb::Data ||
                    *verb == ServiceVerb::Exit);
}

void ResultServer::_carry_out(Connection& connection)
{
    const bool held = !_serving;
    connection.deadline = QDeadlineTimer(_timeout_ms.load());
    connection.phase = Connection::Phase::Writing;
    const QByteArray& bytes = connection.received;
    const std::optional<ServiceVerb> verb = parse_service_verb(bytes.left(service_verb_bytes));
    const std::optional<ServiceRequest> request =
        verb ? parse_service_request(*verb, bytes.mid(service_verb_bytes)) : std::nullopt;
    if (request) {
        switch (request->verb) {
        case ServiceVerb::Cidx:
            emit ps_cidx(ServiceColor{request->index, request->hsv});
            break;
        case ServiceVerb::Star:
            if (_on_gui<bool>([this, text = request->text] {
                    return _access.add_choice(text);
                }).value_or(false))
                emit ps_star(true);
            break;
        case ServiceVerb::Stat:
            if (held) {
                QMutexLocker lock(&_published_lock);
                connection.reply = service_stat_reply(_published_pending);
            } else if (const std::optional<bool> pending = _on_gui<bool>(_access.choices_pending)) {
                connection.reply = service_stat_reply(*pending);
            }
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
            if (held) {
                QMutexLocker lock(&_published_lock);
                connection.reply = service_framed_reply(_published_data);
            } else if (const std::optional<QString> text = _on_gui<QString>(_access.data_text)) {
                connection.reply = service_framed_reply(*text);
            }
            break;
        case ServiceVerb::Exit:
            emit ps_exit(request->save);
            break;
        }
    }
    _send(connection);
}
