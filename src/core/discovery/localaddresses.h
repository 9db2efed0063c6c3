#pragma once

#include <QHostAddress>
#include <QList>
#include <QNetworkInterface>

namespace ryvo {

// The two views of this device's addresses that discovery uses.
enum class AddressFilter {
    // IPv4 only, link-local (169.254.x.y) included, loopback excluded: the addresses whose
    // datagrams are this device's own.
    OwnIPv4,
    // Both families, loopback and link-local excluded: the interfaces to join the group on and
    // to send directed broadcasts from.
    Routable,
};

struct InterfaceAddresses
{
    QNetworkInterface interface;
    QList<QHostAddress> addresses; // in the order the system lists them; never empty
};

bool passesFilter(const QHostAddress &address, AddressFilter filter);

// The addresses of `entries` that pass `filter`, in their order.
QList<QHostAddress> filterAddresses(const QList<QHostAddress> &addresses, AddressFilter filter);

// Every interface with at least one address that passes `filter`, in the system's order, each
// with those addresses only.
QList<InterfaceAddresses> listInterfaces(AddressFilter filter);

} // namespace ryvo
