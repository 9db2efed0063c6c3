#pragma once

#include "common/result.h"
#include "shell/peertrust.h"
#include "store/message.h"
#include "transport/tcpclient.h"

#include <QByteArray>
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

// How an outbox reaches its peer's secure port.
struct OutboxSecurity
{
    PeerTrust *trust = nullptr; // null: plain connections only
    quint16 port = 2025;
    // This device's TLS settings; null when it has no identity.
    std::function<const QSslConfiguration *()> configuration;
    // How long a secure attempt may take before a peer not known to speak it is spoken to in
    // plain (a peer whose system drops what comes to a closed port never refuses it).
    std::chrono::milliseconds attemptLimit{3'000};
};

// The messages this device sends to one peer address, and the one connection they go out on.
// Owned by the home state, one per address, made on first use and kept for the run; the
// conversations of the fronts open it while their person has that peer open. Messages accepted
// for the peer keep going out, in order, on the peer's own connection when every conversation has
// moved on; the connection is closed once nothing is open on it and nothing waits.
//
// One message is in flight at a time: the next is written only once the previous one was
// answered or given up, so the peer's acknowledgement on that connection belongs to the message
// in flight, and a peer that reads one chunk as one message gets one message per read. A message
// whose answer does not come within the answer limit, or whose connection ends first, is given
// up: its row is marked not delivered, the connection is closed so that a late answer can never be
// credited to a later message, and the messages behind it go out on a new connection. When that
// connection cannot be made, they are given up as well. An answer while nothing is in flight is
// ignored (TCPClient prints it).
//
// Which wire a connection uses is the peer's trust's to say (PeerTrust::route): a peer pinned by
// its certificate is reached over the secure channel only, and a different certificate there is
// refused before anything is written; a peer never reached securely is tried on the secure port
// first, for at most the secure attempt limit, and spoken to in plain when it does not answer
// there; a pinned peer whose secure port does not answer but whose plain port does has been
// downgraded and gets nothing until the person trusts it. refusal() then says why. Without a
// trust (OutboxSecurity::trust null) every connection is plain.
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

    // Sets the status of the stored row `rowId`; fails when the store could not (it printed why).
    using StatusWriter = std::function<Result<void>(qint64 rowId, const QString &status)>;
    using Done = std::function<void(bool connected)>;


    Outbox(const QString &address, quint16 port, std::chrono::milliseconds answerLimit, StatusWriter writeStatus,
           OutboxSecurity secure = {}, QObject *parent = nullptr);
    ~Outbox() override;

    QString address() const { return m_address; }
    // TCPClient::kIdle, kConnected or kClosed, as the connection stands now.
    int connectState() const { return m_client.connectState(); }
    // Connected, after taking in an end of the connection that has arrived.
    bool isConnected();
    // A message is in flight or waits behind one.
    bool isBusy() const { return m_inFlight.has_value() || !m_waiting.empty(); }
    // The held connection is a secure one.
    bool isSecure() const { return m_client.isSecure(); }
    // Why the last attempt was refused for the peer's identity (a changed certificate, a
    // downgrade, no identity of our own), in plain words; empty when it was not.
    QString refusal() const { return m_refusal; }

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
    void enqueue(qint64 rowId, const Message &message, const QByteArray &bytes);
    // Gives up every message in flight or waiting (the program stops).
    void giveUpAll();

signals:
    // The peer's server answered the message: its row is marked delivered. `message` is the
    // record as sent, with the delivered status.
    void delivered(const ryvo::Message &message);
    // The message was given up; its row is marked not delivered (or stays as it was when the
    // store failed). `message` is the record as sent, with the not-delivered status.
    void undelivered(const ryvo::Message &message);

private:
    struct Pending
    {
        qint64 rowId;
        Message message;
        QByteArray bytes;
        bool retried = false; // its write failed once already
    };
    struct Waiter
    {
        QPointer<const QObject> context;
        Done done;
    };

    void startAttempt(const QString &name);
    // The steps of one attempt, each going on only while `attempt` is the latest.
    void attemptPlain(const QString &name, quint64 attempt, bool downgradeProbe);
    void attemptSecure(const QString &name, quint64 attempt, PeerTrust::Route route);
    void secureFailed(const QString &name, quint64 attempt, PeerTrust::Route route, TCPClient::Failure failure);
    void attemptEnded(quint64 attempt, bool connected);
    void finishWaiting(bool connected);
    void pump();
    void sendNext();
    void onAcknowledged(quint64 ticket);
    void onConnectStateChanged(int state);
    void giveUpInFlight();
    void giveUp(const Pending &pending);
    void closeIfUnused();

    QString m_address;
    std::chrono::milliseconds m_answerLimit;
    OutboxSecurity m_secure;
    QTimer m_secureLimitTimer;
    QString m_refusal;
    StatusWriter m_writeStatus;
    TCPClient m_client;
    int m_openCount = 0;

    quint64 m_attempt = 0; // number of the latest attempt; answers of earlier ones are ignored
    bool m_attemptPending = false;
    bool m_awaitingConnection = false; // the waiting messages wait for an attempt
    QList<Waiter> m_waiters;
    QTimer m_limitTimer;

    std::deque<Pending> m_waiting;
    std::optional<Pending> m_inFlight;
    quint64 m_inFlightTicket = 0;
    QTimer m_answerTimer;
    bool m_pumping = false;
    bool m_pumpAgain = false;
};

} // namespace ryvo
