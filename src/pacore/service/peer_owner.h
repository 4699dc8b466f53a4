#pragma once

#include <optional>

#include <QByteArray>
#include <QtGlobal>

// Who owns the other end of a loopback TCP connection. The kernel is asked for the one socket
// whose local end is the connection's remote end and whose remote end is its local end (the
// client's socket), by an exact socket-diagnostics lookup over netlink; where netlink cannot be
// used, the whole socket table in /proc/net/tcp is read instead.

// One end of an IPv4 connection: the address as the system stores it (network byte order, read
// as a native 32-bit number, which is how the table prints it) and the port in host order.
struct TcpEnd
{
    quint32 stored_address = 0;
    quint16 port = 0;

    friend bool operator==(const TcpEnd& a, const TcpEnd& b)
    {
        return a.stored_address == b.stored_address && a.port == b.port;
    }
};

// The user id owning the socket `local` → `remote` in a table of /proc/net/tcp's form. No value
// when it is not listed, or only as the remnant of a socket its program has already closed
// (listed with inode 0 and no real owner): then nobody can tell who sent what it had written.
std::optional<uint> tcp_socket_owner(const QByteArray& table, const TcpEnd& local,
                                     const TcpEnd& remote);

// What the kernel answered to one socket-diagnostics lookup.
struct SockDiagAnswer
{
    enum class Kind
    {
        Owner,      // the socket is there and owned by `uid`
        Gone,       // no such socket, or only a remnant without an owner
        Unreadable  // no answer that can be trusted: another way must decide
    };
    Kind kind = Kind::Unreadable;
    uint uid = 0;
};

// The netlink message asking for the one IPv4 TCP socket `local` → `remote`.
QByteArray sock_diag_request(const TcpEnd& local, const TcpEnd& remote, quint32 sequence);

// The answer in the bytes of one reply to sock_diag_request(local, remote, sequence). An answer
// naming another socket than the one asked for (a listener, another connection) is Gone, as is a
// socket without an inode (closed by its program, waiting out its last packets); a listener is
// accepted only when `listener` is true.
SockDiagAnswer sock_diag_answer(const QByteArray& reply, const TcpEnd& local, const TcpEnd& remote,
                                quint32 sequence, bool listener = false);

// Looks up owners of loopback sockets for the service, keeping one netlink socket open. Made on
// the service's thread and used there only.
class PeerOwnerLookup
{
public:
    enum class Method
    {
        Netlink,    // an exact lookup per connection
        SocketTable // netlink is unavailable here: /proc/net/tcp is read per connection
    };

    // `listening` is the service's own listening end: it must be found with the program's user
    // as its owner, or netlink is taken as unavailable.
    explicit PeerOwnerLookup(const TcpEnd& listening);
    ~PeerOwnerLookup();
    PeerOwnerLookup(const PeerOwnerLookup&) = delete;
    PeerOwnerLookup& operator=(const PeerOwnerLookup&) = delete;

    Method method() const { return _fd >= 0 ? Method::Netlink : Method::SocketTable; }

    // The owner of the socket `local` → `remote`; no value when it is gone.
    std::optional<uint> owner(const TcpEnd& local, const TcpEnd& remote);

private:
    SockDiagAnswer _ask(const TcpEnd& local, const TcpEnd& remote, bool listener);

    int _fd = -1;
    quint32 _sequence = 0;
    QByteArray _buffer;
};
