#pragma once

#include <QList>
#include <QtGlobal>

#include <cerrno>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ryvo::test {

// Lowers the soft descriptor limit for the life of the object.
class DescriptorLimit
{
public:
    explicit DescriptorLimit(rlim_t soft)
    {
        m_ok = getrlimit(RLIMIT_NOFILE, &m_saved) == 0;
        rlimit lowered = m_saved;
        lowered.rlim_cur = soft;
        m_ok = m_ok && setrlimit(RLIMIT_NOFILE, &lowered) == 0;
    }
    ~DescriptorLimit() { setrlimit(RLIMIT_NOFILE, &m_saved); }
    DescriptorLimit(const DescriptorLimit &) = delete;
    DescriptorLimit &operator=(const DescriptorLimit &) = delete;
    bool ok() const { return m_ok; }

private:
    rlimit m_saved{};
    bool m_ok = false;
};

// Connections opened with plain non-blocking sockets and left idle: they need no event loop and
// complete in the kernel's backlog whether or not the server accepts them. To a loopback port
// unless an IPv4 address is given; they belong to the network namespace of the thread that opens
// them.
class RawConnections
{
public:
    RawConnections() = default;
    RawConnections(const RawConnections &) = delete;
    RawConnections &operator=(const RawConnections &) = delete;
    ~RawConnections() { closeAll(); }

    bool open(quint16 port, int count, quint32 ipv4 = INADDR_LOOPBACK)
    {
        for (int i = 0; i < count; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            if (fd < 0)
                return false;
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(port);
            address.sin_addr.s_addr = htonl(ipv4);
            ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address);
            m_fds.append(fd);
        }
        return true;
    }
    // How many of the connections the server has closed (or reset) so far.
    int closedByServer() const
    {
        int closed = 0;
        for (const int fd : m_fds) {
            char byte = 0;
            const ssize_t n = ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != ENOTCONN
                           && errno != EINPROGRESS))
                ++closed;
        }
        return closed;
    }
    void closeAll()
    {
        for (const int fd : std::as_const(m_fds))
            ::close(fd);
        m_fds.clear();
    }

private:
    QList<int> m_fds;
};

} // namespace ryvo::test
