#pragma once

#include "common/result.h"

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>

namespace ryvo {

class PeerTable;
class ssdp;

// How this device searches for its peers and is found by them: discovery (ssdp), started a
// moment after the message server, the peers added by address, and the name this device is
// announced under. Owned by the home state; the datagrams discovery hears are routed by the home
// state (HomeState::foundServer).
class DeviceSearch : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kDiscoveryStartDelay{400};
    // The largest UDP payload over IPv4: an announcement longer than this cannot be sent at all.
    static constexpr qsizetype kMaxAnnouncementSize = 65507;

    struct Addresses
    {
        quint16 discoveryPort = 2023;
        QHostAddress multicastAddress = QHostAddress(QStringLiteral("239.101.101.101"));
        QHostAddress broadcastAddress = QHostAddress(QHostAddress::Broadcast);
    };

    // `devices` must outlive this.
    DeviceSearch(Addresses addresses, PeerTable &devices, QObject *parent = nullptr);
    ~DeviceSearch() override;

    ssdp &discovery() { return *m_discovery; }
    // Starts discovery kDiscoveryStartDelay from now, with the added addresses.
    void start();
    // Discovery sends its leave datagram and stays closed; one not started yet never starts.
    void stop();

    // A new search of the network.
    void search();
    // The refresh of the device list: empties the table (PeerTable::cleared) and searches again.
    void refresh();

    // Peers added by address: searched by unicast at once (when discovery is running), and again
    // with every search, at discovery's start and with every periodic announcement. The list is
    // kept in the preferences and survives restarts. addAddress() and forgetAddress() fail for
    // anything but the dotted address of one host, and when the list cannot be stored;
    // addAddress() also refuses this device itself (checkNotThisDevice), which would answer its
    // own search and list itself.
    Result<void> addAddress(const QString &address);
    // Forgets an added address (nothing when it was not added); a peer already listed through it
    // stays listed until the next refresh.
    Result<void> forgetAddress(const QString &address);
    Result<QStringList> addedAddresses() const;
    // Sends the search datagram to `address` now; fails while discovery is not running.
    Result<void> searchAddress(const QString &address);
    // True while discovery has not started yet (kDiscoveryStartDelay after start());
    // discoveryStarted() then tells whether it bound.
    bool isDiscoveryStarting() const;

    // The stored device name; nothing when none was ever stored.
    Result<std::optional<QString>> deviceName() const;
    // The name this device is announced under: the stored one, else the platform's name for it.
    QString nameInUse() const;
    // Prints the name as a console line, then stores it exactly as given. Discovery announces
    // it from its next refresh on. A name whose announcement would not fit in one datagram is
    // refused (nothing printed, nothing stored): the device would vanish from its peers.
    Result<void> saveDeviceName(const QString &name);
    // This device's announcement as discovery sends it, with the name in use.
    QByteArray announcement() const;

signals:
    // Discovery tried to bind its socket: true when it is running.
    void discoveryStarted(bool running);
    // A new device name was stored (saveDeviceName).
    void deviceNameSaved(const QString &name);

private:
    std::unique_ptr<ssdp> m_discovery;
    PeerTable &m_devices;
    QTimer m_startTimer;
};

} // namespace ryvo
