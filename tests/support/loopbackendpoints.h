#pragma once

#include "shell/homestate.h"
#include "support/freeport.h"

#include <QHostAddress>
#include <QString>

namespace ryvo::test {

// The home state's message server and discovery on free loopback ports, with the history in
// `dataFolder`; everything else keeps the defaults, for the test to set.
inline HomeState::Endpoints loopbackEndpoints(const QString &dataFolder)
{
    HomeState::Endpoints endpoints;
    endpoints.messagePort = freeTcpPort();
    endpoints.messageAddress = QHostAddress(QHostAddress::LocalHost);
    endpoints.discoveryPort = freeUdpPort();
    endpoints.broadcastAddress = QHostAddress(QHostAddress::LocalHost);
    endpoints.dataFolder = dataFolder;
    return endpoints;
}

} // namespace ryvo::test
