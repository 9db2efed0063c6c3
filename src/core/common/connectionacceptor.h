#pragma once

#include "common/result.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QSocketNotifier;
class QTcpServer;

namespace ryvo {

class ConnectionAcceptor;

// What a listening server allows itself, whatever the network sends it: a bounded number of
// connections, a fair share of them for each address, and a paced retry when the system refuses
// to hand over a new one.
struct AcceptLimits
{
    // Connections served at once.
    int maxConnections = 256;
    // Connections from one address at once. A further connection from an address that holds this
    // many replaces one of that address's own.
    int maxPerAddress = 32;
    // The connections may take at most 1/descriptorShare of the descriptor limit found when
    // listening starts; the rest of the program needs descriptors too.
    int descriptorShare = 4;
    // A connection on which a byte moved this recently is active (a download streaming, a chat
    // talking): it is closed for room only when no quiet one can be.
    std::chrono::milliseconds activeWindow{10'000};
    // While full, the closing of connections for room is told on the console at most this often.
    std::chrono::milliseconds fullNoticeInterval = std::chrono::minutes(1);
    // Accepting that fails (no descriptor left) is retried after this pause, doubled on each
    // failure in a row up to the maximum, instead of at once.
    std::chrono::milliseconds acceptRetryFirst{100};
    std::chrono::milliseconds acceptRetryMax{5000};
};

// One open connection as the choice of the one to close sees it.
struct RoomCandidate
{
    QString address;
    std::chrono::steady_clock::time_point lastActivity;
};

// Which of `connections` has to close so that a new connection from `newcomer` fits within
// `limits` (its index), or nothing when it fits as things are. When the newcomer's address holds
// connections already (always so when it holds maxPerAddress), the one closed is its own idle
// longest. Otherwise a quiet connection (nothing moved within activeWindow of `now`) goes before
// an active one; among those, one from the address holding the most, and of that address the one
// idle longest. A flood from one address therefore closes only its own connections once it holds
// one, and a download or a chat that is moving bytes is the last to go.
std::optional<qsizetype> connectionToClose(const QList<RoomCandidate> &connections, const QString &newcomer,
                                           const AcceptLimits &limits, std::chrono::steady_clock::time_point now);

// A connection served by a server that accepts through a ConnectionAcceptor. It leaves the
// acceptor's count when it is destroyed, or earlier through ConnectionAcceptor::ended().
class AcceptedConnection
{
public:
    virtual ~AcceptedConnection();

    // When a byte last moved on the connection, in either direction.
    virtual std::chrono::steady_clock::time_point lastActivity() const = 0;
    // Closes the connection now to make room for a new one, printing a console line of its own
    // unless `quiet`. The acceptor has stopped counting it already.
    virtual void closeForRoom(bool quiet) = 0;

    // The peer's address as the acceptor counts it (dotted for IPv4).
    const QString &acceptedFrom() const { return m_address; }

private:
    friend class ConnectionAcceptor;
    QPointer<ConnectionAcceptor> m_acceptor;
    QString m_address;
};

// The accepting side of a TCP server: listens, accepts each connection itself with accept4(2)
// and hands over its descriptor, pauses and retries with a growing delay when accepting fails,
// and keeps the connections within AcceptLimits by closing one (connectionToClose) before a new
// one is served. Shared by the message server and the file offer server. Lives on its owner's
// thread; connections still counted when it is destroyed are deleted with it.
//
// QTcpServer keeps the first error its socket engine ever saw, so once one accept has ended in
// EAGAIN, a later EMFILE looks temporary too: it retries at once, for as long as no descriptor
// is free, at full processor load. Accepting here sees errno. QTcpServer is still used to bind.
class ConnectionAcceptor : public QObject
{
    Q_OBJECT

public:
    // Takes the accepted descriptor (non-blocking, close-on-exec), which it owns from then on, and
    // gives the connection made of it, which the acceptor counts from then on; nothing when no
    // connection could be made (the descriptor is then closed already). The connection must not
    // have read anything yet.
    using Serve = std::function<AcceptedConnection *(int descriptor)>;
    // Waits `pause` after a failed accept and then calls `resume`. The acceptor waits with a
    // timer of its own unless one is set (setPauseWaiter).
    using PauseWaiter = std::function<void(std::chrono::milliseconds pause, std::function<void()> resume)>;

    // `server` names the server in console lines ("server full with ...").
    ConnectionAcceptor(QString server, AcceptLimits limits, QObject *parent = nullptr);
    ~ConnectionAcceptor() override;

    // Binds and starts accepting; fails with the system's reason. The cap is lowered here to the
    // share of the descriptor limit.
    Result<void> listen(const QHostAddress &address, quint16 port, Serve serve);
    // Stops accepting. Connections accepted before are served until they end.
    void close();
    // Takes over the waiting between a failed accept and the next attempt; for tests, which then
    // decide when the pause is over instead of a clock.
    void setPauseWaiter(PauseWaiter waiter) { m_pauseWaiter = std::move(waiter); }

    bool isListening() const;
    // The bound port; 0 when not listening.
    quint16 serverPort() const;

    // The connection is over (or about to be): it no longer counts. Harmless when repeated.
    void ended(AcceptedConnection *connection);

    const QList<AcceptedConnection *> &connections() const { return m_connections; }
    const AcceptLimits &limits() const { return m_limits; }
    // Failed accept attempts so far (each is followed by a pause).
    int acceptFailures() const { return m_acceptFailures; }

private:
    struct Notice
    {
        QDeadlineTimer due{0};
        int closed = 0; // since the last notice
    };

    void acceptPending();
    void makeRoom(const QString &newcomer);
    void pauseAfterFailure(const QString &reason);
    void resumeAfterPause();

    QString m_server;
    AcceptLimits m_limits;
    Serve m_serve;
    PauseWaiter m_pauseWaiter;
    std::unique_ptr<QTcpServer> m_listener;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QList<AcceptedConnection *> m_connections;
    QTimer m_retry;
    std::chrono::milliseconds m_pause{0};
    Notice m_fullNotice;
    Notice m_perAddressNotice;
    int m_acceptFailures = 0;
    bool m_closed = false;
};

} // namespace ryvo
