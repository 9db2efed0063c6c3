/*
 * Finds out who holds a local port by joining two views of /proc: the socket tables give the
 * inodes bound to the port, and the fd links of each process show who has those inodes open.
 * checkPort() asks this first and tries a real bind only if the tables show no such socket.
 * Nothing is cached, so each call reads the current state.
 */
#include "netcheck/portholder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTcpServer>
#include <QUdpSocket>

#include <unistd.h>

namespace ryvo {

namespace {

// TCP state LISTEN as /proc/net/tcp writes it.
constexpr auto kListen = "0A";

// The inodes of the sockets bound to `port` in one /proc/net table.
QSet<QByteArray> socketInodes(const QString &table, quint16 port, bool listeningOnly)
{
    QSet<QByteArray> inodes;
    QFile file(table);
    if (!file.open(QIODevice::ReadOnly))
        return inodes;
    file.readLine(); // the header
    while (!file.atEnd()) {
        const QList<QByteArray> fields = file.readLine().simplified().split(' ');
        // Shorter lines are skipped so that the fixed indexes below stay in range: 1 is the local
        // address, 3 the state and 9 the inode.
        if (fields.size() < 10)
            continue;
        const QByteArray &local = fields.at(1);
        const qsizetype colon = local.lastIndexOf(':');
        bool ok = false;
        // The port is the hexadecimal part after the last colon: "0100007F:07E7" gives 0x07E7,
        // which is 2023.
        const uint localPort = local.mid(colon + 1).toUInt(&ok, 16);
        if (!ok || localPort != port)
            continue;
        // Accepted connections have the same local port as their listener, so without this test a
        // connection's owner could be named as the holder.
        if (listeningOnly && fields.at(3) != kListen)
            continue;
        // Inode 0 belongs to no open socket file, so no fd link could match it.
        if (fields.at(9) != "0")
            inodes.insert(fields.at(9));
    }
    return inodes;
}

// What a /proc fd link says ("socket:[123]"), which is not a path and must not be resolved as one.
QString linkText(const QString &path)
{
    char target[64];
    // readlink() writes no terminating zero, so the length has to be passed on. A socket link fits
    // easily in the buffer; a longer path is cut, which does no harm as it could not match anyway.
    const ssize_t length = ::readlink(QFile::encodeName(path).constData(), target, sizeof target);
    return length > 0 ? QString::fromLatin1(target, length) : QString();
}

} // namespace

std::optional<PortHolder> findPortHolder(PortProtocol protocol, quint16 port)
{
    const bool tcp = protocol == PortProtocol::Tcp;
    const QString base = QStringLiteral("/proc/net/") + (tcp ? QStringLiteral("tcp") : QStringLiteral("udp"));
    QSet<QByteArray> inodes = socketInodes(base, port, tcp);
    // A socket bound to the IPv6 wildcard is listed only in the "6" table, even when it also takes
    // IPv4.
    inodes.unite(socketInodes(base + QLatin1Char('6'), port, tcp));
    if (inodes.isEmpty())
        return std::nullopt;
    QSet<QString> links;
    for (const QByteArray &inode : std::as_const(inodes))
        links.insert(QStringLiteral("socket:[") + QString::fromLatin1(inode) + QLatin1Char(']'));

    std::optional<PortHolder> found;
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &pid : pids) {
        bool numeric = false;
        const qint64 number = pid.toLongLong(&numeric);
        if (!numeric)
            continue;
        const QString fdFolder = QStringLiteral("/proc/") + pid + QStringLiteral("/fd");
        // The System filter is needed to have the socket links listed, since their targets do not
        // exist as paths.
        const QStringList fds = QDir(fdFolder).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
        for (const QString &fd : fds) {
            if (!links.contains(linkText(fdFolder + QLatin1Char('/') + fd)))
                continue;
            QFile comm(QStringLiteral("/proc/") + pid + QStringLiteral("/comm"));
            PortHolder holder{number, comm.open(QIODevice::ReadOnly) ? QString::fromUtf8(comm.readAll()).trimmed() : QString()};
            // A socket shared by a parent and a child: name this program if it is one of them.
            if (!found || number == QCoreApplication::applicationPid())
                found = holder;
            break;
        }
    }
    // The port is bound but no readable process has the socket. The default holder with pid -1
    // tells this apart from nullopt, which means nobody holds the port.
    if (!found)
        return PortHolder{};
    return found;
}

PortUse checkPort(PortProtocol protocol, quint16 port)
{
    PortUse use;
    use.protocol = protocol;
    use.port = port;
    use.holder = findPortHolder(protocol, port);
    if (use.holder) {
        use.heldByThisProgram = use.holder->pid == QCoreApplication::applicationPid();
        // `bindable` stays false here, as no bind is tried on a port that is held.
        return use;
    }
    if (protocol == PortProtocol::Tcp) {
        QTcpServer server;
        // The socket is local to this block, so a successful bind is given up again as soon as the
        // block ends.
        use.bindable = server.listen(QHostAddress::AnyIPv4, port);
        if (!use.bindable)
            use.error = server.errorString();
    } else {
        QUdpSocket socket;
        use.bindable = socket.bind(QHostAddress::AnyIPv4, port, QUdpSocket::DontShareAddress);
        if (!use.bindable)
            use.error = socket.errorString();
    }
    return use;
}

} // namespace ryvo
