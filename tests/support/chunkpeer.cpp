/*
 * Gathers what arrives on each accepted connection into timed chunks: the first readyRead starts a
 * one-shot timer, and its timeout makes readChunk take everything buffered by then as one message.
 * A chunk that qualifies gets an index, which decides whether the connection is closed, the
 * message ignored or an acknowledgement written. Indexes and the record of reads run across all
 * connections.
 */
#include "support/chunkpeer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

namespace ryvo::test {

namespace {

const QByteArray kAcknowledgement = QByteArrayLiteral(R"({"type":0,"content":"OK"})");

} // namespace

ChunkPeer::ChunkPeer(std::chrono::milliseconds pause, QObject *parent)
    : QObject(parent)
    , m_pause(pause)
{
    connect(&m_server, &QTcpServer::newConnection, this, &ChunkPeer::onNewConnection);
}

bool ChunkPeer::listen(const QHostAddress &address, quint16 port)
{
    return m_server.listen(address, port);
}

void ChunkPeer::onNewConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        m_last = socket;
        // The counter is compared before it grows, so only the first connection sees 0. A greeting
        // of 2 goes out as two acknowledgements in one write, with nothing between them.
        if (m_connectionCount++ == 0 && m_greeting > 0)
            socket->write(kAcknowledgement.repeated(m_greeting));
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // Owned by the socket, so the timer dies with it and its timeout cannot reach a deleted
        // socket.
        auto *reading = new QTimer(socket);
        reading->setSingleShot(true);
        reading->setInterval(m_pause);
        connect(reading, &QTimer::timeout, this, [this, socket] { readChunk(socket); });
        // The pause starts with the first byte of a read; what arrives meanwhile belongs to it.
        connect(socket, &QTcpSocket::readyRead, reading, [reading] {
            if (!reading->isActive())
                reading->start();
        });
    }
}

void ChunkPeer::readChunk(QTcpSocket *socket)
{
    const QByteArray chunk = socket->readAll();
    if (chunk.isEmpty())
        return;
    // Recorded before parsing, so reads() also shows dropped chunks. Two messages in one chunk
    // fail to parse as one document, and neither is taken.
    m_reads.append(chunk);
    QJsonParseError error{};
    const QJsonObject object = QJsonDocument::fromJson(chunk, &error).object();
    if (error.error != QJsonParseError::NoError || !object.value(QStringLiteral("type")).isString()
        || !object.value(QStringLiteral("content")).isString())
        return;
    const int index = int(m_taken.size());
    m_taken.append(object.value(QStringLiteral("content")).toString());
    // Closing wins when an index is in both sets.
    if (m_closedAfter.contains(index))
        socket->disconnectFromHost();
    else if (!m_unanswered.contains(index))
        socket->write(kAcknowledgement);
}

} // namespace ryvo::test
