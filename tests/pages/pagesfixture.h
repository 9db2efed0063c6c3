#pragma once

#include "offer/listdownloads.h"
#include "shell/homestate.h"
#include "support/testenvironment.h"

#include <QHostAddress>
#include <QTemporaryDir>
#include <QUdpSocket>

#include <memory>

namespace ryvo::test {

// A peer on loopback: a UDP socket bound to 127.0.0.<n> that sends real discovery datagrams to
// the home state's discovery port.
class LoopbackPeer
{
public:
    LoopbackPeer(int n, quint16 discoveryPort);

    QString address() const { return m_address.toString(); }
    bool announce(const QString &deviceName, const QString &type);
    bool leave();

private:
    bool send(const QByteArray &datagram);

    QHostAddress m_address;
    quint16 m_discoveryPort;
    QUdpSocket m_socket;
};

// The real core for page tests: a HomeState on free loopback ports with a data folder and a
// settings folder of its own (real SQLite file), started. Searches it sends to the "broadcast
// address" 127.0.0.3 are heard by searchListener.
class PagesFixture
{
public:
    PagesFixture();
    ~PagesFixture();

    HomeState &home() { return *m_home; }
    quint16 discoveryPort() const { return m_endpoints.discoveryPort; }
    QUdpSocket &searchListener() { return m_searchListener; }
    // Datagrams heard by searchListener that were searches, since the last call.
    int takeSearches();

    // Announces `peer` until the home state lists it (discovery starts 400 ms after initState).
    bool list(LoopbackPeer &peer, const QString &deviceName, const QString &type);
    // Stores a received chat message from `address` through the message routing.
    bool receive(const QString &address, const QString &type, const QString &content);

private:
    TestEnvironment m_environment;
    QTemporaryDir m_data;
    ListDownloads m_downloads;
    HomeState::Endpoints m_endpoints;
    QUdpSocket m_searchListener;
    std::unique_ptr<HomeState> m_home;
};

} // namespace ryvo::test
