/*
 * Folds two facts, whether discovery could bind and whether a running interface has an address,
 * into one state. The timer, a new probe and discovery's report all end in the same check, which
 * signals only a change.
 */
#include "shell/networkcheck.h"

#include "discovery/localaddresses.h"

namespace ryvo {

NetworkCheck::NetworkCheck(QObject *parent)
    : QObject(parent)
{
    m_interfaceProbe = [] {
        const std::optional<QList<QNetworkInterface>> interfaces = readSystemInterfaces();
        if (!interfaces)
            return true; // not known: the search goes on as if
        for (const InterfaceAddresses &entry : selectInterfaces(*interfaces, AddressFilter::OwnIPv4)) {
            const auto flags = entry.interface.flags();
            if (flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning))
                return true;
        }
        return false;
    };
    m_timer.setInterval(kNetworkCheckInterval);
    connect(&m_timer, &QTimer::timeout, this, &NetworkCheck::check);
}

void NetworkCheck::setInterfaceProbe(std::function<bool()> probe)
{
    m_interfaceProbe = std::move(probe);
    check();
}

void NetworkCheck::start()
{
    check();
    m_timer.start();
}

void NetworkCheck::stop()
{
    m_timer.stop();
}

void NetworkCheck::discoveryStarted(bool running)
{
    if (!running)
        m_discoveryFailed = true;
    check();
}

void NetworkCheck::check()
{
    // A failed bind is tested first: it outranks the interfaces, and the probe is then not called.
    const NetworkState state = m_discoveryFailed ? NetworkState::DiscoveryFailed
        : m_interfaceProbe()                     ? NetworkState::Usable
                                                 : NetworkState::NoNetwork;
    // The state starts as Usable, so a first look that finds a network emits nothing.
    if (state == m_networkState)
        return;
    // Stored before the signal, so a slot that asks networkState() reads the new value.
    m_networkState = state;
    emit networkStateChanged(state);
}

} // namespace ryvo
