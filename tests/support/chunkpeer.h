#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>

#include <chrono>

namespace ryvo::test {

// A peer's message server that reads the wire format as literally as it can be read: each read
// of a connection is one message, parsed whole; a read that parses as a chat message (a JSON
// object with a text "type" and "content") is taken and answered with the acknowledgement,
// anything else is dropped unanswered. It pauses before each read, so that messages written back
// to back arrive in one read. The test chooses which taken messages go unanswered and after which
// the connection is closed instead (counted from 0 over the whole run), and how many
// acknowledgements greet the first connection as soon as it is accepted.
class ChunkPeer : public QObject
{
    Q_OBJECT

public:
    explicit ChunkPeer(std::chrono::milliseconds pause = std::chrono::milliseconds(100), QObject *parent = nullptr);

    bool listen(const QHostAddress &address, quint16 port);
    void setUnanswered(const QSet<int> &taken) { m_unanswered = taken; }
    void setClosedAfter(const QSet<int> &taken) { m_closedAfter = taken; }
    void setGreeting(int acknowledgements) { m_greeting = acknowledgements; }

    // Every read, in order, and the contents of those taken.
    const QList<QByteArray> &reads() const { return m_reads; }
    const QStringList &taken() const { return m_taken; }
    int connectionCount() const { return m_connectionCount; }
    // The connection accepted last, while it is open.
    QTcpSocket *lastConnection() const { return m_last; }

private:
    void onNewConnection();
    void readChunk(QTcpSocket *socket);

    std::chrono::milliseconds m_pause;
    QTcpServer m_server;
    QSet<int> m_unanswered;
    QSet<int> m_closedAfter;
    int m_greeting = 0;
    QList<QByteArray> m_reads;
    QStringList m_taken;
    int m_connectionCount = 0;
    QPointer<QTcpSocket> m_last;
};

} // namespace ryvo::test
