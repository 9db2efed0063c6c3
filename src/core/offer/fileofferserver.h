#pragma once

#include "common/connectionacceptor.h"
#include "common/consolelimiter.h"
#include "offer/offerconnection.h"
#include "offer/offerrequesthandler.h"
#include "offer/servedranges.h"

#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QPair>

#include <chrono>
#include <functional>
#include <memory>

namespace ryvo {

class ListDownloads;
struct RequestHead;

// The HTTP server that hands offered files to the peers they were offered to, by base name
// (reponsefile). Started once by main and never stopped; reads `downloads`, which must outlive
// it. Runs on the event loop thread. Every answer closes its connection: 200 streams the file
// from disk, 206 the bytes of a single range (Range), 416 refuses a range past the end, 403 means
// "not offered to you" (or unreadable), 404 that the offered file is gone or empty, 400 a request
// too large to read. A HEAD request gets the head of the same answer without its body, so a
// peer can learn a file's size without fetching it. A request that is not HTTP/1.x is closed
// without an answer. Connections are bounded by AcceptLimits (kLimits unless set): room for a new
// one is made as connectionToClose says, so a download that is moving bytes is the last to go and
// a flood from one address closes its own connections. Needs SIGPIPE ignored, as main does: a
// client that hangs up mid-download would otherwise end the program.
//
// With startSecureServer() it also listens on a second port (2026) for the secure channel: the
// same HTTP inside TLS 1.3, from clients that present a certificate the server accepts
// (OfferConnection::AcceptPeer). With setPlainRefusal(), a request on the plain port from an
// address that must be served securely is answered 403 with the console line
// "plain file request from <address> refused: its identity is pinned, files go to it over the secure channel only".
//
// Once every byte of a file has gone to a peer, in one answer or over several (a download that was
// cut and resumed, parts in any order; ServedRanges), fileServed() tells which name went to whom.
class FileOfferServer : public QObject
{
    Q_OBJECT

public:
    // How long a client may take to send its request before the connection is closed.
    static constexpr std::chrono::milliseconds kRequestTimeout{10'000};
    // How long a download may make no progress (the client reads nothing) before it is cut; also
    // how long a finished answer waits for the client to close.
    static constexpr std::chrono::milliseconds kStallTimeout{30'000};
    // A connection holds up to three descriptors while it streams (the socket, its duplicate and
    // the file), so the cap takes an eighth of the descriptor limit at most: with the message
    // server's quarter, well under the whole. 128 downloads at once is far more than the
    // people a file is offered to can start; 16 from one device leaves a browser's parallel
    // connections (6 per host) ample room.
    static constexpr AcceptLimits kLimits{.maxConnections = 128, .maxPerAddress = 16, .descriptorShare = 8};

    explicit FileOfferServer(const ListDownloads &downloads, quint16 port = 2024,
                             QHostAddress address = QHostAddress(QHostAddress::AnyIPv4),
                             QObject *parent = nullptr);
    ~FileOfferServer() override;

    // Binds the port and prints its number as a console line. On failure prints the reason and
    // returns false; the rest of the program runs on without the server.
    bool startHttpServer();
    // The TLS settings, asked for with each secure connection (null: the connection is closed).
    using TlsSettings = std::function<const QSslConfiguration *()>;
    // Listens for the secure channel on `port`. The port number is printed as the console line
    // "secure file offer server listening on port <port>"; a port that cannot be bound prints
    // the reason and returns false, and the plain port serves on.
    bool startSecureServer(quint16 port, TlsSettings configuration, OfferConnection::AcceptPeer acceptPeer);
    // Whether a request on the plain port from `address` is refused (its files go securely).
    void setPlainRefusal(std::function<bool(const QString &address)> refused) { m_plainRefused = std::move(refused); }
    // The bound port, or 0 before a successful start.
    quint16 serverPort() const;
    quint16 securePort() const;
    // Client connections currently open (requests being read, answers being sent).
    int openConnections() const;

    void setTimeouts(std::chrono::milliseconds request, std::chrono::milliseconds stall);
    // Takes effect at the next startHttpServer().
    void setLimits(const AcceptLimits &limits) { m_limits = limits; }
    // See ConnectionAcceptor::setPauseWaiter; takes effect at the next startHttpServer().
    void setAcceptPauseWaiter(ConnectionAcceptor::PauseWaiter waiter) { m_pauseWaiter = std::move(waiter); }

signals:
    // The whole of the file offered as `name` was sent to `requester`.
    void fileServed(const QString &name, const QHostAddress &requester);
    // An answer to `requester` has reached byte `position` of the `size` bytes of the file offered
    // as `name`: emitted when the whole percent it has reached grows, and at the end of the
    // answer, so a fast download does not flood whoever listens.
    void fileProgressed(const QString &name, const QHostAddress &requester, qint64 position, qint64 size);

private:
    AcceptedConnection *serve(int descriptor, bool secure);
    void reponsefile(const RequestHead &request, OfferConnection *connection);
    // Counts the bytes [first, first + length) of a file of `size` bytes as sent to `requester`,
    // in an answer sent to its end (`whole`) or cut.
    void noteServed(const QString &name, const QString &resolvedPath, const QHostAddress &requester, qint64 first,
                    qint64 length, qint64 size, bool whole);

    OfferRequestHandler m_handler;
    quint16 m_port;
    QHostAddress m_address;
    std::chrono::milliseconds m_requestTimeout = kRequestTimeout;
    std::chrono::milliseconds m_stallTimeout = kStallTimeout;
    AcceptLimits m_limits = kLimits;
    ServedRanges m_served;
    ConnectionAcceptor::PauseWaiter m_pauseWaiter;
    TlsSettings m_tls;
    OfferConnection::AcceptPeer m_acceptPeer;
    std::function<bool(const QString &address)> m_plainRefused;
    // Declared last: the connections they still count are deleted with them, before the rest.
    // The lines about what clients did wrong (failed handshakes, refused requests); declared
    // before the acceptors, so that it outlives the connections they delete.
    ConsoleLimiter m_peerLines;
    std::unique_ptr<ConnectionAcceptor> m_secureAcceptor;
    std::unique_ptr<ConnectionAcceptor> m_acceptor;
};

} // namespace ryvo
