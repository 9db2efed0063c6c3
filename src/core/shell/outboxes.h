#pragma once

#include "shell/outbox.h"
#include "store/message.h"

#include <QObject>
#include <QString>

#include <QDateTime>
#include <QList>
#include <QSet>

#include <chrono>
#include <functional>
#include <map>
#include <memory>

namespace ryvo {

class ChatHistory;
class DeviceIdentity;

// The conversations' registry of outboxes: the messages sent to each peer and their connection
// (Outbox), made on first use and kept for the run, each reaching its peer the way the trust says
// and writing its delivery status to the history. Owned by the home state.
class Outboxes : public QObject
{
    Q_OBJECT

public:
    struct Settings
    {
        quint16 peerMessagePort = 2023; // the peers' message servers
        std::chrono::milliseconds answerLimit = Outbox::kAnswerLimit;
        quint16 peerSecurePort = 2025;  // 0: peers are spoken to on the plain wire only
        std::chrono::milliseconds secureAttemptLimit = RouteSecurity().attemptLimit;
        RetrySchedule schedule = {};
        Outbox::Clock clock = {}; // empty: the system's
    };
    // A message queued for a peer, as waiting() lists it.
    struct Waiting
    {
        qint64 rowId = 0;
        Message message;
        QDateTime since;
    };

    // `history` and `identity` must outlive this.
    Outboxes(Settings settings, ChatHistory &history, DeviceIdentity &identity, QObject *parent = nullptr);
    ~Outboxes() override;

    // The port of the peers' message servers.
    quint16 peerMessagePort() const { return m_settings.peerMessagePort; }
    // The outbox of `address`, made on first use.
    Outbox &outbox(const QString &address);
    // The outbox of `address` if one was made; null otherwise.
    const Outbox *findOutbox(const QString &address) const;
    // Drops every queue without touching the rows (the program stops): the next run queues the
    // waiting rows again, among them those whose store returns after this.
    void stopAll();
    // Queues again the rows of the history that still wait for their peer's answer (start-up).
    // A file offer whose file `offered` does not know any more is given up instead: the peer
    // could not fetch it.
    void restore(const std::function<bool(const Message &offer)> &offered = {});
    // Stores `message` with a new identifier (on the history's store thread) and, once its commit
    // returned, queues it on its peer's outbox: the messages go into their outboxes in the order
    // of the calls, and none reaches the wire before it is stored. `beforeQueue` runs with the
    // row's id once it is stored and before it can be written; then `done` gets the row's id, or
    // why nothing was stored (nothing queued either), unless `context` is gone by then. A stored
    // message is queued whether or not `context` lives.
    void storeAndQueue(const Message &message, const QByteArray &bytes, std::function<void(qint64 rowId)> beforeQueue,
                       QObject *context, std::function<void(Result<qint64> rowId)> done);
    // The person gives up the waiting message `rowId` (Outbox::cancel): marked not delivered,
    // never written. Fails with the reason when it does not wait.
    Result<void> cancel(qint64 rowId);
    // "Send again" of the given-up row `rowId`: queued again as it was, with its identifier, so
    // that a RYVO peer that stored it after all does not store it twice. Fails with the reason
    // when it is not a given-up message of the queue. The row is put back into the queue of the
    // history on the store thread and taken by the outbox once that returned; when the store
    // cannot keep it, a console line says why and messageUndelivered() tells it again.
    Result<void> sendAgain(qint64 rowId);
    // The same for the sent record `message` as a page holds it; fails when its row is not found.
    Result<void> sendAgain(const Message &message);
    // `message` (a sent record as a page holds it) while it waits for its peer; nothing otherwise.
    std::optional<Waiting> waitingOf(const Message &message) const;
    // The peer at `address` was heard from: what waits for it is tried at once.
    void peerHeard(const QString &address);
    // The messages that wait for their peers, oldest first per peer.
    QList<Waiting> waiting() const;
    // How many messages wait for the peer at `address`.
    int waitingCount(const QString &address) const;
    // Another road for what waits for a peer (Outbox::Carrier): called with the peer's address;
    // set on every outbox, those made before included. Empty: none.
    using Carrier = std::function<bool(const QString &address, qint64 rowId, const Message &message,
                                       const QByteArray &wire, const QString &uid)>;
    void setCarrier(Carrier carrier);
    // The carrier's receipt for `message` (the record as sent): its row `rowId` is marked
    // delivered, and messageDelivered() follows once the store kept it.
    void carriedDelivered(qint64 rowId, const Message &message);
    // The time of the outboxes' clock.
    QDateTime now() const { return m_settings.clock ? m_settings.clock() : QDateTime::currentDateTime(); }

signals:
    // A message sent to a peer was answered by its server; its row is marked delivered.
    void messageDelivered(const ryvo::Message &message);
    // A message sent to a peer was given up (Outbox: the waiting limit, a cancel, a refused
    // identity, or no answer on the plain wire or after the tries on the secure channel); its row
    // is marked not delivered. The peer's preview does not change.
    void messageUndelivered(const ryvo::Message &message);
    // A message sent to a peer waits for the peer to be back; its row keeps the sent status.
    void messageWaiting(qint64 rowId, const ryvo::Message &message);
    // waitingCount(address) may have changed.
    void waitingChanged(const QString &address);

private:
    void applyCarrier(const QString &address, Outbox &outbox);

    Settings m_settings;
    Carrier m_carrier;
    ChatHistory &m_history;
    DeviceIdentity &m_identity;
    std::map<QString, std::unique_ptr<Outbox>> m_outboxes; // by peer address
    QSet<qint64> m_requeueing;                              // rows sent again, not yet back in the queue
    bool m_stopped = false;                                 // stopAll(): nothing is queued any more
};

} // namespace ryvo
