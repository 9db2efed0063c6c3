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

class QSocketNotifier;
class QTcpServer;

namespace ryvo {

class ConnectionAcceptor;

// What a listening server allows itself, whatever the network sends it: a bounded number of
// connections, and a paced retry when the system refuses to hand over a new one.
struct AcceptLimits
{
    // Connections served at once. When full, the connection that has been idle longest is
    // closed to make room for a new one.
    int maxConnections = 256;
    // The connections may take at most 1/descriptorShare of the descriptor limit found when
    // listening starts; the rest of the program needs descriptors too.
    int descriptorShare = 4;
    // While full, the closing of connections for room is told on the console at most this often.
    std::chrono::milliseconds fullNoticeInterval = std::chrono::minutes(1);
    // Accepting that fails (no descriptor left) is retried after this pause, doubled on each
    // failure in a row up to the maximum, instead of at once.
    std::chrono::milliseconds acceptRetryFirst{100};
    std::chrono::milliseconds acceptRetryMax{5000};
};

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

private:
    friend class ConnectionAcceptor;
    QPointer<ConnectionAcceptor> m_acceptor;
};

// The accepting side of a TCP server: listens, accepts each connection itself with accept4(2)
// and hands over its descriptor, pauses and retries with a growing delay when accepting fails,
// and keeps the number of connections under the cap by closing the one idle longest. Shared by
// the message server and the file offer server. Lives on its owner's thread; connections still
// counted when it is destroyed are deleted with it.
//
// QTcpServer keeps the first error its socket engine ever saw, so once one accept has ended in
// EAGAIN, a later EMFILE looks temporary too: it retries at once, for as long as no descriptor
// is free, at full processor load. Accepting here sees errno. QTcpServer is still used to bind.
class ConnectionAcceptor : public QObject
{
    Q_OBJECT

public:
    // Takes the accepted descriptor (non-blocking, close-on-exec), which it owns from then on;
    // the connection made of it is registered with track() before it starts reading.
    using Serve = std::function<void(int descriptor)>;

    // `server` names the server in console lines ("server full with ...").
    ConnectionAcceptor(QString server, AcceptLimits limits, QObject *parent = nullptr);
    ~ConnectionAcceptor() override;

    // Binds and starts accepting; fails with the system's reason. The cap is lowered here to the
    // share of the descriptor limit.
    Result<void> listen(const QHostAddress &address, quint16 port, Serve serve);
    // Stops accepting. Connections accepted before are served until they end.
    void close();

    bool isListening() const;
    // The bound port; 0 when not listening.
    quint16 serverPort() const;

    void track(AcceptedConnection *connection);
    // The connection is over (or about to be): it no longer counts. Harmless when repeated.
    void ended(AcceptedConnection *connection);

    const QList<AcceptedConnection *> &connections() const { return m_connections; }
    const AcceptLimits &limits() const { return m_limits; }
    // Failed accept attempts so far (each is followed by a pause).
    int acceptFailures() const { return m_acceptFailures; }

private:
    void acceptPending();
    void makeRoom();
    void pauseAfterFailure(const QString &reason);

    QString m_server;
    AcceptLimits m_limits;
    Serve m_serve;
    std::unique_ptr<QTcpServer> m_listener;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QList<AcceptedConnection *> m_connections;
    QTimer m_retry;
    std::chrono::milliseconds m_pause{0};
    QDeadlineTimer m_fullNoticeDue{0};
    int m_closedForRoom = 0; // since the last notice
    int m_acceptFailures = 0;
    bool m_closed = false;
};

} // namespace ryvo
