#include "shell/pinnedpeercheck.h"

#include "common/console.h"
#include "discovery/datagrams.h"
#include "shell/peerconnector.h"
#include "shell/peertable.h"
#include "shell/peertrust.h"

#include <QSslConfiguration>

namespace ryvo {

namespace {

const QString kNameLines = QStringLiteral("unconfirmed names");
const QString kLeaveLines = QStringLiteral("unconfirmed leaves");

QString announcedName(const TypedObject &announcement)
{
    return PeerTable::kept(announcement.object.value(QStringLiteral("deviceName")).toString());
}

} // namespace

PinnedPeerCheck::PinnedPeerCheck(PeerTable &table, PeerTrust &trust, Settings settings, QObject *parent)
    : QObject(parent)
    , m_table(table)
    , m_trust(trust)
    , m_settings(std::move(settings))
    , m_notices(m_settings.notices)
{
}

PinnedPeerCheck::~PinnedPeerCheck() = default;

bool PinnedPeerCheck::isConfirmed(const QString &address) const
{
    // A peer whose plain wire the person accepted shows no lock: nothing vouches for its name.
    const PeerTrust::State state = m_trust.state(address);
    if (state == PeerTrust::State::Unknown || state == PeerTrust::State::PlainAccepted)
        return false;
    // Without the secure channel of our own nothing can be asked, and nothing is shown as secure.
    return m_settings.port != 0 && m_settings.configuration && m_settings.configuration();
}

bool PinnedPeerCheck::take(const TypedObject &datagram, const QString &address)
{
    if (!isConfirmed(address))
        return false;
    if (datagram.type == QLatin1String(datagrams::kLeaveType)) {
        if (!m_table.find(address))
            return false;
        m_checks[address].leave = datagram;
        schedule(address);
        return true;
    }
    // The table refuses it with its reason.
    if (!datagram.object.value(QStringLiteral("deviceName")).isString())
        return false;
    // While a leave waits for its answer, even the name shown waits: should the leave be taken,
    // this announcement lists the peer again, as it does when heard after a leave.
    Check &check = m_checks[address];
    if (m_table.shows(address, datagram) && !check.leave && !check.leaveAsked)
        return false;
    m_table.heardFrom(address);
    check.claim = datagram;
    schedule(address);
    return true;
}

bool PinnedPeerCheck::isPending(const QString &address) const
{
    const auto found = m_checks.find(address);
    if (found == m_checks.end())
        return false;
    const Check &check = found->second;
    return check.probe || check.downgradeCheck || check.claim || check.leave || check.recheck;
}

void PinnedPeerCheck::trustChanged(const QString &address)
{
    if (!m_table.find(address) || !isConfirmed(address))
        return;
    m_checks[address].recheck = true;
    schedule(address);
}

void PinnedPeerCheck::schedule(const QString &address)
{
    Check &check = m_checks[address];
    if (check.probe || check.downgradeCheck)
        return;
    const auto now = std::chrono::steady_clock::now();
    const auto since = [now](const std::optional<std::chrono::steady_clock::time_point> &start) {
        return start ? now - *start : std::chrono::steady_clock::duration::max();
    };
    // A leave does not wait behind the probes of names: the list should not show a peer that left
    // for long. Leaves among themselves keep the interval.
    const bool leaveDue = check.leave && since(check.lastLeaveStart) >= m_settings.interval;
    const auto sinceLast = since(check.lastStart);
    if (sinceLast >= m_settings.interval || leaveDue) {
        if (check.wait)
            check.wait->stop();
        startProbe(address);
        return;
    }
    if (check.wait && check.wait->isActive())
        return;
    if (!check.wait) {
        check.wait = std::make_unique<QTimer>();
        check.wait->setSingleShot(true);
        connect(check.wait.get(), &QTimer::timeout, this, [this, address] { startProbe(address); });
    }
    check.wait->start(std::chrono::ceil<std::chrono::milliseconds>(m_settings.interval - sinceLast));
}

void PinnedPeerCheck::startProbe(const QString &address)
{
    Check &check = m_checks[address];
    if (!isConfirmed(address)) {
        // The trust changed while this waited: the table takes what was heard as for any peer.
        if (const std::optional<TypedObject> leave = std::exchange(check.leave, std::nullopt))
            (void)m_table.foundServer(*leave, address);
        if (const std::optional<TypedObject> claim = std::exchange(check.claim, std::nullopt))
            (void)m_table.foundServer(*claim, address);
        check.recheck = false;
        return;
    }
    check.claimAsked = std::exchange(check.claim, std::nullopt);
    check.leaveAsked = std::exchange(check.leave, std::nullopt);
    check.recheckAsked = std::exchange(check.recheck, false);
    if (!check.claimAsked && !check.leaveAsked && !check.recheckAsked)
        return;

    TCPClient::SecureAttempt secure;
    secure.port = m_settings.port;
    secure.configuration = *m_settings.configuration();
    secure.acceptPeer = [this, address](const QString &fingerprint) { return m_trust.acceptCertificate(address, fingerprint); };
    check.probe = std::make_unique<NameProbe>(address, std::move(secure), m_settings.limit);
    check.lastStart = std::chrono::steady_clock::now();
    if (check.leaveAsked)
        check.lastLeaveStart = check.lastStart;
    ++m_probesStarted;
    check.probe->start([this, address](const NameProbe::Answer &answer) { probeEnded(address, answer); });
}

void PinnedPeerCheck::probeEnded(const QString &address, const NameProbe::Answer &answer)
{
    Check &check = m_checks[address];
    // Called from inside the probe.
    check.probe.release()->deleteLater();
    if (answer.kind == NameProbe::Answer::Kind::Refused && check.claimAsked && !m_table.find(address)) {
        RouteSecurity secure;
        secure.trust = &m_trust;
        secure.port = m_settings.port;
        secure.configuration = m_settings.configuration;
        secure.attemptLimit = m_settings.limit;
        check.downgradeCheck = std::make_unique<PeerConnector>(address, m_settings.plainPort, std::move(secure));
        check.downgradeCheck->checkDowngrade([this, address, answer] {
            // Called from inside the connector.
            m_checks[address].downgradeCheck.release()->deleteLater();
            apply(address, answer);
        });
        return;
    }
    apply(address, answer);
}

void PinnedPeerCheck::apply(const QString &address, const NameProbe::Answer &answer)
{
    Check &check = m_checks[address];
    const std::optional<TypedObject> claim = std::exchange(check.claimAsked, std::nullopt);
    const std::optional<TypedObject> leave = std::exchange(check.leaveAsked, std::nullopt);
    check.recheckAsked = false;
    const bool answered = answer.kind == NameProbe::Answer::Kind::Named || answer.kind == NameProbe::Answer::Kind::Silent;

    if (leave) {
        if (answered)
            m_notices.print(kLeaveLines, address,
                            QStringLiteral("leave of %1 not confirmed: its secure channel answers").arg(address));
        else
            (void)m_table.foundServer(*leave, address);
    }
    if (answer.kind == NameProbe::Answer::Kind::Named) {
        // What the peer says over the secure channel is its name, whatever was announced.
        if (claim || m_table.find(address))
            (void)m_table.foundServer(answer.announcement, address);
        if (claim && !m_table.shows(address, *claim))
            m_notices.print(kNameLines, address,
                            QStringLiteral("name of %1 not confirmed: \"%2\" announced, \"%3\" over the secure channel")
                                .arg(address, announcedName(*claim), announcedName(answer.announcement)));
    } else if (claim) {
        const PeerTrust::State state = m_trust.state(address);
        if (!m_table.find(address) && (state == PeerTrust::State::Changed || state == PeerTrust::State::Downgraded)) {
            // No lock is shown beside it, only the warning, and the person needs the row to
            // decide about the new identity or the plain wire.
            (void)m_table.foundServer(*claim, address);
        } else {
            m_notices.print(kNameLines, address,
                            QStringLiteral("name of %1 not confirmed: \"%2\" announced, its secure channel: %3")
                                .arg(address, announcedName(*claim), answer.reason));
        }
    }
    if (check.claim || check.leave || check.recheck)
        schedule(address);
    emit checked(address);
}

} // namespace ryvo
