#include "pacore/service/peer_owner.h"

#include <QList>

namespace {

QByteArray end_text(const TcpEnd& end)
{
    return QByteArray::number(end.stored_address, 16).rightJustified(8, '0').toUpper() + ':' +
           QByteArray::number(end.port, 16).rightJustified(4, '0').toUpper();
}


} // namespace

std::optional<uint> tcp_socket_owner(const QByteArray& table, const TcpEnd& local,
                                     const TcpEnd& remote)
{
    const QByteArray local_text = end_text(local);
    const QByteArray remote_text = end_text(remote);
    // "sl local_address rem_address st tx_queue:rx_queue tr:tm->when retrnsmt uid ..."
    for (const QByteArray& line : table.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // A socket its program has closed lives on as a remnant without an owner (inode 0).
        if (fields.size() < 10 || fields[1].toUpper() != local_text ||
            fields[2].toUpper() != remote_text || fields[9] == "0")
            continue;
        bool ok = false;
        const uint uid = fields[7].toUInt(&ok);
        if (ok)
            return uid;
    }
    return std::nullopt;
}
