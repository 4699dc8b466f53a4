/*
 * Checks how the owner of a TCP peer is found, first on hand-built netlink sock_diag replies and
 * then on the live kernel. netlink_message frames a payload behind an nlmsghdr and pads it to
 * netlink alignment. socket_message and error_message use it to build the two kinds of reply the
 * kernel gives, so sock_diag_answer can be fed exact byte streams, including several messages in a
 * row. The live test opens a loopback listener, connects and accepts. It then asks PeerOwnerLookup
 * for the owner of the accepted connection's peer end. When running as root it forks a child that
 * switches user; two pipes make the child connect before the parent looks and keep it alive until
 * the lookup is done.
 */
#include "pacore/service/peer_owner.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <arpa/inet.h>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/loopback_sockets.h"

namespace {

// nlmsg_len is NLMSG_LENGTH(size), the header plus the payload, and the tail is padded with zeros
// up to NLMSG_ALIGN of that length, so messages can be concatenated as the kernel does. For
// example, a 5-byte payload gives a length of 21 and 3 padding bytes. The flags and port id stay
// zero.
QByteArray netlink_message(quint16 type, quint32 sequence, const void* payload, int size)
{
    nlmsghdr header{};
    header.nlmsg_len = NLMSG_LENGTH(size);
    header.nlmsg_type = type;
    header.nlmsg_seq = sequence;
    QByteArray bytes(reinterpret_cast<const char*>(&header), int(sizeof header));
    bytes.append(static_cast<const char*>(payload), size);
    bytes.append(QByteArray(int(NLMSG_ALIGN(header.nlmsg_len)) - bytes.size(), '\0'));
    return bytes;
}

// Fills one inet_diag_msg as the kernel reports an IPv4 socket. Only the first word of each
// address array is used for AF_INET, the ports are put in network order, and stored_address is
// copied as it is. The cookie stays zero.
QByteArray socket_message(quint32 sequence, const TcpEnd& local, const TcpEnd& remote, int state,
                          uint uid, uint inode)
{
    inet_diag_msg message{};
    message.idiag_family = AF_INET;
    message.idiag_state = quint8(state);
    message.id.idiag_src[0] = local.stored_address;
    message.id.idiag_sport = htons(local.port);
    message.id.idiag_dst[0] = remote.stored_address;
    message.id.idiag_dport = htons(remote.port);
    message.idiag_uid = uid;
    message.idiag_inode = inode;
    return netlink_message(SOCK_DIAG_BY_FAMILY, sequence, &message, int(sizeof message));
}

// The kernel reports failures as a negative errno in nlmsgerr, so ENOENT becomes -2 here. The
// embedded copy of the request header is left zeroed.
QByteArray error_message(quint32 sequence, int error)
{
    nlmsgerr body{};
    body.error = -error;
    return netlink_message(NLMSG_ERROR, sequence, &body, int(sizeof body));
}

// The request asks for one socket by its four numbers (no dump of the table), and the answer is
// trusted only when it names that very socket with an owner.
TEST(PeerOwner, ExactLookupOverNetlink)
{
    // inet_addr yields the address in network order, the same form as stored_address, which the
    // request carries unchanged into idiag_src and idiag_dst.
    const quint32 loopback = inet_addr("127.0.0.1");
    const TcpEnd client{loopback, 40001};
    const TcpEnd service{loopback, 8080};

    // The request must be exactly one header plus one inet_diag_req_v2 with no attributes, and it
    // carries the caller's sequence number 7 so that the reply can be matched to it.
    const QByteArray request = sock_diag_request(client, service, 7);
    ASSERT_EQ(request.size(), int(sizeof(nlmsghdr) + sizeof(inet_diag_req_v2)));
    nlmsghdr header;
    inet_diag_req_v2 body;
    std::memcpy(&header, request.constData(), sizeof header);
    std::memcpy(&body, request.constData() + sizeof header, sizeof body);
    EXPECT_EQ(header.nlmsg_type, SOCK_DIAG_BY_FAMILY);
    // NLM_F_REQUEST alone, with no NLM_F_DUMP bit, so the kernel looks up the single socket named
    // in the request instead of listing all of them.
    EXPECT_EQ(header.nlmsg_flags, NLM_F_REQUEST);
    EXPECT_EQ(header.nlmsg_seq, 7u);
    EXPECT_EQ(body.sdiag_family, AF_INET);
    EXPECT_EQ(body.sdiag_protocol, IPPROTO_TCP);
    EXPECT_EQ(body.id.idiag_src[0], loopback);
    EXPECT_EQ(body.id.idiag_sport, htons(40001));
    EXPECT_EQ(body.id.idiag_dst[0], loopback);
    EXPECT_EQ(body.id.idiag_dport, htons(8080));
    // Both cookie halves are INET_DIAG_NOCOOKIE, so the kernel matches the socket by its addresses
    // and ports alone.
    EXPECT_EQ(body.id.idiag_cookie[0], INET_DIAG_NOCOOKIE);
    EXPECT_EQ(body.id.idiag_cookie[1], INET_DIAG_NOCOOKIE);

    using Kind = SockDiagAnswer::Kind;
    // listener is passed to sock_diag_answer as the kind of socket wanted. uid is only compared
    // when the expected kind is Owner.
    struct Case
    {
        const char* what;
        QByteArray reply;
        Kind kind;
        uint uid = 0;
        bool listener = false;
    };
    // This reply is reused below, once shortened by 8 bytes and once as the wrong kind of socket
    // for a listener query.
    const QByteArray owned = socket_message(7, client, service, TCP_ESTABLISHED, 1001, 4242);
    // FIN_WAIT1 still counts as owned, while FIN_WAIT2 with uid 0 and inode 0 has no owner. A
    // socket whose addresses or ports differ from the query is Gone, even with a uid. A reply with
    // sequence 6 alone is Unreadable, but a sequence-6 message followed by the sequence-7 answer
    // yields uid 1002 from the later message. Any errno other than ENOENT, a truncated message or
    // no bytes at all give Unreadable.
    const Case cases[] = {
        {"the socket with its owner", owned, Kind::Owner, 1001},
        {"half-closed by its client",
         socket_message(7, client, service, TCP_FIN_WAIT1, 1001, 4242), Kind::Owner, 1001},
        {"no such socket", error_message(7, ENOENT), Kind::Gone},
        {"closed, waiting out its last packets",
         socket_message(7, client, service, TCP_FIN_WAIT2, 0, 0), Kind::Gone},
        {"a listener on the client's port",
         socket_message(7, client, TcpEnd{}, TCP_LISTEN, 1001, 9), Kind::Gone},
        {"another connection",
         socket_message(7, TcpEnd{loopback, 40002}, service, TCP_ESTABLISHED, 1001, 9),
         Kind::Gone},
        {"the listener, when asked for", socket_message(7, client, service, TCP_LISTEN, 1001, 9),
         Kind::Owner, 1001, true},
        {"a connection, when a listener is asked for", owned, Kind::Gone, 0, true},
        {"an error other than absence", error_message(7, EOPNOTSUPP), Kind::Unreadable},
        {"only the answer to an earlier question",
         socket_message(6, client, service, TCP_ESTABLISHED, 1001, 4242), Kind::Unreadable},
        {"an earlier answer, then this one",
         error_message(6, ENOENT) + socket_message(7, client, service, TCP_ESTABLISHED, 1002, 1),
         Kind::Owner, 1002},
        {"cut short", owned.left(owned.size() - 8), Kind::Unreadable},
        {"nothing", QByteArray(), Kind::Unreadable},
    };
    for (const Case& c : cases) {
        const SockDiagAnswer answer = sock_diag_answer(c.reply, client, service, 7, c.listener);
        // The enum is compared as int so that gtest can print both values when they differ.
        EXPECT_EQ(int(answer.kind), int(c.kind)) << c.what;
        if (c.kind == Kind::Owner) {
            EXPECT_EQ(answer.uid, c.uid) << c.what;
        }
    }
}

// Reads the peer or the local address of fd. The port is turned into host order, while the address
// stays in network order as TcpEnd stores it.
TcpEnd end_of(int fd, bool peer)
{
    sockaddr_in address{};
    socklen_t size = sizeof address;
    if (peer)
        ::getpeername(fd, reinterpret_cast<sockaddr*>(&address), &size);
    else
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    return TcpEnd{address.sin_addr.s_addr, ntohs(address.sin_port)};
}

// The port is left at zero so that the kernel picks a free one; end_of(listener, false) reads back
// which one it chose.
int loopback_listener()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(fd, 5);
    return fd;
}

// Returns the connected descriptor, or -1 when connect fails.
int connect_to(const TcpEnd& end)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = end.stored_address;
    address.sin_port = htons(end.port);
    return ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 ? fd : -1;
}

// The real kernel, with thousands of other sockets open: the client's socket is found with its
// owner, a socket that is not there or already closed has none, and a client of another user is
// told apart (when the test may switch users).
TEST(PeerOwner, OwnerAmongThousandsOfSockets)
{
    // The lookup has to pick one socket out of a large table. The assertion allows for a file
    // limit that caps the count below 3000, but not below 2000.
    const UnrelatedSockets unrelated(3000);
    ASSERT_GE(unrelated.count(), 2000) << "too few files may be opened here";
    const int listener = loopback_listener();
    const TcpEnd service = end_of(listener, false);
    PeerOwnerLookup owners(service);
    // Netlink is only required where a NETLINK_SOCK_DIAG socket can be opened; elsewhere the
    // chosen method is not checked.
    const int probe = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (probe >= 0) {
        ::close(probe);
        EXPECT_EQ(owners.method(), PeerOwnerLookup::Method::Netlink);
    }

    const int client = connect_to(service);
    ASSERT_GE(client, 0);
    // The client's end is taken from the accepted socket's peer name, the same view of the
    // connection that the service itself has.
    const int accepted = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    const TcpEnd client_end = end_of(accepted, true);
    // The client socket was made by this process, so its owner is the effective uid.
    EXPECT_EQ(owners.owner(client_end, service), ::geteuid());
    // Flipping the lowest bit of the port gives a neighbouring port with no connection to the
    // service (40001 would become 40000), so the lookup must yield no owner.
    EXPECT_FALSE(
        owners.owner(TcpEnd{client_end.stored_address, quint16(client_end.port ^ 1)}, service));
    ::shutdown(client, SHUT_WR); // half-closed: still its owner's
    EXPECT_EQ(owners.owner(client_end, service), ::geteuid());
    ::close(client); // closed by its program: nobody owns what is left of it
    // With its write side already shut and the server side still open, the closed client socket
    // lingers without an owner, like the FIN_WAIT2 reply above.
    EXPECT_FALSE(owners.owner(client_end, service));
    ::close(accepted);

    // Only root may switch to uid 65534.
    if (::geteuid() == 0) {
        // ready carries one byte from the child, 'y' if it connected and 'n' if not. release
        // carries one byte back, telling the child it may exit, so its socket lives until the
        // lookup is done.
        int ready[2];
        int release[2];
        ASSERT_EQ(::pipe(ready), 0);
        ASSERT_EQ(::pipe(release), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            // The child connects only after setuid succeeds, so its socket is owned by 65534.
            const int fd = ::setuid(65534) == 0 ? connect_to(service) : -1;
            char byte = fd >= 0 ? 'y' : 'n';
            if (::write(ready[1], &byte, 1) != 1 || ::read(release[0], &byte, 1) < 0)
                ::_exit(1);
            ::_exit(0);
        }
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ASSERT_EQ(byte, 'y');
        // This accepted socket belongs to the child's connection, so its peer end must resolve to
        // 65534.
        const int other = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        EXPECT_EQ(owners.owner(end_of(other, true), service), 65534u);
        ::close(other);
        // Releasing the child before waitpid lets it exit, and waitpid then reaps it.
        ASSERT_EQ(::write(release[1], &byte, 1), 1);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Closes every end of both pipes in the parent, including the ends only the child used.
        for (const int fd : {ready[0], ready[1], release[0], release[1]})
            ::close(fd);
    }
    ::close(listener);
}

} // namespace
