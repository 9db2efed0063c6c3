/*
 * Runs discovery for this device and keeps the two stored settings it depends on: the addresses
 * added by hand and the device name. A single-shot timer delays the start and reads the added
 * addresses only when it fires. Changes to the address list go to the preferences first and to
 * discovery afterwards, so discovery does not take up a change that could not be stored. A name is
 * measured inside a whole announcement before it is stored.
 */
#include "shell/devicesearch.h"

#include "common/console.h"
#include "common/devicetype.h"
#include "common/ipv4.h"
#include "common/preferences.h"
#include "discovery/datagrams.h"
#include "discovery/localaddresses.h"
#include "discovery/ssdp.h"
#include "shell/peertable.h"

namespace ryvo {

DeviceSearch::DeviceSearch(Addresses addresses, PeerTable &devices, QObject *parent)
    : QObject(parent)
    , m_discovery(std::make_unique<ssdp>(addresses.discoveryPort, addresses.multicastAddress,
                                         addresses.broadcastAddress))
    , m_devices(devices)
{
    m_startTimer.setSingleShot(true);
    m_startTimer.setInterval(kDiscoveryStartDelay);
    connect(m_discovery.get(), &ssdp::bound, this, [this] { emit discoveryStarted(true); });
    connect(m_discovery.get(), &ssdp::bindFailed, this, [this] { emit discoveryStarted(false); });
    // An address added during the delay is already in the preferences when this reads them. If the
    // read fails, discovery still starts, just without a list from here.
    connect(&m_startTimer, &QTimer::timeout, this, [this] {
        if (const Result<QStringList> added = Preferences::addedAddresses())
            m_discovery->setAddedAddresses(*added);
        else
            console(QStringLiteral("cannot read the added addresses: ") + added.error());
        m_discovery->start();
    });
}

DeviceSearch::~DeviceSearch() = default;

void DeviceSearch::start()
{
    m_startTimer.start();
}

void DeviceSearch::stop()
{
    // A start still pending has to be cancelled first, or the timer would open discovery again
    // after the stop.
    m_startTimer.stop();
    m_discovery->stop();
}

void DeviceSearch::search()
{
    m_discovery->search();
}

void DeviceSearch::refresh()
{
    // Emptied before the search goes out, so that answers to it fill the new list instead of being
    // cleared with the old one.
    m_devices.clear();
    m_discovery->search();
}

Result<void> DeviceSearch::addAddress(const QString &address)
{
    if (const Result<void> usable = checkHostIPv4(address); !usable)
        return usable;
    // Searching this device itself would have it answer itself and list itself as a peer.
    const std::optional<QList<QNetworkInterface>> interfaces = readSystemInterfaces();
    // An unreadable interface list does not refuse the address; the check below then runs against
    // an empty list.
    if (!interfaces)
        console(QStringLiteral("cannot read the network interfaces, so only loopback is refused for ") + address);
    if (const Result<void> foreign = checkNotThisDevice(QHostAddress(address), ipv4Entries(interfaces.value_or(QList<QNetworkInterface>())));
        !foreign)
        return foreign;
    Result<QStringList> added = Preferences::addedAddresses();
    // Stopping here keeps an unreadable list from being overwritten by one that holds only the new
    // address.
    if (!added)
        return failure(added.error());
    // An address already present is not stored a second time, but it is still searched again
    // below.
    if (!added->contains(address)) {
        added->append(address);
        if (const Result<void> stored = Preferences::setAddedAddresses(*added); !stored)
            return failure(QStringLiteral("cannot remember ") + address + QStringLiteral(": ") + stored.error());
    }
    console(QStringLiteral("add address ") + address);
    m_discovery->setAddedAddresses(*added);
    // Before discovery runs, its first search carries the address.
    if (m_discovery->isStarting())
        return {};
    // A failure from here concerns the search alone; the address is already stored and stays in
    // the list.
    return m_discovery->searchAddress(address);
}

Result<void> DeviceSearch::forgetAddress(const QString &address)
{
    if (!isDottedIPv4(address))
        return failure(QStringLiteral("not an IPv4 address in the dotted form (such as 192.168.1.20): ") + address);
    Result<QStringList> added = Preferences::addedAddresses();
    if (!added)
        return failure(added.error());
    // Nothing is written when the address was not in the list, and the call still succeeds.
    if (added->removeAll(address) > 0) {
        if (const Result<void> stored = Preferences::setAddedAddresses(*added); !stored)
            return failure(QStringLiteral("cannot forget ") + address + QStringLiteral(": ") + stored.error());
    }
    console(QStringLiteral("forget address ") + address);
    m_discovery->setAddedAddresses(*added);
    return {};
}

Result<QStringList> DeviceSearch::addedAddresses() const
{
    return Preferences::addedAddresses();
}

Result<void> DeviceSearch::searchAddress(const QString &address)
{
    return m_discovery->searchAddress(address);
}

bool DeviceSearch::isDiscoveryStarting() const
{
    return m_discovery->isStarting();
}

Result<std::optional<QString>> DeviceSearch::deviceName() const
{
    return Preferences::deviceName();
}

QString DeviceSearch::nameInUse() const
{
    // A failed read and a name never stored both fall through to the platform's name, so a storage
    // problem does not stop the announcement.
    if (const Result<std::optional<QString>> stored = Preferences::deviceName(); stored && stored->has_value())
        return **stored;
    return ssdp::platformDeviceName();
}

Result<void> DeviceSearch::saveDeviceName(const QString &name)
{
    // Measured with a device type code (all are equally long), so the name fits whichever
    // platform announces it.
    const qsizetype size = datagrams::announcement(name, QString(deviceTypeCode(DeviceType::Android))).size();
    // The limit applies to the encoded datagram, not to the name: 65507 bytes pass and 65508 are
    // refused. The figure is the 65535 bytes of an IPv4 packet less 20 for its header and 8 for
    // the UDP header.
    if (size > kMaxAnnouncementSize)
        return failure(QStringLiteral("the name does not fit in one announcement datagram (%1 bytes, at most %2)")
                           .arg(size)
                           .arg(kMaxAnnouncementSize));
    console(name);
    const Result<void> stored = Preferences::setDeviceName(name);
    if (stored)
        emit deviceNameSaved(name);
    return stored;
}

QByteArray DeviceSearch::announcement() const
{
    return datagrams::announcement(nameInUse(), m_discovery->deviceType());
}

} // namespace ryvo
