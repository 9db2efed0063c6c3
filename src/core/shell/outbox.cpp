#include "shell/outbox.h"

#include "common/console.h"
#include "transport/wireformat.h"

#include <algorithm>

namespace ryvo {

Outbox::Outbox(const QString &address, quint16 port, std::chrono::milliseconds answerLimit, StatusWriter writeStatus,
               RouteSecurity secure, QObject *parent)
    : QObject(parent)
    , m_address(address)
    , m_answerLimit(answerLimit)
    , m_writeStatus(std::move(writeStatus))
    , m_connector(address, port, std::move(secure))
    , m_client(m_connector.client())
{
    m_limitTimer.setSingleShot(true);
    connect(&m_limitTimer, &QTimer::timeout, this, [this] {
        // The callers are told the peer is unreachable; a late success must not act on it.
        abandonAttempt();
        finishWaiting(false);
    });
    connect(&m_connector, &PeerConnector::unfit, this, &Outbox::onUnfit);
    m_answerTimer.setSingleShot(true);
    connect(&m_answerTimer, &QTimer::timeout, this, [this] {
        console(QStringLiteral("no answer from ") + m_address + QStringLiteral(" in time"));
        giveUpInFlight();
    });
    m_retryTimer.setSingleShot(true);
    connect(&m_retryTimer, &QTimer::timeout, this, [this] {
        giveUpExpired();
        pump();
    });
    connect(&m_client, &TCPClient::messageAcknowledged, this, &Outbox::onAcknowledged);
    connect(&m_client, &TCPClient::connectStateChanged, this, &Outbox::onConnectStateChanged);
}

Outbox::~Outbox()
{
    m_waiters.clear();
    m_answerTimer.stop();
    QObject::disconnect(&m_client, nullptr, this, nullptr);
    m_client.disconnect();
}

bool Outbox::isConnected()
{
    m_client.checkForEnd();
    return m_client.connectState() == TCPClient::kConnected;
}

void Outbox::open()
{
    ++m_openCount;
}

void Outbox::close()
{
    if (m_openCount > 0)
        --m_openCount;
    closeIfUnused();
}

void Outbox::closeIfUnused()
{
    if (m_openCount > 0 || isBusy())
        return;
    abandonAttempt();
    finishWaiting(false);
}

void Outbox::connectAnew(const QString &name, const QObject *context, Done done)
{
    if (isBusy() && isConnected()) {
        // Replacing the connection would give up the message in flight on it.
        QTimer::singleShot(0, this, [context = QPointer<const QObject>(context), done = std::move(done)] {
            if (context)
                done(true);
        });
        return;
    }
    // Closed first: a message sent while the new attempt is pending waits for it rather than
    // going out on a connection about to be replaced.
    m_client.disconnect();
    m_waiters.append({context, std::move(done)});
    startAttempt(name);
}

void Outbox::ensureConnected(std::chrono::milliseconds limit, const QObject *context, Done done)
{
    if (isConnected()) {
        done(true);
        return;
    }
    m_waiters.append({context, std::move(done)});
    m_limitTimer.start(limit);
    if (!m_connector.isPending())
        startAttempt(QString());
}

void Outbox::startAttempt(const QString &name)
{
    m_connector.connect(name, [this](bool connected) {
        const QPointer<Outbox> self(this);
        finishWaiting(connected);
        if (self && connected)
            onConnected();
    });
}

void Outbox::onConnected()
{
    // However the connection came (the person's "Reconnect", a send), what waits goes out on it.
    m_failures = 0;
    if (m_retryTimer.isActive()) {
        m_retryTimer.stop();
        pump();
    }
}

void Outbox::abandonAttempt()
{
    m_connector.abandon();
}

void Outbox::onUnfit()
{
    // A message in flight keeps its connection until it is answered or given up, so that its
    // answer is still read; sendNext() closes the connection before writing the next.
    if (m_inFlight)
        return;
    m_client.disconnect();
}

void Outbox::finishWaiting(bool connected)
{
    m_limitTimer.stop();
    // Taken first: a caller may start the next wait from inside its callback.
    const QList<Waiter> waiters = std::exchange(m_waiters, {});
    for (const Waiter &waiter : waiters) {
        if (waiter.context)
            waiter.done(connected);
    }
}

void Outbox::enqueue(qint64 rowId, const Message &message, const QByteArray &bytes, const QString &uid,
                     const QDateTime &since)
{
    m_waiting.push_back({rowId, message, bytes, uid, since.isValid() ? since : now()});
    pump();
}

void Outbox::peerHeard()
{
    if (!m_retryTimer.isActive())
        return;
    m_retryTimer.stop();
    const QPointer<Outbox> self(this);
    giveUpExpired();
    if (self)
        pump();
}

bool Outbox::cancel(qint64 rowId)
{
    const auto found = std::find_if(m_waiting.begin(), m_waiting.end(),
                                    [rowId](const Pending &pending) { return pending.rowId == rowId; });
    if (found == m_waiting.end())
        return false;
    const Pending cancelled = std::move(*found);
    m_waiting.erase(found);
    console(QStringLiteral("message to ") + m_address + QStringLiteral(" cancelled"));
    const QPointer<Outbox> self(this);
    giveUp(cancelled);
    if (!self)
        return true;
    emit waitingChanged();
    if (m_waiting.empty())
        m_retryTimer.stop();
    if (self && !m_inFlight)
        pump();
    return true;
}

QList<Outbox::Queued> Outbox::queued() const
{
    QList<Queued> queued;
    for (const Pending &pending : m_waiting)
        queued.append({pending.rowId, pending.message, pending.since, pending.announced});
    return queued;
}

bool Outbox::holds(qint64 rowId) const
{
    return (m_inFlight && m_inFlight->rowId == rowId)
        || std::any_of(m_waiting.begin(), m_waiting.end(), [rowId](const Pending &pending) { return pending.rowId == rowId; });
}

int Outbox::waitingCount() const
{
    return int(std::count_if(m_waiting.begin(), m_waiting.end(), [](const Pending &pending) { return pending.announced; }));
}

void Outbox::announceWaiting()
{
    bool changed = false;
    const QPointer<Outbox> self(this);
    for (Pending &pending : m_waiting) {
        if (pending.announced)
            continue;
        pending.announced = true;
        changed = true;
        const qint64 rowId = pending.rowId;
        const Message message = pending.message;
        emit waiting(rowId, message);
        if (!self)
            return;
    }
    if (changed)
        emit waitingChanged();
}

void Outbox::handOver()
{
    if (!m_carrier)
        return;
    // Told as waiting first: it waits for the carrier's receipt as it did for the peer's answer.
    const QPointer<Outbox> self(this);
    announceWaiting();
    if (!self)
        return;
    bool changed = false;
    for (auto it = m_waiting.begin(); it != m_waiting.end();) {
        // Only a message with an identifier: the recipient stores it once however often it comes.
        if (it->uid.isEmpty() || !m_carrier(it->rowId, it->message, wire::withMessageId(it->bytes, it->uid), it->uid)) {
            ++it;
            continue;
        }
        it = m_waiting.erase(it);
        changed = true;
    }
    if (changed) {
        if (m_waiting.empty())
            m_retryTimer.stop();
        emit waitingChanged();
    }
}

void Outbox::giveUpExpired()
{
    const QDateTime at = now();
    const QPointer<Outbox> self(this);
    bool changed = false;
    for (auto it = m_waiting.begin(); it != m_waiting.end();) {
        if (!m_schedule.expired(it->since, at)) {
            ++it;
            continue;
        }
        const Pending expired = std::move(*it);
        it = m_waiting.erase(it);
        changed = true;
        console(QStringLiteral("message to ") + m_address + QStringLiteral(" waited too long, given up"));
        giveUp(expired);
        if (!self)
            return;
    }
    if (changed)
        emit waitingChanged();
}

void Outbox::peerAway()
{
    ++m_failures;
    giveUpExpired();
    if (m_waiting.empty())
        return;
    const QPointer<Outbox> self(this);
    handOver();
    if (!self || m_waiting.empty())
        return;
    const std::chrono::milliseconds delay = m_schedule.delayAfter(m_failures);
    console(QStringLiteral("no connection to ") + m_address
            + QStringLiteral(", %1 messages wait; next try in %2 s").arg(m_waiting.size()).arg(delay.count() / 1000));
    m_retryTimer.start(delay);
    announceWaiting();
}

void Outbox::pump()
{
    // Written from inside the client's signals too: the inner call leaves the work to the outer.
    if (m_pumping) {
        m_pumpAgain = true;
        return;
    }
    const QPointer<Outbox> self(this);
    m_pumping = true;
    do {
        m_pumpAgain = false;
        sendNext();
    } while (self && m_pumpAgain);
    if (self)
        m_pumping = false;
}

void Outbox::sendNext()
{
    if (m_inFlight)
        return;
    if (m_waiting.empty()) {
        closeIfUnused();
        return;
    }
    if (isConnected() && !m_connector.fits()) {
        console(QStringLiteral("the connection to ") + m_address
                + QStringLiteral(" no longer fits its trust and is replaced"));
        m_client.disconnect();
    }
    if (!isConnected()) {
        if (m_awaitingConnection)
            return;
        if (m_retryTimer.isActive()) {
            // Away: what comes now waits with the rest for the next attempt, or takes the other road.
            announceWaiting();
            handOver();
            return;
        }
        m_awaitingConnection = true;
        ensureConnected(kConnectLimit, this, [this](bool connected) {
            m_awaitingConnection = false;
            if (connected) {
                m_failures = 0;
                pump();
                return;
            }
            if (refusal().isEmpty()) {
                peerAway();
                return;
            }
            // Refused for the peer's identity: waiting would not change that, the person must.
            if (!m_waiting.empty())
                console(QStringLiteral("no connection to ") + m_address + QStringLiteral(", %1 waiting messages given up")
                                                                               .arg(m_waiting.size()));
            const QPointer<Outbox> self(this);
            while (self && !m_waiting.empty()) {
                const Pending pending = std::move(m_waiting.front());
                m_waiting.pop_front();
                giveUp(pending);
            }
            if (self)
                pump();
        });
        return;
    }
    Pending next = std::move(m_waiting.front());
    m_waiting.pop_front();
    if (next.announced)
        emit waitingChanged();
    next.announced = false;
    next.sentSecure = m_client.isSecure() && !next.uid.isEmpty();
    // isConnected() above has just taken in what arrived.
    const std::optional<quint64> ticket = m_client.sendData(
        next.sentSecure ? wire::withMessageId(next.bytes, next.uid) : next.bytes, TCPClient::EndCheck::Done);
    if (!ticket) {
        // Not written: the connection turned out to have ended (the client printed why). The
        // message goes once more on a new connection; it never reached the peer whole.
        if (!next.retried) {
            next.retried = true;
            m_waiting.push_front(std::move(next));
            m_client.disconnect();
        } else {
            giveUp(next);
        }
        m_pumpAgain = true;
        return;
    }
    m_inFlight = std::move(next);
    m_inFlightTicket = *ticket;
    m_answerTimer.start(m_answerLimit);
}

void Outbox::onAcknowledged(quint64 ticket)
{
    if (!m_inFlight || ticket != m_inFlightTicket)
        return;
    m_answerTimer.stop();
    Pending answered = std::move(*m_inFlight);
    m_inFlight.reset();
    const QString delivered = QString::fromLatin1(Message::kDeliveredStatus);
    answered.message.status = delivered;
    // The store is the record: a status it could not keep is not announced, and one it keeps is
    // announced once it is there to be read back. The next message goes out meanwhile.
    m_writeStatus(answered.rowId, delivered, [self = QPointer<Outbox>(this), message = answered.message](bool kept) {
        if (self && kept)
            emit self->delivered(message);
    });
    pump();
}

void Outbox::onConnectStateChanged(int state)
{
    if (state != TCPClient::kClosed)
        return;
    if (m_inFlight) {
        console(QStringLiteral("connection to ") + m_address + QStringLiteral(" ended before the message was answered"));
        m_answerTimer.stop();
        Pending ended = std::move(*m_inFlight);
        m_inFlight.reset();
        const QPointer<Outbox> self(this);
        unanswered(std::move(ended));
        if (!self)
            return;
    }
    pump();
}

void Outbox::giveUpInFlight()
{
    m_answerTimer.stop();
    if (!m_inFlight)
        return;
    Pending pending = std::move(*m_inFlight);
    m_inFlight.reset();
    const QPointer<Outbox> self(this);
    // Closed before anything else can write: a late answer is never read, so never credited to
    // the next message; what waits goes out on a new connection.
    m_client.disconnect();
    if (!self)
        return;
    unanswered(std::move(pending));
    if (self)
        pump();
}

void Outbox::unanswered(Pending pending)
{
    if (!pending.sentSecure || pending.resends >= kResends) {
        console(QStringLiteral("message to ") + m_address + QStringLiteral(" given up"));
        giveUp(pending);
        return;
    }
    ++pending.resends;
    pending.retried = false;
    console(QStringLiteral("message to ") + m_address + QStringLiteral(" waits to be written again (%1 of %2)")
                                                            .arg(pending.resends)
                                                            .arg(kResends));
    m_waiting.push_front(std::move(pending));
}

void Outbox::giveUp(const Pending &pending)
{
    const QString notDelivered = QString::fromLatin1(Message::kNotDeliveredStatus);
    Message message = pending.message;
    message.status = notDelivered;
    // Announced even when the store could not keep the status: not being told is worse.
    m_writeStatus(pending.rowId, notDelivered, [self = QPointer<Outbox>(this), message](bool) {
        if (self)
            emit self->undelivered(message);
    });
}

void Outbox::stopAll()
{
    m_answerTimer.stop();
    m_retryTimer.stop();
    // Their rows keep the sent status and their place in the queue of the history.
    const bool hadWaiting = waitingCount() > 0;
    m_waiting.clear();
    m_inFlight.reset();
    const QPointer<Outbox> self(this);
    m_client.disconnect();
    if (self && hadWaiting)
        emit waitingChanged();
}

} // namespace ryvo
