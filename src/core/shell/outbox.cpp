#include "shell/outbox.h"

#include "common/console.h"

namespace ryvo {

Outbox::Outbox(const QString &address, quint16 port, std::chrono::milliseconds answerLimit, StatusWriter writeStatus,
               OutboxSecurity secure, QObject *parent)
    : QObject(parent)
    , m_address(address)
    , m_answerLimit(answerLimit)
    , m_secure(std::move(secure))
    , m_writeStatus(std::move(writeStatus))
    , m_client(port)
{
    m_secureLimitTimer.setSingleShot(true);
    m_limitTimer.setSingleShot(true);
    connect(&m_limitTimer, &QTimer::timeout, this, [this] {
        // The callers are told the peer is unreachable; a late success must not act on it.
        m_secureLimitTimer.stop();
        m_client.disconnect();
        m_attemptPending = false;
        ++m_attempt;
        finishWaiting(false);
    });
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
    ++m_attempt;
    m_attemptPending = false;
    m_secureLimitTimer.stop();
    m_client.disconnect();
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
    if (!m_attemptPending)
        startAttempt(QString());
}

void Outbox::startAttempt(const QString &name)
{
    const quint64 attempt = ++m_attempt;
    m_attemptPending = true;
    m_refusal.clear();
    m_secureLimitTimer.stop();
    const PeerTrust::Route route = m_secure.trust ? m_secure.trust->route(m_address) : PeerTrust::Route::Plain;
    const QSslConfiguration *configuration = m_secure.configuration ? m_secure.configuration() : nullptr;
    if (route == PeerTrust::Route::Refused || ((route == PeerTrust::Route::Secure) && !configuration)) {
        m_refusal = m_secure.trust->refusal(m_address);
        console(QStringLiteral("nothing sent to ") + m_address + QStringLiteral(": ") + m_refusal);
        // Ended later, as every attempt does, so no callback runs inside the caller's call.
        QTimer::singleShot(0, this, [this, attempt] { attemptEnded(attempt, false); });
        return;
    }
    if (route == PeerTrust::Route::Plain || !configuration) {
        attemptPlain(name, attempt, false);
        return;
    }
    attemptSecure(name, attempt, route);
}

void Outbox::attemptSecure(const QString &name, quint64 attempt, PeerTrust::Route route)
{
    TCPClient::SecureAttempt secure;
    secure.port = m_secure.port;
    secure.configuration = *m_secure.configuration();
    secure.acceptPeer = [this](const QString &fingerprint) {
        return m_secure.trust->secureContact(m_address, fingerprint) != PeerTrust::Contact::Changed;
    };
    m_secureLimitTimer.disconnect(this);
    connect(&m_secureLimitTimer, &QTimer::timeout, this, [this, name, attempt, route] {
        if (attempt != m_attempt)
            return;
        console(QStringLiteral("no secure answer from ") + m_address + QStringLiteral(" in time"));
        m_client.disconnect();
        secureFailed(name, attempt, route, TCPClient::Failure::Unreachable);
    });
    m_secureLimitTimer.start(m_secure.attemptLimit);
    m_client.connectSecure(name, m_address, secure, [this, name, attempt, route](const QString &, const QString &, bool connected) {
        if (attempt != m_attempt)
            return;
        m_secureLimitTimer.stop();
        if (connected) {
            attemptEnded(attempt, true);
            return;
        }
        secureFailed(name, attempt, route, m_client.lastFailure());
    });
}

void Outbox::secureFailed(const QString &name, quint64 attempt, PeerTrust::Route route, TCPClient::Failure failure)
{
    if (failure == TCPClient::Failure::PeerRefused) {
        m_refusal = m_secure.trust->refusal(m_address);
        console(QStringLiteral("nothing sent to ") + m_address + QStringLiteral(": ") + m_refusal);
        attemptEnded(attempt, false);
        return;
    }
    if (route == PeerTrust::Route::SecureOrPlain) {
        m_secure.trust->notePlainOnly(m_address);
        attemptPlain(name, attempt, false);
        return;
    }
    if (failure == TCPClient::Failure::Handshake) {
        // Something answered on the secure port but not with the secure channel: no downgrade
        // to tell, and nothing to send on.
        attemptEnded(attempt, false);
        return;
    }
    // The pinned peer's secure port is silent: if its plain port answers, it was downgraded.
    attemptPlain(name, attempt, true);
}

void Outbox::attemptPlain(const QString &name, quint64 attempt, bool downgradeProbe)
{
    m_client.connect(name, m_address, [this, attempt, downgradeProbe](const QString &, const QString &, bool connected) {
        if (attempt != m_attempt)
            return;
        if (connected && downgradeProbe) {
            // Nothing is written on it: a peer that only speaks in plain now may not be the one
            // that was pinned.
            m_client.disconnect();
            m_secure.trust->noteDowngrade(m_address);
            m_refusal = m_secure.trust->refusal(m_address);
            console(QStringLiteral("nothing sent to ") + m_address + QStringLiteral(": ") + m_refusal);
            connected = false;
        }
        attemptEnded(attempt, connected);
    });
}

void Outbox::attemptEnded(quint64 attempt, bool connected)
{
    if (attempt != m_attempt)
        return;
    m_attemptPending = false;
    finishWaiting(connected);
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
    const QPointer<Outbox> self(this);
    // The store is the record: a status it could not keep is not announced.
    if (m_writeStatus(answered.rowId, delivered))
        emit this->delivered(answered.message);
    if (self)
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
    (void)m_writeStatus(pending.rowId, notDelivered);
    emit undelivered(message);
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
