#pragma once

#include "common/result.h"

#include <QHostAddress>
#include <QList>
#include <QNetworkInterface>

#include <optional>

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

// The system's interfaces, or nothing when they cannot be read. Every system lists at least its
// loopback interface, so an empty list means the read failed (Qt reports no error of its own;
// at the descriptor limit, for one, it cannot open the netlink socket it asks the kernel with).
std::optional<QList<QNetworkInterface>> readSystemInterfaces();

// Every interface of `interfaces` with at least one address that passes `filter`, in their
// order, each with those addresses only.
QList<InterfaceAddresses> selectInterfaces(const QList<QNetworkInterface> &interfaces, AddressFilter filter);

// Succeeds when `address` (IPv4) is not this device: not a loopback address, not one of the
// addresses in `own` (this device's interface addresses) and not the network or broadcast
// address of one of their networks (networks of 31 and 32 bits have neither). The reason names
// the address and, for the last two, the network.
Result<void> checkNotThisDevice(const QHostAddress &address, const QList<QNetworkAddressEntry> &own);

// Every IPv4 address entry of `interfaces`, loopback included.
QList<QNetworkAddressEntry> ipv4Entries(const QList<QNetworkInterface> &interfaces);

} // namespace ryvo
