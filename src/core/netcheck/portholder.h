#pragma once

#include <QString>

#include <optional>

namespace ryvo {

enum class PortProtocol { Udp, Tcp };

// A process that holds a local port: found by the socket's inode in /proc/net/{tcp,udp}{,6} and
// the process whose /proc/<pid>/fd links to it. Processes of other users cannot be seen
// without root; their ports show as held by someone unknown.
struct PortHolder
{
    qint64 pid = -1;
    QString program; // /proc/<pid>/comm
};

// Who listens on (TCP) or is bound to (UDP) `port` on any local address, if anyone visible does.
std::optional<PortHolder> findPortHolder(PortProtocol protocol, quint16 port);

// Whether this program could bind `port` now, and if not who holds it.
struct PortUse
{
    PortProtocol protocol = PortProtocol::Tcp;
    quint16 port = 0;
    bool bindable = false;
    std::optional<PortHolder> holder;
    bool heldByThisProgram = false;
    QString error; // why the bind failed, when it did and no holder was seen
};

PortUse checkPort(PortProtocol protocol, quint16 port);

} // namespace ryvo
