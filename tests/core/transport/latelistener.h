#pragma once

#include <QProcess>
#include <QHostAddress>
#include <QList>
#include <QTcpSocket>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ryvo::test {

// A peer that answers a connection attempt late, and only when told to. It listens with an
// accept queue of one and fills that queue with a connection of its own, so the kernel drops
// every further SYN and the client's attempt stays pending, retransmitting. answer() makes room:
// the pending attempt then completes at its next retransmission (within about 3 s on Linux).
class LateListener
{
public:
    LateListener(const QHostAddress &address, quint16 port)
        : m_address(address)
        , m_port(port)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int on = 1;
        ::setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_port = htons(port);
        local.sin_addr.s_addr = htonl(address.toIPv4Address());
        if (::bind(m_fd, reinterpret_cast<const sockaddr *>(&local), sizeof local) != 0 || ::listen(m_fd, 0) != 0)
            return;
        m_filler.connectToHost(address, port);
        m_ready = m_filler.waitForConnected(5000);
    }

    ~LateListener()
    {
        for (const int fd : m_accepted)
            ::close(fd);
        if (m_fd >= 0)
            ::close(m_fd);
    }

    LateListener(const LateListener &) = delete;
    LateListener &operator=(const LateListener &) = delete;

    bool isReady() const { return m_ready; }

    // Takes the filler out of the queue, so the next attempt to arrive is let in.
    void answer()
    {
        const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0)
            m_accepted.append(fd);
    }

    // How many sockets of this host are still trying to connect here (state SYN_SENT), or -1 when
    // they cannot be counted. Asked of the kernel through ss(8), which filters in the kernel and
    // gets one consistent answer: /proc/net/tcp, read page by page while the other tests of a
    // parallel run open and close sockets, showed an entry twice or not at all now and then.
    int pendingAttempts() const
    {
        QProcess ss;
        ss.start(QStringLiteral("ss"), {QStringLiteral("-H"), QStringLiteral("-t"), QStringLiteral("-n"),
                                        QStringLiteral("state"), QStringLiteral("syn-sent"), QStringLiteral("dst"),
                                        m_address.toString() + QLatin1Char(':') + QString::number(m_port)});
        if (!ss.waitForFinished(5000) || ss.exitStatus() != QProcess::NormalExit || ss.exitCode() != 0)
            return -1;
        return int(ss.readAllStandardOutput().count('\n'));
    }

private:
    QHostAddress m_address;
    quint16 m_port;
    int m_fd = -1;
    bool m_ready = false;
    QTcpSocket m_filler;
    QList<int> m_accepted;
};

} // namespace ryvo::test
