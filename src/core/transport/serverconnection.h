#pragma once

#include "common/connectionacceptor.h"
#include "security/tlsserversession.h"
#include "transport/jsonobjectframer.h"
#include "transport/tcpserver.h"

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>

class QSocketNotifier;
class QSslConfiguration;

namespace ryvo {

// Serves one accepted connection of the message server until the peer ends it, then deletes
// itself. Each complete JSON object read from the connection is decoded as UTF-8 and handed to the
// server: to its callback, and acknowledged at once when the callback takes it, or to its next
// batch, and acknowledged when the batch's answer says so; anything else is dropped with a
// console line and
// the connection is kept. Closes the connection on its own only when the server says so (idle
// too long, room needed for a new connection). Owned by the server.
//
// A plain connection is served on its descriptor directly: one read per readable event and one
// send per acknowledgement, where QTcpSocket asks for the bytes available before each read and
// switches its write notifier on and off around each write. A secure one is served the same way
// through a tls::ServerSession on the descriptor, one record read or written per call: nothing is
// read from it before its handshake is done (within tls::kHandshakeLimit) and the server has told
// the peer's certificate (TCPServer::secureHandshake); a peer without a certificate, or one whose
// handshake fails, is closed with a console line.
class ServerConnection : public QObject, public AcceptedConnection
{
    Q_OBJECT

public:
    // Takes ownership of the accepted, non-blocking `descriptor`; served through TLS with `tls`
    // when given. Nothing is read before start(), so that the server can register the connection
    // first.
    ServerConnection(int descriptor, TCPServer *server, const QSslConfiguration *tls = nullptr);
    ~ServerConnection() override;

    void start();

    std::chrono::steady_clock::time_point lastActivity() const override { return m_lastActivity; }
    void closeForRoom(bool quiet) override;
    // Bytes held for an unfinished message (allocated, not only used), with what the TLS socket
    // of a secure connection holds unread.
    qsizetype heldBytes() const { return m_held; }
    // Drops the unfinished message and gives its memory back.
    void dropPending();
    // Closes the connection now, with a console line giving `reason` unless `quiet`, and
    // deletes this later.
    void closeConnection(const QString &reason, bool quiet = false);
    // The answer to one message of this connection in the server's batch: acknowledged when
    // taken (`refusal` empty) and stored, else reported dropped with the reason.
    void answered(const QString &refusal, const Result<void> &stored);

private:
    void setUp(const QHostAddress &address, quint16 port);
    void startSecure();
    void continueHandshake();
    void onEncrypted();
    void onSecureReadable();
    void secureWrite(const QByteArray &bytes);
    // Follows what the session asks of the socket; false when the connection ended with it.
    bool secureResult(tls::ServerSession::Status status);
    void setWriteWatched(bool watched);
    void onReadable();
    void onWritable();
    void feed(const QByteArray &chunk);
    void handleMessage(const QByteArray &bytes);
    void acknowledge();
    void updateHeld();
    void finish();
    // A console line about something this connection's peer did, bounded per kind and address.
    void peerLine(const QString &kind, const QString &line);

    int m_fd = -1;
    std::unique_ptr<tls::ServerSession> m_tls; // a secure connection's
    const QSslConfiguration *m_tlsConfiguration = nullptr;
    QString m_fingerprint;             // the secure peer's certificate, once the handshake is done
    std::unique_ptr<QSocketNotifier> m_readNotifier;
    std::unique_ptr<QSocketNotifier> m_writeNotifier; // only while acknowledgements wait to be sent
    QByteArray m_outgoing;                             // acknowledgements the system did not take yet
    bool m_peerEnded = false;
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
