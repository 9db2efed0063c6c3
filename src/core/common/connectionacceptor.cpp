/*
 * Accepts TCP connections straight from the listening socket and keeps their number within
 * AcceptLimits. A socket notifier wakes acceptPending(), which takes a descriptor with accept4,
 * lets makeRoom() close whatever connectionToClose() picks, and then hands the descriptor to the
 * serve callback. The connections the callback returns are counted in m_connections until they are
 * closed for room, reported through ended() or destroyed. A failed accept disables the notifier
 * until resumeAfterPause() enables it again, so its enabled state tells whether accepting is
 * paused.
 */
#include "common/connectionacceptor.h"

#include "common/console.h"

#include <QHash>
#include <QSocketNotifier>
#include <QTcpServer>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ryvo {

namespace {

int connectionsAllowedBy(const AcceptLimits &limits)
{
    rlimit limit{};
    // A soft limit of 512 with a share of 4 gives a cap of 128; 4096 gives 1024, cut to
    // maxConnections (256 by default). The lower bound keeps a tiny limit from giving a cap of 0.
    // With no limit, or when it cannot be read, maxConnections stands unchanged.
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        return int(std::clamp<rlim_t>(limit.rlim_cur / rlim_t(std::max(limits.descriptorShare, 1)), 1,
                                      rlim_t(std::max(limits.maxConnections, 1))));
    return limits.maxConnections;
}

// Peers are counted by their IPv4 address in dotted form; a dual-stack listener sees them as
// ::ffff:a.b.c.d.
QString addressText(const sockaddr_storage &peer)
{
    // One peer has to give one text whatever the listener's family, since the per-address count
    // compares these strings.
    QHostAddress address(reinterpret_cast<const sockaddr *>(&peer));
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4).toString() : address.toString();
}

} // namespace

std::optional<qsizetype> connectionToClose(const QList<RoomCandidate> &connections, const QString &newcomer,
                                           const AcceptLimits &limits, std::chrono::steady_clock::time_point now)
{
    QHash<QString, int> held;
    for (const RoomCandidate &connection : connections)
        ++held[connection.address];
    const int own = held.value(newcomer);
    const bool full = connections.size() >= limits.maxConnections;
    // An empty list has no index to give, whatever the limits say; this also ends the loop in
    // makeRoom() once nothing is left to close.
    if (connections.isEmpty() || (!full && own < limits.maxPerAddress))
        return std::nullopt;

    // A newcomer that holds connections already gives up one of its own. Any other takes the
    // place of a quiet connection if there is one, from the address holding the most.
    const auto isQuiet = [&](const RoomCandidate &connection) {
        return now - connection.lastActivity >= limits.activeWindow;
    };
    // Quietness is compared before the address's count: if A holds 3 connections, one of them
    // quiet, and B holds 5 active ones, A's quiet one goes first. The count decides only between
    // two quiet or two active connections, and idle time only between equal counts.
    const auto goesBefore = [&](const RoomCandidate &a, const RoomCandidate &b) {
        if (isQuiet(a) != isQuiet(b))
            return isQuiet(a);
        const int heldA = held.value(a.address);
        const int heldB = held.value(b.address);
        if (heldA != heldB)
            return heldA > heldB;
        return a.lastActivity < b.lastActivity;
    };
    std::optional<qsizetype> chosen;
    for (qsizetype i = 0; i < connections.size(); ++i) {
        // With only the newcomer's own connections left in the running, their counts are equal, so
        // quietness and idle time decide.
        if (own > 0 && connections.at(i).address != newcomer)
            continue;
        if (!chosen || goesBefore(connections.at(i), connections.at(*chosen)))
            chosen = i;
    }
    return chosen;
}

AcceptedConnection::~AcceptedConnection()
{
    // Null when the connection was never registered or has outlived its acceptor.
    if (m_acceptor)
        m_acceptor->ended(this);
}

ConnectionAcceptor::ConnectionAcceptor(QString server, AcceptLimits limits, QObject *parent)
    : QObject(parent)
    , m_server(std::move(server))
    , m_limits(limits)
{
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &ConnectionAcceptor::resumeAfterPause);
}

ConnectionAcceptor::~ConnectionAcceptor()
{
    // Taken first: each one leaves the list from its destructor.
    const QList<AcceptedConnection *> connections = std::exchange(m_connections, {});
    // The QPointer in each connection is still set here, so its destructor does call ended(),
    // which finds the list already empty. Iterating m_connections itself would change it under the
    // loop.
    for (AcceptedConnection *connection : connections)
        delete connection;
}

Result<void> ConnectionAcceptor::listen(const QHostAddress &address, quint16 port, Serve serve)
{
    auto listener = std::make_unique<QTcpServer>();
    if (!listener->listen(address, port))
        return failure(listener->errorString());
    // Members are replaced only after the bind succeeded, so a failed listen() leaves the earlier
    // state as it was.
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
    // The notifier goes before the listener closes its socket, so that it never watches a closed
    // descriptor. m_closed also holds off a resume that a pause waiter delivers later.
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

void ConnectionAcceptor::ended(AcceptedConnection *connection)
{
    m_connections.removeOne(connection);
}

void ConnectionAcceptor::acceptPending()
{
    // A bounded batch per wake-up, so that a flood of connections cannot starve the others.
    constexpr int kBatch = 32;
    const int listening = int(m_listener->socketDescriptor());
    // The notifier is checked before each accept because close() may run while a connection is
    // served or closed for room, and the listening descriptor must not be used after that.
    // Connections left over after a full batch keep the socket readable and wake the notifier
    // again.
    for (int i = 0; i < kBatch && m_notifier && m_notifier->isEnabled(); ++i) {
        sockaddr_storage peer{};
        socklen_t peerSize = sizeof peer;
        const int fd = ::accept4(listening, reinterpret_cast<sockaddr *>(&peer), &peerSize,
                                 SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            const int error = errno;
            // These concern one attempt or one peer that has gone, not the listener, so the next
            // connection is tried without a pause.
            if (error == EINTR || error == ECONNABORTED)
                continue;
            if (error == EAGAIN || error == EWOULDBLOCK)
                return;
            pauseAfterFailure(QString::fromLocal8Bit(std::strerror(error)));
            return;
        }
        // A success ends the row of failures: the next pause starts at acceptRetryFirst again.
        m_pause = std::chrono::milliseconds(0);
        const QString address = addressText(peer);
        makeRoom(address);
        if (!m_serve) {
            ::close(fd);
            continue;
        }
        if (AcceptedConnection *connection = m_serve(fd)) {
            // Registered only once the callback has returned; from here on the connection's
            // destructor reports back to this acceptor.
            connection->m_acceptor = this;
            connection->m_address = address;
            m_connections.append(connection);
        }
    }
}

void ConnectionAcceptor::makeRoom(const QString &newcomer)
{
    const auto now = std::chrono::steady_clock::now();
    // One round closes at most one connection. The list shrinks each time, so the loop ends when
    // the newcomer fits or nothing is left.
    for (;;) {
        QList<RoomCandidate> candidates;
        candidates.reserve(m_connections.size());
        int fromNewcomer = 0;
        for (const AcceptedConnection *connection : std::as_const(m_connections)) {
            candidates.append({connection->m_address, connection->lastActivity()});
            fromNewcomer += connection->m_address == newcomer ? 1 : 0;
        }
        const std::optional<qsizetype> chosen = connectionToClose(candidates, newcomer, m_limits, now);
        if (!chosen)
            return;
        // Taken off the list before it is closed, so that an ended() call from the victim finds
        // nothing to remove and the next round no longer counts it.
        AcceptedConnection *victim = m_connections.takeAt(*chosen);
        // A flood of connections would print a line for each; one now and then says enough.
        const bool perAddress = fromNewcomer >= m_limits.maxPerAddress;
        Notice &notice = perAddress ? m_perAddressNotice : m_fullNotice;
        // Silent closings are counted too and reported with the next notice. The timer starts out
        // expired, so the first closing is told at once.
        ++notice.closed;
        const bool told = notice.due.hasExpired();
        if (told) {
            const QString since = QStringLiteral(" (") + QString::number(notice.closed)
                                  + QStringLiteral(" since the last notice)");
            if (perAddress)
                console(m_server + QStringLiteral(" has ") + QString::number(m_limits.maxPerAddress)
                        + QStringLiteral(" connections from ") + newcomer
                        + QStringLiteral(", closed its connection idle longest") + since);
            else
                console(m_server + QStringLiteral(" full with ") + QString::number(m_limits.maxConnections)
                        + QStringLiteral(" connections, closed the connection idle longest") + since);
            notice.closed = 0;
            notice.due.setRemainingTime(m_limits.fullNoticeInterval);
        }
        victim->closeForRoom(!told);
    }
}

void ConnectionAcceptor::pauseAfterFailure(const QString &reason)
{
    // Accepting fails when no descriptor is left; the listening socket stays readable, so
    // retrying at once would spin. Retry after a pause that grows while the failures go on.
    ++m_acceptFailures;
    if (m_notifier)
        m_notifier->setEnabled(false);
    // With the defaults the pauses run 100, 200, 400, 800, 1600, 3200 and then 5000 ms.
    m_pause = m_pause.count() == 0 ? m_limits.acceptRetryFirst : std::min(m_pause * 2, m_limits.acceptRetryMax);
    console(m_server + QStringLiteral(" cannot accept a connection: ") + reason + QStringLiteral(", retrying in ")
            + QString::number(m_pause.count()) + QStringLiteral(" ms"));
    if (m_closed)
        return;
    // The waiter may keep the callback longer than the acceptor lives, hence the guarded pointer.
    if (m_pauseWaiter)
        m_pauseWaiter(m_pause, [self = QPointer<ConnectionAcceptor>(this)] {
            if (self)
                self->resumeAfterPause();
        });
    else
        m_retry.start(m_pause);
}

void ConnectionAcceptor::resumeAfterPause()
{
    // A repeated resume finds the notifier enabled and does nothing. Otherwise accepting is tried
    // right away, and another failure leads back into a longer pause.
    if (m_notifier && !m_closed && !m_notifier->isEnabled()) {
        m_notifier->setEnabled(true);
        acceptPending();
    }
}

} // namespace ryvo
