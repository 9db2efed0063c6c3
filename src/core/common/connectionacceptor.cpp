#include "common/connectionacceptor.h"

#include "common/console.h"

#include <QSocketNotifier>
#include <QTcpServer>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ryvo {

namespace {

int connectionsAllowedBy(const AcceptLimits &limits)
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        return int(std::clamp<rlim_t>(limit.rlim_cur / rlim_t(std::max(limits.descriptorShare, 1)), 1,
                                      rlim_t(std::max(limits.maxConnections, 1))));
    return limits.maxConnections;
}

} // namespace

AcceptedConnection::~AcceptedConnection()
{
    if (m_acceptor)
        m_acceptor->ended(this);
}

ConnectionAcceptor::ConnectionAcceptor(QString server, AcceptLimits limits, QObject *parent)
    : QObject(parent)
    , m_server(std::move(server))
    , m_limits(limits)
{
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, [this] {
        if (m_notifier && !m_closed) {
            m_notifier->setEnabled(true);
            acceptPending();
        }
    });
}

ConnectionAcceptor::~ConnectionAcceptor()
{
    // Taken first: each one leaves the list from its destructor.
    const QList<AcceptedConnection *> connections = std::exchange(m_connections, {});
    for (AcceptedConnection *connection : connections)
        delete connection;
}

Result<void> ConnectionAcceptor::listen(const QHostAddress &address, quint16 port, Serve serve)
{
    auto listener = std::make_unique<QTcpServer>();
    if (!listener->listen(address, port))
        return failure(listener->errorString());
    m_listener = std::move(listener);
    m_serve = std::move(serve);
    m_closed = false;
    m_limits.maxConnections = connectionsAllowedBy(m_limits);
    // The listening socket is QTcpServer's; its own accepting stays off.
    m_listener->pauseAccepting();
    m_notifier = std::make_unique<QSocketNotifier>(m_listener->socketDescriptor(), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &ConnectionAcceptor::acceptPending);
    return {};
}

void ConnectionAcceptor::close()
{
    m_closed = true;
    m_retry.stop();
    m_notifier.reset();
    if (m_listener)
        m_listener->close();
}

bool ConnectionAcceptor::isListening() const
{
    return m_listener && m_listener->isListening();
}

quint16 ConnectionAcceptor::serverPort() const
{
    return isListening() ? m_listener->serverPort() : 0;
}

void ConnectionAcceptor::track(AcceptedConnection *connection)
{
    connection->m_acceptor = this;
    m_connections.append(connection);
}

void ConnectionAcceptor::ended(AcceptedConnection *connection)
{
    m_connections.removeOne(connection);
}

void ConnectionAcceptor::acceptPending()
{
    // A bounded batch per wake-up, so that a flood of connections cannot starve the others.
    constexpr int kBatch = 32;
    const int listening = int(m_listener->socketDescriptor());
    for (int i = 0; i < kBatch && m_notifier && m_notifier->isEnabled(); ++i) {
        const int fd = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            const int error = errno;
            if (error == EINTR || error == ECONNABORTED)
                continue;
            if (error == EAGAIN || error == EWOULDBLOCK)
                return;
            pauseAfterFailure(QString::fromLocal8Bit(std::strerror(error)));
            return;
        }
        m_pause = std::chrono::milliseconds(0);
        makeRoom();
        if (m_serve)
            m_serve(fd);
        else
            ::close(fd);
    }
}

void ConnectionAcceptor::makeRoom()
{
    while (!m_connections.isEmpty() && m_connections.size() >= m_limits.maxConnections) {
        const auto idlest = std::min_element(m_connections.cbegin(), m_connections.cend(),
                                             [](const AcceptedConnection *a, const AcceptedConnection *b) {
                                                 return a->lastActivity() < b->lastActivity();
                                             });
        AcceptedConnection *victim = *idlest;
        m_connections.removeOne(victim);
        // A flood of connections would print a line for each; one now and then says enough.
        ++m_closedForRoom;
        const bool notice = m_fullNoticeDue.hasExpired();
        if (notice) {
            console(m_server + QStringLiteral(" full with ") + QString::number(m_limits.maxConnections)
                    + QStringLiteral(" connections, closed the connection idle longest (")
                    + QString::number(m_closedForRoom) + QStringLiteral(" since the last notice)"));
            m_closedForRoom = 0;
            m_fullNoticeDue.setRemainingTime(m_limits.fullNoticeInterval);
        }
        victim->closeForRoom(!notice);
    }
}

void ConnectionAcceptor::pauseAfterFailure(const QString &reason)
{
    // Accepting fails when no descriptor is left; the listening socket stays readable, so
    // retrying at once would spin. Retry after a pause that grows while the failures go on.
    ++m_acceptFailures;
    if (m_notifier)
        m_notifier->setEnabled(false);
    m_pause = m_pause.count() == 0 ? m_limits.acceptRetryFirst : std::min(m_pause * 2, m_limits.acceptRetryMax);
    console(m_server + QStringLiteral(" cannot accept a connection: ") + reason + QStringLiteral(", retrying in ")
            + QString::number(m_pause.count()) + QStringLiteral(" ms"));
    if (!m_closed)
        m_retry.start(m_pause);
}

} // namespace ryvo
