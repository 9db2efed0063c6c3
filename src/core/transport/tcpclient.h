#pragma once

#include "transport/jsonobjectframer.h"

#include <QByteArray>
#include <QObject>
#include <QSslConfiguration>
#include <QString>

#include <deque>
#include <functional>
#include <optional>

class QTcpSocket;

namespace ryvo {

// One outgoing chat connection, opened anew as often as needed. Owned by the Outbox of one peer
// address; lives on its thread.
//
// connect() returns at once; the attempt ends with the callback (no timeout of its own: the
// platform's connection timeout applies). One attempt is pending at a time: connect() and
// disconnect() abandon the pending one, whose callback then never runs and whose late answer, if
// one still comes, is closed and ignored. connectState() is kIdle until the first attempt ends,
// kConnected while a connection is up, kClosed after a failed attempt, after the peer ended the
// connection and after disconnect(). Only kConnected counts as connected; endedByPeer() tells
// the peer's end of a connection apart from the other ways to kClosed.
//
// Every message written on a connection gets a ticket, and the peer's server acknowledges the
// messages of a connection in the order they came: each acknowledgement belongs to the oldest
// ticket of that connection still waiting for one (messageAcknowledged). One that comes while no
// ticket waits is ignored with a console line. A connection that ends, is closed or replaced
// drops its waiting tickets; they are never acknowledged. Writers that must never have an answer
// credited to the wrong message (Outbox) keep one message in flight per connection.
//
// A connection is plain (connect(), the client's port) or secure (connectSecure(): TLS 1.3 on the
// port given, the peer's certificate accepted or refused by the caller before the attempt counts as
// connected). What is written and read on it is the same either way.
//
// Errors never leave this class: they are printed and reported through connectionError().
class TCPClient : public QObject
{
    Q_OBJECT

public:
    static constexpr int kIdle = 0;
    static constexpr int kConnected = 1;
    static constexpr int kClosed = 2;

    using ConnectCallback = std::function<void(const QString &name, const QString &address, bool connected)>;

    // How a secure attempt is made: TLS on `port` with `configuration` (tls::configuration);
    // once the handshake is done, the fingerprint of the peer's certificate goes to `acceptPeer`,
    // and the attempt counts as connected only when it answers true.
    struct SecureAttempt
    {
        quint16 port = 0;
        QSslConfiguration configuration;
        std::function<bool(const QString &fingerprint)> acceptPeer;
    };
    // Why the last attempt failed.
    enum class Failure {
        None,
        Refused,     // nothing listens on the port (the peer's system answered so at once)
        Unreachable, // no answer, or no route to the peer
        Handshake,   // the connection was made but the secure handshake failed
        PeerRefused, // the handshake succeeded, but acceptPeer refused the certificate
    };

    explicit TCPClient(quint16 port = 2023, QObject *parent = nullptr);
    ~TCPClient() override;

    // Opens a connection to `address` (dotted IPv4) at the client's port and calls `callback`
    // with `name`, `address` and the outcome once the attempt ends. An attempt still pending is
    // abandoned first. The held connection and the state are kept while the attempt is pending;
    // a successful attempt replaces (and closes) the connection held before. An address in any
    // other form than the four-part dotted one fails the attempt without a lookup.
    void connect(const QString &name, const QString &address, ConnectCallback callback);
    // The same, over the secure channel.
    void connectSecure(const QString &name, const QString &address, SecureAttempt secure, ConnectCallback callback);
    // Why the attempt that ended last failed; None after one that connected.
    Failure lastFailure() const { return m_lastFailure; }
    // The system's or the TLS library's text for that failure; empty after one that connected.
    QString lastFailureReason() const { return m_lastFailureReason; }
    // The held connection is a secure one.
    bool isSecure() const { return m_secure; }

    // Writes one message and flushes, if a connection is held. Writing on a connection that has
    // ended is reported through connectionError(), never to the caller, so the caller goes on to
    // read connectState(). The message's ticket when it was written; nothing otherwise.
    //
    // Before writing it takes in what has arrived (checkForEnd()), unless the caller says it has
    // just done so with nothing run in between (EndCheck::Done).
    enum class EndCheck { Now, Done };
    std::optional<quint64> sendData(const QByteArray &data, EndCheck check = EndCheck::Now);
    std::optional<quint64> sendData(const QString &text);

    // Abandons a pending attempt, and closes the connection when connected.
    void disconnect();

    int connectState() const { return m_connectState; }
    // True while the last connection is closed because the peer ended it (a message server
    // closes connections it finds idle too long); false after a failed attempt, after
    // disconnect() and while connected.
    bool endedByPeer() const { return m_endedByPeer; }
    // Takes in what has arrived on the held connection but the event loop has not handled yet:
    // the acknowledgements, and an end after them, so that connectState() and endedByPeer() are
    // current and no answer read later predates what is written next. sendData() does this
    // before it writes, unless told it was just done.
    void checkForEnd();
    // The address of the held connection's peer, as given to connect(); empty before the first one.
    QString peerAddress() const { return m_peerAddress; }

signals:
    void connectStateChanged(int state);
    // One per acknowledgement read on the held connection.
    void acknowledged();
    // The acknowledgement read belongs to the message written with this ticket.
    void messageAcknowledged(quint64 ticket);
    // An error on the held connection, including a write on a connection that has ended.
    void connectionError(const QString &text);

private:
    void setConnectState(int state);
    void attempt(const QString &name, const QString &address, std::optional<SecureAttempt> secure,
                 ConnectCallback callback);
    void abandonAttempt();
    void onConnected(QTcpSocket *socket, bool secure, const QString &name, const QString &address,
                     const ConnectCallback &callback);
    void enableKeepalive(QTcpSocket *socket);
    void dataHandler();
    void onDoneAll();
    void handleError(const QString &text);

    quint16 m_port;
    QTcpSocket *m_socket = nullptr;
    QTcpSocket *m_attempt = nullptr; // the pending attempt, if any
    int m_connectState = kIdle;
    bool m_writing = false;
    bool m_endedByPeer = false;
    bool m_secure = false;
    Failure m_lastFailure = Failure::None;
    QString m_lastFailureReason;
    QString m_peerAddress;
    JsonObjectFramer m_ackFramer;
    quint64 m_lastTicket = 0;
    std::deque<quint64> m_awaitingAck; // tickets written on the held connection, oldest first
};

} // namespace ryvo
