#pragma once

#include "common/result.h"
#include "shell/peerconnector.h"
#include "shell/retryschedule.h"
#include "store/message.h"
#include "transport/tcpclient.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <chrono>
#include <deque>
#include <functional>
#include <optional>

namespace ryvo {

// The messages this device sends to one peer address, and the one connection they go out on.
// Owned by the home state, one per address, made on first use and kept for the run; the
// conversations of the fronts open it while their person has that peer open. Messages accepted
// for the peer keep going out, in order, on the peer's own connection when every conversation has
// moved on; the connection is closed once nothing is open on it and nothing waits.
//
// One message is in flight at a time: the next is written only once the previous one was
// answered or given up, so the peer's acknowledgement on that connection belongs to the message
// in flight, and a peer that reads one chunk as one message gets one message per read.
//
// A peer that cannot be reached (refused, no route, no answer to the connection attempt) is away:
// its messages wait, in order (waiting()), and the outbox tries again on its RetrySchedule and at
// once when the peer is heard from (peerHeard()). A message waits until it is answered, until the
// schedule's give-up limit from the moment it was queued, until the person cancels it, or until
// an attempt is refused for the peer's identity; the program stopping leaves it waiting in the
// history, and the next run queues it again (restore()).
//
// A message written but not answered within the answer limit, or whose connection ends first, is
// different: the peer may have stored it. The connection is closed so that a late answer can never
// be credited to a later message. Written on the secure channel with its identifier, it goes back
// to waiting and is written again (the peer stores a message with an identifier it holds only
// once), and is given up after kResends such tries; written on the plain wire it is given up at
// once, since the peer cannot tell a second copy from a new message. An answer while nothing is
// in flight is ignored (TCPClient prints it).
//
// How a connection is made, and whether the one held may still carry the next message, is the
// PeerConnector's to say: a connection that no longer fits the peer's trust is closed before
// anything more is written on it (at once when nothing is in flight on it, otherwise once the
// message in flight was answered or given up), and what waits goes out on a new one.
//
// Connection attempts end through the callbacks handed to connectAnew() and ensureConnected();
// each runs only while its context object lives. Lives on the event loop thread.
class Outbox : public QObject
{
    Q_OBJECT

public:
    // How long the peer's server has to answer the message in flight.
    static constexpr std::chrono::milliseconds kAnswerLimit{10'000};
    // How long the outbox waits for a new connection for messages that wait.
    static constexpr std::chrono::milliseconds kConnectLimit{5'000};
    // How often a message written on the secure channel and not answered is written again.
    static constexpr int kResends = 3;
    using Clock = std::function<QDateTime()>;

    // A message queued here, as waiting() and queued() tell it.
    struct Queued
    {
        qint64 rowId = 0;
        Message message;
        QDateTime since; // when it was queued
        bool waiting = false; // its peer is away: it waits for the next attempt
    };

    // Sets the status of the stored row `rowId`, then calls `done` on this thread with whether the
    // store kept it (when not, it printed why); `done` may come after later calls return.
    using StatusWriter =
        std::function<void(qint64 rowId, const QString &status, std::function<void(bool kept)> done)>;
    using Done = std::function<void(bool connected)>;
    // Another road for a message that waits for its peer (the site link): takes the message
    // `rowId` whose wire form with its identifier is `wire`, and answers whether it took it. A
    // message taken leaves this queue; its delivery is the carrier's to report.
    using Carrier = std::function<bool(qint64 rowId, const Message &message, const QByteArray &wire, const QString &uid)>;

    Outbox(const QString &address, quint16 port, std::chrono::milliseconds answerLimit, StatusWriter writeStatus,
           RouteSecurity secure = {}, QObject *parent = nullptr);
    ~Outbox() override;

    QString address() const { return m_address; }
    // TCPClient::kIdle, kConnected or kClosed, as the connection stands now.
    int connectState() const { return m_connector.client().connectState(); }
    // Connected, after taking in an end of the connection that has arrived.
    bool isConnected();
    // A message is in flight or waits behind one.
    bool isBusy() const { return m_inFlight.has_value() || !m_waiting.empty(); }
    // The held connection is a secure one.
    bool isSecure() const { return m_connector.client().isSecure(); }
    // Why the last attempt was refused for the peer's identity (a changed certificate, a
    // downgrade, no identity of our own), in plain words; empty when it was not.
    QString refusal() const { return m_connector.refusal(); }

    // A conversation shows this peer, and one stops showing it: with none left and nothing
    // waiting, a pending attempt is abandoned and the connection closed.
    void open();
    void close();

    // The person asked for the connection ("Reconnect", the peer chosen): an idle connection is
    // replaced by a new attempt; one carrying messages is kept and reported as it stands. `done`
    // gets the outcome, later, never inside this call.
    void connectAnew(const QString &name, const QObject *context, Done done);
    // Calls `done` with true at once when connected; otherwise when the attempt (started here
    // unless one is pending) ends or `limit` runs out, whichever comes first. An attempt cut off
    // by the limit is abandoned, and every caller waiting for it is told false. A later call
    // joins the wait and restarts the limit.
    void ensureConnected(std::chrono::milliseconds limit, const QObject *context, Done done);

    // Takes the stored message `rowId`, whose wire form is `bytes`, after every message taken
    // before it. Written when it is its turn; answered with delivered() or given up with
    // undelivered().
    // `uid` is its identifier on the secure channel (empty: none), `since` when it was queued.
    void enqueue(qint64 rowId, const Message &message, const QByteArray &bytes, const QString &uid = {},
                 const QDateTime &since = {});
    // Drops every message in flight or waiting without touching their rows: the program stops,
    // and the next run queues them again.
    void stopAll();
    // The person gives up the waiting message `rowId`: its row is marked not delivered and it is
    // never written. False when it is not waiting here (in flight, answered or unknown).
    bool cancel(qint64 rowId);
    // The peer was heard from: what waits is tried at once.
    void peerHeard();
    // The messages queued here and not in flight, in order.
    QList<Queued> queued() const;
    // The message `rowId` is queued here or in flight.
    bool holds(qint64 rowId) const;
    // How many of them wait for the peer to be back.
    int waitingCount() const;

    // The clock of the queue times and the give-up limit, and the retry schedule.
    void setClock(Clock clock) { m_clock = std::move(clock); }
    void setSchedule(RetrySchedule schedule) { m_schedule = std::move(schedule); }
    void setCarrier(Carrier carrier) { m_carrier = std::move(carrier); }
    QDateTime now() const { return m_clock ? m_clock() : QDateTime::currentDateTime(); }

signals:
    // The peer's server answered the message: its row is marked delivered. `message` is the
    // record as sent, with the delivered status.
    void delivered(const ryvo::Message &message);
    // The message was given up; its row is marked not delivered (or stays as it was when the
    // store failed). `message` is the record as sent, with the not-delivered status.
    void undelivered(const ryvo::Message &message);
    // The message `rowId` waits for its peer to be back (its row keeps the sent status).
    void waiting(qint64 rowId, const ryvo::Message &message);
    // waitingCount() may have changed.
    void waitingChanged();

private:
    struct Pending
    {
        qint64 rowId;
        Message message;
        QByteArray bytes;
        QString uid;
        QDateTime since;
        bool retried = false; // its write failed once already
        bool announced = false; // told as waiting
        bool sentSecure = false; // written on the secure channel, with its identifier
        int resends = 0;
    };
    struct Waiter
    {
        QPointer<const QObject> context;
        Done done;
    };

    void startAttempt(const QString &name);
    void abandonAttempt();
    void onUnfit();
    void finishWaiting(bool connected);
    void pump();
    void sendNext();
    void onAcknowledged(quint64 ticket);
    void onConnectStateChanged(int state);
    void giveUpInFlight();
    void giveUp(const Pending &pending);
    void closeIfUnused();
    // The in-flight message was not answered: back to waiting, or given up.
    void unanswered(Pending pending);
    void peerAway();
    void announceWaiting();
    // The peer is away: what the carrier takes goes its way.
    void handOver();
    void giveUpExpired();
    void onConnected();

    QString m_address;
    std::chrono::milliseconds m_answerLimit;
    StatusWriter m_writeStatus;
    PeerConnector m_connector;
    TCPClient &m_client; // m_connector's
    int m_openCount = 0;

    bool m_awaitingConnection = false; // the waiting messages wait for an attempt
    QList<Waiter> m_waiters;
    QTimer m_limitTimer;

    std::deque<Pending> m_waiting;
    std::optional<Pending> m_inFlight;
    quint64 m_inFlightTicket = 0;
    QTimer m_answerTimer;
    bool m_pumping = false;
    bool m_pumpAgain = false;

    Clock m_clock;
    Carrier m_carrier;
    RetrySchedule m_schedule;
    QTimer m_retryTimer;
    int m_failures = 0; // connection attempts for the queue failed in a row
};

} // namespace ryvo
