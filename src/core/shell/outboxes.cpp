/*
 * Keeps one Outbox per peer address and ties each to the message history: status changes go into
 * the history, and the outbox's signals are sent on as signals of this object. Messages reach an
 * outbox from three sides, a new message, a row sent again, or the rows left from an earlier run.
 * For the first two the history writes first, and its callback puts the message in the queue. Once
 * stopAll() has run, those callbacks no longer queue anything, so a late one leaves its row to the
 * history.
 */
#include "shell/outboxes.h"

#include "shell/chathistory.h"
#include "shell/deviceidentity.h"
#include "common/console.h"
#include "transport/wireformat.h"

#include <QPointer>

namespace ryvo {

Outboxes::Outboxes(Settings settings, ChatHistory &history, DeviceIdentity &identity, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_history(history)
    , m_identity(identity)
{
}

Outboxes::~Outboxes() = default;

Outbox &Outboxes::outbox(const QString &address)
{
    // operator[] adds an empty entry for an unknown address, which is filled below before anything
    // else can see it. Loops over the map rely on this and dereference every entry unchecked. A
    // std::map keeps its elements in place, so the returned Outbox stays valid while others are
    // added.
    std::unique_ptr<Outbox> &outbox = m_outboxes[address];
    if (!outbox) {
        RouteSecurity secure;
        // With a secure port of 0 the trust is null.
        secure.trust = m_settings.peerSecurePort != 0 ? &m_identity.trust() : nullptr;
        secure.port = m_settings.peerSecurePort;
        // Passed as a function, so the identity is asked for its configuration at the moment of
        // the call, not when the outbox is made.
        secure.configuration = [this] { return m_identity.tlsConfiguration(); };
        secure.attemptLimit = m_settings.secureAttemptLimit;
        outbox = std::make_unique<Outbox>(address, m_settings.peerMessagePort, m_settings.answerLimit,
                                          [this](qint64 rowId, const QString &status, std::function<void(bool)> done) {
                                              m_history.updateStatus(rowId, status, std::move(done));
                                          },
                                          std::move(secure));
        outbox->setClock(m_settings.clock);
        outbox->setSchedule(m_settings.schedule);
        connect(outbox.get(), &Outbox::delivered, this, &Outboxes::messageDelivered);
        connect(outbox.get(), &Outbox::undelivered, this, &Outboxes::messageUndelivered);
        connect(outbox.get(), &Outbox::waiting, this, &Outboxes::messageWaiting);
        connect(outbox.get(), &Outbox::waitingChanged, this, [this, address] { emit waitingChanged(address); });
        // Gives a late-made outbox the carrier set earlier; setCarrier() itself reaches only those
        // that exist.
        applyCarrier(address, *outbox);
    }
    return *outbox;
}

void Outboxes::setCarrier(Carrier carrier)
{
    m_carrier = std::move(carrier);
    for (const auto &[address, outbox] : m_outboxes)
        applyCarrier(address, *outbox);
}

void Outboxes::applyCarrier(const QString &address, Outbox &outbox)
{
    if (!m_carrier) {
        outbox.setCarrier({});
        return;
    }
    outbox.setCarrier([this, address](qint64 rowId, const Message &message, const QByteArray &wire, const QString &uid) {
        // Reads m_carrier at the time of the call, so the current one is used. False means not
        // taken, and the message stays in the outbox's queue.
        return m_carrier && m_carrier(address, rowId, message, wire, uid);
    });
}

void Outboxes::carriedDelivered(qint64 rowId, const Message &message)
{
    Message delivered = message;
    delivered.status = QString::fromLatin1(Message::kDeliveredStatus);
    // The store may answer after this object is gone, hence the QPointer. When the status was not
    // kept, no signal is sent.
    m_history.updateStatus(rowId, delivered.status, [self = QPointer<Outboxes>(this), delivered](bool kept) {
        if (self && kept)
            emit self->messageDelivered(delivered);
    });
}

const Outbox *Outboxes::findOutbox(const QString &address) const
{
    // Uses find() because operator[] would leave a null entry behind for a mere question.
    const auto found = m_outboxes.find(address);
    return found == m_outboxes.end() ? nullptr : found->second.get();
}

void Outboxes::stopAll()
{
    // Dropping the queues is not enough: a store callback still on its way would queue its message
    // afterwards. storeAndQueue() and sendAgain() check this flag in theirs.
    m_stopped = true;
    for (const auto &[address, outbox] : m_outboxes)
        outbox->stopAll();
}

namespace {

QByteArray wireForm(const Message &message)
{
    // Any type other than text is encoded as a file offer.
    return message.type == QLatin1String(Message::kTextType) ? wire::textMessage(message.content)
                                                              : wire::fileOffer(message.content);
}

} // namespace

void Outboxes::restore(const std::function<bool(const Message &offer)> &offered)
{
    const Result<QList<OutgoingRow>> pending = m_history.pendingOutgoing();
    if (!pending) {
        console(QStringLiteral("the messages waiting for their peers cannot be read: ") + pending.error());
        return;
    }
    for (const OutgoingRow &row : *pending) {
        // Without an `offered` function no offer is dropped here, and each goes on to the age
        // check like a text.
        if (row.message.type != QLatin1String(Message::kTextType) && offered && !offered(row.message)) {
            console(QStringLiteral("the offer of ") + row.message.content + QStringLiteral(" to ") + row.message.destIP
                    + QStringLiteral(" is given up: its file is no longer offered"));
            m_history.updateStatus(row.rowId, QString::fromLatin1(Message::kNotDeliveredStatus), [](bool) {});
            continue;
        }
        // A row whose time cannot be parsed is not tested for expiry; it is queued with an invalid
        // QDateTime.
        const std::optional<QDateTime> since = parseDateTimeText(row.since);
        if (since && m_settings.schedule.expired(*since, now())) {
            console(QStringLiteral("a message to ") + row.message.destIP + QStringLiteral(" waited too long, given up"));
            m_history.updateStatus(row.rowId, QString::fromLatin1(Message::kNotDeliveredStatus), [](bool) {});
            continue;
        }
        outbox(row.message.destIP).enqueue(row.rowId, row.message, wireForm(row.message), row.uid,
                                           since.value_or(QDateTime()));
    }
    if (!pending->isEmpty())
        console(QStringLiteral("%1 messages wait for their peers").arg(pending->size()));
}

void Outboxes::storeAndQueue(const Message &message, const QByteArray &bytes,
                             std::function<void(qint64 rowId)> beforeQueue, QObject *context,
                             std::function<void(Result<qint64> rowId)> done)
{
    // Identifier and time are fixed before storing, so the row and the queued message carry the
    // same ones.
    const QString uid = wire::newMessageId();
    const QDateTime since = now();
    m_history.storeQueued(message, uid, dateTimeText(since), this,
                          [this, message, bytes, uid, since, beforeQueue = std::move(beforeQueue),
                           caller = QPointer<QObject>(context), done = std::move(done)](Result<qint64> rowId) {
                              // Runs even while the program stops, since the row exists by then.
                              if (rowId && beforeQueue)
                                  beforeQueue(*rowId);
                              // Stored while the program stops: it waits in the history for the
                              // next run, which sends it once.
                              if (rowId && !m_stopped)
                                  outbox(message.destIP).enqueue(*rowId, message, bytes, uid, since);
                              // Only `done` depends on the context, and with a null context it is
                              // never called. It comes last because it moves `rowId` away.
                              if (caller)
                                  done(std::move(rowId));
                          });
}

Result<void> Outboxes::cancel(qint64 rowId)
{
    for (const auto &[address, outbox] : m_outboxes) {
        // A row id does not tell its peer, so the outboxes are asked in turn until one gives the
        // message up.
        if (outbox->cancel(rowId))
            return {};
    }
    return failure(QStringLiteral("no message %1 waits to be sent").arg(rowId));
}

Result<void> Outboxes::sendAgain(qint64 rowId)
{
    const Result<std::optional<OutgoingRow>> row = m_history.outgoing(rowId);
    if (!row)
        return failure(row.error());
    // Two failures are told apart: the outer Result is a failed read, the empty optional a row
    // that does not exist.
    if (!*row)
        return failure(QStringLiteral("no message %1 was sent from here").arg(rowId));
    Outbox &box = outbox((*row)->message.destIP);
    if (box.holds(rowId))
        return failure(QStringLiteral("message %1 is still being sent").arg(rowId));
    // Covers the gap in which the history is still writing and the outbox does not hold the row
    // yet. Asked twice for row 42, the second call is refused here before the callback has run,
    // and by holds() after it.
    if (m_requeueing.contains(rowId))
        return failure(QStringLiteral("message %1 is still being sent").arg(rowId));
    // A fresh time, so the give-up limit counts from now and not from the first sending.
    const QDateTime since = now();
    m_requeueing.insert(rowId);
    m_history.requeueOutgoing(rowId, dateTimeText(since), this, [this, rowId, row = **row, since](const Result<void> &requeued) {
        // Removed on success and failure alike; otherwise a row whose store failed could not be
        // sent again in this run.
        m_requeueing.remove(rowId);
        if (!requeued) {
            console(QStringLiteral("message to ") + row.message.destIP + QStringLiteral(" not sent again: ")
                    + requeued.error());
            Message given = row.message;
            given.status = QString::fromLatin1(Message::kNotDeliveredStatus);
            emit messageUndelivered(given);
            return;
        }
        if (!m_stopped)
            outbox(row.message.destIP).enqueue(rowId, row.message, wireForm(row.message), row.uid, since);
    });
    // Success means the request was accepted; a later store failure is told through
    // messageUndelivered().
    return {};
}

Result<void> Outboxes::sendAgain(const Message &message)
{
    Message sent = message;
    // The page's copy may carry another status, so the lookup is always made with the sent one.
    sent.status = QString::fromLatin1(Message::kSentStatus);
    const Result<std::optional<qint64>> rowId = m_history.outgoingRowOf(sent);
    if (!rowId)
        return failure(rowId.error());
    if (!*rowId)
        return failure(QStringLiteral("the message is not found among those sent from here"));
    return sendAgain(**rowId);
}

std::optional<Outboxes::Waiting> Outboxes::waitingOf(const Message &message) const
{
    const Outbox *box = findOutbox(message.destIP);
    if (!box)
        return std::nullopt;
    for (const Outbox::Queued &queued : box->queued()) {
        // The record has no row id, so four fields identify it, and status is left out. Of two
        // identical messages the first in the queue is returned.
        if (queued.waiting && queued.message.destIP == message.destIP && queued.message.type == message.type
            && queued.message.content == message.content && queued.message.datetime == message.datetime)
            return Waiting{queued.rowId, queued.message, queued.since};
    }
    return std::nullopt;
}

void Outboxes::peerHeard(const QString &address)
{
    if (const auto found = m_outboxes.find(address); found != m_outboxes.end())
        found->second->peerHeard();
}

QList<Outboxes::Waiting> Outboxes::waiting() const
{
    QList<Waiting> all;
    for (const auto &[address, outbox] : m_outboxes) {
        for (const Outbox::Queued &queued : outbox->queued()) {
            if (queued.waiting)
                all.append({queued.rowId, queued.message, queued.since});
        }
    }
    return all;
}

int Outboxes::waitingCount(const QString &address) const
{
    const Outbox *outbox = findOutbox(address);
    return outbox ? outbox->waitingCount() : 0;
}

} // namespace ryvo
