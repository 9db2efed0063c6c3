#include "transport/tcpserver.h"

#include "common/console.h"
#include "transport/logging.h"
#include "transport/serverconnection.h"

#include <QAbstractEventDispatcher>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(Q_OS_UNIX)
#include <cerrno>
#include <cstring>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace ryvo {

namespace {

// glibc keeps freed memory of a large buffer in its heap once its mmap threshold has grown past
// the buffer's size, so the megabytes an unfinished message held would stay with the process.
void giveMemoryBack()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// Below this, what a connection held is not worth a walk through the heap.
constexpr qsizetype kTrimThreshold = 256 * 1024;

// At most a quarter of the descriptors for chat connections: the file offer server, the
// database and discovery need theirs too.
int connectionsAllowedBy(int configured)
{
#if defined(Q_OS_UNIX)
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        return int(std::clamp<rlim_t>(limit.rlim_cur / 4, 1, rlim_t(configured)));
#endif
    return configured;
}

} // namespace

TCPServer::TCPServer(quint16 port, QHostAddress address, QObject *parent)
    : TCPServer(port, std::move(address), MessageServerLimits(), parent)
{
}

TCPServer::TCPServer(quint16 port, QHostAddress address, MessageServerLimits limits, QObject *parent)
    : QObject(parent)
    , m_port(port)
    , m_address(std::move(address))
    , m_limits(limits)
{
    m_commitTimer.setSingleShot(true);
    m_commitTimer.setInterval(0);
    connect(&m_commitTimer, &QTimer::timeout, this, &TCPServer::commitTaken);
    m_acceptRetry.setSingleShot(true);
    connect(&m_acceptRetry, &QTimer::timeout, this, [this] {
        if (m_acceptNotifier && !m_closed) {
            m_acceptNotifier->setEnabled(true);
            acceptPending();
        } else if (m_session && !m_closed) {
            m_session->resumeAccepting();
        }
    });
}

TCPServer::~TCPServer()
{
    // The connections are children and outlive this destructor's body; none may report back.
    for (ServerConnection *connection : std::as_const(m_connections))
        delete connection;
    m_connections.clear();
}

bool TCPServer::start(DataCallback callback)
{
    auto session = std::make_unique<QTcpServer>();
    if (!session->listen(m_address, m_port)) {
        qCWarning(lcTransport).noquote() << "bind of the message server to" << m_address.toString() << "port"
                                         << m_port << "failed:" << session->errorString();
        if (callback)
            callback(kBindFailed, QString(), QString());
        return false;
    }

    m_session = std::move(session);
    m_dataCallback = std::move(callback);
    m_limits.maxConnections = connectionsAllowedBy(m_limits.maxConnections);
#if defined(Q_OS_UNIX)
    // QTcpServer keeps the first error its socket engine ever saw, so once one accept has
    // ended in EAGAIN, a later EMFILE looks temporary too: it retries at once, for as long as
    // no descriptor is free, at full processor load. Accepting here instead sees errno.
    m_session->pauseAccepting();
    m_acceptNotifier = std::make_unique<QSocketNotifier>(m_session->socketDescriptor(), QSocketNotifier::Read);
    QObject::connect(m_acceptNotifier.get(), &QSocketNotifier::activated, this, &TCPServer::acceptPending);
#else
    QObject::connect(m_session.get(), &QTcpServer::newConnection, this, &TCPServer::handleClient);
    QObject::connect(m_session.get(), &QTcpServer::acceptError, this,
                     [this] { pauseAfterAcceptFailure(m_session->errorString()); });
#endif
    if (m_dataCallback)
        m_dataCallback(kListening, QString(), QString());
    return true;
}

void TCPServer::close()
{
    m_closed = true;
    m_acceptRetry.stop();
    m_acceptNotifier.reset();
    if (m_session)
        m_session->close();
}

bool TCPServer::isListening() const
{
    return m_session && m_session->isListening();
}

quint16 TCPServer::serverPort() const
{
    return isListening() ? m_session->serverPort() : 0;
}

void TCPServer::handleClient()
{
    while (QTcpSocket *socket = m_session->nextPendingConnection())
        serve(socket);
}

void TCPServer::acceptPending()
{
#if defined(Q_OS_UNIX)
    // A bounded batch per wake-up, so that a flood of connections cannot starve the others.
    constexpr int kBatch = 32;
    const int listening = int(m_session->socketDescriptor());
    for (int i = 0; i < kBatch && m_acceptNotifier && m_acceptNotifier->isEnabled(); ++i) {
        const int fd = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            const int error = errno;
            if (error == EINTR || error == ECONNABORTED)
                continue;
            if (error == EAGAIN || error == EWOULDBLOCK)
                return;
            pauseAfterAcceptFailure(QString::fromLocal8Bit(std::strerror(error)));
            return;
        }
        m_acceptPause = std::chrono::milliseconds(0);
        serve(fd);
    }
#endif
}

void TCPServer::serve(QTcpSocket *socket)
{
    makeRoom();
    // Parented to the server object, not to m_session, so that close() leaves it running.
    adopt(new ServerConnection(socket, this));
}

void TCPServer::serve(int descriptor)
{
    makeRoom();
    adopt(new ServerConnection(descriptor, this));
}

void TCPServer::adopt(ServerConnection *connection)
{
    m_connections.append(connection);
    connection->start();
}

void TCPServer::makeRoom()
{
    while (!m_connections.isEmpty() && m_connections.size() >= m_limits.maxConnections) {
        const auto idlest = std::min_element(m_connections.cbegin(), m_connections.cend(),
                                             [](const ServerConnection *a, const ServerConnection *b) {
                                                 return a->lastActivity() < b->lastActivity();
                                             });
        // A flood of connections would print a line for each; one now and then says enough.
        ++m_closedForRoom;
        const bool notice = m_fullNoticeDue.hasExpired();
        if (notice) {
            console(QStringLiteral("server full with ") + QString::number(m_limits.maxConnections)
                    + QStringLiteral(" connections, closed the connection idle longest (")
                    + QString::number(m_closedForRoom) + QStringLiteral(" since the last notice)"));
            m_closedForRoom = 0;
            m_fullNoticeDue.setRemainingTime(m_limits.fullNoticeInterval);
        }
        // Removes itself from m_connections.
        (*idlest)->closeConnection(QStringLiteral("room needed for a new connection"), !notice);
    }
}

void TCPServer::pauseAfterAcceptFailure(const QString &reason)
{
    // Accepting fails when no descriptor is left; the listening socket stays readable, so
    // retrying at once would spin. Retry after a pause that grows while the failures go on.
    ++m_acceptFailures;
    if (m_acceptNotifier)
        m_acceptNotifier->setEnabled(false);
    else
        m_session->pauseAccepting();
    m_acceptPause = m_acceptPause.count() == 0 ? m_limits.acceptRetryFirst
                                               : std::min(m_acceptPause * 2, m_limits.acceptRetryMax);
    console(QStringLiteral("server cannot accept a connection: ") + reason + QStringLiteral(", retrying in ")
            + QString::number(m_acceptPause.count()) + QStringLiteral(" ms"));
    if (!m_closed)
        m_acceptRetry.start(m_acceptPause);
}

void TCPServer::pendingChanged(ServerConnection *connection, qsizetype before, qsizetype after)
{
    m_pendingBytes += after - before;
    if (after < before && before - after >= kTrimThreshold)
        giveMemoryBack();
    while (m_pendingBytes > m_limits.pendingBudget) {
        const auto largest = std::max_element(m_connections.cbegin(), m_connections.cend(),
                                              [](const ServerConnection *a, const ServerConnection *b) {
                                                  return a->heldBytes() < b->heldBytes();
                                              });
        ServerConnection *victim = largest == m_connections.cend() || (*largest)->heldBytes() == 0 ? connection
                                                                                                  : *largest;
        if (victim->heldBytes() == 0)
            break;
        // Re-enters this function with the smaller total.
        victim->dropPending();
    }
}

void TCPServer::connectionEnded(ServerConnection *connection)
{
    m_connections.removeOne(connection);
    m_awaitingCommit.removeOne(connection);
}

void TCPServer::setCommitCallback(CommitCallback callback)
{
    m_commitCallback = std::move(callback);
    // The event loop announces that it is about to wait once every readable connection has been
    // read: the commit then costs no turn of its own. A loop driven without waiting (one that
    // only processes what is pending) never announces it; the zero timer covers that case.
    if (m_commitCallback && !m_blockWatch) {
        if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance(thread())) {
            m_blockWatch = connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
                if (m_commitTimer.isActive()) {
                    m_commitTimer.stop();
                    commitTaken();
                }
            });
        }
    }
}

void TCPServer::awaitCommit(ServerConnection *connection)
{
    if (!m_awaitingCommit.contains(connection))
        m_awaitingCommit.append(connection);
    if (!m_commitTimer.isActive())
        m_commitTimer.start();
}

void TCPServer::commitTaken()
{
    const QList<ServerConnection *> waiting = std::exchange(m_awaitingCommit, {});
    const Result<void> stored = m_commitCallback ? m_commitCallback() : Result<void>();
    // Connections that end meanwhile are deleted later, never during this loop.
    for (ServerConnection *connection : waiting)
        connection->commitEnded(stored);
}

} // namespace ryvo
