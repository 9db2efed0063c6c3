/*
 * Finds peers by three further ways: DNS-SD services, searches through the kept address ranges,
 * and addresses asked of trusted peers. All three end in DeviceSearch::searchAddress(). start()
 * brings up DNS-SD, while the ranges and the exchange timer wait for discoveryStarted(true). What
 * is heard goes through heard() into m_lastHeard, which then helps decide whom to ask and which
 * addresses to pass on. m_exchanges holds the questions under way by address and so limits them to
 * one for each peer.
 */
#include "shell/widesearch.h"

#include "common/console.h"
#include "common/preferences.h"
#include "discovery/datagrams.h"
#include "discovery/dnssd.h"
#include "discovery/rangesearch.h"
#include "discovery/ssdp.h"
#include "shell/deviceidentity.h"
#include "shell/devicesearch.h"
#include "shell/peertable.h"
#include "shell/peertrust.h"
#include "transport/nameprobe.h"
#include "transport/wireformat.h"

#include <QHostAddress>

namespace ryvo {

namespace {

const QString kServiceHeard = QStringLiteral("DNS-SD service");

// Read anew at each call, so the service shows the current name, type and fingerprint. Without an
// identity the fingerprint is empty.
DnsSd::Published published(const WideSearch::Settings &settings, DeviceSearch &search, DeviceIdentity &identity)
{
    return {search.nameInUse(), search.discovery().deviceType(), settings.securePort, settings.fileSecurePort,
            identity.identity() ? identity.identity()->fingerprint() : QString()};
}

} // namespace

WideSearch::WideSearch(Settings settings, DeviceSearch &search, PeerTable &devices, DeviceIdentity &identity,
                       QObject *parent)
    : QObject(parent)
    , m_settings(std::move(settings))
    , m_search(search)
    , m_devices(devices)
    , m_identity(identity)
    , m_dnssd(std::make_unique<DnsSd>(m_settings.discoveryPort))
    , m_ranges(std::make_unique<RangeSearch>([this](const QString &address) { return bool(m_search.searchAddress(address)); }))
{
    m_ranges->setRoundInterval(m_settings.rangeRoundInterval);
    connect(&m_search, &DeviceSearch::discoveryStarted, this, &WideSearch::onDiscoveryStarted);
    connect(&m_search, &DeviceSearch::deviceNameSaved, this, [this](const QString &name) {
        // The saved name is put in by hand, so the service carries it even if nameInUse() still
        // gives the earlier one.
        DnsSd::Published self = published(m_settings, m_search, m_identity);
        self.deviceName = name;
        m_dnssd->update(self);
    });
    connect(&m_search.discovery(), &ssdp::heard, this, &WideSearch::heard);
    connect(m_dnssd.get(), &DnsSd::serviceFound, this,
            [this](const QString &address, const QString &name, const QString &type, const QMap<QString, QString> &) {
                // Browsing can also turn up the service this device publishes itself.
                if (m_search.discovery().localIPs().contains(address))
                    return;
                heard(address, kServiceHeard);
                // The records say what the announcement would; a code that reads as a search or
                // a leave is no device type.
                const QString code = type == QLatin1String(datagrams::kSearchType) || type == QLatin1String(datagrams::kLeaveType)
                                         ? QString()
                                         : type;
                // Written as a datagram and read back, so that receivers of announcementFound()
                // get the same kind of object as from an announcement off the wire.
                const Result<TypedObject> announcement = readTypedObject(QString::fromUtf8(datagrams::announcement(name, code)));
                if (announcement)
                    emit announcementFound(*announcement, address);
                // The peer's own announcement follows by unicast when discovery runs.
                (void)m_search.searchAddress(address);
            });
    // A service that goes away is reported as a leave in datagram form. The address stays in
    // m_lastHeard, which records when it was heard and not whether it is still there.
    connect(m_dnssd.get(), &DnsSd::serviceRemoved, this, [this](const QString &address) {
        if (const Result<TypedObject> leave = readTypedObject(QString::fromUtf8(datagrams::leave())))
            emit leaveFound(*leave, address);
    });
    // A peer trusted just now is asked at once, not at the next round.
    connect(&m_identity.trust(), &PeerTrust::trustChanged, this, [this](const QString &address) {
        const PeerTrust &trust = m_identity.trust();
        const Result<bool> on = Preferences::passOnAddresses();
        const QDateTime asked = m_lastAsked.value(address);
        // This path goes around the timer, so it repeats the conditions of the regular round. The
        // signal gives only an address, hence the look at whether it is trusted now. The last
        // condition spaces the questions: with an interval of 10 minutes, a peer asked 4 minutes
        // ago is left to the timer, while one never asked has an invalid time and passes.
        if (!m_started || !m_search.discovery().isBound() || m_settings.peerSecurePort == 0
            || m_settings.exchangeInterval.count() == 0 || !on || !*on || m_exchanges.contains(address)
            || m_exchanges.size() >= kMaxExchangesAtOnce || !trust.trustedAddresses().contains(address)
            || (asked.isValid() && asked.msecsTo(QDateTime::currentDateTimeUtc()) < m_settings.exchangeInterval.count()))
            return;
        if (const std::optional<PeerPin> pin = trust.pin(address))
            ask(address, pin->fingerprint);
    });
    connect(&m_exchangeTimer, &QTimer::timeout, this, [this] {
        // The first timeout comes after firstExchangeDelay; from here on the timer repeats at the
        // regular interval.
        m_exchangeTimer.setInterval(m_settings.exchangeInterval);
        exchangeNow();
    });
}

WideSearch::~WideSearch()
{
    stop();
}

void WideSearch::start()
{
    if (m_started)
        return;
    m_started = true;
    if (m_settings.serviceDiscovery)
        m_dnssd->start(published(m_settings, m_search, m_identity));
}

void WideSearch::stop()
{
    // Cleared first, so that a signal arriving during the stop starts nothing new.
    m_started = false;
    m_dnssd->stop();
    m_ranges->stop();
    m_exchangeTimer.stop();
    // The probes are children of this object, so when stop() is called from the destructor they go
    // with it even if the event loop no longer runs.
    for (NameProbe *probe : std::as_const(m_exchanges))
        probe->deleteLater();
    m_exchanges.clear();
}

void WideSearch::onDiscoveryStarted(bool running)
{
    // Discovery that did not start changes nothing here, and neither does one that starts before
    // start() or after stop().
    if (!running || !m_started)
        return;
    // When the ranges cannot be read, m_ranges is still started, with the ranges it had before.
    if (const Result<QList<AddressRange>> kept = Preferences::addressRanges())
        m_ranges->setRanges(*kept);
    else
        console(QStringLiteral("cannot read the address ranges: ") + kept.error());
    m_ranges->start();
    if (m_settings.peerSecurePort != 0 && m_settings.exchangeInterval.count() != 0) {
        m_exchangeTimer.setInterval(m_settings.firstExchangeDelay);
        m_exchangeTimer.start();
    }
}

Result<QList<AddressRange>> WideSearch::ranges() const
{
    return Preferences::addressRanges();
}

Result<AddressRange> WideSearch::addRange(const QString &text)
{
    const Result<AddressRange> range = AddressRange::parse(text);
    if (!range)
        return failure(range.error());
    const Result<QList<AddressRange>> kept = Preferences::addressRanges();
    if (!kept)
        return failure(kept.error());
    // Adding a range that is kept already succeeds without storing it again or starting a search.
    if (kept->contains(*range))
        return *range;
    QList<AddressRange> list = *kept;
    list.append(*range);
    // The whole list is checked together with the new range, so what parseAddressRanges() refuses
    // is neither stored nor searched.
    const Result<QList<AddressRange>> checked = parseAddressRanges(addressRangeTexts(list));
    if (!checked)
        return failure(checked.error());
    // Stored before it is used: if this fails, the search goes on with the same ranges as the
    // preferences.
    if (const Result<void> stored = Preferences::setAddressRanges(*checked); !stored)
        return failure(stored.error());
    m_ranges->setRanges(*checked);
    m_ranges->searchNow();
    return *range;
}

Result<void> WideSearch::removeRange(const QString &text)
{
    const Result<AddressRange> range = AddressRange::parse(text);
    if (!range)
        return failure(range.error());
    const Result<QList<AddressRange>> kept = Preferences::addressRanges();
    if (!kept)
        return failure(kept.error());
    // Ranges are compared after parsing, so a text written differently from the one that was added
    // still matches if it parses to an equal range.
    if (!kept->contains(*range))
        return failure(QStringLiteral("no such address range: ") + range->toString());
    QList<AddressRange> list = *kept;
    list.removeAll(*range);
    if (const Result<void> stored = Preferences::setAddressRanges(list); !stored)
        return stored;
    m_ranges->setRanges(list);
    return {};
}

Result<bool> WideSearch::passesOnAddresses() const
{
    return Preferences::passOnAddresses();
}

Result<void> WideSearch::setPassOnAddresses(bool enabled)
{
    return Preferences::setPassOnAddresses(enabled);
}

void WideSearch::heard(const QString &address, const QString &what)
{
    // In UTC, as every time kept for comparison here: a local time converts through the time zone
    // (mktime, which looks at the zone file) on each comparison, thousands of them per pass.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    m_heardLog.record(address, what, now);
    // Only a new address can make the map grow, so a known one is refreshed without any clearing.
    if (!m_lastHeard.contains(address) && m_lastHeard.size() >= kMaxRemembered) {
        // Entries older than the window go first, as nobody here asks for them any more; a window
        // of 10 minutes would drop those above 600 s. If that frees nothing, one entry in no
        // particular order makes room, so the map never exceeds kMaxRemembered.
        m_lastHeard.removeIf([&now](const auto &entry) { return entry.value().secsTo(now) > 60 * kPassOnWindow.count(); });
        if (m_lastHeard.size() >= kMaxRemembered)
            m_lastHeard.erase(m_lastHeard.begin());
    }
    m_lastHeard.insert(address, now);
}

QStringList WideSearch::recentlyHeard(std::chrono::minutes window) const
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QStringList addresses;
    for (auto it = m_lastHeard.cbegin(); it != m_lastHeard.cend(); ++it) {
        // An address heard exactly `window` ago still counts, in line with heard(), which drops
        // only what is older.
        if (it.value().secsTo(now) <= 60 * window.count())
            addresses.append(it.key());
    }
    return addresses;
}

QStringList WideSearch::addressesToPassOn(const QString &fingerprint) const
{
    const Result<bool> on = Preferences::passOnAddresses();
    const PeerTrust &trust = m_identity.trust();
    // `fingerprint` is that of the peer who asks. It gets an empty list when it is not trusted,
    // and also when the preference is off or cannot be read.
    if (!on || !*on || !trust.isTrustedFingerprint(fingerprint))
        return {};
    const QStringList heard = recentlyHeard(kPassOnWindow);
    QStringList addresses;
    for (const QString &address : trust.trustedAddresses()) {
        const std::optional<PeerPin> pin = trust.pin(address);
        // Addresses pinned to the asking peer's own fingerprint are left out, as it would only
        // learn about itself. The others must have been heard lately or be in the device table, so
        // old pins are not spread.
        if (pin && pin->fingerprint != fingerprint && (heard.contains(address) || m_devices.find(address)))
            addresses.append(address);
    }
    return addresses;
}

void WideSearch::exchangeNow()
{
    const Result<bool> on = Preferences::passOnAddresses();
    if (!on || !*on || m_settings.peerSecurePort == 0 || m_settings.exchangeInterval.count() == 0)
        return;
    const PeerTrust &trust = m_identity.trust();
    // Taken once for the whole round, since each call walks the entire map.
    const QStringList heard = recentlyHeard(kPassOnWindow);
    for (const QString &address : trust.trustedAddresses()) {
        // Checked for each address, because every ask() below may take the last free place. Peers
        // not reached wait for a later round.
        if (m_exchanges.size() >= kMaxExchangesAtOnce)
            break;
        // A peer with a question still open is skipped, and so is one with no recent sign of being
        // there.
        if (m_exchanges.contains(address) || (!heard.contains(address) && !m_devices.find(address)))
            continue;
        if (const std::optional<PeerPin> pin = trust.pin(address))
            ask(address, pin->fingerprint);
    }
}

void WideSearch::ask(const QString &address, const QString &fingerprint)
{
    // Leaves before m_lastAsked is touched, so a missing configuration does not hold back the next
    // attempt.
    const QSslConfiguration *tls = m_settings.tls ? m_settings.tls() : nullptr;
    if (!tls)
        return;
    TCPClient::SecureAttempt attempt;
    attempt.port = m_settings.peerSecurePort;
    attempt.configuration = *tls;
    // Holds a copy of the pinned fingerprint and accepts that one alone, so a pin changed while
    // the question runs does not alter what this connection accepts.
    attempt.acceptPeer = [fingerprint](const QString &presented) { return presented == fingerprint; };
    auto *probe = new NameProbe(address, attempt, kExchangeLimit, NameProbe::peerAddressesQuestion(), this);
    m_exchanges.insert(address, probe);
    // Emptying the whole map is cheap to bear: only the trustChanged handler reads it, and the
    // worst result is a question asked earlier than the interval allows.
    if (!m_lastAsked.contains(address) && m_lastAsked.size() >= kMaxRemembered)
        m_lastAsked.clear();
    // Stamped when the question goes out, so one that fails or stays unanswered also counts
    // against the interval.
    m_lastAsked.insert(address, QDateTime::currentDateTimeUtc());
    probe->start([this, address, probe](const NameProbe::Answer &answer) {
        // Removed before the answer is looked at, which frees the place for another peer whatever
        // came back.
        m_exchanges.remove(address);
        probe->deleteLater();
        if (answer.kind != NameProbe::Answer::Kind::Answered)
            return;
        const Result<QStringList> addresses = wire::readPeerAddresses(answer.announcement);
        if (!addresses)
            return;
        const QStringList own = m_search.discovery().localIPs();
        QStringList learnt;
        for (const QString &candidate : *addresses) {
            // Of an answer naming this device, a peer already in the table and an unknown address,
            // only the last is searched.
            if (own.contains(candidate) || m_devices.find(candidate) || candidate == address)
                continue;
            (void)m_search.searchAddress(candidate);
            // Collects the addresses tried, not the peers found: the result of the search is not
            // waited for.
            learnt.append(candidate);
        }
        if (learnt.isEmpty())
            return;
        console(QStringLiteral("addresses passed on by ") + address + QStringLiteral(": ") + learnt.join(QStringLiteral(", ")));
        emit addressesLearnt(address, learnt);
    });
}

NetCheckReport WideSearch::netCheck() const
{
    NetCheckInput input;
    input.ports = {{PortProtocol::Udp, m_settings.discoveryPort, QStringLiteral("discovery")},
                   {PortProtocol::Tcp, m_settings.messagePort, QStringLiteral("chat")},
                   {PortProtocol::Tcp, m_settings.filePort, QStringLiteral("file offers")},
                   {PortProtocol::Tcp, m_settings.securePort, QStringLiteral("secure chat")},
                   {PortProtocol::Tcp, m_settings.fileSecurePort, QStringLiteral("secure file offers")}};
    // A port set to 0 is a channel this copy does not offer.
    input.ports.removeIf([](const NetCheckInput::Port &port) { return port.port == 0; });
    // Joining on a single interface is enough for this to be true.
    input.multicastJoined = !m_search.discovery().joinedInterfaces().isEmpty();
    input.avahiRunning = m_dnssd->isRunning();
    input.avahiOffReason = m_settings.serviceDiscovery ? m_dnssd->offReason() : QStringLiteral("turned off");
    input.heard = m_heardLog.recent();
    // If the ranges cannot be read, the report is still made, with input.ranges left as it was
    // constructed.
    if (const Result<QList<AddressRange>> kept = Preferences::addressRanges())
        input.ranges = *kept;
    return runNetCheck(input);
}

} // namespace ryvo
