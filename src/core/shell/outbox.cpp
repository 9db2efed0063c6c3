#include "shell/outbox.h"

#include "common/console.h"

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
        console(QStringLiteral("no answer from ") + m_address + QStringLiteral(" in time, message given up"));
        giveUpInFlight();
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
    m_connector.connect(name, [this](bool connected) { finishWaiting(connected); });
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

void Outbox::enqueue(qint64 rowId, const Message &message, const QByteArray &bytes)
{
    m_waiting.push_back({rowId, message, bytes});
    pump();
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
        m_awaitingConnection = true;
        ensureConnected(kConnectLimit, this, [this](bool connected) {
            m_awaitingConnection = false;
            if (connected) {
                pump();
                return;
            }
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
    // isConnected() above has just taken in what arrived.
    const std::optional<quint64> ticket = m_client.sendData(next.bytes, TCPClient::EndCheck::Done);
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
        console(QStringLiteral("connection to ") + m_address
                + QStringLiteral(" ended before the message was answered, message given up"));
        m_answerTimer.stop();
        const Pending ended = std::move(*m_inFlight);
        m_inFlight.reset();
        const QPointer<Outbox> self(this);
        giveUp(ended);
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
    const Pending unanswered = std::move(*m_inFlight);
    m_inFlight.reset();
    const QPointer<Outbox> self(this);
    // Closed before anything else can write: a late answer is never read, so never credited to
    // the next message; what waits goes out on a new connection.
    m_client.disconnect();
    if (!self)
        return;
    giveUp(unanswered);
    if (self)
        pump();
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

void Outbox::giveUpAll()
{
    m_answerTimer.stop();
    std::deque<Pending> all = std::exchange(m_waiting, {});
    if (m_inFlight) {
        all.push_front(std::move(*m_inFlight));
        m_inFlight.reset();
    }
    const QPointer<Outbox> self(this);
    m_client.disconnect();
    for (const Pending &pending : all) {
        if (!self)
            return;
        giveUp(pending);
    }
}

} // namespace ryvo
