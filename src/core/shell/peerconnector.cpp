#include "shell/peerconnector.h"

#include "common/console.h"

namespace ryvo {

namespace {

// How often one attempt starts again because the peer's trust changed while it was pending; the
// trust settles after a handshake or two, so more means something keeps changing it.
constexpr int kRouteRestarts = 2;

} // namespace

PeerConnector::PeerConnector(const QString &address, quint16 port, RouteSecurity secure, QObject *parent)
    : QObject(parent)
    , m_address(address)
    , m_secure(std::move(secure))
    , m_client(port)
{
    m_secureLimitTimer.setSingleShot(true);
    if (m_secure.trust)
        QObject::connect(m_secure.trust, &PeerTrust::trustChanged, this, &PeerConnector::onTrustChanged);
}

PeerConnector::~PeerConnector()
{
    m_done = nullptr;
    QObject::disconnect(&m_client, nullptr, this, nullptr);
}

bool PeerConnector::fits() const
{
    if (m_client.connectState() != TCPClient::kConnected)
        return false;
    if (!m_secure.trust)
        return true;
    switch (m_secure.trust->route(m_address)) {
    case PeerTrust::Route::Plain:
    case PeerTrust::Route::SecureOrPlain:
        return true;
    case PeerTrust::Route::Secure: {
        const std::optional<PeerPin> pin = m_secure.trust->pin(m_address);
        return m_client.isSecure() && pin && pin->fingerprint == m_heldFingerprint;
    }
    case PeerTrust::Route::Refused:
        return false;
    }
    return false;
}

void PeerConnector::onTrustChanged(const QString &address)
{
    if (address != m_address || m_client.connectState() != TCPClient::kConnected || fits())
        return;
    console(QStringLiteral("the connection to ") + m_address
            + QStringLiteral(" no longer fits its trust: nothing more is written on it"));
    emit unfit();
}

void PeerConnector::abandon()
{
    ++m_attempt;
    m_done = nullptr;
    m_secureLimitTimer.stop();
    m_client.disconnect();
}

void PeerConnector::checkDowngrade(std::function<void()> done)
{
    m_name.clear();
    m_sending = false;
    m_done = [done = std::move(done)](bool) {
        if (done)
            done();
    };
    // Nothing is kept connected, so a trust that changes meanwhile has nothing to start again.
    m_restarts = kRouteRestarts;
    const quint64 attempt = ++m_attempt;
    m_refusal.clear();
    m_secureLimitTimer.stop();
    m_client.disconnect();
    const QSslConfiguration *configuration = m_secure.configuration ? m_secure.configuration() : nullptr;
    if (!m_secure.trust || !configuration || m_secure.trust->route(m_address) != PeerTrust::Route::Secure) {
        QTimer::singleShot(0, this, [this, attempt] { finish(attempt, false); });
        return;
    }
    probeDowngrade(attempt);
}

void PeerConnector::probeDowngrade(quint64 attempt)
{
    // A plain port that stays silent is no answer either: the probe ends within the attempt
    // limit instead of waiting for the system's own connection timeout.
    m_secureLimitTimer.disconnect(this);
    QObject::connect(&m_secureLimitTimer, &QTimer::timeout, this, [this, attempt] {
        if (attempt != m_attempt)
            return;
        m_client.disconnect();
        if (m_sending)
            console(m_address + QStringLiteral(" does not answer now: nothing is sent to it"));
        finish(attempt, false);
    });
    m_secureLimitTimer.start(m_secure.attemptLimit);
    attemptPlain(attempt, true);
}

void PeerConnector::connect(const QString &name, Done done)
{
    m_name = name;
    m_sending = true;
    m_done = std::move(done);
    m_restarts = 0;
    begin();
}

void PeerConnector::begin()
{
    const quint64 attempt = ++m_attempt;
    m_refusal.clear();
    m_secureLimitTimer.stop();
    const PeerTrust::Route route = m_secure.trust ? m_secure.trust->route(m_address) : PeerTrust::Route::Plain;
    const QSslConfiguration *configuration = m_secure.configuration ? m_secure.configuration() : nullptr;
    if (route == PeerTrust::Route::Refused || (route == PeerTrust::Route::Secure && !configuration)) {
        // Ended later, as every attempt does, so no callback runs inside the caller's call.
        QTimer::singleShot(0, this, [this, attempt] { refuse(attempt); });
        return;
    }
    if (route == PeerTrust::Route::Plain || !configuration) {
        attemptPlain(attempt, false);
        return;
    }
    attemptSecure(attempt, route);
}

void PeerConnector::refuse(quint64 attempt)
{
    if (attempt != m_attempt)
        return;
    m_refusal = m_secure.trust->refusal(m_address);
    console(QStringLiteral("nothing sent to ") + m_address + QStringLiteral(": ") + m_refusal);
    finish(attempt, false);
}

void PeerConnector::attemptSecure(quint64 attempt, PeerTrust::Route route)
{
    TCPClient::SecureAttempt secure;
    secure.port = m_secure.port;
    secure.configuration = *m_secure.configuration();
    m_attemptFingerprint.clear();
    secure.acceptPeer = [this, attempt](const QString &fingerprint) {
        if (attempt != m_attempt || !m_secure.trust->acceptCertificate(m_address, fingerprint))
            return false;
        m_attemptFingerprint = fingerprint;
        return true;
    };
    m_secureLimitTimer.disconnect(this);
    QObject::connect(&m_secureLimitTimer, &QTimer::timeout, this, [this, attempt, route] {
        if (attempt != m_attempt)
            return;
        console(QStringLiteral("no secure answer from ") + m_address + QStringLiteral(" in time"));
        m_client.disconnect();
        secureFailed(attempt, route, TCPClient::Failure::Unreachable);
    });
    m_secureLimitTimer.start(m_secure.attemptLimit);
    m_client.connectSecure(m_name, m_address, secure, [this, attempt, route](const QString &, const QString &, bool connected) {
        if (attempt != m_attempt)
            return;
        m_secureLimitTimer.stop();
        if (connected) {
            m_heldFingerprint = m_attemptFingerprint;
            finish(attempt, true);
            return;
        }
        secureFailed(attempt, route, m_client.lastFailure());
    });
}

void PeerConnector::secureFailed(quint64 attempt, PeerTrust::Route route, TCPClient::Failure failure)
{
    if (failure == TCPClient::Failure::PeerRefused) {
        refuse(attempt);
        return;
    }
    if (route == PeerTrust::Route::SecureOrPlain) {
        m_secure.trust->notePlainOnly(m_address);
        attemptPlain(attempt, false);
        return;
    }
    if (failure == TCPClient::Failure::Refused) {
        // The pinned peer's system says nothing listens on its secure port: if its plain port
        // answers, it was downgraded.
        probeDowngrade(attempt);
        return;
    }
    // Silent, slow, or answering on the secure port with something else than the secure channel:
    // the peer is not answering now, which is no evidence of a downgrade.
    if (failure == TCPClient::Failure::Handshake)
        console(QStringLiteral("the secure port of ") + m_address + QStringLiteral(" did not answer in TLS: ")
                + m_client.lastFailureReason());
    console(m_address + QStringLiteral(" does not answer on the secure port now: nothing is sent to it in plain"));
    finish(attempt, false);
}

void PeerConnector::attemptPlain(quint64 attempt, bool downgradeProbe)
{
    m_client.connect(m_name, m_address, [this, attempt, downgradeProbe](const QString &, const QString &, bool connected) {
        if (attempt != m_attempt)
            return;
        if (downgradeProbe)
            m_secureLimitTimer.stop();
        if (connected && downgradeProbe) {
            // Nothing is written on it: a peer that only speaks in plain now may not be the one
            // that was pinned.
            m_client.disconnect();
            m_secure.trust->noteDowngrade(m_address);
            m_refusal = m_secure.trust->refusal(m_address);
            if (m_sending)
                console(QStringLiteral("nothing sent to ") + m_address + QStringLiteral(": ") + m_refusal);
            connected = false;
        }
        if (connected)
            m_heldFingerprint.clear();
        finish(attempt, connected);
    });
}

void PeerConnector::finish(quint64 attempt, bool connected)
{
    if (attempt != m_attempt)
        return;
    if (connected && !fits()) {
        // The trust changed while the attempt was pending: what it made is for the old route.
        m_client.disconnect();
        if (m_restarts < kRouteRestarts) {
            ++m_restarts;
            begin();
            return;
        }
        connected = false;
    }
    const Done done = std::exchange(m_done, nullptr);
    if (done)
        done(connected);
}

} // namespace ryvo
