/*
 * Reads the system's network interfaces and reduces them to the addresses discovery needs. One
 * path applies a filter to each address and keeps the interfaces that have some left; the other
 * flattens the interfaces to their IPv4 entries, prefix lengths included, which the check for this
 * device's own addresses works from. Nothing is cached here, so results are as fresh as the list
 * passed in.
 */
#include "discovery/localaddresses.h"

namespace ryvo {

bool passesFilter(const QHostAddress &address, AddressFilter filter)
{
    // Rejected under both filters, so the cases below test only what differs between them.
    if (address.isNull() || address.isLoopback())
        return false;
    switch (filter) {
    case AddressFilter::OwnIPv4:
        return address.protocol() == QAbstractSocket::IPv4Protocol;
    case AddressFilter::Routable:
        return !address.isLinkLocal();
    }
    return false;
}

QList<QHostAddress> filterAddresses(const QList<QHostAddress> &addresses, AddressFilter filter)
{
    QList<QHostAddress> kept;
    for (const QHostAddress &address : addresses) {
        if (passesFilter(address, filter))
            kept.append(address);
    }
    return kept;
}

std::optional<QList<QNetworkInterface>> readSystemInterfaces()
{
    QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    if (interfaces.isEmpty())
        return std::nullopt;
    return interfaces;
}

QList<InterfaceAddresses> selectInterfaces(const QList<QNetworkInterface> &interfaces, AddressFilter filter)
{
    QList<InterfaceAddresses> result;
    for (const QNetworkInterface &interface : interfaces) {
        QList<QHostAddress> addresses;
        const QList<QNetworkAddressEntry> entries = interface.addressEntries();
        for (const QNetworkAddressEntry &entry : entries)
            addresses.append(entry.ip());
        addresses = filterAddresses(addresses, filter);
        // Interfaces left without an address are dropped, which keeps the promise that `addresses`
        // is never empty.
        if (!addresses.isEmpty())
            result.append({interface, addresses});
    }
    return result;
}

Result<void> checkNotThisDevice(const QHostAddress &address, const QList<QNetworkAddressEntry> &own)
{
    const QString text = address.toString();
    if (address.isLoopback())
        return failure(QStringLiteral("a loopback address, which reaches this device itself: ") + text);
    const quint32 value = address.toIPv4Address();
    for (const QNetworkAddressEntry &entry : own) {
        // An IPv6 entry has no 32-bit value to compute a network from.
        if (entry.ip().protocol() != QAbstractSocket::IPv4Protocol)
            continue;
        // Compared before the prefix is looked at, so an own address is refused even when its
        // prefix is unknown or 31 or 32.
        if (entry.ip() == address)
            return failure(QStringLiteral("an address of this device itself: ") + text);
        const int prefix = entry.prefixLength();
        // Qt gives -1 for an unknown prefix length.
        if (prefix < 0 || prefix > 30)
            continue;
        const quint32 mask = prefix == 0 ? 0 : ~quint32(0) << (32 - prefix);
        const quint32 network = entry.ip().toIPv4Address() & mask;
        const QString named = QHostAddress(network).toString() + QLatin1Char('/') + QString::number(prefix);
        if (value == network)
            return failure(QStringLiteral("the address of this device's network ") + named
                           + QStringLiteral(", not the address of a device: ") + text);
        if (value == (network | ~mask))
            return failure(QStringLiteral("the broadcast address of this device's network ") + named
                           + QStringLiteral(", not the address of a device: ") + text);
    }
    return {};
}

QList<QNetworkAddressEntry> ipv4Entries(const QList<QNetworkInterface> &interfaces)
{
    QList<QNetworkAddressEntry> entries;
    for (const QNetworkInterface &interface : interfaces) {
        const QList<QNetworkAddressEntry> all = interface.addressEntries();
        for (const QNetworkAddressEntry &entry : all) {
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol)
                entries.append(entry);
        }
    }
    return entries;
}

} // namespace ryvo
