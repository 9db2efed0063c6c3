#include "transport/tcpserver.h"

#include "transport/logging.h"
#include "transport/serverconnection.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace ryvo {

TCPServer::TCPServer(quint16 port, QHostAddress address, QObject *parent)
    : QObject(parent)
    , m_port(port)
    , m_address(std::move(address))
{
}

TCPServer::~TCPServer() = default;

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
    QObject::connect(m_session.get(), &QTcpServer::newConnection, this, &TCPServer::handleClient);
    if (m_dataCallback)
        m_dataCallback(kListening, QString(), QString());
    return true;
}

void TCPServer::close()
{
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
    while (QTcpSocket *socket = m_session->nextPendingConnection()) {
        // Parented to the server object, not to m_session, so that close() leaves it running.
        new ServerConnection(socket, m_dataCallback, this);
    }
}

} // namespace ryvo
