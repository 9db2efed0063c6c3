#pragma once

#include "common/connectionacceptor.h"
#include "common/consolelimiter.h"
#include "common/result.h"

#include <QHostAddress>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

class QSslConfiguration;

namespace ryvo {

class ServerConnection;

// What the message server allows itself. Anything on the network can open connections and
// leave objects unfinished, so what it holds is bounded in number (AcceptLimits: 256
// connections, 32 from one address, at most a quarter of the descriptor limit found at start),
// in time and in bytes.
struct MessageServerLimits : AcceptLimits
{
    // A connection that sends no byte for this long is closed; a peer's client reconnects when
    // it has something to send.
    std::chrono::milliseconds idleTimeout = std::chrono::minutes(10);
    // Bytes held for unfinished messages across all connections. Past it, the largest
    // unfinished message is dropped first.
    qsizetype pendingBudget = 64 * 1024 * 1024;
};

// Receives chat messages: listens on one TCP port, serves every accepted connection on the
// owner's event loop, hands each message to the status callback and answers each message the
// callback takes with the acknowledgement. Owned by the home state; lives on its thread.
//
// With startSecure() it also listens on a second port for the secure channel: the same messages
// and acknowledgements inside TLS 1.3, from peers that present a certificate. Each handshake is
// told to the handshake callback before the connection's first message, and each message's
// callback carries the fingerprint of the certificate it came under (empty on the plain port).
//
// The callback is told kListening or kBindFailed once from start() (address and text empty),
// then kMessageReceived with the peer's dotted IPv4 address and the message text for every
// message. It fails with the reason when it does not take the message; the server then prints
// the reason and writes no acknowledgement. The connection stays open either way; it is closed
// only when it idles past the limit or makes room for a new connection (MessageServerLimits).
class TCPServer : public QObject
{
    Q_OBJECT

public:
    static constexpr int kBindFailed = 0;
    static constexpr int kListening = 1;
    static constexpr int kMessageReceived = 2;

    // `fingerprint`: the sender's certificate on the secure port; empty on the plain one.
    using DataCallback = std::function<Result<void>(int status, const QString &address, const QString &text,
                                                    const QString &fingerprint)>;
    // A secure connection from `address` completed its handshake with the certificate `fingerprint`.
    using HandshakeCallback = std::function<void(const QString &address, const QString &fingerprint)>;
    // Commits what the data callback took since the last call; fails with the reason when none
    // of it was kept.
    using CommitCallback = std::function<Result<void>()>;
    // Called after a successful commit once its acknowledgements are written, to tell the rest of
    // the program about the messages committed.
    using CommittedCallback = std::function<void()>;

    explicit TCPServer(quint16 port = 2023, QHostAddress address = QHostAddress(QHostAddress::AnyIPv4),
                       QObject *parent = nullptr);
    TCPServer(quint16 port, QHostAddress address, MessageServerLimits limits, QObject *parent = nullptr);
    ~TCPServer() override;

    // Binds and reports the outcome to `callback` before returning; true when listening.
    bool start(DataCallback callback);
    // Listens for the secure channel on `port` (of the same address), after start(); TLS with
    // the settings `configuration` gives (tls::configuration), asked for at the first secure
    // connection, so that a run that never has one never loads the TLS backend. When it gives
    // none, secure connections are closed at once. False, with a console line, when the port
    // cannot be bound; the plain port serves on either way.
    using TlsSettings = std::function<const QSslConfiguration *()>;
    bool startSecure(quint16 port, TlsSettings configuration, HandshakeCallback handshake);
    // With a commit callback, a message the data callback takes is acknowledged only once the
    // commit callback has succeeded. It is called once for all the messages taken in one turn of
    // the event loop, on every connection, before the loop waits again; when it fails, none of
    // them is acknowledged and each is reported dropped with its reason. Without one, each
    // message is acknowledged as soon as the data callback has taken it. `committed`, when given,
    // runs after each successful commit's acknowledgements have gone to the system, so the peers
    // do not wait while the rest of the program hears of their messages.
    void setCommitCallback(CommitCallback callback, CommittedCallback committed = {});
    // What a secure connection is answered when it asks for this device's name
    // (wire::nameRequest()): this device's announcement as discovery sends it. Without one, the
    // request is dropped as any object that is not a chat message.
    using NameAnswer = std::function<QByteArray()>;
    void setNameAnswer(NameAnswer answer) { m_nameAnswer = std::move(answer); }
    // What a secure connection is answered when it asks for the addresses of this device's
    // pinned peers (wire::peerAddressesRequest()): given the asker's certificate fingerprint,
    // the addresses to pass on, empty when the asker is not trusted or passing on is off (it is
    // answered all the same, so it does not wait). Without one, the request is dropped.
    using PeerAddressesAnswer = std::function<QStringList(const QString &fingerprint)>;
    void setPeerAddressesAnswer(PeerAddressesAnswer answer) { m_peerAddressesAnswer = std::move(answer); }
    // Stops accepting. Connections accepted before are served until their peers end them.
    // Harmless when repeated or when the bind failed.
    void close();

    bool isListening() const;
    // The bound port (useful when constructed with port 0); 0 when not listening.
    quint16 serverPort() const;
    // The bound secure port; 0 when not listening for the secure channel.
    quint16 securePort() const;

    const MessageServerLimits &limits() const { return m_limits; }
    // Connections served on both ports.
    qsizetype connectionCount() const { return m_connections.size(); }
    // Bytes held for unfinished messages across all connections, at most the pending budget
    // once each read has been handled.
    qsizetype pendingBytes() const { return m_pendingBytes; }
    // Failed accept attempts so far (each is followed by a pause).
    int acceptFailures() const { return m_acceptor.acceptFailures(); }
    // See ConnectionAcceptor::setPauseWaiter.
    void setAcceptPauseWaiter(ConnectionAcceptor::PauseWaiter waiter) { m_acceptor.setPauseWaiter(std::move(waiter)); }

private:
    friend class ServerConnection;

    // An accepted descriptor, served without a socket object (plain) or through TLS.
    AcceptedConnection *serve(int descriptor, bool secure);
    // Called by a connection after each read with the bytes it now holds.
    void pendingChanged(ServerConnection *connection, qsizetype before, qsizetype after);
    void connectionEnded(ServerConnection *connection);
    // A connection holds acknowledgements until the next commit.
    void awaitCommit(ServerConnection *connection);
    void commitTaken();

    quint16 m_port;
    QHostAddress m_address;
    MessageServerLimits m_limits;
    DataCallback m_dataCallback;
    CommitCallback m_commitCallback;
    CommittedCallback m_committedCallback;
    // Zero interval: fires in the next turn of the event loop, after every connection that was
    // readable in this one has been read, unless the loop's announcement that it is about to
    // wait came first (m_blockWatch).
    QTimer m_commitTimer;
    QMetaObject::Connection m_blockWatch;
    QList<ServerConnection *> m_awaitingCommit;
    QList<ServerConnection *> m_connections; // of both ports, while they are served
    TlsSettings m_tls;
    HandshakeCallback m_handshakeCallback;
    NameAnswer m_nameAnswer;
    PeerAddressesAnswer m_peerAddressesAnswer;
    qsizetype m_pendingBytes = 0;
    // The lines its connections print about what their peers did wrong.
    ConsoleLimiter m_peerLines;
    // Declared last: the connections they still count are deleted with them, before the rest.
    std::unique_ptr<ConnectionAcceptor> m_secureAcceptor;
    ConnectionAcceptor m_acceptor;
};

} // namespace ryvo
