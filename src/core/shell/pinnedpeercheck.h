#pragma once

#include "common/consolelimiter.h"
#include "common/typedobject.h"
#include "transport/nameprobe.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class QSslConfiguration;

namespace ryvo {

class PeerConnector;
class PeerTable;
class PeerTrust;

// Stands between discovery and the peer table for the peers whose identity is pinned: their
// datagrams can be sent by anyone who forges the source address, while the list shows a lock
// beside their names. So for a pinned peer (not one whose plain wire the person accepted):
//
// - an announcement with the name and type code the table shows already refreshes presence,
//   as for any peer;
// - one with another name or type code, or from a pinned peer not listed yet, is confirmed over
//   the secure channel first (NameProbe, its certificate judged by PeerTrust::acceptCertificate
//   as every secure connection's is): the table takes the name the peer gives there, and keeps
//   the one it shows until then; a name the peer does not confirm is told on the console;
// - a pinned peer not listed yet whose secure port refuses is judged as a connection to it is
//   (PeerConnector::checkDowngrade): when its plain port accepts, it is downgraded and listed
//   under the name it announced, with no lock but the warning, so that the person sees it and
//   can decide; a secure port that is silent is no evidence, and the peer stays unlisted;
// - a leave removes the peer only once its secure port does not answer (refused, unreachable,
//   no handshake within the limit, or another certificate): a leave forged while the peer is
//   there changes nothing.
//
// At most one probe per address is in flight, and probes of one address start at least
// `interval` apart (a leave does not wait behind a probe for a name, but leaves keep the interval
// among themselves): what is heard meanwhile waits and is answered by the next probe together, so
// a burst of forged datagrams costs two or three probes. The console lines go through a
// ConsoleLimiter by kind (names, leaves) and address. Owned by the home state; lives on its thread.
class PinnedPeerCheck : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kProbeLimit{3000};
    static constexpr std::chrono::milliseconds kProbeInterval{5000};

    struct Settings
    {
        quint16 port = 2025; // the peers' secure chat port; 0: nothing is confirmed
        std::function<const QSslConfiguration *()> configuration; // null: nothing is confirmed
        std::chrono::milliseconds limit = kProbeLimit;
        std::chrono::milliseconds interval = kProbeInterval;
        quint16 plainPort = 2023; // the peers' plain chat port, asked only for a downgrade
        ConsoleLimits notices;
    };

    PinnedPeerCheck(PeerTable &table, PeerTrust &trust, Settings settings, QObject *parent = nullptr);
    ~PinnedPeerCheck() override;

    // Takes a datagram discovery passed on from `address`; false when it is not one to confirm,
    // and the table takes it as it is.
    bool take(const TypedObject &datagram, const QString &address);
    // What PeerTrust tells of `address` changed: a listed peer that is pinned now has the name
    // it shows confirmed (it may have been heard before the pin, or under another identity).
    void trustChanged(const QString &address);

    // Whether anything heard from `address` still waits for its probe.
    bool isPending(const QString &address) const;
    // Probes started so far, of every address.
    quint64 probesStarted() const { return m_probesStarted; }

signals:
    // A probe of `address` ended and what it answered was applied.
    void checked(const QString &address);

private:
    struct Check
    {
        // Heard since the probe in flight started: answered by the next one.
        std::optional<TypedObject> claim;
        std::optional<TypedObject> leave;
        bool recheck = false;
        // Answered by the probe in flight.
        std::optional<TypedObject> claimAsked;
        std::optional<TypedObject> leaveAsked;
        bool recheckAsked = false;
        std::unique_ptr<NameProbe> probe;
        // After the probe's secure port refused: whether the plain port accepts.
        std::unique_ptr<PeerConnector> downgradeCheck;
        std::unique_ptr<QTimer> wait; // until `interval` after the last probe started
        std::optional<std::chrono::steady_clock::time_point> lastStart;
        std::optional<std::chrono::steady_clock::time_point> lastLeaveStart;
    };

    bool isConfirmed(const QString &address) const;
    void schedule(const QString &address);
    void startProbe(const QString &address);
    void probeEnded(const QString &address, const NameProbe::Answer &answer);
    void apply(const QString &address, const NameProbe::Answer &answer);

    PeerTable &m_table;
    PeerTrust &m_trust;
    Settings m_settings;
    // By pinned address: as many as there are pins.
    std::map<QString, Check> m_checks;
    quint64 m_probesStarted = 0;
    ConsoleLimiter m_notices;
};

} // namespace ryvo
