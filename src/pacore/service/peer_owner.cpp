/*
 * Finds the user id that owns the client end of a loopback IPv4 TCP connection. PeerOwnerLookup
 * opens a netlink socket-diagnostics socket and tests it by looking up the service's own listener,
 * which must come back owned by this program's effective uid; otherwise the socket is closed and
 * every lookup reads /proc/net/tcp through tcp_socket_owner. owner() goes through _ask, which
 * builds a request with sock_diag_request, sends it, reads datagrams until one carries the current
 * sequence number, and hands that datagram to sock_diag_answer. Only an Unreadable answer falls
 * back to the table. The sequence counter and the reply buffer are shared by all calls, so calls
 * must not overlap.
 */
#include "pacore/service/peer_owner.h"

#include <cerrno>
#include <cstring>

#include <QFile>
#include <QList>

#include <arpa/inet.h>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

// Builds an end in the form /proc/net/tcp prints: the stored address as 8 upper-case hex digits, a
// colon, then the port as 4. For example, stored address 0x0100007F with port 8080 gives
// "0100007F:1F90".
QByteArray end_text(const TcpEnd& end)
{
    return QByteArray::number(end.stored_address, 16).rightJustified(8, '0').toUpper() + ':' +
           QByteArray::number(end.port, 16).rightJustified(4, '0').toUpper();
}

// A netlink header followed by the inet_diag request, sent as one datagram whose length is the
// whole struct.
struct DiagRequest
{
    nlmsghdr header;
    inet_diag_req_v2 body;
};

constexpr int reply_capacity = 8192; // one inet_diag_msg and its attributes, several times over

// Reads the whole table again on each call; if the file cannot be opened the result is no value,
// the same as for a socket that is gone.
std::optional<uint> owner_from_table(const TcpEnd& local, const TcpEnd& remote)
{
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly))
        return std::nullopt;
    return tcp_socket_owner(table.readAll(), local, remote);
}

} // namespace

// Compares the address fields without regard to case. The first line whose local and remote ends
// match, whose inode is not "0" and whose uid field reads as a number gives the answer. The header
// line and short pieces, such as the empty piece after the final newline, fail these tests.
std::optional<uint> tcp_socket_owner(const QByteArray& table, const TcpEnd& local,
                                     const TcpEnd& remote)
{
    const QByteArray local_text = end_text(local);
    const QByteArray remote_text = end_text(remote);
    // "sl local_address rem_address st tx_queue:rx_queue tr:tm->when retrnsmt uid ..."
    for (const QByteArray& line : table.split('\n')) {
        // simplified() removes the leading padding and collapses runs of spaces, so the fields
        // keep fixed indexes.
        const QList<QByteArray> fields = line.simplified().split(' ');
        // A socket its program has closed lives on as a remnant without an owner (inode 0).
        if (fields.size() < 10 || fields[1].toUpper() != local_text ||
            fields[2].toUpper() != remote_text || fields[9] == "0")
            continue;
        bool ok = false;
        // A matching line whose uid field is not a number is passed over, and the search goes on
        // to later lines.
        const uint uid = fields[7].toUInt(&ok);
        if (ok)
            return uid;
    }
    return std::nullopt;
}

QByteArray sock_diag_request(const TcpEnd& local, const TcpEnd& remote, quint32 sequence)
{
    // Zeroing the request also sets the unused address words idiag_src[1..3] and idiag_dst[1..3],
    // which an IPv4 lookup must leave at zero.
    DiagRequest request;
    std::memset(&request, 0, sizeof request);
    request.header.nlmsg_len = sizeof request;
    request.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    request.header.nlmsg_flags = NLM_F_REQUEST; // one socket, not a dump of the table
    request.header.nlmsg_seq = sequence;
    request.body.sdiag_family = AF_INET;
    request.body.sdiag_protocol = IPPROTO_TCP;
    // Asks for the socket in any TCP state, so listeners and closing sockets are found too;
    // sock_diag_answer decides which of them to accept.
    request.body.idiag_states = ~0u;
    // Ports are converted to network order here; the addresses are already stored in that order.
    request.body.id.idiag_sport = htons(local.port);
    request.body.id.idiag_dport = htons(remote.port);
    request.body.id.idiag_src[0] = local.stored_address;
    request.body.id.idiag_dst[0] = remote.stored_address;
    // With no cookie, the kernel finds the socket by its addresses and ports alone.
    request.body.id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
    request.body.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
    return QByteArray(reinterpret_cast<const char*>(&request), int(sizeof request));
}

SockDiagAnswer sock_diag_answer(const QByteArray& reply, const TcpEnd& local, const TcpEnd& remote,
                                quint32 sequence, bool listener)
{
    using Kind = SockDiagAnswer::Kind;
    // Messages are copied out before reading: the bytes of a QByteArray need not be aligned.
    int offset = 0;
    // A header that claims to be shorter than itself, or longer than the bytes left, makes the
    // whole reply Unreadable (the default of {}).
    while (reply.size() - offset >= int(sizeof(nlmsghdr))) {
        nlmsghdr header;
        std::memcpy(&header, reply.constData() + offset, sizeof header);
        if (header.nlmsg_len < sizeof header || int(header.nlmsg_len) > reply.size() - offset)
            return {};
        const char* payload = reply.constData() + offset + NLMSG_HDRLEN;
        const int payload_size = int(header.nlmsg_len) - int(NLMSG_HDRLEN);
        // The offset moves on by the aligned length before the sequence check, so skipped messages
        // still advance it; a length of 94 moves it by 96.
        offset += int(NLMSG_ALIGN(header.nlmsg_len));
        if (header.nlmsg_seq != sequence)
            continue; // the late answer to an earlier question
        if (header.nlmsg_type == NLMSG_ERROR) {
            nlmsgerr error;
            if (payload_size < int(sizeof error))
                return {};
            std::memcpy(&error, payload, sizeof error);
            // The kernel reports ENOENT when no socket matches, and that means Gone; any other
            // error is Unreadable, which makes owner() read the table.
            if (error.error == -ENOENT)
                return {Kind::Gone, 0};
            return {};
        }
        if (header.nlmsg_type != SOCK_DIAG_BY_FAMILY)
            return {};
        inet_diag_msg message;
        if (payload_size < int(sizeof message))
            return {};
        std::memcpy(&message, payload, sizeof message);
        const bool same = message.idiag_family == AF_INET &&
                          message.id.idiag_src[0] == local.stored_address &&
                          message.id.idiag_sport == htons(local.port) &&
                          message.id.idiag_dst[0] == remote.stored_address &&
                          message.id.idiag_dport == htons(remote.port);
        // For a client lookup, a listener on the same ports is not the socket asked for; for the
        // probe, only a listener counts. Inode 0 marks a remnant of a closed socket.
        if (!same || (message.idiag_state == TCP_LISTEN) != listener || message.idiag_inode == 0)
            return {Kind::Gone, 0};
        return {Kind::Owner, message.idiag_uid};
    }
    return {};
}

PeerOwnerLookup::PeerOwnerLookup(const TcpEnd& listening) : _buffer(reply_capacity, Qt::Uninitialized)
{
    _fd = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (_fd < 0)
        return;
    // The kernel answers at once; the limit only keeps a lost answer from stopping the service.
    const timeval limit{1, 0};
    ::setsockopt(_fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    // The probe asks for the listening end with an all-zero remote end. An answer other than Owner
    // with this program's uid sets _fd to -1, so method() reports SocketTable.
    const SockDiagAnswer probe = _ask(listening, TcpEnd{}, true);
    if (probe.kind != SockDiagAnswer::Kind::Owner || probe.uid != ::geteuid()) {
        ::close(_fd);
        _fd = -1;
    }
}

PeerOwnerLookup::~PeerOwnerLookup()
{
    if (_fd >= 0)
        ::close(_fd);
}

std::optional<uint> PeerOwnerLookup::owner(const TcpEnd& local, const TcpEnd& remote)
{
    if (_fd >= 0) {
        const SockDiagAnswer answer = _ask(local, remote, false);
        if (answer.kind == SockDiagAnswer::Kind::Owner)
            return answer.uid;
        // Gone is final, and the table is not read, because the kernel has said the socket does
        // not exist.
        if (answer.kind == SockDiagAnswer::Kind::Gone)
            return std::nullopt;
    }
    return owner_from_table(local, remote);
}

SockDiagAnswer PeerOwnerLookup::_ask(const TcpEnd& local, const TcpEnd& remote, bool listener)
{
    // Pre-incremented, so the first request carries 1; the counter wraps as an unsigned number.
    const quint32 sequence = ++_sequence;
    const QByteArray request = sock_diag_request(local, remote, sequence);
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    ssize_t sent;
    do {
        sent = ::sendto(_fd, request.constData(), size_t(request.size()), 0,
                        reinterpret_cast<const sockaddr*>(&kernel), sizeof kernel);
    } while (sent < 0 && errno == EINTR);
    // A failed or short send is Unreadable.
    if (sent != request.size())
        return {};
    // Answers to earlier questions that timed out may come first; they are skipped by sequence.
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t got = ::recv(_fd, _buffer.data(), size_t(_buffer.size()), 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return {};
        }
        // Wraps _buffer without copying; the wrapper is used only before the next recv overwrites
        // the buffer.
        const QByteArray reply = QByteArray::fromRawData(_buffer.constData(), int(got));
        bool answered = false;
        for (int offset = 0; reply.size() - offset >= int(sizeof(nlmsghdr));) {
            nlmsghdr header;
            std::memcpy(&header, reply.constData() + offset, sizeof header);
            // A malformed header stops the scan of this datagram only; the loop then reads the
            // next one.
            if (header.nlmsg_len < sizeof header)
                break;
            answered |= header.nlmsg_seq == sequence;
            offset += int(NLMSG_ALIGN(header.nlmsg_len));
        }
        if (answered)
            return sock_diag_answer(reply, local, remote, sequence, listener);
    }
    return {};
}
