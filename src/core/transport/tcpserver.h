#pragma once

#include "common/connectionacceptor.h"
#include "common/consolelimiter.h"
#include "common/result.h"

#include <QHostAddress>
#include <QList>
#include <QStringList>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <map>
#include <memory>

class QSslConfiguration;

namespace ryvo {

class ServerConnection;

// A chat message as the message server read it, before anyone took it.
struct ReceivedText
{
    QString address;     // the sender's dotted IPv4 address
    QString text;
    QString fingerprint; // the sender's certificate on the secure port; empty on the plain one
};

// What the receiver of TCPServer::messagesRead() answers for the messages read together:
// for each, in order, why it was not taken (empty: taken), and whether the taken ones were
// stored. Only taken messages of a successful store are acknowledged.
struct ReadAnswer
{
    QStringList refusals;
    Result<void> stored;
};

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
// owner's event loop and answers each message taken with the acknowledgement. Owned by the home
// state; lives on its thread.
//
// Started without a callback, it reads messages in batches: all the messages read in one turn of
// the event loop, on every connection, are emitted together by messagesRead() before the loop
// waits again. The receiver answers them with answerRead(), before it returns or, once it has
// taken the batch with deferAnswer(), later with the batch's ticket (when their commit returned
// on another thread): the taken ones of a successful store are acknowledged then, the others
// reported dropped with their reason; a message not answered is not acknowledged. So an
// acknowledgement always follows the commit of what it acknowledges, and the receiver can tell
// the rest of the program after it. The server keeps reading meanwhile; answers to later batches
// of a connection must come after those to earlier ones, as the store completes them in order.
//
// Started with a status callback instead (tools, tests), the callback is told kListening or
// kBindFailed once from start() (address and text empty), then kMessageReceived with the peer's
// dotted IPv4 address and the message text for every message. It fails with the reason when it
// does not take the message; the server then prints the reason and writes no acknowledgement;
// a message it takes is acknowledged at once.
//
// With startSecure() it also listens on a second port for the secure channel: the same messages
// and acknowledgements inside TLS 1.3, from peers that present a certificate. Each handshake is
// told by secureHandshake() before the connection's first message is read, and each message
// carries the fingerprint of the certificate it came under (empty on the plain port).
//
// The connection stays open whatever is answered; it is closed only when it idles past the limit
// or makes room for a new connection (MessageServerLimits).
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

    explicit TCPServer(quint16 port = 2023, QHostAddress address = QHostAddress(QHostAddress::AnyIPv4),
                       QObject *parent = nullptr);
    TCPServer(quint16 port, QHostAddress address, MessageServerLimits limits, QObject *parent = nullptr);
    ~TCPServer() override;

    // Binds and reports the outcome to `callback`, when given, before returning; true when
    // listening. Without a callback, messages are read in batches (messagesRead()).
    bool start(DataCallback callback = {});
    // Listens for the secure channel on `port` (of the same address), after start(); TLS with
    // the settings `configuration` gives (tls::configuration), asked for at the first secure
    // connection, so that a run that never has one never loads the TLS backend. When it gives
    // none, secure connections are closed at once. False, with a console line, when the port
    // cannot be bound; the plain port serves on either way.
    using TlsSettings = std::function<const QSslConfiguration *()>;
    bool startSecure(quint16 port, TlsSettings configuration);
    // Answers the messages of the messagesRead() being emitted: writes the acknowledgements of
    // the taken ones when they were stored, and reports the others dropped. Ignored outside it.
    void answerRead(const ReadAnswer &answer);
    // Takes the batch of the messagesRead() being emitted, to be answered later with
    // answerRead(ticket, answer); 0 outside an emission. A connection that ends before the answer
    // is skipped by it.
    using ReadTicket = quint64;
    ReadTicket deferAnswer();
    void answerRead(ReadTicket ticket, const ReadAnswer &answer);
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
    // A seen notice (wire::readSeenNotice) taken under TLS only: handed over with the sender's
    // address and certificate fingerprint and answered with wire::seenAnswer().
    using SeenHandler = std::function<void(const QString &address, const QString &fingerprint, const QStringList &ids)>;
    void setSeenHandler(SeenHandler handler) { m_seenHandler = std::move(handler); }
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

signals:
    // The messages read together (see the class comment); answer them with answerRead().
    void messagesRead(const QList<ryvo::ReceivedText> &messages);
    // A secure connection from `address` completed its handshake with the certificate `fingerprint`.
    void secureHandshake(const QString &address, const QString &fingerprint);

private:
    friend class ServerConnection;

    // An accepted descriptor, served without a socket object (plain) or through TLS.
    AcceptedConnection *serve(int descriptor, bool secure);
    // Called by a connection after each read with the bytes it now holds.
    void pendingChanged(ServerConnection *connection, qsizetype before, qsizetype after);
    void connectionEnded(ServerConnection *connection);
    // A connection read a message of the next batch.
    void messageRead(ServerConnection *connection, ReceivedText message);
    void emitRead();

    quint16 m_port;
    QHostAddress m_address;
    MessageServerLimits m_limits;
    DataCallback m_dataCallback;

    // Zero interval: fires in the next turn of the event loop, after every connection that was
    // readable in this one has been read, unless the loop's announcement that it is about to
    // wait came first (m_blockWatch).
    QTimer m_commitTimer;
    QMetaObject::Connection m_blockWatch;
    struct ReadMessage
    {
        ServerConnection *connection;
        ReceivedText message;
    };
    QList<ReadMessage> m_read;                 // the next batch
    const QList<ReadMessage> *m_answering = nullptr; // the batch being emitted
    std::map<ReadTicket, QList<ReadMessage>> m_deferred; // batches waiting for their answers
    ReadTicket m_lastTicket = 0;
    void deliverAnswer(const QList<ReadMessage> &read, const ReadAnswer &answer);
    QList<ServerConnection *> m_connections; // of both ports, while they are served
    TlsSettings m_tls;
    NameAnswer m_nameAnswer;
    SeenHandler m_seenHandler;
    PeerAddressesAnswer m_peerAddressesAnswer;
    qsizetype m_pendingBytes = 0;
    // The lines its connections print about what their peers did wrong.
    ConsoleLimiter m_peerLines;
    // Declared last: the connections they still count are deleted with them, before the rest.
    std::unique_ptr<ConnectionAcceptor> m_secureAcceptor;
    ConnectionAcceptor m_acceptor;
};

} // namespace ryvo
