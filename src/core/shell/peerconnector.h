#pragma once

#include "shell/peertrust.h"
#include "transport/tcpclient.h"

#include <QObject>
#include <QSslConfiguration>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>

namespace ryvo {

// How connections reach a peer's secure port.
struct RouteSecurity
{
    PeerTrust *trust = nullptr; // null: plain connections only
    quint16 port = 2025;
    // This device's TLS settings; null when it has no identity.
    std::function<const QSslConfiguration *()> configuration;
    // How long a secure attempt may take: a peer not known to speak the secure channel is then
    // spoken to in plain (a peer whose system drops what comes to a closed port never refuses
    // it); a pinned peer is then not answering now.
    std::chrono::milliseconds attemptLimit{3'000};
};

// The one place that decides how a connection to one peer address is made, and whether the
// connection held may still be used. Owned by that address's Outbox, which writes on client();
// lives on its thread.
//
// Which wire is the peer's trust's to say (PeerTrust::route): a peer pinned by its certificate is
// reached over the secure channel only, and a certificate other than the pinned one is refused
// before anything is written; a peer never reached securely is tried on the secure port first, for
// at most the attempt limit, and spoken to in plain when it does not answer there. A pinned peer is
// downgraded only on evidence: its secure port refused the connection and its plain port accepts
// one (nothing is written on it). A pinned peer whose secure port is silent, slow or stuck in the
// handshake is not answering now: the attempt fails and nothing is tried in plain. refusal() says
// why an attempt was refused for the peer's identity. Without a trust every connection is plain.
//
// A connection is judged again whenever the peer's trust changes: one that no longer fits the
// route (a plain one to a peer now pinned, a secure one to a certificate no longer pinned) makes
// fits() false and is announced by unfit(); an attempt that ends with such a connection closes it
// and tries again under the new route.
class PeerConnector : public QObject
{
    Q_OBJECT

public:
    using Done = std::function<void(bool connected)>;

    PeerConnector(const QString &address, quint16 port, RouteSecurity secure, QObject *parent = nullptr);
    ~PeerConnector() override;

    TCPClient &client() { return m_client; }
    const TCPClient &client() const { return m_client; }

    // Starts an attempt, abandoning the one pending (whose `done` then never runs). `done` gets
    // the outcome later, never inside this call. A successful attempt replaces the connection held.
    void connect(const QString &name, Done done);
    // Abandons a pending attempt and closes the connection held.
    void abandon();
    // The peer's secure port was seen refusing a connection made elsewhere (a question of its own
    // to that port): decides on it as an attempt does, by trying the plain port and writing
    // nothing on it; the peer is downgraded when it accepts (PeerTrust tells it). Only for a peer
    // reached over the secure channel only; a plain port that does not answer within the attempt
    // limit is no evidence. Abandons the attempt pending; `done` runs later, never inside this
    // call, and nothing stays connected.
    void checkDowngrade(std::function<void()> done);
    bool isPending() const { return static_cast<bool>(m_done); }
    // Why the last attempt was refused for the peer's identity (a changed certificate, a
    // downgrade, no identity of our own), in plain words; empty when it was not.
    QString refusal() const { return m_refusal; }
    // A connection is held and may carry the next message under the peer's trust as it is now.
    bool fits() const;

signals:
    // The peer's trust changed and the connection held no longer fits.
    void unfit();

private:
    void begin();
    void attemptPlain(quint64 attempt, bool downgradeProbe);
    // Whether the plain port of a pinned peer whose secure port refused accepts: a downgrade.
    void probeDowngrade(quint64 attempt);
    void attemptSecure(quint64 attempt, PeerTrust::Route route);
    void secureFailed(quint64 attempt, PeerTrust::Route route, TCPClient::Failure failure);
    void refuse(quint64 attempt);
    void finish(quint64 attempt, bool connected);
    void onTrustChanged(const QString &address);

    QString m_address;
    RouteSecurity m_secure;
    TCPClient m_client;
    QTimer m_secureLimitTimer;
    QString m_refusal;
    QString m_name;
    Done m_done;
    bool m_sending = false; // the attempt pending is for messages, not checkDowngrade()
    int m_restarts = 0; // of the current attempt, for a trust that changed while it was pending
    quint64 m_attempt = 0; // number of the latest attempt; answers of earlier ones are ignored
    QString m_attemptFingerprint; // the certificate accepted in the pending secure attempt
    QString m_heldFingerprint;    // the certificate of the secure connection held
};

} // namespace ryvo
