/*
 * Accepts connections and collects each one's incoming bytes until the blank line that ends an
 * HTTP head, then records them and writes the fixed answer. The sockets are also kept in a list,
 * through which send and close reach them later.
 */
#include "support/fakepeer.h"

namespace ryvo::test {

FakePeer::FakePeer(QByteArray answer, bool stall, QObject *parent)
    : QObject(parent)
    , m_answer(std::move(answer))
    , m_stall(stall)
{
    connect(&m_server, &QTcpServer::newConnection, this, &FakePeer::onNewConnection);
}

bool FakePeer::listen(quint16 port)
{
    return m_server.listen(QHostAddress::LocalHost, port);
}

void FakePeer::close()
{
    m_server.close();
    for (const QPointer<QTcpSocket> &socket : std::as_const(m_connections)) {
        // Disconnected sockets delete themselves but keep their list entry, which then reads as
        // null.
        if (socket)
            socket->abort();
    }
}

void FakePeer::send(const QByteArray &bytes)
{
    for (const QPointer<QTcpSocket> &socket : std::as_const(m_connections)) {
        if (socket && socket->state() == QAbstractSocket::ConnectedState)
            socket->write(bytes);
    }
}

void FakePeer::onNewConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        m_connections.append(socket);
        // Shared by all calls of the handler below, since a head may arrive in several pieces.
        auto head = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, head] {
            // Once a head is complete, later bytes are discarded, so a connection is answered
            // once.
            if (head->contains("\r\n\r\n")) {
                socket->readAll();
                return;
            }
            *head += socket->readAll();
            if (!head->contains("\r\n\r\n"))
                return;
            m_requests.append(*head);
            socket->write(m_answer);
            if (!m_stall)
                socket->disconnectFromHost();
        });
    }
}

} // namespace ryvo::test
