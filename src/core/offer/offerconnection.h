#pragma once

#include "common/connectionacceptor.h"
#include "common/consolelimiter.h"
#include "offer/requesthead.h"

#include <QByteArray>
#include <QSslSocket>
#include <QTimer>

#include <chrono>
#include <functional>

namespace ryvo {

// One client connection of the file offer server, created by its TCP server for each accepted
// socket and parented to it; it deletes itself once the connection is over. It reads the
// request head (parseRequestHead) within a deadline and a size bound, hands it on through
// requestReceived, and then takes no further request: every answer ends the
// connection. A head that is not HTTP/1.x is closed without an answer; one larger than
// kMaxRequestBytes is answered 400.
//
// An answer is finished by shutting the write side and reading (and dropping) whatever the
// client still sends until it closes, within `closeTimeout`: closing a socket with unread input
// would reset the connection and could destroy the end of the answer before the client read it.
//
// Counted by the server's acceptor; any byte moved, in either direction, counts as activity, so
// a download in progress is the last to be closed for room (connectionToClose).
//
// On the secure port, adoptSecure() first completes a TLS handshake (within tls::kHandshakeLimit)
// and hands the certificate the client presented to the server's judgement; a client that
// presents none, or one the server does not accept, is closed without a byte of HTTP. The request
// is read only after that, and every answer goes through the encryption (isEncrypted()).
class OfferConnection : public QSslSocket, public AcceptedConnection
{
    Q_OBJECT

public:
    // A request head larger than this is refused; it also bounds the socket's read buffer, for
    // the whole connection: what the client sends after its request is dropped in such pieces.
    static constexpr qint64 kMaxRequestBytes = 64 * 1024;
    // Whether the client at `address` that presented the certificate `fingerprint` is served.
    // When not, or when it presented none, the console line "secure file request from <address>
    // refused: <reason>" says why.
    using AcceptPeer = std::function<bool(const QString &address, const QString &fingerprint)>;

    // The kinds of console lines a client can cause once per connection, bounded per address by
    // the server's limiter.
    static inline const QString kHandshakeLines = QStringLiteral("failed secure handshakes");
    static inline const QString kRefusedLines = QStringLiteral("refused file requests");

    // `peerLines`, the server's, must outlive the connection.
    OfferConnection(std::chrono::milliseconds requestTimeout, std::chrono::milliseconds closeTimeout,
                    ConsoleLimiter &peerLines, QObject *parent);

    bool adopt(qintptr descriptor);
    bool adoptSecure(qintptr descriptor, const QSslConfiguration &configuration, AcceptPeer acceptPeer);
    // The client's address, dotted for IPv4.
    QString peerText() const;

    // Writes a complete answer held in memory, then finishes the connection.
    void answer(const QByteArray &bytes);
    // Another object writes the answer (on a descriptor of its own): nothing is written here
    // and no deadline runs until it calls finish().
    void answerElsewhere();
    // The answer is complete (`complete`) or has to be cut short (not `complete`, the
    // connection is reset at once).
    void finish(bool complete);

    // Bytes moved on the connection past this object (the file streamer's own writes).
    void noteActivity() { m_lastActivity = std::chrono::steady_clock::now(); }
    std::chrono::steady_clock::time_point lastActivity() const override { return m_lastActivity; }
    void closeForRoom(bool quiet) override;

signals:
    // The head of the request has arrived; its target is exactly as sent (still percent-encoded).
    void requestReceived(const ryvo::RequestHead &head);

private:
    void onReadyRead();
    void onEncrypted();
    void dropInput();
    void onDeadline();

    QTimer m_deadline;
    ConsoleLimiter &m_peerLines;
    std::chrono::milliseconds m_requestTimeout;
    AcceptPeer m_acceptPeer;
    bool m_secure = false;
    std::chrono::milliseconds m_closeTimeout;
    std::chrono::steady_clock::time_point m_lastActivity = std::chrono::steady_clock::now();
    QByteArray m_head;
    bool m_requestTaken = false;
    bool m_finishing = false;
};

} // namespace ryvo
