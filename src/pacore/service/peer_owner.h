#pragma once

#include <optional>

#include <QByteArray>
#include <QtGlobal>

// Who owns the other end of a loopback TCP connection. On Linux the kernel lists every TCP socket
// with its owner's user id in /proc/net/tcp; the client's socket is the one whose local end is the
// connection's remote end and whose remote end is its local end.

// One end of an IPv4 connection: the address as the system stores it (network byte order, read
// as a native 32-bit number, which is how the table prints it) and the port in host order.
struct TcpEnd
{
    quint32 stored_address = 0;
    quint16 port = 0;
};

// The user id owning the socket `local` → `remote` in a table of /proc/net/tcp's form. No value
// when it is not listed, or only as the remnant of a socket its program has already closed
// (listed with inode 0 and no real owner): then nobody can tell who sent what it had written.
std::optional<uint> tcp_socket_owner(const QByteArray& table, const TcpEnd& local,
                                     const TcpEnd& remote);
