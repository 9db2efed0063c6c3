#pragma once

#include "shell/homestate.h"
#include "support/freeport.h"

#include <QHostAddress>
#include <QString>

namespace ryvo::test {

// The home state's message server and discovery on free loopback ports, with the history in
// `dataFolder`, without DNS-SD or questions for addresses; everything else keeps the defaults, for the test to set.
inline HomeState::Endpoints loopbackEndpoints(const QString &dataFolder)
{
    HomeState::Endpoints endpoints;
    endpoints.messagePort = freeTcpPort();
    endpoints.messageAddress = QHostAddress(QHostAddress::LocalHost);
    endpoints.discoveryPort = freeUdpPort();
    endpoints.broadcastAddress = QHostAddress(QHostAddress::LocalHost);
    endpoints.dataFolder = dataFolder;
    // Never the machine's own Avahi daemon: a test must not publish on the real network.
    endpoints.serviceDiscovery = false;
    // Nor questions to the peers' secure ports that a test does not count on.
    endpoints.exchangeInterval = std::chrono::milliseconds(0);
    return endpoints;
}

} // namespace ryvo::test
