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

ServerConnection::ServerConnection(QTcpSocket *socket, TCPServer *server)
    : QObject(server)
    , m_socket(socket)
    , m_server(server)
    , m_peerAddress(dottedAddress(socket->peerAddress()))
    , m_lastActivity(std::chrono::steady_clock::now())
{
    m_socket->setParent(this);
    m_peer = m_peerAddress + QLatin1Char(':') + QString::number(m_socket->peerPort());
    console(QStringLiteral("server incoming connection from ") + m_peer);

    m_idleTimer.setSingleShot(true);
    m_idleTimer.setInterval(m_server->limits().idleTimeout);
    connect(&m_idleTimer, &QTimer::timeout, this, [this] {
        closeConnection(QStringLiteral("idle for ")
                        + QString::number(std::chrono::duration_cast<std::chrono::seconds>(
                                              m_server->limits().idleTimeout).count())
                        + QStringLiteral(" s"));
    });
    m_idleTimer.start();

    connect(m_socket, &QTcpSocket::readyRead, this, &ServerConnection::onReadyRead);
    connect(m_socket, &QTcpSocket::disconnected, this, &ServerConnection::onDisconnected);
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        // A peer that closes normally is reported as an error too; "connection done" covers it.
        if (error == QAbstractSocket::RemoteHostClosedError)
            return;
        console(QStringLiteral("server connection error from ") + m_peer + QStringLiteral(": ")
                + m_socket->errorString());
    });
}

void ServerConnection::start()
{
    // Bytes may have arrived before the signals were connected.
    if (m_socket->bytesAvailable() > 0)
        onReadyRead();
}

ServerConnection::~ServerConnection()
{
    // The socket is deleted with this object and would report its end to a half-destroyed one.
    m_socket->disconnect(this);
}

void ServerConnection::onReadyRead()
{
    if (m_finished)
        return;
    m_lastActivity = std::chrono::steady_clock::now();
    m_idleTimer.start();

    const QList<JsonObjectFramer::Event> events = m_framer.feed(m_socket->readAll());
    updateHeld();
    for (const JsonObjectFramer::Event &event : events) {
        if (m_finished)
            return;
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

void ServerConnection::updateHeld()
{
    const qsizetype before = m_held;
    m_held = m_framer.heldBytes();
    if (m_held != before)
        m_server->pendingChanged(this, before, m_held);
}

void ServerConnection::dropPending()
{
    const qsizetype size = m_framer.dropPending();
    console(QStringLiteral("message dropped from ") + m_peer + QStringLiteral(": ") + QString::number(size)
            + QStringLiteral(" bytes unfinished while too much is held for unfinished messages"));
    updateHeld();
}

void ServerConnection::handleMessage(const QByteArray &bytes)
{
    const Result<QString> text = decodeUtf8Strict(bytes);
    if (!text) {
        console(QStringLiteral("message dropped from ") + m_peer + QStringLiteral(": ") + text.error());
        return;
    }
    console(QStringLiteral("incomingMessage: ") + *text);

    const TCPServer::DataCallback &callback = m_server->m_dataCallback;
    const Result<void> taken = callback ? callback(TCPServer::kMessageReceived, m_peerAddress, *text) : Result<void>();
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

void ServerConnection::closeConnection(const QString &reason, bool quiet)
{
    if (m_finished)
        return;
    if (quiet)
        qCDebug(lcTransport).noquote() << "server closes connection from" << m_peer << "-" << reason;
    else
        console(QStringLiteral("server closes connection from ") + m_peer + QStringLiteral(": ") + reason);
    m_socket->disconnect(this);
    m_socket->abort();
    finish();
}

void ServerConnection::closeForRoom(bool quiet)
{
    closeConnection(QStringLiteral("room needed for a new connection"), quiet);
}

void ServerConnection::onDisconnected()
{
    if (m_finished)
        return;
    console(QStringLiteral("connection done"));
    finish();
}

void ServerConnection::finish()
{
    m_finished = true;
    m_idleTimer.stop();
    m_framer.dropPending();
    updateHeld();
    m_server->connectionEnded(this);
    deleteLater();
}

} // namespace ryvo
