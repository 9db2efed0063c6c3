#pragma once

#include "common/connectionacceptor.h"
#include "transport/jsonobjectframer.h"
#include "transport/tcpserver.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <optional>

class QTcpSocket;

namespace ryvo {

// Serves one accepted connection of the message server until the peer ends it, then deletes
// itself. Each complete JSON object read from the connection is decoded as UTF-8, handed to the
// server's callback and, when the callback takes it, acknowledged; anything else is dropped
// with a console line and the connection is kept. Closes the connection on its own only when
// the server says so (idle too long, room needed for a new connection). Owned by the server.
class ServerConnection : public QObject, public AcceptedConnection
{
    Q_OBJECT

public:
    // Takes ownership of `socket`. Nothing is read before start(), so that the server can
    // register the connection first.
    ServerConnection(QTcpSocket *socket, TCPServer *server);
    ~ServerConnection() override;

    void start();

    std::chrono::steady_clock::time_point lastActivity() const override { return m_lastActivity; }
    void closeForRoom(bool quiet) override;
    // Bytes held for an unfinished message (allocated, not only used).
    qsizetype heldBytes() const { return m_held; }
    // Drops the unfinished message and gives its memory back.
    void dropPending();
    // Closes the connection now, with a console line giving `reason` unless `quiet`, and
    // deletes this later.
    void closeConnection(const QString &reason, bool quiet = false);

private:
    void onReadyRead();
    void onDisconnected();
    void handleMessage(const QByteArray &bytes);
    void updateHeld();
    void finish();

    QTcpSocket *m_socket;
    TCPServer *m_server;
    JsonObjectFramer m_framer;
    QString m_peer;        // address:port, for console lines
    QString m_peerAddress; // dotted IPv4, for the callback
    QTimer m_idleTimer;
    std::chrono::steady_clock::time_point m_lastActivity;
    qsizetype m_held = 0;
    bool m_finished = false;
};

} // namespace ryvo
