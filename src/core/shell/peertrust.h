#pragma once

#include "common/result.h"
#include "store/peerpin.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>

namespace ryvo {

// What this device trusts of each peer's identity, by address: trust on first use, then pinned.
// The first secure contact with an address, in either direction, pins the certificate the peer
// presented; later a different certificate at that address is refused for sending until the
// person trusts it (or the pinned certificate answers again), a peer that once spoke securely and now offers only the plain wire is refused
// until the person accepts that, and a peer never reached securely is tried securely first and
// remembered as plain-only for a while when it does not answer so. Pins are kept through `save`
// (in a file of their own, PinFile) and outlive restarts; what is learnt of plain-only peers and
// downgrades is kept for the run. When the kept pins could not be read (setPinsProblem), nothing
// is pinned for the run: a peer whose pin was lost must not come back as a first contact.
//
// A peer that presents another certificate at every handshake is warned of once, while the change
// stands: the newest certificate is kept in memory to be compared and trusted, the others are
// counted and reported at most once per kChangeReportInterval, and nothing is written for them.
// Owned by the home state; lives on its thread.
class PeerTrust : public QObject
{
    Q_OBJECT

public:
    // How long an address that did not answer on the secure port is spoken to in plain without
    // asking the secure port again.
    static constexpr std::chrono::minutes kPlainOnlyMemory{10};
    // How often the further certificates of an address whose identity changed are reported.
    static constexpr std::chrono::minutes kChangeReportInterval{1};

    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    // Keeps one pin; fails with the reason (the store printed it). With `wait` false (a pin
    // learnt from a handshake, on the message road) the saver may hand the write on and succeed at
    // once, printing notKeptLine() itself when the write fails later; with `wait` true (a change
    // the person asked for and waits to see) it returns the write's outcome.
    using SavePin = std::function<Result<void>(const PeerPin &pin, bool wait)>;
    // The console line of a pin that could not be kept.
    static QString notKeptLine(const QString &address, const QString &reason);

    // `ownFingerprint` is this device's (empty: it has no identity, and speaks plain only).
    PeerTrust(QString ownFingerprint, const QList<PeerPin> &pins, SavePin save, QObject *parent = nullptr);

    enum class State {
        Unknown,       // never reached securely
        Secure,        // pinned, reached securely
        Verified,      // pinned, and the person compared the code
        Changed,       // a different certificate was seen: refused until trusted
        Downgraded,    // pinned, but answered only on the plain wire: refused until trusted
        PlainAccepted, // pinned, and the person accepted the plain wire from it
    };
    Q_ENUM(State)
    State state(const QString &address) const;
    std::optional<PeerPin> pin(const QString &address) const;
    const QString &ownFingerprint() const { return m_own; }
    // The addresses whose pin stands (Secure or Verified), and whether `fingerprint` is the
    // pinned certificate of one of them.
    QStringList trustedAddresses() const;
    bool isTrustedFingerprint(const QString &fingerprint) const;

    // Files from and to `address` go over the secure channel only: its identity is pinned and the
    // person did not accept the plain wire from it.
    bool filesGoSecurely(const QString &address) const;

    // How a connection to `address` is made now.
    enum class Route {
        Secure,        // the secure channel only (the peer is pinned)
        SecureOrPlain, // the secure channel first, the plain wire when the peer does not speak it
        Plain,         // the plain wire (a plain-only peer, or no identity of our own)
        Refused,       // nothing is sent (refusal() says why)
    };
    Route route(const QString &address) const;
    // Why nothing is sent to `address` unless the secure channel to its pinned certificate is
    // made, in plain words naming it (a changed identity, a downgrade, no identity of our own);
    // empty when nothing stands in the way.
    QString refusal(const QString &address) const;

    // A secure handshake with `address` (as client or server) showed the certificate
    // `fingerprint`: pinned when the address had none. Changed when it differs from the pin, which
    // is kept; the newest such certificate is remembered for the person to compare and trust, and
    // identityChanged() tells the change once while it stands. NotPinned: the address has no pin
    // and none can be made now (pinsProblem()); the contact is not verified.
    enum class Contact { FirstContact, Known, Changed, NotPinned };
    Contact secureContact(const QString &address, const QString &fingerprint);
    // The same, as the yes or no that every secure connection asks before it is used: false when
    // the certificate is not the pinned one.
    bool acceptCertificate(const QString &address, const QString &fingerprint)
    {
        return secureContact(address, fingerprint) != Contact::Changed;
    }
    // The peer at an address never reached securely did not answer on the secure port.
    void notePlainOnly(const QString &address);
    // The peer pinned at `address` answered only on the plain wire.
    void noteDowngrade(const QString &address);
    // Whether a message received from `address`, over the secure channel from the certificate
    // `fingerprint` or (empty) on the plain wire, is shown as not verified: plain from an address
    // known to speak securely, or secure from another certificate than the pinned one.
    bool isUnverified(const QString &address, const QString &fingerprint) const;

    // The person trusts `address` as it is now: a changed certificate becomes the pin (not
    // verified), a downgraded peer may use the plain wire. `shown` is what the person compared:
    // the fingerprint, or the verification code as code() gives it. A changed certificate is
    // trusted only when `shown` names the one pending now (so a certificate that arrived after
    // the comparison is never trusted by it); a downgrade needs nothing shown, or the pinned
    // certificate's. Fails, saying why, when there is nothing to trust, `shown` does not match,
    // or the pin cannot be kept.
    Result<void> trust(const QString &address, const QString &shown = QString());
    // The person compared the code with the peer's (or takes that back). `shown` is the
    // certificate whose code the person compared, as for trust(): marking verified fails, saying
    // so, unless it names the certificate pinned now, so that a pin replaced between the look and
    // the click is never vouched for. Taking it back needs nothing shown.
    Result<void> setVerified(const QString &address, bool verified, const QString &shown = QString());

    // The verification code of this device and the peer at `address` (verificationCode), with
    // the pinned certificate, or with the changed one when `changed`; empty when there is none.
    QString code(const QString &address, bool changed = false) const;

    // How many further certificates `address` presented since its change was told (0 when none).
    int laterChanges(const QString &address) const { return m_laterChanges.value(address).total; }

    // The kept pins could not be read (`problem` says why): nothing new is pinned and every
    // message received on the secure channel from an address without a pin is not verified.
    void setPinsProblem(const QString &problem) { m_pinsProblem = problem; }
    const QString &pinsProblem() const { return m_pinsProblem; }

    // For tests: the clock by which the plain-only memory runs out.
    void setClock(Clock clock) { m_clock = std::move(clock); }

signals:
    // A certificate other than the pinned one was seen at `address`; told once while the change
    // stands (trustChanged() tells each newer pending certificate).
    void identityChanged(const QString &address);
    // What state() tells of `address` changed, or the pending certificate of a changed identity.
    void trustChanged(const QString &address);

private:
    Result<void> keep(const PeerPin &pin, bool wait = false);
    // True when `shown` is `fingerprint` or its verification code.
    bool names(const QString &shown, const QString &fingerprint) const;

    struct LaterChanges
    {
        int count = 0; // since the last report
        int total = 0; // since the change was told
        std::chrono::steady_clock::time_point reportedAt;
    };

    QString m_own;
    SavePin m_save;
    Clock m_clock;
    QHash<QString, PeerPin> m_pins;
    QHash<QString, std::chrono::steady_clock::time_point> m_plainOnlyUntil;
    QHash<QString, bool> m_downgraded;
    QHash<QString, LaterChanges> m_laterChanges;
    QString m_pinsProblem;
    QHash<QString, bool> m_toldNotPinned;
};

} // namespace ryvo
