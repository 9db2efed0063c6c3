#include "transport/tcpserver.h"

#include "transport/logging.h"
#include "transport/serverconnection.h"

#include <QTcpSocket>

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
}

TCPServer::~TCPServer() = default;

bool TCPServer::start(DataCallback callback)
{
    const Result<void> listening = m_acceptor.listen(m_address, m_port, [this](int descriptor) { serve(descriptor); });
    if (!listening) {
        qCWarning(lcTransport).noquote() << "bind of the message server to" << m_address.toString() << "port"
                                         << m_port << "failed:" << listening.error();
        if (callback)
            callback(kBindFailed, QString(), QString());
        return false;
    }

    m_dataCallback = std::move(callback);
    m_limits.maxConnections = m_acceptor.limits().maxConnections;
    if (m_dataCallback)
        m_dataCallback(kListening, QString(), QString());
    return true;
}

void TCPServer::close()
{
    m_acceptor.close();
}

bool TCPServer::isListening() const
{
    return m_acceptor.isListening();
}

quint16 TCPServer::serverPort() const
{
    return m_acceptor.serverPort();
}

void TCPServer::serve(int descriptor)
{
    auto *socket = new QTcpSocket;
    if (!socket->setSocketDescriptor(descriptor)) {
        qCWarning(lcTransport) << "cannot serve an accepted connection:" << socket->errorString();
        delete socket;
        ::close(descriptor);
        return;
    }
    // Parented to the server object, so that close() leaves it running.
    auto *connection = new ServerConnection(socket, this);
    m_acceptor.track(connection);
    connection->start();
}

void TCPServer::pendingChanged(ServerConnection *connection, qsizetype before, qsizetype after)
{
    m_pendingBytes += after - before;
    if (after < before && before - after >= kTrimThreshold)
        giveMemoryBack();
    while (m_pendingBytes > m_limits.pendingBudget) {
        // Every connection this server's acceptor counts is one of its own.
        const QList<AcceptedConnection *> &connections = m_acceptor.connections();
        const auto largest = std::max_element(connections.cbegin(), connections.cend(),
                                              [](const AcceptedConnection *a, const AcceptedConnection *b) {
                                                  return static_cast<const ServerConnection *>(a)->heldBytes()
                                                         < static_cast<const ServerConnection *>(b)->heldBytes();
                                              });
        ServerConnection *victim = connection;
        if (largest != connections.cend() && static_cast<const ServerConnection *>(*largest)->heldBytes() > 0)
            victim = static_cast<ServerConnection *>(*largest);
        if (victim->heldBytes() == 0)
            break;
        // Re-enters this function with the smaller total.
        victim->dropPending();
    }
}

void TCPServer::connectionEnded(ServerConnection *connection)
{
    m_acceptor.ended(connection);
}

} // namespace ryvo
