#include "transport/serverconnection.h"

#include "common/console.h"
#include "common/utf8.h"
#include "transport/logging.h"
#include "transport/wireformat.h"

#include <QTcpSocket>

namespace ryvo {

namespace {

// Peers are IPv4; a server bound to a dual-stack address would see them as ::ffff:a.b.c.d.
QString dottedAddress(const QHostAddress &address)
{
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4).toString() : address.toString();
}

} // namespace

ServerConnection::ServerConnection(QTcpSocket *socket, TCPServer::DataCallback callback, QObject *parent)
    : QObject(parent)
    , m_socket(socket)
    , m_callback(std::move(callback))
    , m_peerAddress(dottedAddress(socket->peerAddress()))
{
    m_socket->setParent(this);
    m_peer = m_peerAddress + QLatin1Char(':') + QString::number(m_socket->peerPort());
    console(QStringLiteral("server incoming connection from ") + m_peer);

    connect(m_socket, &QTcpSocket::readyRead, this, &ServerConnection::onReadyRead);
    connect(m_socket, &QTcpSocket::disconnected, this, &ServerConnection::onDisconnected);
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        // A peer that closes normally is reported as an error too; "connection done" covers it.
        if (error == QAbstractSocket::RemoteHostClosedError)
            return;
        console(QStringLiteral("server connection error from ") + m_peer + QStringLiteral(": ")
                + m_socket->errorString());
    });

    // Bytes may have arrived before the signals were connected.
    if (m_socket->bytesAvailable() > 0)
        onReadyRead();
}

void ServerConnection::onReadyRead()
{
    const QList<JsonObjectFramer::Event> events = m_framer.feed(m_socket->readAll());
    for (const JsonObjectFramer::Event &event : events) {
        switch (event.kind) {
        case JsonObjectFramer::Event::Kind::Object:
            handleMessage(event.bytes);
            break;
        case JsonObjectFramer::Event::Kind::Skipped:
            console(QStringLiteral("bytes skipped outside a message from ") + m_peer + QStringLiteral(": ")
                    + QString::number(event.size));
            break;
        case JsonObjectFramer::Event::Kind::Oversized:
            console(QStringLiteral("message dropped from ") + m_peer + QStringLiteral(": longer than ")
                    + QString::number(JsonObjectFramer::kMaxObjectSize) + QStringLiteral(" bytes"));
            break;
        }
    }
}

void ServerConnection::handleMessage(const QByteArray &bytes)
{
    const Result<QString> text = decodeUtf8Strict(bytes);
    if (!text) {
        console(QStringLiteral("message dropped from ") + m_peer + QStringLiteral(": ") + text.error());
        return;
    }
    console(QStringLiteral("incomingMessage: ") + *text);

    const Result<void> taken = m_callback ? m_callback(TCPServer::kMessageReceived, m_peerAddress, *text) : Result<void>();
    if (!taken) {
        console(QStringLiteral("message dropped from ") + m_peer + QStringLiteral(": ") + taken.error());
        return;
    }
    if (m_socket->state() != QAbstractSocket::ConnectedState) {
        qCDebug(lcTransport) << "no acknowledgement to" << m_peer << "- the connection has ended";
        return;
    }
    m_socket->write(wire::acknowledgement());
    m_socket->flush();
}

void ServerConnection::onDisconnected()
{
    console(QStringLiteral("connection done"));
    deleteLater();
}

} // namespace ryvo
