#include "discovery/localaddresses.h"

namespace ryvo {

bool passesFilter(const QHostAddress &address, AddressFilter filter)
{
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
        if (!addresses.isEmpty())
            result.append({interface, addresses});
    }
    return result;
}

} // namespace ryvo
