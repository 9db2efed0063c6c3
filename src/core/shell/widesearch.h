#pragma once

#include "common/addressrange.h"
#include "common/result.h"
#include "common/typedobject.h"
#include "netcheck/heardlog.h"
#include "netcheck/netcheck.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

class QSslConfiguration;

namespace ryvo {

class DeviceIdentity;
class DeviceSearch;
class DnsSd;
class NameProbe;
class PeerTable;
class RangeSearch;

// How this device finds peers beyond its own broadcast domain, beside discovery's datagrams:
// DNS-SD through Avahi (a service found is taken as an announcement heard from its address),
// the address ranges the person names (searched by unicast at a bounded rate), and the
// addresses its trusted peers pass on over the secure channel (searched by unicast; what is
// learnt is a first contact like any other). It also answers the same question from trusted
// peers, and makes the network check's report. Owned by the home state; on its thread.
class WideSearch : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::seconds kFirstExchangeDelay{5};
    static constexpr std::chrono::minutes kExchangeInterval{10};
    static constexpr std::chrono::seconds kExchangeLimit{10};
    // Peers passed on are those heard within this time.
    static constexpr std::chrono::minutes kPassOnWindow{60};
    static constexpr qsizetype kMaxRemembered = 4096;
    static constexpr qsizetype kMaxExchangesAtOnce = 8;

    struct Settings
    {
        quint16 discoveryPort = 2023;
        quint16 messagePort = 2023;
        quint16 filePort = 2024;
        quint16 securePort = 2025;     // published in the DNS-SD records
        quint16 fileSecurePort = 2026; // published in the DNS-SD records
        quint16 peerSecurePort = 2025; // where trusted peers are asked (0: never)
        std::function<const QSslConfiguration *()> tls;
        std::chrono::milliseconds firstExchangeDelay = kFirstExchangeDelay;
        std::chrono::milliseconds exchangeInterval = kExchangeInterval; // 0: trusted peers are never asked
        std::chrono::milliseconds rangeRoundInterval = std::chrono::minutes(5);
        bool serviceDiscovery = true;
    };

    WideSearch(Settings settings, DeviceSearch &search, PeerTable &devices, DeviceIdentity &identity,
               QObject *parent = nullptr);
    ~WideSearch() override;

    // Publishes and browses through Avahi now; the ranges and the exchanges start when discovery
    // is running.
    void start();
    void stop();

    DnsSd &serviceDiscovery() { return *m_dnssd; }
    RangeSearch &rangeSearch() { return *m_ranges; }

    Result<QList<AddressRange>> ranges() const;
    // Keeps a new range (refused when it is not one, overlaps one kept, or would be one too
    // many) and searches it at once; the answer is the range as kept.
    Result<AddressRange> addRange(const QString &text);
    // Forgets the range written `text` (as kept, or anything that reads as it).
    Result<void> removeRange(const QString &text);

    Result<bool> passesOnAddresses() const;
    Result<void> setPassOnAddresses(bool enabled);
    // What a peer whose certificate is `fingerprint` is told: the addresses of the trusted peers
    // heard within kPassOnWindow, when passing on is on and the asker is trusted; else nothing.
    QStringList addressesToPassOn(const QString &fingerprint) const;
    // Asks every trusted peer heard lately for its peers' addresses now.
    void exchangeNow();

    // Discovery heard `what` from `address` (ssdp::heard).
    void heard(const QString &address, const QString &what);

    NetCheckReport netCheck() const;

signals:
    // A DNS-SD service was found at `address`: its records as an announcement.
    void announcementFound(const ryvo::TypedObject &announcement, const QString &address);
    // Its last service went: a leave notice.
    void leaveFound(const ryvo::TypedObject &leave, const QString &address);
    // A trusted peer passed these on, and each was searched.
    void addressesLearnt(const QString &from, const QStringList &addresses);

private:
    void onDiscoveryStarted(bool running);
    void ask(const QString &address, const QString &fingerprint);
    QStringList recentlyHeard(std::chrono::minutes window) const;

    Settings m_settings;
    DeviceSearch &m_search;
    PeerTable &m_devices;
    DeviceIdentity &m_identity;
    std::unique_ptr<DnsSd> m_dnssd;
    std::unique_ptr<RangeSearch> m_ranges;
    HeardLog m_heardLog;
    QHash<QString, QDateTime> m_lastHeard;
    QHash<QString, NameProbe *> m_exchanges;
    // When each trusted peer was last asked: once per exchange interval at most.
    QHash<QString, QDateTime> m_lastAsked;
    QTimer m_exchangeTimer;
    bool m_started = false;
};

} // namespace ryvo
