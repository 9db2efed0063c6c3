#include "transport/tcpserver.h"

#include "common/console.h"
#include "transport/logging.h"
#include "transport/serverconnection.h"

#include <QAbstractEventDispatcher>
#include <QMetaMethod>

#include <algorithm>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <unistd.h>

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
    , m_acceptor(QStringLiteral("server"), limits)
{
    m_commitTimer.setSingleShot(true);
    m_commitTimer.setInterval(0);
    connect(&m_commitTimer, &QTimer::timeout, this, &TCPServer::emitRead);
}

TCPServer::~TCPServer() = default;

bool TCPServer::start(DataCallback callback)
{
    const Result<void> listening = m_acceptor.listen(m_address, m_port, [this](int descriptor) { return serve(descriptor, false); });
    if (!listening) {
        qCWarning(lcTransport).noquote() << "bind of the message server to" << m_address.toString() << "port"
                                         << m_port << "failed:" << listening.error();
        if (callback)
            callback(kBindFailed, QString(), QString(), QString());
        return false;
    }

    m_dataCallback = std::move(callback);
    m_limits.maxConnections = m_acceptor.limits().maxConnections;
    if (m_dataCallback)
        m_dataCallback(kListening, QString(), QString(), QString());
    return true;
}

bool TCPServer::startSecure(quint16 port, TlsSettings configuration)
{
    if (m_secureAcceptor)
        return m_secureAcceptor->isListening();
    m_tls = std::move(configuration);
    // The plain port keeps its share of the descriptors; the secure one takes half as much.
    AcceptLimits limits = m_limits;
    limits.descriptorShare *= 2;
    m_secureAcceptor = std::make_unique<ConnectionAcceptor>(QStringLiteral("secure server"), limits);
    const Result<void> listening = m_secureAcceptor->listen(m_address, port, [this](int descriptor) { return serve(descriptor, true); });
    if (!listening) {
        console(QStringLiteral("secure message server cannot listen on port %1: %2").arg(port).arg(listening.error()));
        return false;
    }
    console(QStringLiteral("secure message server listening on port %1").arg(m_secureAcceptor->serverPort()));
    return true;
}

void TCPServer::close()
{
    m_acceptor.close();
    if (m_secureAcceptor)
        m_secureAcceptor->close();
}

quint16 TCPServer::securePort() const
{
    return m_secureAcceptor ? m_secureAcceptor->serverPort() : 0;
}

bool TCPServer::isListening() const
{
    return m_acceptor.isListening();
}

quint16 TCPServer::serverPort() const
{
    return m_acceptor.serverPort();
}

AcceptedConnection *TCPServer::serve(int descriptor, bool secure)
{
    // Parented to the server object, so that close() leaves it running. It reads from the next
    // turn of the event loop on, once the acceptor counts it.
    const QSslConfiguration *tls = nullptr;
    if (secure) {
        tls = m_tls ? m_tls() : nullptr;
        if (!tls) {
            qCDebug(lcTransport) << "secure connection closed: no TLS settings";
            ::close(descriptor);
            return nullptr;
        }
    }
    auto *connection = new ServerConnection(descriptor, this, tls);
    m_connections.append(connection);
    connection->start();
    return connection;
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
        ServerConnection *victim = connection;
        if (largest != m_connections.cend() && (*largest)->heldBytes() > 0)
            victim = *largest;
        const qsizetype held = victim->heldBytes();
        if (held == 0)
            break;
        // Re-enters this function with the smaller total. What a TLS socket holds unread is not
        // the framer's to drop: once only that is left, the loop ends.
        victim->dropPending();
        if (victim->heldBytes() >= held)
            break;
    }
}

void TCPServer::connectionEnded(ServerConnection *connection)
{
    m_acceptor.ended(connection);
    if (m_secureAcceptor)
        m_secureAcceptor->ended(connection);
    m_connections.removeOne(connection);
    m_read.removeIf([connection](const ReadMessage &entry) { return entry.connection == connection; });
    for (auto &[ticket, batch] : m_deferred) {
        for (ReadMessage &entry : batch) {
            if (entry.connection == connection)
                entry.connection = nullptr;
        }
    }
}

void TCPServer::messageRead(ServerConnection *connection, ReceivedText message)
{
    m_read.append({connection, std::move(message)});
    // The event loop announces that it is about to wait once every readable connection has been
    // read: the batch then costs no turn of its own. A loop driven without waiting (one that
    // only processes what is pending) never announces it; the zero timer covers that case.
    if (!m_blockWatch) {
        if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance(thread())) {
            m_blockWatch = connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
                if (m_commitTimer.isActive()) {
                    m_commitTimer.stop();
                    emitRead();
                }
            });
        }
    }
    if (!m_commitTimer.isActive())
        m_commitTimer.start();
}

void TCPServer::emitRead()
{
    const QList<ReadMessage> read = std::exchange(m_read, {});
    if (read.isEmpty())
        return;
    QList<ReceivedText> messages;
    messages.reserve(read.size());
    for (const ReadMessage &entry : read)
        messages.append(entry.message);
    // Connections that end meanwhile are deleted later, never during the emission.
    m_answering = &read;
    if (isSignalConnected(QMetaMethod::fromSignal(&TCPServer::messagesRead)))
        emit messagesRead(messages);
    else
        answerRead({}); // nobody to take them: each counts as taken, as without a callback
    m_answering = nullptr;
}

void TCPServer::answerRead(const ReadAnswer &answer)
{
    if (!m_answering)
        return;
    deliverAnswer(*std::exchange(m_answering, nullptr), answer);
}

TCPServer::ReadTicket TCPServer::deferAnswer()
{
    if (!m_answering)
        return 0;
    const ReadTicket ticket = ++m_lastTicket;
    m_deferred.emplace(ticket, *std::exchange(m_answering, nullptr));
    return ticket;
}

void TCPServer::answerRead(ReadTicket ticket, const ReadAnswer &answer)
{
    const auto found = m_deferred.find(ticket);
    if (found == m_deferred.end())
        return;
    const QList<ReadMessage> read = std::move(found->second);
    m_deferred.erase(found);
    deliverAnswer(read, answer);
}

void TCPServer::deliverAnswer(const QList<ReadMessage> &read, const ReadAnswer &answer)
{
    for (qsizetype i = 0; i < read.size(); ++i) {
        const QString refusal = i < answer.refusals.size() ? answer.refusals.at(i) : QString();
        if (ServerConnection *connection = read.at(i).connection)
            connection->answered(refusal, answer.stored);
    }
}

} // namespace ryvo
